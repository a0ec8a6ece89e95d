/*
 * Builds and runs the editor's main window. The constructor creates the generated UI, the eight
 * views, the meter section and the device dialog. It then restores the stored settings, wires the
 * keyboard shortcuts and the queued thread hops, and registers the window as an observer of the
 * device and memory. One value in the view button group decides which view is visible. An event
 * filter drags the frameless window by its title bar and paints the alarm icon. Closing is refused
 * while the processor is gated, and otherwise goes through maybeSave.
 */
#include "EditorWindow.h"

#include "ui_EditorWindow.h"

#include "EditorResources.h"

#include "SelectDeviceDialog.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/InformationView.h"
#include "Views/MainView.h"
#include "Views/MeterSection.h"
#include "Views/MonitorMatrixView.h"
#include "Views/PatchView.h"
#include "Views/SettingsView.h"
#include "Views/SpeakerManagementView.h"
#include "Views/SpeakerMatrixView.h"
#include "Views/SubView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The five alarm images, loaded in this order into m_alarmPixmaps, so index i of this table is
// index i of that array.
const char* const kAlarmImages[5] = {
    ":/Editor/Images/icon_Fan_stop.png",     ":/Editor/Images/icon_Low_Battery.png",
    ":/Editor/Images/icon_System_Error.png", ":/Editor/Images/icon_Dante_Error.png",
    ":/Editor/Images/icon_Power_Error.png",
};

// Decorative colours of the frame.
const QColor kWindowColor(0x33, 0x36, 0x3b);
const QColor kTitleBarColor(0x2b, 0x2e, 0x33);
const QColor kSeparatorColor(0x1b, 0x1d, 0x21);
const QColor kAccentColor(0x01, 0x98, 0x75);
// Partly see-through black, shared by the title-bar cover and the view cover.
const QColor kMaskColor(0, 0, 0, 192);
const QColor kEmergencyColor(0xc0, 0x1c, 0x1c);

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

