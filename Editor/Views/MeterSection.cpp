/*
 * Builds the monitor-output meter strip: per-channel columns found by object name, a MeterBar
 * inside each meter background, and a talkback marker on each column. Observers of output formats,
 * talkback, solo/mute mode, meter order, oscillator source and sample rate feed updateValue, which
 * relabels, moves or repaints. While shown and online, the output-level stream is started and
 * renewed by meterTimer and flows into updateMeter. Left-button drags of a column carry its
 * main-monitor order slot, and a drop rewrites the order through moveSlot in one batch.
 * updateValue and updateMeter hop to the widget's thread through queued signals.
 */
#include "Views/MeterSection.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MeterBar.h"
#include "Controls/MeterTalkbackLabel.h"
#include "Controls/PushButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ui_MeterSection.h"

// Drags carry this MIME type, and draggedSlot accepts payloads only under it.
const char* const MeterSection::kChannelOrderMimeType = "RDQ4/MonitorChannelOrder";

namespace {

// The cue and studio-speaker buses are walked together.
static_assert(SMD_CUE_COUNT == SMD_STUDIO_SPEAKER_COUNT, "one walk for both bus lists");
// A single bus count bounds both the cue loops and the studio-speaker loops, hence the assertion
// above.
constexpr int kBuses = SMD_CUE_COUNT;
// Any source value at or above this is shown with the pink-noise picture.
constexpr int kPinkNoiseFirstSource = 5;
constexpr int kHalfRateIndex = 4;

// Geometry of the columns: display slot i sits at x = 38 + 37 i.
constexpr int kColumnLeft = 38;
// For example, display slot 2 sits at x = 38 + 2 × 37 = 112.
constexpr int kColumnPitch = 37;
constexpr int kColumnTop = 12;
constexpr int kDropMarkerTop = 25;

const QColor kSoloColor(1, 152, 117);
const QColor kMuteColor(229, 185, 6);
const QColor kGroupLineColor(61, 61, 61);
const QColor kGroupCaptionColor(153, 153, 153);

const char* const kOscillatorPicture = ":/Editor/Images/btn_OSC.png";
const char* const kPinkNoisePicture = ":/Editor/Images/btn_PinkNoise.png";

template <typename T>
T* formChild(QWidget* root, const QString& name)
{
    // Q_ASSERT_X is active only in debug builds; there a missing form child stops at once and
    // names it.
    T* child = root->findChild<T*>(name);
    Q_ASSERT_X(child != nullptr, "MeterSection", qPrintable(name));
    return child;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

MeterSection::MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , ui(new Ui::MeterSection)
    , editorWindow(window)
    , memAPI(memAPI)
{
    // The hops first: a change the link reports while the strip registers
    // must not be emitted into a signal that leads nowhere yet.
    connect(this, &MeterSection::_updateValue, this, &MeterSection::updateValue, Qt::QueuedConnection);
    connect(this, &MeterSection::_updateMeter, this, &MeterSection::updateMeter, Qt::QueuedConnection);

    ui->setupUi(this);
    // The drop marker stays hidden until showDropIndex places it.
    ui->m_pDragIndexBar->hide();

    // Form names are 1-based, so index 2 is found as m_pMonitorOutput3, m_pMonitorOutput3Label and
    // so on.
    for (int n = 1; n <= kChannels; ++n) {
        const QString base = QStringLiteral("m_pMonitorOutput%1").arg(n);
        channelWidgets << formChild<QWidget>(this, base);
        channelLabels << formChild<TextLabelController>(this, base + QStringLiteral("Label"));
        soloMuteButtons << formChild<ColorPushButtonController>(this, base + QStringLiteral("SoloMuteButton"));
        oscillatorButtons << formChild<PushButtonController>(this, base + QStringLiteral("OscillatorButton"));
    }
    for (int n = 1; n <= kMeters; ++n) {
        QLabel* background = formChild<QLabel>(this, QStringLiteral("m_pMonitorOutput%1MeterBackground").arg(n));
        auto* bar = new MeterBar(background);
        // Each bar is inset 2 pixels on every side of its background label.
        bar->setGeometry(2, 2, background->width() - 4, background->height() - 4);
        meterBars << bar;
    }

    // Only configured here; showEvent and updateOnline start it while online.
    meterTimer.stop();
    meterTimer.setInterval(kMeterRequestMs);

    updateSoloMuteMode();
    if (memAPI != nullptr) {
        memAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
        memAPI->addObserver(this, SMD_MonProcMainMonSoloSwMode, 0, 0);
    }
    connect(&meterTimer, &QTimer::timeout, this, &MeterSection::meterTimeout);

    // The initial picture choice comes from the current value. updateValue later changes it only
    // when the value crosses kPinkNoiseFirstSource.
    pinkNoise = value(SMD_MonProcOscSourceSel) >= kPinkNoiseFirstSource;
    setOscillatorPictures();

    for (QWidget* column : qAsConst(channelWidgets)) {
        auto* marker = new MeterTalkbackLabel(column);
        marker->move(10, 0);
        // The marker lies over two thirds of the column's SOLO/MUTE button; a
        // press there must reach the button, not the column's drag handling.
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        talkbackLabels << marker;
    }
    // This runs after the markers exist, because updateChannelLabels sets their visibility.
    updateChannelLabels();

    for (int c = 0; c < kChannels; ++c) {
        // The filter is what turns left-button presses and moves on a column into a drag.
        channelWidgets[c]->installEventFilter(this);
        if (memAPI != nullptr) {
            memAPI->addObserver(this, SMD_MonProcMtrxOutTbInt, c, 0);
            memAPI->addObserver(this, SMD_MonProcMtrxOutMeterOrder, c, 0);
        }
    }
    if (memAPI != nullptr) {
        memAPI->addObserver(this, SMD_MonProcOscSourceSel, 0, 0);
        memAPI->addObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kBuses; ++x)
            memAPI->addObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kBuses; ++x)
            memAPI->addObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
    }

