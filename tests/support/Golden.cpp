/*
 * Reads generated and golden files and compares them whole, reporting a missing golden file as a
 * test failure.
 */
#include "support/Golden.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zovran::test {

QByteArray leArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString golden(const QString& relativo) { return QDir(QStringLiteral(ZOVRAN_SUPPORT_GOLDEN_DIR)).filePath(relativo); }

void confereGolden(const QString& gerado, const QString& esperado) {
    // Needed because leArquivo gives empty bytes for an unreadable file, which would equal an
    // empty generated one. ASSERT leaves only this function; the calling test continues.
    ASSERT_TRUE(QFile::exists(esperado)) << "missing golden file " << esperado.toStdString()
                                         << " (generated: " << gerado.toStdString() << ")";
    EXPECT_EQ(leArquivo(gerado), leArquivo(esperado)) << "generated: " << gerado.toStdString();
}

QStringList linhasGolden(const QString& esperado) {
    QFile f(esperado);
    if (!f.open(QIODevice::ReadOnly)) {
        // ASSERT macros need a void function, so this records a non-fatal failure.
        ADD_FAILURE() << "missing golden file " << esperado.toStdString();
        return {};
    }
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace zovran::test
