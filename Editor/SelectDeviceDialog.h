// Where the editor picks the network interface it searches on, lists the
// processors found there, lets one identify itself and connects to one in
// either direction. It is the device list's one observer, and the place where
// a connection is completed: when a link's opening exchange is done it makes
// the processor model, attaches it to the parameter API and starts the first
// synchronisation. Everything after that reaches the main window through the
// model's observers.
//
// Threads: the device list calls the observer operations on its own tasks.
// One recursive lock guards every list and device pointer here. Devices
// belong to the device list, which deletes a lost one right after lostDevice
// returns: the worker half of lostDevice therefore drops it from every list
// here, and every use of a device on the GUI thread first finds it again by
// identity under the device list's lock (list lock, then this dialog's lock,
// then a link's, the model's and the parameter API's locks). The GUI thread
// never holds this dialog's lock while it starts or stops discovery.
#pragma once

#include "SCPDevice/SCPDeviceManager.h"

#include <QDialog>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace Ui {
class SelectDeviceDialog;
}

class EditorWindow;
class IMemAPI;
class ProjectSerializer;
class RDQ4MemAPI;
class RDQ4SCPDeviceModel;
class SCPDevice;

class SelectDeviceDialog : public QDialog, public ISCPDeviceManagerObserver {
    Q_OBJECT

public:
    // A network interface as the dialog judges it.
    struct NetworkInterface {
        QString name;            // shown in the list
        QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
        bool valid = false;
        bool loopback = false;
        // Address and netmask of each entry, in the system's order.
        QList<QPair<QHostAddress, QHostAddress>> entries;
    };
    using InterfaceProvider = std::function<QList<NetworkInterface>()>;

    SelectDeviceDialog(EditorWindow* window, IMemAPI* memAPI, SCPDeviceManager* deviceManager);
    ~SelectDeviceDialog() override;

    // The system's interfaces (QNetworkInterface), unfiltered.
    static QList<NetworkInterface> systemInterfaces();
    // Where dialogs built from now on take their interfaces from; null
    // restores the system's. Tests offer a made-up interface on loopback.
    static void setInterfaceProvider(InterfaceProvider provider);
    // Valid, not loopback, a hardware address of exactly six hexadecimal
    // bytes that is not all zero, and at least one IPv4 entry.
    static bool isOffered(const NetworkInterface& interface);

    // ---- for the main window ----
    // The selected interface's hardware address; empty when none.
    QString interfaceAddress() const;
    // Selects the first offered interface with that hardware address; false
    // when none matches.
    bool selectInterfaceByAddress(const QString& address);
    // The passcode the next connection is made with.
    QString passcode() const;
    void setPasscode(const QString& passcode);
    // Selects the listed processor with that MAC text ("00:A0:DE:01:02:03");
    // false when none matches.
    bool selectDeviceByAddress(const QString& address);
    // The MAC text of the processor connected or being connected; empty when none.
    QString connectedDeviceAddress() const;
    // Stores the passcode and connects the selected processor again in the
    // last direction. True only when that connection started.
    bool retryWithPasscode(const QString& passcode);
    // Closes every link and stops discovery while this dialog still hears of
    // them, then stops listening. The main window calls it first thing in its
    // destructor, before it removes its own observers; the destructor calls it
    // too. Nothing of the device list is used afterwards.
    void shutDown();

    // ---- ISCPDeviceManagerObserver ----
    void detectDevice(SCPDevice* pDevice) override;
    void lostDevice(SCPDevice* pDevice) override;
    void updateDevice(SCPDevice* pDevice) override;
    void connectDevice(SCPDevice* pDevice) override;
    void failedDevice(SCPDevice* pDevice) override;
    void disconnectDevice(SCPDevice* pDevice) override;

signals:
    void identifiedDevice();
    void connectedDevice();
    void disconnectedDevice();
    void _detectDevice(SCPDevice* pDevice);
    void _lostDevice(SCPDevice* pDevice);
    void _updateDevice(SCPDevice* pDevice);
    void _failedDevice(SCPDevice* pDevice);
    void _updateState();
    void _terminate();

public slots:
    void selectInterface();
    void selectDevice();
    void offline();
    void connectEditorToDevice();
    void connectDeviceToEditor();
    void identify(SCPDevice* pDevice);
    void identifyStart();
    void identifyTimeout();
    void deviceConnect();
    void deviceDisconnect();
    void updateState();
    void terminate();

public:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Identity {
        uint8_t mac[6];
        vsock_address address;
    };

    bool offGuiThread() const;
    bool connecting() const;
    // Runs `use` with the device when the device list still holds it, not
    // lost, and this dialog still lists it; under the device list's lock, then
    // this dialog's. False when it did not run. Never called with this
    // dialog's lock held, and `use` shows nothing (no event loop under locks).
    bool withListedDevice(SCPDevice* device, const std::function<void(SCPDevice*)>& use);
    bool startConnection(int direction);
    void showFailure();
    // Under the lock: the connection ends; the model is detached before its
    // link deletes it.
    void endConnection();
    void removeRowOf(SCPDevice* device);
    void clearDevices();
    void workerDetect(SCPDevice* device);
    void guiDetect(SCPDevice* device);
    void workerLost(SCPDevice* device);
    void guiLost(SCPDevice* device);
    void guiFailed(SCPDevice* device);
    RDQ4MemAPI* rdq4() const;

    std::unique_ptr<Ui::SelectDeviceDialog> m_ui;
    EditorWindow* m_pWindow;
    IMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    std::unique_ptr<ProjectSerializer> m_serializer;
    mutable std::recursive_mutex m_lock;
    bool m_shutDown = false;

    // Everything below is guarded by m_lock.
    QString m_passcode;
    QList<NetworkInterface> m_interfaces;
    NetworkInterface m_selectedInterface;
    vsock_address m_localAddress = {};
    QList<SCPDevice*> m_pendingList;
    QList<SCPDevice*> m_lostList;
    QList<SCPDevice*> m_deviceList;
    // Identity of every pending or listed device, taken while it was known alive.
    QHash<SCPDevice*, Identity> m_identities;
    SCPDevice* m_selectedDevice = nullptr;
    SCPDevice* m_connectionDevice = nullptr;
    RDQ4SCPDeviceModel* m_connectionModel = nullptr;
    QList<SCPDevice*> m_identifyList;
    QList<SCPDevice*> m_identifyQueue;
    int m_direction = 0;
    bool m_withScenes = false;
};