    // This is registered last, so a meter callback cannot reach bars that do not yet exist.
    if (RDQ4MemAPI* api = rdq4())
        api->setOutLevelMeterObserver(this);

    if (editorWindow != nullptr) {
        // The flag is cached. online() reads it, and updateOnline refreshes it on each
        // onlineChanged.
        windowOnline = editorWindow->isOnline();
        connect(editorWindow, &EditorWindow::onlineChanged, this, &MeterSection::updateOnline);
    }
}

MeterSection::~MeterSection()
{
    // Returns only when no meter call into this strip is still running on the
    // link's task.
    if (RDQ4MemAPI* api = rdq4())
        api->setOutLevelMeterObserver(nullptr);
    // Removes the same set of observers the constructor added, with the same x indexes.
    if (memAPI != nullptr) {
        memAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
        memAPI->removeObserver(this, SMD_MonProcMainMonSoloSwMode, 0, 0);
        for (int c = 0; c < kChannels; ++c) {
            memAPI->removeObserver(this, SMD_MonProcMtrxOutTbInt, c, 0);
            memAPI->removeObserver(this, SMD_MonProcMtrxOutMeterOrder, c, 0);
        }
        memAPI->removeObserver(this, SMD_MonProcOscSourceSel, 0, 0);
        memAPI->removeObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kBuses; ++x)
            memAPI->removeObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kBuses; ++x)
            memAPI->removeObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
    }
}

RDQ4MemAPI* MeterSection::rdq4() const
{
    // Null for a null or different memory API; the meter code then skips the stream calls.
    return dynamic_cast<RDQ4MemAPI*>(memAPI);
}

int MeterSection::value(int item, int x) const
{
    // Without a memory API every value reads 0. For example, the main-monitor format is then 0, so
    // every label becomes AUX.
    return memAPI != nullptr ? memAPI->getValue(item, x, 0) : 0;
}

bool MeterSection::online() const
{
    return windowOnline;
}

// ---------------------------------------------------------------------------
// Parameter changes

void MeterSection::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
        updateChannelLabels();
        // The bus header's lines and captions follow the formats.
        update(0, 0, width(), kColumnTop);
        break;
    case SMD_MonProcMtrxOutTbInt:
        // A talkback change of an x outside the columns is ignored.
        if (addressX >= 0 && addressX < kChannels)
            updateChannelLabels();
        break;
    case SMD_MonProcMainMonSoloSwMode:
        updateSoloMuteMode();
        break;
    case SMD_MonProcMtrxOutMeterOrder:
        layoutColumns();
        break;
    case SMD_MonProcOscSourceSel: {
        const bool p = value(SMD_MonProcOscSourceSel) >= kPinkNoiseFirstSource;
        if (p != pinkNoise) {
            pinkNoise = p;
            setOscillatorPictures();
        }
        break;
    }
    case SMD_DevFsInfo: {
        // At half rate, the columns from kChannels / 2 upward are hidden. The whole widget
        // repaints, because the header's total column count changes too.
        const bool allChannels = value(SMD_DevFsInfo) < kHalfRateIndex;
        for (int c = kChannels / 2; c < kChannels; ++c)
            channelWidgets[c]->setVisible(allChannels);
        update();
        updateChannelLabels();
        break;
    }
    default:
        break;
    }
}

