// The trial-balance printout on a fresh embedded database: the detail period of each month, the
// kinds by state and year, the detail lines of the five kinds with their four amounts, the scope's
// UG, the annex-35 rows stored in the database, and the annex-16 PDF of a user who may publish.
#include "Municipio.h"

#include "core/datafiles/ArquivosBanco.h"
#include "core/reports/Assinaturas.h"
#include "core/reports/ImpressaoBalancete.h"
#include "platform/cipher/StringCipher.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// One key serves both sides: the tests encipher the SENHA rows with it and hand it to the printout
// as chaveDireitos, or to the command through TULK.INI. If the two sides differed, the user's
// rights could not be read back.
const QString kKey = QStringLiteral("!@#$");

// Detail accounts of the five kinds (one creditor account left out of the detail list), suppliers,
// a bank account, an extra-budgetary item, and the month's entries around them.
const char* kDetalheSql = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('111110103', 'BANCO MOVIMENTO', 'A', 'D', 'F', '(2) CONTA BANCARIA', 2, 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('211110101', 'FORNECEDORES', 'A', 'C', 'F', '(3) CREDOR', 3, 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('211110102', 'OUTROS CREDORES', 'A', 'C', 'F', '(3) CREDOR', 3, 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('218910101', 'CONSIGNACOES', 'A', 'C', 'F', '(99) EXTRA', 99, 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('811110101', 'CONVENIOS', 'A', 'D', 'C', '(22) CONVENIO', 22, 'P');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, ESPECIFIC, TAG, IDENTIFICADOR_SUP_FINAN) VALUES ('812110101', 'CONTRATOS', 'A', 'D', 'C', '(25) CONTRATO', 25, 'P');
INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('111110103');
INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('211110101');
INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('218910101');
INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('811110101');
INSERT INTO BALANCETE_DETALHA (BALCO) VALUES ('812110101');
INSERT INTO DESFOR (CODIF, NOME, ZOVRAN_TIPO, ZOVRAN_NUMERO) VALUES (1, 'FORNECEDOR UM', '1', '111');
INSERT INTO DESFOR (CODIF, NOME, ZOVRAN_TIPO, ZOVRAN_NUMERO) VALUES (2, 'FORNECEDOR DOIS', '2', '222');
INSERT INTO DESCON (ID, EMPRESA, CONTA, BANCO, AGENCIA, NOME_COMPLETO, SEQUENCIAL) VALUES (1, 1, '001', '104', '0001', 'CONTA MOVIMENTO', 3);
INSERT INTO EXTRA (EMPRESA, EXTRA, DESCRICAO, BALCO_TCE) VALUES (1, 5, 'CONSIGNACOES INSS', '218910101');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (101, 1, '2015-01-01', '211110101', 1, 0, 300, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (102, 1, '2015-03-10', '211110101', 4, 100, 0, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT, CODIF) VALUES (103, 1, '2015-03-12', '211110101', 4, 0, 50, '2', '222', 9);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (104, 1, '2015-03-13', '211110101', 4, 0, 20, '3', '333');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (105, 1, '2015-03-20', '211110101', 32, 0, 999, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (106, 1, '2015-04-02', '211110101', 4, 0, 5, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (107, 2, '2015-03-15', '211110101', 4, 0, 25, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES (108, 1, '2015-03-18', '211110102', 4, 0, 10, '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CONTA, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML) VALUES (109, 1, '2015-02-05', '111110103', 4, 1000, 0, '001', '001', '1234', '5', '9876', '0');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CONTA, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML) VALUES (110, 1, '2015-03-05', '111110103', 4, 0, 400, '001', '001', '1234', '5', '9876', '0');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT) VALUES (111, 1, '2015-01-01', '812110101', 1, 200, 0, '12', '2015', '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT) VALUES (112, 1, '2015-03-15', '812110101', 4, 700, 0, '12', '2015', '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, NUMCONV, ANO_CONV, DATA_XML, FORN_TIPO, FORN_IDENT) VALUES (113, 1, '2015-03-16', '811110101', 4, 80, 0, '7', '2014', '2014-06-30', '1', '111');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FICHA_DES) VALUES (114, 1, '2015-03-17', '218910101', 4, 0, 60, 5);
)SQL";

// Creates the Qt application once per process and leaves it alive to the end. argc and argv are
// static because QGuiApplication keeps referring to them after the constructor returns; locals
// would dangle. A second call finds the instance and does nothing.
void app() {
    static int argc = 1;
    static char arg0[] = "db_balancete";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// Amounts are compared as formatted text, so 1000 reads "1,000.00" and -300 reads "-300.00", and a
// failure shows the figure as a person would read it.
QString valor(const Decimal& d) { return text::formatFloat(QStringLiteral("#,##0.00"), d); }

// Flattens each detail line into eight fields joined by bars, keeping the order of cdsCredor, so a
// comparison also checks the sorting. A null CORRENTE is written <null> to keep it apart from an
// empty text.
QStringList linhas(const ImpressaoBalancete& p) {
    QStringList out;
    for (const LinhaDetalhe& l : p.cdsCredor())
        out << QStringList{l.BALCO,
                           QString::number(l.UG),
                           l.ISF,
                           l.correnteNula ? QStringLiteral("<null>") : l.CORRENTE,
                           valor(l.SALDO_INICIAL),
                           valor(l.DEBIT),
                           valor(l.CREDI),
                           valor(l.SALDO_FINAL)}
                   .join(u'|');
    return out;
}

// Sets up the window in the order open, type, month, entity. The entity is checked by
// confereEmpresa after its text is set, and is left alone when none is given, as the joint and
// consolidated cases do. It does not call visualiza, so a test that prints must load the grid
// itself.
void escolhe(BalanceteZovran& b, int tipo, int mes, const QString& entidade = {}) {
    b.abre();
    b.mudaTipo(tipo);
    b.mudaMes(mes);
    if (!entidade.isEmpty()) {
        b.editempresa = entidade;
        b.confereEmpresa();
    }
}

}  // namespace

TEST(ImpressaoBalancete, DetailPeriodOfEachMonth) {
    auto db = test::municipioBalancete();
    auto& cn = db->cn();
    // The sink records the messages so the test can read them. The guard is declared after it and
    // is therefore destroyed first, so the sink outlives its installation.
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // Month 0 is 1 January alone and month 1 starts on the 2nd, so the opening day is not counted
    // again in January. The other months run from their first to their last day, 28 February in
    // 2015.
    const struct {
        int mes;
        const char* inicio;
        const char* fim;
        int ie;
    } casos[] = {{0, "2015-01-01", "2015-01-01", 31},
                 {1, "2015-01-02", "2015-01-31", 31},
                 {2, "2015-02-01", "2015-02-28", 31},
                 {12, "2015-12-01", "2015-12-31", 31}};
    for (const auto& c : casos) {
        const auto p = PERIODO_DETALHE(cn, c.mes, 2015);
        ASSERT_TRUE(p.has_value()) << c.mes;
        EXPECT_EQ(p->inicio.toString(Qt::ISODate), QString(c.inicio)) << c.mes;
        EXPECT_EQ(p->fim.toString(Qt::ISODate), QString(c.fim)) << c.mes;
        EXPECT_EQ(p->ieMaximo, c.ie) << c.mes;
    }
    // The closing months without a final-closing entry: their warning, nothing returned.
    for (int mes : {13, 14, 15}) {
        // Cleared on every pass, so the size of 1 below means one warning for this month and not a
        // sum over the three.
        sink.clear();
        EXPECT_FALSE(PERIODO_DETALHE(cn, mes, 2015).has_value());
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  mes == 13
                      ? QString("Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível "
                                "calcular o balancete!")
                      : QString("Não foi encontrado nenhum lançamento de finalização! Portanto não será possível "
                                "calcular o balancete!"));
    }
    // With two final-closing days, the earliest one anchors the closing months.
    db::exec(cn,
             "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (900, 1, '2015-12-31', "
             "'111110101', 34, 0, 0)");
    // The earlier day gets the higher ID, is inserted last and belongs to another entity, so
    // taking the first row found by ID would not give the earliest date.
    db::exec(cn,
             "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (901, 2, '2015-12-30', "
             "'111110101', 34, 0, 0)");
    // Months 13 and 14 cover the same single day, 31 December, and differ in the highest IE they
    // admit, 31 against 33. Month 15 goes back to 2 January and admits up to 34, which takes in
    // the two entries just inserted.
    const struct {
        int mes;
        const char* inicio;
        int ie;
    } fechamento[] = {{13, "2015-12-31", 31}, {14, "2015-12-31", 33}, {15, "2015-01-02", 34}};
    for (const auto& c : fechamento) {
        const auto p = PERIODO_DETALHE(cn, c.mes, 2015);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->inicio.toString(Qt::ISODate), QString(c.inicio)) << c.mes;
        EXPECT_EQ(p->fim.toString(Qt::ISODate), QString("2015-12-31")) << c.mes;
        EXPECT_EQ(p->ieMaximo, c.ie) << c.mes;
    }
}

TEST(ImpressaoBalancete, KindsByStateAndYear) {
    // BA and AM appear in both years because their kinds change between 2015 and 2016: BA's
    // creditors go from 3 to 6, and AM's creditors, banks and contracts all change. SP in 2016
    // keeps the values the other two have in 2015, so the year alone does not decide.
    const struct {
        const char* uf;
        int ano;
        QList<int> credores, bancos, contratos;
    } casos[] = {
        {"SP", 2016, {3}, {2}, {25}}, {"BA", 2015, {3}, {2}, {25}},        {"BA", 2016, {6}, {2}, {25}},
        {"AM", 2015, {3}, {2}, {25}}, {"AM", 2016, {6, 11}, {2, 3}, {13}},
    };
    for (const auto& c : casos) {
        const TiposDetalhe t = TIPOS_DETALHE(c.uf, c.ano);
        EXPECT_EQ(t.credores, c.credores) << c.uf << c.ano;
        EXPECT_EQ(t.bancos, c.bancos) << c.uf << c.ano;
        EXPECT_EQ(t.contratos, c.contratos) << c.uf << c.ano;
        // Agreements and extra-budgetary items are checked against one fixed value, since they are
        // the same in all the listed states and years.
        EXPECT_EQ(t.convenios, (QList<int>{22, 23})) << c.uf << c.ano;
        EXPECT_EQ(t.extras, QList<int>{99}) << c.uf << c.ano;
    }
}

TEST(ImpressaoBalancete, DetailLinesOfTheFiveKindsWithTheirAmounts) {
    auto db = test::municipioBalancete(kDetalheSql);
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 3, "1");
    // The printout is built before the detail option is switched on, and later steps change the
    // window's filter, group and court code without building it again. It must therefore read the
    // window's state at each CRIA_DETALHES call and not copy it when constructed.
    ImpressaoBalancete p(db->cn(), b);
    b.DETALHA_CONTA_CORRENTE = true;
    ASSERT_TRUE(p.CRIA_DETALHES());
    // March of entity 1: the opening and February before the start, type 32 and April left out, the
    // chamber's entry and the account outside the detail list not shown; an unknown supplier makes the
    // database's text null; the contract's opening balance from the contract kinds.
    const QStringList esperado = {
        "111110103|1|F|BANCO:001 AG:1234-5 CONTA:9876-0|1,000.00|0.00|400.00|600.00",
        "211110101|1|F|<null>|0.00|0.00|20.00|-20.00",
        "211110101|1|F|FORNECEDOR DOIS COD:9 TP:2 222|0.00|0.00|50.00|-50.00",
        "211110101|1|F|FORNECEDOR UM COD:1 TP:1 111|-300.00|100.00|0.00|-200.00",
        "218910101|1|F|5 CONSIGNACOES INSS|0.00|0.00|60.00|-60.00",
        "811110101|1|P|CONVENIO:7 2014 DATA:2014-06-30 CREDOR/FORNEC:1 111 FORNECEDOR UM|0.00|80.00|0.00|80.00",
        "812110101|1|P|CONTRATO:12 2015 CREDOR/FORNEC:1 111 FORNECEDOR UM|200.00|700.00|0.00|900.00",
    };
    // For the supplier 1/111, the credit of 300 on 1 January opens the line at -300.00; the debit
    // of 100 on 10 March brings it to -300 + 100 - 0 = -200.00. The 999 of 20 March is out because
    // its IE, 32, is above the 31 that March admits, and the 5 of 2 April is after the period. The
    // contract works the same way with debits: 200 opening plus 700 in March makes 900.00.
    EXPECT_EQ(linhas(p), esperado);
    // Lookup by account and entity gives the three supplier lines for entity 1 and none for entity
    // 2, although the chamber has a March posting on this account.
    EXPECT_EQ(p.detalhes("211110101", 1).size(), 3u);
    EXPECT_TRUE(p.detalhes("211110101", 2).empty());

    // A typed prefix restricts the lines, and is taken literally (a quote is only data).
    b.setEdfiltraconta("21");
    ASSERT_TRUE(p.CRIA_DETALHES());
    // Four lines remain under "21": the three suppliers of 211110101 and the item of 218910101.
    EXPECT_EQ(linhas(p).size(), 4);
    b.setEdfiltraconta("2'1");
    // A filter that matches nothing is still a success: the call returns true and the list is
    // empty.
    ASSERT_TRUE(p.CRIA_DETALHES());
    EXPECT_TRUE(p.cdsCredor().empty());
    b.setEdfiltraconta(QString());

    // The entities of one court code: the autarchy's entry reported under the client's entity.
    db::exec(db->cn(),
             "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT, CODIF) "
             "VALUES (120, 3, '2015-03-21', '211110101', 4, 0, 7, '2', '222', 9)");
    b.CALCULA_MESMO_CODZOVRAN = true;
    // The option and the code go together. With both set, entity 3's posting joins the line of
    // entity 1, so the three lines stay three and no line appears under 3.
    b.CODZOVRAN = 101;
    ASSERT_TRUE(p.CRIA_DETALHES());
    ASSERT_EQ(p.detalhes("211110101", 1).size(), 3u);
    // Index 1 is the second supplier, since the line with the null text sorts first. Its credit is
    // the 50 of entity 1 plus the 7 just inserted, 57.00.
    EXPECT_EQ(valor(p.detalhes("211110101", 1)[1]->CREDI), QString("57.00"));
    EXPECT_TRUE(p.detalhes("211110101", 3).empty());
    b.CALCULA_MESMO_CODZOVRAN = false;
    // The row is removed because the joint and consolidated windows below read the same database,
    // and its credit of 7 would enter their lines.
    db::exec(db->cn(), "DELETE FROM CONDIA_TCE WHERE ID = 120");

    // Joint: the chamber's line under its own entity; consolidated: every line under UG 0.
    BalanceteZovran conj(db->cn());
    // No entity is passed: types 1 and 2 take in several entities, so the window's entity field is
    // left as abre and the type set it.
    escolhe(conj, 1, 3);
    conj.DETALHA_CONTA_CORRENTE = true;
    ImpressaoBalancete pc(db->cn(), conj);
    ASSERT_TRUE(pc.CRIA_DETALHES());
    ASSERT_EQ(pc.detalhes("211110101", 2).size(), 1u);
    // This is entry 107, the credit of 25 that the isolated view of entity 1 left out.
    EXPECT_EQ(valor(pc.detalhes("211110101", 2).front()->CREDI), QString("25.00"));
    BalanceteZovran cons(db->cn());
    escolhe(cons, 2, 3);
    cons.DETALHA_CONTA_CORRENTE = true;
    ImpressaoBalancete ps(db->cn(), cons);
    ASSERT_TRUE(ps.CRIA_DETALHES());
    for (const LinhaDetalhe& l : ps.cdsCredor()) EXPECT_EQ(l.UG, 0) << l.CORRENTE.toStdString();
    ASSERT_FALSE(ps.detalhes("211110101", 0).empty());
    // back() is the supplier 1/111, last in the order of the texts. Entity 1 has no March credit
    // for it, just the debit of 100, so the 25.00 can come from the chamber alone.
    EXPECT_EQ(valor(ps.detalhes("211110101", 0).back()->CREDI), QString("25.00")) << "the chamber's credit under UG 0";

    // A group: only its members' entries; a group without members: the box and no group condition.
    cons.edgrupo = "7";
    cons.PAINELGRUPO = true;  // the group panel as a BA client sees it
    // The same printout is used again with the group set. The line of the supplier survives
    // through entity 1's debit of 100, but its credit falls from 25.00 to 0.00 once the chamber is
    // left out.
    ASSERT_TRUE(ps.CRIA_DETALHES());
    EXPECT_EQ(valor(ps.detalhes("211110101", 0).back()->CREDI), QString("0.00")) << "the chamber is not in group 7";
    cons.edgrupo = "8";
    // Clears the earlier messages so that the one counted below belongs to group 8. The credit of
    // 25.00 coming back shows that the lines were built for all the entities again, not emptied.
    sink.clear();
    ASSERT_TRUE(ps.CRIA_DETALHES());
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_TRUE(sink.messages()[0].text.startsWith("Nenhuma Empresa foi Encontrada Nesse Grupo!"));
    EXPECT_EQ(valor(ps.detalhes("211110101", 0).back()->CREDI), QString("25.00"));

    // Without the detail the lines are emptied.
    b.DETALHA_CONTA_CORRENTE = false;
    // Switching the detail off counts as success and also discards the lines of the previous call,
    // so a later printout cannot show stale ones.
    ASSERT_TRUE(p.CRIA_DETALHES());
    EXPECT_TRUE(p.cdsCredor().empty());
}

TEST(ImpressaoBalancete, BankLineCountsEachEntryOnceWhenAnotherEntityHoldsTheAccountNumber) {
    // The chamber numbers one of its accounts "001" too (and the city hall twice, by mistake).
    const QString outras =
        "INSERT INTO DESCON (ID, EMPRESA, CONTA, BANCO, AGENCIA, NOME_COMPLETO, SEQUENCIAL, CONTAC, RECUR) VALUES "
        "(2, 2, '001', '237', '0777', 'CONTA DA CAMARA', 8, '77777', 'CAMARA');"
        "INSERT INTO DESCON (ID, EMPRESA, CONTA, BANCO, AGENCIA, NOME_COMPLETO, SEQUENCIAL, CONTAC, RECUR) VALUES "
        "(3, 1, '001', '341', '0003', 'CONTA REPETIDA', 9, '33333', 'REPETIDA');"
        "UPDATE DESCON SET CONTAC = '55123', RECUR = 'LIVRE' WHERE ID = 1;";
    // The three states show where the text comes from. SP's is made of the posting's own bank,
    // branch and account columns; those of MG and BA use the DESCON record, bank 104 and account
    // 55123. Picking one of the two records added above would show bank 237 or 341 instead.
    const struct {
        const char* est;
        const char* texto;
    } casos[] = {
        {"SP", "BANCO:001 AG:1234-5 CONTA:9876-0"},
        {"MG", "BANCO:104 AG:0001 CONTA:55123 (LIVRE)"},
        {"BA", "111110103000013  CONTA MOVIMENTO BANCO:104 AG:0001 CONTA:55123"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.est);
        // Each state gets a new database, so the three DESCON rows and the state are in place
        // before the window opens.
        auto db = test::municipioBalancete(QString::fromUtf8(kDetalheSql) + outras +
                                           QStringLiteral("UPDATE CADCLI SET EST = '%1';").arg(QLatin1String(c.est)));
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        BalanceteZovran b(db->cn());
        escolhe(b, 0, 3, "1");
        // The account's credit of March in the city hall's journal.
        const Decimal credito = db::scalar(db->cn(),
                                           "SELECT SUM(CREDI) FROM CONDIA_TCE WHERE BALCO = '111110103' AND UG = 1 "
                                           "AND DATAE BETWEEN '2015-03-01' AND '2015-03-31'")
                                    .toDecimal();
        ImpressaoBalancete p(db->cn(), b);
        b.DETALHA_CONTA_CORRENTE = true;
        ASSERT_TRUE(p.CRIA_DETALHES());
        const auto detalhes = p.detalhes("111110103", 1);
        // One line is required, since a repeated account record could also show up as a second
        // line with a different text and not as a larger amount.
        ASSERT_EQ(detalhes.size(), 1u) << linhas(p).join("\n").toStdString();
        EXPECT_EQ(detalhes.front()->CORRENTE, QString::fromUtf8(c.texto));
        EXPECT_EQ(valor(detalhes.front()->CREDI), valor(credito)) << "the account's month credit";
        EXPECT_EQ(valor(detalhes.front()->CREDI), QString("400.00"));
        // The opening balance is the debit of 1000 on 5 February, before the period starts; 1,000
        // + 0 - 400 gives the closing 600.00.
        EXPECT_EQ(valor(detalhes.front()->SALDO_INICIAL), QString("1,000.00"));
        EXPECT_EQ(valor(detalhes.front()->SALDO_FINAL), QString("600.00"));
    }
}

TEST(ImpressaoBalancete, StatesTextsOfTheBankLine) {
    auto db = test::municipioBalancete(QString::fromUtf8(kDetalheSql) +
                                       "UPDATE DESCON SET CONTAC = '55123', RECUR = 'LIVRE';\n"
                                       "UPDATE CADCLI SET EST = 'MG';\n");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 3, "1");
    ImpressaoBalancete p(db->cn(), b);
    b.DETALHA_CONTA_CORRENTE = true;
    ASSERT_TRUE(p.CRIA_DETALHES());
    ASSERT_EQ(p.detalhes("111110103", 1).size(), 1u);
    EXPECT_EQ(p.detalhes("111110103", 1).front()->CORRENTE, QString("BANCO:104 AG:0001 CONTA:55123 (LIVRE)"));
    // The state is changed in the database under the same window and printout. The text switches
    // at the next CRIA_DETALHES, so the state must be looked up again at that call.
    db::exec(db->cn(), "UPDATE CADCLI SET EST = 'BA'");
    ASSERT_TRUE(p.CRIA_DETALHES());
    ASSERT_EQ(p.detalhes("111110103", 1).size(), 1u);
    EXPECT_EQ(p.detalhes("111110103", 1).front()->CORRENTE,
              QString("111110103000013  CONTA MOVIMENTO BANCO:104 AG:0001 CONTA:55123"));
    ASSERT_EQ(p.detalhes("218910101", 1).size(), 1u);
    // BA's numbered prefix is not particular to bank lines: the extra-budgetary item gets one too,
    // in front of the description from EXTRA.
    EXPECT_EQ(p.detalhes("218910101", 1).front()->CORRENTE, QString("218910101000015  CONSIGNACOES INSS"));
}

namespace {

// Month 15 of entity 1 as the monthly calculation leaves it (one all-zero row), a row of the chamber.
const char* kAcumuladoSql = R"SQL(
UPDATE CADCLI SET EST = 'MS';
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (15, 1, '111110101', 'F', 1000, 0, 0, 1000);
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (15, 1, '111110102', 'F', 0, 0, 0, 0);
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (15, 1, '237110101', 'P', -1000, 1000, 0, 0);
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (15, 1, '331110101', '-', 0, 200.25, 0, 200.25);
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (15, 2, '111110101', 'F', 0, 300, 0, 300);
)SQL";

// Reads the annex back from the database, where it is stored under the path the file would have,
// and writes each row with all its columns in table order. The folder must be the same one given
// to pastaD, ending in a slash, or the stored entry is not the one looked up.
QStringList anexo(db::Connection& cn, const QString& pastaD) {
    datapacket::Table t;
    datafiles::LOAD_XML_DB(cn, t, pastaD + ARQUIVO_ANEXO35);
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList v;
        for (const auto& f : t.fields()) v << t.text(r, f.name);
        out << v.join(u'|');
    }
    return out;
}

}  // namespace

TEST(ImpressaoBalancete, AccumulatedPrintoutOfMsStoresAnnex35) {
    app();
    auto db = test::municipioBalancete(kAcumuladoSql);
    auto& cn = db->cn();
    QTemporaryDir dir;
    const QString pastaD = dir.path() + u'/';
    // Another entity's stored rows stay.
    {
        // Just three of the fifteen columns are filled, which is why this row reads back as
        // "2||||||1|999|||||||": entity, line number and account code, the rest empty. It is saved
        // before the printout so that replacing entity 1's rows can be told from replacing the
        // whole table.
        datapacket::Table t(camposAnexo35());
        const int r = t.append();
        t.setValue(r, "ENTIDADE", std::int64_t(2));
        t.setValue(r, "LINHA_NUMERO", std::int64_t(1));
        t.setValue(r, "LINHA_CODIGO", QString("999"));
        datafiles::SAVE_XML_DB(cn, t, pastaD + ARQUIVO_ANEXO35);
    }
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(cn);
    escolhe(b, 0, 15, "1");
    // The grid must be loaded before imprime, which refuses otherwise. Month 15 with state MS is
    // the combination under which the annex is stored.
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    ImpressaoBalancete p(cn, b);
    p.pastaD = pastaD;
    int previas = 0;
    p.visualiza = [&](const report::Report&) { ++previas; };
    // The six amounts are opening, movement and closing, each as a debit and a credit column. The
    // opening of -1000 on 237110101 therefore goes to the credit column as 1000.0000, and its
    // debit of 1000 brings the closing to zero. The all-zero account 111110102 is left out and the
    // numbering runs on from 1 to 3 without a gap. The chamber's 300 does not appear, as the view
    // is of entity 1.
    const QStringList esperado = {
        "2||||||1|999|||||||",
        "1|35|Anexo 35 - BG|3|1|Grupo 1|1|111110101|CAIXA|1000.0000|0.0000|0.0000|0.0000|1000.0000|0.0000",
        "1|35|Anexo 35 - BG|3|1|Grupo 1|2|237110101|SUPERAVIT|0.0000|1000.0000|1000.0000|0.0000|0.0000|0.0000",
        "1|35|Anexo 35 - BG|3|1|Grupo 1|3|331110101|REMUNERACAO|0.0000|0.0000|200.2500|0.0000|200.2500|0.0000",
    };
    sink.clear();
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    EXPECT_EQ(previas, 1);
    // Entity 2's row comes first because it was stored earlier and was kept; entity 1's three rows
    // follow it.
    EXPECT_EQ(anexo(cn, pastaD), esperado);
    // A typed prefix does not cut the stored annex down to the filtered rows.
    b.setEdfiltraconta("11");
    // The grid shows 111110101 and the all-zero 111110102, both under "11". The stored annex must
    // still hold the accounts starting with 2 and 3, so it cannot be built from the visible rows.
    ASSERT_EQ(b.visiveis().size(), 2u);
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    // With a filter the total region is switched off, since the rows shown no longer make up the
    // whole balance.
    EXPECT_FALSE(p.PPREGIONTOTAL);
    // The same list after a second print also shows that entity 1's rows are replaced and not
    // appended again.
    EXPECT_EQ(anexo(cn, pastaD), esperado);
    // Another month writes nothing.
    datafiles::XML_DB_DELETE(cn, pastaD + ARQUIVO_ANEXO35);
    b.mudaMes(3);
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    EXPECT_FALSE(datafiles::XML_DB_EXISTE(cn, pastaD + ARQUIVO_ANEXO35));
}

TEST(ImpressaoBalancete, ConsolidatedAnnex35TakesTheTotals) {
    app();
    auto db = test::municipioBalancete(kAcumuladoSql);
    auto& cn = db->cn();
    QTemporaryDir dir;
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(cn);
    escolhe(b, 2, 15);
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    ImpressaoBalancete p(cn, b);
    p.pastaD = dir.path() + u'/';
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    const QStringList rows = anexo(cn, p.pastaD);
    // Entities 1 and 2 both hold 111110101, yet there are three rows: the totals are stored once
    // per account under entity 0, and the entities' own rows are not.
    ASSERT_EQ(rows.size(), 3) << rows.join("\n").toStdString();
    // The opening of 1000 comes from the city hall and the debit of 300 from the chamber: 1000 +
    // 300 closes at 1300. The comparison is by prefix and leaves out the last column.
    EXPECT_TRUE(rows[0].startsWith(
        "0|35|Anexo 35 - BG|3|1|Grupo 1|1|111110101|CAIXA|1000.0000|0.0000|300.0000|0.0000|1300.0000|"));
    EXPECT_TRUE(rows[2].startsWith("0|35|Anexo 35 - BG|3|1|Grupo 1|3|331110101|"));
}

TEST(ImpressaoBalancete, NotOpenRefusesAndSignaturesAreCheckedFirst) {
    auto db = test::municipioBalancete();
    QTemporaryDir dir;
    msg::RecordingSink sink({true});  // "Definir Assinaturas?": Yes
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 3, "1");
    ImpressaoBalancete p(db->cn(), b);
    p.pastaD = dir.path() + u'/';
    QStringList dialogos;
    p.defineAssina = [&](const QString& entidade) { dialogos << entidade; };
    // Drops the messages raised while the window was being set up. The Yes given to the
    // constructor is still there for the question, as the dialog check below shows.
    sink.clear();
    // visualiza was not called, so the printout is refused, but after the signatures question: the
    // two messages come in that order.
    EXPECT_EQ(p.imprime(), ImpressaoBalancete::Fim::Recusado);
    EXPECT_EQ(dialogos, QStringList{"1"}) << "the dialog opens on the entity the question names";
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[0].caption, QString("Definir Assinaturas?"));
    EXPECT_EQ(sink.messages()[1].text, QString("Antes de imprimir clique primeiramente no botão visualizar|!"));
}

