// Marking staged registers of other entities for re-sending: the closed list of tables, the marks
// of one row, the list of a month, and the row picker's columns and search.
#include "db/reenvio_entidade/Fixture.h"

#include "core/incorporation/RelacionaReenvio.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace zovran;
namespace inc = zovran::incorporation;

namespace {

QString reenvio(test::ReenvioFixture& f, const char* tabela, int codigo) {
    return db::scalar(f.db.connection(),
                      QStringLiteral("SELECT REENVIO FROM %1 WHERE CODIGO = ?").arg(QLatin1String(tabela)), {codigo})
        .toString();
}

// The codes of the rows, sorted (rows of one exercise and month come in no fixed order).
QList<int> codigos(const std::vector<db::Row>& linhas) {
    QList<int> l;
    for (const db::Row& r : linhas) l << r["CODIGO"].toInt();
    std::sort(l.begin(), l.end());
    return l;
}

}  // namespace

TEST(ReenvioEntidadeSelecao, TypesAndTheirTables) {
    EXPECT_EQ(inc::itensTipoReenvio().size(), 9);
    EXPECT_EQ(inc::itensTipoReenvio().at(5), QStringLiteral("DOMÍCILIO BANCÁRIO"));
    EXPECT_EQ(inc::tabelaTipoReenvio(0), QStringLiteral("QVL_CAD_FORNECEDOR"));
    EXPECT_EQ(inc::tabelaTipoReenvio(8), QStringLiteral("QVL_CAD_ADCONVENIO"));
    EXPECT_EQ(inc::tabelaTipoReenvio(9), QString());
    EXPECT_EQ(inc::tabelaTipoReenvio(-1), QString());
    EXPECT_EQ(inc::itensMesSelecao().last(), QStringLiteral("Encerramento"));
    test::ReenvioFixture f;
    // Any other name never reaches a statement.
    for (const char* t : {"TABEMPRESA", "QVL_CAD_FORNECEDOR; DELETE FROM CADCLI", "qvl_cad_fornecedor"}) {
        SCOPED_TRACE(t);
        EXPECT_THROW(inc::registrosMarcados(f.db.connection(), QString::fromLatin1(t), "13"), std::invalid_argument);
        EXPECT_THROW(inc::marcaReenvio(f.db.connection(), QString::fromLatin1(t), 1, "13"), std::invalid_argument);
    }
}

TEST(ReenvioEntidadeSelecao, MarkMoveAndClearOneRow) {
    test::ReenvioFixture f;
    auto& cn = f.db.connection();
    const QString t = inc::tabelaTipoReenvio(8);
    // The closing month, then March: the row leaves the closing month's list for March's.
    ASSERT_TRUE(inc::marcaReenvio(cn, t, 17, inc::codigoMesReenvio(12)));
    EXPECT_EQ(reenvio(f, "QVL_CAD_ADCONVENIO", 17), QStringLiteral("13"));
    EXPECT_EQ(reenvio(f, "QVL_CAD_ADCONVENIO", 81), QStringLiteral("13"));
    EXPECT_EQ(codigos(inc::registrosMarcados(cn, t, "13")), (QList<int>{17, 81}));
    ASSERT_TRUE(inc::marcaReenvio(cn, t, 17, inc::codigoMesReenvio(2)));
    EXPECT_EQ(reenvio(f, "QVL_CAD_ADCONVENIO", 17), QStringLiteral("03"));
    EXPECT_EQ(codigos(inc::registrosMarcados(cn, t, "13")), QList<int>{81});
    EXPECT_EQ(codigos(inc::registrosMarcados(cn, t, "03")), QList<int>{17});
    ASSERT_TRUE(inc::marcaReenvio(cn, t, 17, QString()));
    EXPECT_TRUE(db::scalar(cn, "SELECT REENVIO FROM QVL_CAD_ADCONVENIO WHERE CODIGO = 17").isNull());
    EXPECT_EQ(reenvio(f, "QVL_CAD_ADCONVENIO", 81), QStringLiteral("13"));
    // A code that names no row changes nothing.
    EXPECT_FALSE(inc::marcaReenvio(cn, t, 4711, "13"));
}

TEST(ReenvioEntidadeSelecao, AMarkThatWouldTouchSeveralRowsChangesNothing) {
    // A database whose staging table does not keep CODIGO unique.
    test::ReenvioFixture f(
        QStringLiteral("ALTER TABLE QVL_CAD_GENERICA DROP CONSTRAINT PK_QVL_CAD_GENERICA;"
                       "INSERT INTO QVL_CAD_GENERICA (CODIGO, MES, ENTIDADE_TULK, EXERC, TIPO, NUMERO, NOME, OPERACAO) "
                       "VALUES (41, '04', '3', '2015', '09', 'OUTRO', 'REPETIDO', 'I');"));
    auto& cn = f.db.connection();
    EXPECT_FALSE(inc::marcaReenvio(cn, inc::tabelaTipoReenvio(1), 41, "05"));
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM QVL_CAD_GENERICA WHERE REENVIO = '13'").toInt(), 1);
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM QVL_CAD_GENERICA WHERE REENVIO IS NULL").toInt(), 1);
}

TEST(ReenvioEntidadeSelecao, PickerColumnsAndSearch) {
    test::ReenvioFixture f;
    auto& cn = f.db.connection();
    const QString t = inc::tabelaTipoReenvio(4);  // QVL_CAD_APLICACAO
    EXPECT_EQ(inc::camposPesquisa(cn, t),
              (QStringList{"CODIGO", "ENTIDADE_TULK", "FIXO", "FUNDEB", "NOME", "VARIAVEL"}));
    struct Caso {
        const char* campo;
        const char* texto;
        QList<int> esperado;
    } casos[] = {
        {"NOME", "FUNDEB", {12, 13}},
        {"NOME", "MARC", {13, 14, 16}},  // "SEM MARCA", "MARCADO PARA MARCO", "NAO MARCADO"
        {"FIXO", "26", {12, 13}},        // an integer column searched as its text
        {"ENTIDADE_TULK", "3", {15}},
        {"", "FUNDEB", {11, 12, 13, 14, 15, 16}},  // the empty column item: every row
        {"NOME", "  ", {11, 12, 13, 14, 15, 16}},  // a blank text: every row
        {"NOME", "'; DELETE FROM CADCLI; --", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + "/" + c.texto);
        EXPECT_EQ(codigos(inc::localizaRegistros(cn, t, QString::fromLatin1(c.campo), QString::fromLatin1(c.texto))),
                  c.esperado);
    }
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CADCLI").toInt(), 1);
    // A column outside the catalogue's list (or one it leaves out) never reaches the statement.
    for (const char* campo : {"REENVIO", "NOME\" IS NOT NULL OR \"NOME", "nome"}) {
        SCOPED_TRACE(campo);
        EXPECT_THROW(inc::localizaRegistros(cn, t, QString::fromLatin1(campo), "X"), std::invalid_argument);
    }
}
