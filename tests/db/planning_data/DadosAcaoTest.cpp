// The PPA's action data per functional key and its revenue estimates: the representative action
// against the summed goals, the alteration pass, the keys' order, the totals, the heading map, and
// that the number of statements does not grow with the plan.
#include "db/planning_data/Fixture.h"

#include "core/planning/DadosAcao.h"
#include "platform/db/StatementCounter.h"
#include "platform/text/Format.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

// One program 0009 (flagged for the PPA; a second plan row of the same number is not) and two
// keys: project/activity 1001 with the actions 5 (goals 10, 100.00) and 3 (goals 20, 50.00), and
// 1002 with the actions 8 and 6, without goals. Action 7 shares the key of 1001 under the
// unflagged row; law 2 (1 March 2015) alters actions 7 and 3. Revenue: a negative estimate, the
// deduction, both headings of "72000000", a heading outside the map, a row not of kind 'C' and a
// heading not registered.
const char* kChaveSql = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EMPRESA, QVL_SOMAMETA) VALUES ('12.345.678/0001-90', 2015, 1, 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (1, 'PREFEITURA', 101);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('01', '02', 'EDUCAÇÃO', 12);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODZOVRAN) VALUES ('01', '02', '01', 'ENSINO', 120);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTINIALT, ANOINI) VALUES (1, 'PPA', 'NV', '100', '2013-11-20', '2014-01-01', 2014);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTINIALT) VALUES (2, 'ALT', 'AL', '320', '2015-02-10', '2015-03-01');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO) VALUES ('0009', 'ENSINO', 'C');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'ESCOLAS');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1002', 'MERENDA');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, CODLEI, PPA) VALUES (90, '0009', 'NV', 1, 'S');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, CODLEI, PPA) VALUES (91, '0009', 'NV', 1, 'N');
INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, META2, META3, META4, ANO1, TIPO_LANC, CODLEI)
  VALUES (1, 1, '01', '02', '01', 5, 90, '1001', 10, 10, 10, 10, 100.00, 'NV', 1);
INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, META2, META3, META4, ANO1, TIPO_LANC, CODLEI)
  VALUES (2, 1, '01', '02', '01', 3, 90, '1001', 20, 20, 20, 20, 50.00, 'NV', 1);
INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, ANO1, TIPO_LANC, CODLEI)
  VALUES (3, 1, '01', '02', '01', 8, 90, '1002', 0, 7.00, 'NV', 1);
INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, ANO1, TIPO_LANC, CODLEI)
  VALUES (4, 1, '01', '02', '01', 6, 90, '1002', 0.001, 3.00, 'NV', 1);
INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODACAO, CODPROG, PROJATIV, META1, ANO1, TIPO_LANC, CODLEI)
  VALUES (5, 1, '01', '02', '01', 7, 91, '1001', 4, 1000.00, 'NV', 1);
INSERT INTO PPA_ACAOALT (ID, CODACAO, CODPROG, CODLEI, SITUACAO, META1, ANO1) VALUES (1, 7, 91, 2, 'AL', 1, 5.00);
INSERT INTO PPA_ACAOALT (ID, CODACAO, CODPROG, CODLEI, SITUACAO, META1, ANO1) VALUES (2, 3, 90, 2, 'AL', 2, 0.50);

INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('2', 'RECEITA TRIBUTÁRIA', 1);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('3', 'IMPOSTOS', 2);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('6', 'CONTRIBUIÇÕES', 1);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('59', 'DEDUÇÕES DA RECEITA', 1);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('68', 'ALIENAÇÃO DE BENS MÓVEIS', 1);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES ('70', 'ALIENAÇÃO DE BENS', 1);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (1, '70', 'D', 'C', 20.00, NULL, NULL, NULL);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (2, '2', 'D', 'C', -250.00, 100.00, 0, NULL);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (3, '59', 'I', 'C', 40.00, 40.00, 40.00, 40.00);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (4, '68', NULL, 'C', 10.00, NULL, NULL, NULL);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (5, '3', 'D', 'C', 1.00, 1.00, 1.00, 1.00);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (6, '6', 'D', 'P', 1.00, 1.00, 1.00, 1.00);
INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) VALUES (7, '9', 'D', 'C', 1.00, 1.00, 1.00, 1.00);
)SQL";

QString g(const Decimal& d) { return text::formatGeneral(d); }

// "key goals|values|representative" of each row.
QStringList resumo(const DadosAcao& d) {
    QStringList out;
    for (const LinhaDadosAcao& l : d.linhas())
        out << l.FUNCIONAL + u' ' + g(l.META1) + u',' + g(l.META2) + u',' + g(l.META3) + u',' + g(l.META4) + u'|' +
                   l.VALOR1.toString() + u',' + l.VALOR2.toString() + u',' + l.VALOR3.toString() + u',' +
                   l.VALOR4.toString() + u'|' + (l.CODACAOMETA ? QString::number(*l.CODACAOMETA) : QStringLiteral("-"));
    return out;
}