TEST(ImpressaoBalancete, SignaturesOfAnEntityOfFiveDigitsByItsWholeCode) {
    // A consortium of code 10000 and the autarchy renumbered 2345 (the last four digits of 12345).
    auto db = test::municipioBalancete(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (10000, 'CONSORCIO', '5', 303, "
        "'S');"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (12345, 'FUNDO', '5', 404, 'S');"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 10000, "
        "'111110101', 'F', 0, 5, 0, 5);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 12345, "
        "'111110101', 'F', 0, 5, 0, 5);");
    auto& cn = db->cn();
    QTemporaryDir dir;
    const QString pastaD = dir.path() + u'/';
    {
        // The signature records are written through the same store the printout reads, in a block
        // of their own, so the tests below depend on what was saved and not on an object in
        // memory. carrega comes before grava.
        datapacket::Table cds;
        CadastroAssinaturas cadastro(cn, pastaD, cds);
        cadastro.carrega();
        BlocosAssinatura blocos;
        blocos[0] = {true, "PRESIDENTE DO CONSORCIO", "PRESIDENTE", "1", 0};
        // The code is taken from the list item "10000 - CONSORCIO", as the form would give it, and
        // must come out as the entity the window prints for, 10000.
        cadastro.grava(codigoItemEmpresa("10000 - CONSORCIO"), blocos);
        blocos[0] = {true, "OUTRA ENTIDADE", "CARGO", "2", 0};
        // A decoy: a lookup that kept the last four digits of 12345 would find this record and
        // print another entity's signature.
        cadastro.grava("2345", blocos);
    }
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    for (const char* entidade : {"10000", "12345"}) {
        SCOPED_TRACE(entidade);
        BalanceteZovran b(cn);
        escolhe(b, 0, 3, QString::fromLatin1(entidade));
        ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
        ImpressaoBalancete p(cn, b);
        p.pastaD = pastaD;
        QStringList dialogos;
        p.defineAssina = [&](const QString& e) { dialogos << e; };
        sink.clear();
        ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
        // Looks for the question by its text. It is expected when the entity has no signatures, so
        // its absence for 10000 means that the record was found.
        const QStringList perguntas = sink.texts().filter("Relatório sem Assinatura definida");
        if (QLatin1String(entidade) == QLatin1String("10000")) {
            EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join("\n").toStdString();
            EXPECT_TRUE(p.assinaturaEsquerda);
            // Asserted before front() is used, because calling it on an empty list is undefined.
            ASSERT_FALSE(p.CdsAssinatura.rows().empty());
            EXPECT_EQ(p.CdsAssinatura.text(p.CdsAssinatura.rows().front(), "NOME_ESQUERDA"),
                      QString("PRESIDENTE DO CONSORCIO"));
        } else {
            // No record of its own: asked for by its whole code (not found as entity 2345).
            ASSERT_EQ(perguntas.size(), 1) << sink.texts().join("\n").toStdString();
            EXPECT_TRUE(perguntas.front().contains("\"12345\""));
            EXPECT_FALSE(p.assinaturaEsquerda);
        }
    }
}

TEST(ImpressaoBalancete, QuestionOfTheDetailAndItsThreeAnswers) {
    app();
    // The month's rows are planted directly, one of them the group row 110000000 that repeats the
    // bank account's 400, so that the total can show whether group rows are added in.
    auto db = test::municipioBalancete(
        QString::fromUtf8(kDetalheSql) +
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
        "'111110103', 'F', 1000, 0, 400, 600);\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
        "'211110101', 'F', -300, 100, 70, -270);\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (3, 1, "
        "'110000000', '-', 1000, 0, 400, 600);\n");
    QTemporaryDir dir;
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 3, "1");
    ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
    ImpressaoBalancete p(db->cn(), b);
    p.pastaD = dir.path() + u'/';
    int formas = 0;
    report::Report ultimo;
    p.balanceteDetalha = [&] { ++formas; };
    p.visualiza = [&](const report::Report& r) { ultimo = r; };
    // Two kinds of reply are queued: queueAnswer for the yes or no question of the signatures,
    // queueChoice for the question with three buttons, by position from 0: Sim, Não, Configurar.
    sink.queueAnswer(false);  // "Definir Assinaturas?": No
    // "&Configurar": the detail-accounts form, nothing printed.
    sink.queueChoice(2);
    // Configurar has a result of its own, so the caller can tell it from a printout that was made
    // or refused.
    EXPECT_EQ(p.imprime(), ImpressaoBalancete::Fim::Configurar);
    EXPECT_EQ(formas, 1);
    // The option stays on after the form. No report reached the preview either: ultimo is still
    // the empty one it was declared as.
    EXPECT_TRUE(b.DETALHA_CONTA_CORRENTE);
    EXPECT_EQ(ultimo.table.rowCount(), 0);
    // "&Sim": the detail lines print under their rows.
    sink.queueChoice(0);
    // The preview callback copies the report into ultimo, and the checks below read that copy.
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    EXPECT_TRUE(p.PPSUBDETALHE);
    // Under each account and entity, its lines in "BALCO;UG;CORRENTE" order.
    report::SubLines* sub = ultimo.sub("PPSUBDETALHE");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->visible);
    // A detail line is attached to its row by account and entity. The account alone would not do,
    // since in a joint view two entities can hold the same one.
    EXPECT_EQ(sub->parentKeys, (QStringList{"BALCO", "CHAVE_UG"}));
    ASSERT_FALSE(sub->columns.isEmpty());
    EXPECT_EQ(sub->columns[0].under, QString("TITCO")) << "the detail text under the title";
    QStringList fornecedores;
    for (int r = 0; r < sub->table.rowCount(); ++r)
        if (sub->table.text(r, "BALCO") == "211110101" && sub->table.text(r, "UG") == "1")
            fornecedores << sub->table.text(r, "CORRENTE");
    // The supplier with no known name has a null text and sorts first; the other two follow
    // alphabetically.
    EXPECT_EQ(fornecedores, (QStringList{QString(), "FORNECEDOR DOIS COD:9 TP:2 222", "FORNECEDOR UM COD:1 TP:1 111"}));
    ASSERT_NE(ultimo.region("PPREGIONTOTAL"), nullptr);
    EXPECT_TRUE(ultimo.region("PPREGIONTOTAL")->visible);
    ASSERT_EQ(ultimo.region("PPREGIONTOTAL")->lines.size(), 1);
    // 400 of the bank account plus 70 of the suppliers make 470.00. Adding the group row as well
    // would give 870.00.
    EXPECT_EQ(ultimo.region("PPREGIONTOTAL")->lines[0].cells.value("CREDI"), QString("470.00"));
    for (const char* g : {"ppRegionESQ", "ppRegionCEN", "ppRegionDIR"}) {
        // The region is looked up before its visibility is read, so a region missing from the
        // layout is reported by name and does not end in a null pointer.
        ASSERT_NE(ultimo.region(g), nullptr) << g;
        EXPECT_FALSE(ultimo.region(g)->visible) << g << ": no signatures defined";
    }
    // Synthetic rows bold, every other line shaded.
    ASSERT_TRUE(bool(ultimo.rowStyle));
    // Keeps the last row of type S, which rowStyle needs by index; -1 means the grid held none and
    // the assertion stops there.
    int sintetica = -1;
    for (int r = 0; r < ultimo.table.rowCount(); ++r)
        if (ultimo.table.text(r, "TIPO") == "S") sintetica = r;
    ASSERT_GE(sintetica, 0);
    EXPECT_TRUE(ultimo.rowStyle(ultimo.table, sintetica, 0).bold);
    EXPECT_FALSE(ultimo.rowStyle(ultimo.table, sintetica, 0).shade.isValid());
    EXPECT_TRUE(ultimo.rowStyle(ultimo.table, sintetica, 1).shade.isValid());
    EXPECT_EQ(ultimo.title, QString("BALANCETE-ISOLADO"));
    EXPECT_EQ(ultimo.titleAside, QString("Março"));
    // "&Não": no detail lines.
    sink.queueChoice(1);
    // The same window prints again with the other answer, so this also checks that Não undoes the
    // earlier Sim: the option was on and the lines were filled.
    ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
    EXPECT_FALSE(p.PPSUBDETALHE);
    EXPECT_TRUE(p.cdsCredor().empty());
    EXPECT_EQ(ultimo.table.rowCount(), int(b.visiveis().size()));
    // The detail section remains in the report and is merely hidden, which is why the pointer can
    // be used here.
    EXPECT_FALSE(ultimo.sub("PPSUBDETALHE")->visible);
}

