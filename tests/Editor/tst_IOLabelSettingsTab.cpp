// The IO Label page in a real window: its six groups lie where the form puts
// them, every editor shows and edits the label of its own item and port, the
// one validator keeps every label within 17 printable ASCII characters
// (typed, typed over a selection or pasted), an unchanged commit writes
// nothing, and over the real parameter API a label of 17 characters fills its
// port's 17 bytes without a terminator.
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

#include "Controls/TextEditController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/IOLabelSettingsTab.h"
#include "SettingsPageSupport.h"

namespace {

struct Column {
    int numberLeft, editorLeft, headerLeft, firstPort;
};

struct Group {
    const char* key;
    int item;
    const char* uid;
    int ports;
    QRect caption;
    const char* title;
    QRect bar;
    QColor colour;
    int headerTop;
    QList<Column> columns;
};

const QColor kGreen(0, 255, 0);
const QColor kOrange(255, 153, 0);

const Group kGroups[] = {
    {"DanteIn", 161, "InPatchDanteDescript", 64, {71, 56, 71, 16}, "Dante In", {57, 59, 4, 594}, kGreen, 93,
     {{62, 82, 82, 1}, {250, 270, 270, 33}}},
    {"AESEBUIn", 160, "InPatchAesDescript", 16, {456, 56, 101, 16}, "AES / EBU In", {443, 59, 4, 322}, kGreen, 93,
     {{448, 468, 468, 1}}},
    {"AnalogIn", 159, "InPatchAnalogDescript", 8, {456, 464, 71, 16}, "Analog In", {443, 467, 4, 186}, kGreen, 501,
     {{448, 468, 468, 1}}},
    {"DanteOut", 170, "OutPatchDanteDescript", 64, {752, 56, 81, 16}, "Dante Out", {739, 59, 4, 594}, kOrange, 93,
     {{744, 764, 764, 1}, {932, 952, 952, 33}}},
    {"AESEBUOut", 167, "OutPatchAesDescript", 16, {1138, 56, 111, 16}, "AES / EBU Out", {1125, 59, 4, 322}, kOrange,
     93, {{1130, 1150, 1150, 1}}},
    {"AnalogOut", 164, "OutPatchAnalogDescript", 8, {1138, 464, 81, 16}, "Analog Out", {1125, 467, 4, 186}, kOrange,
     501, {{1130, 1150, 1150, 1}}},
};

// A label that tells its item and port apart from every other.
std::string labelOf(int item, int x)
{
    return "L" + std::to_string(item) + "/" + std::to_string(x + 1);
}

} // namespace

