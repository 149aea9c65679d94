#pragma once
// zovran-cli run as a user runs it: a separate process over a test's database. The test lets go of
// the database file meanwhile (the embedded engine holds a file for one process) and takes it back
// afterwards.
#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

namespace zovran::test {

struct SaidaCli {
    int status = -1;
    QStringList linhas;  // stdout, one entry per non-empty line
    QString erros;       // stderr
};

// Runs programa with "--config <a fresh folder>", "--answers respostas" when given, then args
// (the caller names the command and "--database"); fails the test when it does not end in a minute.
SaidaCli executaCli(const QString& programa, TestDatabase& db, const QStringList& args,
                    const QString& respostas = {});

}  // namespace zovran::test
