// zovran-cli planning with the LDO item, as a user runs it: a separate process over the fixture plan
// of 2015 with the LDO's targets and debts (tests/db/planning_data), the settings folder holding
// ZOVRAN.INI and the companion PPA/LDO module. The updated file of the first quadrimestre is the
// golden file byte for byte; without the module the item is refused.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLdo.h"

#include "core/planning/Planejamento.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

struct Plano {
    Plano()
        : db(test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql) +
                                            QString::fromUtf8(test::kLdoSql))) {
        QDir().mkpath(saida());
        QFile ini(pasta.path() + "/ZOVRAN.INI");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[12.345.678/0001-90]\r\nDIR2015=" + saida().toUtf8() + "\r\nSIAFI_CODIGO=" +
                  QStringLiteral("MUNICIPIO EXEMPLO - SP").leftJustified(29, u' ').toUtf8() + "1234\r\n");
    }
    QString saida() const { return pasta.path() + "/xml"; }
    void instalaModulo() {
        QFile f(pasta.path() + "/" + QString::fromLatin1(planning::kModuloPpaLdoPadrao));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The command's exit code and its output lines; the terminal stays clean.
    int roda(const QStringList& args, QStringList* linhas) {
        const test::SaidaCli s =
            test::executaPrograma(ZOVRAN_CLI_PATH, *db,
                                  QStringList{"--config", pasta.path(), "planning"} + args +
                                      QStringList{"--database", db->path(), "--date", "2016-02-01"});
        *linhas = s.linhas;
        EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
        return s.status;
    }

    QTemporaryDir pasta;
    std::unique_ptr<test::TestDatabase> db;
};

}  // namespace

TEST(CliPlanningLdo, UpdatedFileOfTheFirstQuadrimestreIsTheGoldenFile) {
    const QString nome = QStringLiteral("ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML");
    Plano p;
    p.instalaModulo();
    QStringList linhas;
    EXPECT_EQ(p.roda({"--type", "atualizado", "--quad", "1", "--items", "ldo"}, &linhas), 0)
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("FILE " + p.saida() + "/" + nome)) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("LOG " + nome + "|3|Legislacao|1")) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.value(linhas.size() - 1), "OK gerado");
    test::confereGolden(p.saida() + "/" + nome, test::golden("planning/expected/" + nome));
}

TEST(CliPlanningLdo, WithoutTheCompanionModuleTheItemIsRefused) {
    Plano p;
    QStringList linhas;
    EXPECT_EQ(p.roda({"--type", "inicial", "--items", "ldo"}, &linhas), 2);
    // The CLI writes a carriage return of a message as the two characters "\r".
    EXPECT_EQ(linhas,
              (QStringList{"MSG Atenção|warning|Geração do Arquivo XML não Permitida!!!\\rEfetue a Atualização do "
                           "Módulo PPA/LDO!!!",
                           "OK recusado"}))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(QDir(p.saida()).isEmpty());
}

#endif
