// What the inline editors of knobs and labels share: a field that opens over
// its owner on the owner's top-level window (so it may overlap neighbours and
// leave the owner's clipping), commits or drops what was typed, and hands the
// focus back to the owner. The owner owns the field and deletes it even while
// the window is its parent; the field reaches the owner only through a guarded
// pointer. The open field follows the owner: moved or resized, it is placed
// again; hidden (a page turned while typing), it commits what was typed.
//
// The field is made when it is first needed (an edit starts, or a page asks
// for it to configure it) and kept from then on: a window holds about a
// thousand of these owners, and at most one edits at a time.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class InlineEditorSlot : public QObject {
public:
    // `make` builds the field as a child of `owner` when it is first needed;
    // it is kept hidden and closed to input methods. `place` lays the open
    // field over the owner, `commit` ends the edit.
    InlineEditorSlot(QWidget* owner, std::function<QWidget*()> make, std::function<void()> place,
                     std::function<void()> commit);
    ~InlineEditorSlot() override;

    bool isOpen() const { return m_field && !m_field->isHidden(); }
    // Whether the field has been made (it may have been deleted since).
    bool isMade() const { return m_made; }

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
    // The field, made on the first call; null only once its window deleted it.
    QWidget* fieldWidget() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    std::function<QWidget*()> m_make;
    mutable QPointer<QWidget> m_field;
    mutable bool m_made = false;
    std::function<void()> m_place;
    std::function<void()> m_commit;
};

// The slot typed by its field.
template <typename Field>
class InlineEditor : public InlineEditorSlot {
public:
    InlineEditor(QWidget* owner, std::function<Field*()> make, std::function<void()> place,
                 std::function<void()> commit)
        : InlineEditorSlot(owner, [make] { return static_cast<QWidget*>(make()); }, std::move(place),
                           std::move(commit))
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
