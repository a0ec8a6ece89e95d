// The rotary control: an arc whose lit part shows the value, the value's text
// in the middle, two drag modes (turning around the centre, or moving
// straight), wheel steps, Ctrl+click to default, and a double-click that opens
// an inline field for typing a value.
//
// The main window finds knobs by class name and sets operationType as an int
// (0 Rotary, 1 Linear) from the user's preference: the class name, the
// property name and the enum values are part of that contract.
#pragma once

#include <QVector>
#include <QWidget>

#include "Controls/AbstractController.h"
#include "Controls/InlineEditor.h"
#include "Controls/WheelNotches.h"

class KnobController;

namespace KnobControllerPrivate {

// The inline value field (see InlineEditor.h).
class LineEdit : public InlineLineEdit {
    Q_OBJECT

public:
    explicit LineEdit(KnobController* knob);
    KnobController* knob() const;
};

} // namespace KnobControllerPrivate

class KnobController : public QWidget, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    // The range comes before the value, so a form sets it first.
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int radius READ radius WRITE setRadius)
    Q_PROPERTY(int thick READ thick WRITE setThick)
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(int spanAngle READ spanAngle WRITE setSpanAngle)
    Q_PROPERTY(AppearanceType appearanceType READ appearanceType WRITE setAppearanceType)
    Q_PROPERTY(OperationType operationType READ operationType WRITE setOperationType)
    Q_PROPERTY(int stepAmount READ stepAmount WRITE setStepAmount)
    Q_PROPERTY(int textHeight READ textHeight WRITE setTextHeight)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)

public:
    // A fixed underlying type: a form or a stored preference may carry any int,
    // and an untyped enum cannot legally hold a value outside its enumerators.
    enum AppearanceType : int { Normal = 0, Pan = 1 };
    Q_ENUM(AppearanceType)
    enum OperationType : int { Rotary = 0, Linear = 1 };
    Q_ENUM(OperationType)

    explicit KnobController(QWidget* parent = nullptr);
    ~KnobController() override;

    using AbstractController::updateValue;

    int radius() const { return m_radius; }
    void setRadius(int radius);
    int thick() const { return m_thick; }
    void setThick(int thick);
    int startAngle() const { return m_startAngle; }
    void setStartAngle(int angle);
    int spanAngle() const { return m_spanAngle; }
    void setSpanAngle(int angle);
    AppearanceType appearanceType() const { return m_appearanceType; }
    void setAppearanceType(AppearanceType type);
    OperationType operationType() const { return m_operationType; }
    void setOperationType(OperationType type) { m_operationType = type; }
    int stepAmount() const { return m_stepAmount; }
    void setStepAmount(int step) { m_stepAmount = step; }
    int textHeight() const { return m_textHeight; }
    void setTextHeight(int height);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString& suffix);

    // The inline value field (null only once its window deleted it), made on
    // the first call or edit.
    QLineEdit* lineEdit() const;
    bool isEditing() const;

    // ---- geometry, pure functions -------------------------------------------
    // One arc of the painting, angles in 1/16 degree as QPainter takes them.
    struct Arc {
        int start;
        int span;
        bool lit;
        bool operator==(const Arc& o) const { return start == o.start && span == o.span && lit == o.lit; }
    };
    // The lit part of the span for a value, in 1/16 degree, rounded. An empty
    // range lights nothing.
    static int sweptAngle(int value, int minimum, int maximum, int spanAngle);
    // The arcs drawn for a swept angle, unlit ones first.
    static QVector<Arc> arcs(AppearanceType type, int startAngle, int spanAngle, int swept);
    // Brings the angle moved between two pointer positions into (-pi, pi], so
    // crossing the 9 o'clock direction is no jump of a whole turn.
    static double wrapAngleStep(double radians);
    // The value a rotary drag reaches after turning by `turned` radians
    // (clockwise positive); the whole span covers the whole range. A span of
    // zero turns nothing.
    static int rotaryValue(int pressValue, int minimum, int maximum, int spanAngle, double turned);
    // A stepped linear drag first moves the value at the press onto the step
    // grid counted from the minimum, in the direction of travel t.
    static int alignedPressValue(int pressValue, int minimum, int stepAmount, int travel);
    // Pixels per unit of an unstepped linear drag: the range spread over about
    // 600 pixels, between 1 and 20.
    static int pixelsPerUnit(int minimum, int maximum);
    // The value a linear drag reaches at travel t (pixels right plus pixels up).
    static int linearValue(int pressValue, int minimum, int maximum, int stepAmount, int travel);
    // Where the inline field lies, in knob coordinates.
    static QRect editorRect(int width, int height, int thick, int radius, int textHeight);

public slots:
    void editStart();
    void editFinish();
    void updateValue() override;

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KnobControllerPrivate::LineEdit* makeEditor();
    void placeEditor();
    // Escape in the field: hide it so the queued commit finds nothing to write.
    void discardEdit();
    template <typename T>
    void setAndRepaint(T& field, const T& value);

    int m_radius = 19;
    int m_thick = 2;
    int m_startAngle = 4800;
    int m_spanAngle = 4800;
    AppearanceType m_appearanceType = Normal;
    OperationType m_operationType = Rotary;
    int m_stepAmount = 0;
    int m_textHeight = 11;
    QString m_suffix;

    InlineEditor<KnobControllerPrivate::LineEdit> m_editor;
    bool m_dragging = false;
    int m_pressValue = 0;
    QPoint m_pressPos;
    QPoint m_lastPos;
    double m_turned = 0.0;
    WheelNotches m_wheel;
};
