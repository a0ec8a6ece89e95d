/*
 * Lets the user pick a network interface, watch the processors the device list discovers on it,
 * identify one and connect to it in either direction for the main window. Device-list reports may
 * arrive on worker threads: each has a worker half that records the device under the recursive
 * lock m_lock and a GUI half, reached through a queued self-signal, that edits the table. Devices
 * are tracked in pending, shown, lost and identify lists plus an identity map, and calls into a
 * device go through withListedDevice, which first checks that the device list still holds that
 * pointer. A link is connecting while m_connectionDevice is set without m_connectionModel;
 * connectDevice then makes the model, attaches it to the parameter API and starts the
 * synchronisation. The destructor runs shutDown, which stops discovery and unhooks the dialog as
 * observer.
 */
#include "SelectDeviceDialog.h"

#include "ui_SelectDeviceDialog.h"

#include "Controls/IdentifyButton.h"
#include "EditorWindow.h"

#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "SCPDevice/SCPDevice.h"
#include "vsock/vsock.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A function-local static, so every dialog in the process shares one provider; while it is empty
// the system's interfaces are listed.
SelectDeviceDialog::InterfaceProvider& interfaceProvider()
{
    static SelectDeviceDialog::InterfaceProvider provider;
    return provider;
}

bool isIPv4(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

// The six bytes of "AA:BB:CC:DD:EE:FF"; false for any other form.
bool parseMac(const QString& text, uint8_t mac[6])
{
    static const QRegularExpression byte(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    const QStringList parts = text.split(QLatin1Char(':'));
    // Example: "00:1a:2B:3c:4D:5e" gives six bytes, since both cases of hex digit match;
    // "00-1A-2B-3C-4D-5E" splits into one part and is refused.
    if (parts.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!byte.match(parts[i]).hasMatch())
            return false;
        mac[i] = static_cast<uint8_t>(parts[i].toUInt(nullptr, 16));
    }
    return true;
}

QString macText(const uint8_t* mac)
{
    // Always upper case with colons, so text compared with it, as in selectDeviceByAddress, must
    // be in that form; a lower-case MAC does not match.
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

vsock_address ipv4Record(const QHostAddress& address)
{
    vsock_address record;
    std::memset(&record, 0, sizeof record);
    // A text vsock cannot parse leaves the record zeroed rather than partly filled.
    if (vsock_parseAddress(4, address.toString().toLatin1().constData(), &record) < 0)
        std::memset(&record, 0, sizeof record);
    return record;
}

} // namespace

// ---------------------------------------------------------------------------
// Interfaces

QList<SelectDeviceDialog::NetworkInterface> SelectDeviceDialog::systemInterfaces()
{
    // Copies every system interface, IPv6 entries included; filtering is left to isOffered.
    QList<NetworkInterface> all;
    for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
        NetworkInterface i;
        i.name = system.humanReadableName();
        i.hardwareAddress = system.hardwareAddress();
        i.valid = system.isValid();
        i.loopback = system.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : system.addressEntries())
            i.entries.append(qMakePair(entry.ip(), entry.netmask()));
        all.append(i);
    }
    return all;
}

void SelectDeviceDialog::setInterfaceProvider(InterfaceProvider provider)
{
    // Read only when a dialog is constructed, so dialogs already built keep the interfaces they
    // listed.
    interfaceProvider() = std::move(provider);
}

