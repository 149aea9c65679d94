// The trial balance's detail accounts: the kinds of each state, the two lists, their filters, and
// moving accounts between them (one, all of a filtered list).
#include "Dialogos.h"
#include "core/reports/BalanceteDetalha.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// Keeps the order of the list it is given, so the comparisons below also check the order in which
// the accounts come.
QStringList codigos(const std::vector<ContaDetalha>& contas) {
    QStringList out;
    for (const auto& c : contas) out << c.balco;
    return out;
}

}  // namespace

// The kinds found for the state are handed on to both other lists, so they decide what can be
// detailed. BA lacks kinds 11 and 13 of AM, and 522110000 and 622130000 drop out; SP also lacks
// kind 6, and 211110000 goes with it.
TEST(BalanceteDetalha, KindsAndAvailableAccountsFollowTheClientState) {
    const struct {
        const char* estado;
        QList<int> tipos;
        QStringList disponiveis;
        QStringList especificos;
    } casos[] = {
        {"AM",
         {2, 3, 6, 11, 13, 22, 23, 25, 99},
         {"111110100", "111110200", "111120000", "211110000", "522110000", "622130000", "821110000"},
         {"BANCARIO", "DISPONIBILIDADE", "DOTACAO", "EMPENHO", "FONTE", "FORNECEDOR"}},
        {"BA",
         {2, 3, 6, 22, 23, 25, 99},
         {"111110100", "111110200", "111120000", "211110000", "821110000"},
         {"BANCARIO", "DISPONIBILIDADE", "FONTE", "FORNECEDOR"}},
        {"SP",
         {2, 3, 22, 23, 25, 99},
         {"111110100", "111110200", "111120000", "821110000"},
         {"BANCARIO", "DISPONIBILIDADE", "FONTE"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        auto base = test::baseDialogos(c.estado);
        auto& cn = base->cn();
        const QList<int> tipos = tiposDetalhaveis(cn);
        EXPECT_EQ(tipos, c.tipos);
        EXPECT_EQ(codigos(contasDisponiveis(cn, tipos)), c.disponiveis);
        QStringList esp = especificosDetalhaveis(cn, tipos);
        // Sorted here, so the test does not depend on the order of this list; the accounts above
        // are compared as they come.
        esp.sort();
        EXPECT_EQ(esp, c.especificos);
        // The detail list starts empty, so the available accounts above are the full set for the
        // state, with none already moved.
        EXPECT_TRUE(contasDetalhadas(cn).empty());
    }
}

TEST(BalanceteDetalha, RowsCarryTheUpperCaseTitleAndKind) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    const auto contas = contasDisponiveis(cn, tiposDetalhaveis(cn));
    ASSERT_FALSE(contas.empty());
    // The same account is printed as "Caixa e equivalentes" by localiza-conta; the upper case
    // belongs to this list.
    EXPECT_EQ(contas.front(), (ContaDetalha{"111110100", "CAIXA E EQUIVALENTES", "DISPONIBILIDADE"}));
}

// Works on a list in memory, without a database. A filter holds one field and one text, so setting
// another drops the first. Part of a code or title is enough ("CONTA" finds "BANCOS CONTA
// MOVIMENTO"), but a kind must match whole: "DISPONIB" finds nothing. An empty text lets every
// account through, whatever the field.
TEST(BalanceteDetalha, FiltersReplaceEachOther) {
    const std::vector<ContaDetalha> contas{
        {"111110100", "CAIXA E EQUIVALENTES", "DISPONIBILIDADE"},
        {"111110200", "CAIXA DA CAMARA", "DISPONIBILIDADE"},
        {"111120000", "BANCOS CONTA MOVIMENTO", "BANCARIO"},
    };
    using C = FiltroDetalha::Campo;
    const struct {
        FiltroDetalha f;
        QStringList esperado;
    } casos[] = {
        {{C::Nenhum, ""}, {"111110100", "111110200", "111120000"}},
        {{C::Conta, "1111101"}, {"111110100"}},
        {{C::Conta, ""}, {"111110100", "111110200", "111120000"}},
        {{C::Nome, "CAMARA"}, {"111110200"}},
        {{C::Nome, "CONTA"}, {"111120000"}},
        {{C::Especific, "DISPONIBILIDADE"}, {"111110100", "111110200"}},
        {{C::Especific, "DISPONIB"}, {}},
        {{C::Especific, ""}, {"111110100", "111110200", "111120000"}},
    };
    for (const auto& c : casos) EXPECT_EQ(codigos(filtra(contas, c.f)), c.esperado) << c.f.texto.toStdString();
}

TEST(BalanceteDetalha, MovingAccountsBetweenTheLists) {
    auto base = test::baseDialogos("BA");
    auto& cn = base->cn();
    // Read once and used for each later list: moving accounts does not change the kinds of the
    // state.
    const QList<int> tipos = tiposDetalhaveis(cn);

    // All of the filtered list: only the accounts whose title holds "CAIXA" move.
    adicionaDetalha(cn, filtra(contasDisponiveis(cn, tipos), {FiltroDetalha::Campo::Nome, "CAIXA"}));
    EXPECT_EQ(codigos(contasDetalhadas(cn)), (QStringList{"111110100", "111110200"}));
    // Of the five accounts BA offers, two have moved, and the other three are what is left to
    // choose from.
    EXPECT_EQ(codigos(contasDisponiveis(cn, tipos)), (QStringList{"111120000", "211110000", "821110000"}));

    // An account of a kind this state does not detail stays on the right once there, and does not
    // come back to the left when it is removed.
    adicionaDetalha(cn, QString("522110000"));
    EXPECT_EQ(codigos(contasDetalhadas(cn)), (QStringList{"111110100", "111110200", "522110000"}));
    retiraDetalha(cn, QString("522110000"));
    retiraDetalha(cn, QString("111110100"));
    EXPECT_EQ(codigos(contasDetalhadas(cn)), QStringList{"111110200"});
    // 111110100 is back in its old place in the order, while 522110000 is missing because its kind
    // 11 is not one of BA's.
    EXPECT_EQ(codigos(contasDisponiveis(cn, tipos)), (QStringList{"111110100", "111120000", "211110000", "821110000"}));

    retiraDetalha(cn, contasDetalhadas(cn));
    EXPECT_TRUE(contasDetalhadas(cn).empty());
    // Counts the rows of the table itself, so a row left behind would show even if
    // contasDetalhadas did not list it.
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM BALANCETE_DETALHA").toInt(), 0);
}

TEST(BalanceteDetalha, AFailedInsertKeepsTheRowsWrittenBefore) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    // The bad code stands in the middle, thirty digits long, so the test can tell what happens to
    // the account before it and to the one after it.
    const std::vector<ContaDetalha> contas{{"111110100", "", ""}, {QString(30, u'9'), "", ""}, {"111120000", "", ""}};
    EXPECT_ANY_THROW(adicionaDetalha(cn, contas));  // the second code is longer than the column
    // The first account stays and the third is not there: the list is not written as one unit, and
    // the failure ends it. A caller that catches the error has to expect part of the list in the
    // table.
    EXPECT_EQ(codigos(contasDetalhadas(cn)), QStringList{"111110100"});
}
