// zovran-cli assinaturas, balancete-detalha and localiza-conta as a user runs them: a separate
// process over the fixture exercise (the test lets go of the database file meanwhile: the embedded
// engine holds it for one process).
#include "Dialogos.h"
#include "core/datafiles/ArquivosBanco.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Puts the general options before the command and --database after its own arguments. Each run
// made through here must leave erros empty, even one that is refused: the ERR lines the tests look
// for come in linhas. The database is handed to executaPrograma as an object as well, not just as
// a path.
Saida roda(test::TestDatabase& db, const QString& comando, const QStringList& args, const QString& respostas = {}) {
    QStringList todos{"--config", db.folder()};
    // Without answers the option is left out altogether, so a command run that way must get by
    // without a reply.
    if (!respostas.isEmpty()) todos << "--answers" << respostas;
    todos << comando << args << "--database" << db.path();
    const Saida s = test::executaPrograma(ZOVRAN_CLI_PATH, db, todos);
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    return s;
}

// The first word of a line tells its kind (ROW, BLOCO, DETALHA), so a test can check one kind and
// leave the others open. The order of the lines is kept.
QStringList comPrefixo(const QStringList& linhas, const QString& prefixo) {
    QStringList out;
    for (const QString& l : linhas)
        if (l.startsWith(prefixo)) out << l;
    return out;
}

// The left block of a record whose left role was not given: switched on, but with empty texts.
const QString kVazio = "FAZ_ESQUERDA=TRUE|NOME_ESQUERDA=|CARGO_ESQUERDA=|CPF_ESQUERDA=|";

}  // namespace

TEST(CliAssinaturas, TheFundIsEntity123AndTheChamberKeepsItsRecord) {
    auto base = test::baseDialogos();
    // The chamber (12) has its record already.
    Saida s = roda(base->db, "assinaturas", {"--item", "12 - CAMARA MUNICIPAL", "--cen", "CONTADOR", "--confirm"});
    EXPECT_EQ(s.status, 0);
    // The whole output without --dump: the code taken from the item, then the message. The stored
    // rows are checked in the next run.
    EXPECT_EQ(s.linhas, (QStringList{"EMPRESA 12", "MSG Atenção|info|Salvo com Sucesso!"}));

    // A second process on the same database, so it knows the chamber's record only from the stored
    // file. It must add a row for 123 beside the one for 12.
    s = roda(base->db, "assinaturas", {"--item", "123 - FUNDO", "--esq", "CONTADOR", "--confirm", "--dump"});
    EXPECT_EQ(s.status, 0);
    // The role was given for the centre, so CONTADOR's officer and TIPO_CENTRO=2 stand there, and
    // the other two blocks have type 0. The three types close the row, after the texts of all the
    // blocks.
    const QString camara = "ROW COD_EMPRESA=12|" + kVazio +
                           "FAZ_CENTRO=TRUE|NOME_CENTRO=FABIO CONTADOR|CARGO_CENTRO=CONTADOR DA CAMARA|"
                           "CPF_CENTRO=666.666.666-66|FAZ_DIREITA=TRUE|NOME_DIREITA=|CARGO_DIREITA=|CPF_DIREITA=|"
                           "TIPO_ESQUERDA=0|TIPO_CENTRO=2|TIPO_DIREITA=0";
    const QString fundo =
        "ROW COD_EMPRESA=123|FAZ_ESQUERDA=TRUE|NOME_ESQUERDA=GABI CONTADORA|"
        "CARGO_ESQUERDA=CONTADORA DO FUNDO|CPF_ESQUERDA=777.777.777-77|FAZ_CENTRO=TRUE|NOME_CENTRO=|"
        "CARGO_CENTRO=|CPF_CENTRO=|FAZ_DIREITA=TRUE|NOME_DIREITA=|CARGO_DIREITA=|CPF_DIREITA=|"
        "TIPO_ESQUERDA=2|TIPO_CENTRO=0|TIPO_DIREITA=0";
    // The whole output is compared, so an extra row for either entity would fail. The BLOCO lines
    // show the record being edited; the ROW lines show the stored file, with the chamber first
    // because it was saved first.
    EXPECT_EQ(s.linhas, (QStringList{"EMPRESA 123", "MSG Atenção|info|Salvo com Sucesso!",
                                     "BLOCO ESQ|S|GABI CONTADORA|CONTADORA DO FUNDO|777.777.777-77|2",
                                     "BLOCO CEN|S||||0", "BLOCO DIR|S||||0", camara, fundo}))
        << s.linhas.join("\n").toStdString();
}

