// Names of routing codes through the real parameter API, without a display:
// which codes each sample rate offers, port labels (a 17-character one read
// in full, blanks kept, '&' untouched), names derived from the output formats
// and speaker sets, block ends and output-port items.
#include <QCoreApplication>
#include <QtTest>

#include "Controls/AbstractMenuModule.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

using M = AbstractMenuModule;

namespace {

// Labels the labelled rows rely on.
const char kLongLabel[] = "ABCDEFGHIJKLMNOPQ";  // 17 characters: the whole label item

// One text to store: the item, its x index and the text, written at y 0 by setLabels.
struct Label {
    int item;
    int x;
    const char* text;
};
// Each label sits on the port that a labelled sourceName row names. Dante input x is code minus
// 25, so "Far Dante" at x 35 belongs to code 60, and output x 39 to code 64. AES input x 1 is code
// 10. Speaker-matrix x 2 is code 183.
const Label kLabels[] = {
    {SMD_InPatchAnalogDescript, 0, "Kick"},
    {SMD_OutPatchAnalogDescript, 1, "Amp L"},
    {SMD_InPatchAesDescript, 1, "   "},
    {SMD_InPatchDanteDescript, 0, kLongLabel},
    {SMD_InPatchDanteDescript, 4, "Vox & Gtr"},
    {SMD_InPatchDanteDescript, 35, "Far Dante"},
    {SMD_OutPatchDanteDescript, 39, "Sub Feed"},
    {SMD_MonMtrxOutLabel, 0, "Control Room"},
    {SMD_SpProcMtrxOutLabel, 2, "Sub"},
};

} // namespace

// QtTest calls init before every test function and before every data row, so each row starts from
// freshly initialized memory and no label or value carries over from an earlier row.
class TestRoutingNames : public QObject {
    Q_OBJECT

private:
    // The one parameter memory that the helpers write and every naming call reads. init resets it.
    RDQ4MemAPI m_api;

    // A failing QVERIFY here returns only from this helper. The failure is still recorded, but the
    // calling slot goes on to its own checks.
    void setLabels()
    {
        for (const Label& l : kLabels)
            QVERIFY(m_api.setString(l.item, l.x, 0, l.text));
    }
    // Writes and checks that the memory kept the value (no rule moved it).
    void put(int item, int x, int value, int y = 0)
    {
        QVERIFY(m_api.setValue(item, x, y, value));
        QCOMPARE(m_api.getValue(item, x, y), value);
    }
    // Sets A to D are written as x 0 to 3, with the processed flag first and the format second. A
    // short vector gives 0 for the missing sets, because QVector::value returns a
    // default-constructed int past the end.
    void setSpeakerSets(const QVector<int>& formats, const QVector<int>& processed)
    {
        for (int s = 0; s < 4; ++s) {
            put(SMD_SpProcProcess, s, processed.value(s));
            put(SMD_SpProcFormat, s, formats.value(s));
        }
    }

private slots:
    // The factory state the data rows rely on comes from here: two main monitor outputs, no cue or
    // studio buses, and no speaker set taking outputs.
    void init() { QVERIFY(m_api.initialize()); }

