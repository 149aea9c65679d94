// zovran-cli planning-view as a user runs it: a separate process over a small installation whose
// auxiliary-files folder holds the repository's transformation files.
#include "Instalacao.h"

#include "support/ExecutaCli.h"

using zovran::test::Instalacao;

namespace {

using zovran::test::SaidaCli;

// Runs planning-view on the given installation and returns the result for the caller to check. The
// --config option goes before the command name, and the tab and file arguments after it.
SaidaCli roda(const Instalacao& inst, const QStringList& args) {
    const SaidaCli s = zovran::test::executaPrograma(
        ZOVRAN_CLI, QStringList{"--config", inst.config(), "planning-view"} + args, 30000);
    // EXPECT is needed here, since a fatal ASSERT cannot be used in a function that returns a
    // value. The check covers every run in these tests: even the ERR line for an unknown tab is
    // expected in linhas, with erros empty.
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();  // the terminal stays clean
    return s;
}

TEST(CliPlanningView, RefusalsAndTheStepTwoMessage) {
    // One installation serves all the cases, and a removed file stays removed. The case that
    // deletes the transformation must therefore stay last, or later cases on the same tab would
    // get its message.
    const Instalacao inst;
    struct Caso {
        const char* nome;
        QStringList args;
        const char* semTransformacao;  // removed before the run (nullptr: none)
        // A refusal shown as a message ends with 1, an unknown tab with 64.
        int status;
        QStringList linhas;
    };
    // The first and last cases pass the same arguments. With the transformation file gone the
    // expected message changes from the wrong kind of file to the missing file, so that check has
    // to come first. The "\\r" is a backslash and an "r" in the output, which keeps a message with
    // a break on one line.
    const std::vector<Caso> casos = {
        {"an initial LOA on the updated PPA tab",
         {"--tab", "ppa-atualizado", Instalacao::fixture("LOA_INICIAL.XML")},
         nullptr,
         1,
         {"MSG Zovran (Layout 2015)|info|Arquivo informado não pertence ao PPA Atualizado!!!"}},
        {"an updated LOA on the initial LOA tab",
         {"--tab", "loa-inicial", Instalacao::fixture("LOA_ATUALIZADA.XML")},
         nullptr,
         1,
         {"MSG Zovran (Layout 2015)|info|Arquivo informado não pertence a LOA Inicial!!!"}},
        {"a blank path",
         {"--tab", "loa-atualizada", "  "},
         nullptr,
         1,
         {"MSG Zovran (Layout 2015)|info|Informe o arquivo XML!!!"}},
        {"an unknown tab",
         {"--tab", "ldo", Instalacao::fixture("LOA_INICIAL.XML")},
         nullptr,
         64,
         {"ERR aba desconhecida: ldo (ppa-atualizado, loa-inicial ou loa-atualizada)"}},
        {"the transformation file removed",
         {"--tab", "ppa-atualizado", Instalacao::fixture("LOA_INICIAL.XML")},
         "ZOVRAN_PPA_ATUALIZADO_2015_A.xtr",
         1,
         {"MSG Zovran (Layout 2015)|info|Arquivo \"ZOVRAN_PPA_ATUALIZADO_2015_A.xtr\" não encontrado!!!\\rAtualize os "
          "arquivos Auxiliares do Nivole para a vrs. 8.0.0.202 ou superior!!!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // remove() returns false when the file is not there, so a wrong name stops the test
        // instead of letting the case run with nothing removed.
        if (c.semTransformacao) ASSERT_TRUE(QFile::remove(inst.auxiliar() + "/" + c.semTransformacao));
        const SaidaCli s = roda(inst, c.args);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.linhas, c.linhas) << s.linhas.join("\n").toStdString();
    }
}

TEST(CliPlanningView, AFileTheReaderRefusesGoesToTheErrorHandler) {
    const Instalacao inst;
    const QString doctype = inst.arquivo(
        "d.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE LOAInicial SYSTEM \"http://tribunal.example/x.dtd\">\n<LOAInicial/>\n");
    // The root is LOAInicial on the loa-atualizada tab, yet the expected message is about the
    // DOCTYPE: the reader's refusal has to win over the check of the file's kind.
    const SaidaCli s = roda(inst, {"--tab", "loa-atualizada", doctype});
    EXPECT_EQ(s.status, 1);
    ASSERT_EQ(s.linhas.size(), 1) << s.linhas.join("\n").toStdString();
    // Only the title and the word DOCTYPE are fixed, so the rest of the reader's wording may
    // change without breaking the test.
    EXPECT_TRUE(s.linhas[0].startsWith("MSG Atenção|")) << s.linhas[0].toStdString();
    EXPECT_TRUE(s.linhas[0].contains("DOCTYPE")) << s.linhas[0].toStdString();
}

TEST(CliPlanningView, AnOpenedFileIsPrintedRecordByRecord) {
    const Instalacao inst;
    const SaidaCli s = roda(inst, {"--tab", "loa-atualizada", Instalacao::fixture("LOA_ATUALIZADA.XML")});
    EXPECT_EQ(s.status, 0);
    ASSERT_EQ(s.linhas.size(), 13) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(s.linhas[0],
              "DOC MesExercicio=4|DeclaracaoNegativa=|QuantidadeProgramas=2|DespesaTotalProgramas=1,500.00|"
              "DespesaTotalAcoes=1,500.00|ReceitaPrevista=5000|PercentualAutorizadoSuplementacao=0|"
              "TotalSuplementacaoAnulacao=150.00|TotalSuplementacaoExcesso=0.00|TotalSuplementacaoSuperavit=0.00|"
              "TotalEspecialAnulacao=0.00|TotalEspecialExcesso=2,500.00|TotalEspecialSuperavit=0.00");
    // Indexes in the path start at zero: this is the first Legislacao inside the second
    // DemonstrativoAltOrcam.
    EXPECT_EQ(s.linhas[12], "REC DemonstrativoAltOrcam[1]/Legislacao[0]|Tipo=06|Numero=13/2015");
    // A negative declaration: the document's record alone.
    const QString negativa =
        inst.arquivo("n.xml",
                     "<LOAAtualizada><Descritor><MesExercicio>12</MesExercicio></Descritor>"
                     "<DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa></LOAAtualizada>");
    const SaidaCli n = roda(inst, {"--tab", "loa-atualizada", negativa});
    EXPECT_EQ(n.status, 0);
    // All thirteen keys are still printed, but a value the file lacks stays empty. The full
    // document above instead prints 0.00 for totals with nothing to add up, so the two situations
    // can be told apart.
    EXPECT_EQ(n.linhas,
              QStringList{"DOC MesExercicio=12|DeclaracaoNegativa=Nenhum dado a declarar|QuantidadeProgramas=|"
                          "DespesaTotalProgramas=|DespesaTotalAcoes=|ReceitaPrevista=|"
                          "PercentualAutorizadoSuplementacao=|TotalSuplementacaoAnulacao=|"
                          "TotalSuplementacaoExcesso=|TotalSuplementacaoSuperavit=|TotalEspecialAnulacao=|"
                          "TotalEspecialExcesso=|TotalEspecialSuperavit="});
}

}  // namespace
