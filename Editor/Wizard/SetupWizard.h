// The new-project wizard. Its eight pages ask the questions; the wizard object
// keeps every answer in plain public members (the answer record), the rules
// below keep the record within the processor's port blocks and channel
// budgets, and the main window applies an accepted record to the parameter
// memory. Nothing here reads or writes a parameter: the IMemAPI is only handed
// to the naming and menu functions of AbstractMenuModule, which the wizard
// always asks for default names.
//
// Everything runs on the GUI thread, inside the wizard's modal exec.
#pragma once

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QWizard>

#include <array>
#include <functional>

#include "Controls/AbstractMenuModule.h"

class EditorWindow;
class IMemAPI;

class SetupWizard : public QWizard, public AbstractMenuModule {
    Q_OBJECT

public:
    // One monitor source: a source format code (0 none, 1 Mono, 2 Stereo,
    // 3 5.1, 4 7.1, 5 7.1.2, 6 7.1.4, 7 9.1.2), the routing code of its first
    // channel (0 none) and the label of its select button.
    struct MonitorSourceChoice {
        int format = 0;
        int firstSource = 0;
        QString label;
    };
    // One cue mix: a cue format code, which is also its channel count (0 none,
    // 1 Mono, 2 Stereo), and the routing code of its first input (0 none).
    struct CueMixChoice {
        int format = 0;
        int firstSource = 0;
    };

    enum PageId : int {
        IntroPageId = 0,
        SampleRatePageId = 1,
        LfeChannelPageId = 2,
        MonitorSourcePageId = 3,
        SpeakerSetPageId = 4,
        CueMixInPageId = 5,
        TalkbackMicPageId = 6,
        LastPageId = 7,
    };

    SetupWizard(EditorWindow* parent, IMemAPI* memAPI);
    ~SetupWizard() override;

    // ---- the answer record ------------------------------------------------------
    IMemAPI* memAPI;
    int sampleRate;       // 0..5: 44.1, 48, 88.2, 96, 176.4, 192 kHz
    int speakerFormat;    // 0 Stereo, 1 5.1, 2 7.1, 3 7.1.2, 4 7.1.4, 5 9.1.2
    int channelOrder;     // order code within the speaker format
    int lfeFilter;        // 0 or 1
    int lfeTrim;          // 0 or 1 (+10 dB)
    int bassManagement;   // 0 or 1; only 5.1 and 7.1 use it
    std::array<MonitorSourceChoice, 8> monitorSources;
    std::array<int, 4> speakerSetPorts;      // output port code of the first output of sets A..D; 0 none
    std::array<CueMixChoice, 4> cueMixes;
    std::array<int, 4> cueMixDestinations;   // output port code of each cue's first output; 0 none
    int talkbackMicSource;                   // routing code; 0 none

    // Every refusal of the rules passes through here: a warning box over the
    // wizard with its title and one OK button, or, when set, this hook alone.
    std::function<void(const QString& text)> warningHook;
    void showWarning(const QString& text);

    // ---- code tables and name lists -----------------------------------------------
    static const QStringList monitorSourceFormatNames;   // by source format code
    static const QStringList cueMixFormatNames;          // by cue format code
    // "^[ !-~\n]{0,17}$": at most 17 printable ASCII characters or line feeds.
    static const QRegExp labelRegExp;
    static const QString directSpeakerOutBaseName;       // "Direct SPK Out"
    // The channel orders a speaker format offers, by order code (none for Stereo).
    static QStringList channelOrderNames(int format);

    // ---- read functions ---------------------------------------------------------------
    QString monitorSourceLabel(int source) const;
    static int sourceChannelCount(int format);
    int speakerChannelCount() const;
    int mainMonitorOutChOrder() const;
    QString sampleRateText() const;
    QString speakerFormatText() const;
    QString channelOrderText() const;
    QString lfeFilterText() const;
    QString lfeTrimText() const;
    QString bassManagementText() const;
    QString talkbackMicText() const;
    // Range texts: "-" for an unset answer, else the first name, a pair as
    // "first/tail" or a run as "first - tail", cut at the end of the port block.
    QString monitorSourceText(int source) const;
    QString speakerSetText(int set) const;
    QString cueMixText(int cue, bool destination) const;

    // ---- allocation rules ---------------------------------------------------------------
    // True when channelCount codes from firstCode do not fit into its block.
    bool insufficientChannels(int firstCode, int channelCount, bool silent);
    // True when the outputs of speaker set `index` (or cue mix `index`) from
    // firstPort would overlap those of another set or cue mix.
    bool checkDestinationConflict(bool cueMix, int index, int firstPort, bool silent);
    bool isCodeInRange(int code, int first, int count) const;
    // The free input channels as text after storing the format; empty (and
    // *ok false, the record unchanged) when a budget would be exceeded.
    QString setMonitorSourceFormat(int source, int format, bool* ok);
    QString setCueMixFormat(int cue, int format, bool* ok);
    QString freeOutputChannelText(int* used) const;
    int usedInputChannelCount() const;
    // Stores the rate and drops the answers that it does not support.
    void setSampleRate(int rate);
    void clearDanteCodesFrom(int portCount);
    // Drops answers until the 16-channel budget of 176.4 and 192 kHz holds.
    void fitChannelBudget();
    // The source and output menus' view of the answers: "*" on what is in use,
    // and the direct speaker outputs named after speaker sets B to D.
    void markUsedSource(int code, QString& name) const;
    void markUsedDestination(int port, QString& name) const;
    QString directSpeakerOutName(int index) const;
    // True when every monitor source (or cue mix) row is unused or complete;
    // else one warning listing what each row lacks, and false.
    bool reportMissingSelections(bool cueMix);

private:
    int channelBudget() const;
    int effectiveChannelOrder() const;
    int speakerSetChannelCount(int set) const;
    int outputChannelsInUse() const;
    // The last code of the range of (first, count); below first when the
    // rate cuts first's block short of it.
    int rangeEnd(int first, int count) const;
    QString defaultName(int code, bool outputNames) const;
    QString rangeText(int first, int count, bool outputNames) const;
    void dropCueMix(int cue);
};