// Discovery is given exactly six bytes of hardware address.
bool SelectDeviceDialog::isOffered(const NetworkInterface& interface)
{
    uint8_t mac[6];
    // Offered only when valid, not loopback, with a six-part MAC that is not all zero and at least
    // one IPv4 entry; IPv6-only interfaces are left out.
    if (!interface.valid || interface.loopback || !parseMac(interface.hardwareAddress, mac))
        return false;
    if (interface.hardwareAddress == QLatin1String("00:00:00:00:00:00"))
        return false;
    for (const auto& entry : interface.entries)
        if (isIPv4(entry.first))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Construction and destruction

SelectDeviceDialog::SelectDeviceDialog(EditorWindow* window, IMemAPI* memAPI, SCPDeviceManager* deviceManager)
    : QDialog(window)
    , m_ui(new Ui::SelectDeviceDialog)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
    , m_pDeviceManager(deviceManager)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // With any other IMemAPI no serializer exists, and models made in connectDevice get a null
    // projectSerializer.
    if (RDQ4MemAPI* api = rdq4())
        m_serializer.reset(new ProjectSerializer(*api));

    QTableWidget* table = m_ui->m_pDeviceTable;
    table->setColumnWidth(0, 239);
    table->setColumnWidth(1, 120);
    table->setColumnWidth(2, 60);
    // Fixed sections keep the widths set above when the dialog is resized.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setHorizontalHeaderLabels({tr("Name"), tr("IP Address"), tr("Identify")});

    const InterfaceProvider& provider = interfaceProvider();
    // A non-empty provider replaces the system list entirely; both go through the same filter.
    for (const NetworkInterface& i : provider ? provider() : systemInterfaces()) {
        if (!isOffered(i))
            continue;
        m_interfaces.append(i);
        m_ui->m_pInterfaceList->addItem(i.name);
    }

    // Row 0 becomes current before currentRowChanged is connected, so selectInterface does not run
    // yet; the explicit call at the end starts discovery on it.
    if (!m_interfaces.isEmpty())
        m_ui->m_pInterfaceList->setCurrentRow(0);

    connect(m_ui->m_pInterfaceList, &QListWidget::currentRowChanged, this, &SelectDeviceDialog::selectInterface);
    connect(table, &QTableWidget::currentCellChanged, this, &SelectDeviceDialog::selectDevice);
    connect(m_ui->m_pOfflineButton, &QPushButton::clicked, this, &SelectDeviceDialog::offline);
    connect(m_ui->m_pConnectEditorToDevice, &QPushButton::clicked, this, &SelectDeviceDialog::connectEditorToDevice);
    connect(m_ui->m_pConnectDeviceToEditor, &QPushButton::clicked, this, &SelectDeviceDialog::connectDeviceToEditor);
    if (m_pWindow != nullptr)
        connect(m_pWindow, &EditorWindow::userTypeChanged, this, &SelectDeviceDialog::updateState);
    // Self-connections are queued, so each slot runs later on this dialog's thread even when
    // emitted from a worker; detectDevice and lostDevice tell such redeliveries apart by sender()
    // == this.
    connect(this, &SelectDeviceDialog::identifiedDevice, this, &SelectDeviceDialog::identifyStart, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::connectedDevice, this, &SelectDeviceDialog::deviceConnect, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::disconnectedDevice, this, &SelectDeviceDialog::deviceDisconnect,
            Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_detectDevice, this, &SelectDeviceDialog::detectDevice, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_lostDevice, this, &SelectDeviceDialog::lostDevice, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_updateDevice, this, &SelectDeviceDialog::updateDevice, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_failedDevice, this, &SelectDeviceDialog::failedDevice, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_updateState, this, &SelectDeviceDialog::updateState, Qt::QueuedConnection);
    connect(this, &SelectDeviceDialog::_terminate, this, &SelectDeviceDialog::terminate, Qt::QueuedConnection);

    // Discovery starts last: its reports hop through the connections above,
    // and the list tells of each processor only once, possibly while start()
    // runs, so this dialog listens first.
    if (m_pDeviceManager != nullptr)
        m_pDeviceManager->observer = this;
    selectInterface();
}

SelectDeviceDialog::~SelectDeviceDialog()
{
    // Ends the link and discovery while the members the worker tasks use still exist.
    shutDown();
}

// Links and discovery end while this dialog still hears of them, so no task
// of the device list is inside a call here once the observer is reset.
void SelectDeviceDialog::shutDown()
{
    // Repeated calls return here, so the destructor after an earlier shutDown does nothing.
    if (m_shutDown)
        return;
    {
        Lock lock(m_lock);
        m_shutDown = true; // read by the worker halves
        endConnection();
        clearDevices();
    }
    if (m_pDeviceManager != nullptr) {
        // Called without m_lock: stopping waits for the device list's tasks, and those take m_lock
        // in the report handlers.
        m_pDeviceManager->stop();
        {
            Lock lock(m_lock);
            clearDevices(); // reported while discovery ended
        }
        ISCPDeviceManagerObserver* self = this;
        // Reset only if it still points to this dialog, so an observer set by another dialog
        // meanwhile is kept.
        m_pDeviceManager->observer.compare_exchange_strong(self, nullptr);
    }
}

