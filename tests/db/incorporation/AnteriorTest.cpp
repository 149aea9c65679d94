// The previous exercise's closing files (exercise 2016 loading entity 101's month 14 of 2015): the
// correlated accounts, the exchanged movements and natures of an inverted account, the court
// chart's admission and the trial balance's previous-year month.
#include "Base.h"

using namespace zovran;
using zovran::test::Carga;
using zovran::test::conta;

namespace {

std::unique_ptr<test::TestDatabase> base2016() {
    auto b = test::baseMunicipio();
    b->runScript(
        QStringLiteral("UPDATE CADCLI SET MEXER = 2016;\n"
                       // Earlier previous-year rows of the entity (both month keys) and another entity's.
                       "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_FINAL) VALUES (-888, 2, '1', '-', 1);\n"
                       "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_FINAL) VALUES (-1, 2, '1', '-', 1);\n"
                       "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_FINAL) VALUES (-1, 3, '1', '-', 1);\n"));
    return b;
}

std::unique_ptr<test::TestDatabase> planoDeContas() {
    return std::make_unique<test::TestDatabase>(
        QStringList{test::fixturePath(QStringLiteral("schema-tce-pcasp.sql"))},
        QStringLiteral("INSERT INTO CORRELACAO (UF, ANO, CONTAANTERIOR, CONTAATUAL, INVERTE_ORIGEM) "
                       "VALUES ('SP', '2016', '237110101', '237110199', 'S');\n"
                       "INSERT INTO CORRELACAO (UF, ANO, CONTAANTERIOR, CONTAATUAL, INVERTE_ORIGEM) "
                       "VALUES ('SP', '2016', '111110103', '111110199', 'S');\n"
                       "INSERT INTO PLANO_TCE (UF, ANO, CONTA, TIPO) VALUES ('SP', '2015', '100000000', 'S');\n"
                       "INSERT INTO PLANO_TCE (UF, ANO, CONTA, TIPO) VALUES ('SP', '2015', '110000000', 'A');\n"));
}

}  // namespace

TEST(AnteriorIncorporacao, TheClosingTrialBalanceLoadsUnderThePreviousYearMonth) {
    auto base = base2016();
    auto plano = planoDeContas();
    Carga c{*base};
    c.plano = &plano->connection();
    ASSERT_EQ(c.roda("I", 1, 14, test::golden("monthly/expected/isolado-14.xml"), "2", true),
              incorporation::Desfecho::Gravado)
        << c.textos().join(" | ").toStdString();
    db::Connection& cn = base->connection();
    // The entity's earlier rows of both keys went; the other entity's stayed.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE BALCO = '1'"), 1);
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 2 AND MES <> -1"), 0);
    // Ten accounts in the file (one split in two lines), one of them taking no entries.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 2"), 9);
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE BALCO = '100000000'"), 0);
    const auto r = db::query(cn,
                             "SELECT BALCO_ANTERIOR, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM CONPLA_TCE_MES "
                             "WHERE BALCO = '237110199'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["BALCO_ANTERIOR"].toTrimmed(), "237110101");
    EXPECT_EQ(r[0]["SALDO_INICIAL"].value().toDecimal(), Decimal(144975, 2));  // credit nature exchanged to debit
    EXPECT_EQ(r[0]["CREDI"].value().toDecimal(), Decimal(1000, 2));            // the debit movement
    EXPECT_EQ(r[0]["DEBIT"].value().toDecimal(), Decimal(0, 2));
    EXPECT_EQ(r[0]["SALDO_FINAL"].value().toDecimal(), Decimal(143975, 2));
    EXPECT_EQ(conta(cn,
                    "SELECT COUNT(*) FROM DESCRITOR WHERE ENTIDADE_TULK = '2' AND MES = '14' AND EXERC = '2015' "
                    "AND TIPO = 'CONTABIL'"),
              1);
}

TEST(AnteriorIncorporacao, TheClosingContasCorrentesFileKeepsThePreviousPlansAccount) {
    auto base = base2016();
    auto plano = planoDeContas();
    Carga c{*base};
    c.plano = &plano->connection();
    ASSERT_EQ(c.roda("I", 2, 14, test::golden("contascorrentes/expected/completo-14.xml"), "2", true),
              incorporation::Desfecho::Gravado)
        << c.textos().join(" | ").toStdString();
    const auto r =
        db::query(base->connection(),
                  "SELECT EXERC, MES, CONTA_ANTERIOR, CONTACONTABIL, NATINICIAL, MOVIMENTOCREDITO, MOVIMENTODEBITO "
                  "FROM QVL_CCR_DISPONIBILIDADE");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["EXERC"].toTrimmed(), "2015");
    EXPECT_EQ(r[0]["MES"].toTrimmed(), "14");
    EXPECT_EQ(r[0]["CONTA_ANTERIOR"].toTrimmed(), "111110103");
    EXPECT_EQ(r[0]["CONTACONTABIL"].toTrimmed(), "111110199");
    EXPECT_EQ(r[0]["NATINICIAL"].toTrimmed(), "C");
    EXPECT_EQ(r[0]["MOVIMENTODEBITO"].value().toDecimal(), Decimal(15000, 2));
    EXPECT_EQ(r[0]["MOVIMENTOCREDITO"].value().toDecimal(), Decimal(0, 2));
    // An account without a correlation row keeps its own code from 2014 on.
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_BANCARIO WHERE CONTACONTABIL = CONTA_ANTERIOR"),
              conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_BANCARIO"));

    // A closing file of the client's own exercise is not the previous exercise's.
    QByteArray b = test::leArquivo(test::golden("contascorrentes/expected/completo-14.xml"));
    b.replace("<gen:AnoExercicio>2015<", "<gen:AnoExercicio>2016<");
    QTemporaryDir pasta;
    const QString proprio = pasta.filePath("proprio-14.xml");
    {
        QFile f(proprio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    const QByteArray antes = test::impressao(*base);
    Carga outra{*base};
    outra.plano = &plano->connection();
    EXPECT_EQ(outra.roda("I", 2, 14, proprio, "2", true), incorporation::Desfecho::Recusado);
    EXPECT_TRUE(outra.textos().contains("Arquivo XML não é referente ao Exercício de 2015!!!"));
    EXPECT_EQ(test::impressao(*base), antes);
}