class TestIOLabelSettingsTab : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    std::unique_ptr<FakeMemAPI> m_fake;
    std::unique_ptr<RDQ4MemAPI> m_real;
    std::unique_ptr<EditorWindow> m_window;
    IOLabelSettingsTab* m_page = nullptr;
    // The real memory as the window over it was built. The tests over the
    // fake share one window, those over the real API another, until a test
    // fails.
    KeptParameterMemory m_built;

    // A new window showing Settings > Global > IO Label over the given API.
    void openPage(IMemAPI* api)
    {
        m_window.reset(new EditorWindow(api, nullptr));
        openGlobalSettingsPage(*m_window, QStringLiteral("m_pIOLabelButton"), m_page);
    }
    // The window goes before its API.
    void dropWindow()
    {
        m_window.reset();
        m_fake.reset();
        m_real.reset();
    }
    // Every label of the fake at labelOf(item, port), and no call counted.
    void fillFake()
    {
        for (const Group& g : kGroups) {
            for (int x = 0; x < g.ports; ++x)
                m_fake->setString(g.item, x, 0, labelOf(g.item, x));
        }
        m_fake->resetCounters();
    }
    // The fake with the six label items, each port holding labelOf(item, port).
    void openOverFake()
    {
        if (m_window && m_fake && reopenGlobalSettingsPage(*m_window, QStringLiteral("m_pIOLabelButton"), m_page, [this] {
                fillFake();
                return true;
            }))
            return;
        dropWindow();
        m_fake.reset(new FakeMemAPI);
        for (const Group& g : kGroups)
            m_fake->defineItem(g.item, FakeMemAPI::Item{std::string("SMD_ITEM_UID_") + g.uid, 0, 0, 0, 17, g.ports,
                                                        true});
        fillFake();
        openPage(m_fake.get());
    }
    // The real API, its memory holding what a new one holds.
    void openOverReal()
    {
        if (m_window && m_real
            && reopenGlobalSettingsPage(*m_window, QStringLiteral("m_pIOLabelButton"), m_page,
                                        [this] { return m_built.restore(*m_real); }))
            return;
        dropWindow();
        m_real.reset(new RDQ4MemAPI);
        m_window.reset(new EditorWindow(m_real.get(), nullptr));
        m_built.keep(*m_real);
        openGlobalSettingsPage(*m_window, QStringLiteral("m_pIOLabelButton"), m_page);
    }

    TextEditController* editor(const char* key, int port) const
    {
        return m_page->findChild<TextEditController*>(QStringLiteral("m_p%1%2Label").arg(key).arg(port));
    }
    // Opens the editor's line edit with a double-click, as a user does.
    QLineEdit* open(TextEditController* label)
    {
        // After a middle click on the empty page, so the first press cannot
        // pair with an earlier one into a double-click of its own.
        QTest::mouseClick(m_window->windowHandle(), Qt::MiddleButton, Qt::NoModifier,
                          m_page->mapTo(m_window.get(), QPoint(700, 600)));
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           label->mapTo(m_window.get(), label->rect().center()));
        QLineEdit* field = label->lineEdit();
        return field != nullptr && field->isVisible() ? field : nullptr;
    }
    // Keystrokes: printable ASCII through its keys, anything else as text only.
    static void type(QLineEdit* field, const QString& text)
    {
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void commit(QLineEdit* field)
    {
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        dropWindow();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        // A failed test may leave an editor open or a label changed.
        if (QTest::currentTestFailed())
            dropWindow();
    }

    void formHoldsItsWidgets()
    {
        openOverFake();
        const QList<QWidget*> form = m_page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        std::set<QString> names;
        for (QWidget* widget : form)
            names.insert(widget->objectName());
        QCOMPARE(form.size(), 372);
        QCOMPARE(int(names.size()), 372);
        QCOMPARE(m_page->geometry(), QRect(0, 29, 1360, 663));
        QCOMPARE(m_page->palette().color(QPalette::Window), QColor(135, 136, 136));
        QCOMPARE(m_page->editors().size(), 176);
        QCOMPARE(m_page->editors().first(), editor("DanteIn", 1));
        QCOMPARE(m_page->editors().last(), editor("AnalogOut", 8));
    }

    void groups_data()
    {
        QTest::addColumn<int>("group");
        for (int g = 0; g < 6; ++g)
            QTest::newRow(kGroups[g].key) << g;
    }
    // Geometry, texts and bindings of every widget of a group.
    void groups()
    {
        QFETCH(int, group);
        const Group& g = kGroups[group];
        openOverFake();
        const QString key = QLatin1String(g.key);
        auto* bar = m_page->findChild<QWidget*>(QStringLiteral("m_p%1VerticalBar").arg(key));
        QCOMPARE(bar->geometry(), g.bar);
        QCOMPARE(bar->palette().color(QPalette::Window), g.colour);
        QVERIFY(bar->autoFillBackground());
        auto* caption = m_page->findChild<QLabel*>(QStringLiteral("m_p%1Label").arg(key));
        QCOMPARE(caption->geometry(), g.caption);
        QCOMPARE(caption->text(), QLatin1String(g.title));
        QVERIFY(caption->font().bold());

        const QValidator* validator = editor("DanteIn", 1)->lineEdit()->validator();
        QVERIFY(validator != nullptr);
        const int perColumn = g.ports / g.columns.size();
        for (int c = 0; c < g.columns.size(); ++c) {
            const Column& column = g.columns.at(c);
            const QString side = g.columns.size() == 1 ? QString() : QLatin1String(c == 0 ? "Left" : "Right");
            auto* header = m_page->findChild<QLabel*>(QStringLiteral("m_p%1%2LabelLabel").arg(key, side));
            QCOMPARE(header->geometry(), QRect(column.headerLeft, g.headerTop, 153, 16));
            QCOMPARE(header->text(), QStringLiteral("Label"));
            for (int k = 0; k < perColumn; ++k) {
                const int port = column.firstPort + k;
                const int top = g.headerTop + 17 + 17 * k;
                auto* number = m_page->findChild<QLabel*>(QStringLiteral("m_p%1%2Number").arg(key).arg(port));
                QCOMPARE(number->geometry(), QRect(column.numberLeft, top, 19, 16));
                QCOMPARE(number->text(), QString::number(port));
                TextEditController* label = editor(g.key, port);
                QCOMPARE(label->geometry(), QRect(column.editorLeft, top, 153, 16));
                QCOMPARE(label->contentsMargins(), QMargins(4, -1, 4, -1));
                QCOMPARE(label->contentsRect(), QRect(4, -1, 145, 18));
                QCOMPARE(label->addressName(), QStringLiteral("SMD_ITEM_UID_") + g.uid);
                QCOMPARE(label->addressX(), port - 1);
                QCOMPARE(label->addressY(), 0);
                // Bound: it shows its own port's label, port 1 that of x 0.
                QCOMPARE(label->shownText(), QString::fromStdString(labelOf(g.item, port - 1)));
                QCOMPARE(label->lineEdit()->validator(), validator);
                QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
                QCOMPARE(label->palette().color(QPalette::Window), QColor(102, 102, 102));
            }
        }
        // A label changed elsewhere shows at once.
        m_fake->setString(g.item, g.ports - 1, 0, "Changed");
        QCOMPARE(editor(g.key, g.ports)->shownText(), QStringLiteral("Changed"));
    }

    void editing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("deselect"); // End before typing: nothing selected
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("erase");
        QTest::addColumn<QString>("shown");  // in the line edit before the commit
        QTest::addColumn<int>("writes");
        const QString seventeen = QStringLiteral("ABCDEFGHIJKLMNOPQ");

        QTest::newRow("17 characters") << "" << false << seventeen << "" << false << seventeen << 1;
        QTest::newRow("an 18th character refused")
            << "" << false << seventeen + "R" << "" << false << seventeen << 1;
        QTest::newRow("non-ASCII characters refused")
            << "" << false << QStringLiteral("Gr\u00fcn \u0416x") << "" << false << "Grn x" << 1;
        QTest::newRow("blanks at both ends") << "" << false << " Mix L " << "" << false << " Mix L " << 1;
        QTest::newRow("punctuation") << "" << false << "!\"#~{|}`^_@?<>/\\" << "" << false
                                     << "!\"#~{|}`^_@?<>/\\" << 1;
        QTest::newRow("typing over a selection of 17")
            << "0123456789ABCDEFG" << false << "x" << "" << false << "x" << 1;
        QTest::newRow("17 characters, nothing selected: refused")
            << "0123456789ABCDEFG" << true << "y" << "" << false << "0123456789ABCDEFG" << 0;
        QTest::newRow("an 18-character paste refused whole")
            << "Old" << false << "" << "Eighteen chars!!!!" << false << "Old" << 0;
        QTest::newRow("a 17-character paste") << "Old" << false << "" << "Seventeen chars!!" << false
                                              << "Seventeen chars!!" << 1;
        QTest::newRow("a paste that would make 18 refused")
            << "0123456789" << true << "" << "ABCDEFGH" << false << "0123456789" << 0;
        QTest::newRow("a non-ASCII paste refused") << "Old" << false << "" << QStringLiteral("Caf\u00e9") << false
                                                   << "Old" << 0;
        QTest::newRow("unchanged commit") << "Booth" << false << "" << "" << false << "Booth" << 0;
        QTest::newRow("emptied label") << "Name" << false << "" << "" << true << "" << 1;
    }
    void editing()
    {
        QFETCH(QString, stored);
        QFETCH(bool, deselect);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, erase);
        QFETCH(QString, shown);
        QFETCH(int, writes);
        openOverFake();
        const int item = 170;
        const int port = 64;
        m_fake->setString(item, port - 1, 0, stored.toStdString());
        m_fake->resetCounters();

        TextEditController* label = editor("DanteOut", port);
        QLineEdit* field = open(label);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), stored);
        if (deselect)
            QTest::keyClick(field, Qt::Key_End);
        type(field, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), shown);
        commit(field);

        QVERIFY(!field->isVisible());
        QCOMPARE(int(m_fake->stringWrites().size()), writes);
        QCOMPARE(QString::fromStdString(m_fake->getString(item, port - 1, 0)), shown);
        QCOMPARE(label->shownText(), shown);
        // Nothing reached another port.
        QCOMPARE(m_fake->getString(item, port - 2, 0), labelOf(item, port - 2));
    }

    // The real API: a label fills its port's 17 elements from element 0 on,
    // without a terminator when it has 17 characters, zeros after a shorter one.
    void labelsFillTheirElements_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("item");
        QTest::newRow("Dante In 1") << "DanteIn" << 1 << 161;
        QTest::newRow("AES/EBU Out 16") << "AESEBUOut" << 16 << 167;
        QTest::newRow("Analog Out 8") << "AnalogOut" << 8 << 164;
    }
    void labelsFillTheirElements()
    {
        QFETCH(QString, key);
        QFETCH(int, port);
        QFETCH(int, item);
        openOverReal();
        TextEditController* label = editor(qPrintable(key), port);
        const QString full = QStringLiteral("~Lead Vox Left 1 ");
        QCOMPARE(full.size(), 17);
        for (const QString& text : {full, QStringLiteral("Vox"), full}) {
            QLineEdit* field = open(label);
            QVERIFY2(field != nullptr, qPrintable(text));
            type(field, text);
            commit(field);
            for (int y = 0; y < 17; ++y)
                QCOMPARE(m_real->getValue(item, port - 1, y), y < text.size() ? int(text.at(y).unicode()) : 0);
            QCOMPARE(QString::fromStdString(m_real->getString(item, port - 1, 0)), text);
            QCOMPARE(label->shownText(), text);
        }
        QCOMPARE(m_real->getString(item, port == 1 ? 1 : port - 2, 0), std::string());
    }
};

QTEST_MAIN(TestIOLabelSettingsTab)
#include "tst_IOLabelSettingsTab.moc"
