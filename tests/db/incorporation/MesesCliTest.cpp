// zovran-cli incorporar --meses: the entity check's boxes and the loaded months of a kind, as the
// incorporation window's panel shows them.
#include "Base.h"
#include "support/ExecutaCli.h"

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

struct CasoMeses {
    const char* nome;
    // Placed between "incorporar --meses" and the --database option when the program is run.
    QStringList args;
    int status;
    QStringList linhas;  // the whole output, in order
};

}  // namespace

TEST(CliIncorporarMeses, TheEntityCheckAndTheMonthsOfTheModesExercise) {
    auto base = test::baseMunicipio();
    // The rows differ in year, month, entity and kind, so a query that ignores one of the year,
    // entity or kind would list a month too many. Month 11 is inserted before 04 while the
    // expected output is 04,11, which shows that the order doesn't come from insertion.
    db::executeScript(base->connection(),
                      "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'S' WHERE EMPRESA IN (1, 2);\n"
                      "INSERT INTO DESCRITOR VALUES ('2014', '01', '1', 'CORRENTE');\n"
                      "INSERT INTO DESCRITOR VALUES ('2014', '02', '1', 'CORRENTE');\n"
                      "INSERT INTO DESCRITOR VALUES ('2014', '14', '1', 'CORRENTE');\n"
                      "INSERT INTO DESCRITOR VALUES ('2014', '05', '1', 'CONTABIL');\n"
                      "INSERT INTO DESCRITOR VALUES ('2014', '06', '2', 'CORRENTE');\n"
                      "INSERT INTO DESCRITOR VALUES ('2015', '03', '1', 'CORRENTE');\n"
                      "INSERT INTO DESCRITOR VALUES ('2015', '11', '2', 'CADASTRO');\n"
                      "INSERT INTO DESCRITOR VALUES ('2015', '04', '2', 'CADASTRO');\n");
    const QString aviso = QString::fromUtf8(
        "MSG Atenção|warning|É necessário carregar somente as entidades que prestam contas por esta "
        "instituição!");
    // The month argument doesn't filter the list: entity 2 with --month 14 still gets 06. Entity 3
    // is refused with --anterior but accepted without it, where having no months leaves the text
    // after the bar empty. Entity 1 is the reverse, refused for the current exercise although it
    // has a row for 2015. A refusal gives status 2 and an ERR line before "OK recusado".
    const CasoMeses casos[] = {
        {"previous year, the city hall",
         {"--tipo", "correntes", "--month", "14", "--entity", "1", "--anterior"},
         0,
         {"LOG Meses Carregados (Conta-Corrente)|01,02,14", "OK meses"}},
        {"previous year, another producing entity",
         {"--tipo", "correntes", "--month", "14", "--entity", "2", "--anterior"},
         0,
         {aviso, "LOG Meses Carregados (Conta-Corrente)|06", "OK meses"}},
        {"previous year, an entity not offered",
         {"--tipo", "correntes", "--month", "14", "--entity", "3", "--anterior"},
         2,
         {QString::fromUtf8("ERR entidade não encontrada: 3"), "OK recusado"}},
        {"the exercise's registers",
         {"--tipo", "cadastros", "--month", "1", "--entity", " 2"},
         0,
         {"LOG Meses Carregados (Cadastros)|04,11", "OK meses"}},
        {"the code as typed: 02 is entity 2",
         {"--tipo", "cadastros", "--month", "1", "--entity", "02"},
         0,
         {"LOG Meses Carregados (Cadastros)|04,11", "OK meses"}},
        {"nothing loaded",
         {"--tipo", "contabil", "--month", "5", "--entity", "3"},
         0,
         {QString::fromUtf8("LOG Meses Carregados (Conta-Contábil)|"), "OK meses"}},
        {"the city hall is not offered outside the previous year",
         {"--tipo", "correntes", "--month", "3", "--entity", "1"},
         2,
         {QString::fromUtf8("ERR entidade não encontrada: 1"), "OK recusado"}},
    };
    // The program opens the same database by its path, so the test lets go of its own connection
    // first.
    base->disconnect();
    for (const CasoMeses& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new folder for each run keeps settings from passing from one case to the next.
        QTemporaryDir config;
        const test::SaidaCli s =
            test::executaPrograma(ZOVRAN_CLI_PATH, QStringList{"--config", config.path(), "incorporar", "--meses"} +
                                                       c.args + QStringList{"--database", base->path()});
        EXPECT_EQ(s.status, c.status);
        // Compares the whole list, so an extra box, a missing line or a changed order fails the
        // case.
        EXPECT_EQ(s.linhas, c.linhas);
        EXPECT_TRUE(s.erros.isEmpty());
    }
    // The count needs the connection back. Eight is the number of DESCRITOR rows inserted above,
    // so it also relies on the base starting with none.
    base->reconnect();
    // Nothing was written.
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR"), 8);
}

// With --meses no file is expected, so the trailing arquivo.xml must end in the usage error, with
// status 64 instead of the 2 given for a refused entity.
TEST(CliIncorporarMeses, AFileWordIsRefused) {
    auto base = test::baseMunicipio();
    base->disconnect();
    QTemporaryDir config;
    const test::SaidaCli s = test::executaPrograma(
        ZOVRAN_CLI_PATH, QStringList{"--config", config.path(), "incorporar", "--meses", "--tipo", "correntes",
                                     "--month", "3", "--entity", "2", "--database", base->path(), "arquivo.xml"});
    EXPECT_EQ(s.status, 64);
    // value(0) yields an empty text when there is no output, so the check fails with the message
    // instead of reading past the list.
    EXPECT_TRUE(s.linhas.value(0).startsWith("ERR uso:")) << s.texto();
}

#endif