TEST(CliAssinaturas, ARoleWithoutAnOfficerRowRestoresTheStoredBlock) {
    auto base = test::baseDialogos();
    // Stores a blank record for the consolidated item. The next run needs it, both for the block
    // it falls back to and for the single ROW it prints.
    ASSERT_EQ(roda(base->db, "assinaturas", {"--item", "0 - CONSOLIDADO", "--confirm"}).status, 0);
    // The consolidated item has no entity row: the block keeps what is stored, the role is noted.
    Saida s = roda(base->db, "assinaturas", {"--item", "0 - CONSOLIDADO", "--dir", "TESOUREIRO", "--dump"});
    // The texts stay empty, as stored, but the type becomes 3, that of TESOUREIRO. A known role
    // without an officer is thus not an error.
    EXPECT_EQ(comPrefixo(s.linhas, "BLOCO DIR"), QStringList{"BLOCO DIR|S||||3"});
    EXPECT_EQ(comPrefixo(s.linhas, "ROW").size(), 1);
    // The block above shows type 3 while the row still has 0, since this run has no --confirm. If
    // no row were printed, value(0) would give an empty text and the check would fail without a
    // bad access.
    EXPECT_TRUE(comPrefixo(s.linhas, "ROW").value(0).endsWith("TIPO_DIREITA=0"));  // not confirmed

    // Here the role itself is unknown. The command ends with status 2 and prints the error alone,
    // without the EMPRESA line of a run that goes on.
    s = roda(base->db, "assinaturas", {"--item", "1 - PREFEITURA", "--esq", "PREFEITO"});
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.linhas, QStringList{"ERR papel desconhecido: PREFEITO"});
}

