// zovran-cli planning for the updated budget-law file as a user runs it: a separate process over
// the fixture plan and its budget (tests/db/planning_data), the file byte-identical to its golden
// file.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/LoaAtualFixture.h"

#include "support/ExecutaCli.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {}  // namespace

TEST(CliPlanningLoaAtual, FirstQuadrimestreMatchesItsGoldenFile) {
    auto db = test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql) +
                                             QString::fromUtf8(test::kLoaAtualSql));
    QTemporaryDir pasta;
    const QString xml = pasta.path() + QStringLiteral("/xml");
    QDir().mkpath(xml);
    QFile ini(pasta.path() + QStringLiteral("/ZOVRAN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + xml.toUtf8() + "\r\nSIAFI_CODIGO=" +
              QStringLiteral("MUNICIPIO EXEMPLO - SP").leftJustified(29, u' ').toUtf8() + "1234\r\n");
    ini.close();
    const test::SaidaCli s =
        test::executaPrograma(ZOVRAN_CLI_PATH, *db,
                              {"--config", pasta.path(), "planning", "--type", "atualizado", "--quad", "1", "--items",
                               "loa", "--database", db->path(), "--date", "2016-02-01"});
    const QStringList& linhas = s.linhas;
    EXPECT_TRUE(s.erros.isEmpty());
    const QString nome = QStringLiteral("ZOVRAN_LOA_ATUALIZADO_2015_01QUAD_A.XML");
    // Data problems of the fixture are memo lines; the file is written all the same.
    EXPECT_EQ(s.status, 1) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("ERR MODULO CONTAS:(PROGRAMA) 0005 NÃO POSSUI INDICADOR NA LDO.")))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("FILE " + xml + u'/' + nome)) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.value(linhas.size() - 1), "OK com erros");
    const QByteArray bytes = test::leArquivo(xml + u'/' + nome);
    ASSERT_FALSE(bytes.isEmpty());
    test::confereGolden(xml + u'/' + nome, test::golden("planning/expected/loa_atualizado/" + nome));
}

#endif
