// The User Assignable page of the scene settings: the 35 user-assignable keys,
// each with a label (item 172), a colour (item 173, chosen in
// UserAssignableColorPopup) and a function with its parameter (item 171, the
// function code in bits 16..31 and the parameter's choice index in bits 0..15).
//
// Its form shows the key place panel, a picture of the keys in five columns
// with the current-key marker, and the key list, one row per key in two
// columns under their headers, with the selection frame round the current row.
// The labels are bound to their keys by the form; the page gives them a
// validator and shows everything else of a key itself (updateKey).
//
// The Function and Parameter pull-downs are unbound: the page turns a user's
// choice into one write of the key's word. A key refresh only shows: while it
// runs, the change slots that the pull-downs fire write nothing, so neither a
// clamp of a pull-down nor a stored word the pull-downs cannot show is ever
// written back. A code the function menu does not offer shows its name (or
// "---") with no entry checked; so does a parameter beyond its choices.
//
// A drag with the right mouse button over the Color buttons or the Function
// pull-downs selects a run of keys: over Color buttons the colour popup then
// opens for them all, over Function pull-downs a menu gives them one function.
// The run is outlined in the key list and shown as a dark field in the place
// panel until it is applied or given up.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QList>
#include <QPolygon>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <memory>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"

class ColorPushButtonController;
class EditorWindow;
class PullDownButtonController;
class QLabel;
class QMouseEvent;
class QPixmap;
class Ui_UserAssignableSettingsTab;
class UserAssignableColorPopup;

class UserAssignableSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    static constexpr int kKeys = SMD_USER_KEY_COUNT;
    // Range selection modes.
    enum { NoSelect = 0, ColorSelect = 1, FunctionSelect = 2 };

    UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~UserAssignableSettingsTab() override;

    // Opens the colour popup for keys first..last (last -1: first alone) below
    // the Color button of `first`; one already open is closed first.
    void openColorPalette(int first, int last);
    // Write the key's word when its pull-down disagrees with it; nothing while
    // a key is being refreshed.
    void changeFunction(int key);
    void changeParameter(int key);
    // Moves the current-key marker and the selection frame to `key`.
    void selectKey(int key);
    // Shows what the parameter memory holds for `key`; writes nothing.
    void updateKey(int key);

    // The range selection as it stands, and the open colour popup (or null).
    int multiSelectMode() const { return m_multiSelectMode; }
    int multiSelectStart() const { return m_multiSelectStart; }
    int multiSelectEnd() const { return m_multiSelectEnd; }
    UserAssignableColorPopup* colorPopup() const { return m_pColorPopup; }
    // What a shown range draws: its outline in the key list (page
    // coordinates, one rectangle per column), and its field in the place panel.
    QVector<QRect> rangeOutline() const;
    static QPolygon rangeField(int lo, int hi);

signals:
    void _updateValue(int address, int addressX, int addressY);
    void colorPaletteClosed();

