// The start-up and its two version gates, run through the real zovran-cli on generated
// installations.
#include <QFile>
#include <gtest/gtest.h>

#include "Instalacao.h"

using namespace zovran;
using zovran::testing::InstalacaoTeste;

namespace {

// Expected text when the script number is below 8577. %1 takes the number found, so 8576 gives
// "atual do seu banco de dados é 8576."; an absent VERSAO row leaves that place empty. The doubled
// backslash is a literal \r in the printed line, which keeps the whole message on one line of
// output.
const QString kA =
    "MSG Atenção|info|Para utilizar essa versão do contas! É necessário ATUALIZAR O NIVOLE no mínimo "
    "para o script 8577 !\\rO script atual do seu banco de dados é %1.\\rO módulo será finalizado!";
const QString kB =
    "MSG Atenção|info|Para utilizar essa versão do contas! É necessário ATUALIZAR O \"Davuzu / Rovud "
    "IZEDO - Zurezid Idavezazo\" no mínimo para a Versão 8.21.0.230 !\\rA versão atual é 8.21.0.%1."
    "\\rO módulo será finalizado!";
// Shown when the journal-events database cannot be found, so there is no version to quote and no
// placeholder. The space in "8.21.0. 230" differs from kB and must stay, because the lines are
// compared exactly.
const QString kC =
    "MSG Atenção|info|Para utilizar essa versão do contas! É necessário ATUALIZAR O \"Davuzu / Rovud "
    "IZEDO - Zurezid Idavezazo\" no mínimo para a Versão 8.21.0. 230 !\\rO módulo será finalizado!";

// Sets the two numbers the gates compare. The cases below pass -1 for a database that has no
// VERSAO row.
datagen::OpcoesInstalacao versoes(int script, int eventos) {
    datagen::OpcoesInstalacao o;
    o.nroScript = script;
    o.nroVersao = eventos;
    return o;
}

}  // namespace

// The cases sit on both sides of each limit: 8577 with 230 passes, while 8576 or 229 alone ends
// the run with status 3. Each failing case spoils one number only, so the message shows which gate
// refused.
TEST(Start, VersionGates) {
    struct Caso {
        const char* nome;
        int script, eventos;
        int status;
        QStringList linhas;
    } casos[] = {
        {"both recent enough", 8577, 230, 0, {}},
        {"later versions", 9100, 231, 0, {}},
        {"script too old", 8576, 230, 3, {kA.arg(8576)}},
        {"journal-events program too old", 8577, 229, 3, {kB.arg(229)}},
        {"no VERSAO row in the exercise database", -1, 230, 3, {kA.arg("")}},
        {"no VERSAO row in the journal-events database", 8577, -1, 3, {kB.arg("")}},
    };
    for (const auto& c : casos) {
        InstalacaoTeste inst(versoes(c.script, c.eventos));
        // Past the gates the main window signs on with the suite's main module.
        zovran::testing::ModuloPrincipal mm(inst.raiz());
        const auto s = inst.cli({"start"});
        EXPECT_EQ(s.status, c.status) << c.nome << " " << s.erros.toStdString();
        // Compares the complete output, so a passing start must print nothing and a failing one
        // exactly its single message.
        EXPECT_EQ(s.linhas, c.linhas) << c.nome;
    }
}

// Shows the order of the gates: the script number is judged before the second database is opened.
TEST(Start, OldScriptDoesNotTouchTheJournalEventsDatabase) {
    datagen::OpcoesInstalacao o = versoes(8576, 230);
    o.pcasp = false;  // no TCE_PCASP.FDB at all: any attempt would show its messages
    InstalacaoTeste inst(o);
    const auto s = inst.cli({"start"});
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.linhas, QStringList{kA.arg(8576)});
}

