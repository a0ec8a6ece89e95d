// One editor per user: a lock file marks the running editor, and a local
// socket beside it takes the hand-off of a second start. Both live at full
// paths in the per-user runtime folder, never in a folder shared by users.
//
// The hand-off record: N (32-bit little-endian, the path's length plus the
// terminating NUL), then the path and its NUL. A second start without a file
// connects and sends nothing, which only raises the running editor. The
// running editor answers one byte 0 when it has taken the record.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr int kHandOffTimeoutMs = 3000;
    // Longest path a record may carry (the system's path limit).
    static constexpr quint32 kMaxPathBytes = 4096;

    // runtimeFolder empty: the user's runtime folder.
    explicit SingleInstance(const QString& runtimeFolder = QString());
    ~SingleInstance() override;

    QString lockPath() const { return m_lockPath; }
    QString serverPath() const { return m_serverPath; }

    // True when this process is the first editor; it then holds the lock
    // until destroyed.
    bool acquire();
    // The first editor starts taking hand-offs; false when it cannot listen.
    bool listen();

    // A second start: sends `path` (empty: nothing, only raise) to the running
    // editor and waits at most timeoutMs for its answer.
    static bool handOff(const QString& serverPath, const QByteArray& path, int timeoutMs = kHandOffTimeoutMs);

    enum class Decoded { Incomplete, Complete, Invalid };
    static QByteArray encodeRecord(const QByteArray& path);
    // Checks a received record: the length within bounds, the path NUL-
    // terminated with no NUL inside it, and nothing after it.
    static Decoded decodeRecord(const QByteArray& buffer, QByteArray* path);

signals:
    // A second start asked to be let in; `path` is empty when it gave no file.
    void handOffReceived(const QString& path);

private:
    void accept();

    QString m_lockPath;
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
