// zovran-mainmodule: a stand-in for the suite's main module in the sign-on exchange.
//
//   zovran-mainmodule --config DIR [--login-state T|F] [--permission T|F] [--login TEXT]
//                     [--name TEXT] [--field2 TEXT] [--field4 TEXT] [--field5 TEXT] [--field6 TEXT]
//                     [--echo right|wrong] [--silent] [--short BYTES] [--once] [--idle-exit MS]
//
// It reads the shared key, the authentication text and the socket name from TULK.INI in DIR (the
// same keys the module reads), listens under the main module's name and answers each request:
// login state and permission as given (default "T"), the echo of the request's second field
// (or a wrong one), nothing at all (--silent, an older main module), or an answer cut to BYTES.
// A request whose authentication text is wrong is not answered. Prints "READY <socket>" once
// listening and one "REQUEST module=<n> auth=ok|wrong" line per request.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "core/signon/HandOff.h"
#include "core/signon/Records.h"
#include "platform/ipc/LocalExchange.h"

namespace {

void out(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const QString& text) {
    std::fprintf(stderr, "zovran-mainmodule: %s\n", text.toUtf8().constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zovran;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    QString configDir;
    signon::Answer answer;
    answer.login = QStringLiteral("ADMIN");
    answer.displayName = QStringLiteral("Administrador");
    answer.loginState = QStringLiteral("T");
    answer.permission = QStringLiteral("T");
    bool wrongEcho = false, silent = false, once = false;
    int shortBytes = -1, idleExitMs = -1;

    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        auto value = [&](QString* target) {
            if (args.isEmpty()) return false;
            *target = args.takeFirst();
            return true;
        };
        QString v;
        if (opt == "--config" && value(&v))
            configDir = QDir(v).absolutePath();
        else if (opt == "--login-state" && value(&v))
            answer.loginState = v;
        else if (opt == "--permission" && value(&v))
            answer.permission = v;
        else if (opt == "--login" && value(&v))
            answer.login = v;
        else if (opt == "--name" && value(&v))
            answer.displayName = v;
        else if (opt == "--field2" && value(&v))
            answer.field2 = v;
        else if (opt == "--field4" && value(&v))
            answer.field4 = v;
        else if (opt == "--field5" && value(&v))
            answer.field5 = v;
        else if (opt == "--field6" && value(&v))
            answer.field6 = v;
        else if (opt == "--echo" && value(&v))
            wrongEcho = v == "wrong";
        else if (opt == "--short" && value(&v))
            shortBytes = v.toInt();
        else if (opt == "--idle-exit" && value(&v))
            idleExitMs = v.toInt();
        else if (opt == "--silent")
            silent = true;
        else if (opt == "--once")
            once = true;
        else
            return fail("unknown option " + opt);
    }
    if (configDir.isEmpty()) return fail("--config DIR is required (TULK.INI with the shared settings)");

    const signon::HandOffSettings s = signon::readHandOffSettings(configDir, configDir, {}, {});
    if (!cipher::StringCipher::isValidKey(s.cipherKey))
        return fail("TULK.INI: CHAVE_MODULO_PRINCIPAL missing or invalid");
    if (s.authText.isEmpty()) return fail("TULK.INI: AUTENTICACAO_MODULO_PRINCIPAL missing");
    const cipher::StringCipher cipher(s.cipherKey);
    const QString name = s.socketName.isEmpty() ? signon::defaultMainModuleSocketName() : s.socketName;

    ipc::FrameServer server;
    QString error;
    if (!server.listen(name, &error)) return fail(error);
    out("READY " + server.fullServerName());

    const int readTimeout = qMax(s.timeoutMs, 1000) * 2;
    for (;;) {
        const auto served = server.serveOne(
            [&](const ipc::Frame& frame) -> std::optional<ipc::Frame> {
                signon::Request req;
                if (!signon::parseRequest(cipher, frame.block, &req)) {
                    out("REQUEST invalid size=" + QString::number(frame.block.size()));
                    return std::nullopt;
                }
                const bool authOk = req.authText == s.authText + req.handle;
                out(QStringLiteral("REQUEST module=%1 auth=%2").arg(req.moduleNumber, authOk ? "ok" : "wrong"));
                if (!authOk || silent) return std::nullopt;
                signon::Answer a = answer;
                a.echo = wrongEcho ? req.authText + QStringLiteral("0") : req.authText;
                QByteArray block = signon::buildAnswer(cipher, a);
                if (shortBytes >= 0) block.truncate(shortBytes);
                return ipc::Frame{0, block};
            },
            idleExitMs, readTimeout);
        if (served == ipc::FrameServer::Served::TimedOut) break;
        if (served == ipc::FrameServer::Served::ForeignPeer) out("REFUSED foreign peer");
        if (once && served != ipc::FrameServer::Served::ForeignPeer) break;
    }
    return 0;
}
