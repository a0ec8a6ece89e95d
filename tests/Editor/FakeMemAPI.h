// A small in-memory IMemAPI for widget tests. It counts every call, logs the
// writes made through setValue/setString, and calls observers the way the real
// API does: synchronously, once per element of the changed instance, while
// holding its recursive lock, so that removeObserver returning means no call to
// that observer is in flight.
//
// Items 0..4 are predefined (see the constructor); defineItem adds more.
// deviceWrite stands in for a value arriving from the processor: it notifies
// like setValue but is not logged as an edit.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RDQ4/IMemAPI.h"

class FakeMemAPI : public IMemAPI {
public:
    struct Item {
        std::string uid;
        int minimum = 0;
        int maximum = 1;
        int defaultValue = 0;
        int elements = 1;   // y range (characters for a string item)
        int instances = 8;  // x range
        bool isString = false;
        bool readOnly = false;
    };
    // The predefined items: addresses of the fake alone, with test UIDs, that
    // stand for no parameter of the processor.
    enum : int { kSwitch = 0, kMode = 1, kName = 2, kMeter = 3, kLevel = 4 };

    struct Write {
        int address, x, y, value;
        bool operator==(const Write& o) const
        {
            return std::tie(address, x, y, value) == std::tie(o.address, o.x, o.y, o.value);
        }
    };

    FakeMemAPI();

    void defineItem(int address, const Item& item);

    // ---- test controls ------------------------------------------------------
    // A value from the processor: stored clamped, observers called, not logged.
    void deviceWrite(int address, int x, int y, int value);
    void setFailReads(int address, bool fail);
    void setRefuseWrites(int address, bool refuse);
    // Yield between observer calls, to widen race windows in stress tests.
    void setYieldWhileNotifying(bool on) { m_yield = on; }

    int calls(const std::string& operation) const;
    std::vector<Write> writes() const;
    std::vector<std::string> stringWrites() const;
    void resetCounters();
    int registrationCount() const;
    int registrationCount(const IMemAPIValueObserver* observer) const;
    // An observer's registrations counted per (item, instance); the fake, like
    // the real API, keys them without the element.
    std::map<std::pair<int, int>, int> registrationsOf(const IMemAPIValueObserver* observer) const;
    // Dynamic type names of the observers as removeObserver saw them.
    std::vector<std::string> removedObserverTypes() const;
    // Reads made on a thread other than the one that built the fake.
    int offThreadReads() const { return m_offThreadReads.load(); }
    int stored(int address, int x, int y) const;

    // ---- IMemAPI --------------------------------------------------------------
    std::string getAddressName(int address) override;
    int getAddress(const std::string& uid) override;
    bool isString(int address, int addressX, int addressY) override;
    bool isReadOnly(int address, int addressX, int addressY) override;
    bool isModified() override;
    void clearModified() override;
    bool initialize() override;
    bool setValue(int address, int addressX, int addressY, int value) override;
    int getValue(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getMinimum(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getMaximum(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getDefault(int address, int addressX, int addressY, bool* ok = nullptr) override;
    bool setString(int address, int addressX, int addressY, const std::string& text) override;
    std::string getString(int address, int addressX, int addressY, bool* ok = nullptr) override;
    std::string getDefaultString(int address, int addressX, int addressY, bool* ok = nullptr) override;
    bool addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override;
    bool removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override;

private:
    struct Registration {
        IMemAPIValueObserver* observer;
        int address, x;
    };
    const Item* item(int address) const;
    bool validCell(int address, int x, int y) const;
    void count(const char* operation);
    void noteRead();
    bool store(int address, int x, int y, int value);
    void notify(int address, int x);

    mutable std::recursive_mutex m_lock;
    std::map<int, Item> m_items;
    std::map<std::tuple<int, int, int>, int> m_values;
    std::map<std::pair<int, int>, std::string> m_strings;
    // Registrations by serial (their order), with indexes by cell and by what
    // removeObserver names: a window registers thousands, so lookups must not
    // scan them all.
    std::map<long, Registration> m_registrations;
    std::map<std::pair<int, int>, std::set<long>> m_serialsByCell;
    std::map<std::tuple<const IMemAPIValueObserver*, int, int>, std::set<long>> m_serialsByKey;
    long m_nextSerial = 0;
    std::map<std::string, int> m_calls;
    std::vector<Write> m_writes;
    std::vector<std::string> m_stringWrites;
    std::vector<std::string> m_removedTypes;
    std::set<int> m_failReads;
    std::set<int> m_refuseWrites;
    bool m_modified = false;
    std::atomic<bool> m_yield{false};
    std::atomic<int> m_offThreadReads{0};
    const std::thread::id m_owner = std::this_thread::get_id();
};