public slots:
    void updateValue(int address, int addressX, int addressY) override;

    void openColorPalette1() { openColorPalette(0, -1); }
    void openColorPalette2() { openColorPalette(1, -1); }
    void openColorPalette3() { openColorPalette(2, -1); }
    void openColorPalette4() { openColorPalette(3, -1); }
    void openColorPalette5() { openColorPalette(4, -1); }
    void openColorPalette6() { openColorPalette(5, -1); }
    void openColorPalette7() { openColorPalette(6, -1); }
    void openColorPalette8() { openColorPalette(7, -1); }
    void openColorPalette9() { openColorPalette(8, -1); }
    void openColorPalette10() { openColorPalette(9, -1); }
    void openColorPalette11() { openColorPalette(10, -1); }
    void openColorPalette12() { openColorPalette(11, -1); }
    void openColorPalette13() { openColorPalette(12, -1); }
    void openColorPalette14() { openColorPalette(13, -1); }
    void openColorPalette15() { openColorPalette(14, -1); }
    void openColorPalette16() { openColorPalette(15, -1); }
    void openColorPalette17() { openColorPalette(16, -1); }
    void openColorPalette18() { openColorPalette(17, -1); }
    void openColorPalette19() { openColorPalette(18, -1); }
    void openColorPalette20() { openColorPalette(19, -1); }
    void openColorPalette21() { openColorPalette(20, -1); }
    void openColorPalette22() { openColorPalette(21, -1); }
    void openColorPalette23() { openColorPalette(22, -1); }
    void openColorPalette24() { openColorPalette(23, -1); }
    void openColorPalette25() { openColorPalette(24, -1); }
    void openColorPalette26() { openColorPalette(25, -1); }
    void openColorPalette27() { openColorPalette(26, -1); }
    void openColorPalette28() { openColorPalette(27, -1); }
    void openColorPalette29() { openColorPalette(28, -1); }
    void openColorPalette30() { openColorPalette(29, -1); }
    void openColorPalette31() { openColorPalette(30, -1); }
    void openColorPalette32() { openColorPalette(31, -1); }
    void openColorPalette33() { openColorPalette(32, -1); }
    void openColorPalette34() { openColorPalette(33, -1); }
    void openColorPalette35() { openColorPalette(34, -1); }

    void changeFunction1() { changeFunction(0); }
    void changeFunction2() { changeFunction(1); }
    void changeFunction3() { changeFunction(2); }
    void changeFunction4() { changeFunction(3); }
    void changeFunction5() { changeFunction(4); }
    void changeFunction6() { changeFunction(5); }
    void changeFunction7() { changeFunction(6); }
    void changeFunction8() { changeFunction(7); }
    void changeFunction9() { changeFunction(8); }
    void changeFunction10() { changeFunction(9); }
    void changeFunction11() { changeFunction(10); }
    void changeFunction12() { changeFunction(11); }
    void changeFunction13() { changeFunction(12); }
    void changeFunction14() { changeFunction(13); }
    void changeFunction15() { changeFunction(14); }
    void changeFunction16() { changeFunction(15); }
    void changeFunction17() { changeFunction(16); }
    void changeFunction18() { changeFunction(17); }
    void changeFunction19() { changeFunction(18); }
    void changeFunction20() { changeFunction(19); }
    void changeFunction21() { changeFunction(20); }
    void changeFunction22() { changeFunction(21); }
    void changeFunction23() { changeFunction(22); }
    void changeFunction24() { changeFunction(23); }
    void changeFunction25() { changeFunction(24); }
    void changeFunction26() { changeFunction(25); }
    void changeFunction27() { changeFunction(26); }
    void changeFunction28() { changeFunction(27); }
    void changeFunction29() { changeFunction(28); }
    void changeFunction30() { changeFunction(29); }
    void changeFunction31() { changeFunction(30); }
    void changeFunction32() { changeFunction(31); }
    void changeFunction33() { changeFunction(32); }
    void changeFunction34() { changeFunction(33); }
    void changeFunction35() { changeFunction(34); }

    void changeParameter1() { changeParameter(0); }
    void changeParameter2() { changeParameter(1); }
    void changeParameter3() { changeParameter(2); }
    void changeParameter4() { changeParameter(3); }
    void changeParameter5() { changeParameter(4); }
    void changeParameter6() { changeParameter(5); }
    void changeParameter7() { changeParameter(6); }
    void changeParameter8() { changeParameter(7); }
    void changeParameter9() { changeParameter(8); }
    void changeParameter10() { changeParameter(9); }
    void changeParameter11() { changeParameter(10); }
    void changeParameter12() { changeParameter(11); }
    void changeParameter13() { changeParameter(12); }
    void changeParameter14() { changeParameter(13); }
    void changeParameter15() { changeParameter(14); }
    void changeParameter16() { changeParameter(15); }
    void changeParameter17() { changeParameter(16); }
    void changeParameter18() { changeParameter(17); }
    void changeParameter19() { changeParameter(18); }
    void changeParameter20() { changeParameter(19); }
    void changeParameter21() { changeParameter(20); }
    void changeParameter22() { changeParameter(21); }
    void changeParameter23() { changeParameter(22); }
    void changeParameter24() { changeParameter(23); }
    void changeParameter25() { changeParameter(24); }
    void changeParameter26() { changeParameter(25); }
    void changeParameter27() { changeParameter(26); }
    void changeParameter28() { changeParameter(27); }
    void changeParameter29() { changeParameter(28); }
    void changeParameter30() { changeParameter(29); }
    void changeParameter31() { changeParameter(30); }
    void changeParameter32() { changeParameter(31); }
    void changeParameter33() { changeParameter(32); }
    void changeParameter34() { changeParameter(33); }
    void changeParameter35() { changeParameter(34); }

    // Deletes the colour popup once it has hidden, and ends a range waiting on it.
    void colorPaletteClose();
    // Ends a range selection, if there is one.
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool rangePress(QObject* watched, QMouseEvent* event);
    bool rangeMove(QObject* watched, QMouseEvent* event);
    bool rangeRelease(QMouseEvent* event);
    void runFunctionMenu(int lo, int hi);
    void endMultiSelect();
    bool rangeShown() const;
    void paintRangeField();
    int read(int key) const;

    std::unique_ptr<Ui_UserAssignableSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    std::unique_ptr<QPixmap> m_pWhitePixmap;
    std::unique_ptr<QPixmap> m_pBlackPixmap;
    QList<QWidget*> m_placeList;
    QList<QLabel*> m_placeLabelList;
    QList<QWidget*> m_keyList;
    QList<ColorPushButtonController*> m_colorList;
    QList<PullDownButtonController*> m_functionList;
    QList<PullDownButtonController*> m_parameterList;
    int m_multiSelectMode = NoSelect;
    int m_multiSelectStart = -1;
    int m_multiSelectEnd = -1;
    UserAssignableColorPopup* m_pColorPopup = nullptr;
    // Above 0 while a key is refreshed: the change slots then write nothing.
    int m_refreshing = 0;
};
