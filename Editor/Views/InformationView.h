// View 7 of the main window: the editor's version and the connected
// processor's network settings, nickname, firmware version, clients and
// hardware errors. An Administrator changes the processor's passcode and
// updates its firmware from here; every user opens the legal notice.
//
// The address and nickname fields are unbound text controls: the view checks
// what was typed and writes it itself, and puts the stored value back when
// the text is refused.
#pragma once

#include <memory>

#include <QList>

#include "EditorView.h"
#include "RDQ4/IMemAPI.h"

class EditorWindow;
class TextEditController;
class Ui_InformationView;

class InformationView : public EditorView, public IMemAPIValueObserver {
    Q_OBJECT

public:
    InformationView(EditorWindow* window, IMemAPI* memAPI);
    ~InformationView() override;

    // The codes of the hardware errors shown, in the order they appeared.
    QList<int> activeErrors() const { return m_activeErrors; }

signals:
    void _updateValue(int address, int addressX, int addressY);

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void updateValue(int address, int addressX, int addressY) override;
    void updateUserType();
    void updateOnline();
    void updateDanteLock();
    void openLegalDialog();
    void changeStaticIPAddress();
    void changeStaticIPSubnetMask();
    void changeStaticIPGateway();
    void changeNickname();
    void openChangePasscodeDialog();
    void firmwareUpdate();

private:
    EditorWindow* window() const;
    TextEditController* addressField(int item) const;
    void commitAddress(int item, bool isMask);
    void refreshAddress(int item);
    void refreshNickname();
    void refreshConnectInformation();
    void refreshErrorInformation();
    void updateNicknameEnabled();
    void setObserved(bool observed);

    std::unique_ptr<Ui_InformationView> m_pUi;
    bool m_backgroundLoaded = false;
    bool m_refreshGuard = false;
    QList<int> m_activeErrors;
};
