// The delivered bytes of the re-send file of the chamber's registers marked for the closing month,
// written by zovran-cli as a user runs it, against the file under expected/ (a missing expected
// file fails: it is never written by the test), valid against the older layout's fixture schema.
#include "db/reenvio_entidade/Fixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

using namespace zovran;

TEST(ReenvioEntidadeGolden, ClosingMonthOfTheChamber) {
    const QString nome = QStringLiteral("CadastrosContabeis_A_Reenvio_entidade_tulk_7_2015_13º Encerramento .XML");
    const QString esperado = QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/reenvio_entidade/expected/") + nome;
    ASSERT_TRUE(QFile::exists(esperado)) << "missing golden file " << esperado.toStdString();

    test::ReenvioFixture f;
    f.escreveIni();
    f.db.disconnect();
    QProcess p;
    p.start(ZOVRAN_CLI_PATH, {"--config", f.pasta.path(), "reenvio-entidade", "gerar", "--month", "13", "--entity", "7",
                              "--database", f.db.path(), "--date", "2016-01-20"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    ASSERT_EQ(p.exitCode(), 0) << linhas.join('\n').toStdString();

    const QString arquivo = f.arquivo(QStringLiteral("7"));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), nome);
    EXPECT_TRUE(linhas.contains(QStringLiteral("FILE ") + arquivo)) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.first(), QStringLiteral("MSG Atenção|info|Arquivo Gerado com Sucesso!!!"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("LOG ") + nome + QStringLiteral("|3|CodigoAplicacao|1")));
    EXPECT_EQ(linhas.last(), QStringLiteral("OK gerado"));

    const QByteArray bytes = test::leArquivo(arquivo);
    EXPECT_EQ(bytes, test::leArquivo(esperado)) << "generated: " << arquivo.toStdString();
    EXPECT_EQ(test::validaReenvioEntidade(bytes), QString());
}
