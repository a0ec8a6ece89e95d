// One row of the sub view's snapshot list: the slot number, the snapshot's
// name (edited in place) and its lock. A rename or a lock change goes straight
// to the snapshot list of the current scene; selection, the menu and every
// other snapshot command belong to the sub view.
//
// The row shows three states: an empty slot (no name, no lock button), a
// stored snapshot (name editable, lock off) and a locked one (name shown on
// its normal background but not editable, lock on).
#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class ISnapshotManager;
class QLabel;
class TextEditController;

class SnapShotView : public QWidget {
    Q_OBJECT

public:
    SnapShotView(int index, const QRect& geometry, QWidget* parent, QWidget* view, EditorWindow* window,
                 IMemAPI* memAPI);
    ~SnapShotView() override;

    // A handle on the snapshot list of the current scene. It holds the engine
    // lock while it lives: keep it for one step, never across a message box or
    // a menu. Null when the API is no RDQ4MemAPI or there is no current scene.
    static std::unique_ptr<ISnapshotManager> openSnapshotList(IMemAPI* memAPI);

    // Shows the slot as the list holds it; `name` is UTF-8.
    void setSnapshot(bool exists, const std::string& name, bool locked);
    // The same with the name and isLocked kept.
    void setAvailable(bool exists);
    // The name cannot be edited but keeps its normal background.
    void showLocked();
    void editName();

    int slot() const { return index; }
    QLabel* numberCell() const { return numberLabel; }
    TextEditController* nameField() const { return nameEdit; }
    QLabel* lockBackground() const { return lockCell; }
    ColorPushButtonController* lockSwitch() const { return lockButton; }

    // The lock as last shown; the sub view writes it before showLocked() or
    // setAvailable(true).
    bool isLocked = false;

public slots:
    void changedSnapName();
    void locked();

private:
    QWidget* view;
    const int index;
    EditorWindow* editorWindow;
    IMemAPI* memAPI;
    QLabel* numberLabel = nullptr;
    TextEditController* nameEdit = nullptr;
    QLabel* lockCell = nullptr;
    ColorPushButtonController* lockButton = nullptr;
    // The name as the list last gave it. Only a text that differs from it is
    // the user's edit; a refresh must never send a name back to the list.
    QString listName;
};
