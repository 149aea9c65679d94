// zovran-cli planning for the updated budget-law file as a user runs it: a separate process over
// the fixture plan and its budget (tests/db/planning_data), the file byte-identical to its golden
// file.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/LoaAtualFixture.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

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
    db->disconnect();
    QProcess p;
    p.start(ZOVRAN_CLI_PATH, {"--config", pasta.path(), "planning", "--type", "atualizado", "--quad", "1", "--items",
                              "loa", "--database", db->path(), "--date", "2016-02-01"});
    ASSERT_TRUE(p.waitForFinished(60000));
    db->reconnect();
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
    const QString nome = QStringLiteral("ZOVRAN_LOA_ATUALIZADO_2015_01QUAD_A.XML");
    // Data problems of the fixture are memo lines; the file is written all the same.
    EXPECT_EQ(p.exitCode(), 1) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("ERR MODULO CONTAS:(PROGRAMA) 0005 NÃO POSSUI INDICADOR NA LDO.")))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("FILE " + xml + u'/' + nome)) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.value(linhas.size() - 1), "OK com erros");
    const QByteArray bytes = le(xml + u'/' + nome);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, le(QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/planning/expected/loa_atualizado/") + nome));
}

#endif