void MeterSection::setOscillatorPictures()
{
    const QPixmap picture(QLatin1String(pinkNoise ? kPinkNoisePicture : kOscillatorPicture));
    for (PushButtonController* button : qAsConst(oscillatorButtons))
        button->setPixmaps(picture);
}

void MeterSection::updateSoloMuteMode()
{
    QString caption;
    QString toolTip;
    QColor highlight;
    // A mode other than 0 or 1 leaves the buttons' caption, tooltip and colour as they were.
    switch (value(SMD_MonProcMainMonSoloSwMode)) {
    case 0:
        caption = tr("S");
        toolTip = tr("SOLO");
        highlight = kSoloColor;
        break;
    case 1:
        caption = tr("M");
        toolTip = tr("MUTE");
        highlight = kMuteColor;
        break;
    default:
        return;
    }
    for (ColorPushButtonController* button : qAsConst(soloMuteButtons)) {
        button->setText(caption);
        button->setToolTip(toolTip);
        QPalette palette = button->palette();
        // Setting the QPalette::All group gives every colour group the same highlight.
        palette.setBrush(QPalette::All, QPalette::Highlight, highlight);
        button->setPalette(palette);
    }
}

void MeterSection::updateChannelLabels()
{
    // Labels are handed out in order of pos: the main-monitor outputs first, then each cue bus,
    // then each studio-speaker bus, and AUX for whatever is left. For example, a main format of 2
    // with cue 1 mono and cue 2 stereo gives Main Monitor 01, Main Monitor 02, Cue 1 (Mono), Cue 2
    // - L, Cue 2 - R, then AUX 01 onwards.
    const int n = value(SMD_MonMtrxMainMonOutFormat);
    int pos = 0;
    auto label = [&](int at, const QString& text) {
        // pos can pass the last column, for example a stereo bus whose right half would fall at
        // kChannels. Such labels are dropped.
        if (at < kChannels)
            channelLabels[at]->setBlank(text);
    };
    for (int k = 1; k <= n && pos < kChannels; ++k)
        label(pos++, tr("Main Monitor %1").arg(k, 2, 10, QLatin1Char('0')));

    auto buses = [&](int item, const QString& mono, const QString& left, const QString& right) {
        for (int k = 1; k <= kBuses; ++k) {
            // Bus formats other than 1 or 2 take no column and get no label.
            const int format = value(item, k - 1);
            if (format == 1) {
                label(pos, mono.arg(k));
                pos += 1;
            } else if (format == 2) {
                label(pos, left.arg(k));
                label(pos + 1, right.arg(k));
                pos += 2;
            }
        }
    };
    buses(SMD_MonMtrxCueOutFormat, tr("Cue %1 (Mono)"), tr("Cue %1 - L"), tr("Cue %1 - R"));
    buses(SMD_MonMtrxSlsOutFormat, tr("STU %1 (Mono)"), tr("STU %1 - L"), tr("STU %1 - R"));

    // AUX numbering starts at 01 at the first column that no bus took.
    for (int j = 1; pos < kChannels; ++j)
        label(pos++, tr("AUX %1").arg(j, 2, 10, QLatin1Char('0')));

    for (int c = 0; c < kChannels; ++c) {
        // A marker is shown when that channel's talkback value is nonzero. SOLO/MUTE buttons exist
        // only for the first n columns, the main-monitor outputs.
        talkbackLabels[c]->setVisible(value(SMD_MonProcMtrxOutTbInt, c) != 0);
        soloMuteButtons[c]->setVisible(c < n);
    }
}

// ---------------------------------------------------------------------------
// Bus header

