// Placeholder of the device-selection dialog: built hidden by the main window,
// asked for the selected interface's hardware address at shutdown and told the
// stored one at start. Discovery and connecting land with its own work.
#pragma once

#include <QDialog>
#include <QString>

class EditorWindow;
class IMemAPI;
class SCPDeviceManager;

class SelectDeviceDialog : public QDialog {
    Q_OBJECT

public:
    SelectDeviceDialog(EditorWindow* window, IMemAPI* memAPI, SCPDeviceManager* deviceManager);

    // The hardware address of the selected network interface; empty when none.
    QString interfaceAddress() const { return m_interfaceAddress; }
    // Selects the interface with that hardware address; false when none matches.
    bool selectInterfaceByAddress(const QString& address);

private:
    EditorWindow* m_pWindow;
    IMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    QString m_interfaceAddress;
};
