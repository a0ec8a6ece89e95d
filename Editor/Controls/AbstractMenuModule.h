// Routing codes: the integer every patch element holds to name what feeds it
// (an input port, a channel strip's output or insert send, a bus, a meter tap,
// a matrix output, a direct speaker output, the oscillator, or nothing). Codes
// 1 to 88 also name the analog, AES/EBU and Dante output ports themselves.
//
// AbstractMenuModule is a mix-in without data and without virtual operations:
// pages derive from it only to reach these static operations. Nothing here
// keeps state; every call reads what it needs through the IMemAPI it is given,
// so a name always reflects the labels, formats and speaker sets of the moment.
// Everything runs on the GUI thread.
//
// The names and block ends (AbstractMenuModuleNames.cpp) use Qt Core only; the
// menus and insert sends need widgets.
#pragma once

#include <QHash>
#include <QString>

class EditorWindow;
class IMemAPI;
class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class SetupWizard;

class AbstractMenuModule {
public:
    // ---- codes --------------------------------------------------------------------
    enum Code : int {
        kNone = 0,
        kFirstAnalog = 1,
        kFirstAes = 9,
        kFirstDante = 25,
        kFirstStripOut = 89,
        kFirstInsertSend = 97,
        kPflBus = 105,
        kAflBus = 106,
        kRtbBus = 107,
        kFirstMeterOut = 108,
        kDownmixMeterL = 140,
        kHeadphoneMeterL = 142,
        kFirstMonitorMatrixOut = 144,
        kDownmixOutL = 176,
        kHeadphoneOutL = 178,
        kOscillator = 180,
        kFirstSpeakerMatrixOut = 181,
        kFirstDirectSpeakerOut = 213,
        kLastCode = 218,
    };

    // Ports, strips and matrix outputs the sample-rate index offers.
    static int danteCount(int fs);          // 64, 32 or 16
    static int channelStripCount(int fs);   // 8 or 4
    static int matrixOutCount(int fs);      // 32 or 16 (meter, monitor and speaker matrix)

    // ---- names (Qt Core only) ----------------------------------------------------------
    // The display name of a routing code at sample-rate index fs. outputNames
    // names codes 1 to 88 as output ports; defaultOnly ignores labels; a wizard
    // names the direct speaker outputs from its answers. "---" for 0, for
    // codes outside 0..218 and for codes the rate does not offer.
    static QString sourceName(int fs, int code, IMemAPI* memAPI, bool outputNames, bool defaultOnly,
                              SetupWizard* wizard);
    // The caption of patch element (item, x, y): its code's input-side name at
    // the current rate, labels honoured; "---" when item is 0.
    static QString patchSourceText(int x, int item, IMemAPI* memAPI, int y);
    // The last code of the block holding code at index fs (below the code
    // itself when the rate cuts the block short of it); 0 outside 1..218.
    static int sourceBlockEnd(int code, int fs);

    // Port index is 0-based: the label unless defaultOnly or empty, else the default.
    static QString analogInName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString analogOutName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString aesEbuInName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString aesEbuOutName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString danteInName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString danteOutName(int index, IMemAPI* memAPI, bool defaultOnly);

    // Names derived from the output formats and speaker sets.
    static QString monitorMatrixOutName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString speakerMatrixOutName(int index, IMemAPI* memAPI, bool defaultOnly);
    static QString directSpeakerOutName(int index, IMemAPI* memAPI);

    // Output-port code 1..88 -> patch item (162, 165, 168) and its x; 0 otherwise
    // (index untouched).
    static int outputPatchItemOfPort(int portCode, int* index);

    // ---- menus ------------------------------------------------------------------------
    // Each action of a source menu carries one code (in codes and as its data).
    using ActionCodes = QHash<QAction*, int>;

    // Menu kinds, by the groups they hold.
    enum MenuKind : int {
        GeneralSourceMenu,        // monitor-matrix inputs
        OutputSourceMenu,         // output ports
        SpeakerMatrixInputMenu,   // speaker-matrix and direct speaker inputs
        ChannelInputMenu,         // channel-strip inputs
        InsertReturnMenu,         // channel-strip insert returns
        InputPortMenu,            // talkback microphones
        OutputPortMenu,           // an output port as the thing chosen
    };

    // Adds the groups of the general source menu. current −1 checks nothing.
    static void buildSourceMenu(QMenu* menu, ActionCodes& codes, int index, IMemAPI* memAPI, int current,
                                bool defaultOnly, SetupWizard* wizard);
    // Adds the groups of any kind.
    static void buildMenu(MenuKind kind, QMenu* menu, ActionCodes& codes, int index, IMemAPI* memAPI,
                          int current, bool defaultOnly, SetupWizard* wizard);

