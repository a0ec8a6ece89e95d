#include "RDQ4/RDQ4MemAPI.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemUids.h"
#include "RDQ4/RDQ4Presentation.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/UAFunction.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

// The snapshot and scene index tables are as long as each other.
static_assert(SMD_SNAPSHOT_COUNT == SMD_SCENE_COUNT, "one length for both index tables");
constexpr int kLibrarySize = SMD_SNAPSHOT_COUNT;

bool isEngineItem(int address) {
    return static_cast<unsigned>(address) < SMD_ITEM_COUNT;
}

// x and y travel to the engine as unsigned words where 0xFFFF means "every
// instance": a caller's -1 or 65535 must never turn into an all-instance write.
bool isCellIndex(int v) {
    return v >= 0 && v < static_cast<int>(SMD_ALL_INSTANCES);
}

bool isFormatItem(int address) {
    switch (address) {
    case SMD_MonMtrxMainMonSourceFormat:
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueSourceFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
    case SMD_SpProcFormat:
    case SMD_SpProcProcess:
    case SMD_DevFsInfo:
        return true;
    default:
        return false;
    }
}

int elementCount(int address) {
    return isEngineItem(address) ? static_cast<int>(smd_elementCount(smd_itemTable[address])) : 1;
}

}  // namespace

// ---- construction -----------------------------------------------------------------

RDQ4MemAPI::RDQ4MemAPI() {
    factoryImage_.resize(smd_imageSize());
    factory_.reset(new SmdMemory(smd_imageBase(), factoryImage_.data(), smd_imageSize(), 0));
    engine_.reset(new SmdMemory(smd_imageBase(), smd_imageBase(), smd_imageSize(), 0));
    engine_->setChangeHook(&RDQ4MemAPI::changeHook, this);
    defaultImage_ = rdq4present::exportDefaults(*engine_);
    // The library takes the momentary items' start values from the memory,
    // which holds the factory settings right now.
    sceneLibrary_.reset(new SceneManager(*this));
    keyFunctionFactory_ = &createKeyFunction;
}

SceneManager* RDQ4MemAPI::getSceneManager() {
    return dynamic_cast<SceneManager*>(sceneLibrary_.get());
}

RDQ4MemAPI::~RDQ4MemAPI() {
    engine_->setChangeHook(nullptr, nullptr);
    // Key functions remove their own registrations as they go, so they go
    // before the registry.
    clearKeyFunctions();
    sceneLibrary_.reset();
    observers_.clear();
}

void RDQ4MemAPI::changeHook(void* context) {
    static_cast<RDQ4MemAPI*>(context)->processChanges();
}

void RDQ4MemAPI::setSceneLibrary(std::unique_ptr<IMemAPISceneLibrary> library) {
    SmdScopedLock lock(*engine_);
    sceneLibrary_ = std::move(library);
}

// ---- classification ---------------------------------------------------------------

std::string RDQ4MemAPI::getAddressName(int address) {
    return rdq4present::uidOf(address);
}

int RDQ4MemAPI::getAddress(const std::string& uid) {
    return rdq4present::addressOfUid(uid);
}

bool RDQ4MemAPI::isString(int address, int addressX, int addressY) {
    return ItemUids::isString(address, addressX, addressY);
}

bool RDQ4MemAPI::isReadOnly(int address, int addressX, int addressY) {
    return ItemUids::isReadOnly(address, addressX, addressY);
}

bool RDQ4MemAPI::isModified() {
    return modified_.load();
}

void RDQ4MemAPI::clearModified() {
    modified_.store(false);
}

// ---- writes -----------------------------------------------------------------------

bool RDQ4MemAPI::setValue(int address, int addressX, int addressY, int value) {
    return writeValue(address, addressX, addressY, value, true);
}

bool RDQ4MemAPI::writeValue(int address, int addressX, int addressY, int value, bool convertIndex) {
    SmdScopedLock lock(*engine_);
    if (isEngineItem(address))
        return writeItem(address, addressX, addressY, value, convertIndex, true) >= 0;
    if (address == kUserAssignableItem) {
        auto slot = keyFunctions_.find(addressX);
        if (slot == keyFunctions_.end())
            return false;
        if (slot->second)
            slot->second->execute(value);
        return true;
    }
    return false;
}

bool RDQ4MemAPI::setValueLocal(int address, int addressX, int addressY, int value) {
    SmdScopedLock lock(*engine_);
    return isEngineItem(address) && writeItem(address, addressX, addressY, value, true, false) >= 0;
}