RDQ4MemAPI* SelectDeviceDialog::rdq4() const
{
    // Null for any other IMemAPI or none; serializer creation, model attach and detach are then
    // skipped.
    return dynamic_cast<RDQ4MemAPI*>(m_pMemAPI);
}

bool SelectDeviceDialog::offGuiThread() const
{
    // True on device-list worker threads; the report slots then defer their GUI work to queued
    // signals.
    return QThread::currentThread() != thread();
}

bool SelectDeviceDialog::connecting() const
{
    Lock lock(m_lock);
    // connect() has been started but connectDevice has not yet made the model.
    return m_connectionDevice != nullptr && m_connectionModel == nullptr;
}

// ---------------------------------------------------------------------------
// Operations for the main window

QString SelectDeviceDialog::interfaceAddress() const
{
    Lock lock(m_lock);
    // Empty until an offered interface has been chosen, since the default NetworkInterface has no
    // address.
    return m_selectedInterface.hardwareAddress;
}

bool SelectDeviceDialog::selectInterfaceByAddress(const QString& address)
{
    int row = -1;
    {
        Lock lock(m_lock);
        for (int i = 0; i < m_interfaces.size() && row < 0; ++i)
            if (m_interfaces[i].hardwareAddress == address)
                row = i;
    }
    if (row < 0)
        return false;
    // Set after m_lock is released: the currentRowChanged handler, selectInterface, must start
    // discovery without the lock, which a recursive hold here would still keep. If the row is
    // already current no signal fires and discovery is not restarted.
    m_ui->m_pInterfaceList->setCurrentRow(row);
    return true;
}

QString SelectDeviceDialog::passcode() const
{
    Lock lock(m_lock);
    // Locked because connectDevice reads the passcode on a link task.
    return m_passcode;
}

void SelectDeviceDialog::setPasscode(const QString& passcode)
{
    Lock lock(m_lock);
    m_passcode = passcode;
}

bool SelectDeviceDialog::selectDeviceByAddress(const QString& address)
{
    Lock lock(m_lock);
    for (int row = 0; row < m_deviceList.size(); ++row) {
        SCPDevice* device = m_deviceList[row];
        // Lost devices still in the table are skipped; MACs are compared as the upper-case text
        // macText makes.
        if (m_lostList.contains(device) || macText(device->remoteMac()) != address)
            continue;
        // Making the cell current fires currentCellChanged, so selectDevice updates the selection
        // under the same recursive lock.
        m_ui->m_pDeviceTable->setCurrentCell(row, 0);
        return true;
    }
    return false;
}

QString SelectDeviceDialog::connectedDeviceAddress() const
{
    Lock lock(m_lock);
    // Also answers for a device still connecting, before connectDevice has made its model.
    return m_connectionDevice != nullptr ? macText(m_connectionDevice->remoteMac()) : QString();
}

bool SelectDeviceDialog::retryWithPasscode(const QString& passcode)
{
    int direction;
    {
        Lock lock(m_lock);
        // Only with a processor selected and no link open or opening.
        if (m_selectedDevice == nullptr || m_connectionDevice != nullptr)
            return false;
        m_passcode = passcode;
        direction = m_direction;
    }
    // Only startConnection sets m_direction, to 1 for editor-to-device or 2 for device-to-editor;
    // any other value means there is no attempt to repeat.
    if (direction != 1 && direction != 2)
        return false;
    return startConnection(direction);
}

// ---------------------------------------------------------------------------
// Interface and device selection

