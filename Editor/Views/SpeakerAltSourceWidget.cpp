/*
 * Shows one numbered row for a speaker matrix input. The row has a pull-down button whose caption
 * and menu handle the SMD_SpProcSubInInPatch source at element X = m_index, a label for a set
 * name, and a trim field bound to that row's trim item. The row observes its patch item for its
 * whole lifetime: it registers in the constructor and removes the registration in the destructor.
 * It refreshes the caption on a change and re-emits notices that arrive off its thread through a
 * queued connection. setLocked recolours and disables the source and trim, and selectSource
 * refuses while locked.
 */
#include "Views/SpeakerAltSourceWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QThread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SpeakerRowCells.h"

using namespace SpeakerRowCells;

SpeakerAltSourceWidget::SpeakerAltSourceWidget(IMemAPI* api, int index, const QRect& geometry, QWidget* parent)
    : AbstractMatrixModule(parent, api), m_index(index)
{
    setGeometry(geometry);

    m_number = new QLabel(QString::number(index + 1), this);
    m_number->setObjectName(QStringLiteral("number"));
    m_number->setAlignment(Qt::AlignCenter);
    // Each cell starts one pixel after the previous one ends; for example the source starts at 20,
    // after the 19-wide number.
    prepareCell(m_number, QRect(0, 0, 19, 16));
    setTextColors(m_number, QLatin1String(kNumberText), QLatin1String(kNumberBackground));

    m_source = new ColorPushButtonController(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_source->setTextRightMargin(15);
    m_source->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_171x16.png")));
    setDefaultButtonPalette(m_source);
    prepareCell(m_source, QRect(20, 0, 171, 16));

    m_set = new QLabel(this);
    m_set->setObjectName(QStringLiteral("set"));
    m_set->setAlignment(Qt::AlignCenter);
    prepareCell(m_set, QRect(192, 0, 51, 16));
    setTextColors(m_set, QLatin1String(kShownText), QLatin1String(kShownBackground));

    m_trim = new TextEditController(this);
    m_trim->setObjectName(QStringLiteral("trim"));
    m_trim->setAlignment(Qt::AlignCenter);
    m_trim->setSuffix(QStringLiteral("dB"));
    m_trim->setAddressName(QStringLiteral("SMD_ITEM_UID_SpProcSubOutTrim"));
    // The trim edits the element of its item whose X is this row's index.
    m_trim->setAddressX(index);
    m_trim->setMemAPI(api);
    prepareCell(m_trim, QRect(244, 0, 63, 16));
    setTextColors(m_trim, QLatin1String(kEditText), QLatin1String(kEditBackground));

    connect(m_source, &QAbstractButton::clicked, this, &SpeakerAltSourceWidget::selectSource);
    updateCaption();
    if (m_memAPI != nullptr)
        m_memAPI->addObserver(this, SMD_SpProcSubInInPatch, m_index, 0);
    // Queued, so a notice emitted from another thread reaches updateValue on the widget's own
    // thread.
    connect(this, &SpeakerAltSourceWidget::_updateValue, this, &SpeakerAltSourceWidget::updateValue,
            Qt::QueuedConnection);
}

SpeakerAltSourceWidget::~SpeakerAltSourceWidget()
{
    // Removes the same item and element the constructor registered; the two calls must stay in
    // step.
    if (m_memAPI != nullptr)
        m_memAPI->removeObserver(this, SMD_SpProcSubInInPatch, m_index, 0);
}

void SpeakerAltSourceWidget::updateCaption()
{
    setSpeakerMatrixInSourceCaption(m_index, m_source, m_memAPI, true);
}

void SpeakerAltSourceWidget::selectSource()
{
    // The button is disabled while locked; a call from code is refused too.
    if (m_locked || m_memAPI == nullptr)
        return;
    selectSpeakerMatrixInSource(this, m_index, m_source, m_memAPI, true);
}

void SpeakerAltSourceWidget::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Only this row's patch change refreshes the caption; notices for other rows are ignored.
    if (address == SMD_SpProcSubInInPatch && addressX == m_index)
        updateCaption();
}

void SpeakerAltSourceWidget::setLocked(bool on)
{
    setTextColors(m_trim, QLatin1String(on ? kShownText : kEditText),
                  QLatin1String(on ? kShownBackground : kEditBackground));
    setButtonPalette(m_source, QLatin1String(on ? kShownText : kEditText),
                     QLatin1String(on ? kShownBackground : kEditBackground));
    m_source->setEnabled(!on);
    m_trim->setEnabled(!on);
    // selectSource checks m_locked; the colours switch between the shown pair and the editable
    // pair.
    m_locked = on;
}

void SpeakerAltSourceWidget::setSetName(const QString& text)
{
    m_set->setText(text);
}
