// zovran-cli planning --type inicial --items loa as a user runs it, on the fixture plan and budget of
// 2015 (tests/db/planning_data): the file it writes is the golden file, byte for byte.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLoa.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

TEST(CliPlanningLoa, InitialFileIsTheGoldenFile) {
    test::TestDatabase db({test::schemaPath()}, QString::fromUtf8(test::kPlanejamentoSql) + QString::fromUtf8(test::kLoaSql));
    QTemporaryDir pasta;
    const QString xml = pasta.path() + QStringLiteral("/xml");
    ASSERT_TRUE(QDir().mkpath(xml));
    QFile ini(pasta.path() + QStringLiteral("/ZOVRAN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + xml.toUtf8() + "\r\nSIAFI_CODIGO=" + QByteArray(29, 'X') + "1234\r\n");
    ini.close();
    db.disconnect();

    QProcess p;
    p.start(ZOVRAN_CLI_PATH, {"--config", pasta.path(), "planning", "--type", "inicial", "--items", "loa", "--database",
                              db.path(), "--date", "2015-01-20"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
    db.reconnect();

    const QString arquivo = xml + QStringLiteral("/ZOVRAN_LOA_INICIAL_2015_A.XML");
    EXPECT_TRUE(linhas.contains(QStringLiteral("FILE ") + arquivo)) << linhas.join('\n').toStdString();
    // The memo lines of the budget's checks come as ERR lines; the file is written all the same.
    EXPECT_TRUE(linhas.contains(QStringLiteral("ERR ERRO: Funcional da Ficha: 17 (Empresa: 1, CODLO: 010201, CFPRO: "
                                               "29.999.0002.9999) não consta na LDO do exercício!!! ")))
        << linhas.join('\n').toStdString();
    QFile gerado(arquivo), esperado(QStringLiteral(ZOVRAN_SOURCE_DIR
                                                   "/tests/golden/planning/expected/ZOVRAN_LOA_INICIAL_2015_A.XML"));
    ASSERT_TRUE(gerado.open(QIODevice::ReadOnly));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << "missing golden file";
    EXPECT_EQ(gerado.readAll(), esperado.readAll());
}

#endif