void SelectDeviceDialog::selectInterface()
{
    // -1 when the list is empty; chosen then keeps its default, empty address.
    const int row = m_ui->m_pInterfaceList->currentRow();
    NetworkInterface chosen;
    {
        Lock lock(m_lock);
        if (row >= 0 && row < m_interfaces.size())
            chosen = m_interfaces[row];
        // Same hardware address: discovery keeps running and the shown devices stay. With no
        // interface offered, chosen and the never-set selection are both empty and nothing
        // happens.
        if (chosen.hardwareAddress == m_selectedInterface.hardwareAddress)
            return;
        // The old interface's devices go before discovery restarts, because the restart deletes
        // them without lost reports.
        clearDevices();
    }
    // The table is empty now, so this drops the selection and refreshes the buttons.
    selectDevice();
    uint8_t mac[6];
    // parseMac is needed here only for the bytes; isOffered has already checked the form.
    if (!isOffered(chosen) || !parseMac(chosen.hardwareAddress, mac))
        return;
    // With several IPv4 entries the last one is the one discovery keeps.
    QPair<QHostAddress, QHostAddress> entry;
    for (const auto& e : chosen.entries)
        if (isIPv4(e.first))
            entry = e;
    const vsock_address address = ipv4Record(entry.first);
    const vsock_address netmask = ipv4Record(entry.second);
    {
        Lock lock(m_lock);
        // m_localAddress becomes the model's local transfer address in connectDevice.
        m_selectedInterface = chosen;
        m_localAddress = address;
    }
    // Without this dialog's lock: a restart waits for the device list's tasks,
    // which may be waiting for it.
    if (m_pDeviceManager != nullptr && !m_shutDown)
        m_pDeviceManager->start(mac, address, netmask);
}

// Under the lock. Devices detected but not yet shown are dropped too.
void SelectDeviceDialog::clearDevices()
{
    QTableWidget* table = m_ui->m_pDeviceTable;
    {
        // Signals are blocked so removing rows does not re-enter selectDevice; m_selectedDevice is
        // reset below instead.
        const QSignalBlocker blocker(table);
        while (table->rowCount() > 0)
            table->removeRow(0);
        table->setCurrentCell(-1, -1);
    }
    // Without their pending entries, queued _detectDevice reports for these devices return early
    // in guiDetect.
    m_pendingList.clear();
    m_lostList.clear();
    m_deviceList.clear();
    m_identifyList.clear();
    m_identifyQueue.clear();
    m_identities.clear();
    m_selectedDevice = nullptr;
}

void SelectDeviceDialog::selectDevice()
{
    Lock lock(m_lock);
    const int row = m_ui->m_pDeviceTable->currentRow();
    SCPDevice* device = row >= 0 && row < m_deviceList.size() ? m_deviceList[row] : nullptr;
    // A lost device still shown in the table cannot be selected.
    if (m_lostList.contains(device))
        device = nullptr;
    // updateState runs only when the selection actually changes.
    if (device != m_selectedDevice) {
        m_selectedDevice = device;
        updateState();
    }
}

bool SelectDeviceDialog::withListedDevice(SCPDevice* device, const std::function<void(SCPDevice*)>& use)
{
    Identity identity;
    {
        Lock lock(m_lock);
        // The identity is copied under the lock, which is released before asking the device list.
        auto it = m_identities.constFind(device);
        if (device == nullptr || it == m_identities.constEnd() || m_lostList.contains(device))
            return false;
        identity = *it;
    }
    if (m_pDeviceManager == nullptr)
        return false;
    bool used = false;
    // The device list finds the device again by MAC and address; use runs only if that yields this
    // very pointer, not lost, still known to this dialog, and it runs with m_lock held.
    m_pDeviceManager->withDevice(identity.mac, identity.address, [&](SCPDevice* found) {
        if (found != device || found->isLost())
            return;
        Lock lock(m_lock);
        if (!m_identities.contains(device) || m_lostList.contains(device))
            return;
        use(found);
        used = true;
    });
    // False when the device was unknown, lost or no longer found; callers use it to tell a missing
    // device from a failed call.
    return used;
}

// ---------------------------------------------------------------------------
// Device list reports

void SelectDeviceDialog::detectDevice(SCPDevice* pDevice)
{
    // On a worker the device is recorded and the GUI half is queued through _detectDevice.
    if (offGuiThread()) {
        workerDetect(pDevice);
        return;
    }
    // Reported by the device list on this thread (from start()): the device is
    // alive now and must be pending before it can be shown.
    if (sender() != this)
        workerDetect(pDevice);
    // A redelivery through _detectDevice (sender() == this) was recorded on the worker already, so
    // only the GUI half runs.
    guiDetect(pDevice);
}

