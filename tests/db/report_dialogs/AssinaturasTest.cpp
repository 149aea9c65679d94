// The signature record: the entity code of a list item, the entity list, the officers of each role,
// the stored file's first use, and confirming a record (inserted once, then updated in place).
#include "Dialogos.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/Assinaturas.h"
#include "platform/messages/MessageSink.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zovran;
using namespace zovran::reports;

namespace {

// Loads the stored signature file into a table of its own, so the check sees what was saved and
// not the table a CadastroAssinaturas holds in memory. The codes keep the order of the stored
// rows, so the expected lists also fix where a new record is put.
QStringList codigosArmazenados(db::Connection& cn) {
    datapacket::Table t;
    datafiles::LOAD_XML_DB(cn, t, datafiles::ARQUIVO_ASSINATURA);
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) out << t.text(r, "COD_EMPRESA");
    return out;
}

}  // namespace

// The code ends at the first dash and loses its leading zeros: "05 - FUNDO" gives "5", and "12 - 3
// - NOME" gives "12", not "123". An empty item gives "0", the code of the consolidated item, and
// "7", which has no dash, is taken whole.
TEST(Assinaturas, EveryDigitBeforeTheDashIsTheCode) {
    const struct {
        const char* item;
        const char* codigo;
    } casos[] = {
        {"0 - CONSOLIDADO", "0"},
        {"5 - FUNDO", "5"},
        {"05 - FUNDO", "5"},
        {"12 - CAMARA", "12"},
        {"123 - FUNDO", "123"},
        {"1234 - AUTARQUIA", "1234"},
        {"12 - 3 - NOME", "12"},
        {"", "0"},
        {"7", "7"},
    };
    for (const auto& c : casos) EXPECT_EQ(codigoItemEmpresa(c.item), QString(c.codigo)) << c.item;
}

TEST(Assinaturas, EntityListStartsWithTheConsolidatedItem) {
    auto base = test::baseDialogos();
    EXPECT_EQ(itensEmpresa(base->cn()), (QStringList{"0 - CONSOLIDADO", "1 - PREFEITURA MUNICIPAL",
                                                     "12 - CAMARA MUNICIPAL", "123 - FUNDO MUNICIPAL"}));
    // The consolidated item is not a fixed first line: where no entity is found the list is empty,
    // without even "0 - CONSOLIDADO".
    auto vazia = test::TestDatabase::withSchema();
    EXPECT_TRUE(itensEmpresa(vazia->connection()).isEmpty());
}

// Two kinds of "nothing" are kept apart. Entity 12 has a row but no AUTORIDADE, so the result
// holds empty texts and the role's tipo 1. An entity without a row, or a text that is no known
// role, gives no result at all. The quoted entity text finds nothing, so it is not read as part of
// a condition.
TEST(Assinaturas, EachRoleReadsItsOfficerColumns) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    const struct {
        const char* empresa;
        const char* papel;
        bool achado;
        const char *nome, *cargo, *cpf;
        int tipo;
    } casos[] = {
        {"1", "AUTORIDADE", true, "ANA PREFEITA", "PREFEITA", "111.111.111-11", 1},
        {"1", "CONTADOR", true, "BRUNO CONTADOR", "CONTADOR CRC 1", "222.222.222-22", 2},
        {"1", "TESOUREIRO", true, "CARLA TESOUREIRA", "TESOUREIRA", "333.333.333-33", 3},
        {"1", "AUTORIZADOR DE DESPESA", true, "DAVI ORDENADOR", "ORDENADOR", "444.444.444-44", 4},
        {"1", "SECRETÁRIO DE FINANÇAS", true, "EVA SECRETARIA", "SECRETARIA DE FINANCAS", "555.555.555-55", 5},
        {"123", "CONTADOR", true, "GABI CONTADORA", "CONTADORA DO FUNDO", "777.777.777-77", 2},
        {"12", "AUTORIDADE", true, "", "", "", 1},  // a row without that officer: empty texts
        {"0", "CONTADOR", false, "", "", "", 0},    // the consolidated record has no entity row
        {"99", "CONTADOR", false, "", "", "", 0},
        {"1", "", false, "", "", "", 0},
        {"1", "PREFEITO", false, "", "", "", 0},
        {"1' OR '1'='1", "CONTADOR", false, "", "", "", 0},
    };
    for (const auto& c : casos) {
        const auto b = oficialDoPapel(cn, c.empresa, QString::fromUtf8(c.papel));
        ASSERT_EQ(b.has_value(), c.achado) << c.empresa << " " << c.papel;
        // For the cases with achado false the empty texts and the 0 are fillers: the loop leaves
        // here before comparing them.
        if (!b) continue;
        EXPECT_EQ(b->nome, QString(c.nome));
        EXPECT_EQ(b->cargo, QString(c.cargo));
        EXPECT_EQ(b->cpf, QString(c.cpf));
        EXPECT_EQ(b->tipo, c.tipo);
    }
}

TEST(Assinaturas, FirstUseStoresAnEmptyFile) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    QTemporaryDir d;
    // Shows that the fixture starts without the file; otherwise the check after carrega would also
    // pass if carrega stored nothing.
    EXPECT_FALSE(datafiles::XML_DB_EXISTE(cn, datafiles::ARQUIVO_ASSINATURA));
    datapacket::Table cds;
    CadastroAssinaturas cadastro(cn, d.path() + "/", cds);
    cadastro.carrega();
    EXPECT_TRUE(datafiles::XML_DB_EXISTE(cn, datafiles::ARQUIVO_ASSINATURA));
    EXPECT_EQ(cds.rowCount(), 0);
    // The new file has no rows but does have its columns, as many as camposAssinatura lists, so
    // later saves have fields to fill.
    EXPECT_EQ(cds.fields().size(), datafiles::camposAssinatura().size());
    EXPECT_FALSE(cadastro.registro("0").has_value());
}