int32_t RDQ4MemAPI::writeItem(int address, int x, int y, int value, bool convertIndex, bool forwardIt) {
    if (!isCellIndex(x) || !isCellIndex(y))
        return SMD_E_INVALID;
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(address));
    int32_t raw = value;
    if (convertIndex)
        rdq4present::tableToValue(*engine_, address, raw);

    int32_t status = SMD_E_INVALID;
    int partner = -1;
    bool swapped = false;
    if (address == SMD_DevSnapshot || address == SMD_DevScene) {
        status = swapLibraryIndex(address, x, raw, &partner);
        swapped = true;
    }
    if (!swapped)
        status = engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, static_cast<uint32_t>(y), &raw, desc,
                                static_cast<uint32_t>(x));
    if (status < 0)
        return status;
    const int32_t writeStatus = status;

    // The partner of a swap was written silently so that the table never shows
    // a duplicate to an observer; tell its observers now that both are done.
    if (partner >= 0 && writeStatus != SMD_OK)
        notifyObservers(address, partner);

    // Snapshots and the copied scene were taken under the old format or sample
    // rate and no longer fit; a refused or unchanged write keeps them.
    if (isFormatItem(address) && writeStatus != SMD_OK && sceneLibrary_) {
        sceneLibrary_->discardCopiedScene();
        sceneLibrary_->clearEditSnapshots();
    }

    if (address == SMD_UserAssignFunction && !rebuildKeyFunction(x, raw))
        status = SMD_E_INVALID;

    if (forwardIt && writeStatus != SMD_OK)
        forward(address, x, y, raw);
    return status;
}

// Keeps the scene or snapshot index table a permutation of the library
// positions: the instance that held the value takes x's old value.
int32_t RDQ4MemAPI::swapLibraryIndex(int address, int x, int value, int* partner) {
    if (x >= kLibrarySize || value < 0 || value >= kLibrarySize)
        return SMD_E_INVALID;
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(address));
    int holder = -1;
    for (int i = 0; i < kLibrarySize && holder < 0; ++i) {
        bool ok = false;
        if (readValue(address, i, 0, &ok, false) == value && ok)
            holder = i;
    }
    if (holder < 0 || holder == x) {
        // Not a permutation to begin with (or nothing to swap): a plain write.
        int32_t v = value;
        return engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &v, desc, static_cast<uint32_t>(x));
    }
    int32_t old = readValue(address, x, 0, nullptr, false);
    int32_t st = engine_->write(SMD_FLAG_CLAMP, 0, 0, &old, desc, static_cast<uint32_t>(holder));
    if (st < 0)
        return st;
    int32_t v = value;
    st = engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &v, desc, static_cast<uint32_t>(x));
    if (st >= 0)
        *partner = holder;
    return st;
}

void RDQ4MemAPI::forward(int address, int x, int y, int rawValue) {
    IMemAPIDeviceModel* model = deviceModel_.load();
    if (model == nullptr || !sendEnabled_.load())
        return;
    // Some items travel as a whole instance: the processor takes the effect
    // order and the key colour only complete, and the index tables only as a
    // whole permutation.
    int first = y, last = y;
    int instance0 = x, instanceN = x;
    if (address == SMD_ChProcInEffectOrder && y < 5) {
        first = 0;
        last = 4;
    } else if (address == SMD_UserAssignColor && y < 3) {
        first = 0;
        last = 2;
    } else if ((address == SMD_DevSnapshot || address == SMD_DevScene) && x < kLibrarySize && y == 0) {
        instance0 = 0;
        instanceN = kLibrarySize - 1;
    }
    for (int i = instance0; i <= instanceN; ++i) {
        for (int e = first; e <= last; ++e) {
            const int v = (i == x && e == y) ? rawValue : readValue(address, i, e, nullptr, false);
            model->setValue(address, i, e, v);
        }
    }
}

// ---- reads ----------------------------------------------------------------------

int RDQ4MemAPI::getValue(int address, int addressX, int addressY, bool* ok) {
    return readValue(address, addressX, addressY, ok, true);
}

