/*
 * Builds the header widgets that line up with the rows and columns of the monitor matrix grid.
 * Each widget places its fields at fixed pixel offsets, styles them from the shared colour pairs
 * and binds each trim or name to a parameter item by address and index. MatrixInWidget also
 * observes its input's patch item and rewrites its source-button caption when that item changes;
 * notifications from another thread are re-emitted through a queued signal. MatrixOutWidget picks
 * its trim item and name from its kind. The view calls setSourceInfo, setNumber,
 * setLabelBackground and refreshName from outside.
 */
#include "Views/MonitorMatrixHeaders.h"

#include <QLabel>
#include <QPixmap>
#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>
#include <QWheelEvent>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextEditController.h"
#include "Controls/TextLabelController.h"
#include "ParameterMemory/SmdItems.h"

namespace {

// Colour pairs, text on background.
const char* const kNumberText = "#333333";
const char* const kNumberBack = "#cccccc";
const char* const kShownText = "#999999";
const char* const kShownBack = "#000000";
const char* const kEditText = "#ffffff";
const char* const kEditBack = "#666666";
const char* const kUnusedLabelBack = "#000000";

const char* const kPulldownImage = ":/Editor/Images/pulldown_128x16.png";

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

constexpr int kLabelEditHeight = 46;

// Fills its background with the given pair and takes the small font.
void styleField(QWidget* widget, const char* text, const char* background)
{
    // A QLabel does not paint its own background, so without auto-fill the background colour set
    // next would not show.
    widget->setAutoFillBackground(true);
    AbstractMatrixModule::setTextColors(widget, QLatin1String(text), QLatin1String(background));
    AbstractMatrixModule::setSmallFont(widget);
}

// A plain right-aligned label that is bound to no item, used for the number columns.
QLabel* newLabel(QWidget* parent, const QRect& geometry, const QString& text, const char* fg, const char* bg)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(kRight);
    label->setText(text);
    styleField(label, fg, bg);
    return label;
}

// Binds the trim to `item` at X index `x`; the Y index is left as it is.
TextEditController* newTrim(QWidget* parent, const QRect& geometry, int item, int x)
{
    auto* trim = new TextEditController(parent);
    trim->setGeometry(geometry);
    trim->setAlignment(kRight);
    styleField(trim, kEditText, kEditBack);
    trim->setAddress(item);
    trim->setAddressX(x);
    return trim;
}

} // namespace

QValidator* newMatrixNameValidator(QObject* parent)
{
    // The range starts at 0, so an empty name is accepted. The view replaces an emptied source
    // label with its default name when it stores it.
    return new QRegExpValidator(QRegExp(QStringLiteral("^[ !-~\n]{0,17}$"), Qt::CaseSensitive), parent);
}

// ---------------------------------------------------------------------------
// MatrixInWidget

