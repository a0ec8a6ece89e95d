// Repaints of one widget asked for from any thread, run on the widget's own
// thread. Requests made before the repaint runs share one queued call: a grid
// told of a whole recall repaints once instead of once per changed cell (a
// speaker-matrix or monitor-matrix crosspoint change reaches its view a
// thousand times and more). The flag drops before the repaint, so a change
// after it queues anew.
//
// The queued call belongs to the target and is dropped when the target goes;
// an owner keeps this object until its target is deleted (a view holding both
// drops them in one destructor, with no event handled in between).
#pragma once

#include <QMetaObject>
#include <QWidget>

#include <atomic>

class CoalescedRepaint {
public:
    explicit CoalescedRepaint(QWidget* target) : m_target(target) {}
    CoalescedRepaint(const CoalescedRepaint&) = delete;
    CoalescedRepaint& operator=(const CoalescedRepaint&) = delete;

    void request()
    {
        if (m_pending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            m_target,
            [this] {
                m_pending.store(false);
                m_target->update();
            },
            Qt::QueuedConnection);
    }

    bool isPending() const { return m_pending.load(); }

private:
    QWidget* m_target;
    std::atomic<bool> m_pending{false};
};