// Each step is a process of its own and finds the accounts moved by the earlier ones in the
// database, so the steps cannot be reordered.
TEST(CliBalanceteDetalha, ActionsOverTheFilteredLists) {
    auto base = test::baseDialogos("AM");
    Saida s = roda(base->db, "balancete-detalha", {"list", "--conta", "52"});
    EXPECT_EQ(s.linhas, QStringList{"DISPONIVEL 522110000|DOTACAO INICIAL|DOTACAO"});  // kind 11 for AM

    // "No" changes nothing; "Yes" moves the accounts of the filtered list.
    s = roda(base->db, "balancete-detalha", {"add-all", "--nome", "caixa"}, "n");
    // Looks at the DETALHA lines alone, since a refused question may still print its message. The
    // empty list is also the starting point for the "y" run below.
    EXPECT_EQ(comPrefixo(s.linhas, "DETALHA"), QStringList{});
    s = roda(base->db, "balancete-detalha", {"add-all", "--nome", "caixa"}, "y");
    // The title is typed as "caixa" and still finds the upper-case titles. The output has the
    // question, the answer taken, and then the accounts now detailed.
    EXPECT_EQ(s.linhas, (QStringList{"MSG Atenção|question|Adicionar todas as contas para detalhamento?", "ANS yes",
                                     "DETALHA 111110100|CAIXA E EQUIVALENTES|DISPONIBILIDADE",
                                     "DETALHA 111110200|CAIXA DA CAMARA|DISPONIBILIDADE"}));

    // Moving one account asks nothing: this run has no answers and still ends with status 0, while
    // add-all and remove-all are given one.
    s = roda(base->db, "balancete-detalha", {"remove", "111110100"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(comPrefixo(s.linhas, "DETALHA"), QStringList{"DETALHA 111110200|CAIXA DA CAMARA|DISPONIBILIDADE"});
    // This code is not among the accounts available for AM, so it is refused with status 1 and the
    // error comes as the first line.
    s = roda(base->db, "balancete-detalha", {"add", "900000000"});
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.linhas.value(0), QString("ERR conta não disponível: 900000000"));
    s = roda(base->db, "balancete-detalha", {"remove-all"}, "y");
    EXPECT_TRUE(comPrefixo(s.linhas, "DETALHA").isEmpty());
    // Seven is the full number of accounts AM offers when nothing is detailed, so each account
    // moved before is available again.
    EXPECT_EQ(comPrefixo(s.linhas, "DISPONIVEL").size(), 7);
}

TEST(CliLocalizaConta, RowsOfTheSearch) {
    auto base = test::baseDialogos();
    // With an entity, a line with its code and name comes before the rows. The code is searched by
    // its beginning or a part of it: "1111" finds three accounts.
    Saida s = roda(base->db, "localiza-conta", {"--code", "1111", "--entity", "12"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.linhas, (QStringList{"ENTIDADE 12|Camara Municipal",
                                     "ROW 111110100|A|Caixa e equivalentes|D|F|DISPONIBILIDADE||10.00",
                                     "ROW 111110200|A|Caixa da camara|D||DISPONIBILIDADE|S|0.00",
                                     "ROW 111120000|A|Bancos conta movimento|D|P|BANCARIO||0.00"}));
    // Both rows have S in the seventh field, also the one found in the search above. No entity is
    // given, so the ENTIDADE line is absent.
    s = roda(base->db, "localiza-conta", {"--user-only"});
    EXPECT_EQ(s.linhas, (QStringList{"ROW 111110200|A|Caixa da camara|D||DISPONIBILIDADE|S|0.00",
                                     "ROW 622130000|A|Credito empenhado|C|O|EMPENHO|S|0.00"}));
    s = roda(base->db, "localiza-conta", {"--title", "c", "--system", "F"});
    EXPECT_EQ(comPrefixo(s.linhas, "ROW").size(), 2);
    // An entity that is not a number ends with 64 and a single line, without any row of the
    // search.
    s = roda(base->db, "localiza-conta", {"--entity", "x"});
    EXPECT_EQ(s.status, 64);
    EXPECT_EQ(s.linhas, QStringList{"ERR número inválido em --entity: x"});
}

// What the commands refuse is told in Portuguese with a non-zero exit, never in the engine's or a
// conversion's English and never as a silent success.
TEST(CliRecusas, EachRefusalIsToldInPortugueseWithANonZeroExit) {
    // One database serves all the refused commands below, one after the other.
    auto base = test::baseDialogos();
    QTemporaryDir dir;
    // Inside a new temporary folder, so the file is certain not to exist.
    const QString ausente = dir.filePath("nao-existe.fdb");
    // Two folder levels are missing. The message expected below names the full folder of the file,
    // "nao/existe", not the first level that is absent.
    const QString planilha = dir.filePath("nao/existe/r.xlsx");
    const struct {
        QString comando;
        QStringList args;
        int status;
        QString ultima;  // the last line
    } casos[] = {
        {"annex13a", {"--entity", "999"}, 2, "ERR Entidade 999 não encontrada."},
        {"assinaturas",
         {"--item", "nada"},
         2,
         "ERR item desconhecido: nada (\"0 - CONSOLIDADO\" ou o código da entidade, como \"12 - NOME\")"},
        {"assinaturas",
         {"--item", "999 - NINGUEM"},
         2,
         "ERR item desconhecido: 999 - NINGUEM (\"0 - CONSOLIDADO\" ou o código da entidade, como \"12 - NOME\")"},
        {"razao",
         {"--from", "31/12/2015", "--to", "01/01/2015"},
         2,
         "ERR Período inválido: a data inicial 31/12/2015 é posterior à data final 01/01/2015."},
        {"razao", {"--from", "xx"}, 64, "ERR data inválida em --from: xx (dd/mm/aaaa)"},
        {"razao", {"--to", "32/13/2015"}, 64, "ERR data inválida em --to: 32/13/2015 (dd/mm/aaaa)"},
        {"razao", {"--first-page", "abc"}, 64, "ERR número inválido em --first-page: abc"},
        {"razao", {"--scope", "entidade", "--entity", "abc"}, 64, "ERR número inválido em --entity: abc"},
        {"razao", {"--scope", "grupo", "--group", "g1"}, 64, "ERR número inválido em --group: g1"},
        {"razao",
         {"--xlsx", planilha},
         1,
         "ERR Não foi possível gravar o arquivo " + planilha + ". A pasta " + dir.filePath("nao/existe") +
             " não existe."},
        {"localiza-conta", {"--entity", "abc"}, 64, "ERR número inválido em --entity: abc"},
    };
    // In these cases 64 means an argument that cannot be read as a number or date, 2 a readable
    // one that names nothing known or a period that ends before it starts, and 1 a file that could
    // not be written. Scripts can tell them apart without reading the text.
    for (const auto& c : casos) {
        SCOPED_TRACE((c.comando + " " + c.args.join(' ')).toStdString());
        // Every case is given "n", so a command that does ask something gets a reply.
        const Saida s = roda(base->db, c.comando, c.args, "n");
        EXPECT_EQ(s.status, c.status) << s.linhas.join('\n').toStdString();
        // Just the last line is compared, since a command may print others before it refuses. With
        // no output the index is -1 and value gives an empty text, so a silent run fails the check
        // instead of crashing it.
        EXPECT_EQ(s.linhas.value(s.linhas.size() - 1), c.ultima) << s.linhas.join('\n').toStdString();
    }
    // A database file that is not there, for every command that opens one.
    const QStringList comandos[] = {
        {"annex13a", "--entity", "1"},
        {"assinaturas", "--item", "12 - CAMARA MUNICIPAL"},
        {"razao"},
        {"localiza-conta"},
        {"balancete", "--month", "3", "--entity", "1"},
        {"balancete-janela", "--month", "3", "--tipo", "0", "visualizar"},
        {"annual", "--type", "conjunto", "--items", "0"},
        {"monthly", "--type", "isolado", "--month", "3", "--packages", "contabil"},
        {"incorporar", "--meses", "--tipo", "cadastros", "--month", "3", "--entity", "12"},
    };
    for (const QStringList& c : comandos) {
        SCOPED_TRACE(c.join(' ').toStdString());
        // Called directly and not through roda, which would add the path of the fixture's
        // database. The configuration folder is the empty temporary one, and the erros text is not
        // checked here.
        const Saida s = test::executaPrograma(
            ZOVRAN_CLI_PATH, QStringList{"--config", dir.path()} + c + QStringList{"--database", ausente});
        const QStringList& linhas = s.linhas;
        EXPECT_EQ(s.status, 1);
        // Some commands may tell this as an ERR line and others as a message; either form is
        // accepted, but the Portuguese text and the path must be the same.
        EXPECT_TRUE(linhas.contains("ERR O banco de dados " + ausente + " não foi encontrado.") ||
                    linhas.contains("MSG Atenção|error|O banco de dados " + ausente + " não foi encontrado."))
            << linhas.join('\n').toStdString();
        // The right message is not enough by itself: the database engine's own English text must
        // not appear on another line beside it.
        EXPECT_TRUE(linhas.filter("I/O error").isEmpty()) << linhas.join('\n').toStdString();
    }
}

#endif