MatrixInWidget::MatrixInWidget(int index, const QRect& geometry, QWidget* parent, IMemAPI* memAPI)
    : AbstractMatrixModule(parent, memAPI)
    , m_index(index)
{
    setGeometry(geometry);
    // A right press here may start a range selection: the context-menu event
    // that follows it at once on X11 must not climb to anything that opens a
    // menu and takes the mouse away from the drag.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // Rows count from 1 on screen, so index 0 shows "1".
    m_numberLabel = newLabel(this, QRect(0, 0, 19, 16), QString::number(index + 1), kNumberText, kNumberBack);

    m_sourceButton = new ColorPushButtonController(this);
    m_sourceButton->setGeometry(20, 0, 128, 16);
    m_sourceButton->setTextAlignment(kLeft);
    m_sourceButton->setTextSingleLine(true);
    // Keeps the last 15 pixels of the 128-pixel caption free of text, where the pull-down pixmap
    // is drawn.
    m_sourceButton->setTextRightMargin(15);
    m_sourceButton->setPixmaps(QPixmap(QLatin1String(kPulldownImage)));
    m_sourceButton->setAutoFillBackground(true);
    setDefaultButtonPalette(m_sourceButton);
    setSmallFont(m_sourceButton);

    m_typeLabel = new TextLabelController(this);
    m_typeLabel->setGeometry(149, 0, 49, 16);
    m_typeLabel->setAlignment(kRight);
    styleField(m_typeLabel, kShownText, kShownBack);

    // Starts empty; setSourceInfo fills it in.
    m_sourceNumberLabel = newLabel(this, QRect(199, 0, 24, 16), QString(), kShownText, kShownBack);

    m_labelEdit = new MultiLineTextEditController(this);
    m_labelEdit->setGeometry(224, 0, 128, 16);
    m_labelEdit->setSingleLine(true);
    m_labelEdit->setEditHeight(kLabelEditHeight);
    m_labelEdit->setValidator(newMatrixNameValidator(m_labelEdit));
    styleField(m_labelEdit, kEditText, kEditBack);

    // Each input row writes its own element of the trim item, at X = index.
    m_trimEdit = newTrim(this, QRect(353, 0, 49, 16), SMD_MonMtrxMatrxinTrim, index);
    m_trimEdit->setSuffix(QStringLiteral("dB"));

    connect(m_sourceButton, &QAbstractButton::clicked, this, &MatrixInWidget::selectSource);
    // Shows the current patch before any change has been notified.
    refreshSourceCaption();
    // The registration is for this row's X index only, so the row hears only of its own patch.
    if (m_memAPI != nullptr)
        m_memAPI->addObserver(this, SMD_MonMtrxMtrxInInPatch, m_index, 0);
    // Queued, so a re-emitted notification runs updateValue on the widget's own thread.
    connect(this, &MatrixInWidget::_updateValue, this, &MatrixInWidget::updateValue, Qt::QueuedConnection);
}

MatrixInWidget::~MatrixInWidget()
{
    // Removes exactly the item, X and Y that the constructor registered; the two calls must stay
    // in step.
    if (m_memAPI != nullptr)
        m_memAPI->removeObserver(this, SMD_MonMtrxMtrxInInPatch, m_index, 0);
}

void MatrixInWidget::selectSource()
{
    selectMonitorMatrixInSource(this, m_index, m_sourceButton, m_memAPI);
}

void MatrixInWidget::updateValue(int address, int addressX, int addressY)
{
    // Notifications from a worker thread are only re-emitted here. They come back through the
    // queued connection, run on this thread and take the branch below.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Any other item or input is ignored.
    if (address == SMD_MonMtrxMtrxInInPatch && addressX == m_index)
        refreshSourceCaption();
}

void MatrixInWidget::refreshSourceCaption()
{
    setMonitorMatrixInSourceCaption(m_index, m_sourceButton, m_memAPI);
}

