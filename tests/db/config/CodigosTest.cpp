// Court codes through the shared datasets, the isolated-package flag and the copy of codes from
// the previous exercise.
#include <gtest/gtest.h>

#include "core/config/CodigosZovran.h"
#include "db/config/Instalacao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::config;

namespace {

// Opens the shared dataset and leaves its cursor on the row with this key. gravaCodigo takes no
// key and writes to the current row, so a successful call must come before it. The key follows the
// list: entity number, power and organ, or power, organ and unit.
bool posicionaEm(Lista lista, const db::Params& chave) {
    data::TDataSet& ds = datasetDe(lista);
    ds.Open();
    return ds.locate(chave);
}

}  // namespace

TEST(CourtCodes, ListsShowTheRowsInUse) {
    test::Instalacao inst;
    for (Lista l : {Lista::Entidade, Lista::Orgao, Lista::Unidade}) reabre(l);
    EXPECT_EQ(datasetDe(Lista::Entidade).recordCount(), 3);
    EXPECT_EQ(datasetDe(Lista::Orgao).recordCount(), 3);
    // Units with budget or expense rows: 010101, 020100, 020201, 020202.
    EXPECT_EQ(datasetDe(Lista::Unidade).recordCount(), 4);
}

TEST(CourtCodes, PostedEntityCodeIsInTheDatabaseAtOnce) {
    test::Instalacao inst;
    ASSERT_TRUE(posicionaEm(Lista::Entidade, {2}));
    // The blanks around the number are dropped before it is stored as 4321.
    gravaCodigo(Lista::Entidade, " 4321 ");
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 4321);
    // No change is left pending in the dataset, so the value read by SQL above does not depend on
    // a later apply.
    EXPECT_EQ(datasetDe(Lista::Entidade).changeCount(), 0);
    ASSERT_TRUE(posicionaEm(Lista::Unidade, {"02", "02", "01"}));
    gravaCodigo(Lista::Unidade, "77");
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020201'").toInt(), 77);
    // Empty text clears the code.
    ASSERT_TRUE(posicionaEm(Lista::Entidade, {2}));
    gravaCodigo(Lista::Entidade, "");
    // Clearing stores NULL, not 0, since 0 is a code in its own right for an organ's main unit.
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").isNull());
}

TEST(CourtCodes, OrganCodeSetsOrClearsItsMainUnit) {
    test::Instalacao inst;
    ASSERT_TRUE(posicionaEm(Lista::Orgao, {"02", "02"}));
    gravaCodigo(Lista::Orgao, "15");
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABORGAO WHERE PODER = '02' AND ORGAO = '02'").toInt(), 15);
    // The main unit is the one whose CODLO is power, organ and 00, here 02, 02 and 00. It receives
    // 0, not the organ's 15, and NULL is ruled out first so that it cannot pass for that 0.
    const db::Value principal = inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020200'");
    ASSERT_FALSE(principal.isNull());
    EXPECT_EQ(principal.toInt(), 0);
    // The other units of the organ are not touched.
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020201'").isNull());

    ASSERT_TRUE(posicionaEm(Lista::Orgao, {"02", "02"}));
    gravaCodigo(Lista::Orgao, "");
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABORGAO WHERE PODER = '02' AND ORGAO = '02'").isNull());
    // The main unit loses its 0 together with the organ's code, so it does not stay marked for an
    // organ that has none.
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020200'").isNull());
}

TEST(CourtCodes, TextThatIsNotANumberLeavesTheRowAsItWas) {
    test::Instalacao inst;
    ASSERT_TRUE(posicionaEm(Lista::Entidade, {3}));
    EXPECT_THROW(gravaCodigo(Lista::Entidade, "12A"), db::DbError);
    // The failed post must also cancel the edit. The dataset is shared, so a row left in edit
    // state or a pending change would reach whoever uses it next.
    EXPECT_EQ(datasetDe(Lista::Entidade).state(), db::RowSetState::Browse);
    EXPECT_EQ(datasetDe(Lista::Entidade).changeCount(), 0);
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 3").isNull());
}

TEST(IsolatedPackage, ClientsOwnEntityIsNotOfferedTheFlag) {
    test::Instalacao inst;
    EXPECT_FALSE(ofereceGeraZovran(1));
    EXPECT_TRUE(ofereceGeraZovran(2));
    // The client record is read again each time.
    db::exec(inst.base(), "UPDATE CADCLI SET EMPRESA = 2");
    EXPECT_FALSE(ofereceGeraZovran(2));
    EXPECT_TRUE(ofereceGeraZovran(1));
}

