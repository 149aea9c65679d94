/*
 * Carries one tagged block each way between two processes of the same user over a local socket.
 * The client side, exchange(), connects, checks who owns the peer, sends a frame, reads one frame
 * back and drops the connection. The server side, FrameServer, must listen() first; then each
 * serveOne() call takes one connection, makes the same owner check before reading, and passes the
 * request to the handler. Both sides share readFrame() and writeFrame(), so the wire format is
 * defined here alone. Everything blocks with timeouts instead of relying on an event loop.
 */
#include "platform/ipc/LocalExchange.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace zovran::ipc {
namespace {

// A 4-byte tag, then a 4-byte block size, both little-endian: a 5-byte block travels as 13 bytes.
constexpr int kHeaderSize = 8;

// Gives -1 for a deadline without end, which Qt's wait functions take as no timeout, and 0 once it
// has passed, which the callers test for.
int remaining(const QDeadlineTimer& deadline) {
    if (deadline.isForever()) return -1;
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

// Reads exactly n bytes, waiting until the deadline. Returns what arrived.
QByteArray readExactly(QLocalSocket& socket, qint64 n, const QDeadlineTimer& deadline) {
    QByteArray out;
    while (out.size() < n) {
        // Buffered bytes are taken before the state is looked at, so data from a peer that has
        // already closed is still returned.
        if (socket.bytesAvailable() > 0) {
            out.append(socket.read(n - out.size()));
            continue;
        }
        if (socket.state() != QLocalSocket::ConnectedState) break;
        const int wait = remaining(deadline);
        if (wait == 0) break;
        if (!socket.waitForReadyRead(wait)) {
            // A close delivers its last bytes with the disconnect.
            if (socket.bytesAvailable() > 0) continue;
            break;
        }
    }
    return out;
}

}  // namespace

// The user id keeps the names of different users apart: base "x" for user 1000 gives "x-1000".
// Both ends must see the same XDG_RUNTIME_DIR to arrive at the same name.
QString userSocketName(const QString& base) {
    const QString name = base + QLatin1Char('-') + QString::number(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
    return name;
}

bool peerIsSameUser(qintptr socketDescriptor, QString* why) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (socketDescriptor < 0 ||
        ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        if (why) *why = QStringLiteral("credenciais do processo par indisponíveis");
        return false;
    }
    if (cred.uid != ::getuid()) {
        if (why) *why = QStringLiteral("o processo par pertence ao usuário %1").arg(cred.uid);
        return false;
    }
    return true;
}

// One deadline covers header and block together. An empty block is valid. partial tells whether
// any header byte arrived, so it is also true on success.
bool readFrame(QLocalSocket& socket, int timeoutMs, quint32* tag, QByteArray* block, bool* partial) {
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    block->clear();
    if (partial) *partial = false;
    const QByteArray header = readExactly(socket, kHeaderSize, deadline);
    if (partial) *partial = !header.isEmpty();
    if (header.size() < kHeaderSize) return false;
    *tag = qFromLittleEndian<quint32>(header.constData());
    const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
    // Checked before the block is read, so a huge announced size is never buffered. The block's
    // bytes stay unread, so the connection cannot be used for another frame.
    if (size > kMaxBlockSize) return false;
    *block = readExactly(socket, size, deadline);
    return block->size() == static_cast<qint64>(size);
}

bool writeFrame(QLocalSocket& socket, quint32 tag, const QByteArray& block, int timeoutMs) {
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, frame.data());
    qToLittleEndian<quint32>(static_cast<quint32>(block.size()), frame.data() + 4);
    frame.append(block);
    if (socket.write(frame) != frame.size()) return false;
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    while (socket.bytesToWrite() > 0) {
        const int wait = remaining(deadline);
        // A failed wait still counts as success if the buffer has emptied.
        if (wait == 0 || !socket.waitForBytesWritten(wait)) return socket.bytesToWrite() == 0;
    }
    return true;
}

// timeoutMs applies to connecting, sending and reading separately: with 1000 the call may take
// about 3000 ms.
ExchangeResult exchange(const QString& name, quint32 tag, const QByteArray& block, int timeoutMs) {
    ExchangeResult r;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        r.status = ExchangeStatus::NoServer;
        r.detail = socket.errorString();
        return r;
    }
    QString why;
    if (!peerIsSameUser(socket.socketDescriptor(), &why)) {
        r.status = ExchangeStatus::ForeignPeer;
        r.detail = why;
        socket.abort();
        return r;
    }
    if (!writeFrame(socket, tag, block, timeoutMs)) {
        r.status = ExchangeStatus::SendFailed;
        r.detail = socket.errorString();
        socket.abort();
        return r;
    }
    bool partial = false;
    if (readFrame(socket, timeoutMs, &r.tag, &r.block, &partial)) {
        r.status = ExchangeStatus::Answered;
    } else {
        // Truncated covers a cut header, an oversized block and a short one; NoAnswer means not a
        // single byte came.
        r.status = partial ? ExchangeStatus::Truncated : ExchangeStatus::NoAnswer;
        r.detail = socket.errorString();
    }
    socket.abort();
    return r;
}

FrameServer::FrameServer() : server_(std::make_unique<QLocalServer>()) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
}

FrameServer::~FrameServer() = default;

bool FrameServer::listen(const QString& name, QString* error) {
    // A live server under the name keeps it (listening with access options would move our socket
    // over its file); a file left by a dead server is removed.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        if (error) *error = QStringLiteral("já existe um processo atendendo em %1").arg(name);
        return false;
    }
    QLocalServer::removeServer(name);
    if (server_->listen(name)) return true;
    if (error) *error = server_->errorString();
    return false;
}

QString FrameServer::fullServerName() const { return server_->fullServerName(); }

FrameServer::Served FrameServer::serveOne(const std::function<std::optional<Frame>(const Frame&)>& handler, int waitMs,
                                          int readTimeoutMs) {
    if (!server_->hasPendingConnections() && !server_->waitForNewConnection(waitMs)) return Served::TimedOut;
    // Owned here so that the socket is freed when the call ends, not when its parent server goes.
    std::unique_ptr<QLocalSocket> socket(server_->nextPendingConnection());
    if (!socket) return Served::TimedOut;
    if (!peerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        return Served::ForeignPeer;
    }
    Frame request;
    if (!readFrame(*socket, readTimeoutMs, &request.tag, &request.block)) {
        socket->abort();
        return Served::BadFrame;
    }
    const std::optional<Frame> answer = handler(request);
    if (!answer) {
        // Stay silent: keep the line open until the client gives up.
        if (socket->state() == QLocalSocket::ConnectedState) socket->waitForDisconnected(readTimeoutMs);
        socket->abort();
        return Served::Ignored;
    }
    writeFrame(*socket, answer->tag, answer->block, readTimeoutMs);
    // Unlike abort(), this lets queued bytes go out before closing, and the wait below gives them
    // time to.
    socket->disconnectFromServer();
    if (socket->state() != QLocalSocket::UnconnectedState) socket->waitForDisconnected(readTimeoutMs);
    return Served::Answered;
}

}  // namespace zovran::ipc
