// A text label with an inline one-line editor (double-click) and wheel
// stepping: numbers typed as text and short names. Pages may give it a
// validator; the editor then commits only acceptable input.
#pragma once

#include "Controls/InlineEditor.h"
#include "Controls/TextLabelController.h"
#include "Controls/WheelNotches.h"

#include <QPointer>
#include <QValidator>

class TextEditController;

namespace TextEditControllerPrivate {

// The inline field (see InlineEditor.h).
class LineEdit : public InlineLineEdit {
    Q_OBJECT

public:
    explicit LineEdit(TextEditController* label);
    TextEditController* label() const;
};

} // namespace TextEditControllerPrivate

class TextEditController : public TextLabelController {
    Q_OBJECT
    Q_PROPERTY(int wheelStep READ wheelStep WRITE setWheelStep)

public:
    explicit TextEditController(QWidget* parent = nullptr);
    ~TextEditController() override;

    int wheelStep() const { return m_wheelStep; }
    void setWheelStep(int step) { m_wheelStep = step; }

    bool isEditing() const override;
    // The inline field, for pages that put a validator or a length limit on
    // it (null only once its window deleted it). Made on the first call or
    // edit: a page that does not configure it leaves it unmade until then.
    QLineEdit* lineEdit() const;
    // The field's validator (not owned), given to the field when it is made
    // or at once when it exists, so a page that only needs this leaves the
    // field unmade.
    void setValidator(const QValidator* validator);

    // Where the editor lies, in label coordinates: over the label, or lying
    // horizontally over a vertical label's bottom-left corner.
    static QRect editorRect(const QSize& labelSize, Qt::Orientation orientation);

public slots:
    void editStart();
    void editFinish();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TextEditControllerPrivate::LineEdit* makeEditor();
    void placeEditor();
    void discardEdit();

    int m_wheelStep = 1;
    WheelNotches m_wheel;
    QPointer<const QValidator> m_validator;
    InlineEditor<TextEditControllerPrivate::LineEdit> m_editor;
};