    // Single selection: the menu below the button, the choice written to the
    // element (even when unchanged). Nothing when the button is hidden.
    static void selectMonitorMatrixInSource(QWidget* parent, int input, QWidget* button, IMemAPI* memAPI);
    static void selectChannelStripInSource(QWidget* parent, int channel, int y, QWidget* button, IMemAPI* memAPI);
    static void selectInsertReturnSource(QWidget* parent, int channel, QWidget* button, IMemAPI* memAPI);
    static void selectSpeakerMatrixInSource(QWidget* parent, int input, QWidget* button, IMemAPI* memAPI,
                                            bool subIn);
    static void selectTalkbackMicSource(QWidget* parent, int x, int y, QWidget* button, IMemAPI* memAPI);
    static void selectAnalogOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI);
    static void selectAESEBUOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI);
    static void selectDanteOutSource(QWidget* parent, int port, QWidget* button, IMemAPI* memAPI);

    // Ranged selection: count elements from first get consecutive codes.
    static void selectMonitorMatrixInRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                 IMemAPI* memAPI);
    static void selectChannelStripInRangeSource(QWidget* parent, int first, int count, int y, QWidget* button,
                                                IMemAPI* memAPI);
    // Without unrestricted, inputs whose type is not 0 are skipped (not with subIn).
    static void selectSpeakerMatrixInRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                                 IMemAPI* memAPI, bool subIn, bool unrestricted);
    // count elements from (x, y) in row order, two per row.
    static void selectTalkbackMicRangeSource(QWidget* parent, int x, int y, int count, QWidget* button,
                                             IMemAPI* memAPI);
    static void selectAnalogOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                           IMemAPI* memAPI);
    static void selectAESEBUOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                           IMemAPI* memAPI);
    static void selectDanteOutRangeSource(QWidget* parent, int first, int count, QWidget* button,
                                          IMemAPI* memAPI);

    // Consecutive codes from code to x = firstX..lastX at y, stopping at the
    // block end; a single source (0, 105-107, 180) to every element. An element
    // whose lockItem value is not 0 keeps its value but takes its place in the
    // sequence. lockItem −1: no locks.
    static void assignSourceRange(IMemAPI* memAPI, int index, int item, int firstX, int lastX, int y, int code,
                                  int lockItem);
    // The same over elements in row order: x startX..endX, y from firstY (row
    // startX only, else 0) to lastY (row endX only, else yCount − 1).
    static void assignSourceRange2D(IMemAPI* memAPI, int index, int item, int startX, int endX, int firstY,
                                    int lastY, int yCount, int code, int lockItem);

    // The setup wizard's forms: default names, the wizard's marks, the chosen
    // code returned (−1 when dismissed); nothing is written.
    static int execSourceMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI, int current,
                              SetupWizard* wizard);
    static int execOutputPortMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI, int current,
                                  SetupWizard* wizard);
    static int execInputSourceMenu(QWidget* parent, int index, QWidget* button, IMemAPI* memAPI, int current,
                                   SetupWizard* wizard);

    // ---- insert sends ---------------------------------------------------------------------
    // A channel's insert send leaves through the first output port (Dante, then
    // analog, then AES/EBU) carrying 97 + channel, among the ports the rate offers.
    static bool findInsertSendPort(int channel, int index, int outPatchItem, int* port, IMemAPI* memAPI);
    // False only when the first Dante output carrying the send lies beyond the
    // Dante outputs the rate offers.
    static bool isInsertSendAvailable(int channel, IMemAPI* memAPI);
    // Moves the send to a port chosen from the output-port menu, with the lock,
    // conflict and busy checks.
    static void selectInsertSendDestination(QWidget* parent, int channel, QWidget* button, IMemAPI* memAPI,
                                            EditorWindow* window);

    // ---- captions -----------------------------------------------------------------------------
    static void setInsertSendDestinationCaption(int channel, QAbstractButton* button, IMemAPI* memAPI);
    static void setMonitorMatrixInSourceCaption(int input, QAbstractButton* button, IMemAPI* memAPI);
    static void setChannelStripInSourceCaption(int channel, int y, QAbstractButton* button, IMemAPI* memAPI);
    static void setInsertReturnSourceCaption(int channel, QAbstractButton* button, IMemAPI* memAPI);
    static void setSpeakerMatrixInSourceCaption(int input, QAbstractButton* button, IMemAPI* memAPI, bool subIn);
    static void setTalkbackMicSourceCaption(int x, int y, QAbstractButton* button, IMemAPI* memAPI);
    static void setAnalogOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI);
    static void setAESEBUOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI);
    static void setDanteOutSourceCaption(int port, QAbstractButton* button, IMemAPI* memAPI);

    // A name as the text of a menu entry or of a widget that reads '&' as a
    // mnemonic: '&' stays visible instead of making a keyboard shortcut.
    static QString shownText(const QString& name);

protected:
    AbstractMenuModule() = default;
    ~AbstractMenuModule() = default;

private:
    static int sampleRateIndex(IMemAPI* memAPI);
    // The wizard's name of a direct speaker output; kept beside the menus so
    // that the names need no widget header.
    static QString wizardDirectSpeakerOutName(SetupWizard* wizard, int index);
    // Runs the menu of kind below the button; the chosen code, or −1 when
    // dismissed or when the menu, or the button, did not outlive the choice.
    static int runMenu(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int index, int current,
                       bool defaultOnly, SetupWizard* wizard, bool needVisibleButton);
    static void selectSingle(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int item, int x,
                             int y);
    static void selectRange(MenuKind kind, QWidget* parent, QWidget* button, IMemAPI* memAPI, int item, int first,
                            int count, int y, int lockItem);
    // The editor's own buttons draw their caption as it is and take no
    // shortcut from it; only a button that reads '&' as a mnemonic gets it
    // doubled.
    static void setCaption(QAbstractButton* button, const QString& text);
};