TEST(ImpressaoBalancete, Annex16PdfOfPiOnlyForAUserWhoMayPublish) {
    app();
    const QString sql = QString::fromUtf8(
        "UPDATE CADCLI SET EST = 'PI', TRANSP_WEB = 'S';\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(5, 1, '111110101', 'F', 1000, 0, 0, 1000);\n");
    auto db = test::municipioBalancete(sql);
    auto& cn = db->cn();
    const cipher::StringCipher c(kKey);
    // The permission text has 22 letters, 19 N, one S and two N, so the right sits in the 20th
    // position. The second user's text is 22 N of the same length, which leaves that letter as the
    // sole difference between the two. Code and permissions are both stored enciphered.
    db::exec(cn, "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (?, ?)",
             {c.textToCriptoHex("JOAO"), c.textToCriptoHex(QString(19, u'N') + "SNN")});
    db::exec(cn, "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (?, ?)",
             {c.textToCriptoHex("MARIA"), c.textToCriptoHex(QString(22, u'N'))});
    for (const char* usuario : {"MARIA", "JOAO"}) {
        SCOPED_TRACE(usuario);
        // Each user prints to a folder of their own, so a PDF made for one cannot be found while
        // checking the other.
        QTemporaryDir dir;
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        BalanceteZovran b(cn);
        escolhe(b, 0, 5, "1");
        ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
        ImpressaoBalancete p(cn, b);
        // Both path folders point to the temporary one, so whatever the printout saves is removed
        // with it.
        p.pastaD = p.pastaAP = dir.path() + u'/';
        p.usuario.codigo = usuario;
        // Must be the key the SENHA rows were enciphered with; the user's code alone gives no
        // access to the permissions.
        p.chaveDireitos = kKey;
        QStringList arquivos;
        report::Report ultimo;
        p.arquivoGravado = [&](const QString& f) { arquivos << f; };
        p.visualiza = [&](const report::Report& r) { ultimo = r; };
        ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
        ASSERT_NE(ultimo.element("ppresolucao"), nullptr);
        EXPECT_EQ(ultimo.element("ppresolucao")->text, QString("Anexos - Resolução nº 9/2014"));
        // The resolution line and the longer title are checked for both users: they depend on the
        // state and year. The right to publish decides just whether the file is saved.
        EXPECT_TRUE(ultimo.element("ppresolucao")->visible);
        EXPECT_TRUE(ultimo.element("ppAnaliticoPI")->visible);
        EXPECT_EQ(ultimo.title, QString("BALANCETE-ISOLADO - PREFEITURA MUNICIPAL"));
        // The file name ends with the month in two digits, 05 for the month chosen above.
        const QString pdf = QDir(dir.path()).filePath("PORTAL/PI/TCEPI_ANX16_05.PDF");
        if (QString(usuario) == "JOAO") {
            // The callback must report the one file, by its full path; the size check then shows
            // that something was written to it.
            EXPECT_EQ(arquivos, QStringList{pdf});
            EXPECT_TRUE(QFileInfo(pdf).size() > 0);
            // Both publishing questions asked, answered No.
            EXPECT_EQ(std::count_if(sink.messages().begin(), sink.messages().end(),
                                    [](const msg::Message& m) { return m.caption == "PUBLICAR WEB ?"; }),
                      2);
        } else {
            EXPECT_TRUE(arquivos.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
}

namespace {

// The city hall's final closing month shown and printed to a PDF in dir: the PDF's path, or empty
// when the window, the printout or the writer refused.
QString imprimeEncerramento(db::Connection& cn, const QTemporaryDir& dir) {
    // Opens a window of its own for month 14, which the callers make possible by inserting an
    // entry of IE 34. The report is caught through the preview callback and written after imprime
    // has finished. An empty result covers three different failures, so the callers assert on it
    // before reading the file. The PDF goes away with dir.
    BalanceteZovran b(cn);
    escolhe(b, 0, 14, "1");
    if (b.visualiza() != BalanceteZovran::Fim::Concluido) return {};
    ImpressaoBalancete p(cn, b);
    p.pastaD = dir.path() + u'/';
    report::Report r;
    p.visualiza = [&](const report::Report& x) { r = x; };
    if (p.imprime() != ImpressaoBalancete::Fim::Concluido) return {};
    const QString pdf = dir.filePath("balancete.pdf");
    return report::writePdf(r, pdf) ? pdf : QString();
}

}  // namespace

TEST(ImpressaoBalancete, FirstPageReadsTitleMonthAndClientAboveTheColumnTitles) {
    app();
    // The final closing month of the city hall, with accounts enough for a second page.
    QString sql =
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (90, 90, 1, "
        "'2015-12-31', '111110101', 34, 0, 1000, 'ENCERRAMENTO');";
    // Builds 90 detail accounts, the number padded to five digits: 0 gives 511100000 and 7 gives
    // 511100007. Each has debit 1 and credit 1, so it closes at 0 without being an all-zero row.
    // The same code must go into the chart and the month, or the row would have no title.
    for (int i = 0; i < 90; ++i) {
        const QString balco = QStringLiteral("5111%1").arg(i, 5, 10, QLatin1Char('0'));
        sql += QStringLiteral(
                   "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('%1', 'CONTA %2', "
                   "'A', 'D', 'O', '%1');")
                   .arg(balco)
                   .arg(i);
        sql += QStringLiteral(
                   "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                   "SALDO_FINAL) VALUES (14, 1, '%1', '-', 0, 1, 1, 0);")
                   .arg(balco);
    }
    auto db = test::municipioBalancete(sql);
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    QTemporaryDir dir;
    const QString pdf = imprimeEncerramento(db->cn(), dir);
    ASSERT_FALSE(pdf.isEmpty());

    // Runs pdftotext on a single page, n being both first and last; -layout keeps the lines as
    // placed on the page and the final dash sends the text to standard output. The tool must be
    // installed: without it the text is empty and the search for the column titles fails, with no
    // separate message.
    const auto pagina = [&](int n) {
        QProcess t;
        t.start("pdftotext", {"-layout", "-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
        t.waitForFinished(30000);
        return QString::fromUtf8(t.readAllStandardOutput()).split(u'\n');
    };
    // Gives the index of the first line that contains the text, or -1. The checks rely on both:
    // positions are compared for order, and a negative value means absent.
    const auto linha = [](const QStringList& linhas, const QString& texto) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].contains(texto)) return i;
        return -1;
    };
    const QStringList primeira = pagina(1);
    const QString texto = primeira.join(u'\n');
    const int titulos = linha(primeira, "T I T U L O S");
    ASSERT_GE(titulos, 0) << texto.toStdString();
    // One line with the column titles, so the title band does not push out a second heading on the
    // first page.
    EXPECT_EQ(primeira.filter("T I T U L O S").size(), 1);
    for (const char* antes :
         {"BALANCETE-ISOLADO", "14º Mês - Encerramento Final", "PREFEITURA MUNICIPAL DE TESTE", "Exercício: 2015"}) {
        SCOPED_TRACE(antes);
        const int l = linha(primeira, QString::fromUtf8(antes));
        // Needed beside the order check: a missing text gives -1, which is below titulos and would
        // pass the next line by itself.
        EXPECT_GE(l, 0) << texto.toStdString();
        EXPECT_LT(l, titulos) << texto.toStdString();
    }
    // 511100000 is the first of the generated accounts.
    EXPECT_GT(linha(primeira, "511100000"), titulos) << "the lines follow the column titles";
    // The next pages: the column titles under the page header, no title band.
    const QStringList segunda = pagina(2);
    EXPECT_GE(linha(segunda, "T I T U L O S"), 0) << segunda.join(u'\n').toStdString();
    // Below zero means not found: the client's name belongs to the band of the first page.
    EXPECT_LT(linha(segunda, "PREFEITURA MUNICIPAL DE TESTE"), 0);
}

// The widest amounts print whole in every amount column, in a bold group row (negative, in
// parentheses) and in a detail row; those of a large municipality (up to 999,999,999.99) at the
// body size. No two amounts touch, nor the last one and the nature letter, nor two column titles.
TEST(ImpressaoBalancete, TheWidestAmountsPrintWholeAndApart) {
    app();
    // impresso is the text expected on paper without the sign. tamanhoNormal marks the amount that
    // must keep the body size; for the larger one no height is checked, so a smaller print is
    // accepted there.
    const struct {
        const char* valor;
        const char* impresso;
        bool tamanhoNormal;
    } casos[] = {{"999999999999.99", "999,999,999,999.99", false}, {"999999999.99", "999,999,999.99", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        QString sql =
            "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (90, 90, "
            "1, '2015-12-31', '111110101', 34, 0, 1000, 'ENCERRAMENTO');";
        for (const char* conta : {"100000000", "111110101"}) {
            // The group account gets the negative amount and the detail account the positive one.
            // Parentheses add two characters, so the bold negative row is the tightest fit.
            const QString v = QString::fromLatin1(conta) == "100000000" ? QStringLiteral("-") + c.valor : c.valor;
            sql += QStringLiteral(
                       "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                       "SALDO_FINAL) VALUES (14, 1, '%1', '-', %2, %2, %2, %2);")
                       .arg(QString::fromLatin1(conta), v);
        }
        auto db = test::municipioBalancete(sql);
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        QTemporaryDir dir;
        const QString pdf = imprimeEncerramento(db->cn(), dir);
        ASSERT_FALSE(pdf.isEmpty());
        const QList<test::PdfWord> palavras = test::pdfWords(pdf, 1);
        ASSERT_FALSE(palavras.isEmpty());
        // All the words of the page in one string, used for the search below and as the text shown
        // when a check fails.
        const QString texto = [&] {
            QStringList t;
            for (const test::PdfWord& w : palavras) t << w.text;
            return t.join(u' ');
        }();
        // An ellipsis would mean that some text was cut to fit its column.
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        // Two titles that touch are read as one word, so finding each as a word of its own proves
        // the gap between them.
        for (const char* titulo : {"SALDO", "ANTERIOR", "DÉBITO", "CRÉDITO", "ATUAL", "D_C"}) {
            const QString t = QString::fromUtf8(titulo);
            EXPECT_TRUE(
                std::any_of(palavras.cbegin(), palavras.cend(), [&](const test::PdfWord& w) { return w.text == t; }))
                << titulo << " is a word of its own: " << texto.toStdString();
        }
        const struct {
            const char* conta;
            QString valor;
        } linhas[] = {{"100000000", QStringLiteral("(%1)").arg(QString::fromLatin1(c.impresso))},
                      {"111110101", QString::fromLatin1(c.impresso)}};
        for (const auto& l : linhas) {
            SCOPED_TRACE(l.conta);
            // The row is located by its account code, and the assertion comes before codigo is
            // dereferenced by lineOf.
            const auto codigo = std::find_if(palavras.cbegin(), palavras.cend(),
                                             [&](const test::PdfWord& w) { return w.text == QLatin1String(l.conta); });
            ASSERT_NE(codigo, palavras.cend()) << texto.toStdString();
            const QList<test::PdfWord> linha = test::lineOf(palavras, *codigo);
            QList<test::PdfWord> valores;
            // The comma picks out the amounts: both expected figures have thousands separators,
            // and the parentheses stay part of the word.
            for (const test::PdfWord& w : linha)
                if (w.text.contains(u',')) valores << w;
            // Amounts that touch would be read as one word and a split one as two, so a count of
            // four already excludes both.
            ASSERT_EQ(valores.size(), 4) << "the four amounts whole, each one word";
            for (int i = 0; i < valores.size(); ++i) {
                EXPECT_EQ(valores[i].text, l.valor);
                // The account code in the same row gives the body size; a ratio within 0.02 of 1
                // means the amount was not shrunk.
                if (c.tamanhoNormal) EXPECT_NEAR(valores[i].height() / codigo->height(), 1.0, 0.02);
                // The gap runs from the right edge of one amount to the left edge of the next, so
                // it starts at the second one.
                if (i > 0) EXPECT_GT(valores[i].x0 - valores[i - 1].x1, 1.0) << "two amounts apart";
            }
            // The letter must be the last word of the line before its distance to the fourth
            // amount means anything.
            ASSERT_EQ(linha.last().text, "D") << "the nature letter closes the line";
            EXPECT_GT(linha.last().x0 - valores.last().x1, 1.0) << "the nature letter apart from the amount";
        }
    }
}

TEST(ImpressaoBalancete, ErrorsReportHoldsTheMemo) {
    auto db = test::municipioBalancete();
    BalanceteZovran b(db->cn());
    escolhe(b, 0, 3, "1");
    // The memo is filled by hand and visualiza is not called: unlike imprime, the errors report
    // does not need the grid loaded.
    b.Memo1 = QStringList{"linha um", "linha dois"};
    ImpressaoBalancete p(db->cn(), b);
    report::Report r;
    p.visualiza = [&](const report::Report& x) { r = x; };
    p.imprimeErros();
    EXPECT_EQ(r.title, QString("BALANCETE-ISOLADO"));
    EXPECT_EQ(r.titleAside, QString("Março"));
    EXPECT_EQ(r.headerLines, QStringList{"PREFEITURA MUNICIPAL (UG:1)"});
    ASSERT_EQ(r.table.rowCount(), 1);
    // The lines are joined with line breaks into a single row, so the table has one row however
    // long the memo is.
    EXPECT_EQ(r.table.text(0, "MEMO"), QString("linha um\nlinha dois"));
}

#ifdef ZOVRAN_CLI_PATH

#include "support/DiscoCheio.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#include <QFile>

namespace {

// zovran-cli balancete-janela over the fixture database, with a TULK.INI whose database folder is a
// temporary one (the folders of path codes "D" and "AP") and whose rights key is the test's.
struct Cli {
    // config holds TULK.INI and the PDFs that the cases name; base stands for the database folder.
    // Both are deleted with the object, so it must live as long as the files are being checked.
    QTemporaryDir config;
    QTemporaryDir base;
    // Writes the configuration once, before any run. The file is a local, so it is flushed and
    // closed when the constructor ends and the program finds it complete. EXPECT is used because
    // the fatal assertions of GoogleTest cannot be used in a constructor.
    Cli() {
        QFile f(QDir(config.path()).filePath("TULK.INI"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            ("[TULK]\r\nAno=2015\r\nCaminho_Base_Dados=" + base.path() + "/\r\nCHAVE_MODULO_PRINCIPAL=" + kKey + "\r\n")
                .toUtf8());
    }
    // The printout's lines (FILE with the temporary folders written <BASE> and <OUT>, ANEXO35) and the
    // exit status.
    QStringList roda(test::TestDatabase& db, const QStringList& args, int* status = nullptr) {
        // The configuration option goes before the subcommand and the case's arguments after it,
        // so that --pdf, --usuario and the actions belong to balancete-janela.
        const test::SaidaCli s = test::executaPrograma(
            ZOVRAN_CLI_PATH, db,
            QStringList{"--config", config.path(), "balancete-janela", "--database", db.path()} + args);
        if (status) *status = s.status;
        QStringList out;
        for (QString l : s.linhas) {
            // Keeps just the lines about saved files and the annex; the grid and the messages are
            // left to the window's own tests.
            if (!l.startsWith("FILE ") && !l.startsWith("ANEXO35 ")) continue;
            // The temporary paths differ at each run, so they are replaced by fixed marks and the
            // lines can be compared with a stored text.
            l.replace(base.path(), "<BASE>");
            l.replace(config.path(), "<OUT>");
            out << l;
        }
        return out;
    }
};

QStringList esperadoCli(const QString& nome) { return test::linhasGolden(test::golden("balancete/" + nome)); }

}  // namespace

TEST(CliImpressaoBalancete, AccumulatedMsPrintoutStoresAnnex35WithAndWithoutAPrefix) {
    auto db = test::municipioBalancete(kAcumuladoSql);
    Cli cli;
    const QString pdf = QDir(cli.config.path()).filePath("balancete.pdf");
    // Starts at a value that no successful run returns, so the check below cannot pass unless roda
    // has filled it in.
    int status = -1;
    const QStringList base{"--month", "15", "--tipo", "0", "--entity", "1", "--pdf", pdf};
    // The options stay in base and the actions are added at the end, in the order they run: the
    // printout needs the grid that visualizar loads.
    EXPECT_EQ(cli.roda(db->db, base + QStringList{"visualizar", "imprimir"}, &status),
              esperadoCli("imprimir_ms_acumulado.txt"));
    EXPECT_EQ(status, 0);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // With a prefix typed the grid shows two rows; the stored annex keeps all three lines.
    EXPECT_EQ(cli.roda(db->db, base + QStringList{"--filtro", "11", "visualizar", "imprimir"}, &status),
              esperadoCli("imprimir_ms_acumulado.txt"));
}

TEST(CliImpressaoBalancete, PiMayAnnex16PdfOnlyForAUserWhoMayPublish) {
    auto db = test::municipioBalancete(
        "UPDATE CADCLI SET EST = 'PI', TRANSP_WEB = 'S';\n"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
        "(5, 1, '111110101', 'F', 1000, 0, 0, 1000);\n");
    const cipher::StringCipher c(kKey);
    // Just one user is registered here, with the right in the 20th letter. The other name used
    // below has no record at all, and the last run gives no user.
    db::exec(db->cn(), "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (?, ?)",
             {c.textToCriptoHex("JOAO"), c.textToCriptoHex(QString(19, u'N') + "SNN")});
    Cli cli;
    const QStringList args{"--month", "5", "--tipo", "0", "--entity", "1", "visualizar", "imprimir"};
    EXPECT_EQ(cli.roda(db->db, args + QStringList{"--usuario", "JOAO"}),
              QStringList{"FILE <BASE>/PORTAL/PI/TCEPI_ANX16_05.PDF"});
    // An empty list means no FILE line: an unknown user, and likewise no user, prints without
    // saving the annex.
    EXPECT_TRUE(cli.roda(db->db, args + QStringList{"--usuario", "MARIA"}).isEmpty());
    EXPECT_TRUE(cli.roda(db->db, args).isEmpty());
}

// A printout whose PDF cannot be written ends the command with status 1 and the reason, and the
// earlier file of that name stays: a folder that is not there, a folder in the way, a full disk.
TEST(CliImpressaoBalancete, APdfThatCannotBeWrittenEndsWithStatus1) {
    auto db = test::municipioBalancete(kAcumuladoSql);
    Cli cli;
    const QString ausente = QDir(cli.config.path()).filePath("nao/existe/balancete.pdf");
    const QString pasta = QDir(cli.config.path()).filePath("PASTA.PDF");
    // A folder with the name of the PDF is created so that the path exists but cannot be opened as
    // a file.
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QStringList escolhas{"--month", "15", "--tipo", "0", "--entity", "1"};
    // The trial balance and the errors list are both tried, as each writes its own report and must
    // end the same way on failure. The second needs no visualizar.
    for (const QStringList& acoes : {QStringList{"visualizar", "imprimir"}, QStringList{"erros"}}) {
        SCOPED_TRACE(acoes.join(' ').toStdString());
        const struct {
            QString pdf;
            QString motivo;
        } casos[] = {
            {ausente, "A pasta " + QFileInfo(ausente).absolutePath() + " não existe."},
            {pasta, "Já existe uma pasta com o nome " + pasta + "."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.pdf.toStdString());
            // Calls the program directly and not through roda, which would drop the ERR lines
            // being checked.
            const test::SaidaCli s =
                test::executaPrograma(ZOVRAN_CLI_PATH, db->db,
                                      QStringList{"--config", cli.config.path(), "balancete-janela", "--database",
                                                  db->db.path(), "--pdf", c.pdf} +
                                          escolhas + acoes);
            const QStringList& linhas = s.linhas;
            EXPECT_EQ(s.status, 1);
            EXPECT_TRUE(linhas.contains("ERR Não foi possível gravar o arquivo " + c.pdf + ". " + c.motivo))
                << linhas.join('\n').toStdString();
            // FILE announces a saved file, so it must not appear beside the error.
            EXPECT_FALSE(linhas.contains("FILE " + c.pdf));
        }
        // A full disk holding the earlier PDF.
        const QString disco = QDir(cli.config.path()).filePath("disco");
        // The outer loop comes here twice; mkpath also returns true for a folder that already
        // exists.
        ASSERT_TRUE(QDir().mkpath(disco));
        // This helper is given a path and not the database object, so the test closes its own
        // connection before the program opens the file. It connects again right after, because the
        // next pass uses the same database.
        db->db.disconnect();
        const test::SaidaDiscoCheio s =
            test::executaEmDiscoCheio(ZOVRAN_CLI_PATH,
                                      QStringList{"--config", cli.config.path(), "balancete-janela", "--database",
                                                  db->db.path(), "--pdf", disco + "/balancete.pdf"} +
                                          escolhas + acoes,
                                      disco, "balancete.pdf", "%PDF anterior");
        db->db.reconnect();
        EXPECT_EQ(s.status, 1) << s.erros.toStdString();
        EXPECT_TRUE(s.linhas.contains("ERR Não foi possível gravar o arquivo " + disco +
                                      "/balancete.pdf. Espaço em disco insuficiente em " + disco + "."))
            << s.linhas.join('\n').toStdString();
        // The earlier content is intact, so the new PDF did not overwrite it before the lack of
        // space was noticed.
        EXPECT_EQ(s.anterior, "%PDF anterior");
        EXPECT_EQ(s.arquivos, (QStringList{"balancete.pdf", "enchimento"}));  // no temporary file left
    }
}

TEST(CliImpressaoBalancete, ErrosPrintsTheListOfInconsistencies) {
    auto db = test::municipioBalancete();
    Cli cli;
    const QString pdf = QDir(cli.config.path()).filePath("erros.pdf");
    int status = -1;
    // erros is the sole action: the list is printed without the grid, and the PDF, placed in the
    // configuration folder, is reported under <OUT>.
    EXPECT_EQ(cli.roda(db->db, {"--month", "3", "--tipo", "0", "--entity", "1", "--pdf", pdf, "erros"}, &status),
              QStringList{"FILE <OUT>/erros.pdf"});
    EXPECT_EQ(status, 0);
}

#endif

TEST(ImpressaoBalancete, ResolutionLineByStateAndYearAndTheSemesterText) {
    app();
    // PI in 2012 and SP in 2016 show that both conditions count: the state alone is not enough,
    // nor is a late year.
    const struct {
        const char* uf;
        int ano;
        const char* resolucao;  // empty: the three elements hidden
    } casos[] = {{"PI", 2012, ""},
                 {"PI", 2013, "Anexos - Resolução nº 32/2012"},
                 {"PI", 2015, "Anexos - Resolução nº 9/2014"},
                 {"PI", 2016, "Anexos - Resolução nº 39/2015"},
                 {"SP", 2016, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.ano));
        auto db = test::municipioBalancete(
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
            "(5, 1, '111110101', 'F', 1000, 0, 0, 1000);\n");
        // Sets the year that the case is about. anoExercicio below stays at 2015 in all five
        // cases, so the change of resolution can come only from this column.
        db::exec(db->cn(), "UPDATE CADCLI SET EST = ?, MEXER = ?", {c.uf, c.ano});
        QTemporaryDir dir;
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        BalanceteZovran b(db->cn());
        b.anoExercicio = "2015";
        escolhe(b, 0, 5, "1");
        ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
        ImpressaoBalancete p(db->cn(), b);
        p.pastaD = p.pastaAP = dir.path() + u'/';
        report::Report r;
        p.visualiza = [&](const report::Report& x) { r = x; };
        ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
        // One flag drives the three expectations: the resolution line, the PI element and the
        // longer title appear together or not at all.
        const bool mostra = QString(c.resolucao).size() > 0;
        EXPECT_EQ(r.element("ppresolucao")->visible, mostra);
        EXPECT_EQ(r.element("ppAnaliticoPI")->visible, mostra);
        if (mostra) EXPECT_EQ(r.element("ppresolucao")->text, QString(c.resolucao));
        EXPECT_EQ(r.title, mostra ? QString("BALANCETE-ISOLADO - PREFEITURA MUNICIPAL") : QString("BALANCETE-ISOLADO"));
        // The entity line does not depend on the state or year, so it is checked in all the cases.
        EXPECT_EQ(r.element("PPUG")->text, QString("PREFEITURA MUNICIPAL (UG:1)"));
    }
    // An entity of type 8 in the final closing: the semester from the FINAL row's month.
    const struct {
        const char* data;  // null: no row
        const char* mes;
    } semestres[] = {{"30/06/2015", "1º Semestre"},
                     {"31/12/2015", "2º Semestre"},
                     {"30/09/2015", "14º Mês - Encerramento Final"},
                     {nullptr, "14º Mês - Encerramento Final"}};
    // The type is tried with a leading zero and with a leading space, so it must not be compared
    // as raw text. With the four dates this makes twelve databases.
    for (const char* tipo : {"8", "08", " 8"})
        for (const auto& s : semestres) {
            SCOPED_TRACE(std::string(s.data ? s.data : "no row") + ", TIPO '" + tipo + "'");
            auto db = test::municipioBalancete(
                "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
                "(14, 1, '111110101', 'F', 1000, 0, 0, 1000);\n");
            db::exec(db->cn(), "UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {QString::fromLatin1(tipo)});
            // The row is left out for the null case, which checks that an empty FINAL table is
            // accepted and the printout still completes.
            if (s.data) db::exec(db->cn(), "INSERT INTO FINAL (DATA) VALUES (?)", {s.data});
            QTemporaryDir dir;
            msg::RecordingSink sink;
            msg::ScopedSink guard(sink);
            BalanceteZovran b(db->cn());
            escolhe(b, 0, 14, "1");
            ASSERT_EQ(b.visualiza(), BalanceteZovran::Fim::Concluido);
            ImpressaoBalancete p(db->cn(), b);
            p.pastaD = dir.path() + u'/';
            report::Report r;
            p.visualiza = [&](const report::Report& x) { r = x; };
            ASSERT_EQ(p.imprime(), ImpressaoBalancete::Fim::Concluido);
            EXPECT_EQ(r.titleAside, QString::fromUtf8(s.mes));
        }
}
