// A label showing its parameter's text (a string item's characters, or a
// value's text as the parameter API formats it), horizontal or reading upwards,
// with an optional unit suffix and a stand-in text for an empty value. The tool
// tip carries the whole text when it does not fit.
#pragma once

#include <QWidget>

#include "Controls/AbstractController.h"

class TextLabelController : public QWidget, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString blank READ blank WRITE setBlank)
    Q_PROPERTY(int leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(int rightMargin READ rightMargin WRITE setRightMargin)

public:
    explicit TextLabelController(QWidget* parent = nullptr);
    ~TextLabelController() override;

    using AbstractController::updateValue;

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& suffix);
    QString blank() const { return m_blank; }
    void setBlank(const QString& blank);
    int leftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int rightMargin() const { return m_rightMargin; }
    void setRightMargin(int margin);

    virtual bool isEditing() const { return false; }

    // What the label paints: the text with its suffix, or the blank text when
    // both are empty (then `isBlank` is set).
    QString shownText(bool* isBlank = nullptr) const;
    // The space the text may take along its reading direction.
    int freeLength() const;

public slots:
    void updateValue() override;

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void refreshToolTip();

private:
    Qt::Orientation m_orientation = Qt::Horizontal;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString m_suffix;
    QString m_blank;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
};
