// Asks for the processor's four-digit passcode after it refused the one sent
// with the first synchronisation. The field starts empty on every use; the
// main window deletes the dialog after each use.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class PasscodeDialog;
}

class PasscodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasscodeDialog(QWidget* parent);
    ~PasscodeDialog() override;

    // The text typed: zero to four decimal digits.
    QString passcode() const;

private:
    std::unique_ptr<Ui::PasscodeDialog> m_ui;
};
