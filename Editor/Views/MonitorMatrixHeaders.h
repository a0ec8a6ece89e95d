// The row and column headers of the monitor matrix view, each lined up with a
// row or column of the crosspoint grid (rows 16 pixels high on a 17-pixel
// pitch, columns 24 pixels wide on a 25-pixel pitch):
//   - MatrixInWidget: one matrix input: number, source pull-down, the type and
//     number of the monitor or cue source it feeds, the source label, trim;
//   - MatrixChStripWidget: one channel strip: name and trim;
//   - MatrixOutWidget: one bus: trim, vertical name, number;
//   - NoWheelScroll: a strip that swallows the wheel, so a wheel turn between
//     the trims never scrolls the rows under the pointer.
// The view creates them once; they are Qt children of the view's widgets.
#pragma once

#include <QString>
#include <QWidget>

#include "Controls/AbstractMatrixModule.h"
#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"

class ColorPushButtonController;
class MultiLineTextEditController;
class QLabel;
class QValidator;
class TextEditController;
class TextLabelController;

// The validator of free-text names: at most 17 characters, each printable
// ASCII or a line feed (the name items hold 17 bytes). Owned by parent.
QValidator* newMatrixNameValidator(QObject* parent);

// ---------------------------------------------------------------------------

class MatrixInWidget : public AbstractMatrixModule, public AbstractMenuModule {
    Q_OBJECT

public:
    MatrixInWidget(int index, const QRect& geometry, QWidget* parent, IMemAPI* memAPI);
    ~MatrixInWidget() override;

    int index() const { return m_index; }

    // The caption of the source button: the name of the source
    // SMD_MonMtrxMtrxInInPatch holds.
    void refreshSourceCaption();
    // The type and number columns; type "---" also empties, darkens and
    // disables the label field. Number 0 shows nothing.
    void setSourceInfo(const QString& type, int number);

    QLabel* numberLabel() const { return m_numberLabel; }
    ColorPushButtonController* sourceButton() const { return m_sourceButton; }
    TextLabelController* typeLabel() const { return m_typeLabel; }
    QLabel* sourceNumberLabel() const { return m_sourceNumberLabel; }
    MultiLineTextEditController* labelEdit() const { return m_labelEdit; }
    TextEditController* trimEdit() const { return m_trimEdit; }

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void selectSource();
    void updateValue(int address, int addressX, int addressY) override;

private:
    int m_index;
    QLabel* m_numberLabel = nullptr;
    ColorPushButtonController* m_sourceButton = nullptr;
    TextLabelController* m_typeLabel = nullptr;
    QLabel* m_sourceNumberLabel = nullptr;
    MultiLineTextEditController* m_labelEdit = nullptr;
    TextEditController* m_trimEdit = nullptr;
};

// ---------------------------------------------------------------------------

class MatrixChStripWidget : public AbstractMatrixModule {
    Q_OBJECT

public:
    MatrixChStripWidget(int strip, const QRect& geometry, QWidget* parent, IMemAPI* memAPI);

    int strip() const { return m_strip; }
    TextLabelController* nameLabel() const { return m_nameLabel; }
    TextEditController* trimEdit() const { return m_trimEdit; }

private:
    int m_strip;
    TextLabelController* m_nameLabel = nullptr;
    TextEditController* m_trimEdit = nullptr;
};

// ---------------------------------------------------------------------------

class MatrixOutWidget : public AbstractMatrixModule {
    Q_OBJECT

public:
    // Index 0..31 are matrix outputs, 32 and 33 Downmix L and R, 34 and 35
    // Headphone L and R; the view moves the last four beside the outputs that
    // the rate leaves visible.
    enum Kind { Output, Downmix, Headphone };
    static constexpr int kOutputs = SMD_MATRIX_OUT_COUNT;

    MatrixOutWidget(int index, const QRect& geometry, QWidget* parent, IMemAPI* memAPI);

    int index() const { return m_index; }
    Kind kind() const { return m_kind; }

    // The number shown is n + 1.
    void setNumber(int n);
    void setLabelBackground(const QString& colour);
    // Outputs only: the user label of SMD_MonMtrxOutLabel, or the name by the
    // output formats.
    void refreshName();

    QLabel* numberLabel() const { return m_numberLabel; }
    TextLabelController* nameLabel() const { return m_nameLabel; }
    TextEditController* trimEdit() const { return m_trimEdit; }

private:
    int m_index;
    Kind m_kind;
    QLabel* m_numberLabel = nullptr;
    TextLabelController* m_nameLabel = nullptr;
    TextEditController* m_trimEdit = nullptr;
};

// ---------------------------------------------------------------------------

class NoWheelScroll : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
