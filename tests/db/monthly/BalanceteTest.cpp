// The trial-balance calculation against a real embedded database: periods, levels, indicators,
// scopes and the refusals that must leave the month's rows alone.
#include "Municipio.h"
#include "core/monthly/CalculaBalancete.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace zovran;
using zovran::test::Municipio;

namespace {

struct Linha {
    QString si, deb, cred, sf;
    bool operator==(const Linha& o) const { return si == o.si && deb == o.deb && cred == o.cred && sf == o.sf; }
};
std::ostream& operator<<(std::ostream& os, const Linha& l) {
    return os << l.si.toStdString() << "/" << l.deb.toStdString() << "/" << l.cred.toStdString() << "/"
              << l.sf.toStdString();
}
using Chave = std::tuple<int, std::string, std::string>;  // UG, BALCO, ISF

std::map<Chave, Linha> linhas(db::Connection& cn, int mes) {
    std::map<Chave, Linha> r;
    for (const auto& row : db::query(cn, "SELECT * FROM CONPLA_TCE_MES WHERE MES = ?", {mes}))
        r[{row["UG"].toInt(), row["BALCO"].toTrimmed().toStdString(), row["ISF"].toTrimmed().toStdString()}] = {
            row["SALDO_INICIAL"].toDecimal().toString(2), row["DEBIT"].toDecimal().toString(2),
            row["CREDI"].toDecimal().toString(2), row["SALDO_FINAL"].toDecimal().toString(2)};
    return r;
}

struct Sink {
    msg::RecordingSink rec;
    msg::ScopedSink guard{rec};
};

}  // namespace