class DadosAcaoPpa : public ::testing::Test {
protected:
    void abre(const char* sql) {
        db_ = test::TestDatabase::withSchema(QString::fromUtf8(sql));
        tx_ = std::make_unique<db::Transaction>(db_->connection());
    }
    db::Transaction& tx() { return *tx_; }

    std::unique_ptr<test::TestDatabase> db_;
    std::unique_ptr<db::Transaction> tx_;
};

}  // namespace

TEST_F(DadosAcaoPpa, RepresentativeActionOrSummedGoals) {
    abre(kChaveSql);
    struct Caso {
        const char* tipo;
        bool somaMeta;
        QStringList linhas;
        const char* total;
    } casos[] = {
        // By the first year's money; the key of 1001 takes action 3's goals (the first by code
        // with goals); 1002 has none: no representative, goals 0 (0.001 counts in mode "I").
        {"I",
         false,
         {"101.12.120.0009.1002 0.001,0,0,0|10.00,0.00,0.00,0.00|6",
          "101.12.120.0009.1001 20,20,20,20|150.00,0.00,0.00,0.00|3"},
         "160.00"},
        {"I",
         true,
         {"101.12.120.0009.1001 30,30,30,30|150.00,0.00,0.00,0.00|0",
          "101.12.120.0009.1002 0.001,0,0,0|10.00,0.00,0.00,0.00|0"},
         "160.00"},
        // Keys in key order; the alterations of 7 (unflagged program, same key) and 3 add their
        // money; the goals of 3's alteration go to its key, those of 7 only when summed. 1002's
        // goals round to zero: its representative is the first by code without goals.
        {"A",
         false,
         {"101.12.120.0009.1001 22,20,20,20|155.50,0.00,0.00,0.00|3",
          "101.12.120.0009.1002 0,0,0,0|10.00,0.00,0.00,0.00|6"},
         "165.50"},
        {"A",
         true,
         {"101.12.120.0009.1001 33,30,30,30|155.50,0.00,0.00,0.00|0",
          "101.12.120.0009.1002 0.001,0,0,0|10.00,0.00,0.00,0.00|0"},
         "165.50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.somaMeta ? " summed" : " representative"));
        SumarioPPA s;
        const DadosAcao d = CARREGA_DADOS_ACAO(tx(), QStringLiteral("PPA"), QString::fromLatin1(c.tipo),
                                               QStringLiteral("04"), QStringLiteral("2015"), c.somaMeta, s);
        EXPECT_EQ(resumo(d), c.linhas);
        EXPECT_EQ(s.TOTALACAO.toString(2), QString::fromLatin1(c.total));
        ASSERT_EQ(d.doPrograma(QStringLiteral("0009")).size(), 2u);
        EXPECT_EQ(d.doPrograma(QStringLiteral("0009"))[0], &d.linhas()[0]);
        EXPECT_TRUE(d.doPrograma(QStringLiteral("0001")).empty());
    }
    // Another mode lists nothing and leaves the total alone.
    SumarioPPA s;
    s.TOTALACAO = Decimal::parse(QStringLiteral("1.50"));
    EXPECT_TRUE(CARREGA_DADOS_ACAO(tx(), QStringLiteral("PPA"), QStringLiteral("R"), {}, {}, true, s).linhas().empty());
    EXPECT_EQ(s.TOTALACAO.toString(), QStringLiteral("1.50"));
}

TEST_F(DadosAcaoPpa, AlterationsAfterThePeriodAndExclusions) {
    abre(test::kPlanejamentoSql);
    struct Caso {
        const char* tipo;
        const char* mes;
        QStringList linhas;
        const char* total;
    } casos[] = {
        // Enacted actions only, by the first year's money: no alteration, no included action, the
        // action excluded in March still there.
        {"I",
         "",
         {"101.12.120.0001.2001 1000,1000,1000,1000|0.10,0.20,0.30,0.40|5",
          "101.13.130.0002.2001 10,10,10,10|1.01,1.02,1.03,1.04|21",
          "101.12.120.0007.2005 1,1,1,1|9000.00,9000.00,9000.00,9000.00|70",
          "101.13.130.0001.1001 1,1,1,1|100000.10,100000.20,0.30,0.00|10",
          "101.13.130.0002.2002 5000,5000,5000,5000|250000.00,260000.00,270000.00,280000.00|20"},
         "1296005.70"},
        // By key; 0007's action excluded on 1 March; the alteration of 1 May not yet counted; the
        // action included on 1 May not yet listed.
        {"A",
         "04",
         {"101.12.120.0001.2001 1000,1000,1000,1000|1000.15,0.20,0.30,0.40|5",
          "101.12.120.0004.1003 0,2,2,2|0.00,30000.00,30000.00,30000.00|40",
          "101.12.120.0004.2001 0,10,10,10|0.00,1000.00,1000.00,1000.00|41",
          "101.12.120.0005.2003 0,1,1,1|0.00,7000.00,7000.00,7000.00|50",
          "101.13.130.0001.1001 1,1,1,1|100000.10,100000.20,0.30,0.00|10",
          "101.13.130.0002.2001 10,10,10,10|1.01,1.02,1.03,1.04|21",
          "101.13.130.0002.2002 5000,5000,5000,5000|250000.00,260000.00,270000.00,280000.00|20",
          "101.13.130.0003.1002 0,100,100,100|0.00,50000.00,50000.00,50000.00|30"},
         "1525005.75"},
        {"A",
         "08",
         {"101.12.120.0001.2001 1000,1000,1000,1000|1000.15,0.20,0.30,0.40|5",
          "101.12.120.0004.1003 0,2,2,2|0.00,30000.00,30000.00,30000.00|40",
          "101.12.120.0004.2001 0,10,10,10|0.00,1000.00,1000.00,1000.00|41",
          "101.12.120.0005.2003 0,1,1,1|0.00,7000.00,7000.00,7000.00|50",
          "101.12.120.0006.2004 0,4,4,4|0.00,2000.00,2000.00,2000.00|60",
          "101.13.130.0001.1001 1,1,1,1|100000.10,100000.20,0.30,0.00|10",
          "101.13.130.0002.2001 10,10,10,10|1.01,1.02,1.03,1.04|21",
          "101.13.130.0002.2002 5000,5000,5000,5000|250500.00,260000.00,270000.00,280000.00|20",
          "101.13.130.0003.1002 0,100,100,100|0.00,50000.00,50000.00,50000.00|30"},
         "1531505.75"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.mes);
        SumarioPPA s;
        const DadosAcao d = CARREGA_DADOS_ACAO(tx(), QStringLiteral("PPA"), QString::fromLatin1(c.tipo),
                                               QString::fromLatin1(c.mes), QStringLiteral("2015"), false, s);
        EXPECT_EQ(resumo(d), c.linhas);
        EXPECT_EQ(s.TOTALACAO.toString(2), QString::fromLatin1(c.total));
    }
}

TEST_F(DadosAcaoPpa, RevenueHeadingsMappedAndTotalled) {
    abre(kChaveSql);
    SumarioPPA s;
    const std::vector<LinhaReceita> r = CARREGA_RECEITAS_PPA(tx(), s);
    QStringList linhas;
    for (const LinhaReceita& l : r)
        linhas << l.CODIGO + u'|' + l.RECEITADEDUCAO + u'|' + l.TIPO + u'|' + l.ANO1.toString() + u',' +
                      l.ANO2.toString(2) + u',' + l.ANO3.toString(2) + u',' + l.ANO4.toString(2);
    EXPECT_EQ(linhas,
              (QStringList{"72000000|1|DIRETA|20.00,0.00,0.00,0.00", "11000000|1|DIRETA|-250.00,100.00,0.00,0.00",
                           "17000000|2|INDIRETA|40.00,40.00,40.00,40.00", "72000000|1|INDIRETA|10.00,0.00,0.00,0.00"}));
    // The revenue rows with their sign; the deduction is not counted.
    EXPECT_EQ(s.TOTALRECEITA.toString(2), QStringLiteral("-120.00"));

    struct Caso {
        const char* heading;
        const char* codigo;
    } mapa[] = {{"2", "11000000"},  {"17", "17000000"}, {"39", "19000000"}, {"58", "25000000"},
                {"59", "90000000"}, {"68", "72000000"}, {"69", "71000000"}, {"70", "72000000"},
                {"76", "79000000"}, {"82", "85000000"}, {"3", ""},          {"02", ""}};
    for (const Caso& c : mapa)
        EXPECT_EQ(codigoReceitaPPA(QString::fromLatin1(c.heading)), QString::fromLatin1(c.codigo)) << c.heading;
}

TEST_F(DadosAcaoPpa, StatementsDoNotGrowWithThePlan) {
    std::vector<std::int64_t> n;
    for (const QString& sql :
         {QString::fromUtf8(test::kPlanejamentoSql),
          QString::fromUtf8(test::kPlanejamentoSql) + QString::fromUtf8(test::kMaisProgramasSql)}) {
        db_ = test::TestDatabase::withSchema(sql);
        tx_ = std::make_unique<db::Transaction>(db_->connection());
        db::resetStatementCounts();
        for (bool soma : {false, true}) {
            SumarioPPA s;
            CARREGA_DADOS_ACAO(tx(), QStringLiteral("PPA"), QStringLiteral("I"), {}, {}, soma, s);
            CARREGA_DADOS_ACAO(tx(), QStringLiteral("PPA"), QStringLiteral("A"), QStringLiteral("08"),
                               QStringLiteral("2015"), soma, s);
        }
        SumarioPPA s;
        CARREGA_RECEITAS_PPA(tx(), s);
        n.push_back(db::statementCounts().executed);
        tx_.reset();
    }
    EXPECT_EQ(n[0], n[1]);
    EXPECT_LE(n[0], 21);  // per call: three look-ups and the actions; mode "A" also the exclusions and alterations
}
