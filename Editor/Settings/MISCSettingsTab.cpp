#include "Settings/MISCSettingsTab.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QRegExp>
#include <QRegExpValidator>
#include <QThread>

#include "Controls/ColorPushButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ui_MISCSettingsTab.h"

namespace {

// 0 to 17 characters from the blank to the tilde: what a scene name or an
// output label item holds. Every beginning of an accepted text is accepted
// too, so a keystroke or paste that would leave the pattern is refused whole.
const QRegExp kLabelPattern(QStringLiteral("^[ !-~]{0,17}$"), Qt::CaseSensitive, QRegExp::RegExp);

constexpr int kScenes = SMD_SCENE_COUNT;
// Rows of both output columns: monitor-matrix and speaker-matrix outputs.
constexpr int kOutputs = SMD_MATRIX_OUT_COUNT;
static_assert(SMD_MATRIX_OUT_COUNT == SMD_SPEAKER_MATRIX_OUT_COUNT, "one row per output of both matrices");
// Cue and studio-speaker buses alike.
constexpr int kBuses = SMD_CUE_COUNT;
static_assert(SMD_CUE_COUNT == SMD_STUDIO_SPEAKER_COUNT, "one loop walks both bus kinds");
constexpr int kSpeakerSets = SMD_SPEAKER_SET_COUNT;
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
    installSceneListFilters();