EditorWindow::EditorWindow(IMemAPI* memAPI, SCPDeviceManager* deviceManager)
    : QWidget(nullptr)
    , m_ui(new Ui::EditorWindow)
    , m_memAPI(memAPI)
    , m_deviceManager(deviceManager)
{
    // Called before any ':/' image below is loaded.
    initEditorResources();
    // A per-user store in the platform's native format; ensurePrivateSettingsFile runs on it
    // before anything is read from it.
    m_settings.reset(new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvan"),
                                   QStringLiteral("RDQ4 Editor")));
    ensurePrivateSettingsFile();
    // An image that fails to load gives a null pixmap, which the alarm-icon painting in
    // eventFilter skips.
    for (int i = 0; i < 5; ++i)
        m_alarmPixmaps[i] = QPixmap(QString::fromLatin1(kAlarmImages[i]));

    // Without the platform frame, the window draws its own title bar, and eventFilter does the
    // dragging.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    m_ui->setupUi(this);
    // These widgets start hidden and are shown only when the state calls for them.
    m_ui->m_pEmergencyModeLabel->hide();
    m_ui->m_pAlarmIcon->hide();
    m_ui->m_pTitleBarMask->hide();
    m_ui->m_pViewMask->hide();
    // This needs the widgets made by setupUi, so it must come after it.
    applyPalette();

    // Both blink timers tick every 500 ms once they are started; their timeouts are connected
    // further down.
    m_emergencyBlinkTimer = new QTimer(this);
    m_emergencyBlinkTimer->setInterval(500);
    m_alarmBlinkTimer = new QTimer(this);
    m_alarmBlinkTimer->setInterval(500);

    // The views are built in the order of their view() indices 0..7, and each one starts hidden;
    // updateView shows the one that is selected.
    m_pMainView = new MainView(this, memAPI);
    m_pSubView = new SubView(this, memAPI);
    m_pMonitorMatrixView = new MonitorMatrixView(this, memAPI);
    m_pSpeakerMatrixView = new SpeakerMatrixView(this, memAPI);
    m_pSpeakerManagementView = new SpeakerManagementView(this, memAPI);
    m_pPatchView = new PatchView(this, memAPI);
    m_pSettingsView = new SettingsView(this, memAPI);
    m_pInformationView = new InformationView(this, memAPI);

    m_pSelectDeviceDialog = new SelectDeviceDialog(this, memAPI, deviceManager);
    m_pSelectDeviceDialog->hide();

    // The meter section uses the same offset as the views, and updateView shows it only for views
    // 0 and 1.
    m_pMeterSection = new MeterSection(this, this, memAPI);
    m_pMeterSection->move(0, 34);
    // The meter section was created after the view cover, so it would stack above it; raising the
    // cover keeps it on top.
    m_ui->m_pViewMask->raise();

    // The fonts go on last, once every child exists, so the views and the dialog get them too.
    EditorFonts::load();
    EditorFonts::install(this);

    readSettings();

    // This runs after all children are built, so every object in the tree gets the API.
    setMemAPIRecursive(this, memAPI);
    // m_currentView starts at -1, so this first call always shows the view of the group's value
    // when that value is in 0..7.
    updateView();

    if (m_settings->contains(QStringLiteral("InterfaceAddress")))
        m_pSelectDeviceDialog->selectInterfaceByAddress(m_settings->value(QStringLiteral("InterfaceAddress")).toString());

    // createActions reads the user type from the store, so it needs the settings read above.
    createActions();
    // The title bar and its cover handle dragging; the alarm icon handles painting and
    // double-clicks.
    m_ui->m_pTitleBarMask->installEventFilter(this);
    m_ui->m_pTitleBar->installEventFilter(this);
    m_ui->m_pAlarmIcon->installEventFilter(this);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &EditorWindow::focusWindowChange);
    connect(m_ui->m_pFileButton, &QPushButton::clicked, this, &EditorWindow::openFileMenu);
    connect(m_ui->m_pFileLabel, &QPushButton::clicked, this, &EditorWindow::selectSceneMenu);
    connect(m_ui->m_pSelectDeviceButton, &QPushButton::clicked, this, &EditorWindow::selectDevice);
    connect(m_ui->m_pViewButtonGroup, &ButtonGroupController::valueUpdated, this, &EditorWindow::updateView);
    connect(m_emergencyBlinkTimer, &QTimer::timeout, this, &EditorWindow::blinkEmergencyMode);
    connect(m_alarmBlinkTimer, &QTimer::timeout, this, &EditorWindow::blinkAlarm);
    // Queued, so updateAlarm runs from the event loop and not inside the code that emits the
    // signal.
    connect(this, &EditorWindow::alarmUpdated, this, &EditorWindow::updateAlarm, Qt::QueuedConnection);

    // The queued hops must exist before the observers are registered below, or a notification that
    // arrives at once from a worker thread would reach no slot.
    connectThreadHops();
    registerStatusObservers(true);

    if (m_memAPI != nullptr) {
        m_memAPI->addObserver(this, SMD_DevSceneRecentNum, 0, 0);
        m_memAPI->addObserver(this, SMD_DevSystemAlarm, 0, 0);
    }
    // With any other API, m_projectFiles stays on m_unavailableProjectFiles, which fails every
    // open and save.
    if (auto* api = dynamic_cast<RDQ4MemAPI*>(m_memAPI)) {
        m_sceneManager = api->getSceneManager();
        if (m_sceneManager != nullptr)
            m_sceneManager->addSceneListObserver(this);
        m_ownProjectFiles.reset(new SerializerProjectFileAccess(*api));
        m_projectFiles = m_ownProjectFiles.get();
    }
    // -1 is the same value m_currentScene starts with.
    updateSceneName(-1);
}

EditorWindow::~EditorWindow()
{
    // Links and discovery end first: a link closing later would still report
    // to the observers removed below.
    m_closing = true;
    m_pSelectDeviceDialog->shutDown();
    // The observers are removed in the reverse order of their registration.
    registerStatusObservers(false);
    if (m_memAPI != nullptr) {
        m_memAPI->removeObserver(this, SMD_DevSystemAlarm, 0, 0);
        m_memAPI->removeObserver(this, SMD_DevSceneRecentNum, 0, 0);
    }
    if (m_sceneManager != nullptr)
        m_sceneManager->removeSceneListObserver(this);
    // The position and interface address are stored here; readSettings and the constructor read
    // them back at the next start.
    storeSetting(QStringLiteral("WindowPositionX"), pos().x());
    storeSetting(QStringLiteral("WindowPositionY"), pos().y());
    storeSetting(QStringLiteral("InterfaceAddress"), m_pSelectDeviceDialog->interfaceAddress());
    // eventFilter checks m_ui, so once it is reset, events that arrive while the children are
    // being torn down go straight to the base class.
    m_ui.reset();
}

