// What the inline editors of knobs and labels share: a field that opens over
// its owner on the owner's top-level window (so it may overlap neighbours and
// leave the owner's clipping), commits or drops what was typed, and hands the
// focus back to the owner. The owner owns the field and deletes it even while
// the window is its parent; the field reaches the owner only through a guarded
// pointer. The open field follows the owner: moved or resized, it is placed
// again; hidden (a page turned while typing), it commits what was typed.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class InlineEditorSlot : public QObject {
public:
    // Takes `field` (a child of `owner`), hidden and closed to input methods.
    // `place` lays the open field over the owner, `commit` ends the edit.
    InlineEditorSlot(QWidget* owner, QWidget* field, std::function<void()> place, std::function<void()> commit);
    ~InlineEditorSlot() override;

    bool isOpen() const { return m_field && !m_field->isHidden(); }

    // Moves the field onto the owner's window; false when there is no field
    // left or it is open already.
    bool prepare();
    // Lays the field over `rect`, given in owner coordinates. Kept inside the
    // host, a field that would overflow the window moves back into it.
    void place(const QRect& rect, bool keptInside = false);
    // Shows the prepared, placed and filled field, with the focus in it. Only
    // directly typed characters may reach it: no input method composes there.
    void show();
    // Hides the field before the focus moves, so a commit on focus loss finds
    // nothing left to commit; the owner takes the focus back if the field had
    // it. False when the field was not open.
    bool close();
    // Drops the edit: hides the field and gives the owner the focus. False
    // when the field was not open.
    bool discard();

    // A rectangle moved back inside (0, 0, window) by its overflow; one larger
    // than the window keeps its top-left corner inside.
    static QRect keptInside(const QRect& rect, const QSize& window);

protected:
    QWidget* fieldWidget() const { return m_field.data(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    QPointer<QWidget> m_field;
    std::function<void()> m_place;
    std::function<void()> m_commit;
};

// The slot typed by its field.
template <typename Field>
class InlineEditor : public InlineEditorSlot {
public:
    InlineEditor(QWidget* owner, Field* field, std::function<void()> place, std::function<void()> commit)
        : InlineEditorSlot(owner, field, std::move(place), std::move(commit))
    {
    }
    Field* field() const { return static_cast<Field*>(fieldWidget()); }
};

// A one-line inline field: Escape without modifiers drops the edit (the owner
// commits on editingFinished).
class InlineLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit InlineLineEdit(QWidget* owner);

signals:
    void discardRequested();

protected:
    QWidget* owner() const { return m_owner.data(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};
