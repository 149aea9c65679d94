#pragma once
// A command run against a full disk: a tmpfs of its own, mounted in a private mount namespace (so
// nothing outside the command sees it, and it goes with the command), holding an earlier file and
// filled to the last byte. Needs root or unprivileged user namespaces; when the disk cannot be
// mounted the run FAILS (status 125 and the reason on stderr), it is never skipped.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zovran::test {

struct SaidaDiscoCheio {
    int status = -1;
    QStringList linhas;    // stdout, one entry per non-empty line
    QString erros;         // stderr
    QByteArray anterior;   // the earlier file's bytes once the command ended
    QStringList arquivos;  // what the disk held once the command ended (hidden files too)
};

// Mounts the full disk on the empty folder `pasta` (which stays empty outside), writes `anterior`
// there as `nome`, and runs programa with args (which name files under pasta).
SaidaDiscoCheio executaEmDiscoCheio(const QString& programa, const QStringList& args, const QString& pasta,
                                    const QString& nome, const QByteArray& anterior);

}  // namespace zovran::test
