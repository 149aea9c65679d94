// The delivered bytes of the re-send file of the chamber's registers marked for the closing month,
// written by zovran-cli as a user runs it, against the file under expected/ (a missing expected
// file fails: it is never written by the test), valid against the older layout's fixture schema.
#include "db/reenvio_entidade/Fixture.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace zovran;

TEST(ReenvioEntidadeGolden, ClosingMonthOfTheChamber) {
    const QString nome = QStringLiteral("CadastrosContabeis_A_Reenvio_entidade_tulk_7_2015_13º Encerramento .XML");
    test::ReenvioFixture f;
    f.escreveIni();
    const test::SaidaCli s =
        test::executaPrograma(ZOVRAN_CLI_PATH, f.db,
                              {"--config", f.pasta.path(), "reenvio-entidade", "gerar", "--month", "13", "--entity",
                               "7", "--database", f.db.path(), "--date", "2016-01-20"},
                              120000);
    const QStringList& linhas = s.linhas;
    EXPECT_EQ(s.erros, QString());
    ASSERT_EQ(s.status, 0) << linhas.join('\n').toStdString();

    const QString arquivo = f.arquivo(QStringLiteral("7"));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), nome);
    EXPECT_TRUE(linhas.contains(QStringLiteral("FILE ") + arquivo)) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.first(), QStringLiteral("MSG Atenção|info|Arquivo Gerado com Sucesso!!!"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("LOG ") + nome + QStringLiteral("|3|CodigoAplicacao|1")));
    EXPECT_EQ(linhas.last(), QStringLiteral("OK gerado"));

    test::confereGolden(arquivo, test::golden("reenvio_entidade/expected/" + nome));
    EXPECT_EQ(test::validaReenvioEntidade(test::leArquivo(arquivo)), QString());
}
