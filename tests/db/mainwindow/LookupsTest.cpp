// The link tree and the read-after-OK positioning of the lookup dialogs, and the record-change
// hook, against a real embedded database.
#include <gtest/gtest.h>

#include "core/lookups/GravaLog.h"
#include "core/lookups/LocalizaEmpresa.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

using namespace zovran;
using namespace zovran::lookups;

namespace {

// The rows go in out of code order, group 002 before 001 and link 110 before 100, so the sorted
// tree expected below cannot come from insertion order. Link 500 names group 005, which has no
// VINGRUPO row; it has to survive the join between the two tables and get a top node with an empty
// name.
const char* kVinculos = R"(
INSERT INTO VINGRUPO VALUES ('001', 'TESOURO');
INSERT INTO VINGRUPO VALUES ('002', 'EDUCAÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '220', 'FUNDEB 60%');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '110', 'GERAL');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '100', 'PRÓPRIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '210', 'MANUTENÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('005', '500', 'SEM GRUPO');
)";

}  // namespace

TEST(LinkLookup, TreeHasOneTopNodePerGroupInCodeOrder) {
    auto base = test::TestDatabase::withSchema(kVinculos);
    db::RowSet ds("cdsLocVinculo");
    abreVinculos(ds, base->connection());
    const auto arvore = montaArvoreVinculos(ds);
    ASSERT_EQ(arvore.size(), 3u);
    EXPECT_EQ(arvore[0].rotulo, "001   TESOURO");
    EXPECT_EQ(arvore[0].vinculos, (std::vector<QString>{"001 100   PRÓPRIOS", "001 110   GERAL"}));
    EXPECT_EQ(arvore[1].rotulo, "002   EDUCAÇÃO");
    EXPECT_EQ(arvore[1].vinculos, (std::vector<QString>{"002 210   MANUTENÇÃO", "002 220   FUNDEB 60%"}));
    EXPECT_EQ(arvore[2].rotulo, "005   ");  // a link whose group has no row
    EXPECT_EQ(arvore[2].vinculos, (std::vector<QString>{"005 500   SEM GRUPO"}));
}

// Each case gives two labels, the chosen node and the node displayed just above it, since
// chaveVinculo works from the pair. The one above may be the group or the previous link, and both
// must lead to the same kind of key.
TEST(LinkLookup, ChosenNodePositionsTheDataset) {
    auto base = test::TestDatabase::withSchema(kVinculos);
    db::RowSet ds("cdsLocVinculo");
    struct Case {
        const char* no;
        const char* acima;
        const char* grupo;  // expected row, or nullptr when nothing is located
        const char* codigo;
    } cases[] = {
        {"001 100   PRÓPRIOS", "001   TESOURO", "001", "100"},           // first link: the group node is above
        {"002 220   FUNDEB 60%", "002 210   MANUTENÇÃO", "002", "220"},  // later link: the previous link
        {"005 500   SEM GRUPO", "005   ", "005", "500"},
        {"001 999   NADA", "001   TESOURO", nullptr, nullptr},  // not in the dataset
        {"001", "001   TESOURO", nullptr, nullptr},             // no link code in the label
        {"001 100   PRÓPRIOS", "", nullptr, nullptr},           // nothing above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        const auto chave = chaveVinculo(QString::fromUtf8(c.no), QString::fromUtf8(c.acima));
        if (!c.grupo) {
            // A bad label may be turned down at either stage: chaveVinculo gives no key, or it
            // gives one that localizaVinculo does not find. Both count as nothing located, so the
            // case does not fix which stage refuses.
            if (chave) EXPECT_FALSE(localizaVinculo(ds, base->connection(), *chave));
            continue;
        }
        ASSERT_TRUE(chave);
        // Closing also drops the row located by the previous case, so a match below cannot be a
        // leftover position.
        ds.close();  // opened on demand
        ASSERT_TRUE(localizaVinculo(ds, base->connection(), *chave));
        // What the opener reads after OK (names matched without regard to case).
        EXPECT_EQ(ds.field("vingrupo").toString(), c.grupo);
        EXPECT_EQ(ds.field("VinCodigo").toString(), c.codigo);
        // The name starts at index 10 of the label: three characters of group, a blank, three of
        // link code and three blanks. "001 100   PRÓPRIOS" gives "PRÓPRIOS". The cut is made after
        // fromUtf8, so it counts characters and not bytes.
        EXPECT_EQ(ds.field("VINCODIGONOME").toString(), QString::fromUtf8(c.no).mid(10));
    }
}

TEST(EntityLookup, DefaultAndOpenersQueriesGiveEmpresaAndNome) {
    auto base = test::TestDatabase::withSchema(R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'AUTARQUIA');
)");
    db::RowSet ds("cdsLocEmpresa");
    ds.open(base->connection(), SQL_LOC_EMPRESA);
    QStringList nomes;
    for (ds.first(); !ds.eof(); ds.next()) nomes << ds.field("NOME").toString();
    // The name order is the reverse of the EMPRESA order 3, 2, 1 used for insertion, so the sort
    // has to come from SQL_LOC_EMPRESA itself.
    EXPECT_EQ(nomes, (QStringList{"AUTARQUIA", "CÂMARA", "PREFEITURA"}));
    ds.close();
    // The highest EMPRESA is 3, so this query matches nothing and the dataset must open empty
    // without an error.
    ds.open(base->connection(), "select EMPRESA, NOME from TABEMPRESA where EMPRESA > 99 order by NOME");
    EXPECT_TRUE(ds.isEmpty());
}

// The hook has no store behind it: whatever the action, nothing changes anywhere.
TEST(GravaLog, LeavesDatabaseDatasetAndScreenUnchanged) {
    auto base = test::TestDatabase::withSchema("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');");
    msg::RecordingSink sink;
    // The hook takes no sink, so a box it raised could be noticed only through the process sink
    // that this guard replaces.
    msg::ScopedSink guard(sink);
    db::RowSet ds("CdsFundo");
    ds.open(base->connection(), "SELECT * FROM TABEMPRESA");
    ds.edit();
    ds.setValue("NOME", "ALTERADA");
    // The calls are made while the dataset is in edit with an unposted value. A hook that posted,
    // cancelled or moved the row would change the state or the value checked afterwards. The list
    // includes -1, and GRAVA_LOG_DADOS gets a null dataset, so neither may raise an error.
    for (int acao : {0, 1, 2, 3, -1}) {
        GRAVA_LOG("MARIA", "tabempresa", &ds, acao);
        GRAVA_LOG_DADOS("MARIA", "tabempresa", nullptr, acao);
    }
    EXPECT_EQ(ds.state(), db::RowSetState::Edit);
    EXPECT_EQ(ds.field("NOME").toString(), "ALTERADA");
    ds.post();
    // Posting leaves one pending change in the dataset. Nothing has applied it, so the table still
    // holds the old name when it is read directly.
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(db::scalar(base->connection(), "SELECT NOME FROM TABEMPRESA").toString(), "PREFEITURA");
    EXPECT_TRUE(sink.messages().empty());
}
