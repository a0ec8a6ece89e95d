// A radio button drawn as a flat tab with one or two caption lines, used in a
// ButtonGroupController for view and page selectors. It switches on the press
// of the left button, not on release.
#pragma once

#include <QRadioButton>
#include <QVector>

#include "Controls/AbstractController.h"

class TabButtonController : public QRadioButton, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    // The range comes before the value, so a form sets it first.
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString text2 READ text2 WRITE setText2)
    Q_PROPERTY(int frameThick READ frameThick WRITE setFrameThick)

public:
    explicit TabButtonController(QWidget* parent = nullptr);
    ~TabButtonController() override;

    using AbstractController::updateValue;

    QString text2() const { return m_text2; }
    void setText2(const QString& text);
    int frameThick() const { return m_frameThick; }
    void setFrameThick(int thick);

    // Where each non-empty caption line goes inside contents; a pure function
    // of the rectangle so it can be checked without a screen.
    struct Caption {
        QString text;
        QRect rect;
        int flags;
    };
    static QVector<Caption> captionLayout(const QRect& contents, int frameThick,
                                          const QString& text, const QString& text2);

public slots:
    void updateValue() override;
    void buttonToggle(bool checked);

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text2;
    int m_frameThick = 0;
};
