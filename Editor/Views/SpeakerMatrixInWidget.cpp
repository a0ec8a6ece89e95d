/*
 * Builds one input row of the speaker matrix view from fixed-position children and keeps them in
 * step with parameter memory. The widget observes its own input's items (at x = its index), plus
 * the temporary-IIR flag and talkback link at x 0, plus every talkback destination. updateValue
 * receives each change, first moving to the GUI thread through the queued _updateValue signal. It
 * then dispatches to the source caption, the process-type and filter summary, or the user rights.
 * The summary is recomputed from values read through value() and text() on each refresh, so no
 * cached state has to be kept consistent.
 */
#include "Views/SpeakerMatrixInWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QThread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SpeakerMatrixView.h"

namespace {

// Colour pairs, text on background.
const char* const kNumberText = "#333333";
const char* const kNumberBack = "#cccccc";
const char* const kShownText = "#999999";
const char* const kShownBack = "#000000";
const char* const kEditText = "#ffffff";
const char* const kEditBack = "#666666";
const char* const kTemporaryIirText = "#ff9900";

const char* const kPulldownImage = ":/Editor/Images/pulldown_128x16.png";

// Filter-method value for which updateProcessType shows "FIR" or "IIR"; any other method shows the
// method's own text.
constexpr int kMethodFir = 1;
// Input type whose summary uses the LFE filter text and the LFE activity test.
constexpr int kLfeType = 2;
// Filter-type values at or above this give no main filter text and count as inactive, e.g. type 2
// yields an empty string.
constexpr int kThroughFilterType = 2;

// Background filling is switched on so the background colour is actually painted; labels and the
// trim editor share this styling.
void styleField(QWidget* widget, const char* text, const char* background)
{
    widget->setAutoFillBackground(true);
    AbstractMatrixModule::setTextColors(widget, QLatin1String(text), QLatin1String(background));
    AbstractMatrixModule::setSmallFont(widget);
}

} // namespace

SpeakerMatrixInWidget::SpeakerMatrixInWidget(int index, const QRect& geometry, QWidget* parent, EditorWindow* window,
                                             IMemAPI* memAPI)
    : AbstractMatrixModule(parent, memAPI)
    , m_index(index)
    , m_pWindow(window)
{
    setGeometry(geometry);
    // A right press on the source button may start a range selection: the
    // context-menu event that follows it at once on X11 must not climb to
    // anything that opens a menu and takes the mouse away from the drag.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // Children sit side by side, 16 pixels high with one-pixel gaps: number 0–18, source 20–147,
    // type 149–197, trim 199–247, process 249–297, filter 299–425.
    m_pNumberLabel = new QLabel(this);
    m_pNumberLabel->setGeometry(0, 0, 19, 16);
    m_pNumberLabel->setAlignment(Qt::AlignCenter);
    // Numbers are shown one-based: input index 0 reads "1".
    m_pNumberLabel->setText(QString::number(index + 1));
    styleField(m_pNumberLabel, kNumberText, kNumberBack);

    m_pSourceButton = new ColorPushButtonController(this);
    m_pSourceButton->setGeometry(20, 0, 128, 16);
    m_pSourceButton->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pSourceButton->setTextRightMargin(15);
    m_pSourceButton->setPixmaps(QPixmap(QLatin1String(kPulldownImage)));
    m_pSourceButton->setAutoFillBackground(true);
    setDefaultButtonPalette(m_pSourceButton);
    setSmallFont(m_pSourceButton);

    m_pTypeLabel = new TextLabelController(this);
    m_pTypeLabel->setGeometry(149, 0, 49, 16);
    m_pTypeLabel->setAlignment(Qt::AlignCenter);
    styleField(m_pTypeLabel, kShownText, kShownBack);
    // The type label and trim editor bind to the input through address plus addressX = index; the
    // controllers take their values from memory.
    m_pTypeLabel->setAddress(SMD_SpProcMtrxInType);
    m_pTypeLabel->setAddressX(index);

    m_pTrimEdit = new TextEditController(this);
    m_pTrimEdit->setGeometry(199, 0, 49, 16);
    m_pTrimEdit->setAlignment(Qt::AlignCenter);
    m_pTrimEdit->setSuffix(QStringLiteral("dB"));
    styleField(m_pTrimEdit, kEditText, kEditBack);
    m_pTrimEdit->setAddress(SMD_SpProcMtrxInTrim);
    m_pTrimEdit->setAddressX(index);

    // This label and the filter label have no address, so only updateProcessType and
    // updateFilterText write them.
    m_pProcessTypeLabel = new TextLabelController(this);
    m_pProcessTypeLabel->setGeometry(249, 0, 49, 16);
    m_pProcessTypeLabel->setAlignment(Qt::AlignCenter);
    styleField(m_pProcessTypeLabel, kShownText, kShownBack);

    m_pFilterLabel = new QLabel(this);
    m_pFilterLabel->setGeometry(299, 0, 127, 16);
    m_pFilterLabel->setAlignment(Qt::AlignCenter);
    styleField(m_pFilterLabel, kShownText, kShownBack);

    // Registration happens before the initial refreshes below, which read the values already in
    // memory; no notification arrives for values set earlier.
    registerObservers(true);
    connect(m_pSourceButton, &QAbstractButton::clicked, this, &SpeakerMatrixInWidget::selectSource);

    updateSourceCaption();
    updateProcessType();
    updateFilterText();
    // Queued, so an emit from another thread re-enters updateValue on this widget's thread.
    connect(this, &SpeakerMatrixInWidget::_updateValue, this, &SpeakerMatrixInWidget::updateValue,
            Qt::QueuedConnection);

    // The rights follow the type of the input, and the user who works with
    // them: signing in as another user type changes them as well.
    if (m_pWindow != nullptr)
        connect(m_pWindow, &EditorWindow::userTypeChanged, this, &SpeakerMatrixInWidget::applyUserRights);
}