    // fs is a rate index from 0 to 5. Dante input and output offer 64 ports at 0 and 1, 32 at 2
    // and 3, and 16 at 4 and 5. For example, at fs 2 the last Dante code is 25 + 31 = 56, so code
    // 57 names "---".
    void sourceName_data()
    {
        QTest::addColumn<int>("fs");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("outputNames");
        QTest::addColumn<bool>("defaultOnly");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("name");

        struct Row {
            const char* tag;
            int fs, code;
            bool out, defaultOnly, labelled;
            const char* name;
        };
        // The rows show several rules. A label replaces the default name only when defaultOnly is
        // false. An input label never names the output port with the same code. A label on a port
        // beyond the rate still gives "---".
        const Row rows[] = {
            // nothing
            {"0", 0, 0, false, false, false, "---"},
            {"0 out", 0, 0, true, false, true, "---"},
            {"219", 0, 219, false, false, false, "---"},
            {"219 out", 0, 219, true, false, false, "---"},
            {"-1", 0, -1, false, false, false, "---"},
            {"-1 out", 0, -1, true, false, false, "---"},
            {"255", 1, 255, false, false, false, "---"},
            // analog, no leading zero
            {"analog first", 0, 1, false, false, false, "Analog In 1"},
            {"analog last", 5, 8, false, false, false, "Analog In 8"},
            {"analog out", 0, 1, true, false, false, "Analog Out 1"},
            {"analog out last", 4, 8, true, false, false, "Analog Out 8"},
            {"analog label", 0, 1, false, false, true, "Kick"},
            {"analog label default only", 0, 1, false, true, true, "Analog In 1"},
            {"analog in label not out", 0, 1, true, false, true, "Analog Out 1"},
            {"analog out label", 0, 2, true, false, true, "Amp L"},
            {"analog out label as source", 0, 2, false, false, true, "Analog In 2"},
            // AES/EBU
            {"aes first", 0, 9, false, false, false, "AES/EBU In 01"},
            {"aes last", 4, 24, false, false, false, "AES/EBU In 16"},
            {"aes out last", 5, 24, true, false, false, "AES/EBU Out 16"},
            {"aes label of blanks", 0, 10, false, false, true, "   "},
            // Dante: 64, 32, 16
            {"dante first", 0, 25, false, false, false, "Dante In 01"},
            {"dante last 0", 0, 88, false, false, false, "Dante In 64"},
            {"dante last 1", 1, 88, true, false, false, "Dante Out 64"},
            {"dante last 2", 2, 56, false, false, false, "Dante In 32"},
            {"dante gone 2", 2, 57, false, false, false, "---"},
            {"dante gone 3 out", 3, 57, true, false, false, "---"},
            {"dante last 4", 4, 40, false, false, false, "Dante In 16"},
            {"dante gone 4", 4, 41, false, false, false, "---"},
            {"dante gone 5", 5, 88, false, false, false, "---"},
            {"dante 17 characters", 0, 25, false, false, true, kLongLabel},
            {"dante ampersand", 0, 29, false, false, true, "Vox & Gtr"},
            {"dante default only", 0, 29, false, true, true, "Dante In 05"},
            {"dante label beyond rate", 2, 60, false, false, true, "---"},
            {"dante label within rate", 1, 60, false, false, true, "Far Dante"},
            {"dante out label", 0, 64, true, false, true, "Sub Feed"},
            {"dante out label beyond rate", 2, 64, true, false, true, "---"},
            // channel strips: 8, or 4
            {"strip first", 0, 89, false, false, false, "CH Strip Out1"},
            {"strip last", 3, 96, false, false, false, "CH Strip Out8"},
            {"strip last 4", 4, 92, false, false, false, "CH Strip Out4"},
            {"strip gone 4", 4, 93, false, false, false, "---"},
            {"strip gone 5", 5, 96, true, false, false, "---"},
            {"send first", 0, 97, false, false, false, "CH Strip1 Ins Send"},
            {"send last", 2, 104, true, false, false, "CH Strip8 Ins Send"},
            {"send last 4", 4, 100, false, false, false, "CH Strip4 Ins Send"},
            {"send gone 4", 4, 101, false, false, false, "---"},
            // buses
            {"pfl", 4, 105, false, false, false, "PFL Bus Out"},
            {"afl", 0, 106, true, false, false, "AFL Bus Out"},
            {"rtb", 5, 107, false, false, false, "RTB Bus Out"},
            // meters: 32, or 16
            {"meter first", 0, 108, false, false, false, "Meter Out1"},
            {"meter last", 3, 139, false, false, false, "Meter Out32"},
            {"meter last 4", 4, 123, false, false, false, "Meter Out16"},
            {"meter gone 4", 4, 124, false, false, false, "---"},
            {"downmix meter L", 4, 140, false, false, false, "Downmix Meter L"},
            {"downmix meter R", 0, 141, false, false, false, "Downmix Meter R"},
            {"headphone meter L", 0, 142, false, false, false, "Headphone Meter L"},
            {"headphone meter R", 5, 143, false, false, false, "Headphone Meter R"},
            // monitor matrix (factory: 2 main outputs, no cue or studio buses)
            {"monitor first", 0, 144, false, false, false, "Main Monitor 01"},
            {"monitor aux", 0, 146, false, false, false, "AUX 01"},
            {"monitor last", 0, 175, false, false, false, "AUX 30"},
            {"monitor 17 at 3", 3, 160, false, false, false, "AUX 15"},
            {"monitor 17 at 4", 4, 160, false, false, false, "---"},
            {"monitor last 4", 4, 159, false, false, false, "AUX 14"},
            {"monitor label", 0, 144, false, false, true, "Control Room"},
            {"monitor label default only", 0, 144, false, true, true, "Main Monitor 01"},
            {"downmix L", 0, 176, false, false, false, "Downmix Out L"},
            {"downmix R", 4, 177, false, false, false, "Downmix Out R"},
            {"headphone L", 0, 178, false, false, false, "Headphone Out L"},
            {"headphone R", 0, 179, true, false, false, "Headphone Out R"},
            {"oscillator", 5, 180, false, false, false, "Oscillator"},
            // speaker matrix (factory: no speaker set takes outputs)
            {"speaker first", 0, 181, false, false, false, "SPK Matrix Out 01"},
            {"speaker last", 0, 212, false, false, false, "SPK Matrix Out 32"},
            {"speaker 17 at 3", 3, 197, false, false, false, "SPK Matrix Out 17"},
            {"speaker 17 at 4", 4, 197, false, false, false, "---"},
            {"speaker last 4", 4, 196, false, false, false, "SPK Matrix Out 16"},
            {"speaker label", 0, 183, false, false, true, "Sub"},
            {"speaker label default only", 0, 183, false, true, true, "SPK Matrix Out 03"},
            // direct speaker outputs at every rate
            {"direct first", 0, 213, false, false, false, "Direct SPK Out 1"},
            {"direct last", 4, 218, false, false, false, "Direct SPK Out 6"},
        };
        // The name goes through fromLatin1 because the rows hold plain char strings, kLongLabel
        // among them.
        for (const Row& r : rows)
            QTest::newRow(r.tag) << r.fs << r.code << r.out << r.defaultOnly << r.labelled
                                 << QString::fromLatin1(r.name);
    }
    // Labelled and unlabelled rows share codes, so "analog first" and "analog label" differ only
    // in whether setLabels ran.
    void sourceName()
    {
        QFETCH(int, fs);
        QFETCH(int, code);
        QFETCH(bool, outputNames);
        QFETCH(bool, defaultOnly);
        QFETCH(bool, labelled);
        QFETCH(QString, name);
        // Unlabelled rows skip the labels so that they check the derived names alone. The "0 out"
        // row is labelled yet still expects "---".
        if (labelled)
            setLabels();
        // The rate comes from the caller, not from the memory.
        put(SMD_DevFsInfo, 0, fs == 0 ? 5 : 0);
        // The memory always holds a rate other than fs: 5 when fs is 0, and 0 otherwise. So "dante
        // gone 2" (fs 2, code 57) passes only if the call follows the fs argument; at rate 0, code
        // 57 would still be a Dante port.
        QCOMPARE(M::sourceName(fs, code, &m_api, outputNames, defaultOnly, nullptr), name);
    }

