#include "support/ExecutaCli.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zovran::test {

SaidaCli executaCli(const QString& programa, TestDatabase& db, const QStringList& args, const QString& respostas) {
    QTemporaryDir config;
    QStringList todos{"--config", config.path()};
    if (!respostas.isEmpty()) todos << "--answers" << respostas;
    todos << args;
    db.disconnect();
    QProcess p;
    p.start(programa, todos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    db.reconnect();
    SaidaCli s;
    s.status = p.exitCode();
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

}  // namespace zovran::test