void SelectDeviceDialog::workerDetect(SCPDevice* device)
{
    // Null reports and unsupported processors are not recorded, so they never reach the table.
    if (device == nullptr || !RDQ4SCPDeviceModel::isSupportedDevice(device))
        return;
    Identity identity;
    // MAC and address are copied while the report holds the device; withListedDevice finds it
    // again by them later.
    std::memcpy(identity.mac, device->remoteMac(), 6);
    identity.address = device->remoteAddress();
    {
        Lock lock(m_lock);
        // After shutDown no further device is recorded.
        if (m_shutDown)
            return;
        m_pendingList.append(device);
        m_identities.insert(device, identity);
    }
    emit _detectDevice(device);
}

// The pointer may be stale: a restart of discovery deletes devices without
// reporting them lost. Only a device the device list still holds is shown.
void SelectDeviceDialog::guiDetect(SCPDevice* device)
{
    {
        Lock lock(m_lock);
        // Already shown, or dropped meanwhile by clearDevices or workerLost.
        if (m_deviceList.contains(device) || !m_pendingList.contains(device))
            return;
    }
    const bool shown = withListedDevice(device, [&](SCPDevice* d) {
        // Checked again under the lock withListedDevice holds, as the lists may have changed since
        // the first check.
        if (m_deviceList.contains(d) || !m_pendingList.contains(d))
            return;
        m_pendingList.removeOne(d);
        m_deviceList.append(d);
        QTableWidget* table = m_ui->m_pDeviceTable;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(d->getName())));
        const uint8_t* a = d->remoteAddress().address;
        table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3])));
        // The button reports its device back to identify.
        auto* button = new IdentifyButton(d);
        connect(button, qOverload<SCPDevice*>(&IdentifyButton::identify), this, &SelectDeviceDialog::identify);
        table->setCellWidget(row, 2, button);
    });
    // Not found alive: unless it was shown meanwhile, its pending entry and identity are dropped,
    // so nothing of a deleted device stays behind.
    if (!shown) {
        Lock lock(m_lock);
        if (!m_deviceList.contains(device)) {
            m_pendingList.removeAll(device);
            m_identities.remove(device);
        }
    }
}

void SelectDeviceDialog::updateDevice(SCPDevice* pDevice)
{
    if (offGuiThread()) {
        // Renaming edits the table, so a worker report is redone on the GUI thread.
        emit _updateDevice(pDevice);
        return;
    }
    Lock lock(m_lock);
    const int row = m_deviceList.indexOf(pDevice);
    // Only shown, not lost devices are updated.
    if (row < 0 || m_lostList.contains(pDevice))
        return;
    if (RDQ4SCPDeviceModel::isSupportedDevice(pDevice)) {
        if (QTableWidgetItem* item = m_ui->m_pDeviceTable->item(row, 0))
            item->setText(QString::fromStdString(pDevice->getName()));
    } else {
        // A device that stops being supported leaves the table as if lost; not being in the lost
        // list, its link is also closed in guiLost.
        guiLost(pDevice);
    }
}

void SelectDeviceDialog::lostDevice(SCPDevice* pDevice)
{
    if (offGuiThread()) {
        // Has to finish before returning to the device list, which deletes the device afterwards.
        workerLost(pDevice);
        return;
    }
    // Reported directly on this thread: do the worker half too; a redelivery through _lostDevice
    // skips it.
    if (sender() != this)
        workerLost(pDevice);
    guiLost(pDevice);
}

// The device list deletes the device as soon as this returns: nothing here
// may refer to it afterwards except the lost list, which is only compared.
void SelectDeviceDialog::workerLost(SCPDevice* device)
{
    Lock lock(m_lock);
    // Pending and identify entries go at once, before the device is deleted.
    m_pendingList.removeAll(device);
    m_identifyList.removeAll(device);
    m_identifyQueue.removeAll(device);
    m_identities.remove(device);
    if (m_selectedDevice == device)
        m_selectedDevice = nullptr;
    // A device never shown needs no GUI half.
    if (!m_deviceList.contains(device))
        return;
    // Marks the pointer dead until guiLost removes its row; from here it is only compared.
    m_lostList.append(device);
    if (device == m_connectionDevice) {
        endConnection();
        // Disconnected while the device still exists; the queued disconnectedDevice then reaches
        // deviceDisconnect, which tells the window it is offline.
        device->disconnect();
        emit disconnectedDevice();
    }
    emit _lostDevice(device);
}

