#include "support/DiscoCheio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zovran::test {

namespace {

// Run by sh inside the namespace: $1 the folder, $2 the file's name, $3 the folder for the
// findings; the earlier file's bytes come on stdin; then the command and its arguments.
const char* const kRoteiro = R"(
set -e
pasta=$1; nome=$2; achados=$3; shift 3
mount -t tmpfs -o size=64k,mode=0755 zovran-disco-cheio "$pasta"
cat > "$pasta/$nome"
cat /dev/zero > "$pasta/enchimento" 2>/dev/null || true
set +e
"$@"
status=$?
cat "$pasta/$nome" > "$achados/anterior"
ls -A "$pasta" > "$achados/arquivos"
exit $status
)";

}  // namespace

SaidaDiscoCheio executaEmDiscoCheio(const QString& programa, const QStringList& args, const QString& pasta,
                                    const QString& nome, const QByteArray& anterior) {
    QTemporaryDir achados;
    EXPECT_TRUE(achados.isValid());
    // As root a mount namespace is enough; otherwise a user namespace maps the user to root in it.
    QStringList todos;
    if (geteuid() != 0) todos << QStringLiteral("--map-root-user");
    todos << QStringLiteral("--mount") << QStringLiteral("sh") << QStringLiteral("-c") << QString::fromUtf8(kRoteiro)
          << QStringLiteral("sh") << pasta << nome << achados.path() << programa << args;
    QProcess p;
    p.start(QStringLiteral("unshare"), todos);
    EXPECT_TRUE(p.waitForStarted(10000)) << "unshare";
    p.write(anterior);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    SaidaDiscoCheio s;
    s.status = p.exitCode();
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erros = QString::fromUtf8(p.readAllStandardError());
    QFile a(achados.filePath("anterior")), l(achados.filePath("arquivos"));
    EXPECT_TRUE(a.open(QIODevice::ReadOnly)) << "the full disk was not mounted: " << s.erros.toStdString();
    s.anterior = a.readAll();
    if (l.open(QIODevice::ReadOnly)) s.arquivos = QString::fromUtf8(l.readAll()).split('\n', Qt::SkipEmptyParts);
    return s;
}

}  // namespace zovran::test
