// Binds a group of exclusive buttons to one parameter: the value is the index of
// the checked button counted from minimumValue. The buttons are the group box's
// own child buttons, in the order they were added; the box itself draws nothing.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QPointer>
#include <QVector>

#include "Controls/AbstractController.h"

class ButtonGroupController : public QGroupBox, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    // The range comes before the value, so a form sets it first.
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit ButtonGroupController(QWidget* parent = nullptr);
    ~ButtonGroupController() override;

    using AbstractController::updateValue;

    // The registered buttons in order; a deleted one is gone from the list.
    QList<QAbstractButton*> buttons() const;
    int buttonCount() const { return m_buttons.size(); }
    // Children announced but not yet registered; refreshes wait until this is 0.
    int pendingChildren() const { return m_pending; }

public slots:
    void updateValue() override;
    // Registers a child once it is fully built (queued after the child event).
    void addChild(QObject* pObject);
    // Writes the index of the first checked button.
    void updateButton();

signals:
    void valueUpdated();
    void childAdded(QObject* child);
    void _updateValue(QPrivateSignal);

protected:
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        const QObject* object; // identity, still valid to compare while the child dies
        QPointer<QAbstractButton> button;
    };
    int indexOf(const QObject* object) const;

    QVector<Entry> m_buttons;
    int m_pending = 0;
    bool m_refreshing = false;
};
