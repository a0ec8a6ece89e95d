/*
 * Builds the EQ band cells of one output's row in the speaker management view and keeps each
 * cell's Q and gain fields bound to the parameter cells that the band's current type uses. Each
 * cell lays out four 52×16 controls 53 px apart and binds them to items at (output, band). It
 * observes only the band's type item, and each change of that item reruns updateBinding on the
 * widget's own thread. Selection and row locking come from the view through the list, which passes
 * each call on to all six of its cells, and both flags together decide the colours on every
 * change.
 */
#include "Views/SpeakerManagementEQWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QThread>

#include "Controls/AbstractMatrixModule.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SpeakerManagementView.h"

namespace {

// Text and background pairs for the normal, disabled (locked row) and selected states; in
// setFieldColors the selected pair overrides either of the others.
const char* const kNormalText = "#ffffff";
const char* const kNormalBack = "#666666";
const char* const kDisabledText = "#999999";
const char* const kDisabledBack = "#000000";
const char* const kSelectedText = "#ffffff";
const char* const kSelectedBack = "#ff9900";
// The highlight colour of the type pull-down's palette, the same in every state.
const char* const kButtonHighlight = "#019875";

// The control at index i sits at x = 53·i, so a cell's four controls end at 3·53 + 52 = 211, which
// is kCellWidth.
constexpr int kFieldWidth = 52;
constexpr int kFieldHeight = 16;
constexpr int kFieldPitch = 53;

// Passing selected as true replaces whatever pair was given, so a disabled field passed selected
// would still show orange; setRowDisabled clears m_selected first for this reason.
void setFieldColors(QWidget* field, const QString& text, const QString& back, bool selected)
{
    AbstractMatrixModule::setTextColors(field, selected ? QString::fromLatin1(kSelectedText) : text,
                                        selected ? QString::fromLatin1(kSelectedBack) : back);
}

TextEditController* makeField(QWidget* parent, int index)
{
    auto* field = new TextEditController(parent);
    field->setGeometry(kFieldPitch * index, 0, kFieldWidth, kFieldHeight);
    field->setAlignment(Qt::AlignCenter);
    field->setAutoFillBackground(true);
    return field;
}

}  // namespace

SpeakerManagementEQWidget::SpeakerManagementEQWidget(IMemAPI* memAPI, int output, int band, const QRect& geometry,
                                                     QWidget* view, QWidget* parent)
    : QWidget(parent)
    , m_memAPI(memAPI)
    , m_output(output)
    , m_band(band)
    , m_view(view)
{
    setGeometry(geometry);
    const QString normalText = QString::fromLatin1(kNormalText);
    const QString normalBack = QString::fromLatin1(kNormalBack);

    m_freq = makeField(this, 0);
    m_freq->setSuffix(QStringLiteral("Hz"));
    setFieldColors(m_freq, normalText, normalBack, false);
    m_freq->setAddress(SMD_SpProcMtrxOutEqFreq);
    m_freq->setAddressX(output);
    m_freq->setAddressY(band);
    AbstractMatrixModule::setSmallFont(m_freq);

    m_gain = makeField(this, 1);
    m_gain->setSuffix(QStringLiteral("dB"));
    setFieldColors(m_gain, normalText, normalBack, false);
    m_gain->setAddress(SMD_SpProcMtrxOutEqGain);
    m_gain->setAddressX(output);
    m_gain->setAddressY(band);
    AbstractMatrixModule::setSmallFont(m_gain);

    m_q = makeField(this, 2);
    setFieldColors(m_q, normalText, normalBack, false);
    // Sets Q's item and Y, and on a middle band possibly unbinds the gain, from the type read now;
    // Q's X address is set on the next line.
    updateBinding();
    m_q->setAddressX(output);
    AbstractMatrixModule::setSmallFont(m_q);

    m_type = new PullDownButtonController(this);
    m_type->setGeometry(kFieldPitch * 3, 0, kFieldWidth, kFieldHeight);
    m_type->setAutoFillBackground(true);
    applyColors();
    m_type->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_matrix_52x16.png")));
    // Outer bands 0 and 5 switch between peak and shelf, the middle bands between peak and notch.
    m_type->setTextList(isOuterBand(band) ? QStringList{QStringLiteral("Peak"), QStringLiteral("Shelf")}
                                          : QStringList{QStringLiteral("Peak"), QStringLiteral("Notch")});
    // The filter sees the button's presses before the button does, so a click on the type can
    // first make this output the current row.
    m_type->installEventFilter(this);
    m_type->setAddress(SMD_SpProcMtrxOutEqType);
    m_type->setAddressX(output);
    m_type->setAddressY(band);
    AbstractMatrixModule::setSmallFont(m_type);
    m_type->setTextRightMargin(8);

    // Only the type item is observed here, because it alone decides which cells the Q and gain
    // fields are bound to; the destructor removes the same key.
    if (m_memAPI != nullptr)
        m_memAPI->addObserver(this, SMD_SpProcMtrxOutEqType, m_output, m_band);
    // Queued, so an observer call from another thread re-enters updateValue later on this widget's
    // thread, where the widgets may be touched.
    connect(this, &SpeakerManagementEQWidget::_updateValue, this,
            qOverload<int, int, int>(&SpeakerManagementEQWidget::updateValue), Qt::QueuedConnection);
}

SpeakerManagementEQWidget::~SpeakerManagementEQWidget()
{
    if (m_memAPI != nullptr)
        m_memAPI->removeObserver(this, SMD_SpProcMtrxOutEqType, m_output, m_band);
}

