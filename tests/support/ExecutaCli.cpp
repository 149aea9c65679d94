/*
 * Runs a program as a child process and collects its exit code and output in a SaidaCli. The
 * overload taking an environment does the work; the others reach it, with the database one
 * disconnecting first and reconnecting after, and executaCli putting its options ahead of the
 * caller's.
 */
#include "support/ExecutaCli.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zovran::test {

QStringList SaidaCli::arquivos() const {
    QStringList f;
    // "FILE " is five characters, so "FILE /tmp/a.xml" yields "/tmp/a.xml".
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("FILE "))) f << l.mid(5);
    return f;
}

std::string SaidaCli::texto() const { return (linhas.join('\n') + '\n' + erros).toStdString(); }

SaidaCli executaPrograma(const QString& programa, const QStringList& args, int limiteMs) {
    return executaPrograma(programa, args, QProcessEnvironment::systemEnvironment(), limiteMs);
}

SaidaCli executaPrograma(const QString& programa, const QStringList& args, const QProcessEnvironment& ambiente,
                         int limiteMs) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, args);
    const bool terminou = p.waitForFinished(limiteMs);
    EXPECT_TRUE(terminou) << programa.toStdString() << " " << args.join(' ').toStdString();
    // EXPECT_TRUE lets the function go on, so a late child is killed and reaped before its output
    // is read. A program that failed to start also gets here and ends with status -1.
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    SaidaCli s;
    s.status = terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.saida = QString::fromUtf8(p.readAllStandardOutput());
    s.linhas = s.saida.split('\n', Qt::SkipEmptyParts);
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

SaidaCli executaPrograma(const QString& programa, TestDatabase& db, const QStringList& args, int limiteMs) {
    db.disconnect();
    SaidaCli s = executaPrograma(programa, args, limiteMs);
    db.reconnect();
    return s;
}

SaidaCli executaCli(const QString& programa, TestDatabase& db, const QStringList& args, const QString& respostas) {
    // Removed on return, after the program has ended.
    QTemporaryDir config;
    QStringList todos{"--config", config.path()};
    if (!respostas.isEmpty()) todos << "--answers" << respostas;
    return executaPrograma(programa, db, todos + args);
}

}  // namespace zovran::test