void EditorWindow::applyPalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColor);
    pal.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    pal.setColor(QPalette::Button, QColor(0x3a, 0x3e, 0x45));
    pal.setColor(QPalette::ButtonText, QColor(0xc8, 0xc8, 0xc8));
    pal.setColor(QPalette::Base, QColor(0x1f, 0x22, 0x26));
    pal.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    pal.setColor(QPalette::Highlight, kAccentColor);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x6e, 0x75));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x6e, 0x75));
    setPalette(pal);
    // The frameless window paints its own background with the Window colour.
    setAutoFillBackground(true);

    // Sets a widget's Window colour and turns on auto-fill, so the widget paints that colour
    // behind its children.
    auto fill = [](QWidget* w, const QColor& colour) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    fill(m_ui->m_pTitleBar, kTitleBarColor);
    // Only direct children of the title bar whose name is m_pSeparator followed by digits match;
    // m_pSeparator1 matches, while m_pSeparatorA and nested widgets do not.
    for (QWidget* separator : m_ui->m_pTitleBar->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^m_pSeparator\\d+$")),
                                                                          Qt::FindDirectChildrenOnly))
        fill(separator, kSeparatorColor);
    fill(m_ui->m_pEmergencyModeLabel, kEmergencyColor);
    fill(m_ui->m_pTitleBarMask, kMaskColor);
    fill(m_ui->m_pViewMask, kMaskColor);

    // Only the message label's text colour changes; its background is left as it is.
    QPalette message = m_ui->m_pMessageLabel->palette();
    message.setColor(QPalette::WindowText, Qt::white);
    m_ui->m_pMessageLabel->setPalette(message);
}

void EditorWindow::createActions()
{
    // Pairs a key sequence with the member slot it triggers, so the view shortcuts can be built in
    // one loop.
    struct Shortcut {
        QKeySequence keys;
        void (EditorWindow::*slot)();
    };
    m_newAction = new QAction(this);
    m_openAction = new QAction(this);
    m_saveAction = new QAction(this);
    connect(m_newAction, &QAction::triggered, this, &EditorWindow::fileNew);
    connect(m_openAction, &QAction::triggered, this, &EditorWindow::fileOpen);
    connect(m_saveAction, &QAction::triggered, this, &EditorWindow::fileSave);
    // The user type is read once here: only an Administrator gets the Ctrl+N/O/S shortcuts, and
    // every other type gets an empty sequence.
    const bool administrator = userType() == Administrator;
    m_newAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_N) : QKeySequence());
    m_openAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_O) : QKeySequence());
    m_saveAction->setShortcut(administrator ? QKeySequence(Qt::CTRL | Qt::Key_S) : QKeySequence());
    // Shortcuts of actions added to the window fire while it has focus, even though no menu shows
    // them.
    addAction(m_newAction);
    addAction(m_openAction);
    addAction(m_saveAction);

    // Ctrl+1..Ctrl+8 select views 0..7 through selectViewIfAllowed, so a disabled tab or a gated
    // processor blocks them just as it blocks a click.
    const Shortcut shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), &EditorWindow::selectMainView},
        {QKeySequence(Qt::CTRL | Qt::Key_2), &EditorWindow::selectSubView},
        {QKeySequence(Qt::CTRL | Qt::Key_3), &EditorWindow::selectMonitorMatrixView},
        {QKeySequence(Qt::CTRL | Qt::Key_4), &EditorWindow::selectSpeakerMatrixView},
        {QKeySequence(Qt::CTRL | Qt::Key_5), &EditorWindow::selectSpeakerManagementView},
        {QKeySequence(Qt::CTRL | Qt::Key_6), &EditorWindow::selectPatchView},
        {QKeySequence(Qt::CTRL | Qt::Key_7), &EditorWindow::selectSettingsView},
        {QKeySequence(Qt::CTRL | Qt::Key_8), &EditorWindow::selectInformationView},
        {QKeySequence(Qt::CTRL | Qt::Key_M), &EditorWindow::selectDevice},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &EditorWindow::shiftEmergencyMode},
    };
    for (const Shortcut& s : shortcuts) {
        // Each action is parented to the window, which owns it.
        auto* action = new QAction(this);
        action->setShortcut(s.keys);
        connect(action, &QAction::triggered, this, s.slot);
        addAction(action);
    }
    // Copy and paste reach the main view only; channelCopy and channelPaste decide that.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &EditorWindow::channelCopy);
    addAction(copy);
    auto* paste = new QAction(this);
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(paste, &QAction::triggered, this, &EditorWindow::channelPaste);
    addAction(paste);
}

