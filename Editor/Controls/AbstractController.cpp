/*
 * Keeps a control's binding (API, address name, item number, x, y) consistent with its single
 * observer registration, and routes reads and writes either to IMemAPI or to local fallback
 * fields. Every setter that changes the binding first unregisters, then changes the fields, then
 * re-registers when the binding is complete, and last asks the concrete control to refresh. Reads
 * return the local field whenever the control is unbound or the API reports a failed read. Local
 * writes are clamped to the local range.
 */
#include "Controls/AbstractController.h"

#include <QtDebug>
#include <QtGlobal>

AbstractController::~AbstractController()
{
    // Concrete controls have released already; this only covers a class that forgot.
    releaseBinding();
}

// Calling this twice does nothing more, because unregisterObserver returns early once
// m_registeredWith is null.
void AbstractController::releaseBinding()
{
    unregisterObserver();
}

// ---------------------------------------------------------------------------
// Observation

void AbstractController::updateValue(int address, int addressX, int addressY)
{
    // Only compares and hands on: the concrete refresh hops to the GUI thread.
    if (address == m_address && addressX == m_addressX && addressY == m_addressY)
        updateValue();
}

// ---------------------------------------------------------------------------
// Binding

void AbstractController::registerObserver()
{
    // Registers at most once, and only with a non-null API and an address of 0 or more, so
    // m_registeredWith alone tells unregisterObserver whether a registration exists.
    if (m_registeredWith != nullptr || !isBound())
        return;
    m_memAPI->addObserver(this, m_address, m_addressX, m_addressY);
    m_registeredWith = m_memAPI;
}

void AbstractController::unregisterObserver()
{
    if (m_registeredWith == nullptr)
        return;
    // The binding fields change only after this returns, and the API promises
    // that no call to this observer is in flight once removeObserver returns.
    m_registeredWith->removeObserver(this, m_address, m_addressX, m_addressY);
    m_registeredWith = nullptr;
}

void AbstractController::resolveAddressName()
{
    // Any negative result is normalised to -1, the value isBound tests against; the unknown name
    // stays in m_addressName.
    m_address = m_memAPI->getAddress(m_addressName.toLocal8Bit().toStdString());
    if (m_address < 0) {
        m_address = -1;
        qDebug("AbstractController unknown address name '%s'", m_addressName.toLocal8Bit().constData());
    }
}

void AbstractController::setMemAPI(IMemAPI* api)
{
    if (api == m_memAPI)
        return;
    unregisterObserver();
    m_memAPI = api;
    if (m_memAPI != nullptr) {
        // Resolves only when no item number is set yet, so a number given by setAddress before the
        // API arrived is kept; if the address is still negative, registerObserver does nothing.
        if (m_address < 0 && !m_addressName.isEmpty())
            resolveAddressName();
        registerObserver();
    }
    // A control with neither a name nor a number is not refreshed; this also holds when the API is
    // being cleared.
    if (!m_addressName.isEmpty() || m_address >= 0)
        updateValue();
}

void AbstractController::setAddressName(const QString& name)
{
    if (name == m_addressName)
        return;
    unregisterObserver();
    m_addressName = name;
    if (m_memAPI != nullptr) {
        if (m_addressName.isEmpty())
            m_address = -1;
        else
            resolveAddressName();
        registerObserver();
    } else {
        // The item number of an old name must not survive a rename: the next
        // setMemAPI resolves the new name.
        m_address = -1;
    }
    updateValue();
}

void AbstractController::setAddress(int address)
{
    if (address == m_address)
        return;
    unregisterObserver();
    m_address = address;
    if (m_memAPI != nullptr && m_address >= 0) {
        // The name follows the number, so addressName() reports the item's name. Without an API,
        // or with a negative number, the name is cleared, so a later setMemAPI keeps the number
        // instead of resolving a stale name.
        m_addressName = QString::fromLatin1(m_memAPI->getAddressName(m_address).c_str());
        registerObserver();
    } else {
        m_addressName.clear();
    }
    updateValue();
}

void AbstractController::setAddressX(int x)
{
    if (x == m_addressX)
        return;
    unregisterObserver();
    m_addressX = x;
    // x and y are part of the observer key, so the registration moves to the new triple.
    registerObserver();
    updateValue();
}

void AbstractController::setAddressY(int y)
{
    if (y == m_addressY)
        return;
    unregisterObserver();
    m_addressY = y;
    registerObserver();
    updateValue();
}

// ---------------------------------------------------------------------------
// Reading

int AbstractController::value(bool* ok) const
{
    if (!isBound()) {
        if (ok != nullptr)
            *ok = true;
        return m_value;
    }
    // A string parameter has no numeric value, so ok is false and 0 is returned, not the local
    // value.
    if (m_memAPI->isString(m_address, m_addressX, m_addressY)) {
        if (ok != nullptr)
            *ok = false;
        return 0;
    }
    bool good = false;
    const int v = m_memAPI->getValue(m_address, m_addressX, m_addressY, &good);
    if (ok != nullptr)
        *ok = good;
    return good ? v : m_value;
}

