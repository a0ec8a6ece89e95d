// Placeholder of the device-selection dialog: built hidden by the main window,
// asked for the selected interface's hardware address at shutdown and told the
// stored one at start, given the passcode to connect with, asked to preselect
// and to retry. It lists no processor, so nothing is ever selected, connected
// or retried. Discovery and connecting land with its own work.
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

    // The passcode the next connection is made with.
    QString passcode() const { return m_passcode; }
    void setPasscode(const QString& passcode) { m_passcode = passcode; }
    // Selects the listed processor with that MAC text; false when none matches.
    bool selectDeviceByAddress(const QString& address);
    // The MAC text of the connected processor; empty when none.
    QString connectedDeviceAddress() const { return QString(); }
    // Connects again in the last direction with `passcode`; false when that
    // could not start (always here: no processor is selected).
    bool retryWithPasscode(const QString& passcode);

    // What the placeholder was last asked (read by tests of the main window).
    int retryCount() const { return m_retryCount; }
    QString retriedPasscode() const { return m_retriedPasscode; }
    QString preselectedAddress() const { return m_preselectedAddress; }

private:
    EditorWindow* m_pWindow;
    IMemAPI* m_pMemAPI;
    SCPDeviceManager* m_pDeviceManager;
    QString m_interfaceAddress;
    QString m_passcode;
    int m_retryCount = 0;
    QString m_retriedPasscode;
    QString m_preselectedAddress;
};
