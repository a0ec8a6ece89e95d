// A push button bound to one parameter: an on/off switch when checkable, a
// momentary switch (maximum while held, minimum after) when not. Painted from a
// vertical strip of state images, or as a caption with an optional frame.
#pragma once

#include <QPixmap>
#include <QPushButton>

#include "Controls/AbstractController.h"

class PushButtonController : public QPushButton, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    // The range comes before the value, so a form sets it first.
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(bool textSingleLine READ textSingleLine WRITE setTextSingleLine)
    Q_PROPERTY(int textLeftMargin READ textLeftMargin WRITE setTextLeftMargin)
    Q_PROPERTY(int textRightMargin READ textRightMargin WRITE setTextRightMargin)
    Q_PROPERTY(QPixmap pixmaps READ pixmaps WRITE setPixmaps)
    Q_PROPERTY(int frameThick READ frameThick WRITE setFrameThick)
    Q_PROPERTY(bool autoToolTip READ autoToolTip WRITE setAutoToolTip)
    // A caption written as a property goes through this class's setter too.
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit PushButtonController(QWidget* parent = nullptr);
    ~PushButtonController() override;

    using AbstractController::updateValue;

    // The caption is drawn as it is, a '&' included: it often shows a name
    // ("R&B"), and QAbstractButton would make Alt+B of that, pressing the
    // button from anywhere in the window. This setter (it hides the base one)
    // leaves the button without a shortcut; a caption set through a base
    // pointer loses its shortcut the first time that shortcut comes in.
    void setText(const QString& text);

    Qt::Alignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(Qt::Alignment alignment);
    bool textSingleLine() const { return m_textSingleLine; }
    void setTextSingleLine(bool singleLine);
    int textLeftMargin() const { return m_textLeftMargin; }
    void setTextLeftMargin(int margin);
    int textRightMargin() const { return m_textRightMargin; }
    void setTextRightMargin(int margin);
    QPixmap pixmaps() const { return m_pixmaps; }
    void setPixmaps(const QPixmap& strip);
    int frameThick() const { return m_frameThick; }
    void setFrameThick(int thick);
    bool autoToolTip() const { return m_autoToolTip; }
    void setAutoToolTip(bool on);

    virtual bool isLit() const;

    // ---- geometry, pure functions of the state --------------------------
    // Images in a state strip: off/on x normal/pressed/disabled when checkable,
    // normal/pressed/disabled when not.
    static int stripRowCount(bool checkable) { return checkable ? 6 : 3; }
    // The strip row drawn: 0..2 off-normal, off-pressed, off-disabled; 3..5 the same when on.
    static int stripRow(bool checkable, bool on, bool down, bool lit, bool enabled);
    // Where the caption goes inside the frame and margins.
    QRect textRect() const;
    int textFlags() const;

public slots:
    void updateValue() override;
    virtual void buttonPress();
    virtual void buttonRelease();
    virtual void buttonToggle(bool checked);
    virtual void focusChange();

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);

protected:
    // True (after emitting _updateValue) when called off the widget's thread;
    // the refresh then runs again on the GUI thread through the queued connection.
    bool deferToOwnThread();
    // The state image, caption and frame, in widget coordinates.
    void renderContent(QPainter& painter);
    QPalette::ColorGroup colorGroup() const;
    void refreshToolTip();
    void setCaptionSpace(int& field, int value);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Qt::Alignment m_textAlignment = Qt::AlignCenter;
    bool m_textSingleLine = false;
    int m_textLeftMargin = 0;
    int m_textRightMargin = 0;
    QPixmap m_pixmaps;
    int m_frameThick = 0;
    bool m_autoToolTip = true;
    QString m_paintedCaption;
    // Set while the refresh moves the checked state, so the toggle it causes
    // shows the parameter instead of writing it back.
    bool m_refreshing = false;
};