    // Formats of the main monitor, eight cue and eight studio-speaker buses.
    void monitorMatrixOutName_data()
    {
        // Outputs are numbered in order: the main outputs first, then each cue bus in bus order,
        // then each studio bus, then AUX outputs counted from 01.
        QTest::addColumn<int>("main");
        QTest::addColumn<QVector<int>>("cues");
        QTest::addColumn<QVector<int>>("studios");
        QTest::addColumn<QStringList>("names");  // outputs 0, 1, ...

        QTest::newRow("main, stereo and mono cue")
            << 2 << QVector<int>{2, 1} << QVector<int>{}
            << QStringList{"Main Monitor 01", "Main Monitor 02", "Cue 1 - L", "Cue 1 - R", "Cue 2 (Mono)", "AUX 01"};
        // Tracing this row: main 6 takes outputs 0 to 5. Cue 3 is stereo and takes 6 and 7. Studio
        // 1 is mono and takes 8. Studio 3 takes 9 and 10. AUX 01 starts at output 11. The unused
        // buses in between take no outputs.
        QTest::newRow("gaps between buses")
            << 6 << QVector<int>{0, 0, 2} << QVector<int>{1, 0, 2}
            << QStringList{"Main Monitor 01", "Main Monitor 02", "Main Monitor 03", "Main Monitor 04",
                           "Main Monitor 05", "Main Monitor 06", "Cue 3 - L", "Cue 3 - R", "STU 1 (Mono)",
                           "STU 3 - L", "STU 3 - R", "AUX 01", "AUX 02"};
        // Only the eighth bus of each kind is set, which checks that index 7 is read and numbered
        // 8.
        QTest::newRow("last cue and studio buses")
            << 2 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 1} << QVector<int>{0, 0, 0, 0, 0, 0, 0, 2}
            << QStringList{"Main Monitor 01", "Main Monitor 02", "Cue 8 (Mono)", "STU 8 - L", "STU 8 - R", "AUX 01"};
    }
    // Short cue and studio vectors fill the remaining buses with 0, so every one of the eight
    // buses is written in every row.
    void monitorMatrixOutName()
    {
        QFETCH(int, main);
        QFETCH(QVector<int>, cues);
        QFETCH(QVector<int>, studios);
        QFETCH(QStringList, names);
        put(SMD_MonMtrxMainMonOutFormat, 0, main);
        for (int i = 0; i < 8; ++i) {
            put(SMD_MonMtrxCueOutFormat, i, cues.value(i));
            put(SMD_MonMtrxSlsOutFormat, i, studios.value(i));
        }
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(M::monitorMatrixOutName(i, &m_api, false), names.at(i));
        // The label replaces the derived name, except for default names.
        QVERIFY(m_api.setString(SMD_MonMtrxOutLabel, 2, 0, "Booth"));
        // Output 2 differs from row to row: it is "Cue 1 - L", "Main Monitor 03" or "Cue 8
        // (Mono)". So the label check covers each kind of derived name.
        QCOMPARE(M::monitorMatrixOutName(2, &m_api, false), QStringLiteral("Booth"));
        QCOMPARE(M::monitorMatrixOutName(2, &m_api, true), names.at(2));
    }

    // A main format of 32 takes every output, so cue 1 and studio 1, although set, get no output.
    // Code 175 is 144 + 31, the last monitor source, and it names the 32nd main output.
    void mainMonitorTakesEveryOutput()
    {
        put(SMD_MonMtrxMainMonOutFormat, 0, 32);
        put(SMD_MonMtrxCueOutFormat, 0, 2);
        put(SMD_MonMtrxSlsOutFormat, 0, 1);
        for (int i = 0; i < 32; ++i)
            QCOMPARE(M::monitorMatrixOutName(i, &m_api, false), QStringLiteral("Main Monitor %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        QCOMPARE(M::sourceName(0, 175, &m_api, false, false, nullptr), QStringLiteral("Main Monitor 32"));
    }

    // Speaker sets A to D: channel counts and whether the speaker matrix feeds them.
    void speakerNames_data()
    {
        QTest::addColumn<QVector<int>>("formats");
        QTest::addColumn<QVector<int>>("processed");
        QTest::addColumn<QStringList>("matrixOutputs");  // speaker-matrix outputs 0, 1, ...
        QTest::addColumn<QStringList>("directOutputs");  // direct speaker outputs 0..5

        QTest::newRow("A 6 and B 2 processed")
            << QVector<int>{6, 2, 0, 0} << QVector<int>{1, 1, 1, 1}
            << QStringList{"Speaker Set A 1", "Speaker Set A 2", "Speaker Set A 3", "Speaker Set A 4",
                           "Speaker Set A 5", "Speaker Set A 6", "Speaker Set B 1", "Speaker Set B 2",
                           "SPK Matrix Out 01", "SPK Matrix Out 02"}
            << QStringList{"Direct SPK Out 1", "Direct SPK Out 2", "Direct SPK Out 3", "Direct SPK Out 4",
                           "Direct SPK Out 5", "Direct SPK Out 6"};
        QTest::newRow("C fed directly")
            << QVector<int>{6, 2, 2, 0} << QVector<int>{1, 1, 0, 1}
            << QStringList{"Speaker Set A 1", "Speaker Set A 2", "Speaker Set A 3", "Speaker Set A 4",
                           "Speaker Set A 5", "Speaker Set A 6", "Speaker Set B 1", "Speaker Set B 2",
                           "SPK Matrix Out 01"}
            << QStringList{"Speaker Set C 1", "Speaker Set C 2", "Direct SPK Out 1", "Direct SPK Out 2",
                           "Direct SPK Out 3", "Direct SPK Out 4"};
        // Tracing this row: A is direct and takes direct outputs 0 and 1. B takes matrix outputs 0
        // and 1, C has format 0, and D takes matrix output 2. So matrix output 3 is "SPK Matrix
        // Out 01" and direct output 2 is "Direct SPK Out 1".
        QTest::newRow("A direct, B and D processed")
            << QVector<int>{2, 2, 0, 1} << QVector<int>{0, 1, 1, 1}
            << QStringList{"Speaker Set B 1", "Speaker Set B 2", "Speaker Set D 1", "SPK Matrix Out 01"}
            << QStringList{"Speaker Set A 1", "Speaker Set A 2", "Direct SPK Out 1", "Direct SPK Out 2",
                           "Direct SPK Out 3", "Direct SPK Out 4"};
    }
    // Each name is checked twice: once through the speaker-matrix or direct call, and once through
    // sourceName with code 181 + i or 213 + i. The rates used (4 and 5) still allow 16 matrix
    // outputs, more than any row needs.
    void speakerNames()
    {
        QFETCH(QVector<int>, formats);
        QFETCH(QVector<int>, processed);
        QFETCH(QStringList, matrixOutputs);
        QFETCH(QStringList, directOutputs);
        setSpeakerSets(formats, processed);
        for (int i = 0; i < matrixOutputs.size(); ++i) {
            QCOMPARE(M::speakerMatrixOutName(i, &m_api, false), matrixOutputs.at(i));
            QCOMPARE(M::sourceName(4, 181 + i, &m_api, false, false, nullptr), matrixOutputs.at(i));
            // Default names never name speaker sets.
            QCOMPARE(M::speakerMatrixOutName(i, &m_api, true),
                     QStringLiteral("SPK Matrix Out %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        for (int i = 0; i < directOutputs.size(); ++i) {
            QCOMPARE(M::directSpeakerOutName(i, &m_api), directOutputs.at(i));
            // This call passes true for both outputNames and defaultOnly, and the row still
            // expects the speaker-set name, as in "Speaker Set C 1".
            QCOMPARE(M::sourceName(5, 213 + i, &m_api, true, true, nullptr), directOutputs.at(i));
        }
        // A label wins over a speaker-set name; labels play no part in direct names.
        QVERIFY(m_api.setString(SMD_SpProcMtrxOutLabel, 0, 0, "Front"));
        // Output 0 is "Speaker Set A 1" in two rows and "Speaker Set B 1" in the third, so the
        // label wins over both.
        QCOMPARE(M::speakerMatrixOutName(0, &m_api, false), QStringLiteral("Front"));
    }

    // Each code maps to the last code of its block at each rate pair, and codes outside 1 to 218
    // give 0. Single-code blocks such as 105 and 180 end at themselves.
    void blockEnds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVector<int>>("ends");  // at index 0-1, 2-3, 4-5
        const struct {
            int code;
            int e01, e23, e45;
        } rows[] = {
            {-1, 0, 0, 0},     {0, 0, 0, 0},       {219, 0, 0, 0},     {1, 8, 8, 8},       {8, 8, 8, 8},
            {9, 24, 24, 24},   {24, 24, 24, 24},   {25, 88, 56, 40},   {60, 88, 56, 40},   {88, 88, 56, 40},
            {89, 96, 96, 92},  {96, 96, 96, 92},   {97, 104, 104, 100}, {104, 104, 104, 100}, {105, 105, 105, 105},
            {106, 106, 106, 106}, {107, 107, 107, 107}, {108, 139, 139, 123}, {139, 139, 139, 123},
            {140, 141, 141, 141}, {141, 141, 141, 141}, {142, 143, 143, 143}, {143, 143, 143, 143},
            {144, 175, 175, 159}, {150, 175, 175, 159}, {175, 175, 175, 159}, {176, 177, 177, 177},
            {177, 177, 177, 177}, {178, 179, 179, 179}, {179, 179, 179, 179}, {180, 180, 180, 180},
            {181, 212, 212, 196}, {212, 212, 212, 196}, {213, 218, 218, 218}, {218, 218, 218, 218},
        };
        // The tag comes from a temporary QByteArray. constData stays valid until newRow returns,
        // because the temporary lasts to the end of the full expression.
        for (const auto& r : rows)
            QTest::newRow(QByteArray::number(r.code).constData()) << r.code << QVector<int>{r.e01, r.e23, r.e45};
    }
    // fs / 2 maps rates 0 and 1 to index 0, rates 2 and 3 to index 1, and rates 4 and 5 to index
    // 2.
    void blockEnds()
    {
        QFETCH(int, code);
        QFETCH(QVector<int>, ends);
        for (int fs = 0; fs <= 5; ++fs)
            QCOMPARE(M::sourceBlockEnd(code, fs), ends.at(fs / 2));
    }

    // Analog, AES and Dante codes map to an item and a zero-based x equal to the code minus the
    // block's first code. For example, 24 - 9 = 15. Every other code gives item 0.
    void outputPatchItems_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x");  // -7: left untouched
        QTest::newRow("0") << 0 << 0 << -7;
        QTest::newRow("analog 1") << 1 << 162 << 0;
        QTest::newRow("analog 8") << 8 << 162 << 7;
        QTest::newRow("aes 1") << 9 << 165 << 0;
        QTest::newRow("aes 16") << 24 << 165 << 15;
        QTest::newRow("dante 1") << 25 << 168 << 0;
        QTest::newRow("dante 64") << 88 << 168 << 63;
        QTest::newRow("strip out") << 89 << 0 << -7;
        QTest::newRow("negative") << -3 << 0 << -7;
    }
    void outputPatchItems()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        QFETCH(int, x);
        // The index starts at -7 so that a call which leaves it untouched can be told apart from
        // one that writes 0.
        int index = -7;
        QCOMPARE(M::outputPatchItemOfPort(code, &index), item);
        QCOMPARE(index, x);
    }

    // A caption reads the element's code at the rate the memory holds now.
    void patchSourceText()
    {
        setLabels();
        put(SMD_ChProcInInPatch, 3, 60, 1);
        put(SMD_ComProcTbMicInPatch, 1, 25, 1);
        put(SMD_DevFsInfo, 0, 0);
        QCOMPARE(M::patchSourceText(3, SMD_ChProcInInPatch, &m_api, 1), QStringLiteral("Far Dante"));
        // The same element with 0 as its last argument gives "---". The code 60 was written only
        // with y 1.
        QCOMPARE(M::patchSourceText(3, SMD_ChProcInInPatch, &m_api, 0), QStringLiteral("---"));
        // Code 25 is the first Dante input, so the 17-character label at x 0 comes back whole.
        QCOMPARE(M::patchSourceText(1, SMD_ComProcTbMicInPatch, &m_api, 1), QString::fromLatin1(kLongLabel));
        // An item of 0 names nothing, even with a valid x.
        QCOMPARE(M::patchSourceText(3, 0, &m_api, 1), QStringLiteral("---"));
        // At rate 2, Dante stops at code 56, so the stored 60 now names "---". The caption follows
        // the rate the memory holds, not one passed in.
        put(SMD_DevFsInfo, 0, 2);
        QCOMPARE(M::patchSourceText(3, SMD_ChProcInInPatch, &m_api, 1), QStringLiteral("---"));
        // Output patches are named as sources: an output port's own label plays no part.
        put(SMD_OutPatchDanteOutPatch, 5, 2);
        // Code 2 is read as a source and gives "Analog In 2", although setLabels put "Amp L" on
        // analog output x 1.
        QCOMPARE(M::patchSourceText(5, SMD_OutPatchDanteOutPatch, &m_api, 0), QStringLiteral("Analog In 2"));
    }
};

// The test runs under a QCoreApplication, so no widget code can run here.
QTEST_GUILESS_MAIN(TestRoutingNames)
#include "tst_RoutingNames.moc"
