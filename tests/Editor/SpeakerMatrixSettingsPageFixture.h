// What the tests of the Speaker Matrix page share: one window per program
// over the real parameter API with a recording sink in the processor's place,
// shown on Settings > Scene > Speaker Matrix and put back to a new window's
// memory before each test; the page's cells by row; a cell's state as text
// ("editable 134 [12dB/Butt|…] 12dB/Link"), so a table can say what a row
// shows and a failure says what it showed instead.
#pragma once

#include <QAbstractButton>
#include <QtTest>

#include <memory>

#include "Controls/ColorPushButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/SnapshotManager.h"
#include "RecordingSink.h"
#include "Settings/SpeakerMatrixSettingsTab.h"
#include "SettingsPageSupport.h"

namespace speakermatrixpage {

const QStringList kChannelTypes{"---", "Monitor", "LFE"};
const QStringList kProcessTypes{"IIR", "FIR"};
const QStringList kMonitorFilters{"HPF", "LPF", "THRU"};
const QStringList kLfeFilters{"LPF", "THRU"};
const QStringList kCutOffs{"80Hz", "120Hz"};
const QStringList kHpfSlopes{"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"};
const QStringList kLpfSlopes{"24dB/Butt", "24dB/Link"};

inline QString cellText(const QString& state, int item, const QStringList& list, const QString& shown)
{
    return QStringLiteral("%1 %2 [%3] %4").arg(state).arg(item).arg(list.join(QLatin1Char('|')), shown);
}
// A cell in use: bound, its item's entries, enabled, grey.
inline QString editable(int item, const QStringList& list, int value)
{
    return cellText(QStringLiteral("editable"), item, list, list.value(value));
}
// A cell of another item while a range runs down its column: bound, dark, disabled.
inline QString greyed(int item, const QStringList& list, int value)
{
    return cellText(QStringLiteral("greyed"), item, list, list.value(value));
}
// A cell with one possible value: unbound, disabled, grey.
inline QString fixed(const QString& text)
{
    return cellText(QStringLiteral("fixed"), -1, {text}, text);
}
// The same while a range runs down its column: dark.
inline QString darkFixed(const QString& text)
{
    return cellText(QStringLiteral("fixed, dark"), -1, {text}, text);
}
// A cell the row does not use.
inline QString blank()
{
    return cellText(QStringLiteral("blank"), -1, {QStringLiteral("---")}, QStringLiteral("---"));
}

inline bool hasColours(const QPalette& p, const QColor& face, const QColor& text, const QColor& disabledText)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        if (p.color(g, QPalette::Button) != face || p.color(g, QPalette::ButtonText) != text)
            return false;
    return p.color(QPalette::Disabled, QPalette::Button) == face
           && p.color(QPalette::Disabled, QPalette::ButtonText) == disabledText;
}
inline bool normalLook(const QWidget* w)
{
    return hasColours(w->palette(), QColor(0x66, 0x66, 0x66), QColor(0xff, 0xff, 0xff), QColor(0xcc, 0xcc, 0xcc));
}
inline bool darkLook(const QWidget* w)
{
    return hasColours(w->palette(), QColor(0, 0, 0), QColor(0x99, 0x99, 0x99), QColor(0x99, 0x99, 0x99));
}

// What a grid pull-down shows, in the words above.
inline QString describe(const PullDownButtonController* p)
{
    const bool bound = p->address() >= 0;
    const bool enabled = p->isEnabled();
    QString state;
    if (normalLook(p) && enabled && bound)
        state = QStringLiteral("editable");
    else if (normalLook(p) && !enabled && !bound)
        state = QStringLiteral("fixed");
    else if (darkLook(p) && !enabled && bound)
        state = QStringLiteral("greyed");
    else if (darkLook(p) && !enabled && !bound)
        state = p->textList() == QStringList{QStringLiteral("---")} ? QStringLiteral("blank")
                                                                     : QStringLiteral("fixed, dark");
    else
        state = QStringLiteral("odd (enabled %1, normal %2, dark %3)").arg(enabled).arg(normalLook(p)).arg(darkLook(p));
    // A bound cell must really follow its item.
    if (bound && !p->isBound())
        state += QStringLiteral(" without API");
    return cellText(state, p->address(), p->textList(), p->text());
}

class Page {
public:
    EditorTestEnvironment env;
    // Where the API sends what a processor would get; outlives the API.
    RecordingSink sink;
    std::unique_ptr<RDQ4MemAPI> api;
    std::unique_ptr<EditorWindow> window;
    SpeakerMatrixSettingsTab* page = nullptr;
    // The memory as the window over it was built; put back before each test.
    KeptParameterMemory built;

    void drop()
    {
        window.reset();
        api.reset();
        page = nullptr;
    }

    // Settings > Scene > Speaker Matrix offline, the memory as a new API
    // holds it, no scene, no snapshot, nothing sent.
    void use()
    {
        const QString tab = QStringLiteral("m_pSpeakerMatrixButton");
        if (window) {
            reopenSceneSettingsPage(*window, tab, page, [this] {
                window->goOffline();
                return built.restore(*api);
            });
        } else {
            api.reset(new RDQ4MemAPI);
            window.reset(new EditorWindow(api.get(), nullptr));
            built.keep(*api);
            api->setDeviceModel(&sink);
            openSceneSettingsPage(*window, tab, page);
        }
        QVERIFY(page != nullptr);
        QCOMPARE(page->multiSelectColumn(), 0);
        QCOMPARE(snapshotCount(), 0);
        // A closing menu leaves no window active on this platform.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        sink.clear();
    }