void EditorWindow::connectThreadHops()
{
    // Each private signal is queued to the slot of the same name, so an emission from a device
    // worker thread runs the slot on the GUI thread.
    const auto q = Qt::QueuedConnection;
    connect(this, &EditorWindow::_onUpdateList, this, &EditorWindow::onUpdateList, q);
    connect(this, &EditorWindow::_updateRunMode, this, &EditorWindow::updateRunMode, q);
    connect(this, &EditorWindow::_updateRunStatus, this, &EditorWindow::updateRunStatus, q);
    connect(this, &EditorWindow::_updateDanteLockStatus, this, &EditorWindow::updateDanteLockStatus, q);
    // qOverload picks the three-int overload of updateValue.
    connect(this, &EditorWindow::_updateValue, this, qOverload<int, int, int>(&EditorWindow::updateValue), q);
    connect(this, &EditorWindow::_synchronizeEnter, this, &EditorWindow::synchronizeEnter, q);
    connect(this, &EditorWindow::_synchronizeComplete, this, &EditorWindow::synchronizeComplete, q);
    connect(this, &EditorWindow::_synchronizeProgress, this, &EditorWindow::synchronizeProgress, q);
    connect(this, &EditorWindow::_synchronizeError, this, &EditorWindow::synchronizeError, q);
    connect(this, &EditorWindow::_compatibleCodeMismatch, this, &EditorWindow::compatibleCodeMismatch, q);
    connect(this, &EditorWindow::_firmwareUpdateEnter, this, &EditorWindow::firmwareUpdateEnter, q);
    connect(this, &EditorWindow::_firmwareUpdateComplete, this, &EditorWindow::firmwareUpdateComplete, q);
    connect(this, &EditorWindow::_firmwareUpdateProgress, this, &EditorWindow::firmwareUpdateProgress, q);
    connect(this, &EditorWindow::_firmwareUpdateError, this, &EditorWindow::firmwareUpdateError, q);
}

