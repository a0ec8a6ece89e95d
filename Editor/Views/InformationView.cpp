/*
 * Shows the editor's version and the connected processor's network settings, nickname, clients and
 * hardware errors, and enables their edits by user type. The constructor fills the fields,
 * registers the view as observer of the address, nickname, client and alarm items, and connects
 * the window's user-type, online and lock signals. A callback from another thread is re-emitted
 * through _updateValue on a queued connection, so every refresh runs on the view's thread. Edits
 * go through commitAddress and changeNickname, which check the text and either write it or put
 * back the stored value; m_refreshGuard keeps a refresh and a commit from setting each other off.
 */
#include "Views/InformationView.h"

#include "ChangePasscodeDialog.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "EditorWindow.h"
#include "LegalDialog.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/FirmwarePackage.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ui_InformationView.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cstdlib>

namespace {

// Client instances shown, in this order; 4 and 6 to 15 are not shown.
const int kClientInstances[] = {0, 1, 2, 3, 5};

// Instances 4 and above all get the generic caption; of those, only 5 is ever asked for, since
// only kClientInstances is walked.
const char* clientFormat(int instance)
{
    switch (instance) {
    case 0: return "Editor : %1";
    case 1: return "Controller : %1";
    case 2: return "HALDE MASTER : %1";
    case 3: return "HALDE FADER : %1";
    default: return "Control Device : %1";
    }
}

// Error codes 0 to 5: the alarm bit that raises each, and its text.
struct ErrorCode {
    unsigned bit;
    const char* text;
};
// The position of an entry is its error code, and refreshErrorInformation walks exactly these six
// entries by that index.
const ErrorCode kErrors[] = {
    {0x2, QT_TRANSLATE_NOOP("InformationView", "Cooling fan is not working.")},
    {0x80, QT_TRANSLATE_NOOP("InformationView", "Battery is low.")},
    {0x4, QT_TRANSLATE_NOOP("InformationView", "The memory on the unit does not work properly.")},
    {0x1, QT_TRANSLATE_NOOP("InformationView", "Dante error has occurred.")},
    {0x100, QT_TRANSLATE_NOOP("InformationView", "AC power supply is not supplied.")},
    {0x200, QT_TRANSLATE_NOOP("InformationView", "DC power supply is not supplied.")},
};

// Written for an address field left empty. When all four stored octets read 255, the field is
// shown blank again.
const QString kEmptyAddress = QStringLiteral("255.255.255.255");

// These match the address pattern but are still refused for the IP address and the gateway.
const QStringList& refusedAddresses()
{
    static const QStringList list = {kEmptyAddress, QStringLiteral("0.0.0.0")};
    return list;
}

// The masks of prefix length 31 down to 1.
const QStringList& allowedMasks()
{
    static const QStringList list = [] {
        QStringList masks;
        for (int prefix = 31; prefix >= 1; --prefix) {
            // The shift count runs from 1 to 31 and never reaches 32, which would be undefined for
            // a 32-bit value.
            const quint32 mask = ~quint32(0) << (32 - prefix);
            masks << QStringLiteral("%1.%2.%3.%4")
                         .arg(mask >> 24)
                         .arg((mask >> 16) & 0xFF)
                         .arg((mask >> 8) & 0xFF)
                         .arg(mask & 0xFF);
        }
        return masks;
    }();
    return list;
}

const QString kAddressPattern = QStringLiteral(
    "^(([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$");
// Used while typing. It lets through up to 26 letters, digits or hyphens, a trailing hyphen
// included, so a half-typed name is never blocked.
const QString kNicknameInputPattern = QStringLiteral("^[-A-Za-z0-9]{0,26}$");
// Used on commit. The name needs 1 to 26 characters and must not end in a hyphen: studio-a passes,
// while studio- and the empty name fail.
const QString kNicknameCommitPattern = QStringLiteral("^[-A-Za-z0-9]{0,25}[A-Za-z0-9]$");

const char* const kEditorVersion = "Editor V1.1.1";
const char* const kCopyright = "Copyright (C) Korvan Audio Corporation. All rights reserved.";

} // namespace

