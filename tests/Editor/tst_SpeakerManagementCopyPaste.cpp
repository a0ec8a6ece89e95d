#include <QtTest>
class TestSpeakerManagementCopyPaste : public QObject { Q_OBJECT };
QTEST_MAIN(TestSpeakerManagementCopyPaste)
#include "tst_SpeakerManagementCopyPaste.moc"