void MeterSection::paintEvent(QPaintEvent* event)
{
    // Only the bus header is drawn here: the bars below it repaint many times
    // a second and need none of this.
    if (!event->rect().intersects(QRect(0, 0, width(), kColumnTop)))
        return;
    QPainter painter(this);
    QFont captionFont = font();
    captionFont.setPixelSize(10);
    painter.setFont(captionFont);
    const QFontMetrics metrics(captionFont);
    // At half rate the header spans only kChannels / 2 columns, matching the columns hidden in
    // updateValue.
    const int total = value(SMD_DevFsInfo) >= kHalfRateIndex ? kChannels / 2 : kChannels;

    // Columns first to last of a group; the caption is blanked into the line.
    auto line = [&](int first, int last) {
        painter.setPen(kGroupLineColor);
        // For example, line(0, 2) runs from x = 42 to x = 37 × 3 + 36 = 147 at y = 11.
        painter.drawLine(kColumnPitch * first + 42, 11, kColumnPitch * (last + 1) + 36, 11);
    };
    auto caption = [&](int start, int width, const QString& text) {
        const int tw = metrics.size(Qt::TextSingleLine, text).width();
        // The caption is centred over its columns. For example, start 0, width 3 and text width 60
        // give x = (111 − 60 − 10) / 2 + 42 = 62 and a box 64 wide. The black fill cuts the line
        // under the text.
        const QRect r(kColumnPitch * start + (kColumnPitch * width - tw - 10) / 2 + 42, 1, tw + 4, 11);
        painter.fillRect(r, Qt::black);
        painter.setPen(kGroupCaptionColor);
        painter.drawText(r, Qt::AlignCenter, text);
    };

    int pos = 0;
    const int m = value(SMD_MonMtrxMainMonOutFormat);
    // A main format of 3 or more gets a line and the long caption. A format of 2 gets only Main
    // Monitor and 1 only Main, with no line, because a line needs at least two columns.
    if (m >= 1) {
        if (m >= 3) {
            line(0, m - 1);
            caption(0, m, tr("Main Monitor Out"));
        } else {
            caption(0, m, m == 2 ? tr("Main Monitor") : tr("Main"));
        }
        pos = m;
    }
    auto buses = [&](int item, const QString& name) {
        for (int k = 1; k <= kBuses; ++k) {
            // The bus format is used as its column count, clipped to the columns left. For
            // example, a stereo bus with one column left gets width 1, so it gets a caption but no
            // line.
            const int w = qMin(total - pos, value(item, k - 1));
            if (w <= 0)
                continue;
            if (w > 1)
                line(pos, pos + w - 1);
            caption(pos, w, name.arg(k));
            pos += w;
        }
    };
    buses(SMD_MonMtrxCueOutFormat, tr("Cue %1"));
    buses(SMD_MonMtrxSlsOutFormat, tr("STU %1"));
    // Any columns left after the buses form one AUX group.
    if (pos < total) {
        const int w = total - pos;
        if (w > 1)
            line(pos, total - 1);
        caption(pos, w, w >= 2 ? tr("AUX Out") : tr("AUX"));
    }
}

// ---------------------------------------------------------------------------
// Meter stream

void MeterSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The stream starts at once on show; the timer then renews it every kMeterRequestMs.
    if (online()) {
        if (RDQ4MemAPI* api = rdq4())
            api->startOutLevelMeter(kMeterInterval);
        meterTimer.start();
    }
}

void MeterSection::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!online())
        return;
    // The timer stops first so no timeout restarts the stream. The bars are then zeroed so a later
    // show does not start from stale levels.
    meterTimer.stop();
    if (RDQ4MemAPI* api = rdq4())
        api->stopOutLevelMeter();
    for (MeterBar* bar : qAsConst(meterBars))
        bar->setLevel(0);
}

void MeterSection::meterTimeout()
{
    // A timer left running while hidden does nothing; offline while shown, it stops itself.
    if (!isVisible())
        return;
    if (online()) {
        if (RDQ4MemAPI* api = rdq4())
            api->startOutLevelMeter(kMeterInterval);
    } else {
        meterTimer.stop();
    }
}

void MeterSection::updateOnline()
{
    // The flag is read again from the window. A null window counts as offline.
    windowOnline = editorWindow != nullptr && editorWindow->isOnline();
    if (!isVisible())
        return;
    RDQ4MemAPI* api = rdq4();
    if (online()) {
        if (api != nullptr)
            api->startOutLevelMeter(kMeterInterval);
        meterTimer.start();
    } else {
        meterTimer.stop();
        if (api != nullptr)
            api->stopOutLevelMeter();
    }
}

