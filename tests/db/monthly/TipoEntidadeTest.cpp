// One rule for "an entity of type N" in SQL and in the values the program has read: "1", "01" and
// " 1" are the city hall; a text that is no number is no type and never makes a query fail.
#include "support/Municipio.h"

#include "core/comum/TipoEntidade.h"

#include <gtest/gtest.h>

using namespace zovran;
using zovran::test::Municipio;

namespace {

struct Tipo {
    const char* texto;  // null: the column is null
    bool tipo1;
    bool tipo8;
};

const Tipo kTipos[] = {
    {"1", true, false}, {"01", true, false}, {" 1", true, false}, {"2", false, false}, {"10", false, false},
    {"8", false, true}, {"08", false, true}, {"X", false, false}, {"", false, false},  {nullptr, false, false},
};

}  // namespace

TEST(TipoEntidade, TheQueriesAndTheReadValuesAgree) {
    Municipio m("DELETE FROM TABEMPRESA;\n");
    int empresa = 0;
    for (const Tipo& t : kTipos)
        db::exec(m.cn(), "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (?, 'ENTIDADE', ?)",
                 {++empresa, t.texto ? db::Value(QString::fromLatin1(t.texto)) : db::Value()});
    const auto empresas = [&](const QString& condicao) {
        QList<int> out;
        for (const auto& r :
             db::query(m.cn(), "SELECT EMPRESA FROM TABEMPRESA WHERE " + condicao + " ORDER BY EMPRESA"))
            out << r["EMPRESA"].toInt();
        return out;
    };
    for (const int n : {1, 8}) {
        SCOPED_TRACE(n);
        QList<int> doTipo, fora;
        for (int i = 0; i < int(std::size(kTipos)); ++i) {
            const Tipo& t = kTipos[i];
            const bool e = n == 1 ? t.tipo1 : t.tipo8;
            (e ? doTipo : fora) << i + 1;
            const QString lido =
                db::scalar(m.cn(), "SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?", {i + 1}).toString();
            EXPECT_EQ(comum::entidadeDoTipo(lido, n), e) << (t.texto ? t.texto : "null");
        }
        fora.removeAll(int(std::size(kTipos)));  // a null type is of no type, nor of another one
        EXPECT_EQ(empresas(comum::sqlEntidadeDoTipo("TIPO", n)), doTipo);
        EXPECT_EQ(empresas(comum::sqlEntidadeForaDoTipo("TIPO", n)), fora);
    }
}

TEST(TipoEntidade, TheCityHallIsPreferredAmongTheEntitiesOfItsCourtCode) {
    for (const char* tipo : {"1", "01", " 1"}) {
        SCOPED_TRACE(tipo);
        // Entity 0 shares the city hall's court code and has a lower code.
        Municipio m(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (0, 'FUNDO', '3', 101);\n"
            "INSERT INTO DESORC (ID, EMPRESA, VALOR) VALUES (3, 0, 1);\n");
        db::exec(m.cn(), "UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {QString::fromLatin1(tipo)});
        EXPECT_EQ(m.run(3)->RETORNA_ENTIDADE_TULK("101"), 1);
    }
}
