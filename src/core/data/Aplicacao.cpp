/*
 * Holds the process-wide state behind a termination request, the pending-message hook and the
 * program's parameters, reads from the system whether a tracer is attached, and prepares a runtime
 * folder. A request is recorded first and then passed to the installed handler; with no handler,
 * the record alone remains for the caller to read.
 */
#include "core/data/Aplicacao.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace zovran::data {
namespace {
bool g_termino = false;
int g_status = 0;
std::function<void(int)>& terminoHandler() {
    static std::function<void(int)> h;
    return h;
}
std::function<void()>& mensagensHandler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void pedeTermino(int status) {
    // The first status wins until limpaTermino: after requests with 3 and then 5, the status stays
    // 3 and the handler is called twice, both times with 3.
    if (!g_termino) g_status = status;
    g_termino = true;
    if (terminoHandler()) terminoHandler()(g_status);
}
bool terminoPedido() { return g_termino; }
int statusTermino() { return g_status; }
void limpaTermino() {
    g_termino = false;
    g_status = 0;
}
void setTerminoHandler(std::function<void(int)> handler) { terminoHandler() = std::move(handler); }

void processaMensagens() {
    if (mensagensHandler()) mensagensHandler()();
}
void setProcessaMensagensHandler(std::function<void()> handler) { mensagensHandler() = std::move(handler); }

bool sobDepurador() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // "TracerPid:" is 10 characters long, so mid(10) leaves the process number; 0 means no
        // tracer.
        if (line.startsWith("TracerPid:")) return line.mid(10).trimmed() != "0";
    }
    return false;
}

}  // namespace zovran::data

namespace zovran::data {
namespace {
QStringList& parametrosPrograma() {
    static QStringList p;
    return p;
}
}  // namespace

void setParametros(const QStringList& parametros) { parametrosPrograma() = parametros; }
// An n below 1 or past the end of the list gives an empty string.
QString parametro(int n) { return n >= 1 ? parametrosPrograma().value(n - 1) : QString(); }

void preparaPastaExecucao() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray pasta = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(pasta.constData(), 0700);
    // lstat does not follow a symbolic link, so a link under this name fails the S_ISDIR test.
    struct stat st {};
    // Only a folder of our own that nobody else may enter: anything else is left to Qt.
    if (::lstat(pasta.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
    if ((st.st_mode & 07777) != 0700 && ::chmod(pasta.constData(), 0700) != 0) return;
    qputenv("XDG_RUNTIME_DIR", pasta);
}

}  // namespace zovran::data
