// Changes the connected processor's passcode: the current one is checked
// against what the processor last reported, the new one (empty, or four
// digits) is sent. The passcode the editor keeps for connecting is not
// touched, and no passcode is ever logged.
#pragma once

#include <QDialog>

#include <memory>

class RDQ4MemAPI;

namespace Ui {
class ChangePasscodeDialog;
}

class ChangePasscodeDialog : public QDialog {
    Q_OBJECT

public:
    ChangePasscodeDialog(QWidget* parent, RDQ4MemAPI* memAPI);
    ~ChangePasscodeDialog() override;

public slots:
    // OK: closes the dialog only when the change was sent; otherwise tells
    // "Incorrect passcode" and keeps the entries for correction.
    void accept() override;

private:
    bool change();

    std::unique_ptr<Ui::ChangePasscodeDialog> m_ui;
    RDQ4MemAPI* m_memAPI;
};
