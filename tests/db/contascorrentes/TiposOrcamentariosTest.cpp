// Kinds 3 to 9 run by the contas-correntes driver over a real embedded database: each check's line
// given a fixture row that breaks it, kind 4's rewrite of the journal's revenue codes, kind 9's
// records without bidding, the entries of a unit missing from the entity table, and the
// conversions that end the run.
#include <gtest/gtest.h>

#include <QFile>

#include "ExecucaoCorrentes.h"
#include "MunicipioOrcamentarios.h"
#include "core/contascorrentes/Motor.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "platform/db/StatementCounter.h"

#include <algorithm>

using namespace zovran;
using zovran::test::MunicipioOrcamentarios;
using Resultado = zovran::monthly::MonthlyRun::Resultado;

namespace {

// A kind-9 entry of March on the fixture's classification: ID, NDOC, LICIT, NUMLIC, REGIMEDESPESA,
// CDCATEC, DATAE and amount vary.
QString empenho(int id, const char* ndoc, const char* licit, const char* numlic, const char* regime = "'1'",
                const char* catec = "3.3.90.39.00", const char* data = "2015-03-12", const char* valor = "50.00") {
    // The single-argument call fills %1 in both places, ID and SEQUENCIA, and the second call
    // fills %2 to %8 in one pass. LICIT, NUMLIC and REGIMEDESPESA stand without quotes in the
    // text, so a caller passes "'6'" with its own quotes or NULL bare. DATA_XML stays at 12 March
    // whatever DATAE is, so an entry moved to February still belongs to the same commitment.
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDSUBFUNCAO, "
               "CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, NDOC, ANO_DOC, TPEM_NDOC, "
               "REGIMEDESPESA, LICIT, NUMLIC, FORN_TIPO, FORN_IDENT, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (%1, 1, "
               "'%7', '522920101', 4, %8, 0, '010101', '04', '122', '0001', '2001', '%6', '1', '110', '000', "
               "'2015-03-12', '%2', '2015', '3', %5, %3, %4, '2', '12345678909', %1, '6.2.0.1', 'C', 'EMPENHO');")
        .arg(id)
        .arg(QLatin1String(ndoc), QLatin1String(licit), QLatin1String(numlic), QLatin1String(regime),
             QLatin1String(catec), QLatin1String(data), QLatin1String(valor));
}

// A kind-8 entry: ID, date, amounts, act number and type.
QString alteracao(int id, const char* data, const char* debito, const char* credito, const char* ato,
                  const char* tipo) {
    // As in empenho, %1 serves both ID and SEQUENCIA. Every value but the two amounts is quoted
    // here, so callers pass plain text and cannot pass NULL. DATA_XML is fixed at 10 February,
    // which is why entries of different months with the same act number and type fall on one act.
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDSUBFUNCAO, "
               "CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO, "
               "SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (%1, 1, '%2', '522120101', 4, %3, %4, '010101', '04', '122', "
               "'0001', '2001', '3.3.90.39.00', '1', '110', '000', '2015-02-10', '%5', '%6', %1, '5.2.1.1', 'C', "
               "'CREDITO');")
        .arg(id)
        .arg(QLatin1String(data), QLatin1String(debito), QLatin1String(credito), QLatin1String(ato),
             QLatin1String(tipo));
}

// The act of 10 February, moved in February and again in March.
const QString kAtoDeFevereiro =
    alteracao(353, "2015-02-10", "80.00", "0", "11", "2") + alteracao(354, "2015-03-10", "20.00", "0", "11", "2");

// Commitment 16 without bidding moved in February under two bidding numbers the record does not carry.
const QString kEmpenho16EmFevereiro =
    empenho(365, "16", "'6'", "'1/2015'", "'1'", "3.3.90.39.00", "2015-02-10") +
    empenho(366, "16", "'6'", "'2/2015'", "'1'", "3.3.90.39.00", "2015-02-11", "25.00");

// What the last month of a gera call left behind. Earlier months are overwritten, so a test sees
// their effect just through the rows they stored in the database.
struct Geracao {
    // A month that ends badly before the last one does not show here.
    Resultado resultado;
    QStringList erros;
    // Raw bytes of the first file the run reports, empty when it reports none or the file cannot
    // be opened.
    QByteArray xml;
};

// Runs the months in order, with `entre` executed before the last; part 1 or 2 of each.
Geracao gera(MunicipioOrcamentarios& m, const std::vector<int>& meses, int parte, const QString& entre = {}) {
    // Value initialisation gives the result a defined value even for an empty list of months, when
    // the loop body never runs.
    Geracao g{};
    for (size_t k = 0; k < meses.size(); ++k) {
        // With one month the script runs before that month; with {2, 3} it runs after February has
        // stored its rows and before March reads them, which is how the cases tamper with the
        // earlier month.
        if (k + 1 == meses.size() && !entre.isEmpty()) m.sqlScript(entre);
        msg::RecordingSink rec;
        // The sink is declared before its guard and the run after both, so destruction goes run,
        // guard, sink, and the sink outlives whatever still refers to it.
        msg::ScopedSink guarda(rec);
        auto r = m.corrente(meses[k], test::soParte(parte));
        g.resultado = r->gera();
        g.erros = r->logErros();
        // value(0) gives an empty string for an empty list where an index would fail, and the read
        // below tests for it.
        const QString arquivo = r->arquivosGerados().value(0);
        QFile f(arquivo);
        // The assignment also clears what an earlier month read, so a last month without a file
        // cannot be judged by February's text.
        g.xml = !arquivo.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return g;
}

// The opening part of the identification that the expected lines of kinds 7, 8 and 9 share. It
// corresponds to the classification that empenho and alteracao write into their entries, so
// changing those columns means changing this text too.
const char* const kOrcamento = "ORGÃO: 101, UO: 11, UE: 111, FUNÇÃO: 04, SUBFUNÇÃO: 122, PROGRAMA: 0001, AÇÃO: 2001";

QString linha(const char* a, const char* b = "", const char* c = "") {
    return QString::fromUtf8(a) + QString::fromUtf8(b) + QString::fromUtf8(c);
}

}  // namespace