void SelectDeviceDialog::guiLost(SCPDevice* device)
{
    Lock lock(m_lock);
    if (m_deviceList.contains(device)) {
        if (!m_lostList.contains(device) && device == m_connectionDevice) {
            // Still alive (no longer supported): close its link.
            endConnection();
            device->disconnect();
            emit disconnectedDevice();
        }
        m_identifyList.removeAll(device);
        m_identifyQueue.removeAll(device);
        // A lost device's identity was already removed in workerLost.
        if (!m_lostList.contains(device))
            m_identities.remove(device);
        removeRowOf(device);
        if (m_selectedDevice == device)
            m_selectedDevice = nullptr;
        updateState();
    }
    // Each workerLost append is matched by one removal here; for a device that was not lost
    // nothing is removed.
    m_lostList.removeOne(device);
}

// Under the lock. A removed selected row leaves no row current.
void SelectDeviceDialog::removeRowOf(SCPDevice* device)
{
    const int row = m_deviceList.indexOf(device);
    if (row < 0)
        return;
    m_deviceList.removeAt(row);
    QTableWidget* table = m_ui->m_pDeviceTable;
    {
        const QSignalBlocker blocker(table);
        const bool current = table->currentRow() == row;
        table->removeRow(row);
        if (current)
            table->setCurrentCell(-1, -1);
    }
    // Signals were blocked, so the selection is recomputed here; with no current row it becomes
    // none.
    selectDevice();
}

// Under the lock.
void SelectDeviceDialog::endConnection()
{
    // Detaches only when this model is the attached one; a different attached model is left alone.
    if (m_connectionModel != nullptr) {
        RDQ4MemAPI* api = rdq4();
        if (api != nullptr && api->attachedModel() == m_connectionModel)
            api->detachDeviceModel();
    }
    // The device itself is not disconnected; callers do that when the link must close.
    m_connectionDevice = nullptr;
    m_connectionModel = nullptr;
}

// The link's idle task: the opening exchange is done. Runs under this
// dialog's lock with no lock of the link held.
void SelectDeviceDialog::connectDevice(SCPDevice* pDevice)
{
    Lock lock(m_lock);
    // A link opened by identify: the model only sends identify, and the timer started through
    // identifiedDevice closes the link after 500 ms.
    if (m_identifyList.contains(pDevice)) {
        // The device owns the model and deletes it when the link closes.
        auto* model = new RDQ4SCPDeviceModel(pDevice);
        m_identifyQueue.append(pDevice);
        model->identify();
        emit identifiedDevice();
        return;
    }
    // Only the link being connected, and only once: a later call finds the model already made.
    if (pDevice == nullptr || pDevice != m_connectionDevice || m_connectionModel != nullptr)
        return;
    auto* model = new RDQ4SCPDeviceModel(pDevice);
    m_connectionModel = model;
    model->projectSerializer = m_serializer.get();
    // Without them every transfer of the synchronisation fails.
    model->setTransferAddresses(m_localAddress, pDevice->remoteAddress());
    if (RDQ4MemAPI* api = rdq4())
        api->attachDeviceModel(model);
    const std::string code = m_passcode.toLocal8Bit().toStdString();
    if (m_direction == 1)
        model->syncEditorToDevice(1, code);
    else if (m_direction == 2)
        model->syncDeviceToEditor(1, code, m_withScenes);
    // Closing must happen on the GUI thread, so from a link task it is queued through _terminate.
    if (offGuiThread()) {
        emit _terminate();
    } else {
        close();
        updateState();
    }
}

void SelectDeviceDialog::failedDevice(SCPDevice* pDevice)
{
    // Also from this thread inside a close that holds the device list's lock:
    // the message waits for the event loop.
    if (offGuiThread() || sender() != this) {
        emit _failedDevice(pDevice);
        return;
    }
    guiFailed(pDevice);
}

