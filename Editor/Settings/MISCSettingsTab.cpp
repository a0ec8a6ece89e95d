#include "Settings/MISCSettingsTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>

#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ui_MISCSettingsTab.h"

namespace {

// 0 to 17 characters from the blank to the tilde: what a scene name or an
// output label item holds. Every beginning of an accepted text is accepted
// too, so a keystroke or paste that would leave the pattern is refused whole.
const QRegExp kLabelPattern(QStringLiteral("^[ !-~]{0,17}$"), Qt::CaseSensitive, QRegExp::RegExp);

constexpr int kOutputs = 32;
constexpr int kBuses = 8;
constexpr int kSpeakerSets = 4;
// Above this sample-rate index the matrices have 16 channels.
constexpr int kLastFullRate = 3;

// The widgets of one column of output rows, output 1 first; rows 17 to 32 sit
// in a container of their own.
template <class T>
QList<T*> outputColumn(QWidget* page, const char* prefix, const char* kind)
{
    QList<T*> column;
    for (int n = 1; n <= kOutputs; ++n)
        column << page->findChild<T*>(QStringLiteral("%1%2%3").arg(QLatin1String(prefix)).arg(n).arg(
                      QLatin1String(kind)));
    return column;
}

void fitLabelEditors(const QList<TextEditController*>& editors, QValidator* validator)
{
    for (TextEditController* editor : editors) {
        // The text area reaches one pixel beyond the field at top and bottom;
        // margins that respect the (empty) safe area would be clamped to zero.
        editor->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        editor->setContentsMargins(4, -1, 4, -1);
        editor->setValidator(validator);
    }
}

} // namespace

MISCSettingsTab::MISCSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_MISCSettingsTab)
    , m_pEditorWindow(editorWindow)
    , m_pMemAPI(memAPI)
{
    Ui_MISCSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    auto* validator = new QRegExpValidator(kLabelPattern, this);
    TextEditController* const names[20] = {
        ui.m_pSceneNameEdit_1,  ui.m_pSceneNameEdit_2,  ui.m_pSceneNameEdit_3,  ui.m_pSceneNameEdit_4,
        ui.m_pSceneNameEdit_5,  ui.m_pSceneNameEdit_6,  ui.m_pSceneNameEdit_7,  ui.m_pSceneNameEdit_8,
        ui.m_pSceneNameEdit_9,  ui.m_pSceneNameEdit_10, ui.m_pSceneNameEdit_11, ui.m_pSceneNameEdit_12,
        ui.m_pSceneNameEdit_13, ui.m_pSceneNameEdit_14, ui.m_pSceneNameEdit_15, ui.m_pSceneNameEdit_16,
        ui.m_pSceneNameEdit_17, ui.m_pSceneNameEdit_18, ui.m_pSceneNameEdit_19, ui.m_pSceneNameEdit_20,
    };
    using RenameSlot = void (MISCSettingsTab::*)();
    const RenameSlot renames[20] = {
        &MISCSettingsTab::changedSceneName1,  &MISCSettingsTab::changedSceneName2,
        &MISCSettingsTab::changedSceneName3,  &MISCSettingsTab::changedSceneName4,
        &MISCSettingsTab::changedSceneName5,  &MISCSettingsTab::changedSceneName6,
        &MISCSettingsTab::changedSceneName7,  &MISCSettingsTab::changedSceneName8,
        &MISCSettingsTab::changedSceneName9,  &MISCSettingsTab::changedSceneName10,
        &MISCSettingsTab::changedSceneName11, &MISCSettingsTab::changedSceneName12,
        &MISCSettingsTab::changedSceneName13, &MISCSettingsTab::changedSceneName14,
        &MISCSettingsTab::changedSceneName15, &MISCSettingsTab::changedSceneName16,
        &MISCSettingsTab::changedSceneName17, &MISCSettingsTab::changedSceneName18,
        &MISCSettingsTab::changedSceneName19, &MISCSettingsTab::changedSceneName20,
    };
    for (int i = 0; i < 20; ++i)
        names[i]->setValidator(validator);
    for (int i = 0; i < 20; ++i)
        connect(names[i], &TextEditController::valueUpdated, this, renames[i]);

    m_monitorMatrixOutTypeLabels = outputColumn<QLabel>(this, "m_pMonitorMatrixOut", "Type");
    fitLabelEditors(outputColumn<TextEditController>(this, "m_pMonitorMatrixOut", "Label"), validator);
    updateMonitorMatrixOutType();

    m_speakerMatrixOutSpeakerSetLabels = outputColumn<QLabel>(this, "m_pSpeakerMatrixOut", "SpeakerSet");
    fitLabelEditors(outputColumn<TextEditController>(this, "m_pSpeakerMatrixOut", "Label"), validator);
    updateSpeakerMatrixOutSpeakerSet();

    // Before the registrations, so no notification from a worker thread is
    // emitted into an unconnected signal.
    connect(this, &MISCSettingsTab::_updateValue, this, &MISCSettingsTab::updateValue, Qt::QueuedConnection);
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->addObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kBuses; ++x)
            m_pMemAPI->addObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kBuses; ++x)
            m_pMemAPI->addObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
        for (int x = 0; x < kSpeakerSets; ++x) {
            m_pMemAPI->addObserver(this, SMD_SpProcFormat, x, 0);
            m_pMemAPI->addObserver(this, SMD_SpProcProcess, x, 0);
        }
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
    }
}