int SpeakerManagementEQWidget::qItem(int band, int type)
{
    // Example: band 3 with type 1 is a middle band and gets the notch Q item, while band 5 with
    // type 1 gets the shelf Q.
    if (type == 0)
        return SMD_SpProcMtrxOutEqQPeak;
    return isOuterBand(band) ? SMD_SpProcMtrxOutEqQShelv : SMD_SpProcMtrxOutEqQNotch;
}

int SpeakerManagementEQWidget::qElement(int band, int type)
{
    // The shelf Q has two elements (band 0 → 0, band 5 → 1) and the notch Q has four (bands 1–4 →
    // 0–3). For example, band 3 with type 1 maps to element 2, and with type 0 every band keeps
    // its own index.
    if (type == 0)
        return band;
    if (isOuterBand(band))
        return band == 0 ? 0 : 1;
    return band - 1;
}

bool SpeakerManagementEQWidget::isNotch() const
{
    // The gain field's address records the notch state: updateBinding sets it to -1 only for a
    // middle band of nonzero type.
    return !isOuterBand(m_band) && m_gain->address() < 0;
}

void SpeakerManagementEQWidget::updateGainEnabled()
{
    m_gain->setEnabled(!m_disabled && !isNotch());
}

void SpeakerManagementEQWidget::updateBinding()
{
    // Any nonzero stored type counts as the alternate type 1; with no API the band is treated as
    // peak.
    const int type =
        m_memAPI != nullptr && m_memAPI->getValue(SMD_SpProcMtrxOutEqType, m_output, m_band, nullptr) != 0 ? 1 : 0;
    m_q->setAddress(qItem(m_band, type));
    if (!isOuterBand(m_band)) {
        // This must come before updateGainEnabled, because isNotch reads this address.
        m_gain->setAddress(type == 0 ? int(SMD_SpProcMtrxOutEqGain) : -1);
        m_gain->setSuffix(type == 0 ? QStringLiteral("dB") : QString());
        // A type change on a locked row must not open the gain to the user.
        updateGainEnabled();
        // Without this, the unbound field would keep showing the last gain value.
        if (type != 0)
            m_gain->setString(QString());
    }
    m_q->setAddressY(qElement(m_band, type));
}

void SpeakerManagementEQWidget::applyColors()
{
    const QString text = QString::fromLatin1(m_disabled ? kDisabledText : kNormalText);
    const QString back = QString::fromLatin1(m_disabled ? kDisabledBack : kNormalBack);
    for (QWidget* field : {static_cast<QWidget*>(m_freq), static_cast<QWidget*>(m_gain), static_cast<QWidget*>(m_q)})
        setFieldColors(field, text, back, m_selected);
    if (m_type == nullptr)
        return;
    QPalette palette = m_type->palette();
    const QColor buttonText(m_selected ? kSelectedText : text);
    const QColor button(m_selected ? kSelectedBack : back);
    palette.setBrush(QPalette::ButtonText, QBrush(buttonText));  // every colour group
    palette.setBrush(QPalette::Button, QBrush(button));
    palette.setBrush(QPalette::Highlight, QBrush(QColor(QLatin1String(kButtonHighlight))));
    palette.setBrush(QPalette::HighlightedText, QBrush(Qt::white));
    m_type->setPalette(palette);
}

void SpeakerManagementEQWidget::setSelected(bool selected)
{
    m_selected = selected;
    applyColors();
}

void SpeakerManagementEQWidget::setRowDisabled(bool disabled)
{
    m_disabled = disabled;
    // The selection is cleared before applyColors so a locked row shows grey on black, not orange.
    if (disabled)
        m_selected = false;
    applyColors();
    m_freq->setEnabled(!disabled);
    // Unlocking a notch band leaves its empty, unbound gain field disabled.
    updateGainEnabled();
    m_q->setEnabled(!disabled);
    m_type->setEnabled(!disabled);
}

bool SpeakerManagementEQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_type && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // qobject_cast yields null for any other kind of view, and the press then does nothing
        // extra; a locked row never becomes current this way.
        if (auto* view = qobject_cast<SpeakerManagementView*>(m_view)) {
            if (!view->isRowLocked(m_output, false))
                view->setCurrentRow(m_output);
        }
    }
    // The base filter does not swallow the press, so it still reaches the pull-down.
    return QWidget::eventFilter(watched, event);
}

void SpeakerManagementEQWidget::updateValue(int address, int addressX, int addressY)
{
    if (thread() != QThread::currentThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Notifications for any other cell are ignored.
    if (address == SMD_SpProcMtrxOutEqType && addressX == m_output && addressY == m_band)
        updateBinding();
}

// ---------------------------------------------------------------------------

SpeakerManagementEQList::SpeakerManagementEQList(IMemAPI* memAPI, int output, const QRect& geometry, QWidget* view,
                                                 QWidget* parent)
    : QWidget(parent)
{
    setGeometry(geometry);
    for (int band = 0; band < 6; ++band) {
        // Band b's cell starts at x = 1 + 216·b, which leaves a 5 px gap after each 211-wide cell;
        // for example, band 2 sits at x = 433.
        const QRect cell(1 + SpeakerManagementEQWidget::kCellPitch * band, 0, SpeakerManagementEQWidget::kCellWidth,
                         16);
        m_cells.append(new SpeakerManagementEQWidget(memAPI, output, band, cell, view, this));
    }
}

// The cells are Qt children of the list and are deleted with it; m_cells only points at them.
SpeakerManagementEQList::~SpeakerManagementEQList() = default;

void SpeakerManagementEQList::setSelected(bool selected)
{
    for (SpeakerManagementEQWidget* cell : m_cells)
        cell->setSelected(selected);
}

void SpeakerManagementEQList::setRowDisabled(bool disabled)
{
    for (SpeakerManagementEQWidget* cell : m_cells)
        cell->setRowDisabled(disabled);
}