TEST(Start, MissingJournalEventsDatabaseShowsItsMessageThenC) {
    datagen::OpcoesInstalacao o = versoes(8577, 230);
    o.pcasp = false;
    InstalacaoTeste inst(o);
    const auto s = inst.cli({"start", "design"});
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.linhas, (QStringList{"MSG Erro na Base de Dados|error|Base de Dados com o plano de contas ZOVRAN não "
                                     "encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.",
                                     kC}));
}

// The year in TULK.INI selects the exercise database, so changing it after generation points the
// program at a file that does not exist.
TEST(Start, MissingExerciseDatabaseEndsWithItsMessageAndTheError) {
    InstalacaoTeste inst(versoes(8577, 230));
    inst.tulk("Ano", "2016");  // the installation holds only TULK2015.FDB
    const auto s = inst.cli({"start"});
    EXPECT_EQ(s.status, 3);
    EXPECT_EQ(s.linhas, QStringList{"MSG Erro na Base de Dados|error|Base de Dados do sistema não encontrada !!! O "
                                    "Sistema será finalizado."});
    // The engine's own error is looked for in the error output; the user's message above stays the
    // only line of normal output.
    EXPECT_TRUE(s.erros.contains("EngineError: I/O error during \"open\"")) << s.erros.toStdString();
}

TEST(Start, SettingsInThePerUserFolder) {
    InstalacaoTeste inst(versoes(8577, 230));
    // Terminal services: the per-user copy of TULK.INI is made and read; a broken copy beside
    // the executable afterwards no longer matters.
    inst.tulk("TERMINAL_SERVICES", "S");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString appdata = inst.raiz() + "/appdata";
    // Set in the test's own process so that the programs started from here inherit it; it has to
    // precede the first start, which makes the copy.
    qputenv("APPDATA", appdata.toUtf8());
    // The constructor writes the socket path into the installation's TULK.INI. It must run before
    // the first start, or the per-user copy would lack that setting.
    zovran::testing::ModuloPrincipal mm(inst.raiz());
    auto s = inst.cli({"start"});
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    EXPECT_TRUE(QFile::exists(appdata + "/BARVENTA/TULK_8/TULK.INI"));
    // There is no 1999 database, so a start that read this file would fail with status 3. Status 0
    // below shows that the copy, still holding the old year, is the one read.
    inst.tulk("Ano", "1999");
    s = inst.cli({"start"});
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    // Removed so that later tests in the same process do not inherit the folder. The checks above
    // are EXPECT, which do not leave the test on failure, so this line is still reached.
    qunsetenv("APPDATA");
}

// The suffix is not simply the exercise year: 2013 takes 2014_A for the current accounts and
// 2015_A for the balance sheets. For 2006 three initial-planning names are present but empty,
// while the updated PPA still has one.
TEST(LayoutNames, ForTheExerciseYear) {
    struct Caso {
        int ano;
        std::vector<QString> linhas;  // lines that must be present
    } casos[] = {
        {2013,
         {"LAYOUT_CONTASCORRENTES=ZOVRAN_CONTASCORRENTES_2014_A", "LAYOUT_BALANCOS=ZOVRAN_BALANCOS_2015_A",
          "LAYOUT_PPA_INICIAL=ZOVRAN_PPA_INICIAL_2014_A",
          "LAYOUT_CONTASCONTABEIS_13=ZOVRAN_CONTASCONTABEIS_13_2014_A"}},
        {2016,
         {"LAYOUT_CONTASCORRENTES=ZOVRAN_CONTASCORRENTES_2016_A", "LAYOUT_BALANCOS=ZOVRAN_BALANCOS_2017_A",
          "LAYOUT_FUNDOS_INVESTIMENTO=ZOVRAN_FUNDOS_INVESTIMENTO_2016_A"}},
        {2006,
         {"LAYOUT_PPA_INICIAL=", "LAYOUT_LDO_INICIAL=", "LAYOUT_LOA_INICIAL=",
          "LAYOUT_PPA_ATUALIZADO=ZOVRAN_PPA_ATUALIZADO_2014_A", "LAYOUT_BALANCOS=ZOVRAN_BALANCOS_2015_A"}},
    };
    for (const auto& c : casos) {
        datagen::Opcoes op;
        op.ano = c.ano;
        InstalacaoTeste inst({}, op);
        const auto s = inst.cli({"layout-names"});
        EXPECT_EQ(s.status, 0) << c.ano << s.erros.toStdString();
        // The total is fixed at 21 lines even where names are empty; only the lines listed in the
        // case are compared by text.
        EXPECT_EQ(s.linhas.size(), 21) << c.ano;
        for (const auto& l : c.linhas) EXPECT_TRUE(s.linhas.contains(l)) << c.ano << " " << l.toStdString();
    }
}

