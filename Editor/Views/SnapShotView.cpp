#include "Views/SnapShotView.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "Views/SubView.h"

namespace {

const QColor kNumberBackground("#666666");
const QColor kNumberText("#eeeeee");
const QColor kCellBackground("#cccccc");
const QColor kCellText("#434343");

// At most 17 characters, each printable ASCII or a line feed: what a name
// item of the processor holds.
const QRegularExpression& namePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[ !-~\n]{0,17}$"));
    return pattern;
}

void setColours(QWidget* widget, const QColor& text, const QColor& background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

SnapShotView::SnapShotView(int index, const QRect& geometry, QWidget* parent, QWidget* view,
                           EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , view(view)
    , index(index)
    , editorWindow(window)
    , memAPI(memAPI)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setGeometry(geometry);

    numberLabel = new QLabel(QString::number(index + 1), this);
    numberLabel->setGeometry(0, 0, 45, 22);
    numberLabel->setAlignment(Qt::AlignCenter);
    setColours(numberLabel, kNumberText, kNumberBackground);

    nameEdit = new TextEditController(this);
    nameEdit->setGeometry(46, 0, 220, 22);
    nameEdit->setAlignment(Qt::AlignCenter);
    setColours(nameEdit, kCellText, kCellBackground);
    nameEdit->setValidator(new QRegularExpressionValidator(namePattern(), this));

    lockCell = new QLabel(this);
    lockCell->setGeometry(267, 0, 54, 22);
    lockCell->setAlignment(Qt::AlignCenter);
    setColours(lockCell, kCellText, kCellBackground);
    {
        // The button has no palette of its own and paints with these.
        QPalette palette = lockCell->palette();
        palette.setColor(QPalette::Button, kCellBackground);
        palette.setColor(QPalette::Highlight, kCellBackground);
        lockCell->setPalette(palette);
    }

    lockButton = new ColorPushButtonController(lockCell);
    lockButton->setGeometry(20, 5, 13, 12);
    lockButton->setAutoFillBackground(true);
    lockButton->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/check_box_s_gray.png")));
    lockButton->setMaximumValue(1);
    lockButton->setMinimumValue(0);
    lockButton->setCheckable(true);
    // An empty slot until the list says otherwise, also when there is no list.
    setSnapshot(false, std::string(), false);

    connect(nameEdit, &TextEditController::valueUpdated, this, &SnapShotView::changedSnapName);
    connect(lockButton, &QAbstractButton::clicked, this, &SnapShotView::locked);
}

SnapShotView::~SnapShotView() = default;

std::unique_ptr<ISnapshotManager> SnapShotView::openSnapshotList(IMemAPI* memAPI)
{
    auto* api = dynamic_cast<RDQ4MemAPI*>(memAPI);
    SceneManager* scenes = api != nullptr ? api->getSceneManager() : nullptr;
    return scenes != nullptr ? scenes->snapshotManager() : nullptr;
}

void SnapShotView::setSnapshot(bool exists, const std::string& name, bool locked)
{
    isLocked = locked;
    setAvailable(exists);
    // Remembered before the text changes, so the refresh that the change
    // causes is not taken for an edit.
    listName = exists ? QString::fromUtf8(name.data(), int(name.size())) : QString();
    nameEdit->setString(listName);
}

void SnapShotView::setAvailable(bool exists)
{
    if (exists && isLocked)
        showLocked();
    else
        nameEdit->setEnabled(exists);
    lockCell->setEnabled(exists);
    lockButton->setVisible(exists);
    lockButton->setValue(isLocked ? 1 : 0);
}

void SnapShotView::showLocked()
{
    nameEdit->setEnabled(false);
    QPalette palette = nameEdit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Window, kCellBackground);
    nameEdit->setPalette(palette);
}

void SnapShotView::editName()
{
    nameEdit->editStart();
}

void SnapShotView::changedSnapName()
{
    // The field also refreshes when the list sets it (and on a wheel turn);
    // only a text the user committed, differing from the list's, is a rename.
    const QString text = nameEdit->string();
    if (text == listName)
        return;
    std::unique_ptr<ISnapshotManager> list = openSnapshotList(memAPI);
    if (!list)
        return;
    const QByteArray utf8 = text.toUtf8();
    list->renameSnapshot(index, std::string(utf8.constData(), std::size_t(utf8.size())));
}

void SnapShotView::locked()
{
    isLocked = lockButton->value() != 0;
    if (std::unique_ptr<ISnapshotManager> list = openSnapshotList(memAPI))
        list->setSnapshotLock(index, isLocked);
    if (auto* subView = qobject_cast<SubView*>(view)) {
        // A press selects its row by giving it the focus; a row that kept the
        // focus while the window reset the selection gets no new focus, and the
        // look and buttons below must follow this row.
        if (subView->selectedSnapshot != index) {
            subView->selectedSnapshot = index;
            subView->moveSnapShotButtons();
        }
        subView->updateSelectedLock();
    }
}
