// zovran-cli planning --type inicial --items loa as a user runs it, on the fixture plan and budget of
// 2015 (tests/db/planning_data): the file it writes is the golden file, byte for byte.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLoa.h"

#include "support/ExecutaCli.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

// The fixture plan and budget, the client's ZOVRAN.INI section and an empty output folder.
struct Instalacao {
    Instalacao()
        : db({test::schemaPath()}, QString::fromUtf8(test::kPlanejamentoSql) + QString::fromUtf8(test::kLoaSql)) {
        xml = pasta.path() + QStringLiteral("/xml");
        EXPECT_TRUE(QDir().mkpath(xml));
        QFile ini(pasta.path() + QStringLiteral("/ZOVRAN.INI"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[12.345.678/0001-90]\r\nDIR2015=" + xml.toUtf8() + "\r\nSIAFI_CODIGO=" + QByteArray(29, 'X') +
                  "1234\r\n");
        ini.close();
        db.disconnect();
    }
    // zovran-cli planning --type inicial --items loa with the options given: its lines.
    QStringList roda(const QStringList& opcoes = {}) {
        const test::SaidaCli s = test::executaPrograma(
            ZOVRAN_CLI_PATH, QStringList{"--config", pasta.path(), "planning", "--type", "inicial", "--items", "loa",
                                         "--database", db.path(), "--date", "2015-01-20"} +
                                 opcoes);
        EXPECT_TRUE(s.erros.isEmpty());
        return s.linhas;
    }
    test::TestDatabase db;
    QTemporaryDir pasta;
    QString xml;
};

}  // namespace

TEST(CliPlanningLoa, InitialFileIsTheGoldenFile) {
    Instalacao i;
    const QString& xml = i.xml;
    const QStringList linhas = i.roda();
    i.db.reconnect();

    const QString arquivo = xml + QStringLiteral("/ZOVRAN_LOA_INICIAL_2015_A.XML");
    EXPECT_TRUE(linhas.contains(QStringLiteral("FILE ") + arquivo)) << linhas.join('\n').toStdString();
    // The memo lines of the budget's checks come as ERR lines; the file is written all the same.
    EXPECT_TRUE(
        linhas.contains(QStringLiteral("ERR ERRO: Funcional da Ficha: 17 (Empresa: 1, CODLO: 010201, CFPRO: "
                                       "29.999.0002.9999) não consta na LDO do exercício!!! ")))
        << linhas.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(arquivo));
    test::confereGolden(arquivo, test::golden("planning/expected/ZOVRAN_LOA_INICIAL_2015_A.XML"));
}

// A cancel asked for at any section of the file is a cancel: no FILE line, no file.
TEST(CliPlanningLoa, InitialFileCancelledAtItsSections) {
    Instalacao i;
    for (const char* secao : {"Descritor", "Lei: 400/2014", "SumarioLOA", "ProgramaLOA"}) {
        SCOPED_TRACE(secao);
        const QStringList linhas = i.roda({"--cancel-at", QString::fromUtf8(secao)});
        EXPECT_EQ(linhas.value(linhas.size() - 1), QStringLiteral("OK cancelado")) << linhas.join('\n').toStdString();
        EXPECT_TRUE(linhas.filter(QRegularExpression(QStringLiteral("^FILE "))).isEmpty());
        EXPECT_TRUE(QDir(i.xml).entryList(QDir::Files).isEmpty());
    }
}

#endif
