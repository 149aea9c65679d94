// The account search: the listings (whole chart, code prefix, title words with system and kind,
// system), the balances of every entity or of one joined by account, the user's accounts and the
// kind list of the court's chart.
#include "Dialogos.h"
#include "core/reports/LocalizaBalco.h"
#include "platform/db/Errors.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

QStringList codigos(const std::vector<ContaPlano>& contas) {
    QStringList out;
    for (const auto& c : contas) out << c.balco;
    return out;
}

QStringList saldos(const std::vector<ContaPlano>& contas) {
    QStringList out;
    for (const auto& c : contas) out << c.balco + "=" + c.saldo.toString(2);
    return out;
}

const QStringList kTodas{"100000000", "111110100", "111110200", "111120000", "211110000",
                         "522110000", "622130000", "821110000", "900000000"};

}  // namespace

TEST(LocalizaBalco, TheSearchOfTheFields) {
    using M = BuscaConta::Modo;
    const struct {
        const char *codigo, *titulo, *sistema, *especific;
        M modo;
        QStringList esperado;
    } casos[] = {
        {"", "", "", "", M::Todas, kTodas},
        {"1", "", "", "", M::Codigo, {"100000000", "111110100", "111110200", "111120000"}},
        {" 1111 ", "Caixa", "", "", M::Codigo, {"111110100", "111110200", "111120000"}},  // the code wins
        {"", "caixa", "", "", M::Titulo, {"111110100", "111110200"}},
        {"", "caixa;camara", "", "", M::Titulo, {"111110200"}},
        {"", "camara", "", "", M::Titulo, {}},  // the first word begins the title
        // With a system, the title search takes an empty GRUPO or that system, not a null one.
        {"", "a", "F", "", M::Titulo, {}},
        {"", "C", "F", "", M::Titulo, {"111110100", "111110200"}},
        {"", "", "", "DISPONIBILIDADE", M::Titulo, {"111110100", "111110200"}},
        {"", "", "F", "FORNECEDOR", M::Titulo, {"211110000"}},
        // The system choice alone lets a null GRUPO through.
        {"", "", "O", "", M::Sistema, {"100000000", "111110200", "522110000", "622130000", "900000000"}},
        {"", "recursos d'agua", "", "", M::Titulo, {"821110000"}},
        {"", "100%", "", "", M::Titulo, {}},
        {"1' OR '1'='1", "", "", "", M::Codigo, {}},
    };
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    const auto s = saldosContas(cn, "");
    for (const auto& c : casos) {
        const BuscaConta b = buscaDosCampos(c.codigo, c.titulo, c.sistema, c.especific);
        EXPECT_EQ(b.modo, c.modo) << c.codigo << "|" << c.titulo;
        EXPECT_EQ(codigos(listaContas(cn, b, s)), c.esperado) << c.codigo << "|" << c.titulo << "|" << c.sistema;
    }
}

TEST(LocalizaBalco, BalancesOfEveryEntityOrOfOne) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    const BuscaConta caixa = buscaDosCampos("1111", "", "", "");
    const BuscaConta fornec = buscaDosCampos("2111", "", "", "");
    EXPECT_EQ(saldos(listaContas(cn, caixa, saldosContas(cn, ""))),
              (QStringList{"111110100=80.25", "111110200=0.00", "111120000=0.00"}));
    EXPECT_EQ(saldos(listaContas(cn, caixa, saldosContas(cn, "1"))),
              (QStringList{"111110100=70.25", "111110200=0.00", "111120000=0.00"}));
    EXPECT_EQ(saldos(listaContas(cn, caixa, saldosContas(cn, " 12"))),
              (QStringList{"111110100=10.00", "111110200=0.00", "111120000=0.00"}));
    EXPECT_EQ(saldos(listaContas(cn, fornec, saldosContas(cn, "12"))), QStringList{"211110000=-45.00"});
    EXPECT_EQ(saldos(listaContas(cn, caixa, saldosContas(cn, "77"))),
              (QStringList{"111110100=0.00", "111110200=0.00", "111120000=0.00"}));
    EXPECT_THROW(saldosContas(cn, "1 OR 1=1"), db::ConvertError);
}

TEST(LocalizaBalco, RowsUserAccountsAndLists) {
    auto base = test::baseDialogos();
    auto& cn = base->cn();
    const auto todas = listaContas(cn, {}, saldosContas(cn, ""));
    ASSERT_EQ(todas.size(), 9u);
    const ContaPlano& ativo = todas.front();
    EXPECT_EQ(ativo.tipo, QString("S"));
    EXPECT_EQ(ativo.titco, QString("Ativo"));
    EXPECT_EQ(ativo.d_c, QString("D"));
    EXPECT_EQ(ativo.funcao, QString("Bens e direitos"));
    EXPECT_FALSE(ativo.temUsuario);
    EXPECT_EQ(codigos(somenteUsuario(todas)), (QStringList{"111110200", "622130000"}));
    EXPECT_EQ(sistemasPlano(cn), (QStringList{"", "C", "F", "O", "P"}));
    // Only the court's accounts that belong to a group give their kind.
    EXPECT_EQ(especificosPlano(cn), (QStringList{"DISPONIBILIDADE", "FORNECEDOR"}));
}