SpeakerMatrixInWidget::~SpeakerMatrixInWidget()
{
    registerObservers(false);
}

// Adds or removes exactly the same set of observations, so the destructor's call undoes the
// constructor's; without a memory API nothing happens.
void SpeakerMatrixInWidget::registerObservers(bool add)
{
    if (m_memAPI == nullptr)
        return;
    auto reg = [this, add](int item, int x) {
        if (add)
            m_memAPI->addObserver(this, item, x, 0);
        else
            m_memAPI->removeObserver(this, item, x, 0);
    };
    for (int item :
         {int(SMD_SpProcMtrxInInPatch), int(SMD_SpProcMtrxInType), int(SMD_SpProcMtrxInFilterChangeIIR),
          int(SMD_SpProcMtrxInFilterMethod), int(SMD_SpProcMtrxInFilterType), int(SMD_SpProcMtrxInFilterTypeLfe),
          int(SMD_SpProcMtrxInFilterLpfFreq), int(SMD_SpProcMtrxInFilterHpfSlope), int(SMD_SpProcMtrxInFilterLpfSlope)})
        reg(item, m_index);
    // Shared by all inputs, so observed at x 0, which is also where value() reads it.
    reg(SMD_SpProcMtrxInFilterTempIir, 0);
    reg(SMD_ComProcTbSpfLink, 0);
    for (int x = 0; x < kTalkbackDestinations; ++x)
        reg(SMD_ComProcTbDestOnForGui, x);
}

int SpeakerMatrixInWidget::value(int item) const
{
    if (m_memAPI == nullptr)
        return 0;
    // Only the two shared items are read at x 0; talkback destinations are not read here but per x
    // in isTemporaryIIR.
    const int x = item == SMD_SpProcMtrxInFilterTempIir || item == SMD_ComProcTbSpfLink ? 0 : m_index;
    return m_memAPI->getValue(item, x, 0);
}

QString SpeakerMatrixInWidget::text(int item) const
{
    if (m_memAPI == nullptr)
        return QString();
    // Strings are always read at this input's index and y 0, decoded with the local 8-bit
    // encoding.
    return QString::fromLocal8Bit(m_memAPI->getString(item, m_index, 0).c_str());
}

