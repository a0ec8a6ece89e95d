/*
 * Shows one speaker-matrix output's six-band EQ in a frameless popup and lets the user switch it
 * to another output in place. The constructor gathers the form's band controls into per-band
 * vectors, lays the graph over the grid and observes the rate and every output label. selectOutput
 * swaps the per-band type observers from the old output to the new one and moves the selector
 * while m_rebinding is set. It then readdresses the controls and rebinds the graph and the Q
 * knobs. Observer calls from other threads come back through the queued _updateValue signal, so
 * updateValue always does its work on the popup's thread.
 */
#include "Views/SpeakerManagementEqualizerPopup.h"

#include <QMouseEvent>
#include <QThread>

#include "Controls/KnobController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/PushButtonController.h"
#include "EditorFonts.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/SpeakerManagementEqualizerGraphWidget.h"
#include "Views/SpeakerManagementView.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

// Where the graph lies: its plot, inset by the margin, covers the form's grid
// from 20 Hz to 20 kHz and +20 dB to -20 dB.
const QRect kGraphGeometry(12, 35, 807, 259);
constexpr int kGraphMargin = 10;

// Same test as the view uses for its row count, so the selector lists as many outputs as the view
// shows rows.
bool isHalfRate(int fs) { return fs > 3; }

}  // namespace

// The view passes its veil as parent; Qt::Popup is what makes a press outside close the dialog.
SpeakerManagementEqualizerPopup::SpeakerManagementEqualizerPopup(QWidget* parent, SpeakerManagementView* view,
                                                                 IMemAPI* memAPI)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , m_ui(new Ui::SpeakerManagementEqualizerPopup)
    , m_view(view)
    , m_memAPI(memAPI)
{
    m_ui->setupUi(this);
    // The four vectors are indexed by band 0..5, which the accessors and updateQualityKnob rely
    // on; value() yields nullptr for a band outside that range.
    m_frequencyKnobs = {m_ui->m_pBand1FrequencyKnob, m_ui->m_pBand2FrequencyKnob, m_ui->m_pBand3FrequencyKnob,
                        m_ui->m_pBand4FrequencyKnob, m_ui->m_pBand5FrequencyKnob, m_ui->m_pBand6FrequencyKnob};
    m_gainKnobs = {m_ui->m_pBand1GainKnob, m_ui->m_pBand2GainKnob, m_ui->m_pBand3GainKnob,
                   m_ui->m_pBand4GainKnob, m_ui->m_pBand5GainKnob, m_ui->m_pBand6GainKnob};
    m_qualityKnobs = {m_ui->m_pBand1QualityKnob, m_ui->m_pBand2QualityKnob, m_ui->m_pBand3QualityKnob,
                      m_ui->m_pBand4QualityKnob, m_ui->m_pBand5QualityKnob, m_ui->m_pBand6QualityKnob};
    m_typeSelectors = {m_ui->m_pBand1Type, m_ui->m_pBand2Type, m_ui->m_pBand3Type,
                       m_ui->m_pBand4Type, m_ui->m_pBand5Type, m_ui->m_pBand6Type};

    // Made after the form, so it lies over the grid panels.
    m_graph = new SpeakerManagementEqualizerGraphWidget(this, memAPI, true, true, kGraphMargin);
    m_graph->setGeometry(kGraphGeometry);

    EditorWindow::setMemAPIRecursive(this, memAPI);
    EditorFonts::install(this);

    if (m_memAPI != nullptr) {
        // Type observers are not added here: selectOutput adds them for the current output only,
        // so at most kBands of them exist at a time.
        m_memAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
        for (int x = 0; x < kOutputs; ++x)
            m_memAPI->addObserver(this, SMD_SpProcMtrxOutLabel, x, 0);
    }

    m_ui->m_pTitleBar->installEventFilter(this);

    // valueUpdated also fires when the popup moves the selector itself; updateNumber ignores those
    // reports through m_rebinding.
    connect(m_ui->m_pSpeakerMatrixOutputSelect, &PullDownButtonController::valueUpdated, this,
            &SpeakerManagementEqualizerPopup::updateNumber);
    // Queued, so a value change reported on another thread re-enters updateValue on this object's
    // thread.
    connect(this, &SpeakerManagementEqualizerPopup::_updateValue, this,
            qOverload<int, int, int>(&SpeakerManagementEqualizerPopup::updateValue), Qt::QueuedConnection);
}

