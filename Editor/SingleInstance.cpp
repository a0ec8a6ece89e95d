/*
 * Keeps one editor running per user: acquire takes a lock file, listen then opens a local socket
 * that only the same user can reach, and handOff lets a second start pass a file path to that
 * editor. The order is acquire, then listen; listen refuses without the lock, and that is why it
 * can remove an old socket file. Each accepted connection gets a HandOffConnection. It gathers
 * bytes until decodeRecord decides, answers one byte 0 on a complete record, and delivers the path
 * through handOffReceived on a later event-loop turn. A bare connect-and-close delivers an empty
 * path instead.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <functional>

SingleInstance::SingleInstance(const QString& runtimeFolder)
{
    // Fallback order: the given folder, then the runtime location, then the home folder when the
    // platform reports no runtime location.
    QString folder = runtimeFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    m_lockPath = folder + QStringLiteral("/RDQ4Editor.lock");
    m_serverPath = folder + QStringLiteral("/RDQ4Editor.socket");
}

SingleInstance::~SingleInstance()
{
    if (m_server != nullptr)
        m_server->close();
}

bool SingleInstance::acquire()
{
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    m_lock.reset(new QLockFile(m_lockPath));
    // A lock left by an editor that crashed is taken over (its process is gone).
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait, so a live editor holding the lock makes this return false at once.
    if (m_lock->tryLock(0))
        return true;
    // Dropping the failed lock leaves m_lock null, so listen refuses to run in a second start.
    m_lock.reset();
    return false;
}

bool SingleInstance::listen()
{
    if (!m_lock)
        return false;
    // We hold the lock, so a socket file left behind is stale.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    // UserAccessOption limits connections to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return m_server->listen(m_serverPath);
}

QByteArray SingleInstance::encodeRecord(const QByteArray& path)
{
    // An empty path has no record; handOff then sends nothing, which the running editor takes as
    // raise only.
    if (path.isEmpty())
        return QByteArray();
    // Example: a 3-byte path gives n = 4 and an 8-byte record: 04 00 00 00, the three path bytes,
    // then a NUL.
    const quint32 n = quint32(path.size()) + 1;
    QByteArray record(4, '\0');
    qToLittleEndian<quint32>(n, record.data());
    record.append(path);
    record.append('\0');
    return record;
}

SingleInstance::Decoded SingleInstance::decodeRecord(const QByteArray& buffer, QByteArray* path)
{
    if (buffer.size() < 4)
        return Decoded::Incomplete;
    const quint32 n = qFromLittleEndian<quint32>(buffer.constData());
    // The header is judged before the body arrives, so n of 0, n of 1 (an empty path) or n above
    // kMaxPathBytes + 1 is rejected without waiting for more bytes; the bound also keeps the
    // int(n) casts below in range.
    if (n < 2 || n > kMaxPathBytes + 1)
        return Decoded::Invalid;
    const qint64 total = 4 + qint64(n);
    if (buffer.size() < total)
        return Decoded::Incomplete;
    // The record must be the whole stream: any byte past it makes the buffer invalid.
    if (buffer.size() > total)
        return Decoded::Invalid;
    const QByteArray body = buffer.mid(4, int(n));
    // The first NUL must be the last byte, e.g. 'a', NUL, 'b', NUL with n = 4 is rejected although
    // it ends in a NUL.
    if (body.at(int(n) - 1) != '\0' || body.indexOf('\0') != int(n) - 1)
        return Decoded::Invalid;
    if (path != nullptr)
        *path = body.left(int(n) - 1);
    return Decoded::Complete;
}

namespace {

// One incoming hand-off: read with a time-out, decided once.
class HandOffConnection : public QObject {
public:
    // Parented to the socket, so the socket's deleteLater in read or close also deletes this
    // object; m_done lets only the first outcome count: a complete record, invalid bytes, the
    // peer's close or the time-out.
    HandOffConnection(QLocalSocket* socket, std::function<void(const QString&)> deliver)
        : QObject(socket)
        , m_socket(socket)
        , m_deliver(std::move(deliver))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { close(); });
        connect(socket, &QLocalSocket::readyRead, this, [this] { read(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] { closedByPeer(); });
        m_timer.start(SingleInstance::kHandOffTimeoutMs);
        // Data or the peer's close may have come before the connections above.
        QMetaObject::invokeMethod(this, [this] {
            read();
            // closedByPeer runs here only when read left the matter open and the socket is already
            // unconnected.
            if (!m_done && m_socket->state() == QLocalSocket::UnconnectedState)
                closedByPeer();
        }, Qt::QueuedConnection);
    }

private:
    void read()
    {
        if (m_done)
            return;
        // The record may arrive in several pieces, so each call appends what has come and decodes
        // the whole buffer again.
        m_buffer.append(m_socket->readAll());
        QByteArray path;
        switch (SingleInstance::decodeRecord(m_buffer, &path)) {
        case SingleInstance::Decoded::Incomplete:
            return;
        case SingleInstance::Decoded::Invalid:
            close();
            return;
        case SingleInstance::Decoded::Complete:
            // This single 0 byte is the answer handOff waits for; it is written and flushed before
            // the disconnect.
            m_socket->write(QByteArray(1, '\0'));
            m_socket->flush();
            m_done = true;
            m_timer.stop();
            m_socket->disconnectFromServer();
            m_socket->deleteLater();
            // m_done is already set, so a readyRead or disconnected that arrives after this
            // returns at once.
            m_deliver(QString::fromLocal8Bit(path));
            return;
        }
    }

    void closedByPeer()
    {
        if (m_done)
            return;
        m_buffer.append(m_socket->readAll());
        // A start without a file sends nothing and closes: raise only. A record
        // cut short is ignored.
        const bool raiseOnly = m_buffer.isEmpty();
        close();
        if (raiseOnly)
            m_deliver(QString());
    }

    void close()
    {
        if (m_done)
            return;
        m_done = true;
        m_timer.stop();
        // abort drops any unsent data and closes at once, unlike the disconnect that follows a
        // complete record.
        m_socket->abort();
        m_socket->deleteLater();
    }

    QLocalSocket* m_socket;
    std::function<void(const QString&)> m_deliver;
    QTimer m_timer;
    QByteArray m_buffer;
    bool m_done = false;
};

} // namespace

void SingleInstance::accept()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The QPointer lets the queued emit skip a SingleInstance that was destroyed in the
        // meantime.
        QPointer<SingleInstance> self(this);
        // Delivered from the event loop, not from inside the socket's callback:
        // opening the file may run a message box's own loop.
        new HandOffConnection(socket, [self](const QString& path) {
            QMetaObject::invokeMethod(self.data(), [self, path] {
                if (self)
                    emit self->handOffReceived(path);
            }, Qt::QueuedConnection);
        });
    }
}

bool SingleInstance::handOff(const QString& serverPath, const QByteArray& path, int timeoutMs)
{
    // One clock covers the whole hand-off, so each wait after the connect gets only what is left
    // of timeoutMs.
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray record = encodeRecord(path);
    // Raise only: the socket just closes, and the running editor sees an empty buffer at the
    // close; that path writes no answer byte, so this returns true without reading.
    if (record.isEmpty()) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(int(qMax<qint64>(0, timeoutMs - clock.elapsed())));
        return true;
    }
    socket.write(record);
    // Example: with timeoutMs 3000 and 2900 ms already gone, the next wait gets 100 ms; at 0 left
    // the hand-off fails.
    while (socket.bytesToWrite() > 0) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForBytesWritten(int(left)))
            return false;
    }
    // Any one byte that arrives counts as the running editor's answer.
    while (socket.bytesAvailable() < 1) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return false;
    }
    return true;
}
