// The commitment kinds 28 (issued) and 29 (liquidated) over a real embedded database: the records
// and staged rows of January and of a clean March, the records of a row with an empty column, each
// check's exact lines given a journal entry that breaks it, the closing-detail block, the joint
// run's order, and the part files of the driver validated against the court's schemas.
#include <gtest/gtest.h>

#include <QFile>

#include "MunicipioEmpenhosEmitidos.h"
#include "LogCorrentes.h"
#include "MunicipioCorrentes.h"
#include "platform/db/Errors.h"
#include "platform/xmlsafe/XmlSafe.h"

using namespace zovran;
using zovran::test::ExecucaoCorrentes;
using zovran::test::kAsteriscos;
using zovran::test::kHifens;
using zovran::test::kIguais;
using zovran::test::MunicipioEmpenhosEmitidos;

namespace {

// The values of an item's leaves joined by ";".
QString valores(const QStringList& item) {
    QStringList v;
    for (const QString& c : item) v << c.mid(c.indexOf(u'=') + 1);
    return v.join(u';');
}

QStringList valores(const std::vector<QStringList>& itens) {
    QStringList r;
    for (const QStringList& i : itens) r << valores(i);
    return r;
}

// The paths of an item's leaves.
QStringList caminhos(const QStringList& item) {
    QStringList r;
    for (const QString& c : item) r << c.left(c.indexOf(u'='));
    return r;
}

// The staged rows of an entity and month, by CODIGO, their columns from ENTIDADE_TULK on joined by
// "|" (null: empty).
QStringList gravadas(MunicipioEmpenhosEmitidos& m, const char* tabela, const char* mes, int entidade = 1) {
    QStringList r;
    for (const db::Row& row :
         db::query(m.cn(),
                   QStringLiteral("SELECT * FROM %1 WHERE MES = ? AND EXERC = '2015' AND ENTIDADE_TULK = ? "
                                  "ORDER BY CODIGO")
                       .arg(QString::fromLatin1(tabela)),
                   {QString::fromLatin1(mes), entidade})) {
        QStringList c;
        // Every column after CODIGO, in the table's order (CONTA_ANTERIOR, after the account, stays
        // empty outside a load of the previous exercise).
        for (int k = 1; k < row.size(); ++k) c << row.value(k).toTrimmed();
        r << c.join(u'|');
    }
    return r;
}

const char* tabela(int tipo) { return tipo == 28 ? "QVL_CCR_EMPENHOEMITIDO" : "QVL_CCR_LIQUIDACAOEMPENHO"; }
const char* elemento(int tipo) { return tipo == 28 ? "EmpenhoEmitido" : "LiquidacaoEmpenho"; }

// January of both kinds stored, as a user runs it: March then compares with it.
void janeiro(test::Municipio& m) { ExecucaoCorrentes(m, 1).gera({28, 29}); }

}  // namespace

