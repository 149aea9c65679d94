// The city hall's re-send marks on a real database: the month stored as the monthly cadastros file
// reads it, marking one row of each type by its key, marking a whole register (the commitments'
// rule), the lists, and removal of one row or of every month's marks.
#include "Registros.h"

#include "core/cadastros/Cadastros.h"
#include "core/cadastros/Reenvio.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::cadastros;

namespace {

QStringList colunaLista(db::Connection& cn, int tipo, int mes, int coluna = 0) {
    const auto c = listaReenvio(tipo, mes);
    QStringList r;
    for (const db::Row& l : db::query(cn, c.sql, c.params)) r << l[coluna].toTrimmed();
    return r;
}

QString marca(db::Connection& cn, const QString& tabela, const QString& condicao) {
    const auto r = db::query(cn, "SELECT REENVIO, TIPOREENVIO FROM " + tabela + " WHERE " + condicao);
    return r.empty() ? QStringLiteral("?") : r.front()[0].toString() + u'|' + r.front()[1].toString();
}

}  // namespace

// One row of each type marked by its key: the month as "3", the status word, listed for March
// only, and read by the monthly file's re-send check.
TEST(Reenvio, MarcaUmRegistroDeCadaTipo) {
    struct Caso {
        int tipo;
        QStringList chave;
        const char* tabela;
        const char* condicao;
        const char* listado;  // the first listed column of the marked row
    };
    const Caso casos[] = {
        {REENVIO_FORNECEDORES, {"10"}, "DESFOR", "CODIF = 10", "10"},
        {REENVIO_CONTRATOS, {"0001/15"}, "CONTRATOS", "CODIGO = '0001/15'", "0001/15"},
        {REENVIO_CONVENIOS, {"CONV01"}, "CADCONV", "CONVENIO = 'CONV01'", "CONV01"},
        {REENVIO_APLICACAO, {"100", "005"}, "VINCODIGO", "VINGRUPO = '100' AND VINCODIGO = '005'", "100"},
        {REENVIO_BANCARIO, {"12345-6"}, "DESCON", "CONTA = '12345-6'", "12345-6"},
        {REENVIO_EMPENHOS, {"2"}, "DESPES", "PKEMP = 2", "2"},
        {REENVIO_ADIT_CONTRATO, {"0001/15", "2015-05-20"}, "CONTRATOSADITAMENTO", "ID = 2", "0001/15"},
        {REENVIO_ADIT_CONVENIO, {"CONV01", "21/03/2015"}, "CADCONVADITAMENTO", "ID = 1", "CONV01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto b = test::baseRegistros();
        db::Connection& cn = b->connection();
        EXPECT_FALSE(temReenvio(cn, 3));
        db::Params chave;
        ASSERT_TRUE(chaveReenvio(c.tipo, c.chave, chave));
        EXPECT_EQ(marcaRegistro(cn, c.tipo, 3, statusReenvio(1), chave), 1);
        EXPECT_EQ(marca(cn, c.tabela, c.condicao), "3|ALTERACAO");
        EXPECT_EQ(colunaLista(cn, c.tipo, 3), QStringList{c.listado});
        EXPECT_TRUE(colunaLista(cn, c.tipo, 4).isEmpty());
        EXPECT_TRUE(temReenvio(cn, 3));

        // Marking again overwrites month and status; the row leaves March's list.
        EXPECT_EQ(marcaRegistro(cn, c.tipo, 5, statusReenvio(0), chave), 1);
        EXPECT_EQ(marca(cn, c.tabela, c.condicao), "5|INCLUSAO");
        EXPECT_TRUE(colunaLista(cn, c.tipo, 3).isEmpty());
        EXPECT_EQ(colunaLista(cn, c.tipo, 5), QStringList{c.listado});

        EXPECT_EQ(removeRegistro(cn, c.tipo, chave), 1);
        EXPECT_EQ(marca(cn, c.tabela, c.condicao), "|");
        EXPECT_TRUE(colunaLista(cn, c.tipo, 5).isEmpty());
    }
}

// Keys that do not convert are refused before any statement; a key that names no row changes none.
TEST(Reenvio, ChavesRecusadas) {
    db::Params p;
    EXPECT_FALSE(chaveReenvio(REENVIO_FORNECEDORES, {"abc"}, p));
    EXPECT_FALSE(chaveReenvio(REENVIO_ADIT_CONTRATO, {"0001/15", "31/02/2015"}, p));
    EXPECT_FALSE(chaveReenvio(REENVIO_APLICACAO, {"100"}, p));
    EXPECT_FALSE(chaveReenvio(8, {"1"}, p));
    auto b = test::baseRegistros();
    ASSERT_TRUE(chaveReenvio(REENVIO_CONTRATOS, {"0001/15' OR '1'='1"}, p));
    EXPECT_EQ(marcaRegistro(b->connection(), REENVIO_CONTRATOS, 3, "ALTERACAO", p), 0);
    EXPECT_EQ(db::scalar(b->connection(), "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO = '3'").toInt(), 0);
    // No month or status: nothing is written.
    ASSERT_TRUE(chaveReenvio(REENVIO_CONTRATOS, {"0001/15"}, p));
    EXPECT_EQ(marcaRegistro(b->connection(), REENVIO_CONTRATOS, 0, "ALTERACAO", p), 0);
    EXPECT_EQ(marcaTodos(b->connection(), REENVIO_CONTRATOS, 3, QString()), 0);
    EXPECT_EQ(db::scalar(b->connection(), "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO IS NOT NULL").toInt(), 1);
}

// The whole register: every row, but for commitments only those the monthly file may carry
// (positive value, a budgetary or carried-over allocation, no reduction).
TEST(Reenvio, MarcaTodoOCadastro) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    EXPECT_EQ(marcaTodos(cn, REENVIO_EMPENHOS, 3, "INCLUSAO"), 4);
    EXPECT_EQ(colunaLista(cn, REENVIO_EMPENHOS, 3, 1), (QStringList{"1", "2", "3", "7"}));
    EXPECT_EQ(marca(cn, "DESPES", "PKEMP = 5"), "|");  // a reduction
    EXPECT_EQ(marca(cn, "DESPES", "PKEMP = 6"), "|");  // value 0
    EXPECT_EQ(marca(cn, "DESPES", "PKEMP = 4"), "|");  // extra-budgetary, not a carried-over payable

    EXPECT_EQ(marcaTodos(cn, REENVIO_FORNECEDORES, 3, "ALTERACAO"), 3);
    EXPECT_EQ(colunaLista(cn, REENVIO_FORNECEDORES, 3), (QStringList{"10", "11", "12"}));
}

