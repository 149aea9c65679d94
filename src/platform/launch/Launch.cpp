/*
 * Starts other programs through QProcess, detached in startDetached or waited for in run, and
 * hands pages and files to the desktop. openFile checks that the path exists and goes on to
 * openUrl, which on Linux prefers xdg-open, launched by startDetached, and otherwise uses
 * QDesktopServices. Both ways of starting reset the child's signal mask first, and the outcome
 * travels back in a Result.
 */
#include "platform/launch/Launch.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>

namespace zovran::launch {
namespace {

// The program keeps SIGINT and SIGTERM blocked in its threads (it reads them from a descriptor);
// a started program begins with no signal blocked, as if started from a shell.
void preparaFilho(QProcess& p) {
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed. A
    // blocked mask survives exec, so without this the program would not react to SIGINT or
    // SIGTERM.
    p.setChildProcessModifier([] {
        sigset_t nenhum;
        sigemptyset(&nenhum);
        sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    });
}

}  // namespace

Result startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    Result r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    preparaFilho(p);
    r.started = p.startDetached(&r.pid);
    if (!r.started) r.error = p.errorString();
    return r;
}

Result run(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs) {
    Result r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    preparaFilho(p);
    p.start();
    if (!p.waitForStarted()) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        r.error = p.errorString();
        p.kill();
        // Waits once more after the kill, so the child is reaped before p is destroyed and its
        // output up to then can be returned; finished stays false.
        p.waitForFinished();
        r.output = p.readAllStandardOutput();
        return r;
    }
    r.finished = true;
    r.output = p.readAllStandardOutput();
    // After a crash exitCode() means nothing, so -1 is reported.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (p.exitStatus() != QProcess::NormalExit) r.error = p.errorString();
    return r;
}

Result openUrl(const QUrl& url) {
    Result r;
    if (!url.isValid()) {
        r.error = QStringLiteral("invalid address: ") + url.errorString();
        return r;
    }
#ifdef Q_OS_LINUX
    // The desktop's opener, started like any other program (with the signal mask reset).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        r = startDetached(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        if (!r.started) r.error = QStringLiteral("no program could open ") + url.toString();
        return r;
    }
#endif
    r.started = QDesktopServices::openUrl(url);
    if (!r.started) r.error = QStringLiteral("no program could open ") + url.toString();
    return r;
}

Result openFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Result r;
        r.error = QStringLiteral("file not found: ") + path;
        return r;
    }
    return openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zovran::launch
