// A wrapping label with an inline multi-line editor, for names such as channel
// names. Enter commits, Alt+Enter breaks the line, Shift+Enter does nothing,
// Escape discards. A validator set by the page undoes at once any keystroke
// that makes the text invalid.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QValidator>
#include <QWidget>

#include "Controls/AbstractController.h"
#include "Controls/InlineEditor.h"

class MultiLineTextEditController;

namespace MultiLineTextEditControllerPrivate {

// The inline editor (see InlineEditor.h).
class TextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextEdit(MultiLineTextEditController* controller);
    MultiLineTextEditController* controller() const { return m_controller; }
    // Makes the current text, cursor and selections the state a rejected
    // keystroke returns to.
    void acceptCurrent();
    // Opens with `text`, all selected, accepted whatever the validator says.
    void start(const QString& text);

public slots:
    void textInspection();
    void updateTextCursor();
    void updateExtraSelections();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class KeyAction { Commit, Discard, NewLine, Swallow, Default };
    static KeyAction keyAction(const QKeyEvent* event);

    QPointer<MultiLineTextEditController> m_controller;
    bool m_inspecting = false;
    QString m_acceptedText;
    int m_acceptedAnchor = 0;
    int m_acceptedPosition = 0;
    QList<QTextEdit::ExtraSelection> m_acceptedSelections;
};

} // namespace MultiLineTextEditControllerPrivate

class MultiLineTextEditController : public QWidget, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool singleLine READ singleLine WRITE setSingleLine)
    Q_PROPERTY(int leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(int rightMargin READ rightMargin WRITE setRightMargin)
    Q_PROPERTY(int editHeight READ editHeight WRITE setEditHeight)

public:
    explicit MultiLineTextEditController(QWidget* parent = nullptr);
    ~MultiLineTextEditController() override;

    using AbstractController::updateValue;

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool singleLine() const { return m_singleLine; }
    void setSingleLine(bool on);
    int leftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int rightMargin() const { return m_rightMargin; }
    void setRightMargin(int margin);
    int editHeight() const { return m_editHeight; }
    void setEditHeight(int height);

    // Not owned; the page that sets it keeps it alive (a deleted validator
    // simply stops checking).
    QValidator* validator() const { return m_validator; }
    void setValidator(QValidator* validator) { m_validator = validator; }

    bool isEditing() const;
    // The inline editor, made on the first call or edit.
    QPlainTextEdit* textEdit() const;

    // A rectangle moved back inside (0, 0, window) by its overflow; one larger
    // than the window keeps its top-left corner inside.
    static QRect keptInside(const QRect& rect, const QSize& window);

public slots:
    void editStart();
    void editFinish();
    void updateValue() override;

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MultiLineTextEditControllerPrivate::TextEdit;
    void placeEditor();
    void discardEdit();
    void refreshToolTip();
    QRect textRect() const;

    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_singleLine = false;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_editHeight = 0;
    QPointer<QValidator> m_validator;
    InlineEditor<MultiLineTextEditControllerPrivate::TextEdit> m_editor;
};
