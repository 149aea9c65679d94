// zovran-cli planning-marks and planning-legis: the window's handlers, their lines and statuses.
#include "Base.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

struct Caso {
    const char* nome;
    QStringList args;
    int status;
    QStringList linhas;  // the whole output, in order
};

// Runs the program once against the case's database and compares status and output. The ERR line
// of a refused deletion is expected among linhas, so erros has to stay empty even for cases that
// end with status 2.
void roda(test::TestDatabase& base, const Caso& c) {
    SCOPED_TRACE(c.nome);
    // Each run gets a new, empty configuration directory, so no setting carries over from one case
    // to the next.
    QTemporaryDir config;
    const test::SaidaCli s = test::executaPrograma(
        ZOVRAN_CLI_PATH, QStringList{"--config", config.path()} + c.args + QStringList{"--database", base.path()});
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.linhas, c.linhas);
    EXPECT_TRUE(s.erros.isEmpty());
}

}  // namespace

// The cases share one database and run in order, so each expected list depends on the marks left
// by the cases before it.
TEST(CliPlanningMarks, MarkListAndUnmarkInTurn) {
    auto base = test::basePlanejamento();
    // The program opens the database by its path in a process of its own. The test's connection is
    // closed meanwhile and opened again before the final check.
    base->disconnect();
    const QString pergunta =
        QString::fromUtf8("MSG Atenção|question|Deseja adicionar todo o cadastro de Programas com o status ALTERAÇÃO?");
    // Trace for programs: 0002 is marked I; the No answer changes nothing; the Yes answer marks
    // all with A, replacing that I; the key 00011 matches no record yet ends with status 0;
    // removing 0001 leaves 0002. The act and the goal each report a count of 1 although a program
    // is still marked, because the count covers one register at a time.
    const Caso casos[] = {
        {"nothing marked",
         {"planning-marks", "--tipo", "programas", "--list"},
         0,
         {"STATUS Nenhum Registro Selecionado pra Reenvio", "OK marcas"}},
        {"one program, inclusion by default",
         {"planning-marks", "--tipo", "programas", "--add", "0002"},
         0,
         {"ROW 0002|EDUCACAO|I", "STATUS 1 Registro Selecionado para Reenvio", "OK marcas"}},
        {"every program, answered No",
         {"--answers", "n", "planning-marks", "--tipo", "programas", "--status", "alteracao", "--add-all"},
         2,
         {pergunta, "ANS no", "OK recusado"}},
        {"every program, answered Yes",
         {"--answers", "y", "planning-marks", "--tipo", "programas", "--status", "alteracao", "--add-all"},
         0,
         {pergunta, "ANS yes", "ROW 0001|SAUDE|A", "ROW 0002|EDUCACAO|A",
          "STATUS 2 Registros Selecionados para Reenvio", "OK marcas"}},
        {"a key wider than the program's code",
         {"planning-marks", "--tipo", "programas", "--add", "00011"},
         0,
         {"ROW 0001|SAUDE|A", "ROW 0002|EDUCACAO|A", "STATUS 2 Registros Selecionados para Reenvio", "OK marcas"}},
        {"one program off",
         {"planning-marks", "--tipo", "programas", "--remove", "0001"},
         0,
         {"ROW 0002|EDUCACAO|A", "STATUS 1 Registro Selecionado para Reenvio", "OK marcas"}},
        {"an act by number, year and type",
         {"planning-marks", "--tipo", "legislacao", "--add", "10|2015|03 - LEI"},
         0,
         {"ROW 10|2015|03 - LEI|2015-03-01|2015-03-02|I", "STATUS 1 Registro Selecionado para Reenvio", "OK marcas"}},
        {"a goal",
         {"planning-marks", "--tipo", "indicadores", "--add", "2"},
         0,
         {"ROW 2|0001|CONSULTAS|UN", "STATUS 1 Registro Selecionado para Reenvio", "OK marcas"}},
        {"every program off",
         {"planning-marks", "--tipo", "programas", "--remove-all"},
         0,
         {"STATUS Nenhum Registro Selecionado pra Reenvio", "OK marcas"}},
    };
    for (const Caso& c : casos) roda(*base, c);
    base->reconnect();
    // The register of programs has its mark off everywhere, also on the one the plan does not use.
    EXPECT_EQ(test::marcasDe(base->connection(), "TABPROGRAMA", "PROGRAMA"),
              (QStringList{"0001=-/-", "0002=-/-", "0009=-/-"}));
}

// Refused cases must leave the register as it was, so the list at the end reflects only the one
// complete act and the one deletion.
TEST(CliPlanningLegis, TheChecksAndTheSaves) {
    auto base = test::basePlanejamento();
    base->disconnect();
    // The two options order their fields differently: --add takes type, number, year, publication,
    // effect and description, while --delete takes number, year and type. In the first case 25 is
    // therefore the number and 15 the refused year. The trailing bar in the second case leaves the
    // description empty.
    const Caso casos[] = {
        {"a two-digit year is refused",
         {"planning-legis", "--add", "03 - LEI|25|15|2015-05-04|2015-05-05|LEI NOVA"},
         2,
         {QString::fromUtf8("MSG Atenção|warning|Ano da Legislação digitado inválido!!!"), "OK recusado"}},
        {"no description",
         {"planning-legis", "--add", "06 - DECRETO|8|2015|2015-05-04|2015-05-05|"},
         2,
         {QString::fromUtf8("MSG Atenção|warning|Descrição deve ser informado!!!"), "OK recusado"}},
        {"a complete act",
         {"planning-legis", "--add", "03 - LEI|25|2015|2015-05-04|2015-05-05|LEI NOVA"},
         0,
         {"OK gravado"}},
        {"a deletion", {"planning-legis", "--delete", "10|2014|03 - LEI"}, 0, {"OK gravado"}},
        {"an act the register lacks",
         {"planning-legis", "--delete", "99|2014|03 - LEI"},
         2,
         {QString::fromUtf8("ERR legislação não encontrada: 99|2014|03 - LEI"), "OK recusado"}},
    };
    for (const Caso& c : casos) roda(*base, c);
    base->reconnect();
    QStringList atos;
    for (const db::Row& r : db::query(base->connection(), "SELECT NUMERO || '/' || ANO FROM LEGIS_ZOVRAN ORDER BY 1"))
        atos << r.value(0).toString();
    // Act 10 of 2014 is gone while 10 of 2015 stays, so the deletion used the whole key and not
    // the number alone. The order is that of text, which puts 7/2015 last.
    EXPECT_EQ(atos, (QStringList{"10/2015", "25/2015", "7/2015"}));
}

#endif