EditorView* EditorWindow::view(int index) const
{
    // The same index order as the constructor and the Ctrl+1..8 shortcuts; any index outside 0..7
    // gives null.
    switch (index) {
    case 0: return m_pMainView;
    case 1: return m_pSubView;
    case 2: return m_pMonitorMatrixView;
    case 3: return m_pSpeakerMatrixView;
    case 4: return m_pSpeakerManagementView;
    case 5: return m_pPatchView;
    case 6: return m_pSettingsView;
    case 7: return m_pInformationView;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Views

bool EditorWindow::isGated() const
{
    // True while a synchronisation or firmware update runs, or while m_busy is nonzero; view
    // shortcuts and closing are refused then.
    return m_synchronizing || m_firmwareUpdating || m_busy != 0;
}

void EditorWindow::updateView()
{
    const int value = m_ui->m_pViewButtonGroup->value();
    // This runs even when the view is unchanged, because the group registers its buttons late and
    // the tab look must catch up.
    refreshTabLook(value);
    // A value of -1, for example, or the view already shown, leaves everything as it is.
    if (value == m_currentView || value < 0 || value >= kViewCount)
        return;
    m_currentView = value;
    // Held buttons are released and an open popup is closed before the switch, so neither stays
    // attached to the view being hidden.
    cancelPressedButtons(this);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Exactly one view is visible after this loop.
    for (int i = 0; i < kViewCount; ++i)
        view(i)->setVisible(i == m_currentView);
    m_pMeterSection->setVisible(m_currentView == 0 || m_currentView == 1);
    // Tells the views, pages and dialogs that listen to interrupted() that the user has moved
    // away.
    emit interrupted();
}

void EditorWindow::refreshTabLook(int selected)
{
    // The selected tab stands out on the accent colour. The group registers
    // its buttons from the event loop, so this runs again when it has.
    const QList<QAbstractButton*> tabs = m_ui->m_pViewButtonGroup->buttons();
    // Every tab gets the accent colour, but only auto-fill decides whether it is painted; with
    // selected = 2, only the third tab fills.
    for (int i = 0; i < tabs.size(); ++i) {
        QPalette p = tabs.at(i)->palette();
        p.setColor(QPalette::Window, kAccentColor);
        p.setColor(QPalette::Button, kAccentColor);
        tabs.at(i)->setPalette(p);
        tabs.at(i)->setAutoFillBackground(i == selected);
    }
}

void EditorWindow::selectViewIfAllowed(int index, QWidget* button)
{
    // A click on a disabled tab is a no-op, and so is a shortcut while the processor is gated.
    if (!button->isEnabled() || isGated())
        return;
    // Only the group's value is set here, so the tab look and the visible view stay driven by that
    // one value.
    m_ui->m_pViewButtonGroup->setValue(index);
}

// Each slot passes its view index and the tab whose enabled state gates it.
void EditorWindow::selectMainView() { selectViewIfAllowed(0, m_ui->m_pMainButton); }
void EditorWindow::selectSubView() { selectViewIfAllowed(1, m_ui->m_pSubButton); }
void EditorWindow::selectMonitorMatrixView() { selectViewIfAllowed(2, m_ui->m_pMonitorMatrixButton); }
void EditorWindow::selectSpeakerMatrixView() { selectViewIfAllowed(3, m_ui->m_pSpeakerMatrixButton); }
void EditorWindow::selectSpeakerManagementView() { selectViewIfAllowed(4, m_ui->m_pSpeakerManagementButton); }
void EditorWindow::selectPatchView() { selectViewIfAllowed(5, m_ui->m_pPatchButton); }
void EditorWindow::selectSettingsView() { selectViewIfAllowed(6, m_ui->m_pSettingsButton); }
void EditorWindow::selectInformationView() { selectViewIfAllowed(7, m_ui->m_pInformationButton); }

bool EditorWindow::channelCopy()
{
    // The group's value, not m_currentView, decides; copy and paste act only on the main view, and
    // the method returns true either way.
    if (m_ui->m_pViewButtonGroup->value() == 0)
        m_pMainView->channelCopy();
    return true;
}

bool EditorWindow::channelPaste()
{
    if (m_ui->m_pViewButtonGroup->value() == 0)
        m_pMainView->channelPaste();
    return true;
}

void EditorWindow::focusWindowChange(QWindow* pWindow)
{
    // Focus that moves to this window, or to its own active popup, changes nothing.
    if (pWindow != nullptr && pWindow == windowHandle())
        return;
    QWidget* popup = QApplication::activePopupWidget();
    if (popup != nullptr && pWindow != nullptr && pWindow == popup->windowHandle())
        return;
    // Any other change, including a null window when the application loses focus, releases held
    // buttons and emits interrupted.
    cancelPressedButtons(this);
    emit interrupted();
}

// ---------------------------------------------------------------------------
// Title-bar drag, alarm icon painting, closing

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // m_ui is null once the destructor has reset it, so late events skip this handling.
    if (m_ui && (watched == m_ui->m_pTitleBar || watched == m_ui->m_pTitleBarMask)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A left press records which widget the drag started on, the global cursor position
            // and the window position.
            if (mouse->button() == Qt::LeftButton) {
                m_dragObject = watched;
                m_dragStartGlobal = mouse->globalPos();
                m_dragStartWindowPos = pos();
                // Returning true consumes the press, so the title-bar widgets do not also act on
                // it.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_dragObject = nullptr;
                return true;
            }
            break;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The window moves only for the widget where the drag started, and only while the left
            // button is held.
            if (watched == m_dragObject && (mouse->buttons() & Qt::LeftButton)) {
                // The window moves by the cursor's offset: a window at (100,50) and a cursor going
                // from (400,10) to (430,25) gives (130,65).
                move(m_dragStartWindowPos + (mouse->globalPos() - m_dragStartGlobal));
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (m_ui && watched == m_ui->m_pAlarmIcon) {
        if (event->type() == QEvent::Paint) {
            if (m_currentAlarmPixmap != nullptr && !m_currentAlarmPixmap->isNull()) {
                QPainter painter(m_ui->m_pAlarmIcon);
                // An opacity of 0.2 while dimmed gives the blinking look.
                painter.setOpacity(m_alarmDimmed ? 0.2 : 1.0);
                const QWidget* icon = m_ui->m_pAlarmIcon;
                // The pixmap is centred: a 40-pixel icon with a 24-pixel image draws it at x = 8.
                painter.drawPixmap((icon->width() - m_currentAlarmPixmap->width()) / 2,
                                   (icon->height() - m_currentAlarmPixmap->height()) / 2, *m_currentAlarmPixmap);
            }
            // Paint events are consumed even with no pixmap, so the icon widget never paints its
            // own content.
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            alarmIconDoubleClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused outright during a synchronisation, a firmware update or a busy processor.
    if (isGated()) {
        event->ignore();
        return;
    }
    // Once the close is confirmed, later close events are accepted without asking again.
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    // maybeSave returns true when nothing needs saving, the project was saved, or saving is not
    // wanted.
    if (maybeSave()) {
        m_closeConfirmed = true;
        event->accept();
    } else {
        event->ignore();
    }
}
