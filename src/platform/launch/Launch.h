#pragma once
// Starting other programs and opening web pages or files, without a shell: a program is named
// with its own argument list (nothing is parsed or expanded), a page or file goes to the desktop's
// handler.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zovran::launch {

struct Result {
    bool started = false;   // the program (or the handler) was started
    qint64 pid = 0;         // detached start: the new process
    int exitCode = -1;      // waited run: the program's exit status (-1 when it did not end normally)
    bool finished = false;  // waited run: the program ended within the time allowed
    QByteArray output;      // waited run: what the program wrote to its standard output
    QString error;          // why it failed, when it did
};

// Starts the program and returns at once. An empty workingFolder keeps the current one.
Result startDetached(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

// Starts the program and waits for it (timeoutMs < 0: without limit; on timeout it is killed).
Result run(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {},
           int timeoutMs = -1);

// Opens a web page, or a local file with the desktop's program for it.
Result openUrl(const QUrl& url);
Result openFile(const QString& path);

}  // namespace zovran::launch
