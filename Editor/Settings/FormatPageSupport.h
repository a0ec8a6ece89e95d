// What the scene pages that guard channel formats share (the Monitor Matrix
// page, and the speaker allocation of the Speaker Matrix page):
//
//   - unbound pull-downs that mirror an item: the page gives a pull-down the
//     item's value with mirror() while its own guard flag is set, and its
//     change slots return at once while the flag is set. A mirrored value
//     therefore never comes back as an edit, also when the pull-down's list
//     is shorter than the value and shows it clamped to its last entry: the
//     item keeps what a file or the processor put there.
//   - the two boxes of a format change, captioned with the page's own window
//     title, which these pages leave empty: the question before a write that
//     deletes the current scene's snapshots, and the over-capacity refusal.
//
// Everything here runs on the GUI thread.
#pragma once

#include <QCoreApplication>
#include <QStringList>

class IMemAPI;
class PullDownButtonController;
class QWidget;

class FormatPageSupport {
    Q_DECLARE_TR_FUNCTIONS(FormatPageSupport)

public:
    // Sets a page's guard flag for its lifetime and then puts back what the
    // flag was, so guarded steps can nest.
    class Guard {
    public:
        explicit Guard(bool& flag)
            : m_flag(flag)
            , m_was(flag)
        {
            m_flag = true;
        }
        ~Guard() { m_flag = m_was; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };

    // Gives `pullDown` (unbound) the value while `guard` is set.
    static void mirror(PullDownButtonController* pullDown, int value, bool& guard);

    // The decimal texts "first" … "last", one entry per channel count.
    static QStringList countList(int first, int last);

    // The number of snapshots of the current scene: 0 when the API has no
    // scene library (any API but the application's RDQ4MemAPI) or no scene is
    // current. The engine lock that reading the count takes is released on
    // return, before any box can open.
    static int currentSnapshotCount(IMemAPI* memAPI);

    // Whether a write that deletes the current scene's snapshots may go on:
    // without a snapshot at once, otherwise only when the user answers OK to
    // the question (Cancel is the default; Escape and closing the box refuse).
    static bool confirmSnapshotDeletion(QWidget* page, IMemAPI* memAPI);

    // The refusal of a format that would exceed a channel budget.
    static void showChannelsExceeded(QWidget* page);
};
