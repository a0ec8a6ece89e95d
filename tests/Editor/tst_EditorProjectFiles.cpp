// Project files through the real parameter API and project serializer: a
// saved project opens back into the memory, and a damaged one is refused
// with the memory left exactly as it was.
#include <QtTest>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "MessageBoxCatcher.h"

#include "RDQ4/RDQ4MemAPI.h"

class TestEditorProjectFiles : public QObject {
    Q_OBJECT

private:
    EditorTestEnvironment m_env;
    QTemporaryDir m_files;
    int m_trim = -1;

    // The project the factory memory makes, with one trim changed.
    QByteArray savedProject(RDQ4MemAPI& api, int value)
    {
        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        api.setValue(m_trim, 3, 0, value);
        SerializerProjectFileAccess files(api);
        QByteArray bytes;
        if (!files.writeProject(&bytes))
            return QByteArray();
        return bytes;
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        RDQ4MemAPI api;
        m_trim = api.getAddress("SMD_ITEM_UID_MonMtrxMatrxinTrim");
        QVERIFY(m_trim >= 0);
        QVERIFY(api.getMaximum(m_trim, 3, 0) > api.getMinimum(m_trim, 3, 0) + 2);
    }

    void savedProjectOpensBack()
    {
        RDQ4MemAPI api;
        const int saved = api.getMinimum(m_trim, 3, 0) + 1;
        const QByteArray project = savedProject(api, saved);
        QVERIFY(project.startsWith("RDQ4 Project"));
        const QString path = write("saved.RDQ4", project);

        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        api.setValue(m_trim, 3, 0, saved + 1);
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(path));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(api.getValue(m_trim, 3, 0), saved);
        QVERIFY(!api.isModified());
        QCOMPARE(window.filePath(), path);
    }

    void damagedProjectLeavesMemoryAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "half";
        QTest::newRow("header only") << "header";
        QTest::newRow("one byte flipped late") << "flip";
        QTest::newRow("trailing garbage") << "tail";
    }
    void damagedProjectLeavesMemoryAlone()
    {
        QFETCH(QString, damage);
        RDQ4MemAPI api;
        const int saved = api.getMinimum(m_trim, 3, 0) + 1;
        QByteArray project = savedProject(api, saved);
        QVERIFY(project.size() > 100);
        if (damage == "half")
            project.truncate(project.size() / 2);
        else if (damage == "header")
            project.truncate(40);
        else if (damage == "flip")
            project[project.size() - 10] = char(project.at(project.size() - 10) ^ 0x5a);
        else
            project.append("garbage");
        const QString path = write("damaged.RDQ4", project);

        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        const int current = saved + 2;
        api.setValue(m_trim, 3, 0, current);
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(!window.openFile(path));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Invalid file.")});
        QCOMPARE(api.getValue(m_trim, 3, 0), current);
        QVERIFY(!api.isModified());
        QVERIFY(window.filePath().isEmpty());
    }

    void saveWritesWhatOpens()
    {
        RDQ4MemAPI api;
        EditorWindow window(&api, nullptr);
        window.setUserType(EditorWindow::Administrator);
        const int saved = api.getMinimum(m_trim, 3, 0) + 2;
        const QString path = write("round.RDQ4", savedProject(api, api.getMinimum(m_trim, 3, 0)));
        api.clearModified();
        MessageBoxCatcher boxes;
        QVERIFY(window.openFile(path));
        api.setValue(m_trim, 3, 0, saved);
        QVERIFY(api.isModified());
        QVERIFY(window.fileSave());
        QVERIFY(!api.isModified());
        api.setValue(m_trim, 3, 0, saved + 1);
        api.clearModified();
        const bool reopened = window.openFile(path);
        QVERIFY2(reopened, qPrintable(boxes.texts.join(" | ")));
        QCOMPARE(api.getValue(m_trim, 3, 0), saved);
        QVERIFY(boxes.texts.isEmpty());
    }
};

QTEST_MAIN(TestEditorProjectFiles)
#include "tst_EditorProjectFiles.moc"