int AbstractController::readRange(Range which, bool* ok) const
{
    // The local fallback is chosen first: unbound, Range::Maximum returns m_maximumValue, which is
    // 100 for a new control.
    const int local = which == Range::Minimum ? m_minimumValue
                    : which == Range::Maximum ? m_maximumValue
                                              : m_defaultValue;
    if (!isBound()) {
        if (ok != nullptr)
            *ok = true;
        return local;
    }
    if (m_memAPI->isString(m_address, m_addressX, m_addressY)) {
        if (ok != nullptr)
            *ok = false;
        return 0;
    }
    bool good = false;
    int v = 0;
    switch (which) {
    case Range::Minimum: v = m_memAPI->getMinimum(m_address, m_addressX, m_addressY, &good); break;
    case Range::Maximum: v = m_memAPI->getMaximum(m_address, m_addressX, m_addressY, &good); break;
    case Range::Default: v = m_memAPI->getDefault(m_address, m_addressX, m_addressY, &good); break;
    }
    if (ok != nullptr)
        *ok = good;
    return good ? v : local;
}

int AbstractController::minimumValue(bool* ok) const { return readRange(Range::Minimum, ok); }
int AbstractController::maximumValue(bool* ok) const { return readRange(Range::Maximum, ok); }
int AbstractController::defaultValue(bool* ok) const { return readRange(Range::Default, ok); }

QString AbstractController::string(bool* ok) const
{
    if (!isBound()) {
        if (ok != nullptr)
            *ok = true;
        return m_string;
    }
    bool good = false;
    const std::string text = m_memAPI->getString(m_address, m_addressX, m_addressY, &good);
    if (ok != nullptr)
        *ok = good;
    return good ? QString::fromLocal8Bit(text.c_str()) : m_string;
}

// ---------------------------------------------------------------------------
// Writing

bool AbstractController::storeLocalValue(int value)
{
    // Clamped to the local range: with the default 0..100, 150 stores 100. Returns whether m_value
    // changed, and a refresh happens only then.
    value = qBound(m_minimumValue, value, m_maximumValue);
    if (value == m_value)
        return false;
    m_value = value;
    updateValue();
    return true;
}

bool AbstractController::setValue(int value)
{
    if (!isBound()) {
        // An unbound write always reports success, even when clamping leaves the value unchanged.
        storeLocalValue(value);
        return true;
    }
    if (m_memAPI->isReadOnly(m_address, m_addressX, m_addressY))
        return false;
    if (m_memAPI->isString(m_address, m_addressX, m_addressY))
        return false;
    bool ok = false;
    const int current = m_memAPI->getValue(m_address, m_addressX, m_addressY, &ok);
    if (!ok) {
        // Nothing to write to (e.g. a key without a function): work locally.
        storeLocalValue(value);
        return true;
    }
    // Never write what is already there, so a refresh cannot echo a value
    // back to the processor.
    if (value == current)
        return true;
    // On success the refresh reads the new value back through the API rather than from m_value.
    if (m_memAPI->setValue(m_address, m_addressX, m_addressY, value)) {
        updateValue();
        return true;
    }
    // Show what was asked for, but tell the caller the parameter did not take it.
    storeLocalValue(value);
    return false;
}

bool AbstractController::setString(const QString& text)
{
    if (!isBound()) {
        if (text != m_string) {
            m_string = text;
            updateValue();
        }
        return true;
    }
    if (m_memAPI->isReadOnly(m_address, m_addressX, m_addressY))
        return false;
    const bool written = m_memAPI->setString(m_address, m_addressX, m_addressY, text.toLocal8Bit().toStdString());
    // m_string keeps the text only when the write fails; string() returns it while bound only if
    // the API read also fails.
    if (!written)
        m_string = text;
    updateValue();
    return written;
}

void AbstractController::setMinimumValue(int value)
{
    // Keeps minimum <= default <= maximum with the value inside. Raising the minimum past the
    // maximum collapses all four onto it: with 0..100, setMinimumValue(120) makes min, max,
    // default and value all 120.
    m_minimumValue = value;
    if (m_maximumValue < value) {
        m_maximumValue = m_defaultValue = value;
        if (m_value != value) {
            m_value = value;
            updateValue();
        }
        return;
    }
    // With default 10, setMinimumValue(20) raises the default to 20. A value of 5 becomes 20 and
    // triggers a refresh; a value of 50 stays.
    m_defaultValue = qMax(m_defaultValue, value);
    if (m_value < value) {
        m_value = value;
        updateValue();
    }
}

void AbstractController::setMaximumValue(int value)
{
    m_maximumValue = value;
    // The mirror of setMinimumValue: with 0..100, setMaximumValue(-5) makes all four -5.
    if (value < m_minimumValue) {
        m_minimumValue = m_defaultValue = value;
        if (m_value != value) {
            m_value = value;
            updateValue();
        }
        return;
    }
    m_defaultValue = qMin(m_defaultValue, value);
    if (m_value > value) {
        m_value = value;
        updateValue();
    }
}

void AbstractController::setDefaultValue(int value)
{
    // Only the default is clamped, and the value is left alone: with 0..100, 200 stores 100.
    m_defaultValue = qBound(m_minimumValue, value, m_maximumValue);
}
