// The licence notice of the GUI framework the editor is built with: how Qt is
// licensed, then the complete GPL version 3 and LGPL version 3 texts.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LegalDialog;
}

class LegalDialog : public QDialog {
    Q_OBJECT

public:
    explicit LegalDialog(QWidget* parent);
    ~LegalDialog() override;

    // The notice as shown (assembled at build time from the system's licence texts).
    static QString licenceNotice();

private:
    std::unique_ptr<Ui::LegalDialog> m_ui;
};
