// The one parameter interface of the editor. Everything outside the parameter
// memory engine (controls, views, scenes, key functions) reads and writes
// parameters through it, addressing a cell as (address, addressX, addressY).
#pragma once

#include <string>

#include "ParameterMemory/SmdItems.h"

// Called once per element of a changed instance; the observer reads whatever it
// needs back through IMemAPI. May be called on a worker thread.
class IMemAPIValueObserver {
public:
    virtual ~IMemAPIValueObserver() = default;
    virtual void updateValue(int address, int addressX, int addressY) = 0;
};

class IMemAPI {
public:
    // Addresses 0..198 are the items of SmdItems.h; 199 is "no item"; 200 is the
    // virtual item of the user-assignable keys.
    static constexpr int kItemCount = static_cast<int>(SMD_ITEM_COUNT);
    static constexpr int kNoItem = kItemCount;
    static constexpr int kUserAssignableItem = kItemCount + 1;
    static constexpr int kAddressCount = kItemCount + 2;

    virtual std::string getAddressName(int address) = 0;
    virtual int getAddress(const std::string& uid) = 0;
    virtual bool isString(int address, int addressX, int addressY) = 0;
    virtual bool isReadOnly(int address, int addressX, int addressY) = 0;
    virtual bool isModified() = 0;
    virtual void clearModified() = 0;
    virtual bool initialize() = 0;
    virtual bool setValue(int address, int addressX, int addressY, int value) = 0;
    virtual int getValue(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual int getMinimum(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual int getMaximum(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual int getDefault(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual bool setString(int address, int addressX, int addressY, const std::string& text) = 0;
    virtual std::string getString(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual std::string getDefaultString(int address, int addressX, int addressY, bool* ok = nullptr) = 0;
    virtual bool addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) = 0;
    virtual bool removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) = 0;
    virtual ~IMemAPI() = default;
};
