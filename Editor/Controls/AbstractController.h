// The binding half of every parameter-bound widget: the parameter address,
// reads and writes through IMemAPI, the one observer registration, and local
// fallback values for a control that is not bound.
//
// A concrete control derives from a Qt widget and from AbstractController and
// declares the Qt face of the binding itself (this class is no QObject):
//   - Q_PROPERTYs addressName, addressX, addressY (and value, minimumValue,
//     maximumValue, defaultValue for numeric controls) mapped to the functions
//     below, so uic-generated setupUi can set them;
//   - signal valueUpdated(), emitted by its refresh;
//   - a private signal _updateValue(), connected queued to its slot updateValue();
//   - updateValue(): when called off the widget's thread it only emits
//     _updateValue() and returns, so the refresh runs on the GUI thread;
//   - a destructor whose first statement is releaseBinding().
#pragma once

#include <QString>

#include "RDQ4/IMemAPI.h"

class AbstractController : public IMemAPIValueObserver {
public:
    AbstractController() = default;
    AbstractController(const AbstractController&) = delete;
    AbstractController& operator=(const AbstractController&) = delete;

    // ---- observation ------------------------------------------------------
    // Called by IMemAPI on the thread that changed the parameter; refreshes only
    // for the control's own (address, addressX, addressY).
    void updateValue(int address, int addressX, int addressY) override;
    ~AbstractController() override;
    // The refresh. Implemented by each concrete control as its Qt slot.
    virtual void updateValue() = 0;

    // ---- binding ----------------------------------------------------------
    IMemAPI* memAPI() const { return m_memAPI; }
    void setMemAPI(IMemAPI* api);
    QString addressName() const { return m_addressName; }
    void setAddressName(const QString& name);
    int address() const { return m_address; }
    void setAddress(int address);
    int addressX() const { return m_addressX; }
    void setAddressX(int x);
    int addressY() const { return m_addressY; }
    void setAddressY(int y);
    bool isBound() const { return m_memAPI != nullptr && m_address >= 0; }

    // ---- reading (GUI units; local fallbacks while unbound or on a failed read)
    int value(bool* ok = nullptr) const;
    int minimumValue(bool* ok = nullptr) const;
    int maximumValue(bool* ok = nullptr) const;
    int defaultValue(bool* ok = nullptr) const;
    QString string(bool* ok = nullptr) const;

    // ---- writing: every edit of a bound control passes through these two
    bool setValue(int value);
    bool setString(const QString& text);
    void setMinimumValue(int value);
    void setMaximumValue(int value);
    void setDefaultValue(int value);

protected:
    // Drops the observer registration. A concrete control calls it first thing
    // in its destructor, so no worker thread can reach a half-destroyed widget.
    void releaseBinding();

private:
    enum class Range { Minimum, Maximum, Default };
    int readRange(Range which, bool* ok) const;
    void registerObserver();
    void unregisterObserver();
    void resolveAddressName();
    bool storeLocalValue(int value);

    IMemAPI* m_memAPI = nullptr;
    QString m_addressName;
    int m_address = -1;
    int m_addressX = 0;
    int m_addressY = 0;
    int m_value = 0;
    int m_minimumValue = 0;
    int m_maximumValue = 100;
    int m_defaultValue = 0;
    QString m_string;
    // The API this control is registered with, if any; every change of the
    // binding removes exactly this registration before adding the next one.
    IMemAPI* m_registeredWith = nullptr;
};