// Each case gets a database of its own built from the fixture plus its rows, so a case can update
// or delete shared rows without touching the next. Expected lines are compared whole, unwanted
// ones by their beginning, and file texts as byte substrings.
TEST(TiposOrcamentarios, EachCheckPrintsItsLineGivenARowThatBreaksIt) {
    // Run ahead of a case's own rows, this script switches on the longer identifications: with it
    // kind 7 names the classification and the application code, without it neither, and kind 8
    // gains the application code.
    const QString ligadas = QString::fromUtf8(test::kChavesLigadasSql);
    const QString dotacao7 = QString::fromUtf8(kOrcamento);
    struct Caso {
        const char* nome;
        // Left empty when the fixture alone already breaks the check, as with the 500,00 opening
        // balance of kind 3 that no earlier month holds.
        QString sql;             // fixture rows
        // {3} alone leaves March with no stored February rows, so an opening balance is reported
        // as not found. {2, 3} stores February first and lets March compare against it.
        std::vector<int> meses;  // run in order
        // The cases of kinds 3 to 8 run part 1 and those of kind 9 run part 2.
        int parte;
        // Works on what February stored. For example, the act's entry of 10 February gives March
        // an opening of 80,00; setting the stored SALDOFINAL to 1 turns a match into the
        // difference line (1,00) against (80,00). The 20.00 of March is movement and does not
        // enter that comparison.
        QString entre;                // before the last month
        // Matched by equality, so punctuation, accents and trailing blanks count: the tag line of
        // kind 3 ends in a blank while those of kinds 7, 8 and 9 do not.
        QStringList linhas;           // lines of the error log
        // A beginning given here must not also begin a line expected above. The tag line of kind 7
        // is expected without a trailing blank and listed here with one, which pins the exact
        // form.
        QStringList ausentes;         // beginnings no line has
        // Searched in the file as it was written, so tags carry their prefix and attributes their
        // quotes exactly as they appear there.
        QList<QByteArray> noArquivo;  // texts of the last month's file
    };
    // The two totals cases of kind 9 share one register. Untouched it sums to 1.000,00; setting
    // VADEM of record 2 to 934.56 gives 1.234,56, so that record held 700,00 before. Deleting the
    // journal's entries from March on leaves 0,00 against 1.000,00, and the comparison is still
    // printed. In the null-part case the opening of 75,00 is 50.00 plus 25.00 from the two
    // February entries of commitment 16.
    const std::vector<Caso> casos = {
        {"kind 3: a blank type and a null document",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT, SEQUENCIA, EVENTO, "
         "GRUPO, DISCRI) VALUES (306, 1, '2015-03-13', '218910101', 4, 0, 7.00, ' ', NULL, 306, '2.1.0.1', 'B', 'X');",
         {3},
         1,
         {},
         {"ERRO TAG: (3)CREDORFORNECEDOR ", "**Campo Documento do Fornecedor (FORN_IDENT) não pode ser vazio",
          "(3)CREDORFORNECEDOR - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO NÃO PODE SER VAZIO",
          "(3)CREDORFORNECEDOR - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO NÃO PODE SER VAZIO"},
         {"**Campo Código do Plano"},
         {"<gen:InscricaoGenerica Tipo=\"\">"}},
        {"kind 3: an opening balance not found in the earlier months",
         {},
         {3},
         1,
         {},
         {"CREDOR/FORNECEDOR(3): CREDOR/FORNECEDOR >= NUMERO: 12345678000190, TIPO: 01, CONTA CONTABIL: 218910101, "
          "ENTIDADE TULK: 1 COM SALDO DE 500,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         {},
         {}},
        {"kinds 4 and 5: a revenue code the court refuses; none for 19909900",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE, FONGRUPO, VINGRUPO, VINCODIGO) "
         "VALUES (314, 1, '2015-03-06', '112110101', 4, 40.00, 0, '17180000', NULL, NULL, NULL);"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE, FONGRUPO, VINGRUPO, VINCODIGO) "
         "VALUES (324, 1, '2015-03-06', '521210101', 4, 40.00, 0, '17180000', '1', '110', '000');",
         {3},
         1,
         {},
         {"(4)IDENTIFICADORRECEITAS - ERRO: FICHA DA RECEITA - CODIGO DE RECEITA 17180000 INVÁLIDO PARA ZOVRAN",
          "(5)RECEITAARRECADAR - ERRO: FICHA DA RECEITA - CODIGO DE RECEITA 17180000 INVÁLIDO PARA ZOVRAN"},
         {"(4)IDENTIFICADORRECEITAS - ERRO: FICHA DA RECEITA - CODIGO DE RECEITA 19909900"},
         {}},
        {"kind 5: a one-character source is left-filled with a zero, a longer one kept",
         "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('A', 'A');"
         "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('123', 'B');"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE, FONGRUPO, VINGRUPO, VINCODIGO) "
         "VALUES (325, 1, '2015-03-06', '521210101', 4, 0, 3.00, '11120101', 'A', '110', '000');"
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE, FONGRUPO, VINGRUPO, VINCODIGO) "
         "VALUES (326, 1, '2015-03-06', '521210101', 4, 0, 4.00, '11120101', '123', '110', '000');",
         {3},
         1,
         {},
         {},
         {},
         {"<FonteRecursos>0A</FonteRecursos>", "<FonteRecursos>123</FonteRecursos>"}},
        {"kind 6: a refused code and a blank forecast month",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES) "
         "VALUES (334, 1, '2015-03-06', '521110101', 4, 0, 10.00, '17180000', '1', '110', '000', ' ');",
         {3},
         1,
         {},
         {"(6)PREVISAORECEITAORCAMENTARIA - ERRO: FICHA DA RECEITA- CODIGO DE RECEITA 17180000 INVÁLIDO PARA ZOVRAN",
          "(6)PREVISAORECEITAORCAMENTARIA - ERRO: CAMPO \"MES\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"},
         {},
         {"<Mes>0</Mes>"}},
        {"kind 7 switched on: its identification",
         ligadas,
         {3},
         1,
         {},
         {"DOTACAOORCAMENTARIA(7): DOTAÇÃO >= " + dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, CODIGO DE APLICAÇÃO: 110000, CONTA CONTABIL: 522110101, "
          "ENTIDADE TULK: 1 COM SALDO DE 5000,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         {},
         {}},
        {"kind 7 switched off: no classification, no application code",
         {},
         {3},
         1,
         {},
         {"DOTACAOORCAMENTARIA(7): DOTAÇÃO >= " + dotacao7 +
          ", FONTE DE RECURSO: 01, CONTA CONTABIL: 522110101, ENTIDADE TULK: 1 COM SALDO DE 5000,00 E NÃO "
          "ENCONTRANDO NO XML ANTERIOR!"},
         {},
         {}},
        {"kind 7: empty classification columns",
         "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDCATEC, FONGRUPO, "
         "SEQUENCIA, "
         "EVENTO, GRUPO, DISCRI) VALUES (344, 1, '2015-03-12', '522110101', 4, 1.00, 0, '990101', '04', NULL, '1', "
         "344, "
         "'5.2.0.2', 'C', 'SEM CLASSIFICACAO');",
         {3},
         1,
         {},
         {"ERRO TAG: (7)DOTACAOORCAMENTÁRIA", "**Campo Unidade Orçamentária (UO) não pode ser vazio",
          "**Campo Categoria Econômica (CDCATEC) não pode ser vazio",
          "(7)DOTAÇÃOORÇAMENTÁRIA - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!",
          "(7)DOTAÇÃOORÇAMENTÁRIA - ERRO: CAMPO \"SUBFUNÇÃO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(7)DOTAÇÃOORÇAMENTÁRIA - ERRO: CAMPO \"CATEC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"ERRO TAG: (7)DOTACAOORCAMENTÁRIA ", "**Campo Grupo do Código de Aplicação"},
         {"<gen:UO>0</gen:UO>"}},
        {"kind 8 switched on: the not-found identification",
         ligadas + kAtoDeFevereiro,
         {3},
         1,
         {},
         {"ALTERACAODOTACAOORCAMENTARIA(8): DOTAÇÃO >= " + dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, DATA PUBL.: 2015-02-10, NUMERO DO ATO: 11, TIPO DO ATO: 2, "
          "CODIGO APLICAÇÃO: 110000, CONTA CONTABIL: 522120101, ENTIDADE TULK: 1 COM SALDO DE 80,00 E NÃO ENCONTRANDO "
          "NO XML ANTERIOR!"},
         {},
         {}},
        {"kind 8 switched off: the not-found identification",
         kAtoDeFevereiro,
         {3},
         1,
         {},
         {"ALTERACAODOTACAOORCAMENTARIA(8): DOTAÇÃO >= " + dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, DATA PUBL.: 2015-02-10, NUMERO DO ATO: 11, TIPO DO ATO: 2, "
          "CONTA CONTABIL: 522120101, ENTIDADE TULK: 1 COM SALDO DE 80,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         {},
         {}},
        {"kind 8 switched on: the difference identification",
         ligadas + kAtoDeFevereiro,
         {2, 3},
         1,
         "UPDATE QVL_CCR_ALTERACAODOTACAO SET SALDOFINAL = 1 WHERE MES = '02';",
         {"ALTERACAODOTACAOORCAMENTARIA(8): SALDO DO XML ANTERIOR (1,00) DIFERENTE DO SALDO DO DIÁRIO (80,00) PARA A "
          "DOTAÇÃO >= " +
          dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, CODIGO APLICAÇÃO: 110000, DATA PUBL.: 2015-02-10, CONTA "
          "CONTABIL: 522120101, ENTIDADE TULK: 1!"},
         {},
         {}},
        {"kind 8 switched off: the difference identification",
         kAtoDeFevereiro,
         {2, 3},
         1,
         "UPDATE QVL_CCR_ALTERACAODOTACAO SET SALDOFINAL = 1 WHERE MES = '02';",
         {"ALTERACAODOTACAOORCAMENTARIA(8): SALDO DO XML ANTERIOR (1,00) DIFERENTE DO SALDO DO DIÁRIO (80,00) PARA A "
          "DOTAÇÃO >= " +
          dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, DATA PUBL.: 2015-02-10, NUMERO DO ATO.: 11, TIPO DO ATO.: "
          "2, CONTA CONTABIL: 522120101, ENTIDADE TULK: 1!"},
         {},
         {}},
        {"kind 8: the earlier month is looked for among every entity's rows",
         kAtoDeFevereiro,
         {2, 3},
         1,
         "UPDATE QVL_CCR_ALTERACAODOTACAO SET ENTIDADE_TULK = 2 WHERE MES = '02';",
         {},
         {"ALTERACAODOTACAOORCAMENTARIA(8): DOTAÇÃO >= "},
         {}},
        {"kind 8 switched on: an inverted balance shows its amount",
         ligadas + "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '522120101';" +
             alteracao(355, "2015-03-20", "0", "500.00", "13", "1"),
         {3},
         1,
         {},
         {"ALTERACAODOTACAOORCAMENTARIA(8): DOTAÇÃO >= " + dotacao7 +
              ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, DATA PUBL.: 2015-02-10, NUMERO DO ATO: 13, TIPO DO "
              "ATO: 1, CODIGO APLICAÇÃO: 110000, CONTA CONTABIL: 522120101, ENTIDADE TULK: 1 COM SALDO FINAL DE "
              "500,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          QString(101, u'*')},
         {"SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO"},
         {}},
        {"kind 8 switched off: an inverted balance without its amount",
         "UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '522120101';" +
             alteracao(355, "2015-03-20", "0", "500.00", "13", "1"),
         {3},
         1,
         {},
         {"ALTERACAODOTACAOORCAMENTARIA(8): DOTAÇÃO >= " + dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, DATA PUBL.: 2015-02-10, NUMERO DO ATO: 13, TIPO DO ATO: 1, "
          "CONTA CONTABIL: 522120101, ENTIDADE TULK: 1 COM SALDO FINAL INVERTIDO EM RELAÇÃO A SUA NATUREZA!"},
         {},
         {}},
        {"kind 8: a change without act number and type",
         QString::fromUtf8(test::kAtoSemNumeroSql),
         {3},
         1,
         {},
         {"ERRO TAG: (8)ALTERACAODOTACAOORCAMENTARIA", "**Campo Numero do Ato (NUMEROATO) não pode ser vazio",
          "**Campo Tipo do Ato (TIPOATO) não pode ser vazio",
          "(8)ALTERAÇÃODOTAÇÃOORÇAMENTÁRIA - ERRO: CAMPO \"NUMEROATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(8)ALTERAÇÃODOTAÇÃOORÇAMENTÁRIA - ERRO: CAMPO \"TIPOATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {},
         {"<Ato Tipo=\"0\">", "<aux:Numero>0000000000</aux:Numero>"}},
        {"kind 9: a category the court refuses",
         empenho(367, "17", "'5'", "NULL", "'1'", "3.3.90.30.00"),
         {3},
         2,
         {},
         {"(9)EMISSÃOEMPENHO - ERRO: MÓDULO CONTAS-EMPENHO->(17) CATEGORIA->33903000 INVÁLIDA PARA ZOVRAN OU "
          "NECESSÁRIO "
          "O DESDOBRO!)"},
         {},
         {}},
        {"kind 9: bidding 1 without its number",
         empenho(367, "17", "'1'", "NULL"),
         {3},
         2,
         {},
         {"ERRO TAG: (9)EMISSAOEMPENHO", "**Campo Número da Licitação (NUMLIC) não pode ser vazio",
          "(9)EMISSÃOEMPENHO - ERRO: CAMPO \"NUMLIC\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"ERRO TAG: (9)EMISSAOEMPENHO "},
         {"<aux:CodigoComLicitacao>1</aux:CodigoComLicitacao>", "<aux:NumeroLicitacao>0/0000</aux:NumeroLicitacao>"}},
        {"kind 9: bidding 6 needs no number",
         empenho(367, "17", "'6'", "NULL", "NULL"),
         {3},
         2,
         {},
         {"**Campo Regime da Despesa (REGIMEDESPESA) não pode ser vazio",
          "(9)EMISSÃOEMPENHO - ERRO: CAMPO \"REGIMEDESPESA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
         {"**Campo Número da Licitação", "(9)EMISSÃOEMPENHO - ERRO: CAMPO \"NUMLIC\""},
         {}},
        {"kind 9: a blank bidding code without its number is listed, with no number line",
         empenho(367, "17", "' '", "NULL"),
         {3},
         2,
         {},
         {"ERRO TAG: (9)EMISSAOEMPENHO", "**Campo Código da Licitação (LICIT) não pode ser vazio"},
         {"**Campo Número da Licitação"},
         {"<DespesaSemLicitacao>5</DespesaSemLicitacao>"}},
        {"kind 9: the register and the journal differ",
         "UPDATE DESPES SET VADEM = 934.56 WHERE PKEMP = 2;",
         {3},
         2,
         {},
         {"Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. ",
          "-----------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------------", "MODULO CONTAS        =1.234,56",
          "MÓDULO DIÁRIO-ZOVRAN =1.000,00"},
         {},
         {}},
        {"kind 9: the totals are compared when nothing is staged",
         "DELETE FROM CONDIA_TCE WHERE BALCO = '522920101' AND DATAE >= '2015-03-01';",
         {3},
         2,
         {},
         {"MODULO CONTAS        =1.000,00", "MÓDULO DIÁRIO-ZOVRAN =0,00"},
         {"ERRO TAG: (9)"},
         {}},
        {"kind 9: the earlier month found",
         kEmpenho16EmFevereiro,
         {2, 3},
         2,
         {},
         {},
         {"EMISSAOEMPENHO(9): EMPENHO >= "},
         {}},
        {"kind 9: an earlier row with a null part is never found",
         kEmpenho16EmFevereiro,
         {2, 3},
         2,
         "UPDATE QVL_CCR_EMISSAOEMPENHO SET REGIMEDESPESA = NULL WHERE MES = '02';",
         {"EMISSAOEMPENHO(9): EMPENHO >= " + dotacao7 +
          ", CLASSIFICAÇÃO: 33903900, FONTE DE RECURSO: 01, CODIGO APLICACAÇÃO: 110000, EMPENHO: 16, ANO EMPENHO: "
          "2015, "
          "TIPO CREDOR: 02, NUMERO CREDOR: 12345678909, TIPO EMPENHO: 03, DATA EMPENHO: 2015-03-12, CONTA CONTABIL: "
          "522920101, ENTIDADE TULK: 1 COM SALDO DE 75,00 E NÃO ENCONTRANDO NO XML ANTERIOR!"},
         {},
         {}},
    };
    for (const Caso& c : casos) {
        // Adds the case's name to a failure message, since the assertions below are the same code
        // for the whole table.
        SCOPED_TRACE(c.nome);
        MunicipioOrcamentarios m(c.sql);
        const Geracao g = gera(m, c.meses, c.parte, c.entre);
        // Stops the whole test, not just this case, because nothing below means anything after a
        // failed run. The result is not required to be Sucesso, as these cases provoke errors in
        // the log on purpose.
        ASSERT_NE(g.resultado, Resultado::Falha) << g.erros.join('\n').toStdString();
        for (const QString& l : c.linhas)
            EXPECT_TRUE(g.erros.contains(l)) << l.toStdString() << "\n--- log:\n" << g.erros.join('\n').toStdString();
        // Each unwanted beginning is held against each line, so a variant with a different ending
        // is caught too.
        for (const QString& a : c.ausentes)
            for (const QString& l : g.erros) EXPECT_FALSE(l.startsWith(a)) << l.toStdString();
        // An empty file text fails here, so a case that names texts also proves that a file was
        // delivered.
        for (const QByteArray& t : c.noArquivo)
            EXPECT_TRUE(g.xml.contains(t)) << t.toStdString() << "\n--- log:\n" << g.erros.join('\n').toStdString();
    }
}

// The journal's UG joins the entity table from the left: an entry of a UG the table does not hold
// is listed by the empty-field check, reported by the organ's row error and staged with organ 0.
// Built without the driver, whose run refuses such an entity before any kind is built.
TEST(TiposOrcamentarios, AnEntryOfAnUnregisteredUnitIsStagedWithOrgan0) {
    // One row per kind: the entry to stage, the start of the kind's error line and the element its
    // items are staged under. The entry for kind 7 is a kind 8 entry with its account replaced;
    // the quotes in the searched text keep the replacement to the whole account literal, and the
    // act columns simply stay filled.
    const struct {
        int tipo;
        int parte;
        QString sql;
        // Joined below to the message about the entity's code, whose wording is the same for the
        // three kinds.
        const char* prefixo;
        const char* elemento;
    } casos[] = {
        {7, 1, alteracao(345, "2015-03-12", "40.00", "0", "11", "2").replace("'522120101'", "'522110101'"),
         "(7)DOTAÇÃOORÇAMENTÁRIA - ERRO: ", "DotacaoOrcamentaria"},
        {8, 1, alteracao(355, "2015-03-12", "40.00", "0", "11", "2"),
         "(8)ALTERAÇÃODOTAÇÃOORÇAMENTÁRIA - ERRO: ", "AlteracaoDotacaoOrcamentaria"},
        {9, 2, empenho(367, "17", "'5'", "NULL"), "(9)EMISSÃOEMPENHO - ERRO: ", "EmissaoEmpenho"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The update moves the entries of UG 1 dated 12 March, not just the one inserted, to a UG
        // that the entity table does not hold. The date in each case's entry must therefore stay
        // at 12 March, or its entry would remain with UG 1.
        MunicipioOrcamentarios m(c.sql + "UPDATE CONDIA_TCE SET UG = 7 WHERE UG = 1 AND DATAE = '2015-03-12';");
        // The execution is prepared for March with entity 7 selected; with another entity chosen
        // the moved entries would not be the ones asked for.
        test::ExecucaoCorrentes e(m, 3, {.entidade = QStringLiteral("7"), .pcasp = m.acesso()});
        // Without a prepared context the call to the kind and the reading of its list would have
        // nothing to work on, so the test ends here.
        ASSERT_TRUE(e.preparado);
        e.gera(c.tipo);

        const QStringList& erros = e.erros();
        // Two separate checks speak about the same row: the empty-field check names the column,
        // and the row error names the entity by its number.
        for (const QString& l :
             {QStringLiteral("**Campo Orgão (UG) não pode ser vazio"),
              QString::fromUtf8(c.prefixo) + QStringLiteral("CAMPO \"COD. ZOVRAN\" DA ENTIDADE 7 NÃO INFORMADO NAS "
                                                            "CLASSIFICAÇÕES INICIAIS!!!")})
            EXPECT_TRUE(erros.contains(l)) << l.toStdString() << "\n--- log:\n" << erros.join('\n').toStdString();
        int itens = 0;
        // The staged items are read from the list in memory, as this path goes round the driver
        // and leaves no file to open.
        for (pugi::xml_node n : e.ctx->LISTA_CC.element().children(c.elemento)) {
            ++itens;
            // A missing node yields an empty text in pugixml, so an item without the element fails
            // the comparison with "0" and does not crash.
            EXPECT_STREQ(n.child("EntidadeOrcamentaria").child("gen:Orgao").child_value(), "0");
        }
        // Without this count the loop above would pass on an empty list. It is a minimum because
        // fixture entries of the same day are moved along with the inserted one.
        EXPECT_GE(itens, 1) << erros.join('\n').toStdString();
    }
}

// Runs March alone and then reads the journal back, so what is tested is the lasting change to
// CODRE, not the code shown in the file. The cases vary entity, account, date and form of the code
// one against another.
TEST(TiposOrcamentarios, RevenueCodesAreRewrittenInEveryEntityUpToThePeriodsEnd) {
    struct Caso {
        int id;
        int ug;
        const char* data;
        // Differs from the revenue accounts on purpose in most cases: the rewriting goes by the
        // code's form and the date, not by the account.
        const char* balco;
        const char* codre;
        // The CODRE expected after the run. "1112.01.01" has ten characters and loses its dots to
        // give "11120101"; "1112010199" also has ten but no dots, and keeps its first eight.
        // "111201019" has nine and stays whole. Equal before and after means the entry must be
        // left alone.
        const char* depois;
    };
    const Caso casos[] = {
        {401, 1, "2015-03-20", "111110101", "1112.01.01", "11120101"},    // dotted, another account
        {402, 2, "2015-02-10", "451120101", "1112.02.02", "11120202"},    // another entity, an earlier month
        {403, 1, "2015-03-21", "111110101", "111201019", "111201019"},    // nine characters without a dot
        {404, 1, "2015-03-22", "111110101", "1112010199", "11120101"},    // a tenth character
        {405, 1, "2015-04-02", "111110101", "1112.03.03", "1112.03.03"},  // after the period
    };
    QString sql;
    for (const Caso& c : casos)
        sql += QStringLiteral(
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODRE) VALUES (%1, %2, "
                   "'%3', '%4', 4, 1.00, 0, '%5');")
                   .arg(c.id)
                   .arg(c.ug)
                   .arg(QLatin1String(c.data), QLatin1String(c.balco), QLatin1String(c.codre));
    // The lock date lies after entry 402, of 10 February, so this case covers an entry inside the
    // locked stretch as well as the lock's value once the run is over.
    MunicipioOrcamentarios m(sql + "UPDATE CADCLI SET TRAVADIARIO = '2015-02-28';");
    // February is never run here; its entry is rewritten by the March run because the rewriting
    // has an upper limit in time and reaches back before the month.
    const Geracao g = gera(m, {3}, 1);
    ASSERT_NE(g.resultado, Resultado::Falha) << g.erros.join('\n').toStdString();
    for (const Caso& c : casos)
        EXPECT_EQ(db::scalar(m.cn(), "SELECT CODRE FROM CONDIA_TCE WHERE ID = ?", {c.id}).toString(), c.depois) << c.id;
    // The fixture's opening entry, read as rewritten by the kind's own record.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT CODRE FROM CONDIA_TCE WHERE ID = 311").toString(), "11120101");
    // The client's journal lock is back.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM CADCLI").toDate(), QDate(2015, 2, 28));
}

// Entries 365 and 366 carry the same commitment and bidding code 6 but the numbers 1/2015 and
// 2/2015. They must add up to one opening balance, 50.00 + 25.00 = 75,00, and join the 300,00 that
// March moves, for a final balance of 375,00.
TEST(TiposOrcamentarios, CommitmentsWithoutBiddingDifferingOnlyInTheNumberAreOneRecord) {
    MunicipioOrcamentarios m(kEmpenho16EmFevereiro);
    // With February not run, the opening balance can come from the journal's earlier entries
    // alone, which is where the two bidding numbers are.
    const Geracao g = gera(m, {3}, 2);
    ASSERT_NE(g.resultado, Resultado::Falha) << g.erros.join('\n').toStdString();
    const auto linhas =
        db::query(m.cn(),
                  "SELECT DESPESASEMLICITACAO, DESPESACOMLICITACAO, NUMEROLICITACAO, SALDOINICIAL, "
                  "MOVIMENTODEBITO, SALDOFINAL FROM QVL_CCR_EMISSAOEMPENHO WHERE MES = '03' AND NUMEROEMPENHO = '16'");
    // If the number took part in the grouping there would be more than one row for commitment 16.
    // The check is an assertion because the lines below index the first row.
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0]["DESPESASEMLICITACAO"].toString(), "6");
    // A code of the kind without bidding fills just its own column; the other code and the number
    // must be null, not empty text, or rows would differ by values the record does not carry.
    EXPECT_TRUE(linhas[0]["DESPESACOMLICITACAO"].isNull());
    EXPECT_TRUE(linhas[0]["NUMEROLICITACAO"].isNull());
    // The amounts are compared as the log's text, with a comma and two decimals, which avoids
    // depending on the scale in which the database returns them.
    EXPECT_EQ(contascorrentes::valorMensagem(linhas[0]["SALDOINICIAL"].toDecimal()), "75,00");
    EXPECT_EQ(contascorrentes::valorMensagem(linhas[0]["MOVIMENTODEBITO"].toDecimal()), "300,00");
    EXPECT_EQ(contascorrentes::valorMensagem(linhas[0]["SALDOFINAL"].toDecimal()), "375,00");
    // The file must agree with the table: one element for the commitment, not one for each bidding
    // number.
    EXPECT_EQ(g.xml.count("<gen:Numero>16</gen:Numero>"), 1);
}

// A single bad code in one fixture row is enough to end the run: the conversion's message must
// reach the log and no file may be left, even though the other rows are good.
TEST(TiposOrcamentarios, ACodeThatIsNotAWholeNumberEndsTheRunWithoutAFile) {
    const struct {
        const char* nome;
        // Each update aims at a fixture entry by ID, so the fixture must keep that entry in the
        // kind named by the case, or the bad code would never be converted.
        const char* sql;
        int parte;
        const char* linha;  // the driver's handler
    } casos[] = {
        {"kind 3 FORN_TIPO", "UPDATE CONDIA_TCE SET FORN_TIPO = 'X' WHERE ID = 303;", 1,
         "ERRO: 'X' is not a valid integer value"},
        {"kind 6 MES", "UPDATE CONDIA_TCE SET MES = 'M3' WHERE ID = 333;", 1,
         "ERRO: 'M3' is not a valid integer value"},
        {"kind 9 TPEM_NDOC", "UPDATE CONDIA_TCE SET TPEM_NDOC = 'A' WHERE ID = 362;", 2,
         "ERRO: 'A' is not a valid integer value"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MunicipioOrcamentarios m(c.sql);
        const Geracao g = gera(m, {3}, c.parte);
        // Any outcome but success is accepted; the log line below is what ties the outcome to the
        // conversion.
        EXPECT_NE(g.resultado, Resultado::Sucesso);
        EXPECT_TRUE(g.erros.contains(QString::fromUtf8(c.linha))) << g.erros.join('\n').toStdString();
        EXPECT_TRUE(g.xml.isEmpty());
    }
}

// Runs the same month with two sizes of data and compares statement counts. The expected cost of
// the staging inserts is taken off first, so a query issued once per row anywhere else shows up as
// a difference.
TEST(TiposOrcamentarios, StatementsOfAPartDoNotGrowWithTheRows) {
    // N and 10N creditors (part 1) and commitments (part 2) in March.
    const auto linhas = [](int n) {
        // Each turn of the loop inserts one creditor and one commitment, so one script serves both
        // parts. Creditor numbers and NDOC follow the counter, which keeps the rows from being
        // grouped together, and LICIT alternates between '1' and '5' to take both bidding paths.
        // IDs start at 20000 and 30000, so n must not exceed 10000. SET TERM lets the block hold
        // semicolons without being split.
        return QStringLiteral(
                   "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES "
                   "(20000 + :I, 1, '2015-03-04', '218910101', 4, 0, 1, '1', LPAD(:I, 14, '0')); "
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDSUBFUNCAO, "
                   "CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, NDOC, ANO_DOC, "
                   "TPEM_NDOC, "
                   "REGIMEDESPESA, LICIT, NUMLIC, FORN_TIPO, FORN_IDENT) VALUES (30000 + :I, 1, '2015-03-04', "
                   "'522920101', 4, 1, 0, '010101', '04', '122', '0001', '2001', '3.3.90.39.00', '1', '110', '000', "
                   "'2015-03-04', 100 + :I, '2015', '1', '1', IIF(MOD(:I, 2) = 0, '1', '5'), :I || '/2015', '1', "
                   "'12345678000190'); I = I + 1; END END^\nSET TERM ; ^\n")
            .arg(n);
    };
    struct Medida {
        db::StatementCounts contagem;
        // Rows actually stored for the kind, fixture rows included, since these and not n decide
        // how many inserts were run.
        qsizetype linhas = 0;
    };
    const auto mede = [&](int n, int parte) {
        MunicipioOrcamentarios m(linhas(n));
        // Done after the database is built, so that the fixture's own statements and the loading
        // script stay out of the count.
        db::resetStatementCounts();
        const Geracao g = gera(m, {3}, parte);
        // An assertion would not compile here: it returns without a value, and this lambda returns
        // a Medida.
        EXPECT_NE(g.resultado, Resultado::Falha);
        // The counts are copied before the COUNT query below, which would otherwise be counted as
        // part of the run.
        Medida r{db::statementCounts(), 0};
        r.linhas = db::scalar(m.cn(), parte == 1 ? "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR"
                                                 : "SELECT COUNT(*) FROM QVL_CCR_EMISSAOEMPENHO")
                       .toInt();
        return r;
    };
    // The kind's staging rows go in runs through one statement, a row of the run per 32 rows (1 to
    // 16), the rows left over through its INSERT one by one. Part 2's commitments go in runs too:
    // their column rules (category, application code, bidding) write no line for these rows.
    const auto emLotes = [](qsizetype r) {
        // For 20 rows, 20 / 32 is 0 and is raised to 1, giving 20 executions. For 200 rows the run
        // is 6 long: 33 full runs and 2 rows left over, 35 executions. From 512 rows on the run
        // stays at 16. This must follow the staging code's own rule, or the comparison below fails
        // without any extra statement.
        const qsizetype k = std::clamp<qsizetype>(r / 32, 1, 16);
        return r / k + r % k;
    };
    for (int parte : {1, 2}) {
        SCOPED_TRACE(parte);
        const Medida n = mede(20, parte), dezN = mede(200, parte);
        // Proves that the larger data really was staged. A factor of 5 and not 10 leaves room for
        // the fixture's rows, which weigh more in the small run: 200 + f exceeds 5 × (20 + f) as
        // long as f is below 25.
        EXPECT_GT(dezN.linhas, 5 * n.linhas);
        // Statements must be prepared once and reused, so ten times the rows may not add a single
        // preparation.
        EXPECT_EQ(n.contagem.prepared, dezN.contagem.prepared);
        // The staging inserts follow the rows; everything else runs as often on both.
        EXPECT_EQ(n.contagem.executed - emLotes(n.linhas), dezN.contagem.executed - emLotes(dezN.linhas));
    }
}

// A trigger in the database refuses chosen creditors while the rest go in by runs. The log must
// name precisely those rows, although they were sent together with others, and one refusal must
// leave nothing of the save in the table or in the file.
TEST(TiposOrcamentarios, CreditorsStagedInRunsKeepTheirOrderAndEachRefusedRowIsTold) {
    // 650 creditors of March (40 runs of 16 and 10 rows left over); the table refuses the given ones.
    const QString credores = QStringLiteral(
        "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 650) DO BEGIN "
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT) VALUES "
        "(20000 + :I, 1, '2015-03-04', '218910101', 4, 0, 1 + :I, '1', 'CR' || LPAD(:I, 12, '0')); I = I + 1; "
        "END END^\nSET TERM ; ^\n");
    // Builds the same text as the script's LPAD: 4 gives CR000000000004. The zeros make text order
    // equal to counter order, on which the order checks rely.
    const auto numero = [](int i) { return QStringLiteral("CR%1").arg(i, 12, 10, QLatin1Char('0')); };
    struct Caso {
        const char* nome;
        // Counter values from 0, in ascending order, because the log lines are compared with them
        // position by position.
        std::vector<int> recusados;
    };
    // Counting these 650 alone, 4 lies in the first run of 16 (0 to 15), 17 in the second (16 to
    // 31) and 645 among the ten left over (640 to 649), so both ways of inserting meet a refusal.
    const Caso casos[] = {
        {"none refused", {}},
        {"one in the first run", {4}},
        {"one in two runs and one left over", {4, 17, 645}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Becomes the quoted list for the trigger's IN, such as 'CR000000000004',
        // 'CR000000000017'.
        QString recusa;
        for (int i : c.recusados)
            recusa += (recusa.isEmpty() ? QStringLiteral("'") : QStringLiteral(", '")) + numero(i) + u'\'';
        // With nobody to refuse the trigger is left out altogether, as an empty IN list is not
        // valid SQL. The exception's text, 'recusada', is what the log is searched for later.
        MunicipioOrcamentarios m(credores + (recusa.isEmpty()
                                                 ? QString()
                                                 : QStringLiteral("SET TERM ^ ;\nCREATE EXCEPTION RECUSA 'recusada'^\n"
                                                                  "CREATE TRIGGER RECUSA_CREDOR FOR QVL_CCR_FORNECEDOR "
                                                                  "BEFORE INSERT AS BEGIN IF (NEW.NUMERO IN (%1)) THEN "
                                                                  "EXCEPTION RECUSA; END^\nSET TERM ; ^\n")
                                                       .arg(recusa)));
        const Geracao g = gera(m, {3}, 1);
        // One line per refused row, in the rows' order, and the kind's save line after them.
        const QStringList linhas = g.erros.filter(QStringLiteral(" NÃO GRAVADO NA TABELA QVL_CCR_FORNECEDOR: "));
        // Asserted because the lines are then indexed by the position of each refused creditor; a
        // spare line would mean that a good row of the same run had been blamed.
        ASSERT_EQ(linhas.size(), qsizetype(c.recusados.size())) << g.erros.join(u'\n').toStdString();
        for (size_t k = 0; k < c.recusados.size(); ++k) {
            EXPECT_TRUE(
                linhas[qsizetype(k)].startsWith(QStringLiteral("CREDOR/FORNECEDOR(3): CREDOR/FORNECEDOR >= NUMERO: ") +
                                                numero(c.recusados[k]) + QStringLiteral(", TIPO: 01,")))
                << linhas[qsizetype(k)].toStdString();
            // The database's own reason must come through with the row's identification, not just
            // the fact that the insert failed.
            EXPECT_TRUE(linhas[qsizetype(k)].contains(QStringLiteral("recusada")))
                << linhas[qsizetype(k)].toStdString();
        }
        const QString gravacao =
            QStringLiteral("CREDOR/FORNECEDOR(3): ERRO AO GRAVAR A TABELA DE CREDOR/FORNECEDOR (QVL_CCR_FORNECEDOR)!");
        // Checked in both directions: the save line must be there after a refusal and must not be
        // there when the rows all went in.
        EXPECT_EQ(g.erros.contains(gravacao), !c.recusados.empty()) << g.erros.join(u'\n').toStdString();
        // The emptiness test also protects last(), which needs at least one line.
        if (!c.recusados.empty()) EXPECT_GT(g.erros.indexOf(gravacao), g.erros.indexOf(linhas.last()));

        // Stored: every creditor once, numbered in the journal's key order; nothing of a refused save.
        QStringList guardados;
        // The prefix leaves the fixture's creditors out, and ordering by CODIGO shows the
        // numbering given at staging, so a run inserted out of turn would appear as a swapped
        // pair.
        for (const db::Row& r : db::query(m.cn(),
                                          "SELECT NUMERO FROM QVL_CCR_FORNECEDOR WHERE MES = '03' AND "
                                          "NUMERO STARTING WITH 'CR' ORDER BY CODIGO"))
            guardados << r["NUMERO"].toTrimmed();
        // Stays empty when anything was refused: the 649 or 647 good creditors must be gone as
        // well.
        QStringList esperados;
        if (c.recusados.empty())
            for (int i = 0; i < 650; ++i) esperados << numero(i);
        EXPECT_EQ(guardados, esperados);
        // Delivered: the rows as stored (a refused save delivers none of its rows).
        EXPECT_EQ(g.xml.count(">CR0000"), c.recusados.empty() ? 650 : 0);
    }
}

TEST(TiposOrcamentarios, AppropriationsClosingDetailGroupsByItsOwnColumns) {
    // An appropriation account whose two entries of one month net to zero under two expense
    // categories that share their first nine characters. Kind 7's closing detail keeps the whole
    // category with the application-code switch on and only its first nine characters otherwise,
    // whichever of them its key keeps (CONVERSAO_DIARIO): the two categories are two groups with a
    // balance, or one without.
    const QString conta =
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('522110102', 'DOTACAO ATUALIZADA', 'A', "
        "'D', '(7)');"
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (3490, 1, '2015-12-31', '237110101', "
        "34, 0, 0);";
    // %1 again fills both ID and SEQUENCIA. The entries fall in June on the account added above,
    // which the fixture's other entries do not share in the expected lines.
    const auto entrada = [](int id, const char* catec, const char* debito, const char* credito) {
        return QStringLiteral(
                   "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDSUBFUNCAO, "
                   "CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, SEQUENCIA, EVENTO, GRUPO, DISCRI) "
                   "VALUES (%1, 1, '2015-06-10', '522110102', 4, %3, %4, '010101', '04', '122', '0001', '2001', '%2', "
                   "'1', '110', '000', %1, '5.2.0.2', 'C', 'DOTACAO');")
            .arg(id)
            .arg(QLatin1String(catec), QLatin1String(debito), QLatin1String(credito));
    };
    const QString entradas =
        entrada(3491, "3.3.90.39.00", "250.00", "0") + entrada(3492, "3.3.90.39.01", "0", "250.00");
    struct Caso {
        const char* vinculo;
        const char* conversao;
        int linhas;  // the account's detail lines
    };
    // The four combinations of the two switches. The expected count follows the first alone, 2 for
    // S and 0 for N, so a detail that took its grouping from CONVERSAO_DIARIO would fail in two of
    // them.
    for (const Caso& c : {Caso{"S", "N", 2}, Caso{"S", "S", 2}, Caso{"N", "N", 0}, Caso{"N", "S", 0}}) {
        SCOPED_TRACE(std::string("VINC_ZOVRAN ") + c.vinculo + ", CONVERSAO_DIARIO " + c.conversao);
        test::MunicipioOrcamentarios m(conta + entradas +
                                       QStringLiteral("UPDATE CADCLI SET VINC_ZOVRAN = '%1', CONVERSAO_DIARIO = '%2';")
                                           .arg(QLatin1String(c.vinculo), QLatin1String(c.conversao)));
        test::ExecucaoCorrentes e(m, 13);
        ASSERT_TRUE(e.preparado);
        e.gera(7);
        // The account's text between semicolons picks out this account's detail lines, so other
        // accounts of kind 7 cannot disturb the count.
        const QStringList linhas = e.erros().filter(QStringLiteral("; CONTA CONTÁBIL: 522110102;"));
        EXPECT_EQ(linhas.size(), c.linhas) << e.erros().join(u'\n').toStdString();
        for (const QString& l : linhas)
            EXPECT_TRUE(l.startsWith(QStringLiteral("CONTA CORRENTE: UG: 1;"))) << l.toStdString();
    }
}
