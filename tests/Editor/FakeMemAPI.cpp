/*
 * An in-memory IMemAPI for the editor tests. Items are defined by address, with range, default,
 * size and string or read-only flags. Numeric values are kept per (address, x, y) and fall back to
 * the item's default until written; strings are kept per (address, x). Every public call takes the
 * recursive m_lock, counts itself by name, and logs writes before checking them. Observers are
 * held as numbered registrations, indexed both by cell and by (observer, address, x), and notify
 * calls them while the lock is held. Because the mutex is recursive, an observer can call back
 * into the fake from updateValue.
 */
#include "FakeMemAPI.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <typeinfo>

// Five test items at eight instances each. kName is a string item whose element count, 8, is also
// its longest accepted text. kMeter carries the read-only flag.
FakeMemAPI::FakeMemAPI()
{
    defineItem(kSwitch, Item{"SMD_ITEM_UID_TestSwitch", 0, 1, 0, 1, 8});
    defineItem(kMode, Item{"SMD_ITEM_UID_TestMode", 0, 3, 0, 4, 8});
    defineItem(kName, Item{"SMD_ITEM_UID_TestName", 0, 0, 0, 8, 8, true});
    defineItem(kMeter, Item{"SMD_ITEM_UID_TestMeter", 0, 100, 0, 1, 8, false, true});
    defineItem(kLevel, Item{"SMD_ITEM_UID_TestLevel", -100, 100, 0, 1, 8});
}

// Redefining an address replaces its item, but values already stored for it are kept.
void FakeMemAPI::defineItem(int address, const Item& item)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_items[address] = item;
}

// Takes no lock of its own; every caller already holds m_lock.
const FakeMemAPI::Item* FakeMemAPI::item(int address) const
{
    const auto it = m_items.find(address);
    return it == m_items.end() ? nullptr : &it->second;
}

// x is checked against the item's instances and y against its elements; an unknown address is
// never valid.
bool FakeMemAPI::validCell(int address, int x, int y) const
{
    const Item* it = item(address);
    return it != nullptr && x >= 0 && x < it->instances && y >= 0 && y < it->elements;
}

// Callers hold m_lock. The first call for a name starts its count at 0 and then adds one.
void FakeMemAPI::count(const char* operation)
{
    ++m_calls[operation];
}

// Counts reads made from any thread other than m_owner, so a test can see reads that left the
// owning thread.
void FakeMemAPI::noteRead()
{
    if (std::this_thread::get_id() != m_owner)
        ++m_offThreadReads;
}

// ---------------------------------------------------------------------------
// Test controls

void FakeMemAPI::deviceWrite(int address, int x, int y, int value)
{
    // Models a change made on the device itself. It is neither counted nor logged in m_writes, and
    // m_refuseWrites does not stop it. It is still clamped, and it notifies only when the stored
    // value changes.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!validCell(address, x, y))
        return;
    const Item& it = *item(address);
    if (store(address, x, y, std::clamp(value, it.minimum, it.maximum)))
        notify(address, x);
}

// Affects getValue, getMinimum, getMaximum, getDefault and getString, which then report ok false
// and return 0 or an empty string. Writes to the address still succeed.
void FakeMemAPI::setFailReads(int address, bool fail)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (fail)
        m_failReads.insert(address);
    else
        m_failReads.erase(address);
}

// A refused setValue or setString is still counted and logged in m_writes or m_stringWrites; only
// the store and the notification are skipped.
void FakeMemAPI::setRefuseWrites(int address, bool refuse)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (refuse)
        m_refuseWrites.insert(address);
    else
        m_refuseWrites.erase(address);
}

int FakeMemAPI::calls(const std::string& operation) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_calls.find(operation);
    // An operation that was never called reads 0.
    return it == m_calls.end() ? 0 : it->second;
}

std::vector<FakeMemAPI::Write> FakeMemAPI::writes() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_writes;
}

std::vector<std::string> FakeMemAPI::stringWrites() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_stringWrites;
}

void FakeMemAPI::resetCounters()
{
    // Clears only the counters and logs. Stored values, registrations, m_modified and the
    // fail/refuse sets stay as they were.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_calls.clear();
    m_writes.clear();
    m_stringWrites.clear();
    m_removedTypes.clear();
    m_offThreadReads = 0;
}

int FakeMemAPI::registrationCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return int(m_registrations.size());
}

int FakeMemAPI::registrationCount(const IMemAPIValueObserver* observer) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // An observer added twice for the same cell counts twice.
    return int(std::count_if(m_registrations.begin(), m_registrations.end(),
                             [observer](const auto& r) { return r.second.observer == observer; }));
}

