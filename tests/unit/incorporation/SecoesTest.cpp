// The incorporation's contas-correntes sections as the walk and the load see them: one per kind of
// the registry, after the fixed sections, in the load's order, each named by its record element
// upper-cased and writing to the kind's staging table.
#include <gtest/gtest.h>

#include "core/incorporation/Secoes.table.h"

#include <vector>

using namespace zovran;
using namespace zovran::incorporation;

TEST(SecoesCorrentes, OneSectionPerKindInTheLoadOrderWithTheRegistryNames) {
    const std::vector<int> ordem = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 8,  12, 14, 15, 16, 17, 19,
                                    20, 21, 25, 27, 28, 29, 30, 31, 33, 34, 18, 22, 23, 24, 26, 32, 35};
    std::vector<int> tipos;
    bool correntes = false;
    for (const Secao& s : SECOES) {
        if (s.parte != Parte::Correntes) {
            EXPECT_FALSE(correntes) << s.elemento << " after the contas-correntes sections";
            continue;
        }
        correntes = true;
        tipos.push_back(s.tipo);
        const tiposcc::TipoContaCorrente* id = tiposcc::tipoContaCorrente(s.tipo);
        ASSERT_NE(id, nullptr) << s.tipo;
        EXPECT_EQ(QString::fromLatin1(s.elemento), QString::fromLatin1(id->elemento).toUpper());
        EXPECT_STREQ(s.tabela, id->tabela);
        EXPECT_EQ(secaoDe(Parte::Correntes, QString::fromLatin1(s.elemento)), &s);
    }
    EXPECT_EQ(tipos, ordem);
}

// Spot checks of the names the walk matches, as the entities' files write them.
TEST(SecoesCorrentes, RecordElementsAndTables) {
    struct Caso {
        const char* elemento;
        const char* tabela;
        int tipo;
        const char* legenda;
    };
    const Caso casos[] = {
        {"DISPONIBILIDADEFINANCEIRA", "QVL_CCR_DISPONIBILIDADE", 1, "Disponib. Financeira..."},
        {"DOMICILIOBANCARIO", "QVL_CCR_BANCARIO", 2, nullptr},
        {"ALTERACAODOTACAOORCAMENTARIA", "QVL_CCR_ALTERACAODOTACAO", 8, "Alteração de Dotação..."},
        {"CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS", "QVL_CCR_CROTRANPREV", 34, "Cron. Transf. Previdênciaria..."},
        {"ANTECIPACAORECEITAORCAMENTARIA", "QVL_CCR_ANTECRECEITA", 35, "Antec.Rec.Orçamentária..."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elemento);
        const Secao* s = secaoDe(Parte::Correntes, QString::fromLatin1(c.elemento));
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->tabela, c.tabela);
        EXPECT_EQ(s->tipo, c.tipo);
        if (c.legenda)
            EXPECT_STREQ(s->legenda, c.legenda);
        else
            EXPECT_EQ(s->legenda, nullptr);
    }
    // A registers section of the same element is another part's.
    EXPECT_STREQ(secaoDe(Parte::Cadastros, QStringLiteral("DOMICILIOBANCARIO"))->tabela, "QVL_CAD_BANCARIO");
}