int RDQ4MemAPI::readValue(int address, int addressX, int addressY, bool* ok, bool toIndex) {
    int32_t value = 0;
    bool good = false;
    if (isEngineItem(address)) {
        if (isCellIndex(addressX) && isCellIndex(addressY)) {
            good = engine_->query(SMD_QUERY_VALUE, static_cast<uint32_t>(addressY), &value,
                                  smd_item(static_cast<uint32_t>(address)), static_cast<uint32_t>(addressX)) >= 0;
        }
        if (!good)
            value = 0;
        else if (toIndex)
            rdq4present::tableToIndex(address, value);
    } else if (address == kUserAssignableItem) {
        SmdScopedLock lock(*engine_);
        auto slot = keyFunctions_.find(addressX);
        if (slot != keyFunctions_.end()) {
            good = true;
            value = slot->second ? slot->second->state() : 0;
        }
    }
    if (ok)
        *ok = good;
    return value;
}

int RDQ4MemAPI::getMinimum(int address, int addressX, int addressY, bool* ok) {
    int32_t v = 0;
    bool good = true;
    if (isEngineItem(address)) {
        if (!rdq4present::tableMinimum(*engine_, address, addressX, addressY, v))
            v = smd_itemTable[address].minimum;
    } else if (address == kUserAssignableItem) {
        v = 0;
    } else {
        good = false;
    }
    if (ok)
        *ok = good;
    return v;
}

int RDQ4MemAPI::getMaximum(int address, int addressX, int addressY, bool* ok) {
    int32_t v = 0;
    bool good = true;
    if (isEngineItem(address)) {
        if (!rdq4present::tableMaximum(*engine_, address, addressX, addressY, v))
            v = smd_itemTable[address].maximum;
    } else if (address == kUserAssignableItem) {
        v = 1;
    } else {
        good = false;
    }
    if (ok)
        *ok = good;
    return v;
}

// The factory value of one cell, taken from the untouched factory engine, so
// per-element and per-instance defaults (effect order, EQ bands, key colours,
// the index tables, ...) come out as the memory had them after creation.
int RDQ4MemAPI::factoryValue(int address, int x, int y, bool* ok) {
    int32_t v = 0;
    const bool good = isEngineItem(address) && isCellIndex(x) && isCellIndex(y) &&
                      factory_->query(SMD_QUERY_VALUE, static_cast<uint32_t>(y), &v,
                                      smd_item(static_cast<uint32_t>(address)), static_cast<uint32_t>(x)) >= 0;
    if (!good)
        v = isEngineItem(address) ? smd_itemTable[address].defaultValue : 0;
    if (ok)
        *ok = good;
    return v;
}

int RDQ4MemAPI::getDefault(int address, int addressX, int addressY, bool* ok) {
    if (!isEngineItem(address) || isString(address, addressX, addressY)) {
        if (ok)
            *ok = false;
        return 0;
    }
    const int32_t factory = factoryValue(address, addressX, addressY, ok);
    int32_t index = 0;
    if (!rdq4present::tableDefault(*engine_, address, addressX, addressY, index))
        return factory;
    // The table's default step, unless it is not what the memory starts with
    // (the recent scene and snapshot start at "none", not at number 1).
    int32_t stepValue = index;
    rdq4present::tableToValue(*engine_, address, stepValue);
    if (stepValue != factory) {
        index = factory;
        rdq4present::tableToIndex(address, index);
    }
    if (ok)
        *ok = true;
    return index;
}

// ---- texts ------------------------------------------------------------------------

std::string RDQ4MemAPI::valueText(int address, int addressX, int addressY, int rawValue) {
    return rdq4present::valueToText(address, rawValue, this, addressX, addressY);
}

std::string RDQ4MemAPI::getString(int address, int addressX, int addressY, bool* ok) {
    if (!isString(address, addressX, addressY)) {
        const int raw = readValue(address, addressX, addressY, ok, false);
        return valueText(address, addressX, addressY, raw);
    }
    SmdScopedLock lock(*engine_);
    std::string text;
    bool good = true;
    const int n = elementCount(address);
    for (int i = 0; i < n; ++i) {
        bool read = false;
        const int c = readValue(address, addressX, i, &read, false);
        if (!read) {
            good = false;
            break;
        }
        if (c == 0)
            break;
        text.push_back(static_cast<char>(c & 0xFF));
    }
    if (ok)
        *ok = good;
    return text;
}