InformationView::InformationView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_InformationView)
{
    // setupUi must run before any m_pUi widget is touched below.
    m_pUi->setupUi(this);
    m_pUi->m_pEditorVersionLabel->setText(QString::fromLatin1(kEditorVersion));
    m_pUi->m_pCopyrightLabel->setText(tr(kCopyright));
    // The validator is parented to the view, so the view deletes it.
    m_pUi->m_pInformationNickname->setValidator(new QRegExpValidator(QRegExp(kNicknameInputPattern), this));
    m_pUi->m_pInformationConnectInformation->viewport()->setCursor(Qt::ArrowCursor);
    m_pUi->m_pInformationErrorInformation->viewport()->setCursor(Qt::ArrowCursor);
    // The mode label binds itself once the window hands the API down; a view
    // built on its own binds it here.
    m_pUi->m_pNetworkMode->setMemAPI(memAPI);

    // The fields are filled from memory before observation starts; from then on, changes arrive
    // through updateValue.
    updateUserType();
    updateOnline();
    setObserved(true);

    connect(window, &EditorWindow::userTypeChanged, this, &InformationView::updateUserType);
    connect(window, &EditorWindow::onlineChanged, this, &InformationView::updateOnline);
    connect(window, &EditorWindow::danteLockChanged, this, &InformationView::updateDanteLock);
    connect(m_pUi->m_pLegalButton, &QPushButton::clicked, this, &InformationView::openLegalDialog);
    connect(m_pUi->m_pChangePasscodeButton, &QPushButton::clicked, this, &InformationView::openChangePasscodeDialog);
    connect(m_pUi->m_pUpdateButton, &QPushButton::clicked, this, &InformationView::firmwareUpdate);
    connect(m_pUi->m_pStaticIPAddress, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPAddress);
    connect(m_pUi->m_pStaticIPSubnetMask, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPSubnetMask);
    connect(m_pUi->m_pStaticIPGateway, &TextEditController::valueUpdated, this,
            &InformationView::changeStaticIPGateway);
    connect(m_pUi->m_pInformationNickname, &TextEditController::valueUpdated, this, &InformationView::changeNickname);
    // Queued, so the signal emitted from a worker thread in updateValue runs this slot later, on
    // the view's thread.
    connect(this, &InformationView::_updateValue, this, &InformationView::updateValue, Qt::QueuedConnection);
}

InformationView::~InformationView()
{
    // Removes every registration made in the constructor, so memory never calls back into a
    // destroyed view.
    setObserved(false);
}

void InformationView::showEvent(QShowEvent* event)
{
    // The background is decoded on the view's first show, not while the
    // window builds every view at start.
    if (!m_backgroundLoaded) {
        m_backgroundLoaded = true;
        m_pUi->m_pBackground->setPixmap(QPixmap(QStringLiteral(":/Editor/Images/info_back.png")));
    }
    EditorView::showEvent(event);
}

void InformationView::setObserved(bool observed)
{
    // With no memory API nothing is registered, and each refresh and commit below also returns
    // early.
    if (m_pMemAPI == nullptr)
        return;
    auto apply = [&](int address, int x) {
        if (observed)
            m_pMemAPI->addObserver(this, address, x, 0);
        else
            m_pMemAPI->removeObserver(this, address, x, 0);
    };
    // Each address item holds one octet per x, from 0 to 3, so the three items take twelve
    // registrations.
    for (int item : {SMD_DevIpAddressNextBoot, SMD_DevSubnetMaskNextBoot, SMD_DevDefaultGatewayNextBoot})
        for (int x = 0; x < 4; ++x)
            apply(item, x);
    apply(SMD_DevNickName, 0);
    // Only the listed client instances are observed. A change to an instance left out never
    // triggers a refresh.
    for (int x : kClientInstances)
        apply(SMD_DevClientType, x);
    apply(SMD_DevSystemAlarm, 0);
}

EditorWindow* InformationView::window() const
{
    // The static_cast relies on m_pWindow being the EditorWindow given to the constructor.
    return static_cast<EditorWindow*>(m_pWindow);
}