// "Remover Todos" clears every month's marks of the type, and only of that type.
TEST(Reenvio, RemoveTodosOsMeses) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    db::Params chave;
    ASSERT_TRUE(chaveReenvio(REENVIO_CONTRATOS, {"0001/15"}, chave));
    marcaRegistro(cn, REENVIO_CONTRATOS, 3, "ALTERACAO", chave);
    marcaRegistro(cn, REENVIO_FORNECEDORES, 3, "ALTERACAO", {10});
    EXPECT_EQ(colunaLista(cn, REENVIO_CONTRATOS, 1), QStringList{"0003/15"});
    EXPECT_EQ(removeTodos(cn, REENVIO_CONTRATOS), 3);
    EXPECT_EQ(
        db::scalar(cn, "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO IS NOT NULL OR TIPOREENVIO IS NOT NULL").toInt(),
        0);
    EXPECT_EQ(marca(cn, "DESFOR", "CODIF = 10"), "3|ALTERACAO");
}

TEST(Reenvio, TextosDaJanela) {
    EXPECT_EQ(textoContagemReenvio(0), "Nenhum Registro Selecionado pra Reenvio");
    EXPECT_EQ(textoContagemReenvio(1), "1 Registro Selecionado para Reenvio");
    EXPECT_EQ(textoContagemReenvio(12), "12 Registros Selecionados para Reenvio");
    EXPECT_EQ(mesReenvio(3), "3");
    EXPECT_EQ(mesReenvio(12), "12");
    EXPECT_EQ(mesReenvio(13), "");
    EXPECT_EQ(tiposReenvio()[2].titulos.value(1), QStringLiteral("ESPECIFICAÇÃO"));
}