std::map<std::pair<int, int>, int> FakeMemAPI::registrationsOf(const IMemAPIValueObserver* observer) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Keyed by (address, x), because registrations ignore y. A count above 1 shows the same
    // observer was added more than once for that cell.
    std::map<std::pair<int, int>, int> counts;
    for (const auto& [serial, r] : m_registrations)
        if (r.observer == observer)
            ++counts[{r.address, r.x}];
    return counts;
}

std::vector<std::string> FakeMemAPI::removedObserverTypes() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // One entry per removeObserver call, in call order, including removals that found no
    // registration.
    return m_removedTypes;
}

int FakeMemAPI::stored(int address, int x, int y) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Locking here again is harmless under the recursive mutex, which store relies on.
    const auto it = m_values.find({address, x, y});
    if (it != m_values.end())
        return it->second;
    const Item* i = item(address);
    // An unwritten cell reads the item's default, and an unknown address reads 0.
    return i != nullptr ? i->defaultValue : 0;
}

// ---------------------------------------------------------------------------
// Storage and notification

bool FakeMemAPI::store(int address, int x, int y, int value)
{
    // An unchanged value returns false, so callers skip notify and m_modified stays untouched.
    // Writing 80 to an unwritten HPF frequency cell, whose default is 80, is therefore no change.
    if (stored(address, x, y) == value)
        return false;
    m_values[{address, x, y}] = value;
    m_modified = true;
    return true;
}

void FakeMemAPI::notify(int address, int x)
{
    // Called with m_lock held. An observer may rebind (and so remove itself or
    // others) from inside the call on the same thread; only registrations that
    // still exist are called.
    const int elements = item(address)->elements;
    const auto cell = m_serialsByCell.find({address, x});
    if (cell == m_serialsByCell.end())
        return;
    // A copy of the serials. Removals during callbacks cannot invalidate the loop, and
    // registrations added during the calls are not reached in this pass.
    const std::set<long> targets = cell->second;
    for (const long serial : targets) {
        for (int y = 0; y < elements; ++y) {
            // Looked up again before each y, so an observer that removes itself partway through
            // gets no further calls.
            const auto target = m_registrations.find(serial);
            if (target == m_registrations.end())
                break;
            target->second.observer->updateValue(address, x, y);
            // Lets other threads run between callbacks when a test sets m_yield, so races show up
            // more readily.
            if (m_yield)
                std::this_thread::yield();
        }
    }
}

// ---------------------------------------------------------------------------
// IMemAPI

std::string FakeMemAPI::getAddressName(int address)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getAddressName");
    const Item* it = item(address);
    return it != nullptr ? it->uid : std::string();
}

int FakeMemAPI::getAddress(const std::string& uid)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getAddress");
    // An empty uid, like an unknown one, gives -1. Otherwise the lookup is a linear search of all
    // items.
    if (uid.empty())
        return -1;
    for (const auto& [address, it] : m_items)
        if (it.uid == uid)
            return address;
    return -1;
}

bool FakeMemAPI::isString(int address, int, int addressY)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("isString");
    const Item* it = item(address);
    // Only y 0 of a string item counts as a string.
    return it != nullptr && it->isString && addressY == 0;
}

bool FakeMemAPI::isReadOnly(int address, int, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("isReadOnly");
    const Item* it = item(address);
    return it != nullptr && it->readOnly;
}

bool FakeMemAPI::isModified()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_modified;
}

void FakeMemAPI::clearModified()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_modified = false;
}

bool FakeMemAPI::initialize()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("initialize");
    // Resets every cell to its default without notifying anyone. Registrations and m_modified are
    // kept.
    m_values.clear();
    m_strings.clear();
    return true;
}

bool FakeMemAPI::setValue(int address, int addressX, int addressY, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("setValue");
    // Every attempt is logged before validation, so invalid, refused and string-item writes all
    // appear in writes().
    m_writes.push_back({address, addressX, addressY, value});
    if (!validCell(address, addressX, addressY) || m_refuseWrites.count(address) != 0)
        return false;
    const Item& it = *item(address);
    // String items accept no numeric writes.
    if (it.isString)
        return false;
    if (store(address, addressX, addressY, std::clamp(value, it.minimum, it.maximum)))
        notify(address, addressX);
    // Returns true even when the value was clamped or did not change.
    return true;
}