// B gives the folder of the exercise year and BA that of the year before, 2015 - 1 = 2014. The
// lower-case "ba" shows that case does not matter. The expected TB path mixes both kinds of slash
// and is compared as it stands.
TEST(Path, CodesOfTheInstallation) {
    InstalacaoTeste inst;
    const QString tulk8 = inst.inst().tulk8;
    struct Caso {
        const char* codigo;
        QString esperado;
    } casos[] = {
        {"B", tulk8 + "ARQ2015\\"},
        {"ba", tulk8 + "ARQ2014\\"},
        {"TB", inst.raiz() + "/TULK_8\\NIVOLE\\"},
    };
    for (const auto& c : casos) {
        const auto s = inst.cli({"path", c.codigo});
        EXPECT_EQ(s.status, 0) << c.codigo;
        EXPECT_EQ(s.linhas, QStringList{c.esperado}) << c.codigo;
    }
    // Done after the loop because it spoils the year for every later run. BA has to compute with
    // the year, so text that is no integer produces the conversion message instead of a path.
    inst.tulk("Ano", "20x5");
    const auto s = inst.cli({"path", "BA"});
    EXPECT_EQ(s.linhas,
              QStringList{"MSG Atenção|info|Data ou Número Inválido.\\r Verifique se os dados digitados estão "
                          "dentro da faixa permitida! O seguinte Erro Ocorreu:'20x5' is not a valid integer value"});
}

TEST(Program, PassesTheGatesAndRunsUntilToldToEnd) {
    datagen::OpcoesInstalacao o = versoes(8577, 230);
    o.permiteDesign = true;  // the design parameter signs on without the main module
    InstalacaoTeste inst(o);
    QProcess p;
    p.setProgram(QStringLiteral(ZOVRAN_APP));
    p.setArguments({"--config", inst.raiz(), "demo", "design"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the window program run on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // Past the gates the message loop runs: the process stays.
    EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
    p.terminate();  // SIGTERM ends the loop although the embedded engine took the signal over
    // ASSERT, because the exit status and code below mean something only once the process has
    // ended.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // SIGTERM is 15, so the code is 143. Together with NormalExit it shows that the program
    // handled the signal and returned this code itself; a process killed by the signal would
    // report CrashExit.
    EXPECT_EQ(p.exitCode(), 128 + 15);
}

TEST(Program, FailedGateEndsWithStatus3AlsoWhenItsBoxIsEndedBySignal) {
    // The gate's message box waits (nobody clicks it offscreen); SIGTERM ends the box, and the
    // program then ends as a failed gate does, without going on to the main window.
    datagen::OpcoesInstalacao o = versoes(8576, 230);
    // With the design sign-on allowed, the old script number is the remaining reason for the run
    // to stop.
    o.permiteDesign = true;
    InstalacaoTeste inst(o);
    QProcess p;
    p.setProgram(QStringLiteral(ZOVRAN_APP));
    p.setArguments({"--config", inst.raiz(), "demo", "design"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // 3 and not 143: the failed gate decides the code even though a signal closed the box.
    EXPECT_EQ(p.exitCode(), 3);
}