TEST(CalculaBalancete, MarchOfOneEntityByLevelAndIndicator) {
    Municipio m;
    Sink s;
    const auto res = monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1");
    ASSERT_TRUE(res.calculado);
    const auto l = linhas(m.cn(), 3);
    // {UG, account, indicator} -> opening / debits / credits / final
    const std::map<Chave, Linha> esperado{
        {{1, "111110101", "F"}, {"1000.00", "0.00", "0.00", "1000.00"}},    // only before the period
        {{1, "111110101", "P"}, {"0.00", "50.00", "0.00", "50.00"}},       // the entry's own indicator
        {{1, "111110102", "F"}, {"100.00", "500.00", "200.25", "399.75"}}, // the account's default
        {{1, "111110100", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},  // synthetic: all indicators
        {{1, "111110000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "111000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "110000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "100000000", "-"}, {"1100.00", "550.00", "200.25", "1449.75"}},
        {{1, "237110101", "P"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "230000000", "-"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "200000000", "-"}, {"-1000.00", "0.00", "50.00", "-1050.00"}},
        {{1, "331110101", "-"}, {"0.00", "200.25", "0.00", "200.25"}},     // no indicator anywhere
        {{1, "300000000", "-"}, {"0.00", "200.25", "0.00", "200.25"}},
        {{1, "451120101", "-"}, {"-100.00", "0.00", "500.00", "-600.00"}},
        {{1, "400000000", "-"}, {"-100.00", "0.00", "500.00", "-600.00"}},
    };
    EXPECT_EQ(l, esperado);
    EXPECT_EQ(res.linhas, long(esperado.size()));
}

TEST(CalculaBalancete, PeriodsOfOpeningJanuaryAndTheYear) {
    Municipio m(QString::fromUtf8(zovran::test::kEncerramentoSql));
    Sink s;
    struct Caso {
        int mes;
        Chave chave;
        Linha linha;
    };
    const Caso casos[] = {
        // month 0: only 1 January counts, as movement
        {0, {1, "111110101", "F"}, {"0.00", "1000.00", "0.00", "1000.00"}},
        // January: 1 January is the opening balance, the movement starts on 2 January
        {1, {1, "111110101", "F"}, {"1000.00", "0.00", "0.00", "1000.00"}},
        // partial closing: every ordinary entry up to 31 December opens, types 32-33 move
        {13, {1, "451120101", "-"}, {"-600.00", "600.00", "0.00", "0.00"}},
        // final closing: everything up to type 33 opens, type 34 moves
        {14, {1, "237110101", "P"}, {"-1449.75", "10.00", "0.00", "-1439.75"}},
        // the whole year from the opening balances
        {15, {1, "111110101", "F"}, {"1000.00", "0.00", "10.00", "990.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        ASSERT_TRUE(monthly::CALCULA_BALANCETE(m.cn(), c.mes, 0, "1").calculado);
        const auto l = linhas(m.cn(), c.mes);
        ASSERT_TRUE(l.count(c.chave));
        EXPECT_EQ(l.at(c.chave), c.linha);
    }
}

TEST(CalculaBalancete, ScopesOfTheThreeTypes) {
    Municipio m;
    Sink s;
    // Isolated rows of both entities, then the consolidated type: UG 0 sums both and leaves them.
    monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "1");
    monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2");
    monthly::CALCULA_BALANCETE(m.cn(), 3, 2, "");
    auto l = linhas(m.cn(), 3);
    EXPECT_EQ(l.at({0, "451120101", "-"}), (Linha{"-100.00", "0.00", "800.00", "-900.00"}));
    EXPECT_EQ(l.at({2, "111110101", "F"}), (Linha{"0.00", "300.00", "0.00", "300.00"}));
    EXPECT_TRUE(l.count({1, "111110101", "F"}));

    // The joint type replaces every entity's rows and leaves the consolidated ones.
    m.sqlScript("DELETE FROM CONDIA_TCE WHERE UG = 2;");
    monthly::CALCULA_BALANCETE(m.cn(), 3, 1, "");
    l = linhas(m.cn(), 3);
    EXPECT_FALSE(l.count({2, "111110101", "F"}));
    EXPECT_TRUE(l.count({0, "451120101", "-"}));
    EXPECT_TRUE(l.count({1, "451120101", "-"}));
}

TEST(CalculaBalancete, GroupModeMergesTheCourtCodeUnderTheClientEntity) {
    Municipio m("UPDATE CADCLI SET QVL_TIPOBALANC = 'G';\nUPDATE TABEMPRESA SET CODZOVRAN = 101;\n");
    Sink s;
    const auto res = monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2");
    ASSERT_TRUE(res.calculaMesmoCodzovran);
    const auto l = linhas(m.cn(), 3);
    EXPECT_EQ(l.at({1, "451120101", "-"}), (Linha{"-100.00", "0.00", "800.00", "-900.00"}));
    for (const auto& [k, v] : l) EXPECT_EQ(std::get<0>(k), 1);

    // Outside the state the flag stays off and the entity is calculated alone.
    m.sqlScript("UPDATE CADCLI SET EST = 'MG';");
    EXPECT_FALSE(monthly::CALCULA_BALANCETE(m.cn(), 3, 0, "2").calculaMesmoCodzovran);
    EXPECT_TRUE(linhas(m.cn(), 3).count({2, "451120101", "-"}));
}

TEST(CalculaBalancete, RefusalsLeaveTheMonthAsItWas) {
    struct Caso {
        const char* nome;
        int mes;
        const char* preparo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no closing entry, month 13", 13, "",
         "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o balancete!"},
        {"no closing entry, month 14", 14, "",
         "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {"no closing entry, month 15", 15, "",
         "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {"chart without level 1", 3, "INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('999999999', 'A');",
         "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas Zovran, no menu plano de "
         "contas, opção atualizar plano, e efetue a atualização! "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m;
        m.sqlScript(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                                   "SALDO_FINAL) VALUES (%1, 1, '111110101', 'F', 1, 2, 3, 0);")
                        .arg(c.mes) +
                    QString::fromUtf8(c.preparo));
        Sink s;
        EXPECT_FALSE(monthly::CALCULA_BALANCETE(m.cn(), c.mes, 0, "1").calculado);
        ASSERT_EQ(s.rec.messages().size(), 1u);
        EXPECT_EQ(s.rec.messages()[0].text, QString::fromUtf8(c.mensagem));
        const auto l = linhas(m.cn(), c.mes);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l.begin()->second.deb, "2.00");
    }
}
