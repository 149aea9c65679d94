// The generator's LDO data on top of the "planejamento" stage: the register entry codes of the
// laws, the targets and debts, on which both LDO files come out without a memo line; and the
// companion module an installation gets for the demo.
#include "DataGen.h"
#include "gen_planejamento_ldo.h"

#include "core/planning/Ldo.h"
#include "core/planning/Planejamento.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zovran;

namespace {

int conta(db::Connection& cn, const char* sql) { return db::scalar(cn, QString::fromUtf8(sql)).toInt(); }

}  // namespace

// Fills a database with generated data, checks the rows the LDO files draw on, then runs the
// generator once for each package type.
TEST(GeradorPlanejamentoLdo, TargetsDebtsAndCleanLdoFiles) {
    test::TestDatabase base({test::schemaPath()});
    datagen::Opcoes op;
    op.semente = 5;
    // Only these two stages run, and the fixed seed keeps the generated data the same from run to
    // run.
    op.somenteEtapas = {QStringLiteral("cadastros"), QStringLiteral("planejamento")};
    datagen::preencheExercicio(base.connection(), op);
    db::Connection& cn = base.connection();
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM PPA_CADASTRO WHERE CODIGO IS NULL"), 0);
    // A null VCRRA makes the comparison unknown and drops the row, so the count of 4 needs values
    // that are both present and nonzero.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM LDO_META WHERE COD IN (1, 3, 5, 6) AND VCRRA <> 0"), 4);
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM LDO_ZOVRAN WHERE CODIGO IN (1, 2) AND VALOR > 0"), 2);

    QTemporaryDir pasta;
    QDir().mkpath(pasta.path() + "/xml");
    datagen::instalaModuloPpaLdo(pasta.path(), pasta.path() + "/ZOVRAN.INI");
    const QString cgc = db::scalar(cn, "SELECT CGC FROM CADCLI").toTrimmed();
    msg::RecordingSink rec;
    // Messages raised from here on go to rec, whose texts explain a failed run below. rec is
    // declared first so that it outlives the guard that refers to it.
    msg::ScopedSink guarda(rec);
    planning::ConfigPlanejamento cfg;
    const QString ini = pasta.path() + "/ZOVRAN.INI";
    const QString saida = pasta.path() + "/xml";
    // Answers two keys of the entity's section itself, the output folder and a 33-character code,
    // and reads everything else from the ZOVRAN.INI that instalaModuloPpaLdo was given. The
    // captures are copies, so cfg does not depend on the local variables.
    cfg.ini = [=](const QString& secao, const QString& chave) -> QString {
        if (secao == cgc && chave == QLatin1String("DIR2015")) return saida;
        if (secao == cgc && chave == QLatin1String("SIAFI_CODIGO")) return QString(29, u'X') + "1234";
        return ini::IniFile(ini).readString(secao, chave);
    };
    cfg.pastaPrograma = pasta.path();
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        // A new run per type keeps the list of generated files separate, so each pass must yield
        // exactly one. Type 0 goes with quadrimestre -1, type 1 with quadrimestre 1.
        planning::PlanningRun run(cn, cfg);
        run.instala(std::make_shared<planning::GeradorLdo>());
        run.tipoPacote = tipo;
        run.quadrimestre = tipo ? 1 : -1;
        run.marcados[size_t(planning::Item::LDO)] = true;
        EXPECT_EQ(run.gera(), planning::PlanningRun::Resultado::Sucesso)
            << (run.logErros() + rec.texts()).join('\n').toStdString();
        EXPECT_EQ(run.arquivosGerados().size(), 1);
    }
}

// The name in the settings and the file on disk have to agree: the name is read back from the PATH
// section, resolved against the folder, and must lead to an existing file.
TEST(GeradorPlanejamentoLdo, TheDemoGetsTheCompanionModule) {
    QTemporaryDir pasta;
    const QString ini = pasta.path() + "/ZOVRAN.INI";
    datagen::instalaModuloPpaLdo(pasta.path(), ini);
    const QString nome = ini::IniFile(ini).readString("PATH", QString::fromLatin1(planning::kChaveModuloPpaLdo));
    EXPECT_EQ(nome, QString::fromLatin1(planning::kModuloPpaLdoPadrao));
    EXPECT_TRUE(QFileInfo(QDir(pasta.path()).filePath(nome)).isFile());
}