// January (the opening of 1 January is the opening balance, the month's movement is the period
// less it) and March after January: every element of each kind's items in order, their values in
// the database's order of the keys, the staged rows, no line in the error log. The same
// commitment in a second executing unit is a record of its own; the entry's own budget and
// executing units stand over the organ and unit tables.
TEST(TiposEmpenhosEmitidos, JanuaryAndCleanMarchGiveEachKindsRecords) {
    const QStringList caminhos28{
        "EntidadeOrcamentaria/gen:Orgao",    "EntidadeOrcamentaria/gen:UO",  "EntidadeOrcamentaria/gen:UE",
        "NumeroEmpenho/gen:Numero",          "NumeroEmpenho/gen:Ano",        "ContaContabil",
        "MovimentoContabil/SaldoInicial",    "MovimentoContabil/NatInicial", "MovimentoContabil/MovimentoCredito",
        "MovimentoContabil/MovimentoDebito", "MovimentoContabil/SaldoFinal", "MovimentoContabil/NatFinal"};
    QStringList caminhos29 = caminhos28;
    caminhos29.insert(5, QStringLiteral("DataLiquidacao"));
    struct Caso {
        int mes;
        int tipo;
        QStringList itens;   // Orgao;UO;UE;Numero;Ano;(data;)conta;SI;NI;MC;MD;SF;NF
        QStringList linhas;  // staged: TULK|ZOVRAN|MES|EXERC|ORGAO|UO|UE|NUMERO|ANO|(DATA|)CONTA|SI|NI|MC|MD|SF|NF
    };
    const Caso casos[] = {
        {1,
         28,
         {"101;11;111;12;2015;622130501;0,00;C;300,00;0,00;300,00;C",
          "101;11;111;5;2014;622130501;1000,00;C;0,00;0,00;1000,00;C"},
         {"1|101|01|2015|101|11|111|12|2015|622130501||0.00|C|300.00|0.00|300.00|C",
          "1|101|01|2015|101|11|111|5|2014|622130501||1000.00|C|0.00|0.00|1000.00|C"}},
        {1,
         29,
         {"101;11;111;12;2015;2015-01-25;622130601;0,00;C;120,00;0,00;120,00;C",
          "101;11;111;5;2014;2014-12-15;622130601;600,00;C;0,00;0,00;600,00;C"},
         {"1|101|01|2015|101|11|111|12|2015|2015-01-25|622130601||0.00|C|120.00|0.00|120.00|C",
          "1|101|01|2015|101|11|111|5|2014|2014-12-15|622130601||600.00|C|0.00|0.00|600.00|C"}},
        {3,
         28,
         {"101;11;111;12;2015;622130501;300,00;C;0,00;50,00;250,00;C",
          "101;11;112;12;2015;622130501;0,00;C;60,00;0,00;60,00;C",
          "101;12;121;20;2015;622130501;0,00;C;700,00;0,00;700,00;C",
          "101;11;111;25;2015;622130501;0,00;C;500,00;0,00;500,00;C",
          "101;11;111;5;2014;622130501;1000,00;C;0,00;200,00;800,00;C"},
         {"1|101|03|2015|101|11|111|12|2015|622130501||300.00|C|0.00|50.00|250.00|C",
          "1|101|03|2015|101|11|112|12|2015|622130501||0.00|C|60.00|0.00|60.00|C",
          "1|101|03|2015|101|12|121|20|2015|622130501||0.00|C|700.00|0.00|700.00|C",
          "1|101|03|2015|101|11|111|25|2015|622130501||0.00|C|500.00|0.00|500.00|C",
          "1|101|03|2015|101|11|111|5|2014|622130501||1000.00|C|0.00|200.00|800.00|C"}},
        {3,
         29,
         {"101;11;111;12;2015;2015-01-25;622130601;120,00;C;30,00;0,00;150,00;C",
          "101;11;111;25;2015;2015-03-12;622130601;0,00;C;400,00;0,00;400,00;C",
          "101;11;111;25;2015;2015-03-20;622130601;0,00;C;100,00;0,00;100,00;C",
          "101;11;111;5;2014;2014-12-15;622130601;600,00;C;0,00;100,00;500,00;C"},
         {"1|101|03|2015|101|11|111|12|2015|2015-01-25|622130601||120.00|C|30.00|0.00|150.00|C",
          "1|101|03|2015|101|11|111|25|2015|2015-03-12|622130601||0.00|C|400.00|0.00|400.00|C",
          "1|101|03|2015|101|11|111|25|2015|2015-03-20|622130601||0.00|C|100.00|0.00|100.00|C",
          "1|101|03|2015|101|11|111|5|2014|2014-12-15|622130601||600.00|C|0.00|100.00|500.00|C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(elemento(c.tipo)) + " month " + std::to_string(c.mes));
        MunicipioEmpenhosEmitidos m;
        if (c.mes == 3) janeiro(m);
        ExecucaoCorrentes r(m, c.mes);
        r.gera({c.tipo});
        const auto itens = r.itens(elemento(c.tipo));
        ASSERT_FALSE(itens.empty());
        EXPECT_EQ(caminhos(itens.front()), c.tipo == 28 ? caminhos28 : caminhos29);
        EXPECT_EQ(valores(itens), c.itens);
        EXPECT_EQ(gravadas(m, tabela(c.tipo), c.mes == 1 ? "01" : "03"), c.linhas);
        EXPECT_TRUE(r.erros().isEmpty()) << r.erros().join(u'\n').toStdString();
        ASSERT_EQ(r.run->logArquivos().size(), 1u);
        EXPECT_EQ(r.run->logArquivos().front().descricao,
                  c.tipo == 28 ? QStringLiteral("(28)EmpenhoEmitido") : QStringLiteral("(29)LiquidacaoEmpenho"));
        EXPECT_EQ(r.run->logArquivos().front().estado, monthly::Gerado);
    }
}

// Commitment 25/2015, issued and liquidated on 12 and 20 March: one issued record for the month,
// one liquidated record per liquidation date.
TEST(TiposEmpenhosEmitidos, TwoLiquidationDatesOfOneCommitment) {
    MunicipioEmpenhosEmitidos m;
    ExecucaoCorrentes r(m, 3);
    r.gera({28, 29});
    const auto doEmpenho = [&](int tipo) {
        QStringList r2;
        for (const QStringList& item : r.itens(elemento(tipo)))
            if (item.contains(QStringLiteral("NumeroEmpenho/gen:Numero=25"))) r2 << valores(item);
        return r2;
    };
    EXPECT_EQ(doEmpenho(28), QStringList{"101;11;111;25;2015;622130501;0,00;C;500,00;0,00;500,00;C"});
    EXPECT_EQ(doEmpenho(29), (QStringList{"101;11;111;25;2015;2015-03-12;622130601;0,00;C;400,00;0,00;400,00;C",
                                          "101;11;111;25;2015;2015-03-20;622130601;0,00;C;100,00;0,00;100,00;C"}));
}

// A row whose organ, budget unit, executing unit, number or date was left empty is staged with
// the column empty and written: 0 in the integer elements, an empty text in the others.
TEST(TiposEmpenhosEmitidos, RecordsWithAnEmptyColumnAreStillWritten) {
    MunicipioEmpenhosEmitidos m(
        "UPDATE CONDIA_TCE SET CODLO = '019999' WHERE ID IN (2805, 2806);"
        "UPDATE CONDIA_TCE SET NDOC = ' ' WHERE ID = 2808;"
        "UPDATE CONDIA_TCE SET DATA_XML = NULL WHERE ID = 2855;"
        "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 2;");
    ExecucaoCorrentes r(m, 3);
    r.gera({28, 29});
    const QStringList emitidos = valores(r.itens("EmpenhoEmitido"));
    EXPECT_TRUE(emitidos.contains("101;0;0;25;2015;622130501;0,00;C;500,00;0,00;500,00;C"))
        << emitidos.join(u'\n').toStdString();
    EXPECT_TRUE(emitidos.contains("101;11;112;;2015;622130501;0,00;C;60,00;0,00;60,00;C"))
        << emitidos.join(u'\n').toStdString();
    const QStringList liquidados = valores(r.itens("LiquidacaoEmpenho"));
    EXPECT_TRUE(liquidados.contains("101;11;111;25;2015;;622130601;0,00;C;100,00;0,00;100,00;C"))
        << liquidados.join(u'\n').toStdString();
    const QStringList linhas = gravadas(m, "QVL_CCR_EMPENHOEMITIDO", "03");
    EXPECT_TRUE(linhas.contains("1|101|03|2015|101|||25|2015|622130501||0.00|C|500.00|0.00|500.00|C"))
        << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains("1|101|03|2015|101|11|112||2015|622130501||0.00|C|60.00|0.00|60.00|C"));
    EXPECT_TRUE(gravadas(m, "QVL_CCR_LIQUIDACAOEMPENHO", "03")
                    .contains("1|101|03|2015|101|11|111|25|2015||622130601||0.00|C|100.00|0.00|100.00|C"));

    // The chamber without court code: its organ 0, its entity's court code 0.
    ExecucaoCorrentes camara(m, 3, QStringLiteral("2"));
    camara.gera({28});
    EXPECT_EQ(valores(camara.itens("EmpenhoEmitido")),
              QStringList{"0;21;211;3;2015;622130501;0,00;C;80,00;0,00;80,00;C"});
    EXPECT_EQ(gravadas(m, "QVL_CCR_EMPENHOEMITIDO", "03", 2),
              QStringList{"2|0|03|2015||21|211|3|2015|622130501||0.00|C|80.00|0.00|80.00|C"});
}

namespace {

// A check and the lines it prints.
struct Verificacao {
    const char* nome;
    QString sql;  // applied after January is stored (when it is)
    int tipo;
    QStringList linhas;  // in this order among the error log's lines
    bool exato = false;  // the whole error log
    int mes = 3;
    bool anteriores = true;  // January of both kinds stored first
};

// Runs each case on a municipality of its own and finds its lines, in order, in the error log; the
// kind's file-log row ends in error.
void confere(const std::vector<Verificacao>& casos) {
    for (const Verificacao& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioEmpenhosEmitidos m(c.mes >= 13 ? QString::fromUtf8(test::kEncerramentoSql) : QString());
        if (c.anteriores) janeiro(m);
        if (!c.sql.isEmpty()) m.sqlScript(c.sql);
        test::verificaTipo(m, c.mes, c.tipo, c.linhas, c.exato);
    }
}

QString naoPodeSerVazio(const char* prefixo, const char* coluna) {
    return QString::fromUtf8(prefixo) + QStringLiteral("CAMPO \"") + QString::fromUtf8(coluna) +
           QStringLiteral("\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!");
}

QString semCodigo(const char* prefixo, const char* onde) {
    return QString::fromUtf8(prefixo) + QStringLiteral("CAMPO \"COD. ZOVRAN\" DA ") + QString::fromUtf8(onde) +
           QStringLiteral(" NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!");
}

constexpr const char* k28 = "(28)EMPENHOEMITIDO - ERRO: ";
constexpr const char* k28Empenho = "(28)EMPENHOEMITIDO  - ERRO: ";
constexpr const char* k29 = "(29)LIQUIDAÇÃOEMPENHO - ERRO: ";

const char* const kCampoUO = "**Campo Unidade Orçamentária (UO) não pode ser vazio";
const char* const kCampoUE = "**Campo Unidade Executora (UE) não pode ser vazio";
const char* const kCampoNDOC = "**Campo Número do Empenho (NDOC) não pode ser vazio";
const char* const kCampoAno = "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio";
const char* const kCampoData = "**Campo Data de Liquidação (DATA_XML) não pode ser vazio";

QString lancamento(const char* evento, const char* grupo, int controle) {
    return QStringLiteral("TIPO DE LANÇAMENTO: LANÇAMENTO DE ROTINA MENSAL -- EVENTO: %1 -- GRUPO: %2 -- CONTROLE: %3")
        .arg(QString::fromLatin1(evento), QString::fromLatin1(grupo))
        .arg(controle);
}

}  // namespace

// The empty-field check's block and the staging pass's row errors, each with its exact lines.
TEST(TiposEmpenhosEmitidos, EachFieldCheckPrintsItsLines) {
    confere({
        {"issued without number and year: the block, then the lines with two blanks",
         "UPDATE CONDIA_TCE SET NDOC = NULL, ANO_DOC = NULL WHERE ID = 2806;",
         28,
         {kIguais, "ERRO TAG: (28)EMPENHOEMITIDO", "", "", lancamento("5.2.2.3", "E", 2806), "HISTÓRICO: REFORCO",
          kHifens, kCampoNDOC, kCampoAno, kIguais, naoPodeSerVazio(k28Empenho, "NDOC"),
          naoPodeSerVazio(k28Empenho, "ANO_DOC")},
         true},
        {"issued in an unknown budget location with its own executing unit: the budget unit alone",
         "UPDATE CONDIA_TCE SET CODLO = '019999' WHERE ID = 2808;",
         28,
         {kIguais, "ERRO TAG: (28)EMPENHOEMITIDO", "", "", lancamento("5.2.2.1", "E", 2808), "HISTÓRICO: EMPENHO",
          kHifens, kCampoUO, kIguais, semCodigo(k28, "UNIDADE ORÇAMENTÁRIA")},
         true},
        {"issued by an entity without court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 1;",
         28,
         {"ERRO TAG: (28)EMPENHOEMITIDO", lancamento("5.2.2.2", "E", 2803), "HISTÓRICO: ANULACAO PARCIAL", kHifens,
          "**Campo Orgão (UG) não pode ser vazio", kIguais, semCodigo(k28, "ENTIDADE 1")}},
        {"issued with a blank number: no block, its row staged with the line",
         "UPDATE CONDIA_TCE SET NDOC = ' ' WHERE ID = 2808;",
         28,
         {naoPodeSerVazio(k28Empenho, "NDOC")},
         true},
        {"liquidated without any of its fields: the block in the kind's order, the row errors in the table's",
         "UPDATE CONDIA_TCE SET CODLO = '019999', DATA_XML = NULL, NDOC = NULL, ANO_DOC = NULL WHERE ID = 2854;",
         29,
         {kIguais, "ERRO TAG: (29)LIQUIDACAOEMPENHO", "", "", lancamento("6.2.2.1", "L", 2854), "HISTÓRICO: LIQUIDACAO",
          kHifens, kCampoUO, kCampoUE, kCampoData, kCampoNDOC, kCampoAno, kIguais,
          semCodigo(k29, "UNIDADE ORÇAMENTÁRIA"), semCodigo(k29, "UNIDADE EXECUTORA"), naoPodeSerVazio(k29, "NDOC"),
          naoPodeSerVazio(k29, "ANO_DOC"), naoPodeSerVazio(k29, "DATA_XML")},
         true},
        {"liquidated with a blank number and no date: listed for the date, with both lines",
         "UPDATE CONDIA_TCE SET NDOC = ' ', DATA_XML = NULL WHERE ID = 2855;",
         29,
         {kIguais, "ERRO TAG: (29)LIQUIDACAOEMPENHO", "", "", lancamento("6.2.2.1", "L", 2855), "HISTÓRICO: LIQUIDACAO",
          kHifens, kCampoData, kCampoNDOC, kIguais, naoPodeSerVazio(k29, "NDOC"), naoPodeSerVazio(k29, "DATA_XML")},
         true},
        {"liquidated by an entity without court code",
         "UPDATE TABEMPRESA SET CODZOVRAN = NULL WHERE EMPRESA = 1;",
         29,
         {"ERRO TAG: (29)LIQUIDACAOEMPENHO", "**Campo Orgão (UG) não pode ser vazio", semCodigo(k29, "ENTIDADE 1")}},
    });
}

// The balance checks: the inverted balance (kind 29 with its guidance by month), the earlier month
// not found or different, and the failed save.
TEST(TiposEmpenhosEmitidos, EachBalanceCheckPrintsItsLine) {
    const auto solucao = [](const char* lancamento) {
        return QStringLiteral(
                   "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO %1 > VERIFICAÇÃO E "
                   "AJUSTE DE SALDOS <VENCIMENTO DE EMPENHO>\" E EFETUE OS DEVIDOS ACERTOS")
            .arg(QString::fromLatin1(lancamento));
    };
    const QString invertido29 = QStringLiteral(
        "LIQUIDACAOEMPENHO(29): EMPENHO >= NUMERO: 25/2015, ORGÃO: 101, UO: 11, UE: 111, DATA LIQUIDAÇÃO: 2015-03-12, "
        "CONTA CONTABIL: 622130601, ENTIDADE TULK: 1 COM SALDO FINAL DE 50,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!");
    // A debit of 450 on the liquidation of 12 March (a credit of 400), on the date and of the type given.
    const auto estorno = [](const char* data, int ie) {
        return QStringLiteral(
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML) "
                   "VALUES (2857, 1, '%1', '622130601', %2, 450.00, 0, '010101', '25', '2015', '2015-03-12');")
            .arg(QString::fromLatin1(data))
            .arg(ie);
    };
    confere({
        {"issued inverted: the stars alone",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML) "
         "VALUES (2809, 1, '2015-03-18', '622130501', 4, 900.00, 0, '010101', '12', '121', '20', '2015', "
         "'2015-03-18');",
         28,
         {"EMPENHOEMITIDO(28): EMPENHO >= NUMERO: 20/2015, ORGÃO: 101, UO: 12, UE: 121, CONTA CONTABIL: 622130501, "
          "ENTIDADE TULK: 1 COM SALDO FINAL DE 200,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""},
         true},
        {"liquidated inverted in March: the routine's guidance",
         estorno("2015-03-28", 4),
         29,
         {invertido29, solucao("ROTINA"), kAsteriscos, "", ""},
         true},
        {"liquidated inverted in month 13: the closing's guidance",
         estorno("2015-12-31", 33),
         29,
         {invertido29, solucao("FINAL"), kAsteriscos, "", ""},
         false,
         13},
        {"liquidated inverted in month 14: the closing's guidance",
         estorno("2015-12-31", 33),
         29,
         {invertido29, solucao("FINAL"), kAsteriscos, "", ""},
         false,
         14},
        {"issued not stored before",
         "",
         28,
         {"EMPENHOEMITIDO(28): EMPENHO >= NUMERO: 12/2015, ORGÃO: 101, UO: 11, UE: 111, CONTA CONTABIL: 622130501, "
          "ENTIDADE TULK: 1 COM SALDO DE 300,00 E NÃO ENCONTRANDO NO XML ANTERIOR!",
          "EMPENHOEMITIDO(28): EMPENHO >= NUMERO: 5/2014, ORGÃO: 101, UO: 11, UE: 111, CONTA CONTABIL: 622130501, "
          "ENTIDADE TULK: 1 COM SALDO DE 1000,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         true,
         3,
         false},
        {"liquidated not stored before",
         "",
         29,
         {"LIQUIDACAOEMPENHO(29): EMPENHO >= NUMERO: 12/2015, ORGÃO: 101, UO: 11, UE: 111, DATA LIQUIDAÇÃO: "
          "2015-01-25, CONTA CONTABIL: 622130601, ENTIDADE TULK: 1 COM SALDO DE 120,00 E NÃO ENCONTRANDO NO XML "
          "ANTERIOR!",
          "LIQUIDACAOEMPENHO(29): EMPENHO >= NUMERO: 5/2014, ORGÃO: 101, UO: 11, UE: 111, DATA LIQUIDAÇÃO: "
          "2014-12-15, CONTA CONTABIL: 622130601, ENTIDADE TULK: 1 COM SALDO DE 600,00 E NÃO ENCONTRANDO NO XML "
          "ANTERIOR!"},
         true,
         3,
         false},
        {"issued differs from the month stored",
         "UPDATE QVL_CCR_EMPENHOEMITIDO SET SALDOFINAL = 299 WHERE MES = '01' AND NUMEROEMPENHO = '12';",
         28,
         {"EMPENHOEMITIDO(28): SALDO DO XML ANTERIOR (299,00) DIFERENTE DO SALDO DO DIÁRIO (300,00) PARA O EMPENHO >= "
          "NUMERO: 12/2015, ORGÃO: 101, UO: 11, UE: 111, CONTA CONTABIL: 622130501, ENTIDADE TULK: 1!"},
         true},
        {"liquidated differs from the month stored",
         "UPDATE QVL_CCR_LIQUIDACAOEMPENHO SET SALDOFINAL = 599.99 WHERE MES = '01' AND NUMEROEMPENHO = '5';",
         29,
         {"LIQUIDACAOEMPENHO(29): SALDO DO XML ANTERIOR (599,99) DIFERENTE DO SALDO DO DIÁRIO (600,00) PARA O "
          "EMPENHO >= NUMERO: 5/2014, ORGÃO: 101, UO: 11, UE: 111, DATA LIQUIDAÇÃO: 2014-12-15, CONTA CONTABIL: "
          "622130601, ENTIDADE TULK: 1!"},
         true},
        {"issued save refused",
         "ALTER TABLE QVL_CCR_EMPENHOEMITIDO ADD CONSTRAINT CK_TESTE CHECK (NUMEROEMPENHO <> '20');",
         28,
         {"EMPENHOEMITIDO(28): ERRO AO GRAVAR A TABELA DE EMPENHO EMITIDO (QVL_CCR_EMPENHOEMITIDO)!"}},
        {"liquidated save refused",
         "ALTER TABLE QVL_CCR_LIQUIDACAOEMPENHO ADD CONSTRAINT CK_TESTE CHECK (DATALIQUIDACAO <> '2015-03-20');",
         29,
         {"LIQUIDACAOEMPENHO(29): ERRO AO GRAVAR A TABELA DE LIQUIDAÇÃO DE EMPENHO (QVL_CCR_LIQUIDACAOEMPENHO)!"}},
    });
}

// Month 13: an account of the kind whose total is zero while its commitments are not gives the
// detail block, one line per commitment (kind 29: and liquidation date), and the SOLUÇÃO line with
// its two bare carriage returns.
TEST(TiposEmpenhosEmitidos, ClosingDetailBlockOfAZeroTotalAccount) {
    struct Caso {
        int tipo;
        const char* conta;
        const char* tag;
        QStringList detalhe;
    };
    const Caso casos[] = {
        {28,
         "622130502",
         "ERRO TAG: (28)EMPENHOEMITIDO ",
         {"CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 622130502; EMPENHO: 30; ANO: 2015; ORGÃO.: 101; UO: 11; UE: 111 == "
          "SALDO: -70,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 622130502; EMPENHO: 31; ANO: 2015; ORGÃO.: 101; UO: 11; UE: 111 == "
          "SALDO: 70,00"}},
        {29,
         "622130602",
         "ERRO TAG: (29)LIQUIDACAOEMPENHO ",
         {"CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 622130602; EMPENHO: 30; ANO: 2015; ORGÃO.: 101; UO: 11; UE: 111; "
          "DATA: 2015-03-02 == SALDO: -70,00",
          "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 622130602; EMPENHO: 31; ANO: 2015; ORGÃO.: 101; UO: 11; UE: 111; "
          "DATA: 2015-12-31 == SALDO: 70,00"}},
    };
    const QString solucao =
        QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ") + u'\r' +
        QStringLiteral("EM SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" ") + u'\r' +
        QStringLiteral("E EFETUE OS ACERTOS");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        // Commitment 30 credited in March, commitment 31 debited as much at the closing.
        const auto entrada = [&](int id, const char* data, int ie, int debito, int credito, int numero) {
            return QStringLiteral(
                       "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, "
                       "DATA_XML) VALUES (%1, 1, '%2', '%3', %4, %5, %6, '010101', '%7', '2015', '%2');")
                .arg(id)
                .arg(QString::fromLatin1(data), QString::fromLatin1(c.conta))
                .arg(ie)
                .arg(debito)
                .arg(credito)
                .arg(numero);
        };
        MunicipioEmpenhosEmitidos m(QString::fromUtf8(test::kEncerramentoSql) +
                                    entrada(2811, "2015-03-02", 4, 0, 70, 30) +
                                    entrada(2812, "2015-12-31", 33, 70, 0, 31));
        ExecucaoCorrentes r(m, 13);
        r.gera({c.tipo});
        QStringList esperado{"", kIguais, c.tag, "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ", ""};
        esperado << c.detalhe << "" << solucao << kIguais << "";
        const qsizetype inicio = r.erros().indexOf(c.tag) - 2;
        ASSERT_GE(inicio, 0) << r.erros().join(u'\n').toStdString();
        EXPECT_EQ(r.erros().mid(inicio, esperado.size()), esperado);
    }
}

// A journal value that is not a whole number (a budget unit) ends the kind with the conversion
// failure (the driver's handler reports it).
TEST(TiposEmpenhosEmitidos, BudgetUnitThatIsNoNumberEndsTheKind) {
    for (const auto& [tipo, id] : {std::pair{28, 2803}, std::pair{29, 2853}}) {
        SCOPED_TRACE(tipo);
        MunicipioEmpenhosEmitidos m(QStringLiteral("UPDATE CONDIA_TCE SET UO = 'AB' WHERE ID = %1;").arg(id));
        ExecucaoCorrentes r(m, 3);
        EXPECT_THROW(r.gera({tipo}), db::ConvertError);
    }
}

// The joint run writes every entity's staged rows of the month in CODIGO order (the chamber's,
// staged first, before the city hall's); an isolated run only the selected entity's.
TEST(TiposEmpenhosEmitidos, JointRunWritesEveryEntitysRowsInCodigoOrder) {
    for (int tipo : {28, 29}) {
        SCOPED_TRACE(tipo);
        MunicipioEmpenhosEmitidos m;
        ExecucaoCorrentes(m, 3, QStringLiteral("2")).gera({tipo});
        const auto orgaos = [&](const ExecucaoCorrentes& r) {
            QStringList o;
            for (const QStringList& item : r.itens(elemento(tipo))) o << item.front();
            return o;
        };
        const QString cidade = QStringLiteral("EntidadeOrcamentaria/gen:Orgao=101");
        const QString camara = QStringLiteral("EntidadeOrcamentaria/gen:Orgao=202");
        const qsizetype n = tipo == 28 ? 5 : 4;
        {
            ExecucaoCorrentes isolado(m, 3);
            isolado.gera({tipo});
            EXPECT_EQ(orgaos(isolado), QStringList(n, cidade));
        }
        ExecucaoCorrentes conjunto(m, 3, QStringLiteral("1"), 1);
        conjunto.gera({tipo});
        EXPECT_EQ(orgaos(conjunto), QStringList{camara} + QStringList(n, cidade));
    }
}

// The driver's part 6 and part 7 files of March and of month 14 (the records renamed) after the
// months before were stored: no error, the kinds' records, valid against the court's schema.
TEST(TiposEmpenhosEmitidos, DriverPartFilesAreValid) {
    struct Caso {
        int mes;
        int parte;
        const char* xsd;
        const char* registro;
        int registros;
    };
    const Caso casos[] = {
        {3, 6, "ZOVRAN_CONTASCORRENTES_2015_A.XSD", "<EmpenhoEmitido>", 5},
        {3, 7, "ZOVRAN_CONTASCORRENTES_2015_A.XSD", "<LiquidacaoEmpenho>", 4},
        {14, 6, "ZOVRAN_CONTASCORRENTES_14_2015_A.XSD", "<EmpenhoEmitido_14>", 5},
        {14, 7, "ZOVRAN_CONTASCORRENTES_14_2015_A.XSD", "<LiquidacaoEmpenho_14>", 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + " part " + std::to_string(c.parte));
        test::MunicipioCorrentes m(
            test::MontagemMunicipio().sql(test::kEmpenhosEmitidosSql).sql(test::kEncerramentoSql));
        msg::RecordingSink caixas;
        msg::ScopedSink guarda(caixas);
        janeiro(m);
        if (c.mes == 14) ExecucaoCorrentes(m, 3).gera({28, 29});
        auto r = m.corrente(c.mes, test::soParte(c.parte));
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join(u'\n').toStdString();
        ASSERT_EQ(r->arquivosGerados().size(), 1);
        const QString arquivo = r->arquivosGerados().front();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QString::fromLatin1(c.registro)), c.registros);

        const QString pasta = test::fixturePath("xsd");
        QString erro;
        auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/" + c.xsd, pasta, &erro);
        ASSERT_TRUE(schema) << erro.toStdString();
        const auto v = xmlsafe::validateFile(arquivo, *schema);
        EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
    }
}