int FakeMemAPI::getValue(int address, int addressX, int addressY, bool* ok)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getValue");
    noteRead();
    // A string item's value cannot be read as a number.
    const bool good = validCell(address, addressX, addressY) && m_failReads.count(address) == 0
                      && !item(address)->isString;
    if (ok != nullptr)
        *ok = good;
    return good ? stored(address, addressX, addressY) : 0;
}

int FakeMemAPI::getMinimum(int address, int addressX, int addressY, bool* ok)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getMinimum");
    noteRead();
    // Unlike getValue, minimum and maximum can be read from string items too.
    const bool good = validCell(address, addressX, addressY) && m_failReads.count(address) == 0;
    if (ok != nullptr)
        *ok = good;
    return good ? item(address)->minimum : 0;
}

int FakeMemAPI::getMaximum(int address, int addressX, int addressY, bool* ok)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getMaximum");
    noteRead();
    const bool good = validCell(address, addressX, addressY) && m_failReads.count(address) == 0;
    if (ok != nullptr)
        *ok = good;
    return good ? item(address)->maximum : 0;
}

int FakeMemAPI::getDefault(int address, int addressX, int addressY, bool* ok)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getDefault");
    noteRead();
    const bool good = validCell(address, addressX, addressY) && m_failReads.count(address) == 0
                      && !item(address)->isString;
    if (ok != nullptr)
        *ok = good;
    return good ? item(address)->defaultValue : 0;
}

bool FakeMemAPI::setString(int address, int addressX, int addressY, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("setString");
    // The text is logged before any check, so refused texts appear in stringWrites() as well.
    m_stringWrites.push_back(text);
    if (!validCell(address, addressX, addressY) || m_refuseWrites.count(address) != 0)
        return false;
    const Item& it = *item(address);
    if (it.isString) {
        // kName, with 8 elements, accepts "ABCDEFGH" but refuses a nine-character text.
        if (int(text.size()) > it.elements)
            return false;
        // One string per (address, x); the y of the call is not used for string items.
        std::string& slot = m_strings[{address, addressX}];
        if (slot != text) {
            slot = text;
            m_modified = true;
            notify(address, addressX);
        }
        return true;
    }
    errno = 0;
    char* end = nullptr;
    // The whole text must parse as a base-10 number: "" and "12a" fail, and errno catches values
    // out of range for long. On the compressor ratio, "400" stores 400 and "50" clamps to 100.
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0)
        return false;
    if (store(address, addressX, addressY, std::clamp(int(parsed), it.minimum, it.maximum)))
        notify(address, addressX);
    return true;
}

std::string FakeMemAPI::getString(int address, int addressX, int addressY, bool* ok)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("getString");
    noteRead();
    const bool good = validCell(address, addressX, addressY) && m_failReads.count(address) == 0;
    if (ok != nullptr)
        *ok = good;
    if (!good)
        return std::string();
    // An unset string reads empty.
    if (item(address)->isString)
        return m_strings[{address, addressX}];
    // Numeric items read as their decimal text, the form the channel items rely on.
    return std::to_string(stored(address, addressX, addressY));
}

std::string FakeMemAPI::getDefaultString(int, int, int, bool* ok)
{
    // The fake has no default strings: ok is always false. The call is neither locked nor counted.
    if (ok != nullptr)
        *ok = false;
    return std::string();
}

bool FakeMemAPI::addObserver(IMemAPIValueObserver* observer, int address, int addressX, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("addObserver");
    // Serials only grow, so the smallest serial in each set is the oldest registration. Adding the
    // same observer for the same cell twice gives two registrations.
    const long serial = m_nextSerial++;
    m_registrations.emplace(serial, Registration{observer, address, addressX});
    m_serialsByCell[{address, addressX}].insert(serial);
    m_serialsByKey[{observer, address, addressX}].insert(serial);
    return true;
}

bool FakeMemAPI::removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    count("removeObserver");
    // Recorded before the lookup, so failed removals are listed too.
    m_removedTypes.push_back(typeid(*observer).name());
    // One registration goes per call, the oldest first.
    const auto key = m_serialsByKey.find({observer, address, addressX});
    if (key == m_serialsByKey.end())
        return false;
    // The smallest serial in the set is the oldest registration.
    const long serial = *key->second.begin();
    key->second.erase(key->second.begin());
    if (key->second.empty())
        m_serialsByKey.erase(key);
    // Both indexes are always updated together, so the cell entry exists whenever the key entry
    // does.
    const auto cell = m_serialsByCell.find({address, addressX});
    cell->second.erase(serial);
    if (cell->second.empty())
        m_serialsByCell.erase(cell);
    m_registrations.erase(serial);
    return true;
}
