// Two real editor processes: the second start hands over to the first and
// ends without a window, with no file, with a file (which forces the first
// one's user-type dialog to Administrator), while the first is still busy with
// a previous hand-off, after a malformed record from a foreign client, and
// after the first one was killed.
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "TestWaits.h"

class TestEditorProcesses : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_first;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_dir.path() + "/home");
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", m_dir.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    QString settingsFile() const { return m_dir.path() + "/config/Korvan/RDQ4 Editor.conf"; }
    QString serverPath() const { return m_dir.path() + "/run/RDQ4Editor.socket"; }
    int storedUserType() const
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        return settings.value("UserType", -1).toInt();
    }
    // The whole of a second start: an editor under the sanitizers on a busy
    // machine can take many seconds to start, and then it waits for the first
    // one's answer.
    static constexpr int kSecondStart = 2 * kTestWait;

    // A second start; returns its exit code, or -1 when it did not end in
    // time. m_secondElapsed holds how long it ran.
    int secondStart(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_dir.path());
        QElapsedTimer clock;
        clock.start();
        second.start(QStringLiteral(RDQ4_EDITOR_EXE), arguments);
        const bool finished = second.waitForFinished(kSecondStart);
        m_secondElapsed = clock.elapsed();
        if (!finished) {
            second.kill();
            second.waitForFinished(kTestWait);
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -3;
    }
    qint64 m_secondElapsed = 0;

    // The first editor listens for hand-offs.
    bool firstListens() const
    {
        QLocalSocket probe;
        probe.connectToServer(serverPath());
        return probe.waitForConnected(1000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_dir.path() + "/home"));
        QVERIFY(QDir().mkpath(m_dir.path() + "/config/Korvan"));
        QVERIFY(QDir().mkpath(m_dir.path() + "/run"));
        QFile::setPermissions(m_dir.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue("UserType", 2);
        }
        m_first.setProcessEnvironment(environment());
        m_first.setWorkingDirectory(m_dir.path());
        m_first.start(QStringLiteral(RDQ4_EDITOR_EXE), QStringList());
        QVERIFY(m_first.waitForStarted(kTestWait));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(serverPath()), kTestWait);
    }
    void cleanupTestCase()
    {
        m_first.terminate();
        if (!m_first.waitForFinished(kTestWait)) {
            m_first.kill();
            m_first.waitForFinished(kTestWait);
        }
    }

    void secondStartWithoutFileOnlyRaises()
    {
        QCOMPARE(secondStart({}), 0);
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(storedUserType(), 2);
    }

    void malformedRecordIsIgnored()
    {
        QLocalSocket client;
        client.connectToServer(serverPath());
        QVERIFY(client.waitForConnected(kTestWait));
        client.write(QByteArray("\x03\x00\x00\x00" "abc", 7)); // no terminating NUL
        client.flush();
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, kTestWait);
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(storedUserType(), 2);
    }

    void secondStartWithFileForcesAdministrator()
    {
        // A relative name: the second start makes it absolute.
        QCOMPARE(secondStart({QStringLiteral("project.RDQ4")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(storedUserType(), 0, kTestWait);
        QCOMPARE(m_first.state(), QProcess::Running);
    }

    void secondStartWhileFirstIsBusyEndsInTime()
    {
        // The first still shows the message of the previous hand-off (the file
        // does not exist); this one is refused but the second start ends. It
        // waits at most 3000 ms for an answer: a second start that hung on the
        // busy first would run into the limit; the bound is wide enough for a
        // slow start on a loaded machine and far below a hang.
        QCOMPARE(secondStart({QStringLiteral("other.RDQ4")}), 0);
        QVERIFY2(m_secondElapsed < kSecondStart / 2, qPrintable(QString::number(m_secondElapsed)));
        QCOMPARE(m_first.state(), QProcess::Running);
    }

    void lockOfAKilledEditorIsTakenOver()
    {
        m_first.kill();
        QVERIFY(m_first.waitForFinished(kTestWait));
        QVERIFY(QFile::exists(serverPath()));
        m_first.start(QStringLiteral(RDQ4_EDITOR_EXE), QStringList());
        QVERIFY(m_first.waitForStarted(kTestWait));
        // It takes the lock over, listens again and stays up as the first editor.
        QTRY_VERIFY_WITH_TIMEOUT(firstListens(), kTestWait);
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(secondStart({}), 0);
        QCOMPARE(m_first.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestEditorProcesses)
#include "tst_EditorProcesses.moc"
