// Small stand-ins for the parameter API and the engine, holding just the
// cells a test sets.
#pragma once

#include "RDQ4/IMemAPI.h"
#include "RDQ4/ParameterTable.h"

#include <map>
#include <string>
#include <tuple>

class FakeMemAPI : public IMemAPI {
public:
    void set(int item, int x, int y, int value) { values_[{item, x, y}] = value; }
    void setText(int item, int x, const std::string& text) { texts_[{item, x}] = text; }
    void setRange(int item, int minimum, int maximum) { ranges_[item] = {minimum, maximum}; }

    std::string getAddressName(int) override { return {}; }
    int getAddress(const std::string&) override { return -1; }
    bool isString(int, int, int) override { return false; }
    bool isReadOnly(int, int, int) override { return false; }
    bool isModified() override { return false; }
    void clearModified() override {}
    bool initialize() override { return true; }
    bool setValue(int item, int x, int y, int value) override
    {
        set(item, x, y, value);
        return true;
    }
    int getValue(int item, int x, int y, bool* ok = nullptr) override;
    int getMinimum(int item, int x, int y, bool* ok = nullptr) override;
    int getMaximum(int item, int x, int y, bool* ok = nullptr) override;
    int getDefault(int, int, int, bool* ok = nullptr) override;
    bool setString(int, int, int, const std::string&) override { return false; }
    std::string getString(int item, int x, int y, bool* ok = nullptr) override;
    std::string getDefaultString(int, int, int, bool* ok = nullptr) override;
    bool addObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
    bool removeObserver(IMemAPIValueObserver*, int, int, int) override { return false; }

private:
    std::map<std::tuple<int, int, int>, int> values_;
    std::map<std::pair<int, int>, std::string> texts_;
    std::map<int, std::pair<int, int>> ranges_;
};

class FakeCellReader : public IParameterCellReader {
public:
    void set(int item, int x, int y, int32_t value) { cells_[{item, x, y}] = value; }
    bool readCell(int item, int x, int y, int32_t& value) override;

private:
    std::map<std::tuple<int, int, int>, int32_t> cells_;
};

// Switches the whole C library to a comma-decimal locale for the lifetime of
// the object, as Qt does with the user's locale. ok() is false (with a test
// failure already recorded) when no such locale can be had.
class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};
