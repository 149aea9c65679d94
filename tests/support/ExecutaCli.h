#pragma once
// zovran-cli (or another of the tree's programs) run as a user runs it: a separate process, its
// exit status and its lines. Over a test's database, the test lets go of the database file
// meanwhile (the embedded engine holds a file for one process) and takes it back afterwards.
#include "support/TestDatabase.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace zovran::test {

struct SaidaCli {
    int status = -1;     // the exit code; -1 when the program crashed or did not end in time
    QString saida;       // stdout as written
    QStringList linhas;  // stdout, one entry per non-empty line
    QString erros;       // stderr

    // The delivered files: the paths of the FILE lines, in order.
    QStringList arquivos() const;
    // The lines and stderr as one text, for a failed check's message.
    std::string texto() const;
};

// Runs programa with args; fails the test when it does not end within limiteMs.
SaidaCli executaPrograma(const QString& programa, const QStringList& args, int limiteMs = 60000);

// The same in the environment given (a variable taken out, one set).
SaidaCli executaPrograma(const QString& programa, const QStringList& args, const QProcessEnvironment& ambiente,
                         int limiteMs = 60000);

// The same over a test's database, let go of while the program runs (args name "--database").
SaidaCli executaPrograma(const QString& programa, TestDatabase& db, const QStringList& args, int limiteMs = 60000);

// Runs programa with "--config <a fresh folder>", "--answers respostas" when given, then args
// (the caller names the command and "--database"); fails the test when it does not end in a minute.
SaidaCli executaCli(const QString& programa, TestDatabase& db, const QStringList& args, const QString& respostas = {});

}  // namespace zovran::test
