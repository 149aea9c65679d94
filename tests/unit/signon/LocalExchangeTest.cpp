// The local-socket transport: each way an exchange can end, against a real listener in a thread.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <future>
#include <thread>

#include "platform/ipc/LocalExchange.h"

#include <sys/socket.h>
#include <unistd.h>

using namespace zovran::ipc;

namespace {

// Builds the 8 bytes before a block by hand, so that a test can announce a size it does not
// deliver. The tag takes bytes 0 to 3 and the size bytes 4 to 7, low byte first: 890 becomes 7A 03
// 00 00.
QByteArray header(quint32 tag, quint32 size) {
    QByteArray h(8, '\0');
    qToLittleEndian<quint32>(tag, h.data());
    qToLittleEndian<quint32>(size, h.data() + 4);
    return h;
}

// A listener that accepts one connection, reads the request frame and then does what `reply` says
// with the socket; runs in its own thread (the client blocks as the module does).
class Listener {
public:
    // Returns only once the thread is listening. Without that wait the client could connect too
    // early and get NoServer in place of the ending under test.
    Listener(const QString& name, std::function<void(QLocalSocket&)> reply) {
        std::promise<void> ready;
        auto f = ready.get_future();
        thread_ = std::thread([name, reply, &ready] {
            QLocalServer server;
            server.listen(name);
            ready.set_value();
            // The time limit keeps the join in the destructor from hanging when a client never
            // connects.
            if (!server.waitForNewConnection(5000)) return;
            std::unique_ptr<QLocalSocket> s(server.nextPendingConnection());
            quint32 tag = 0;
            QByteArray block;
            readFrame(*s, 3000, &tag, &block);
            reply(*s);
            s->flush();
            // Pushes out what reply wrote before the line closes, so that a cut answer is as short
            // as the case intends and no shorter.
            s->waitForBytesWritten(1000);
            s->disconnectFromServer();
            if (s->state() != QLocalSocket::UnconnectedState) s->waitForDisconnected(1000);
        });
        f.wait();
    }
    // Joining is required, since destroying a running std::thread ends the program. Tests declare
    // the listener after its folder, so the thread finishes before the folder is removed.
    ~Listener() { thread_.join(); }

private:
    std::thread thread_;
};

}  // namespace

TEST(LocalExchange, EachWayAnExchangeEnds) {
    // Zero bytes before the close mean NoAnswer, while even 5 of the 8 header bytes mean
    // Truncated. A block announced as 890 that stops at 500 is Truncated too, but hands over those
    // 500 bytes. A size above kMaxBlockSize is refused from the header alone, so the "xx" after it
    // is not returned. A size of zero is a complete answer.
    struct Case {
        const char* name;
        std::function<void(QLocalSocket&)> reply;
        ExchangeStatus status;
        QByteArray block;
    } cases[] = {
        {"whole answer", [](QLocalSocket& s) { writeFrame(s, 7, QByteArray(890, 'A'), 1000); },
         ExchangeStatus::Answered, QByteArray(890, 'A')},
        {"empty answer", [](QLocalSocket& s) { writeFrame(s, 0, {}, 1000); }, ExchangeStatus::Answered, {}},
        {"closed without a byte", [](QLocalSocket&) {}, ExchangeStatus::NoAnswer, {}},
        {"part of the header", [](QLocalSocket& s) { s.write(header(0, 890).left(5)); }, ExchangeStatus::Truncated, {}},
        {"block cut short", [](QLocalSocket& s) { s.write(header(0, 890) + QByteArray(500, 'B')); },
         ExchangeStatus::Truncated, QByteArray(500, 'B')},
        {"size beyond the limit",
         [](QLocalSocket& s) { s.write(header(0, kMaxBlockSize + 1) + "xx"); },
         ExchangeStatus::Truncated,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString name = dir.filePath("x.sock");
        Listener l(name, c.reply);
        const ExchangeResult r = exchange(name, 0, QByteArray(303, 'R'), 2000);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.block, c.block);
        // Only the whole answer was sent with tag 7; the empty one carries 0.
        if (c.status == ExchangeStatus::Answered && !c.block.isEmpty()) EXPECT_EQ(r.tag, 7u);
    }
}

TEST(LocalExchange, NobodyListening) {
    QTemporaryDir dir;
    // No socket exists under this name, so the connection itself fails. That is kept apart from a
    // listener that does not reply.
    EXPECT_EQ(exchange(dir.filePath("nobody.sock"), 0, "x", 500).status, ExchangeStatus::NoServer);
}

TEST(LocalExchange, SilentListenerTimesOut) {
    QTemporaryDir dir;
    const QString name = dir.filePath("silent.sock");
    // Waits up to 1500 ms, well beyond the client's 300, so the client must give up by its own
    // time limit and not because the line closed.
    Listener l(name, [](QLocalSocket& s) { s.waitForReadyRead(1500); });  // keeps the line open
    const ExchangeResult r = exchange(name, 0, "x", 300);
    EXPECT_EQ(r.status, ExchangeStatus::NoAnswer);
}

TEST(LocalExchange, PeerCredentials) {
    // Both ends of the pair belong to this process, so the peer is surely the same user.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_TRUE(peerIsSameUser(fds[0]));
    ::close(fds[0]);
    ::close(fds[1]);
    QString why;
    // When the peer's user cannot be found out, here for an invalid descriptor, the answer is no,
    // with a reason.
    EXPECT_FALSE(peerIsSameUser(-1, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(LocalExchange, SocketNameCarriesTheUserAndAServerRefusesATakenName) {
    const QString name = userSocketName("TFrmPrincipalTULK8");
    // The user id at the end keeps the names of two users on one machine apart.
    EXPECT_TRUE(name.endsWith("TFrmPrincipalTULK8-" + QString::number(::getuid())));
    QTemporaryDir dir;
    const QString path = dir.filePath("taken.sock");
    // Stays alive to the end of the test, so the path is still in use when the second server tries
    // it.
    FrameServer first;
    ASSERT_TRUE(first.listen(path));
    FrameServer second;
    QString error;
    EXPECT_FALSE(second.listen(path, &error));
    EXPECT_FALSE(error.isEmpty());
}
