// The static vocabulary of the processor's text protocol: which protocol path
// names which parameter item, how each class of value is encoded on the wire,
// the paste-batch keys, the read-back lists, the paths that are not items, the
// keywords and the transfer file names.
//
// Everything here is constant data built before main and read without locks.
// Paths are compared exactly (whole string, case-sensitive, no trimming); a
// lookup by path walks its table in ascending item order and stops at the
// first equal path. Some paths are spelled oddly ("OutPacth", "EffctOrder"):
// that is how the processor spells them.
#pragma once

#include <cstddef>
#include <string>

namespace RDQ4Protocol {

// ---- item ↔ path tables ---------------------------------------------------------

struct PathRow {
    int item;
    const char* path;
};

// A constant table of rows sorted by ascending item.
class PathTable {
public:
    constexpr PathTable(const PathRow* rows, std::size_t count) : rows_(rows), count_(count) {}

    // Path of an item, or null when the item is not in the table.
    const char* pathOf(int item) const;
    bool contains(int item) const { return pathOf(item) != nullptr; }
    // Item of the first row whose path equals `path`, or -1.
    int itemOf(const std::string& path) const;

    std::size_t size() const { return count_; }
    const PathRow& operator[](std::size_t i) const { return rows_[i]; }
    const PathRow* begin() const { return rows_; }
    const PathRow* end() const { return rows_ + count_; }

private:
    const PathRow* rows_;
    std::size_t count_;
};

// Plain values: x, y and one decimal value.
extern const PathTable ItemPathTable;        // 147 rows
// Texts: x, y and one quoted, escaped string.
extern const PathTable StringItemTable;      // 13 rows
// Unsigned 32-bit words in hexadecimal ("%08X" out, "%X" in).
extern const PathTable FunctionItemTable;    // 4 rows
// Item 89: x, 0 and the five order letters as one quoted token.
extern const PathTable EffectOrderTable;     // 1 row
// Items 194 and 195: "0 0" and the twenty instance values.
extern const PathTable LibraryIndexTable;    // 2 rows
// Item 173: x, 0 and the three colour elements.
extern const PathTable ColourTable;          // 1 row
// Items received but never sent.
extern const PathTable DeviceOnlyTable;      // 7 rows

// ---- related items ----------------------------------------------------------------

struct RelatedRow {
    int item;
    int partner;
};
// A value received for `item` is stored and reported for `partner` as well.
extern const RelatedRow RelatedItemTable[10];
constexpr std::size_t RelatedItemCount = 10;
// Partner of an item, or the item itself when it has none.
int relatedItem(int item);

// ---- read-back lists -------------------------------------------------------------------

struct ValueListRow {
    int item;
    const char* path;
    int xCount;
    int yCount;
};
// All 21 rows form the device value list; the first 10 the live value list.
extern const ValueListRow DeviceValueList[21];
constexpr std::size_t DeviceValueListCount = 21;
constexpr const ValueListRow* LiveValueList = DeviceValueList;
constexpr std::size_t LiveValueListCount = 10;
bool inDeviceValueList(int item);
bool inLiveValueList(int item);

// ---- paste batches -------------------------------------------------------------------

struct PasteKeyRow {
    int item;
    int y;
    const char* group;
    const char* key;
};
extern const PasteKeyRow ChannelPasteKeyTable[46];
constexpr std::size_t ChannelPasteKeyCount = 46;
extern const PasteKeyRow SpeakerOutPasteKeyTable[32];
constexpr std::size_t SpeakerOutPasteKeyCount = 32;
// The row of (item, y) in the channel or speaker-output table, or null.
const PasteKeyRow* channelPasteKey(int item, int y);
const PasteKeyRow* speakerOutPasteKey(int item, int y);

// ---- value encodings --------------------------------------------------------------------

// Effect-order letter of an element value ('-' for anything but 1 to 5).
char effectLetter(int value);
// Element value of an effect-order letter (0 for anything but F, E, C, I, V).
int effectValue(char letter);

// ---- paths that are not parameter items ---------------------------------------------

constexpr const char* ChannelMeterPath = "RDQ4:Current/ChProcIn/ChMeter";
constexpr const char* CompOutMeterPath = "RDQ4:Current/ChProcIn/CompOutMeter";
constexpr const char* GRMeterPath = "RDQ4:Current/ChProcIn/GRMeter";
constexpr const char* OutLevelMeterPath = "RDQ4:Current/MonProc/MtrxOut/OutLevelMeter";
constexpr const char* RunStatusPath = "RDQ4:Current/Dev/RunSts";
constexpr const char* DanteLockStatusPath = "RDQ4:Current/Dev/Dante/DevLockSts";
constexpr const char* CompatibleCodePath = "RDQ4:Current/Dev/CompatibleCode";
constexpr const char* PasscodePath = "RDQ4:Current/Dev/Passcode";
constexpr const char* SceneFsPath = "RDQ4:Current/Dev/Scene/Fs";
constexpr const char* SceneNamePath = "RDQ4:Current/Dev/Scene/Name";
constexpr const char* SceneLockPath = "RDQ4:Current/Dev/Scene/Lock";
constexpr const char* SnapshotNamePath = "RDQ4:Current/Dev/Snapshot/Name";
constexpr const char* SnapshotLockPath = "RDQ4:Current/Dev/Snapshot/Lock";
constexpr const char* IdentifyPath = "IO:Event/Dev/Identify";

// ---- keywords ----------------------------------------------------------------------

constexpr const char* Get = "get";
constexpr const char* Set = "set";
constexpr const char* Ok = "OK";
constexpr const char* OkM = "OKm";
constexpr const char* Notify = "NOTIFY";
constexpr const char* Event = "event";
constexpr const char* DevStatus = "devstatus";
constexpr const char* RunMode = "runmode";
constexpr const char* Error = "error";
constexpr const char* Fs = "fs";
constexpr const char* LockStatus = "lockstatus";
constexpr const char* Power1 = "power1";
constexpr const char* Power2 = "power2";
constexpr const char* DevMode = "devmode";
constexpr const char* Emergency = "emergency";
constexpr const char* Meter = "mtr";
constexpr const char* Level = "level";
constexpr const char* GainReduction = "gr";
constexpr const char* MeterStart = "mtrstart";
constexpr const char* MeterStop = "mtrstop";
constexpr const char* SsRecall = "ssrecall_ex";
constexpr const char* SsUpdate = "ssupdate_ex";
constexpr const char* SsCurrent = "sscurrent_ex";
constexpr const char* Scene = "scene";
constexpr const char* Snapshot = "snapshot";
constexpr const char* StartToSync = "RDQ4:StartToSync";
constexpr const char* EndToSync = "RDQ4:EndToSync";
constexpr const char* TransSyncData = "RDQ4:TransSyncData";
constexpr const char* Authorize = "RDQ4:Authorize";
constexpr const char* ClearSnapshotLib = "RDQ4:ClearSnapshotLib";
constexpr const char* StartToUpdate = "RDQ4:StartToUpdate";
constexpr const char* EndToUpdate = "RDQ4:EndToUpdate";
constexpr const char* UpdateStatus = "RDQ4:UpdateStatus";
constexpr const char* Success = "Success";
constexpr const char* Failure = "Failure";
constexpr const char* Full = "Full";
constexpr const char* Mismatch = "Mismatch";
constexpr const char* PasteParamEx = "RDQ4:PasteParamEx";
constexpr const char* ChProc = "ChProc";
constexpr const char* SPManageProc = "SPManageProc";
constexpr const char* Mute = "Mute";
constexpr const char* BatchSetMatrix = "RDQ4:BatchSetMatrix";
constexpr const char* Monitor = "Monitor";
constexpr const char* Speaker = "Speaker";
constexpr const char* QuickAssign = "Quick Assign";
constexpr const char* On = "On";
constexpr const char* Off = "Off";
constexpr const char* EditorToDevice = "Ed2RDQ";
constexpr const char* DeviceToEditor = "RDQ2Ed";
constexpr const char* All = "ALL";
constexpr const char* SetupWord = "setup";
constexpr const char* CurrentSetupWord = "current_setup";
constexpr const char* EmptyPasscode = "    ";
constexpr const char* DeviceWord = "RDQ4";
constexpr const char* MakerName = "Korvan";

// ---- transfer file names ----------------------------------------------------------------

constexpr const char* SetupFileName = "setup";
constexpr const char* CurrentSetupFileName = "current_setup";
constexpr const char* SceneCurrentFileName = "scene_current";
constexpr const char* SnapshotCurrentFileName = "snapshot_current";
// Index = scene (snapshot) number - 1.
extern const char* const SceneFileNames[20];
extern const char* const SnapshotFileNames[20];

} // namespace RDQ4Protocol