void MeterSection::updateMeter()
{
    if (QThread::currentThread() != thread()) {
        std::lock_guard<std::mutex> lock(meterHopLock);
        // Frames that arrive before the GUI thread runs the slot share one queued hop.
        if (!meterHopPending) {
            meterHopPending = true;
            emit _updateMeter();
        }
        return;
    }
    {
        // The flag is cleared before the stream is read, so a frame that arrives during the read
        // queues a new hop.
        std::lock_guard<std::mutex> lock(meterHopLock);
        meterHopPending = false;
    }
    if (!isVisible())
        return;
    std::vector<unsigned int> levels;
    if (RDQ4MemAPI* api = rdq4())
        levels = api->getOutLevelMeter();
    // Bars beyond the end of the stream, or every bar without the RDQ4 API, are set to 0.
    for (int i = 0; i < meterBars.size(); ++i)
        meterBars[i]->setLevel(std::size_t(i) < levels.size() ? int(levels[std::size_t(i)]) : 0);
}

// ---------------------------------------------------------------------------
// Column order and drag and drop

void MeterSection::layoutColumns()
{
    // The main-monitor slots follow the meter order: the channel named by order entry i moves to
    // slot i. Columns at or above n stay at their own index. For example, n = 3 and order {2, 0,
    // 1} put channel 2 in slot 0, channel 0 in slot 1 and channel 1 in slot 2. An entry out of
    // range is skipped, and that column keeps its last position.
    const int n = value(SMD_MonMtrxMainMonOutFormat);
    for (int i = 0; i < kChannels; ++i) {
        const QPoint at(kColumnLeft + kColumnPitch * i, kColumnTop);
        if (i < n) {
            const int c = value(SMD_MonProcMtrxOutMeterOrder, i);
            if (c >= 0 && c < n && c < kChannels)
                channelWidgets[c]->move(at);
        } else {
            channelWidgets[i]->move(at);
        }
    }
}

bool MeterSection::eventFilter(QObject* watched, QEvent* event)
{
    // A watched object that is not a column (or not a widget) gives -1 and passes through.
    const int channel = channelWidgets.indexOf(qobject_cast<QWidget*>(watched));
    if (channel < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The press is consumed only to record where a drag would start.
        pressPosition = mouse->pos();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        // The drag starts once the pointer has moved QApplication::startDragDistance() in
        // Manhattan length. Until then, moves are consumed.
        if ((mouse->pos() - pressPosition).manhattanLength() >= QApplication::startDragDistance())
            startDrag(channel);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MeterSection::startDrag(int channel)
{
    const int n = value(SMD_MonMtrxMainMonOutFormat);
    // The drag carries the display slot that holds this channel in the main-monitor order, not the
    // channel itself.
    int slot = -1;
    for (int i = 0; i < n && i < kChannels; ++i) {
        if (value(SMD_MonProcMtrxOutMeterOrder, i) == channel) {
            slot = i;
            break;
        }
    }
    // A column outside the main-monitor order cannot be dragged.
    if (slot < 0)
        return;

    QByteArray payload(4, '\0');
    // The slot is written as four little-endian bytes, the exact size that draggedSlot demands.
    qToLittleEndian<qint32>(slot, payload.data());
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kChannelOrderMimeType), payload);
    // QDrag::exec runs a nested event loop in which the column or this view can be deleted, so
    // both are watched through QPointer.
    QPointer<QWidget> column = channelWidgets[channel];
    auto* drag = new QDrag(column);
    drag->setMimeData(mime);
    drag->setPixmap(column->grab(QRect(QPoint(0, 0), column->size())));

    setFocus(Qt::OtherFocusReason);
    // The pixmap is grabbed before the column hides, so the drag image shows it while its place
    // stays empty.
    column->hide();
    QPointer<MeterSection> self(this);
    drag->exec(Qt::MoveAction);
    if (self.isNull() || column.isNull())
        return;
    // However the drag ended, no drop position is left on show.
    showDropIndex(-1);
    // The sample rate may have halved the channels while the drag ran.
    column->setVisible(channel < kChannels / 2 || value(SMD_DevFsInfo) < kHalfRateIndex);
}

QObject* MeterSection::dropSource(const QDropEvent* event) const
{
    return event->source();
}

int MeterSection::dropPosition(int x, int source, int n)
{
    // C++ division truncates toward zero: x from 0 to 56 gives 0.
    const int a = (x - 20) / kColumnPitch;
    // For example, x = 100 gives (100 − 20) / 37 = 2, meaning before slot 2; a == n means after
    // the last slot. Positions equal to source or source + 1 are rejected because moving there
    // leaves the order unchanged.
    if (a < 0 || a > n || a == source || a == source + 1)
        return -1;
    return a;
}