SpeakerManagementEqualizerPopup::~SpeakerManagementEqualizerPopup()
{
    if (m_memAPI != nullptr) {
        // m_currentOutput >= 0 means selectOutput added type observers for that output, and only
        // then are they removed.
        if (m_currentOutput >= 0)
            observeTypes(m_currentOutput, false);
        for (int x = 0; x < kOutputs; ++x)
            m_memAPI->removeObserver(this, SMD_SpProcMtrxOutLabel, x, 0);
        m_memAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
    delete m_ui;
}

QWidget* SpeakerManagementEqualizerPopup::titleBar() const { return m_ui->m_pTitleBar; }
QAbstractButton* SpeakerManagementEqualizerPopup::closeButton() const { return m_ui->m_pCloseButton; }
PullDownButtonController* SpeakerManagementEqualizerPopup::outputSelector() const
{
    return m_ui->m_pSpeakerMatrixOutputSelect;
}
KnobController* SpeakerManagementEqualizerPopup::frequencyKnob(int band) const { return m_frequencyKnobs.value(band); }
KnobController* SpeakerManagementEqualizerPopup::gainKnob(int band) const { return m_gainKnobs.value(band); }
KnobController* SpeakerManagementEqualizerPopup::qualityKnob(int band) const { return m_qualityKnobs.value(band); }
PullDownButtonController* SpeakerManagementEqualizerPopup::typeSelector(int band) const
{
    return m_typeSelectors.value(band);
}

void SpeakerManagementEqualizerPopup::observeTypes(int output, bool add)
{
    if (m_memAPI == nullptr)
        return;
    for (int y = 0; y < kBands; ++y) {
        if (add)
            m_memAPI->addObserver(this, SMD_SpProcMtrxOutEqType, output, y);
        else
            m_memAPI->removeObserver(this, SMD_SpProcMtrxOutEqType, output, y);
    }
}

void SpeakerManagementEqualizerPopup::updateOutputList()
{
    const int fs = m_memAPI != nullptr ? m_memAPI->getValue(SMD_DevFsInfo, 0, 0, nullptr) : 0;
    // With no memory API fs is 0, which gives the full kOutputs list.
    const int count = isHalfRate(fs) ? 16 : kOutputs;
    m_hiddenCount = 0;
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        // Locked rows are counted but get no entry: with 4 locked rows, entry 0 reads "5. …" and
        // m_hiddenCount is 4.
        if (m_view != nullptr && m_view->isRowLocked(i, false)) {
            ++m_hiddenCount;
            continue;
        }
        entries.append(QString::number(i + 1) + QLatin1String(". ")
                       + AbstractMenuModule::speakerMatrixOutName(i, m_memAPI, false));
    }
    PullDownButtonController* selector = m_ui->m_pSpeakerMatrixOutputSelect;
    // Saved and restored rather than cleared, so a caller that already set the flag keeps it.
    const bool wasRebinding = m_rebinding;
    m_rebinding = true;
    selector->setMinimumValue(0);
    selector->setTextList(entries);  // the range becomes 0 to entries - 1
    m_rebinding = wasRebinding;
}