void SelectDeviceDialog::guiFailed(SCPDevice* device)
{
    bool failed = false;
    {
        Lock lock(m_lock);
        // A failed identify link only needs its entry removed; a failed connection also ends the
        // connection state.
        if (m_identifyList.removeOne(device)) {
            failed = true;
        } else if (device != nullptr && device == m_connectionDevice) {
            endConnection();
            failed = true;
        }
        if (failed)
            updateState();
    }
    // The box is shown after m_lock is released, so worker halves are not blocked while it is
    // open.
    if (failed)
        showFailure();
}

void SelectDeviceDialog::disconnectDevice(SCPDevice* pDevice)
{
    Lock lock(m_lock);
    // A closed identify link frees its device for connecting again.
    m_identifyList.removeAll(pDevice);
    m_identifyQueue.removeAll(pDevice);
    updateState();
    // Only the connection's own link closing sends disconnectedDevice, which sets the window
    // offline.
    if (pDevice != nullptr && pDevice == m_connectionDevice) {
        endConnection();
        emit disconnectedDevice();
    }
}

// ---------------------------------------------------------------------------
// Connecting

void SelectDeviceDialog::connectEditorToDevice()
{
    startConnection(1);
}

void SelectDeviceDialog::connectDeviceToEditor()
{
    startConnection(2);
}

bool SelectDeviceDialog::startConnection(int direction)
{
    SCPDevice* device;
    SCPDevice* previous;
    {
        Lock lock(m_lock);
        device = m_selectedDevice;
        // Refused with nothing selected, when the selection is already the connection, or while an
        // identify link is open on it.
        if (device == nullptr || device == m_connectionDevice || m_identifyList.contains(device))
            return false;
        previous = m_connectionDevice;
    }
    if (previous != nullptr) {
        // Another processor is dropped without a lost-connection message.
        if (m_pWindow != nullptr)
            m_pWindow->goOffline();
        // Disconnected outside m_lock through withListedDevice, which skips a device already gone.
        withListedDevice(previous, [](SCPDevice* d) { d->disconnect(); });
    }
    // Taken now and used in connectDevice, where only a device-to-editor sync passes it on.
    const bool withScenes = m_pWindow == nullptr || m_pWindow->userType() == EditorWindow::Administrator;
    bool tried = false;
    bool started = false;
    withListedDevice(device, [&](SCPDevice* d) {
        // Checked again: the selection or the link may have changed while the lock was released.
        if (d != m_selectedDevice || d == m_connectionDevice || m_identifyList.contains(d))
            return;
        if (m_connectionDevice != nullptr) {
            // The previous link could not be closed from here (it was being
            // reported connected); it closes by itself and is forgotten now.
            endConnection();
        }
        tried = true;
        m_direction = direction;
        m_withScenes = withScenes;
        m_connectionDevice = d;
        // A set device with a null model marks the link as connecting until connectDevice runs.
        m_connectionModel = nullptr;
        started = d->connect();
        // When connect() cannot start, the attempt is cleared at once.
        if (!started)
            m_connectionDevice = nullptr;
    });
    updateState();
    // No message when the device vanished before the attempt; the caller only gets false.
    if (tried && !started)
        showFailure();
    return started;
}

void SelectDeviceDialog::offline()
{
    SCPDevice* device;
    {
        Lock lock(m_lock);
        device = m_connectionDevice;
        if (device == nullptr)
            return;
    }
    // The window goes offline before the link closes, as in startConnection.
    if (m_pWindow != nullptr)
        m_pWindow->goOffline();
    // A device no longer listed sends no disconnect report, so the connection state is ended here;
    // otherwise disconnectDevice ends it when the link closes.
    if (!withListedDevice(device, [](SCPDevice* d) { d->disconnect(); })) {
        Lock lock(m_lock);
        if (m_connectionDevice == device)
            endConnection();
    }
    close();
    updateState();
}

void SelectDeviceDialog::showFailure()
{
    // exec runs a nested event loop, so queued reports may be handled while the box is open.
    QMessageBox box(QMessageBox::Critical, windowTitle(), tr("Failed to connect to RDQ4."), QMessageBox::Ok, this);
    box.exec();
}

