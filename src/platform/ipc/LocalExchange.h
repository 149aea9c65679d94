#pragma once
// A block of data passed between two processes of the same user over a local socket: the
// transport of the sign-on exchange with the suite's main module (in place of a window message
// that passes a block of data between processes).
//
// A frame is a numeric tag and a block: tag (4 bytes, little-endian), size (4 bytes, little-endian),
// then the block's bytes. The client connects, sends one frame and waits for one frame back; the
// server answers on the same connection.
//
// Both ends check the peer's credentials (SO_PEERCRED): a peer that runs under another user is
// refused, so nobody else on the machine can stand in for the main module or question it.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace zovran::ipc {

// Upper limit of a block received; a larger size is an invalid frame.
inline constexpr quint32 kMaxBlockSize = 64 * 1024;

// The socket name for a well-known base name: base + "-" + the user id, placed in the user's
// runtime folder (XDG_RUNTIME_DIR) when there is one, so two users of one machine never meet.
QString userSocketName(const QString& base);

// True when the process at the other end of the connected socket runs under this process's user.
// *why receives the reason of a refusal.
bool peerIsSameUser(qintptr socketDescriptor, QString* why = nullptr);

enum class ExchangeStatus {
    Answered,     // a whole frame came back
    NoServer,     // nobody listens under the name
    ForeignPeer,  // the listener runs under another user
    NoAnswer,     // connected and sent, but no byte came back before the time-out or the close
    Truncated,    // the answer stopped before its frame was complete, or its size is invalid
    SendFailed,   // the request could not be written
};

struct ExchangeResult {
    ExchangeStatus status = ExchangeStatus::NoServer;
    quint32 tag = 0;
    QByteArray block;  // the answer's block (Answered), or what arrived of it (Truncated)
    QString detail;    // the socket's error text, for the log
};

// Connects to the server under name, sends (tag, block) and waits up to timeoutMs for the answer.
// Needs no event loop (it blocks, as a synchronous window message does).
ExchangeResult exchange(const QString& name, quint32 tag, const QByteArray& block, int timeoutMs);

// Reads one frame from a connected socket, blocking up to timeoutMs. Returns false on time-out,
// close or an invalid size; *partial tells whether any byte had arrived.
bool readFrame(QLocalSocket& socket, int timeoutMs, quint32* tag, QByteArray* block, bool* partial = nullptr);
// Writes one frame and waits until it is sent.
bool writeFrame(QLocalSocket& socket, quint32 tag, const QByteArray& block, int timeoutMs);

struct Frame {
    quint32 tag = 0;
    QByteArray block;
};

// The listening end, blocking, one connection at a time (the stand-in main module).
class FrameServer {
public:
    FrameServer();
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    // Listens under name, reachable only by this user. A stale socket file left by a dead server
    // is removed; a live server under the name makes listen fail.
    bool listen(const QString& name, QString* error = nullptr);
    QString fullServerName() const;

    enum class Served { Answered, Ignored, ForeignPeer, BadFrame, TimedOut };
    // Waits up to waitMs (-1: forever) for one connection, refuses a peer of another user, reads one
    // frame and writes back the handler's answer; a handler that answers nothing leaves the client
    // waiting until it gives up (readTimeoutMs at most).
    Served serveOne(const std::function<std::optional<Frame>(const Frame&)>& handler, int waitMs, int readTimeoutMs);

private:
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace zovran::ipc