void InformationView::updateValue(int address, int addressX, int addressY)
{
    // Off the view's thread, the call only signals. The queued connection then calls this method
    // again on the right thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    switch (address) {
    case SMD_DevIpAddressNextBoot:
    case SMD_DevSubnetMaskNextBoot:
    // addressX is not used, since refreshAddress reads all four octets of the item again.
    case SMD_DevDefaultGatewayNextBoot: refreshAddress(address); break;
    case SMD_DevClientType: refreshConnectInformation(); break;
    case SMD_DevNickName: refreshNickname(); break;
    case SMD_DevSystemAlarm: refreshErrorInformation(); break;
    default: break;
    }
}

// ---- enabling and showing -------------------------------------------------------

void InformationView::updateUserType()
{
    const int type = window()->userType();
    // A BasicUser may edit neither the addresses nor, through updateNicknameEnabled, the nickname.
    const bool edits = type != EditorWindow::BasicUser;
    for (QWidget* w : {m_pUi->m_pStaticIPLine1, m_pUi->m_pStaticIPLine2, m_pUi->m_pStaticIPLine3})
        w->setEnabled(edits);
    for (QWidget* w : {static_cast<QWidget*>(m_pUi->m_pStaticIPAddress), static_cast<QWidget*>(m_pUi->m_pStaticIPSubnetMask),
                       static_cast<QWidget*>(m_pUi->m_pStaticIPGateway)})
        w->setEnabled(edits);
    // Passcode change and firmware update are for an Administrator only.
    const bool administrator = type == EditorWindow::Administrator;
    m_pUi->m_pChangePasscodeButton->setEnabled(administrator);
    m_pUi->m_pUpdateLine->setEnabled(administrator);
    m_pUi->m_pUpdateButton->setEnabled(administrator);
    // The nickname also depends on the device lock, so its state is worked out in one place for
    // both slots.
    updateNicknameEnabled();
}

void InformationView::updateDanteLock()
{
    updateNicknameEnabled();
}

// Renaming needs both: a user type that may edit, and a processor whose
// device lock is clear. Either slot alone would let the other rule be undone.
void InformationView::updateNicknameEnabled()
{
    m_pUi->m_pInformationNickname->setEnabled(window()->userType() != EditorWindow::BasicUser
                                              && !window()->isDanteLocked());
}

void InformationView::updateOnline()
{
    const bool online = window()->isOnline();
    QWidget* const values[] = {m_pUi->m_pStaticIPAddress, m_pUi->m_pStaticIPSubnetMask, m_pUi->m_pStaticIPGateway,
                               m_pUi->m_pNetworkMode, m_pUi->m_pNetworkMACAddress, m_pUi->m_pInformationNickname,
                               m_pUi->m_pInformationVersion, m_pUi->m_pInformationConnectInformation,
                               m_pUi->m_pInformationErrorInformation};
    // Values are refreshed before they are made visible, so stale text is never shown when the
    // link comes up.
    if (online) {
        refreshAddress(SMD_DevIpAddressNextBoot);
        refreshAddress(SMD_DevSubnetMaskNextBoot);
        refreshAddress(SMD_DevDefaultGatewayNextBoot);
        m_pUi->m_pNetworkMACAddress->setText(window()->macAddressText());
        refreshNickname();
        m_pUi->m_pInformationVersion->setText(window()->firmwareVersionText());
        refreshConnectInformation();
        refreshErrorInformation();
    }
    // Offline, every value field is hidden rather than cleared, and the address and nickname
    // fields keep their last text.
    for (QWidget* w : values)
        w->setVisible(online);
    refreshErrorInformation();
    // The group boxes are disabled offline, which also blocks any edit of the hidden fields.
    m_pUi->m_pStaticIP->setEnabled(online);
    m_pUi->m_pInformation->setEnabled(online);
}

// ---- addresses ------------------------------------------------------------------

TextEditController* InformationView::addressField(int item) const
{
    // Any item other than the IP address and the subnet mask maps to the gateway field.
    switch (item) {
    case SMD_DevIpAddressNextBoot: return m_pUi->m_pStaticIPAddress;
    case SMD_DevSubnetMaskNextBoot: return m_pUi->m_pStaticIPSubnetMask;
    default: return m_pUi->m_pStaticIPGateway;
    }
}