void MatrixInWidget::setSourceInfo(const QString& type, int number)
{
    m_typeLabel->setString(type);
    // For example, number 5 shows "5", while 0 leaves the column blank.
    m_sourceNumberLabel->setText(number != 0 ? QString::number(number) : QString());
    // Only "---" changes the label field; any other type leaves its binding, colours and enabled
    // state untouched.
    if (type == QLatin1String("---")) {
        // The field is unbound before it is emptied, so clearing it is not tied to any label item.
        m_labelEdit->setAddress(-1);
        m_labelEdit->setString(QString());
        setTextColors(m_labelEdit, QLatin1String(kEditText), QLatin1String(kUnusedLabelBack));
        m_labelEdit->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------
// MatrixChStripWidget

MatrixChStripWidget::MatrixChStripWidget(int strip, const QRect& geometry, QWidget* parent, IMemAPI* memAPI)
    : AbstractMatrixModule(parent, memAPI)
    , m_strip(strip)
{
    setGeometry(geometry);

    // Strips have no number; this unbound box fills the 20-pixel number column in the shown
    // colour.
    auto* box = new QWidget(this);
    box->setGeometry(0, 0, 20, 16);
    setBackgroundColor(box, QLatin1String(kShownBack));
    box->setAutoFillBackground(true);

    m_nameLabel = new TextLabelController(this);
    m_nameLabel->setGeometry(20, 0, 332, 16);
    m_nameLabel->setAlignment(kLeft);
    styleField(m_nameLabel, kShownText, kShownBack);
    // Shows the name of strip `strip` as a read-only label.
    m_nameLabel->setAddress(SMD_ChProcInName);
    m_nameLabel->setAddressX(strip);

    // Uses the same column as the input trims (x 353, 49 wide), so all the row trims line up.
    m_trimEdit = newTrim(this, QRect(353, 0, 49, 16), SMD_MonMtrxStripTrim, strip);
    m_trimEdit->setSuffix(QStringLiteral("dB"));
}

// ---------------------------------------------------------------------------
// MatrixOutWidget

MatrixOutWidget::MatrixOutWidget(int index, const QRect& geometry, QWidget* parent, IMemAPI* memAPI)
    : AbstractMatrixModule(parent, memAPI)
    , m_index(index)
    // The kind follows the index alone: the view always builds 36 columns and
    // keeps the last four as the pairs, whatever the rate at start-up.
    , m_kind(index < kOutputs ? Output : index < kOutputs + 2 ? Downmix : Headphone)
{
    setGeometry(geometry);
    // Every field spans the full column width given by the view.
    const int w = geometry.width();

    // The fields stack down the column: the trim at y 0–32, the name at y 34–142 and the number at
    // y 144–159.
    m_numberLabel = newLabel(this, QRect(0, 144, w, 16), QString::number(index + 1), kNumberText, kNumberBack);

    m_nameLabel = new TextLabelController(this);
    m_nameLabel->setGeometry(0, 34, w, 109);
    m_nameLabel->setOrientation(Qt::Vertical);
    styleField(m_nameLabel, kShownText, kShownBack);
    static const char* const kPairNames[4] = {QT_TR_NOOP("Downmix L"), QT_TR_NOOP("Downmix R"),
                                              QT_TR_NOOP("Headphone L"), QT_TR_NOOP("Headphone R")};
    // The pair names are indexed from kOutputs, so index kOutputs shows "Downmix L" and kOutputs +
    // 3 shows "Headphone R". Outputs get their names from refreshName instead.
    if (m_kind != Output)
        m_nameLabel->setString(tr(kPairNames[index - kOutputs]));

    m_trimEdit = new TextEditController(this);
    m_trimEdit->setGeometry(0, 0, w, 33);
    m_trimEdit->setOrientation(Qt::Vertical);
    m_trimEdit->setAlignment(kRight);
    m_trimEdit->setAutoFillBackground(true);
    switch (m_kind) {
    case Output:
        styleField(m_trimEdit, kEditText, kEditBack);
        // Each output trim writes its own channel, at X = index.
        m_trimEdit->setAddress(SMD_MonProcMainMonChAtt);
        m_trimEdit->setAddressX(index);
        break;
    case Downmix:
        styleField(m_trimEdit, kEditText, kEditBack);
        // No X index is set for the downmix trims, unlike the outputs.
        m_trimEdit->setAddress(SMD_MonProcDownMixChAtt);
        break;
    case Headphone:
        // Headphone outputs have no trim here: an empty dark field.
        setTextColors(m_trimEdit, QStringLiteral("#000000"), QStringLiteral("#000000"));
        m_trimEdit->setEnabled(false);
        break;
    }
}

void MatrixOutWidget::setNumber(int n)
{
    // The view passes the column's visible position. With 16 outputs shown, the four pair columns
    // get 16 to 19 and show 17 to 20.
    m_numberLabel->setText(QString::number(n + 1));
}

void MatrixOutWidget::setLabelBackground(const QString& colour)
{
    setBackgroundColor(m_nameLabel, colour);
}

void MatrixOutWidget::refreshName()
{
    // Reads the current name each time it is called; nothing here calls it on its own.
    m_nameLabel->setString(AbstractMenuModule::monitorMatrixOutName(m_index, m_memAPI, false));
}

// ---------------------------------------------------------------------------
// NoWheelScroll

void NoWheelScroll::wheelEvent(QWheelEvent* event)
{
    // Accepting the event without calling the base class stops it from reaching the scroll area,
    // so nothing scrolls.
    event->accept();
}
