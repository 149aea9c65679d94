// The incorporation window's entity lists and the typed-code check: the city hall is the city hall
// whatever its TABEMPRESA.TIPO is written as ("1", "01", " 1").
#include "Base.h"

#include "core/incorporation/MesesCarregados.h"

using namespace zovran;

namespace {

QStringList lista(db::Connection& cn, bool anterior) {
    QStringList out;
    for (const auto& r : db::query(cn, incorporation::sqlPesquisaEntidades(anterior))) out << r["EMPRESA"].toTrimmed();
    out.sort();
    return out;
}

}  // namespace

TEST(IncorporacaoEntidades, TheCityHallIsNeverOfferedAsAnotherEntity) {
    for (const char* tipo : {"1", "01", " 1"}) {
        SCOPED_TRACE(std::string("TIPO '") + tipo + "'");
        auto base = test::baseMunicipio();
        // An entity whose type is not a number is another entity, and the lists never fail on it.
        db::executeScript(base->connection(),
                          "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (4, 'CONSORCIO', 'X', 103);\n"
                          "UPDATE TABEMPRESA SET GERA_ZOVRAN = 'S' WHERE EMPRESA = 3;\n");
        db::exec(base->connection(), "UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {QString::fromLatin1(tipo)});

        EXPECT_EQ(lista(base->connection(), false), (QStringList{"2", "3", "4"}));
        EXPECT_EQ(lista(base->connection(), true), (QStringList{"1", "3"}));
        EXPECT_FALSE(incorporation::verificaEntidade(base->connection(), "1", false).encontrada);
        EXPECT_TRUE(incorporation::verificaEntidade(base->connection(), "2", false).encontrada);
        EXPECT_TRUE(incorporation::verificaEntidade(base->connection(), "1", true).encontrada);
    }
}