TEST(Assinaturas, ConfirmingInsertsOnceThenUpdatesAndLeavesOtherEntitiesAlone) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    QTemporaryDir d;
    datapacket::Table cds;
    CadastroAssinaturas cadastro(cn, d.path() + "/", cds);
    cadastro.carrega();

    BlocosAssinatura doze;
    doze[0] = {true, "FABIO", "CONTADOR DA CAMARA", "666", 2};
    // The middle block is switched off and empty while the other two are on, so reading back must
    // keep the flag of each block and not just its texts.
    doze[1] = {false, "", "", "", 0};
    doze[2] = {true, "X", "Y", "Z", 0};
    cadastro.grava("12", doze);

    // A copy of entity 12's blocks with another first block. The two records share the rest, so
    // the later comparisons show whether a save of 123 reached the row of 12.
    BlocosAssinatura fundo = doze;
    fundo[0] = {true, "GABI", "CONTADORA", "777", 2};
    cadastro.grava(codigoItemEmpresa("123 - FUNDO MUNICIPAL"), fundo);
    // Changes the name in a block that is switched off. The text must still be stored: it is read
    // back below both in the whole record and as NOME_CENTRO.
    fundo[1].nome = "SEGUNDA VEZ";
    // The second save passes the bare code, the first one a list item turned into a code; both
    // must reach the same row. Three saves in all therefore leave two codes, 12 and 123.
    cadastro.grava("123", fundo);
    EXPECT_EQ(codigosArmazenados(cn), (QStringList{"12", "123"}));

    // Read back from the stored file, as a report dialog would.
    datapacket::Table outra;
    CadastroAssinaturas lida(cn, d.path() + "/", outra);
    lida.carrega();
    // The expected blocks are wrapped in an optional, so a record that is not found fails the
    // comparison instead of being dereferenced.
    EXPECT_EQ(lida.registro("12"), std::optional<BlocosAssinatura>(doze));
    EXPECT_EQ(lida.registro("123"), std::optional<BlocosAssinatura>(fundo));

    // The report side finds the record of entity 123 by its code.
    datapacket::Table cdsRelatorio;
    EXPECT_TRUE(datafiles::VerificaAssinatura(cn, d.path() + "/", "123", cdsRelatorio));
    // Two records are stored, yet the table handed to the report holds just the one asked for. The
    // ASSERT stops the test before front() is called on an empty list.
    ASSERT_EQ(cdsRelatorio.rows().size(), 1u);
    EXPECT_EQ(cdsRelatorio.text(cdsRelatorio.rows().front(), "NOME_CENTRO"), QString("SEGUNDA VEZ"));
}

TEST(Assinaturas, TheDialogAndTheReportsKeepOneCodePerEntity) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    QTemporaryDir d;
    const QString pasta = d.path() + "/";
    datapacket::Table cds;
    CadastroAssinaturas cadastro(cn, pasta, cds);
    cadastro.carrega();
    // Saved from the dialog's items: entities of five digits and one typed with leading zeros; an
    // entity whose code is the last four digits of another.
    BlocosAssinatura b;
    for (const char* item : {"10000 - FUNDO DE PREVIDENCIA", "12345 - CONSORCIO", "007 - FUNDO", "2345 - AUTARQUIA"}) {
        b[0] = {true, QString::fromUtf8(item), "CARGO", "CPF", 0};
        cadastro.grava(codigoItemEmpresa(QString::fromUtf8(item)), b);
    }
    // "007" is stored as "7", while 12345 and 2345 stay two records; a code cut to its last four
    // digits would merge them. The order is that of saving, not a sorted one.
    EXPECT_EQ(codigosArmazenados(cn), (QStringList{"10000", "12345", "7", "2345"}));

    const struct {
        const char* digitado;  // as a report's entity field holds it
        const char* nome;      // the record the report finds
    } casos[] = {
        {"10000", "10000 - FUNDO DE PREVIDENCIA"},
        {"12345", "12345 - CONSORCIO"},
        {"2345", "2345 - AUTARQUIA"},
        {"0007", "007 - FUNDO"},
        {" 7 ", "007 - FUNDO"},
    };
    // The report side must bring the typed text to the same form as the saved code: "0007" and " 7
    // " both find the record stored as "7".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A sink for each case, so a question raised by one entity is not counted for the next. No
        // message at all means that the record was found without asking.
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        datapacket::Table relatorio;
        EXPECT_TRUE(datafiles::VerificaAssinatura(cn, pasta, QString::fromUtf8(c.digitado), relatorio));
        EXPECT_TRUE(sink.messages().empty()) << sink.texts().join("\n").toStdString();
        ASSERT_EQ(relatorio.rows().size(), 1u);
        EXPECT_EQ(relatorio.text(relatorio.rows().front(), "NOME_ESQUERDA"), QString::fromUtf8(c.nome));
    }
    // An entity without a record is asked for by its whole code.
    msg::RecordingSink sink({false});
    msg::ScopedSink guard(sink);
    datapacket::Table relatorio;
    // Without a record the call still returns true here, after one question, and leaves the table
    // empty. The return value alone does not tell that a signature exists; the rows do.
    EXPECT_TRUE(datafiles::VerificaAssinatura(cn, pasta, "20000", relatorio));
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_TRUE(sink.messages().front().text.startsWith(
        "Relatório sem Assinatura definida para a Entidade: \"20000\" \rDeseja definir as assinaturas agora?"))
        << sink.messages().front().text.toStdString();
    EXPECT_TRUE(relatorio.rows().empty());
}
