/*
 * Builds one output row from fixed cells, binds its trim and delay fields to that output's items,
 * and observes the output's label item so the name cell stays current. The owning view sets the
 * highlight, the lock and the set letter. Highlight and lock both end in recolor, which picks
 * every cell's colours from the two flags; setLocked also disables the editable cells. The EQ
 * button lights its thumbnail while held and, on click, emits popupEqualizerRequest with the
 * output index.
 */
#include "Views/SpeakerOutSourceWidget.h"

#include <QLabel>
#include <QPalette>
#include <QThread>

#include "Controls/AbstractMatrixModule.h"
#include "Controls/AbstractMenuModule.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SpeakerManagementEqualizerGraphWidget.h"
#include "Views/SpeakerRowCells.h"

using namespace SpeakerRowCells;

namespace {

// Highlighted rows use this text colour on kCurrentBackground, overriding every cell's own pair.
const char* const kCurrentText = "#ffffff";
const char* const kCurrentBackground = "#ff9900";
const char* const kButtonHighlight = "#019875";
const QColor kEqButtonFace(46, 46, 46);

}  // namespace

SpeakerOutSourceWidget::SpeakerOutSourceWidget(IMemAPI* api, int output, const QRect& geometry, QWidget* parent)
    : QWidget(parent), m_api(api), m_output(output)
{
    setGeometry(geometry);

    // The number cell shows output + 1, so output 0 reads 1.
    m_number = new QLabel(QString::number(output + 1), this);
    m_number->setObjectName(QStringLiteral("number"));
    m_number->setAlignment(Qt::AlignCenter);
    // Cells run left to right with one-pixel gaps: number 0–18, name 20–190, set 192–242, trim
    // 244–306, delay 308–370, then the EQ button 373–412 at the end of the 413-pixel row.
    prepareCell(m_number, QRect(0, 0, 19, 16));

    m_name = new TextLabelController(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The name's text comes from updateLabel; only its x address is set here.
    m_name->setAddressX(output);
    prepareCell(m_name, QRect(20, 0, 171, 16));

    m_set = new TextLabelController(this);
    m_set->setObjectName(QStringLiteral("set"));
    m_set->setAlignment(Qt::AlignCenter);
    prepareCell(m_set, QRect(192, 0, 51, 16));

    m_trim = new TextEditController(this);
    m_trim->setObjectName(QStringLiteral("trim"));
    m_trim->setAlignment(Qt::AlignCenter);
    m_trim->setSuffix(QStringLiteral("dB"));
    // The field is bound to its item by name and to this output by its x address.
    m_trim->setAddressName(QStringLiteral("SMD_ITEM_UID_SpProcMtrxOutTrim"));
    m_trim->setAddressX(output);
    m_trim->setMemAPI(api);
    prepareCell(m_trim, QRect(244, 0, 63, 16));

    m_delay = new TextEditController(this);
    m_delay->setObjectName(QStringLiteral("delay"));
    m_delay->setAlignment(Qt::AlignCenter);
    m_delay->setSuffix(QStringLiteral("msec"));
    m_delay->setAddressName(QStringLiteral("SMD_ITEM_UID_SpProcMtrxOutDelay"));
    m_delay->setAddressX(output);
    m_delay->setMemAPI(api);
    prepareCell(m_delay, QRect(308, 0, 63, 16));

    m_eqButton = new ColorPushButtonController(this);
    m_eqButton->setObjectName(QStringLiteral("eq"));
    m_eqButton->setGeometry(373, 0, 40, 16);
    m_eqButton->setAutoFillBackground(true);
    m_eqButton->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = m_eqButton->palette();
    palette.setBrush(QPalette::Button, QBrush(kEqButtonFace));
    palette.setBrush(QPalette::Highlight, QBrush(QColor(QLatin1String(kButtonHighlight))));
    m_eqButton->setPalette(palette);

    // The thumbnail is a child of the button and covers it, showing this output's EQ.
    m_thumbnail = new SpeakerManagementEqualizerGraphWidget(m_eqButton, api, false, false, 1);
    m_thumbnail->setGeometry(0, 0, 40, 16);
    m_thumbnail->setOutput(output);

    // Holding the button lights the thumbnail and releasing it turns the light off.
    connect(m_eqButton, &QAbstractButton::pressed, m_thumbnail, &SpeakerManagementEqualizerGraphWidget::enterHighlight);
    connect(m_eqButton, &QAbstractButton::released, m_thumbnail,
            &SpeakerManagementEqualizerGraphWidget::leaveHighlight);
    connect(m_eqButton, &QAbstractButton::clicked, this, &SpeakerOutSourceWidget::popupEqualizer);
    connect(this, &SpeakerOutSourceWidget::_updateValue, this, &SpeakerOutSourceWidget::updateValue,
            Qt::QueuedConnection);

    // The row starts neither highlighted nor locked.
    recolor();
    if (m_api != nullptr)
        m_api->addObserver(this, SMD_SpProcMtrxOutLabel, m_output, 0);
    // When the row is built off the GUI thread, the first label read is queued to that thread
    // instead of touching widgets here.
    if (QThread::currentThread() == thread())
        updateLabel();
    else
        emit _updateValue(SMD_SpProcMtrxOutLabel, m_output, 0);
}

SpeakerOutSourceWidget::~SpeakerOutSourceWidget()
{
    if (m_api != nullptr)
        m_api->removeObserver(this, SMD_SpProcMtrxOutLabel, m_output, 0);
}

void SpeakerOutSourceWidget::updateValue(int address, int addressX, int addressY)
{
    // Observer calls from another thread are queued back to this object's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Only the label item is observed; other addresses are ignored.
    if (address == SMD_SpProcMtrxOutLabel)
        updateLabel();
}

void SpeakerOutSourceWidget::popupEqualizer()
{
    emit popupEqualizerRequest(m_output);
}

void SpeakerOutSourceWidget::updateLabel()
{
    m_name->setString(AbstractMenuModule::speakerMatrixOutName(m_output, m_api, false));
}

void SpeakerOutSourceWidget::setSetName(const QString& text)
{
    m_set->setString(text);
}

void SpeakerOutSourceWidget::setHighlighted(bool on)
{
    m_highlighted = on;
    recolor();
}

void SpeakerOutSourceWidget::setLocked(bool on)
{
    m_locked = on;
    if (on) {
        // A locked row never shows as the current row.
        m_highlighted = false;
        // A button disabled while held sends no release: the thumbnail would stay lit.
        m_thumbnail->leaveHighlight();
    }
    recolor();
    // Trim, delay and the EQ button take input only while unlocked; name and set are display-only
    // in either state.
    m_trim->setEnabled(!on);
    m_delay->setEnabled(!on);
    m_eqButton->setEnabled(!on);
}

void SpeakerOutSourceWidget::setCellColors(QWidget* cell, const QString& text, const QString& background,
                                           bool highlighted)
{
    if (cell == nullptr)
        return;
    QPalette palette = cell->palette();
    // A highlight replaces both colours at once.
    const QColor foreground = highlighted ? QColor(QLatin1String(kCurrentText)) : QColor(text);
    const QColor back = highlighted ? QColor(QLatin1String(kCurrentBackground)) : QColor(background);
    palette.setBrush(QPalette::WindowText, QBrush(foreground));  // every colour group
    palette.setBrush(QPalette::Window, QBrush(back));
    cell->setPalette(palette);
}

void SpeakerOutSourceWidget::recolor()
{
    const bool h = m_highlighted;
    const QString shownText = QLatin1String(kShownText);
    const QString shownBackground = QLatin1String(kShownBackground);
    // Locked fields take the display-only pair, so they read as not editable.
    const QString fieldText = QLatin1String(m_locked ? kShownText : kEditText);
    const QString fieldBackground = QLatin1String(m_locked ? kShownBackground : kEditBackground);
    // The number cell keeps its own pair unless the row is locked.
    setCellColors(m_number, QLatin1String(m_locked ? kShownText : kNumberText),
                  QLatin1String(m_locked ? kShownBackground : kNumberBackground), h);
    // Set and name always use the display-only pair.
    setCellColors(m_set, shownText, shownBackground, h);
    setCellColors(m_trim, fieldText, fieldBackground, h);
    setCellColors(m_name, shownText, shownBackground, h);
    setCellColors(m_delay, fieldText, fieldBackground, h);
}
