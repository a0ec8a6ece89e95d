#include "Settings/SystemSettingsTab.h"

#include <QThread>

#include "Controls/TextLabelController.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_SystemSettingsTab.h"

namespace {

constexpr int kStudioSpeakers = SMD_STUDIO_SPEAKER_COUNT;
constexpr int kChannels = SMD_CHANNEL_COUNT;
// Sample-rate indexes up to which the processor has these rows and ports.
constexpr int kLastRateOfChannels5To8 = 3;
constexpr int kLastRateOfDante17To32 = 3;
constexpr int kLastRateOfDante33To64 = 1;

} // namespace

SystemSettingsTab::SystemSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SystemSettingsTab)
    , m_pEditorWindow(editorWindow)
    , m_pMemAPI(memAPI)
{
    Ui_SystemSettingsTab& ui = *m_pUi;
    ui.setupUi(this);

    // The port labels draw their text from x 4 to 123 and one pixel beyond the
    // cell above and below, so the text stays centred on the cell. Margins
    // that respect the (empty) safe area would be clamped to zero.
    for (TextLabelController* label : findChildren<TextLabelController*>()) {
        label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        label->setContentsMargins(4, -1, 4, -1);
    }

    const QString grid = QStringLiteral("m_pStudioListenSpeakerAutoMute");
    for (int j = 1; j <= kStudioSpeakers; ++j) {
        m_slsLabelList << findChild<QWidget*>(grid + QStringLiteral("Sls%1Label").arg(j));
        QList<QWidget*> bases;
        QList<QWidget*> buttons;
        for (int c = 1; c <= kChannels; ++c) {
            const QString cell = grid + QStringLiteral("Channel%1Sls%2").arg(c).arg(j);
            bases << findChild<QWidget*>(cell + QStringLiteral("Base"));
            buttons << findChild<QWidget*>(cell + QStringLiteral("Button"));
        }
        m_slsBaseList << bases;
        m_slsButtonList << buttons;
    }

    // Before the registrations, so no notification from a worker thread is
    // emitted into an unconnected signal.
    connect(this, &SystemSettingsTab::_updateValue, this, &SystemSettingsTab::updateValue, Qt::QueuedConnection);
    // Each column is read after its registration: a change that lands in
    // between is then either read here or notified.
    for (int j = 0; j < kStudioSpeakers; ++j) {
        if (m_pMemAPI != nullptr)
            m_pMemAPI->addObserver(this, SMD_MonMtrxSlsOutFormat, j, 0);
        updateSlsColumn(j);
    }
    if (m_pMemAPI != nullptr)
        m_pMemAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
}

SystemSettingsTab::~SystemSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr) {
        for (int j = 0; j < kStudioSpeakers; ++j)
            m_pMemAPI->removeObserver(this, SMD_MonMtrxSlsOutFormat, j, 0);
        m_pMemAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
    }
}

int SystemSettingsTab::read(int item, int x) const
{
    // A failed read gives 0, as a page without parameter API does.
    return m_pMemAPI != nullptr ? m_pMemAPI->getValue(item, x, 0) : 0;
}

void SystemSettingsTab::updateSlsColumn(int sls)
{
    if (unsigned(sls) >= unsigned(kStudioSpeakers))
        return;
    // A studio speaker output without a format has no channels to mute. Its
    // check boxes only hide: they stay bound and keep their values.
    const bool on = read(SMD_MonMtrxSlsOutFormat, sls) > 0;
    m_slsLabelList[sls]->setEnabled(on);
    for (int row = 0; row < kChannels; ++row) {
        m_slsBaseList[sls][row]->setEnabled(on);
        m_slsButtonList[sls][row]->setVisible(on);
    }
}

void SystemSettingsTab::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    if (address == SMD_MonMtrxSlsOutFormat) {
        updateSlsColumn(addressX);
    } else if (address == SMD_DevFsInfo) {
        // Read now, on the GUI thread: after a hop this is the latest rate.
        const int rate = read(SMD_DevFsInfo, 0);
        m_pUi->m_pStudioListenSpeakerAutoMuteChannel5To8->setVisible(rate <= kLastRateOfChannels5To8);
        m_pUi->m_pDanteOut17To32->setVisible(rate <= kLastRateOfDante17To32);
        m_pUi->m_pDanteOut33To64->setVisible(rate <= kLastRateOfDante33To64);
    }
}