// ---------------------------------------------------------------------------
// Identify

void SelectDeviceDialog::identify(SCPDevice* pDevice)
{
    int row;
    {
        Lock lock(m_lock);
        row = m_deviceList.indexOf(pDevice);
        if (row < 0 || m_lostList.contains(pDevice))
            return;
        // The row becomes current even when no identify follows.
        m_ui->m_pDeviceTable->setCurrentCell(row, 0);
        // The connection's model identifies over the open link; while still connecting nothing is
        // sent.
        if (pDevice == m_connectionDevice) {
            if (m_connectionModel != nullptr)
                m_connectionModel->identify();
            return;
        }
        // A second press while its identify link is open does nothing.
        if (m_identifyList.contains(pDevice))
            return;
    }
    bool tried = false;
    bool started = false;
    withListedDevice(pDevice, [&](SCPDevice* d) {
        if (m_identifyList.contains(d) || d == m_connectionDevice)
            return;
        tried = true;
        // Listed before connect() so that connectDevice treats the link as an identify link.
        m_identifyList.append(d);
        started = d->connect();
        if (!started)
            m_identifyList.removeOne(d);
    });
    updateState();
    if (tried && !started)
        showFailure();
}

void SelectDeviceDialog::identifyStart()
{
    // One timer per identify; each closes the oldest queued identify link, so timers and queue
    // entries pair up in order.
    QTimer::singleShot(500, this, &SelectDeviceDialog::identifyTimeout);
}

void SelectDeviceDialog::identifyTimeout()
{
    SCPDevice* device;
    {
        Lock lock(m_lock);
        // Empty when the list was cleared or the device lost meanwhile; the timer then does
        // nothing.
        if (m_identifyQueue.isEmpty())
            return;
        device = m_identifyQueue.takeFirst();
    }
    withListedDevice(device, [](SCPDevice* d) { d->disconnect(); });
}

// ---------------------------------------------------------------------------
// State

void SelectDeviceDialog::deviceConnect()
{
    updateState();
}

void SelectDeviceDialog::deviceDisconnect()
{
    updateState();
    // Reached through the queued disconnectedDevice once the connection's link is gone.
    if (m_pWindow != nullptr)
        m_pWindow->setOnline(false);
}

void SelectDeviceDialog::updateState()
{
    if (offGuiThread()) {
        emit _updateState();
        return;
    }
    Lock lock(m_lock);
    // The connection state in two flags: device without model is busy, device with model is
    // connected.
    const bool busy = m_connectionDevice != nullptr && m_connectionModel == nullptr;
    const bool connected = m_connectionDevice != nullptr && m_connectionModel != nullptr;
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    m_ui->m_pInterfaceList->setEnabled(!busy);
    m_ui->m_pDeviceTable->setEnabled(!busy);
    m_ui->m_pOfflineButton->setEnabled(connected);
    // free: a selected, live device with no link of this dialog open on it.
    const bool free = m_selectedDevice != nullptr && m_selectedDevice != m_connectionDevice
                      && !m_identifyList.contains(m_selectedDevice) && !m_lostList.contains(m_selectedDevice);
    const bool administrator = m_pWindow == nullptr || m_pWindow->userType() == EditorWindow::Administrator;
    // Editor-to-device needs the administrator (or no window) and follows userTypeChanged;
    // device-to-editor only needs a free device.
    m_ui->m_pConnectEditorToDevice->setEnabled(free && administrator);
    m_ui->m_pConnectDeviceToEditor->setEnabled(free);
}

void SelectDeviceDialog::terminate()
{
    // _terminate brings the call back on the GUI thread before closing.
    if (offGuiThread()) {
        emit _terminate();
        return;
    }
    close();
    updateState();
}

// Neither the close button nor Escape leaves while a connection is being made.
void SelectDeviceDialog::closeEvent(QCloseEvent* event)
{
    if (connecting()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SelectDeviceDialog::reject()
{
    // reject closes the dialog without passing through closeEvent, so it needs its own check.
    if (connecting())
        return;
    QDialog::reject();
}