    template <class T = QWidget>
    T* child(const QString& name) const
    {
        auto* found = page->findChild<T*>(name);
        if (found == nullptr)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    // Row r (0 to 31) of a column: "ChannelType", "ProcessType", "Filter", "CutOff", "Slope", ...
    template <class T = PullDownButtonController>
    T* cell(int row, const char* suffix) const
    {
        return child<T>(QStringLiteral("m_pSpeakerMatrix%1%2").arg(row + 1).arg(QLatin1String(suffix)));
    }
    PullDownButtonController* channelType(int row) const { return cell(row, "ChannelType"); }
    PullDownButtonController* processType(int row) const { return cell(row, "ProcessType"); }
    PullDownButtonController* filter(int row) const { return cell(row, "Filter"); }
    PullDownButtonController* cutOff(int row) const { return cell(row, "CutOff"); }
    PullDownButtonController* slope(int row) const { return cell(row, "Slope"); }
    ColorPushButtonController* changeToIIR(int row) const
    {
        return cell<ColorPushButtonController>(row, "ChangeToIIRButton");
    }
    QWidget* changeToIIRBase(int row) const { return cell<QWidget>(row, "ChangeToIIRBase"); }
    TextLabelController* source(int row) const { return cell<TextLabelController>(row, "Source"); }
    PullDownButtonController* format(int set) const
    {
        return child<PullDownButtonController>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1Format").arg(QChar('A' + set)));
    }
    ColorPushButtonController* matrix(int set) const
    {
        return child<ColorPushButtonController>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1MatrixButton").arg(QChar('A' + set)));
    }
    // The pull-down of column 1 to 5 (CH Type to IIR Slope) in row r.
    PullDownButtonController* columnCell(int column, int row) const
    {
        static const char* const suffixes[] = {"", "ChannelType", "ProcessType", "Filter", "CutOff", "Slope"};
        return cell(row, suffixes[column]);
    }

    // The change-to-IIR cell: "on" (base and box enabled), "off" or "odd",
    // its item, and "checked".
    QString describeChangeToIIR(int row) const
    {
        const bool base = changeToIIRBase(row)->isEnabled();
        const bool box = changeToIIR(row)->isEnabled();
        QString text = base && box     ? QStringLiteral("on")
                       : !base && !box ? QStringLiteral("off")
                                       : QStringLiteral("odd");
        text += QStringLiteral(" %1").arg(changeToIIR(row)->address());
        if (changeToIIR(row)->isChecked())
            text += QStringLiteral(" checked");
        return text;
    }

    // A value stored the way a processor's report or a file is: observers
    // hear of it, nothing is sent.
    void local(int item, int x, int value) { QVERIFY(api->setValueLocal(item, x, 0, value)); }
    int stored(int item, int x) const { return api->getValue(item, x, 0); }

    // Row r as the memory holds it: channel type, process type, then the
    // filter and what it calls for (the filter of its type, cutoff, slope).
    void storeRow(int row, int type, int method = 0, int filterValue = 0, int cutOff = 0, int slopeValue = 0)
    {
        local(SMD_SpProcMtrxInType, row, type);
        if (type == 0)
            return;
        local(SMD_SpProcMtrxInFilterMethod, row, method);
        if (type == 1) {
            local(SMD_SpProcMtrxInFilterType, row, filterValue);
            local(filterValue == 0 ? SMD_SpProcMtrxInFilterHpfSlope : SMD_SpProcMtrxInFilterLpfSlope, row, slopeValue);
        } else {
            local(SMD_SpProcMtrxInFilterTypeLfe, row, filterValue);
            local(SMD_SpProcMtrxInFilterLpfFreq, row, cutOff);
            local(SMD_SpProcMtrxInFilterLpfSlope, row, slopeValue);
        }
    }

    // What was sent, as "item@x=value" lines.
    QStringList sent()
    {
        QStringList out;
        for (const RecordingSink::Sent& s : sink.sent())
            out << QStringLiteral("%1@%2=%3").arg(s.address).arg(s.x).arg(s.value);
        return out;
    }

    std::unique_ptr<ISnapshotManager> snapshots() { return api->getSceneManager()->snapshotManager(); }
    int snapshotCount() { return snapshots()->snapshotCount(); }

    // The user opens a pull-down and picks an entry from its menu.
    static void pick(PullDownButtonController* control, const QString& entry)
    {
        MenuAnswer answer({entry});
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY2(answer.shown.opened, qPrintable(entry));
    }

    // The mouse on the window's QWindow, whose moves carry the held buttons.
    QWindow* handle() const { return window->windowHandle(); }
    QPoint at(const QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }
    void press(const QWidget* w, Qt::MouseButton button = Qt::RightButton)
    {
        QTest::mousePress(handle(), button, Qt::NoModifier, at(w));
    }
    void moveTo(const QWidget* w) { QTest::mouseMove(handle(), at(w)); }
    void release(const QWidget* w, Qt::MouseButton button = Qt::RightButton)
    {
        QTest::mouseRelease(handle(), button, Qt::NoModifier, at(w));
    }

    bool idle() const
    {
        return page->multiSelectColumn() == 0 && page->multiSelectStart() == -1 && page->multiSelectEnd() == -1
               && page->multiSelectAddress() == -1 && page->selectionFrame().isNull();
    }
    // No cell of the grid greyed or dark where it would be in use.
    bool noCellGreyed() const
    {
        for (int row = 0; row < 32; ++row)
            for (int column = 2; column <= 5; ++column) {
                const QString text = describe(columnCell(column, row));
                if (text.startsWith(QLatin1String("greyed")) || text.startsWith(QLatin1String("fixed, dark")))
                    return false;
            }
        return true;
    }
};

} // namespace speakermatrixpage