void SpeakerManagementEqualizerPopup::selectOutput(int output)
{
    // Without this return, selecting the same output again would add its type observers a second
    // time.
    if (output == m_currentOutput)
        return;
    if (m_currentOutput >= 0)
        observeTypes(m_currentOutput, false);
    m_currentOutput = output;

    const bool wasRebinding = m_rebinding;
    m_rebinding = true;
    // An output inside the locked block, or -1, has no entry, so the selector keeps its value.
    // Example: with 4 hidden, output 6 sets entry 2.
    if (output >= m_hiddenCount)
        m_ui->m_pSpeakerMatrixOutputSelect->setValue(output - m_hiddenCount);
    EditorWindow::setSubtreeAddressX(this, output);
    m_rebinding = wasRebinding;

    if (output >= 0) {
        m_graph->setOutput(output);
        for (int y = 0; y < kBands; ++y) {
            // updateQualityKnob reads m_currentOutput, which must already hold the new output.
            updateQualityKnob(y);
            if (m_memAPI != nullptr)
                m_memAPI->addObserver(this, SMD_SpProcMtrxOutEqType, output, y);
        }
    }
}

void SpeakerManagementEqualizerPopup::updateNumber()
{
    // Rebinding moves the selector's value and refreshes every control, the
    // selector among them: only a choice of the user switches the output.
    if (m_rebinding)
        return;
    const int output = m_ui->m_pSpeakerMatrixOutputSelect->value() + m_hiddenCount;
    selectOutput(output);
    if (m_view != nullptr)
        m_view->setCurrentRow(output);
}

void SpeakerManagementEqualizerPopup::updateQualityKnob(int band)
{
    if (m_currentOutput < 0 || band < 0 || band >= kBands || m_memAPI == nullptr)
        return;
    const int type = m_memAPI->getValue(SMD_SpProcMtrxOutEqType, m_currentOutput, band, nullptr);
    if (type != 0 && type != 1)
        return;
    // Type 0 binds the per-band peak Q. Type 1 on band 0 or 5 binds the shelf Q, element 0 or 1.
    // Type 1 on a middle band binds the notch Q at band - 1, so band 3 uses notch element 2.
    const bool outer = band == 0 || band == kBands - 1;
    int item = SMD_SpProcMtrxOutEqQPeak;
    int element = band;
    if (type == 1 && outer) {
        item = SMD_SpProcMtrxOutEqQShelv;
        element = band == 0 ? 0 : 1;
    } else if (type == 1) {
        item = SMD_SpProcMtrxOutEqQNotch;
        element = band - 1;
    }
    KnobController* q = m_qualityKnobs[band];
    q->setAddress(item);
    q->setAddressY(element);
    // A notch has no gain; the shelves of the outer bands keep theirs.
    if (!outer)
        m_gainKnobs[band]->setVisible(type == 0);
}

void SpeakerManagementEqualizerPopup::updateValue(int address, int addressX, int addressY)
{
    // Called from another thread: forward through the queued signal and do nothing here.
    if (thread() != QThread::currentThread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    if (address == SMD_SpProcMtrxOutLabel) {
        updateOutputList();
    } else if (address == SMD_SpProcMtrxOutEqType) {
        // A queued change may arrive after the popup moved to another output.
        if (addressX == m_currentOutput)
            updateQualityKnob(addressY);
    } else if (address == SMD_DevFsInfo) {
        // The view deletes the popup once the close hides it.
        close();
    }
}

// A left press records the global cursor and window positions, and moves shift the window by the
// cursor's offset: press at (500,300) with the window at (100,80), then move to (520,310), puts it
// at (120,90). The drag only moves after a press on the title bar, because m_dragSource must
// match.
bool SpeakerManagementEqualizerPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->m_pTitleBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragSource = watched;
                m_pressPosition = mouse->globalPos();
                m_windowPositionAtPress = pos();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_dragSource = nullptr;
                return true;
            }
            break;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if ((mouse->buttons() & Qt::LeftButton) && m_dragSource == watched) {
                move(m_windowPositionAtPress + (mouse->globalPos() - m_pressPosition));
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
