// The green "TB" bracket a meter section draws over the channel that carries
// talkback: a rule across the top, a rule down the right edge and the caption
// above the top rule. The parent places it.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class MeterTalkbackLabel;
}

class MeterTalkbackLabel : public QWidget {
    Q_OBJECT

public:
    explicit MeterTalkbackLabel(QWidget* parent = nullptr);
    ~MeterTalkbackLabel() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::MeterTalkbackLabel> m_ui;
};
