// Texts that the forms of the setup wizard and the settings pages break into
// lines by hand, drawn in the editor's own face and pixel size: each one shows
// whole inside its label, and the label inside its page as the user sees it.
// A line that runs past its label is cut off there without any sign, so only
// a measurement finds it. The same face renders a little wider on another
// machine (another build of it, hinting that rounds its advances), so each
// text is measured one pixel larger as well: it must still show whole there.
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QtTest>

#include "WizardTestSupport.h"

namespace {

// Rasterisers may round a glyph's edge a pixel either way; a text that
// reaches that far past its label on one machine is taken as fitting.
constexpr int kRounding = 1;

// The pixels the label's text inks in `font`, drawn as a label draws a plain
// text (its contents less its margin, its alignment and word wrap) but not
// clipped, in the label's coordinates. The ink rather than the line boxes:
// this face's line boxes are half an em taller than its letters, and the
// forms' labels were laid out for the letters.
QRect inkRect(const QLabel* label, const QFont& font)
{
    const int m = label->margin();
    const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()))
                      | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const int pad = 4 * QFontMetrics(font).height();
    QImage image(label->size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area.translated(pad, pad), flags | Qt::TextDontClip, label->text());
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(-pad, -pad);
}

QString describe(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The page a label belongs to: its wizard page or settings page.
const QWidget* pageOf(const QLabel* label)
{
    for (const QWidget* w = label->parentWidget(); w != nullptr; w = w->parentWidget())
        if (qobject_cast<const QWizardPage*>(w) || w->objectName().endsWith(QLatin1String("SettingsTab")))
            return w;
    return nullptr;
}

const char* const kBrokenTexts[][3] = {
    {"introduction", "IntroPage", "label_3"},
    {"LFE filter", "LfeChannelPage", "label_3"},
    {"LFE trim", "LfeChannelPage", "label_4"},
    {"monitor source table", "MonitorSourcePage", "label_3"},
    {"monitor source inputs and names", "MonitorSourcePage", "label_5"},
    {"speaker sets", "SpeakerSetPage", "label_3"},
    {"cue mixes", "CueMixInPage", "label_6"},
    {"MISC sample rate", "MISCSettingsTab", "m_Sm_Fs_Label"},
};

} // namespace

class TestHandBrokenTexts : public QObject, protected WizardFixture {
    Q_OBJECT

private:
    // The page named `pageName` as the user sees it: a wizard page made the
    // current one, or a settings page of the main window.
    QWidget* shownPage(const QString& pageName)
    {
        for (int id : m_wizard->pageIds()) {
            QWizardPage* p = m_wizard->page(id);
            if (p->objectName() != pageName)
                continue;
            if (m_wizard->currentId() != id) {
                m_wizard->setStartId(id);
                m_wizard->restart();
            }
            return QTest::qWaitFor([p] { return p->isVisible(); }, kTestWait) ? p : nullptr;
        }
        return m_window->findChild<QWidget*>(pageName);
    }

private slots:
    void initTestCase()
    {
        m_window.reset(new EditorWindow(&m_api, nullptr));
        showWizard();
    }
    void cleanupTestCase()
    {
        m_wizard.reset();
        m_window.reset();
    }

    // The table names every such label of the wizard and the settings pages,
    // so a new one is measured too.
    void tableNamesEveryBrokenText()
    {
        QSet<const QLabel*> labels;
        for (const QWidget* root : {static_cast<QWidget*>(m_wizard.get()), static_cast<QWidget*>(m_window.get())})
            for (const QLabel* l : root->findChildren<QLabel*>())
                labels.insert(l);
        QStringList found;
        for (const QLabel* l : labels)
            if (l->text().contains(QLatin1Char('\n')))
                if (const QWidget* page = pageOf(l))
                    found << page->objectName() + QLatin1Char('/') + l->objectName();
        found.sort();
        QStringList named;
        for (const auto& row : kBrokenTexts)
            named << QLatin1String(row[1]) + QLatin1Char('/') + QLatin1String(row[2]);
        named.sort();
        QCOMPARE(found, named);
    }

    void textShowsWhole_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("largerBy");
        for (const auto& row : kBrokenTexts)
            for (int largerBy : {0, 1})
                QTest::addRow("%s%s", row[0], largerBy != 0 ? ", 1 px larger" : "")
                    << QString::fromLatin1(row[1]) << QString::fromLatin1(row[2]) << largerBy;
    }
    void textShowsWhole()
    {
        QFETCH(QString, page);
        QFETCH(QString, label);
        QFETCH(int, largerBy);
        QWidget* shown = shownPage(page);
        QVERIFY2(shown != nullptr, qPrintable(page));
        auto* l = shown->findChild<QLabel*>(label);
        QVERIFY(l != nullptr);
        QVERIFY(l->text().contains(QLatin1Char('\n')));
        // The face the editor maps its design family to, in the pixel size
        // its point size becomes: not a fallback, nor a size left to the
        // screen's resolution.
        QCOMPARE(QFontInfo(l->font()).family(), QStringLiteral("M PLUS 1"));
        QVERIFY(l->font().pixelSize() > 0);
        // One pixel larger stands for the face rendered wider elsewhere.
        QFont font = l->font();
        font.setPixelSize(font.pixelSize() + largerBy);

        const QPoint origin = l->mapTo(shown, QPoint(0, 0));
        const QRect visible = QRect(origin, l->size()) & shown->rect();
        const QRect ink = inkRect(l, font).translated(origin);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(visible.adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(ink),
                 qPrintable(QStringLiteral("the text inks %1 on the page, the label shows %2 of it (%3)")
                                .arg(describe(ink), describe(visible), font.toString())));
    }
};

QTEST_MAIN(TestHandBrokenTexts)
#include "tst_HandBrokenTexts.moc"