    auto* validator = new QRegExpValidator(kLabelPattern, this);
    using RenameSlot = void (MISCSettingsTab::*)();
    const RenameSlot renames[kScenes] = {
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
    for (TextEditController* name : m_sceneNameEdits) {
        // The same room beside the text as the output labels have.
        name->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        name->setContentsMargins(4, 0, 4, 0);
        name->setValidator(validator);
    }
    for (int i = 0; i < kScenes; ++i)
        connect(m_sceneNameEdits[i], &TextEditController::valueUpdated, this, renames[i]);

    m_monitorMatrixOutTypeLabels = outputColumn<QLabel>(this, "m_pMonitorMatrixOut", "Type");
    fitLabelEditors(outputColumn<TextEditController>(this, "m_pMonitorMatrixOut", "Label"), validator);
    updateMonitorMatrixOutType();

    m_speakerMatrixOutSpeakerSetLabels = outputColumn<QLabel>(this, "m_pSpeakerMatrixOut", "SpeakerSet");
    fitLabelEditors(outputColumn<TextEditController>(this, "m_pSpeakerMatrixOut", "Label"), validator);
    updateSpeakerMatrixOutSpeakerSet();

    // Before the selector is connected: the stored rate is nobody's choice.
    ui.m_pSampleRateSelect->setValue(read(SMD_DevFsInfo, 0));

    // Before the registrations, so no notification from a worker thread is
    // emitted into an unconnected signal.
    connect(this, &MISCSettingsTab::_updateValue, this, &MISCSettingsTab::updateValue, Qt::QueuedConnection);
    connect(this, &MISCSettingsTab::_onUpdateList, this, &MISCSettingsTab::onUpdateList, Qt::QueuedConnection);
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
    connect(ui.m_pSampleRateSelect, &PullDownButtonController::valueUpdated, this,
            &MISCSettingsTab::updateSampleRate);
    connect(ui.m_pStore, &ColorPushButtonController::clicked, this, &MISCSettingsTab::onStore);

    updateSceneList();
    if (SceneManager* scenes = sceneManager())
        scenes->addSceneListObserver(this);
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
// Scene list

void MISCSettingsTab::installSceneListFilters()
{
    Ui_MISCSettingsTab& ui = *m_pUi;
    QWidget* const rows[kScenes] = {
        ui.m_pSceneWidget_1,  ui.m_pSceneWidget_2,  ui.m_pSceneWidget_3,  ui.m_pSceneWidget_4,
        ui.m_pSceneWidget_5,  ui.m_pSceneWidget_6,  ui.m_pSceneWidget_7,  ui.m_pSceneWidget_8,
        ui.m_pSceneWidget_9,  ui.m_pSceneWidget_10, ui.m_pSceneWidget_11, ui.m_pSceneWidget_12,
        ui.m_pSceneWidget_13, ui.m_pSceneWidget_14, ui.m_pSceneWidget_15, ui.m_pSceneWidget_16,
        ui.m_pSceneWidget_17, ui.m_pSceneWidget_18, ui.m_pSceneWidget_19, ui.m_pSceneWidget_20,
    };
    TextEditController* const names[kScenes] = {
        ui.m_pSceneNameEdit_1,  ui.m_pSceneNameEdit_2,  ui.m_pSceneNameEdit_3,  ui.m_pSceneNameEdit_4,
        ui.m_pSceneNameEdit_5,  ui.m_pSceneNameEdit_6,  ui.m_pSceneNameEdit_7,  ui.m_pSceneNameEdit_8,
        ui.m_pSceneNameEdit_9,  ui.m_pSceneNameEdit_10, ui.m_pSceneNameEdit_11, ui.m_pSceneNameEdit_12,
        ui.m_pSceneNameEdit_13, ui.m_pSceneNameEdit_14, ui.m_pSceneNameEdit_15, ui.m_pSceneNameEdit_16,
        ui.m_pSceneNameEdit_17, ui.m_pSceneNameEdit_18, ui.m_pSceneNameEdit_19, ui.m_pSceneNameEdit_20,
    };
    QLabel* const rates[kScenes] = {
        ui.m_pFsLabel_1,  ui.m_pFsLabel_2,  ui.m_pFsLabel_3,  ui.m_pFsLabel_4,  ui.m_pFsLabel_5,
        ui.m_pFsLabel_6,  ui.m_pFsLabel_7,  ui.m_pFsLabel_8,  ui.m_pFsLabel_9,  ui.m_pFsLabel_10,
        ui.m_pFsLabel_11, ui.m_pFsLabel_12, ui.m_pFsLabel_13, ui.m_pFsLabel_14, ui.m_pFsLabel_15,
        ui.m_pFsLabel_16, ui.m_pFsLabel_17, ui.m_pFsLabel_18, ui.m_pFsLabel_19, ui.m_pFsLabel_20,
    };
    for (int i = 0; i < kScenes; ++i) {
        m_sceneWidgets[i] = rows[i];
        m_sceneNameEdits[i] = names[i];
        m_fsLabels[i] = rates[i];
        rows[i]->installEventFilter(this);
    }
}

bool MISCSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < kScenes; ++i) {
        if (watched != m_sceneWidgets[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            m_selectedScene = i;
            updateSelectionFrame();
        } else if (event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The focus-in of the press has selected the row already. Should
            // it not have come (a window that does not take the focus), the
            // menu must still act on the row under the pointer.
            if (m_selectedScene != i) {
                m_selectedScene = i;
                updateSelectionFrame();
            }
            popupSceneMenu(static_cast<QMouseEvent*>(event));
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MISCSettingsTab::updateSelectionFrame()
{
    const QRect row = m_sceneWidgets[m_selectedScene]->geometry();
    Ui_MISCSettingsTab& ui = *m_pUi;
    for (QWidget* bar : {ui.m_pWhiteTopBar, ui.m_pWhiteLeftBar, ui.m_pWhiteRightBar})
        bar->move(bar->x(), row.top() - 2);
    ui.m_pWhiteBottomBar->move(ui.m_pWhiteBottomBar->x(), row.bottom() + 1);
}

void MISCSettingsTab::popupSceneMenu(QMouseEvent* event)
{
    SceneManager* scenes = sceneManager();
    if (scenes == nullptr)
        return;
    const bool copied = scenes->hasCopiedScene();
    const bool exists = scenes->getSceneInfo(m_selectedScene, nullptr, nullptr, nullptr);
    const bool locked = exists && scenes->isSceneLocked(m_selectedScene);

    QPointer<QMenu> menu = new QMenu(this);
    if (m_pEditorWindow != nullptr)
        menu->setFont(m_pEditorWindow->menuFont());
    auto add = [&menu, this](const char* text, bool enabled, void (MISCSettingsTab::*slot)()) {
        QAction* action = menu->addAction(QLatin1String(text));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add("Copy", exists, &MISCSettingsTab::scnCopy);
    add("Paste", copied, &MISCSettingsTab::scnPaste);
    add("Delete", exists, &MISCSettingsTab::scnDelete);
    add("Name Edit", exists && !locked, &MISCSettingsTab::scnRename);
    menu->exec(event->globalPos());
    delete menu.data();
}

bool MISCSettingsTab::ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

bool MISCSettingsTab::refusedWhileBusy()
{
    if (m_pEditorWindow == nullptr || (!m_pEditorWindow->isSynchronizing() && !m_pEditorWindow->isBusy()))
        return false;
    m_pEditorWindow->showBusyMessage();
    return true;
}

void MISCSettingsTab::onStore()
{
    SceneManager* scenes = sceneManager();
    if (scenes == nullptr)
        return;
    // The place the question names, whatever happens while it is open.
    const int place = m_selectedScene;
    if ((m_pEditorWindow == nullptr || m_pEditorWindow->storeConfirmation())
        && !ask(tr("Store to Scene %1?").arg(place + 1)))
        return;
    if (refusedWhileBusy())
        return;
    // The library reports the new scene itself (at once offline, once the
    // processor has stored it online); the list follows through onUpdateList.
    scenes->storeScene(place);
}

void MISCSettingsTab::scnCopy()
{
    if (SceneManager* scenes = sceneManager())
        scenes->copyScene(m_selectedScene);
}

void MISCSettingsTab::scnPaste()
{
    SceneManager* scenes = sceneManager();
    if (scenes == nullptr || !scenes->pasteScene(m_selectedScene))
        return;
    updateSceneList();
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->updateSceneName(-1);
}

void MISCSettingsTab::scnDelete()
{
    SceneManager* scenes = sceneManager();
    if (scenes == nullptr)
        return;
    const int place = m_selectedScene;
    if (!ask(tr("Delete Scene %1?").arg(place + 1)) || refusedWhileBusy())
        return;
    if (!scenes->deleteScene(place))
        return;
    updateSceneList();
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->updateSceneName(-1);
}

void MISCSettingsTab::scnRename()
{
    m_sceneNameEdits[m_selectedScene]->editStart();
}

void MISCSettingsTab::changedSceneName(int sceneIndex)
{
    SceneManager* scenes = sceneManager();
    if (scenes == nullptr || sceneIndex < 0 || sceneIndex >= kScenes)
        return;
    // A rebuild only shows what the library holds: handing that back would
    // mark the project modified, send the name to the processor and rewrite
    // a name that is no valid UTF-8.
    if (m_updatingList || m_updatingSceneList)
        return;
    const QString text = m_sceneNameEdits[sceneIndex]->string();
    std::string stored;
    const bool exists = scenes->getSceneInfo(sceneIndex, &stored, nullptr, nullptr);
    if (exists && text == QString::fromLocal8Bit(stored.data(), int(stored.size())))
        return;
    const QByteArray name = text.toUtf8();
    if (!scenes->renameScene(sceneIndex, std::string(name.constData(), std::size_t(name.size())))) {
        // A locked scene (its editor opens on a double-click) or an empty
        // place: the field shows again what the library holds.
        updateSceneList();
    }
    if (m_pEditorWindow != nullptr)
        m_pEditorWindow->updateSceneName(-1);
}

void MISCSettingsTab::onUpdateList()
{
    if (QThread::currentThread() != thread()) {
        emit _onUpdateList();
        return;
    }
    if (m_updatingList)
        return;
    m_updatingList = true;
    updateSceneList();
    m_updatingList = false;
}

void MISCSettingsTab::updateSceneList()
{
    if (m_updatingSceneList)
        return;
    // Also what keeps the name fields' changes below from committing.
    m_updatingSceneList = true;
    static const char* const kRateTexts[] = {"44.1", "48", "88.2", "96", "176.4", "192"};
    const int current = m_pEditorWindow != nullptr ? m_pEditorWindow->currentScene() : -1;
    if (SceneManager* scenes = sceneManager()) {
        for (int i = 0; i < kScenes; ++i) {
            std::string name;
            int fs = -1;
            bool locked = false;
            const bool exists = scenes->getSceneInfo(i, &name, &fs, &locked);
            TextEditController* field = m_sceneNameEdits[i];
            field->setString(exists ? QString::fromLocal8Bit(name.data(), int(name.size())) : QString());
            field->setEnabled(exists);
            const bool knownRate = exists && fs >= 0 && fs < int(sizeof kRateTexts / sizeof *kRateTexts);
            const QString rate = knownRate ? QLatin1String(kRateTexts[fs]) : QString();
            if (m_fsLabels[i]->text() != rate)
                m_fsLabels[i]->setText(rate);
            const QColor background(exists && i == current ? 0x019875 : 0x666666);
            QPalette palette = field->palette();
            if (palette.color(QPalette::Active, QPalette::Window) != background
                || palette.color(QPalette::Inactive, QPalette::Window) != background
                || palette.color(QPalette::Disabled, QPalette::Window) != background) {
                palette.setBrush(QPalette::All, QPalette::Window, QBrush(background));
                field->setPalette(palette);
            }
        }
    }
    m_updatingSceneList = false;
}

void MISCSettingsTab::refreshSceneList()
{
    updateSceneList();
    updateSelectionFrame();
}

// ---------------------------------------------------------------------------
// Sample rate

void MISCSettingsTab::updateSampleRate()
{
    PullDownButtonController* select = m_pUi->m_pSampleRateSelect;
    if (m_pMemAPI == nullptr)
        return;
    const int chosen = select->value();
    if (chosen == read(SMD_DevFsInfo, 0))
        return;
    int snapshots = 0;
    if (SceneManager* scenes = sceneManager()) {
        // The list holds the engine lock: it is gone before any box opens.
        if (std::unique_ptr<ISnapshotManager> list = scenes->snapshotManager())
            snapshots = list->snapshotCount();
    }
    const bool confirmed = snapshots == 0
        || QMessageBox::question(this, windowTitle(), tr("This operation will delete snapshots.\nContinue ?"),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Ok;
    if (confirmed && !refusedWhileBusy()) {
        m_pMemAPI->setValue(SMD_DevFsInfo, 0, 0, chosen);
        return;
    }
    // Back to the stored rate; the refresh that brings ends here at once.
    select->setValue(read(SMD_DevFsInfo, 0));
}
