// A button that shows the name of its parameter's value and, when clicked,
// opens a menu of all value names; the value is minimumValue + the entry's index.
#pragma once

#include <QStringList>

#include "Controls/ColorPushButtonController.h"

class PullDownButtonController : public ColorPushButtonController {
    Q_OBJECT
    Q_PROPERTY(QStringList textList READ textList WRITE setTextList)

public:
    explicit PullDownButtonController(QWidget* parent = nullptr);
    ~PullDownButtonController() override;

    QStringList textList() const { return m_textList; }
    void setTextList(const QStringList& texts);

    bool isLit() const override;

public slots:
    void updateValue() override;
    void pullDown();
    void buttonPress() override;
    void buttonRelease() override;
    void buttonToggle(bool checked) override;

private:
    QString captionForValue() const;

    QStringList m_textList;
};