bool RDQ4MemAPI::setString(int address, int addressX, int addressY, const std::string& text) {
    if (!isEngineItem(address))
        return false;
    if (!isString(address, addressX, addressY)) {
        bool ok = true;
        int32_t raw = rdq4present::valueFromText(address, text, this, addressX, addressY, &ok);
        if (!ok)
            return false;
        rdq4present::tableSnap(*engine_, address, raw);
        return writeValue(address, addressX, addressY, raw, false);
    }
    if (!isCellIndex(addressX))
        return false;

    const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
    const std::size_t n = static_cast<std::size_t>(elementCount(address));
    // A text longer than the item is refused whole; the processor never sees it.
    if (length > n)
        return false;
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(address));
    const uint32_t x = static_cast<uint32_t>(addressX);
    int32_t status = SMD_OK;
    // The forwarding stays under the lock too: a detach (which takes it) can
    // then never leave this call holding a model that is about to be deleted.
    SmdScopedLock lock(*engine_);
    for (std::size_t i = 1; i < n && status >= 0; ++i) {
        int32_t c = i < length ? static_cast<unsigned char>(text[i]) : 0;
        status = engine_->write(SMD_FLAG_CLAMP, 0, static_cast<uint32_t>(i), &c, desc, x);
    }
    // Element 0 goes last, by way of 1, so every accepted text ends with one
    // change report for the instance even when it equals the stored one.
    if (status >= 0) {
        int32_t one = 1;
        status = engine_->write(SMD_FLAG_CLAMP, 0, 0, &one, desc, x);
    }
    if (status >= 0) {
        int32_t c = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
        status = engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &c, desc, x);
    }
    if (status < 0)
        return false;
    IMemAPIDeviceModel* model = deviceModel_.load();
    if (model != nullptr && sendEnabled_.load())
        model->setString(address, addressX, addressY, text.substr(0, length));
    return true;
}

std::string RDQ4MemAPI::getDefaultString(int address, int addressX, int addressY, bool* ok) {
    std::string label;
    if (rdq4present::defaultLabel(address, this, addressX, addressY, label)) {
        if (ok)
            *ok = true;
        return label;
    }
    int32_t v = getDefault(address, addressX, addressY, ok);
    if (isEngineItem(address))
        rdq4present::tableToValue(*engine_, address, v);
    return valueText(address, addressX, addressY, v);
}

// ---- initialize -----------------------------------------------------------------

bool RDQ4MemAPI::initialize() {
    SmdScopedLock lock(*engine_);
    try {
        rdq4present::importDefaults(*engine_, defaultImage_);
        if (sceneLibrary_) {
            sceneLibrary_->clearScenes();
            sceneLibrary_->clearEditSnapshots();
        }
        clearKeyFunctions();
        modified_.store(false);
        snapshotModified_.store(false);
    } catch (...) {
        return false;
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------

void RDQ4MemAPI::setKeyFunctionFactory(KeyFunctionFactory factory) {
    SmdScopedLock lock(*engine_);
    keyFunctionFactory_ = std::move(factory);
}

IKeyFunction* RDQ4MemAPI::keyFunction(int key) {
    SmdScopedLock lock(*engine_);
    auto slot = keyFunctions_.find(key);
    return slot == keyFunctions_.end() ? nullptr : slot->second.get();
}

bool RDQ4MemAPI::hasKeySlot(int key) {
    SmdScopedLock lock(*engine_);
    return keyFunctions_.count(key) != 0;
}

bool RDQ4MemAPI::rebuildKeyFunction(int key, int32_t word) {
    if (key < 0 || static_cast<uint32_t>(key) >= smd_instanceCount(smd_itemTable[SMD_UserAssignFunction]))
        return false;
    SmdScopedLock lock(*engine_);
    std::unique_ptr<IKeyFunction>& slot = keyFunctions_[key];
    // The old function goes first, taking its observer registrations with it.
    std::unique_ptr<IKeyFunction> old = std::move(slot);
    old.reset();
    const int number = word >> 16;
    if (number == 0)
        return true;
    std::unique_ptr<IKeyFunction> created;
    if (keyFunctionFactory_)
        created = keyFunctionFactory_(number - 1, *this, word & 0xFFFF);
    if (!created)
        return false;
    IKeyFunction* function = created.get();
    keyFunctions_[key] = std::move(created);
    refreshKeysOfFunction(function, kUserAssignableItem);
    return true;
}

void RDQ4MemAPI::clearKeyFunctions() {
    SmdScopedLock lock(*engine_);
    // Destroy one at a time, outside the map, so a destructor that calls back
    // into the API never sees a half-torn map.
    while (!keyFunctions_.empty()) {
        std::unique_ptr<IKeyFunction> function = std::move(keyFunctions_.begin()->second);
        keyFunctions_.erase(keyFunctions_.begin());
        function.reset();
    }
}