int MeterSection::draggedSlot(const QDropEvent* event) const
{
    const QMimeData* mime = event->mimeData();
    if (mime == nullptr)
        return -1;
    const QByteArray payload = mime->data(QLatin1String(kChannelOrderMimeType));
    // Any payload whose size is not exactly the four bytes startDrag writes is refused.
    if (payload.size() != 4)
        return -1;
    // A payload from another program, or a slot that
    // SMD_MonMtrxMainMonOutFormat no longer holds (it can change while the drag
    // runs), would write outside the order and leave it no permutation.
    QObject* source = dropSource(event);
    // Only a drag started from one of this strip's columns is accepted.
    if (source == nullptr || !channelWidgets.contains(qobject_cast<QWidget*>(source)))
        return -1;
    const int slot = qFromLittleEndian<qint32>(payload.constData());
    const int n = value(SMD_MonMtrxMainMonOutFormat);
    if (slot < 0 || slot >= n || slot >= kChannels)
        return -1;
    return slot;
}

void MeterSection::showDropIndex(int position)
{
    // Unchanged positions cost no move or show; -1 hides the marker.
    if (position == dropIndex)
        return;
    dropIndex = position;
    if (position < 0) {
        ui->m_pDragIndexBar->hide();
        return;
    }
    QWidget* marker = ui->m_pDragIndexBar;
    // The marker is centred on the boundary before slot position. For example, position 2 puts its
    // centre at x = 38 + 74 = 112.
    marker->move(kColumnPitch * position - marker->width() / 2 + kColumnLeft, kDropMarkerTop);
    marker->show();
}

void MeterSection::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering runs the same test as moving. Accepting or ignoring the enter decides whether Qt
    // delivers further move and drop events.
    dragMoveEvent(event);
}

void MeterSection::dragMoveEvent(QDragMoveEvent* event)
{
    const int slot = draggedSlot(event);
    if (slot < 0) {
        showDropIndex(-1);
        event->ignore();
        return;
    }
    // A rejected position hides the marker, but the event is still accepted: the drop then arrives
    // and changes nothing.
    showDropIndex(dropPosition(event->pos().x(), slot, value(SMD_MonMtrxMainMonOutFormat)));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void MeterSection::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDropIndex(-1);
    QWidget::dragLeaveEvent(event);
}

void MeterSection::dropEvent(QDropEvent* event)
{
    const int slot = draggedSlot(event);
    if (slot < 0) {
        showDropIndex(-1);
        event->ignore();
        return;
    }
    const int position = dropPosition(event->pos().x(), slot, value(SMD_MonMtrxMainMonOutFormat));
    // Position -1 leaves the order as it is, but the drop is still accepted as a move.
    if (position >= 0)
        moveSlot(slot, position);
    showDropIndex(-1);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Takes the entry of slot `from` out of the order and inserts it before slot
// `to`; the processor receives the whole new order in one flush.
void MeterSection::moveSlot(int from, int to)
{
    if (memAPI == nullptr)
        return;
    RDQ4MemAPI* api = rdq4();
    if (api != nullptr)
        api->beginBatchSend();
    const int moved = value(SMD_MonProcMtrxOutMeterOrder, from);
    // Entries from to to from − 1 shift up one slot, then the moved entry lands at to. For
    // example, {A, B, C, D} with from 3 and to 1 becomes {A, D, B, C}. Each read is of a slot not
    // yet overwritten.
    if (to < from) {
        for (int i = from; i > to; --i)
            memAPI->setValue(SMD_MonProcMtrxOutMeterOrder, i, 0, value(SMD_MonProcMtrxOutMeterOrder, i - 1));
        memAPI->setValue(SMD_MonProcMtrxOutMeterOrder, to, 0, moved);
    } else {
        // Inserting before slot to lands the entry at to − 1, because its old slot closes up. For
        // example, {A, B, C, D} with from 0 and to 3 becomes {B, C, A, D}.
        for (int i = from; i < to - 1; ++i)
            memAPI->setValue(SMD_MonProcMtrxOutMeterOrder, i, 0, value(SMD_MonProcMtrxOutMeterOrder, i + 1));
        memAPI->setValue(SMD_MonProcMtrxOutMeterOrder, to - 1, 0, moved);
    }
    if (api != nullptr)
        api->endBatchSend();
}