void InformationView::refreshAddress(int item)
{
    // Returns while a commit is writing octets, so the field is not rewritten in the middle of a
    // write when memory reports each octet on this thread.
    if (m_refreshGuard || m_pMemAPI == nullptr)
        return;
    int octets[4];
    bool empty = true;
    for (int x = 0; x < 4; ++x) {
        octets[x] = m_pMemAPI->getValue(item, x, 0);
        empty = empty && octets[x] == 255;
    }
    // Set around setString, so that a valueUpdated raised by the field finds commitAddress guarded
    // and nothing is written back.
    m_refreshGuard = true;
    addressField(item)->setString(
        empty ? QString() : QString::asprintf("%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]));
    m_refreshGuard = false;
}

void InformationView::commitAddress(int item, bool isMask)
{
    if (m_refreshGuard || m_pMemAPI == nullptr)
        return;
    QString text = addressField(item)->string();
    // Empty text stores the all-255 address, which refreshAddress shows as blank.
    if (text.isEmpty()) {
        text = kEmptyAddress;
    } else {
        bool accepted;
        if (isMask) {
            accepted = allowedMasks().contains(text);
        } else {
            // validate takes its text and position by reference, so it is handed a copy and a
            // local position.
            const QRegExpValidator validator{QRegExp(kAddressPattern)};
            int position = 0;
            QString checked = text;
            accepted = validator.validate(checked, position) == QValidator::Acceptable
                       && !refusedAddresses().contains(text);
        }
        if (!accepted) {
            // A refused entry is replaced by the stored value, so the field never keeps text that
            // was not written.
            refreshAddress(item);
            return;
        }
    }
    // Accepted text always has four dot-separated parts; for the empty address each part is 255.
    const QStringList parts = text.split(QLatin1Char('.'));
    m_refreshGuard = true;
    // Writes octet x from part x, with std::atoi turning for example "192" into 192. The guard
    // keeps notifications raised during the four writes from refreshing a half-written address.
    for (int x = 0; x < 4; ++x)
        m_pMemAPI->setValue(item, x, 0, std::atoi(parts.value(x).toLocal8Bit().constData()));
    m_refreshGuard = false;
    // Reads back what memory now holds, after the guard is cleared.
    refreshAddress(item);
}

void InformationView::changeStaticIPAddress()
{
    commitAddress(SMD_DevIpAddressNextBoot, false);
}

void InformationView::changeStaticIPSubnetMask()
{
    commitAddress(SMD_DevSubnetMaskNextBoot, true);
}

void InformationView::changeStaticIPGateway()
{
    commitAddress(SMD_DevDefaultGatewayNextBoot, false);
}

// ---- nickname -------------------------------------------------------------------

void InformationView::changeNickname()
{
    if (m_pMemAPI == nullptr)
        return;
    TextEditController* field = m_pUi->m_pInformationNickname;
    const QString text = field->string();
    // Read first, since it serves both the comparison and the restore.
    const std::string stored = m_pMemAPI->getString(SMD_DevNickName, 0, 0);
    if (QRegExp(kNicknameCommitPattern).exactMatch(text)) {
        const std::string typed = text.toLocal8Bit().toStdString();
        // Skips the write when the typed name equals the stored one, as when the field is left
        // unchanged.
        if (typed != stored)
            m_pMemAPI->setString(SMD_DevNickName, 0, 0, typed);
    } else {
        // A name failing the commit rule, such as one ending in a hyphen, is replaced by the
        // stored name.
        field->setString(QString::fromLocal8Bit(stored.c_str()));
    }
}

void InformationView::refreshNickname()
{
    // Offline, the field keeps its last text.
    if (m_pMemAPI == nullptr || !window()->isOnline())
        return;
    m_pUi->m_pInformationNickname->setString(
        QString::fromLocal8Bit(m_pMemAPI->getString(SMD_DevNickName, 0, 0).c_str()));
}

// ---- connection and error information --------------------------------------------

void InformationView::refreshConnectInformation()
{
    QStringList lines;
    if (m_pMemAPI != nullptr && window()->isOnline()) {
        for (int x : kClientInstances) {
            // Each instance's value is a count. Two connected controllers give the line
            // "Controller : 2", and an instance with 0 gives no line.
            const int count = m_pMemAPI->getValue(SMD_DevClientType, x, 0);
            if (count > 0)
                lines << QString::fromLatin1(clientFormat(x)).arg(count);
        }
    }
    // Offline or without an API, the list is empty and the field is cleared.
    m_pUi->m_pInformationConnectInformation->setPlainText(lines.join(QLatin1Char('\n')));
}

void InformationView::refreshErrorInformation()
{
    if (m_pMemAPI == nullptr || !window()->isOnline()) {
        // The list outlives the link: the errors come back in their order.
        m_pUi->m_pInformationErrorInformation->setPlainText(QString());
        return;
    }
    const unsigned bits = unsigned(m_pMemAPI->getValue(SMD_DevSystemAlarm, 0, 0));
    // Keeps m_activeErrors in the order the errors first appeared. A code already listed stays in
    // place, a new one goes to the end and a cleared one is removed. If the memory error (code 2)
    // rises after the fan error (code 0), the list reads 0, 2.
    for (int code = 0; code < 6; ++code) {
        if (bits & kErrors[code].bit) {
            if (!m_activeErrors.contains(code))
                m_activeErrors.append(code);
        } else {
            m_activeErrors.removeAll(code);
        }
    }
    QStringList lines;
    for (int code : m_activeErrors)
        lines << tr(kErrors[code].text);
    m_pUi->m_pInformationErrorInformation->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---- dialogs --------------------------------------------------------------------

void InformationView::openLegalDialog()
{
    LegalDialog dialog(this);
    // Modal: the method returns only after the dialog closes.
    dialog.exec();
}

void InformationView::openChangePasscodeDialog()
{
    // dynamic_cast hands the dialog null when the API is an IMemAPI of another type.
    ChangePasscodeDialog dialog(this, dynamic_cast<RDQ4MemAPI*>(m_pMemAPI));
    dialog.exec();
}

// ---- firmware update ------------------------------------------------------------

void InformationView::firmwareUpdate()
{
    const QString caption = window()->windowTitle();
    if (QMessageBox::question(this, caption,
                              tr("To continue updating, you should save the current settings as a file.\n"
                                 "Do you want to continue?"),
                              QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // The update stops when the backup does not complete.
    if (!window()->fileBackup())
        return;
    if (QMessageBox::question(this, caption, tr("Would you select the firmware file?"),
                              QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;

    // The dialog opens in the user's documents folder and accepts only one existing file.
    QFileDialog dialog(this, QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string when no file is selected, and the next check returns on it.
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return;

    // Read on this thread while the user waits: the package is checked in
    // full before anything reaches the processor.
    const firmwarepackage::Result package = firmwarepackage::read(QFile::encodeName(path).toStdString());
    // An oversized package gets the general failure message, not "Invalid File"; both cases log
    // the reason.
    if (package.status == firmwarepackage::Status::TooLarge) {
        qWarning("Firmware package refused: %s", package.reason.c_str());
        QMessageBox::critical(this, caption, tr("Update failed."), QMessageBox::Ok);
        return;
    }
    // Every other status that is not Valid is reported as an invalid file.
    if (package.status != firmwarepackage::Status::Valid) {
        qWarning("Firmware package refused: %s", package.reason.c_str());
        QMessageBox::critical(this, caption, tr("Invalid File"), QMessageBox::Ok);
        return;
    }

    // One pass, so a version text holding "%2" is shown as it is; plain text,
    // since the version comes from the package.
    const QString question = QStringLiteral("V%1 %2 V%3 Update?")
                                 .arg(window()->firmwareVersionText(), QString(QChar(0x2192)),
                                      QString::fromUtf8(package.version.c_str()));
    // Built as an object so that the plain-text format can be set before exec.
    QMessageBox confirm(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, this);
    confirm.setTextFormat(Qt::PlainText);
    if (confirm.exec() != QMessageBox::Yes)
        return;
    // Without an RDQ4MemAPI, or when the start fails, the update ends with the same failure
    // message.
    auto* api = dynamic_cast<RDQ4MemAPI*>(m_pMemAPI);
    if (api == nullptr || !api->startFirmwareUpdate(package.files))
        QMessageBox::critical(this, caption, tr("Update failed."), QMessageBox::Ok);
}