TEST(IsolatedPackage, ToggleFlipsTheFlagThroughABoundUpdate) {
    test::Instalacao inst;
    // Entity 4 has an apostrophe in its name and a flag that is neither empty, S nor N.
    db::exec(inst.base(), "INSERT INTO TABEMPRESA (EMPRESA, NOME, GERA_ZOVRAN) VALUES (4, 'O''BRIEN FUNDACAO', 'X')");
    db::exec(inst.base(), "INSERT INTO DESDIS (ID, EMPRESA, VALOR) VALUES (9, 4, 1)");
    const struct {
        int empresa;
        const char* caption;
        const char* gravado;
    } casos[] = {
        {2, "Permitir geração de Movimento Isolado do Zovran", "S"},      // empty
        {3, "Não permitir geração de Movimento Isolado do Zovran", "N"},  // "S"
        {4, "Permitir geração de Movimento Isolado do Zovran", "S"},      // any other value
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(posicionaEm(Lista::Entidade, {c.empresa}));
        const QString atual = datasetDe(Lista::Entidade).field("GERA_ZOVRAN").toTrimmed();
        // The caption names what the next toggle will do, not the present state. Only S offers to
        // forbid and writes N; empty and X both offer to allow and write S.
        EXPECT_EQ(textoGeraZovran(atual), c.caption) << c.empresa;
        EXPECT_EQ(alternaGeraZovran(c.empresa, atual), c.gravado);
        EXPECT_EQ(inst.valor("SELECT GERA_ZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {c.empresa}).toTrimmed(),
                  c.gravado);
        // The entity dataset is refreshed and stays on the entity.
        EXPECT_EQ(datasetDe(Lista::Entidade).field("EMPRESA").toInt(), c.empresa);
        EXPECT_EQ(datasetDe(Lista::Entidade).field("GERA_ZOVRAN").toTrimmed(), c.gravado);
    }
    // Toggling again goes back.
    ASSERT_TRUE(posicionaEm(Lista::Entidade, {3}));
    EXPECT_EQ(alternaGeraZovran(3, "N"), "S");
    // Entities 2 and 4 hold S from the loop and entity 3 has just got it back, which makes three.
    // The fourth is a row the loop never touched.
    EXPECT_EQ(inst.valor("SELECT COUNT(*) FROM TABEMPRESA WHERE GERA_ZOVRAN = 'S'").toInt(), 4);
}

namespace {
// The previous year's database, for the same client. It has codes for two entities, one organ and
// two units, but no entity 3 and no row for main unit 020200, so the test can tell copied values
// from derived ones.
const char* kAnterior = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EMPRESA) VALUES ('12.345.678/0001-90', 2017, 1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (1, 'PREFEITURA MUNICIPAL', 501);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (2, 'CAMARA MUNICIPAL', 502);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('02', '02', 'SECRETARIA DE EDUCACAO', 620);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('02', '02', '01', '020201', 'ENSINO', 721);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('02', '02', '02', '020202', 'INFANTIL', 722);
)SQL";
}  // namespace

TEST(PreviousExercise, CodesAreCopiedWhereTheyAreMissing) {
    test::Instalacao inst(
        QString::fromUtf8(test::kMunicipio) + "UPDATE TABUNIDADE SET CODZOVRAN = 9 WHERE CODLO = '020202';", "2018",
        kAnterior);
    // The four are 501, 502, 620 and 721. Code 722 is not copied because unit 020202 already holds
    // 9, and the 0 given to main unit 020200 is not counted.
    EXPECT_EQ(codigosZovran(), 4);
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 1").toInt(), 501);
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 2").toInt(), 502);
    EXPECT_TRUE(inst.valor("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 3").isNull());  // not there last year
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABORGAO WHERE PODER = '02' AND ORGAO = '02'").toInt(), 620);
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020201'").toInt(), 721);
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020202'").toInt(), 9);  // had its own
    // The organ's main unit follows the organ.
    EXPECT_EQ(inst.valor("SELECT CODZOVRAN FROM TABUNIDADE WHERE CODLO = '020200'").toInt(), 0);
    // The connection to the previous year's database is closed again once the copy is done.
    EXPECT_FALSE(inst.dm().ConexaoAnt.connected());
    // Once the first entity has a code nothing more is copied.
    EXPECT_EQ(codigosZovran(), 0);
}

TEST(PreviousExercise, NothingHappensWithoutThePreviousDatabase) {
    test::Instalacao inst;
    // The result is 0 here as well, so callers cannot tell a missing previous database from codes
    // that were already in place. The count below confirms that no entity was written.
    EXPECT_EQ(codigosZovran(), 0);
    EXPECT_EQ(inst.valor("SELECT COUNT(*) FROM TABEMPRESA WHERE CODZOVRAN IS NOT NULL").toInt(), 0);
}