MISCSettingsTab::~MISCSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr) {
        m_pMemAPI->removeObserver(this, SMD_MonMtrxMainMonOutFormat, 0, 0);
        for (int x = 0; x < kBuses; ++x)
            m_pMemAPI->removeObserver(this, SMD_MonMtrxCueOutFormat, x, 0);
        for (int x = 0; x < kBuses; ++x)
            m_pMemAPI->removeObserver(this, SMD_MonMtrxSlsOutFormat, x, 0);
        for (int x = 0; x < kSpeakerSets; ++x) {
            m_pMemAPI->removeObserver(this, SMD_SpProcFormat, x, 0);
            m_pMemAPI->removeObserver(this, SMD_SpProcProcess, x, 0);
        }
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
    if (SceneManager* scenes = sceneManager())
        scenes->removeSceneListObserver(this);
}

int MISCSettingsTab::read(int item, int x) const
{
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

SceneManager* MISCSettingsTab::sceneManager() const
{
    auto* api = dynamic_cast<RDQ4MemAPI*>(m_pMemAPI);
    return api != nullptr ? api->getSceneManager() : nullptr;
}

// ---------------------------------------------------------------------------
// Observation

void MISCSettingsTab::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // Every instance of an item refreshes its whole list: outputs follow one
    // another, so one bus or set moves all that come after it.
    switch (address) {
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
        updateMonitorMatrixOutType();
        break;
    case SMD_SpProcFormat:
    case SMD_SpProcProcess:
        updateSpeakerMatrixOutSpeakerSet();
        break;
    case SMD_DevFsInfo: {
        const int rate = read(SMD_DevFsInfo, 0);
        m_pUi->m_pSampleRateSelect->setValue(rate);
        m_pUi->m_pMonitorMatrixOut17To32->setVisible(rate <= kLastFullRate);
        m_pUi->m_pSpeakerMatrixOut17To32->setVisible(rate <= kLastFullRate);
        break;
    }
    default:
        break;
    }
}

void MISCSettingsTab::onRecalled(int)
{
}

// ---------------------------------------------------------------------------
// Output labels

void MISCSettingsTab::updateMonitorMatrixOutType()
{
    // Outputs are taken in order: the main monitor's channels, the cue buses,
    // the studio-speaker buses, then AUX. What passes output 32 is counted
    // but shown nowhere.
    int output = 0;
    auto place = [this, &output](const QString& text) {
        if (output < m_monitorMatrixOutTypeLabels.size())
            m_monitorMatrixOutTypeLabels[output]->setText(text);
        ++output;
    };
    const int mainMonitor = read(SMD_MonMtrxMainMonOutFormat, 0);
    for (int k = 1; k <= mainMonitor && output < kOutputs; ++k)
        place(QString::asprintf("Main Monitor %02d", k));
    struct Bus {
        int item;
        const char* mono;
        const char* left;
        const char* right;
    };
    const Bus buses[] = {
        {SMD_MonMtrxCueOutFormat, "Cue %d (Mono)", "Cue %d - L", "Cue %d - R"},
        {SMD_MonMtrxSlsOutFormat, "STU %d (Mono)", "STU %d - L", "STU %d - R"},
    };
    for (const Bus& bus : buses) {
        for (int j = 1; j <= kBuses; ++j) {
            // Any other format takes no output and leaves no gap.
            const int format = read(bus.item, j - 1);
            if (format == 1) {
                place(QString::asprintf(bus.mono, j));
            } else if (format == 2) {
                place(QString::asprintf(bus.left, j));
                place(QString::asprintf(bus.right, j));
            }
        }
    }
    for (int k = 1; output < kOutputs; ++k)
        place(QString::asprintf("AUX %02d", k));
}

void MISCSettingsTab::updateSpeakerMatrixOutSpeakerSet()
{
    // Sets with their Matrix switch on take consecutive outputs, A first; the
    // set that passes output 32 is cut there.
    static const char* const kLetters[kSpeakerSets] = {"A", "B", "C", "D"};
    const int rows = m_speakerMatrixOutSpeakerSetLabels.size();
    int next = 0;
    for (int set = 0; set < kSpeakerSets; ++set) {
        if (read(SMD_SpProcProcess, set) == 0)
            continue;
        const int channels = read(SMD_SpProcFormat, set);
        for (int k = 0; k < channels && next < rows; ++k)
            m_speakerMatrixOutSpeakerSetLabels[next++]->setText(QLatin1String(kLetters[set]));
    }
    for (; next < rows; ++next)
        m_speakerMatrixOutSpeakerSetLabels[next]->setText(QString());
}

// ---------------------------------------------------------------------------
// Scene list and sample rate: not built yet

void MISCSettingsTab::updateSceneList()
{
    ++m_updateSceneListCount;
}

void MISCSettingsTab::refreshSceneList()
{
    ++m_refreshSceneListCount;
}

void MISCSettingsTab::onUpdateList()
{
}

void MISCSettingsTab::changedSceneName(int)
{
}

void MISCSettingsTab::onStore()
{
}

void MISCSettingsTab::scnCopy()
{
}

void MISCSettingsTab::scnPaste()
{
}

void MISCSettingsTab::scnDelete()
{
}

void MISCSettingsTab::scnRename()
{
}

void MISCSettingsTab::updateSampleRate()
{
}