// ---------------------------------------------------------------------------

void SpeakerMatrixInWidget::selectSource()
{
    selectSpeakerMatrixInSource(this, m_index, m_pSourceButton, m_memAPI, false);
}

void SpeakerMatrixInWidget::updateSourceCaption()
{
    setSpeakerMatrixInSourceCaption(m_index, m_pSourceButton, m_memAPI, false);
}

void SpeakerMatrixInWidget::updateValue(int address, int addressX, int addressY)
{
    // Off the GUI thread nothing is touched; the same call is replayed through the queued signal.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    // A type change alters rights, the grid's locks and which filter text applies, so all three
    // are refreshed.
    case SMD_SpProcMtrxInType:
        if (addressX != m_index)
            break;
        applyUserRights();
        // The grid locks follow the types of the inputs.
        if (auto* view = qobject_cast<SpeakerMatrixView*>(parentWidget())) {
            if (view->matrix() != nullptr)
                view->matrix()->update();
        }
        updateFilterText();
        updateProcessType();
        break;
    // Accepted for any x, because a change at any destination can switch temporary IIR on or off.
    case SMD_ComProcTbSpfLink:
    case SMD_ComProcTbDestOnForGui:
    case SMD_SpProcMtrxInFilterTempIir:
        updateProcessType();
        break;
    case SMD_SpProcMtrxInFilterChangeIIR:
    case SMD_SpProcMtrxInFilterMethod:
    case SMD_SpProcMtrxInFilterType:
    case SMD_SpProcMtrxInFilterTypeLfe:
    case SMD_SpProcMtrxInFilterLpfFreq:
    case SMD_SpProcMtrxInFilterHpfSlope:
    case SMD_SpProcMtrxInFilterLpfSlope:
        // Filter items of other inputs, or at y other than 0, are ignored.
        if (addressX == m_index && addressY == 0)
            updateFilterText();
        break;
    case SMD_SpProcMtrxInInPatch:
        if (addressX == m_index)
            updateSourceCaption();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Process type and filter summary

bool SpeakerMatrixInWidget::isTemporaryIIR() const
{
    // Example: TempIir 0, link 1, destination 2 on and ChangeIIR 1 gives true; the same with
    // ChangeIIR 0 gives false whatever the other flags.
    bool temporary = value(SMD_SpProcMtrxInFilterTempIir) != 0;
    if (!temporary && value(SMD_ComProcTbSpfLink) != 0) {
        for (int x = 0; x < kTalkbackDestinations && !temporary && m_memAPI != nullptr; ++x)
            temporary = m_memAPI->getValue(SMD_ComProcTbDestOnForGui, x, 0) != 0;
    }
    return temporary && value(SMD_SpProcMtrxInFilterChangeIIR) != 0;
}

QString SpeakerMatrixInWidget::mainFilterText() const
{
    const int filterType = value(SMD_SpProcMtrxInFilterType);
    if (filterType >= kThroughFilterType)
        return QString();
    // The frequency is always written as 80Hz. With method 0 or temporary IIR the slope is
    // appended: the HPF slope for filter type 0, the LPF slope for type 1.
    QString result = text(SMD_SpProcMtrxInFilterType) + QLatin1Char(' ') + QStringLiteral("80") + QStringLiteral("Hz");
    if (value(SMD_SpProcMtrxInFilterMethod) == 0 || isTemporaryIIR())
        result += QLatin1Char('(') +
                  text(filterType == 0 ? SMD_SpProcMtrxInFilterHpfSlope : SMD_SpProcMtrxInFilterLpfSlope) +
                  QLatin1Char(')');
    return result;
}

QString SpeakerMatrixInWidget::lfeFilterText() const
{
    // Only an LFE filter type of 0 produces text; any other value leaves the summary empty.
    if (value(SMD_SpProcMtrxInFilterTypeLfe) != 0)
        return QString();
    QString result = text(SMD_SpProcMtrxInFilterTypeLfe) + QLatin1Char(' ') + text(SMD_SpProcMtrxInFilterLpfFreq) +
                     QStringLiteral("Hz");
    if (value(SMD_SpProcMtrxInFilterMethod) == 0 || isTemporaryIIR()) {
        // An LPF frequency value of 1 shows the fixed "48dB/Butt" instead of the LPF slope text.
        const QString slope = value(SMD_SpProcMtrxInFilterLpfFreq) == 1 ? QStringLiteral("48dB/Butt")
                                                                        : text(SMD_SpProcMtrxInFilterLpfSlope);
        result += QLatin1Char('(') + slope + QLatin1Char(')');
    }
    return result;
}

QString SpeakerMatrixInWidget::typeFilterText(int type) const
{
    return type == kLfeType ? lfeFilterText() : mainFilterText();
}

void SpeakerMatrixInWidget::setSummaryColors(const char* foreground)
{
    setTextColors(m_pProcessTypeLabel, QLatin1String(foreground), QLatin1String(kShownBack));
    setTextColors(m_pFilterLabel, QLatin1String(foreground), QLatin1String(kShownBack));
}

void SpeakerMatrixInWidget::updateFilterText()
{
    // The process type is refreshed first; for type 0 it has already cleared the filter label,
    // which then stays empty.
    updateProcessType();
    const int type = value(SMD_SpProcMtrxInType);
    if (type == 0)
        return;
    m_pFilterLabel->setText(typeFilterText(type));
}

void SpeakerMatrixInWidget::updateProcessType()
{
    const int type = value(SMD_SpProcMtrxInType);
    if (type == 0) {
        m_pProcessTypeLabel->setString(QString());
        m_pFilterLabel->setText(QString());
        setSummaryColors(kShownText);
        return;
    }
    // Under FIR, typeFilterText is empty exactly when the input's filter is inactive, so the two
    // branches differ only while temporary IIR is on.
    if (value(SMD_SpProcMtrxInFilterMethod) == kMethodFir) {
        const bool active = (type == 1 && value(SMD_SpProcMtrxInFilterType) < kThroughFilterType)
                            || (type == kLfeType && value(SMD_SpProcMtrxInFilterTypeLfe) == 0);
        if (isTemporaryIIR()) {
            setSummaryColors(kTemporaryIirText);
            m_pProcessTypeLabel->setString(QStringLiteral("IIR"));
            // While running as temporary IIR with an inactive filter, the filter label keeps
            // whatever text it had.
            if (active)
                m_pFilterLabel->setText(typeFilterText(type));
        } else {
            setSummaryColors(kShownText);
            m_pProcessTypeLabel->setString(QStringLiteral("FIR"));
            m_pFilterLabel->setText(typeFilterText(type));
        }
        return;
    }
    // Any method other than FIR shows the method's text and leaves the filter label as it is.
    setSummaryColors(kShownText);
    m_pProcessTypeLabel->setString(text(SMD_SpProcMtrxInFilterMethod));
}

// ---------------------------------------------------------------------------
// User rights

void SpeakerMatrixInWidget::applyUserRights()
{
    // Without a window the row counts as the Administrator's, so it is always editable; otherwise
    // only type 0 stays editable for other users.
    const bool administrator = m_pWindow == nullptr || m_pWindow->userType() == EditorWindow::Administrator;
    const bool editable = administrator || value(SMD_SpProcMtrxInType) == 0;
    if (editable) {
        setDefaultButtonPalette(m_pSourceButton);
        setTextColors(m_pTrimEdit, QLatin1String(kEditText), QLatin1String(kEditBack));
    } else {
        // Locked fields take the display-only colours as well as being disabled, so they match the
        // read-only labels.
        setButtonPalette(m_pSourceButton, QLatin1String(kShownText), QLatin1String(kShownBack));
        setTextColors(m_pTrimEdit, QLatin1String(kShownText), QLatin1String(kShownBack));
    }
    m_pSourceButton->setEnabled(editable);
    m_pTrimEdit->setEnabled(editable);
}
