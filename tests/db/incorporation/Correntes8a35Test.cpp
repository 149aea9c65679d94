// Contas-correntes kinds 8 to 35: one record of each kind fills exactly its columns; the creditor's,
// empenho's, convênio's and contract's numbers each find their own column; the attributes give the
// creditor's type (the last one met) and, from 2014 on, the act's type; months are integers. Then
// the generated files of every kind load one row per record into a real database.
#include "core/incorporation/Mapeamento.h"

#include "Base.h"
#include "Memoria.h"

#include <QRegularExpression>

#include <set>

using namespace zovran;
using zovran::test::arquivo;
using zovran::test::Cabecalho;
using zovran::test::Caminhada;
using zovran::test::Carga;
using zovran::test::conta;
using zovran::test::movimento;

namespace {

using Colunas = std::vector<std::pair<const char*, const char*>>;  // column -> text

// One sample record and the row it must give. The list of expected columns has to be complete,
// because the tests compare the set of filled columns as a whole: a column left out of it fails
// just as a wrong value does.
struct Registro {
    const char* elemento;  // as the file writes it
    QString proprios;      // the record's own elements, before its account and balances
    const char* tabela;
    Colunas esperado;  // every column of the kind the record fills
};

// The single gen:Orgao value feeds two columns, ORGAO and ENTIDADE_ZOVRAN, which is why
// kColunasOrgao has 101 twice. The records built on this block therefore carry no Entidade element
// of their own.
const QString kOrgao = QStringLiteral(
    "<EntidadeOrcamentaria><gen:Orgao>101</gen:Orgao><gen:UO>11</gen:UO>"
    "<gen:UE>111</gen:UE></EntidadeOrcamentaria>");
// The programme is written as "1" on purpose: the row must hold it as "0001", while the function
// "04" and the action "2001" come out as written.
const QString kPrograma =
    QStringLiteral("<Funcao>04</Funcao><SubFuncao>122</SubFuncao><Programa>1</Programa><Acao>2001</Acao>");
const QString kEmpenho =
    QStringLiteral("<NumeroEmpenho><gen:Numero>15</gen:Numero><gen:Ano>2015</gen:Ano></NumeroEmpenho>");
// The Tipo attribute of the inner element becomes TIPOCREDOR and the gen:Numero text becomes
// NUMEROCREDOR. For example credor("CPF", "02", "12345678909") must give 02 and 12345678909. The
// name of the inner element changes between records, but the two columns stay the same.
QString credor(const char* id, const char* tipo, const char* numero) {
    return QStringLiteral("<Credor><gen:%1 Tipo=\"%2\"><gen:Numero>%3</gen:Numero></gen:%1></Credor>")
        .arg(QString::fromLatin1(id), QString::fromLatin1(tipo), QString::fromLatin1(numero));
}
// The inner gen:Numero and gen:Ano are the same for each group; the group's name alone decides the
// columns. NumeroContrato leads to NUMEROCONTRATO and ANOCONTRATO, NumeroConvenio to
// NUMEROCONVENIO and ANOCONVENIO.
QString numeroAno(const char* grupo, const char* numero, const char* ano) {
    return QStringLiteral("<%1><gen:Numero>%2</gen:Numero><gen:Ano>%3</gen:Ano></%1>")
        .arg(QString::fromLatin1(grupo), QString::fromLatin1(numero), QString::fromLatin1(ano));
}

const Colunas kColunasOrgao = {{"ORGAO", "101"}, {"ENTIDADE_ZOVRAN", "101"}, {"UO", "11"}, {"UE", "111"}};
// PROGRAMA differs from the text in kPrograma, "0001" against "1", since programmes are padded to
// four digits.
const Colunas kColunasPrograma = {{"FUNCAO", "04"}, {"SUBFUNCAO", "122"}, {"PROGRAMA", "0001"}, {"ACAO", "2001"}};
const Colunas kColunasEmpenho = {{"NUMEROEMPENHO", "15"}, {"ANOEMPENHO", "2015"}};

// Appends the lists in the order given and does not look for a column named twice, so the parts
// passed together should not overlap.
Colunas junta(std::initializer_list<Colunas> partes) {
    Colunas c;
    for (const Colunas& p : partes) c.insert(c.end(), p.begin(), p.end());
    return c;
}

// One record of every kind 8 to 35, as the court's layout writes it.
const std::vector<Registro>& registros() {
    // Built on the first call and kept until the program ends, so references handed out by
    // registroDe stay valid. The order counts too: the closing and joint file test pairs row i
    // with record i. Some inputs differ from the stored text on purpose: the application codes
    // "110.000" and "11000" must both give 110000, "1" must give 1000, and the month "07" must
    // give 7.
    static const std::vector<Registro> r = {
        {"AlteracaoDotacaoOrcamentaria",
         kOrgao + kPrograma +
             "<ClassificacaoEconomicaDespesa>33903900</ClassificacaoEconomicaDespesa><FonteRecursos>01</FonteRecursos>"
             "<CodigoAplicacao>110.000</CodigoAplicacao><Ato Tipo=\"1\"><aux:Numero>0012</aux:Numero></Ato>"
             "<DataPublicacaoAto>2015-03-02</DataPublicacaoAto>",
         "QVL_CCR_ALTERACAODOTACAO",
         junta({kColunasOrgao,
                kColunasPrograma,
                {{"CLASSIFICACAO", "33903900"},
                 {"FONTERECURSOS", "01"},
                 {"CODIGOAPLICACAO", "110000"},
                 {"TIPOATO", "1"},
                 {"NUMEROATO", "0012"},
                 {"DATAPUBLICACAOATO", "2015-03-02"}}})},
        {"EmissaoEmpenho",
         kOrgao + kPrograma +
             "<ClassificacaoDespesa>33903900</ClassificacaoDespesa><FonteRecursos>01</FonteRecursos>"
             "<CodigoAplicacao>11000</CodigoAplicacao>" +
             kEmpenho + "<TipoEmpenho>01</TipoEmpenho>" + credor("CNPJ", "01", "12345678000190") +
             "<RegimeDespesa>1</RegimeDespesa><DespesaComLicitacao><aux:CodigoComLicitacao>1</aux:CodigoComLicitacao>"
             "<aux:NumeroLicitacao>3/2015</aux:NumeroLicitacao></DespesaComLicitacao><DataEmissao>2015-03-10</"
             "DataEmissao>",
         "QVL_CCR_EMISSAOEMPENHO",
         junta({kColunasOrgao,
                kColunasPrograma,
                kColunasEmpenho,
                {{"CLASSIFICACAO", "33903900"},
                 {"FONTERECURSOS", "01"},
                 {"CODIGOAPLICACAO", "110000"},
                 {"TIPOEMPENHO", "01"},
                 {"TIPOCREDOR", "01"},
                 {"NUMEROCREDOR", "12345678000190"},
                 {"REGIMEDESPESA", "1"},
                 {"DESPESACOMLICITACAO", "1"},
                 {"NUMEROLICITACAO", "3/2015"},
                 {"DATAEMISSAO", "2015-03-10"}}})},
        {"ReforcoEmpenho", kOrgao + kEmpenho + "<DataEmissaoReforco>2015-02-10</DataEmissaoReforco>",
         "QVL_CCR_REFORCOEMPENHO", junta({kColunasOrgao, kColunasEmpenho, {{"DATAEMISSAOREFORCO", "2015-02-10"}}})},
        {"AnulacaoEmpenho", kOrgao + kEmpenho + "<DataEmissaoAnulacao>2015-03-15</DataEmissaoAnulacao>",
         "QVL_CCR_ANULACAOEMPENHO", junta({kColunasOrgao, kColunasEmpenho, {{"DATAEMISSAOANULACAO", "2015-03-15"}}})},
        {"CronogramaDesembolsoMensal",
         "<Entidade>101</Entidade><GrupoDespesa>3</GrupoDespesa><FonteRecursos>01</FonteRecursos>"
         "<CodigoAplicacao>110000</CodigoAplicacao><Mes>07</Mes>",
         "QVL_CCR_CRODES",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"GRUPODESPESA", "3"},
          {"FONTERECURSOS", "01"},
          {"CODIGOAPLICACAO", "110000"},
          {"MESCRODES", "7"}}},
        {"VencimentoEmpenho", kOrgao + kEmpenho + "<DataVencimento>2015-03-05</DataVencimento>",
         "QVL_CCR_VENCIMENTOEMPENHO", junta({kColunasOrgao, kColunasEmpenho, {{"DATAVENCIMENTO", "2015-03-05"}}})},
        {"InscricaoRPNaoProcessado", kOrgao + kEmpenho + "<DataInscricao>2014-12-31</DataInscricao>",
         "QVL_CCR_RPNPROCESSADO", junta({kColunasOrgao, kColunasEmpenho, {{"DATAINSCRICAO", "2014-12-31"}}})},
        {"PagamentoEmpenho", kOrgao + kEmpenho + "<DataPagamento>2015-03-26</DataPagamento>", "QVL_CCR_PAGEMPENHO",
         junta({kColunasOrgao, kColunasEmpenho, {{"DATAPAGAMENTO", "2015-03-26"}}})},
        {"CancelamentoRP", kOrgao + kEmpenho + "<DataCancelamento>2015-03-28</DataCancelamento>", "QVL_CCR_CANCELRP",
         junta({kColunasOrgao, kColunasEmpenho, {{"DATACANCELAMENTO", "2015-03-28"}}})},
        {"ArrecadacaoDiaria",
         "<Entidade>101</Entidade><ClassificacaoEconomicaReceita>11120431</ClassificacaoEconomicaReceita>"
         "<FonteRecursos>01</FonteRecursos><CodigoAplicacao>110000</CodigoAplicacao><MesDia>2015-03-10</MesDia>",
         "QVL_CCR_ARRECADACAODIARIA",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"CLASSIFICACAO", "11120431"},
          {"FONTERECURSOS", "01"},
          {"CODIGOAPLICACAO", "110000"},
          {"MESDIA", "2015-03-10"}}},
        {"ConcessaoAdiantamentos",
         kOrgao + kEmpenho + "<PeriodoAplicacao>3</PeriodoAplicacao><DataPagamento>2014-12-20</DataPagamento>" +
             credor("CPF", "02", "12345678909"),
         "QVL_CCR_CONCADIANTAMENTO",
         junta({kColunasOrgao,
                kColunasEmpenho,
                {{"PERIODOAPLICACAO", "3"},
                 {"DATAPAGAMENTO", "2014-12-20"},
                 {"TIPOCREDOR", "02"},
                 {"NUMEROCREDOR", "12345678909"}}})},
        {"UtilizadoAdiantamentos",
         kOrgao + kEmpenho + "<DataPrestacaoContas>2015-03-15</DataPrestacaoContas>" +
             credor("CNPJ", "01", "12345678000199"),
         "QVL_CCR_UTILADIANTAMENTO",
         junta({kColunasOrgao,
                kColunasEmpenho,
                {{"DATAPRESTACAOCONTAS", "2015-03-15"}, {"TIPOCREDOR", "01"}, {"NUMEROCREDOR", "12345678000199"}}})},
        {"DevolucaoAdiantamentos",
         kOrgao + kEmpenho + "<DataDevolucao>2015-03-16</DataDevolucao>" +
             credor("IdentificacaoEspecial", "03", "EX123"),
         "QVL_CCR_DEVOLADIANTAMENTO",
         junta({kColunasOrgao,
                kColunasEmpenho,
                {{"DATADEVOLUCAO", "2015-03-16"}, {"TIPOCREDOR", "03"}, {"NUMEROCREDOR", "EX123"}}})},
        {"ConcessaoConvenios",
         "<Entidade>101</Entidade>" + credor("CNPJ", "01", "11222333000181") +
             numeroAno("NumeroConvenio", "7", "2014") + "<DataConcessao>2014-06-01</DataConcessao>",
         "QVL_CCR_CONCESSAOCONVENIO",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"TIPOCREDOR", "01"},
          {"NUMEROCREDOR", "11222333000181"},
          {"NUMEROCONVENIO", "7"},
          {"ANOCONVENIO", "2014"},
          {"DATACONCESSAO", "2014-06-01"}}},
        {"RecebimentoConvenios",
         "<Entidade>101</Entidade>" + credor("InscricaoGenerica", "04", "123") +
             numeroAno("NumeroConvenio", "9", "2015") + "<DataRecebimento>2015-03-05</DataRecebimento>",
         "QVL_CCR_RECEBCONVENIO",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"TIPOCREDOR", "04"},
          {"NUMEROCREDOR", "123"},
          {"NUMEROCONVENIO", "9"},
          {"ANOCONVENIO", "2015"},
          {"DATARECEBIMENTO", "2015-03-05"}}},
        {"QuitacaoConvenios",
         "<Entidade>101</Entidade>" + credor("InscricaoGenerica", "10", "999") +
             numeroAno("NumeroConvenio", "8", "2013") + "<DataQuitacao>2015-03-25</DataQuitacao>",
         "QVL_CCR_QUITACAOCONVENIO",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"TIPOCREDOR", "10"},
          {"NUMEROCREDOR", "999"},
          {"NUMEROCONVENIO", "8"},
          {"ANOCONVENIO", "2013"},
          {"DATAQUITACAO", "2015-03-25"}}},
        {"Contratos",
         "<Entidade>101</Entidade>" + credor("CNPJ", "01", "11222333000181") +
             numeroAno("NumeroContrato", "31", "2014"),
         "QVL_CCR_CONTRATOS",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"TIPOCREDOR", "01"},
          {"NUMEROCREDOR", "11222333000181"},
          {"NUMEROCONTRATO", "31"},
          {"ANOCONTRATO", "2014"}}},
        {"PreEmpenho",
         kOrgao + kPrograma +
             "<ClassificacaoEconomicaDespesa>31901101</ClassificacaoEconomicaDespesa><FonteRecursos>01</FonteRecursos>"
             "<CodigoAplicacao>110000</CodigoAplicacao><NumeroProcessoNoOrgao>123/2015</NumeroProcessoNoOrgao>"
             "<DataEmissao>2015-03-02</DataEmissao>",
         "QVL_CCR_PREEMPENHO",
         junta({kColunasOrgao,
                kColunasPrograma,
                {{"CLASSIFICACAO", "31901101"},
                 {"FONTERECURSOS", "01"},
                 {"CODIGOAPLICACAO", "110000"},
                 {"NUMPROCORGAO", "123/2015"},
                 {"DATAEMISSAO", "2015-03-02"}}})},
        {"DotacaoUtilizada",
         kOrgao + kPrograma +
             "<ClassificacaoDespesa>31901101</ClassificacaoDespesa><FonteRecursos>02</FonteRecursos>"
             "<CodigoAplicacao>1</CodigoAplicacao>",
         "QVL_CCR_DOTACAOUTILIZADA",
         junta({kColunasOrgao,
                kColunasPrograma,
                {{"CLASSIFICACAO", "31901101"}, {"FONTERECURSOS", "02"}, {"CODIGOAPLICACAO", "1000"}}})},
        {"EmpenhoEmitido", kOrgao + numeroAno("NumeroEmpenho", "12", "2015"), "QVL_CCR_EMPENHOEMITIDO",
         junta({kColunasOrgao, {{"NUMEROEMPENHO", "12"}, {"ANOEMPENHO", "2015"}}})},
        {"LiquidacaoEmpenho",
         kOrgao + numeroAno("NumeroEmpenho", "12", "2015") + "<DataLiquidacao>2015-01-25</DataLiquidacao>",
         "QVL_CCR_LIQUIDACAOEMPENHO",
         junta({kColunasOrgao, {{"NUMEROEMPENHO", "12"}, {"ANOEMPENHO", "2015"}, {"DATALIQUIDACAO", "2015-01-25"}}})},
        {"OrgaoRecebedor",
         "<Entidade>101</Entidade><Orgao>3</Orgao>",
         "QVL_CCR_ORGAORECEBEDOR",
         {{"ENTIDADE_ZOVRAN", "101"}, {"ORGAO", "3"}}},
        {"TransferenciaPrevidenciaria",
         "<Entidade>101</Entidade><Funcao>09</Funcao><SubFuncao>272</SubFuncao><Programa>7</Programa><Acao>2002</Acao>"
         "<FonteRecursos>03</FonteRecursos><CodigoAplicacao>110000</CodigoAplicacao>",
         "QVL_CCR_TRANSFPREVIDENC",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"FUNCAO", "09"},
          {"SUBFUNCAO", "272"},
          {"PROGRAMA", "0007"},
          {"ACAO", "2002"},
          {"FONTERECURSOS", "03"},
          {"CODIGOAPLICACAO", "110000"}}},
        {"OrgaoConcessor",
         "<Entidade>101</Entidade><Orgao>12</Orgao>",
         "QVL_CCR_ORGAOCONCESSOR",
         {{"ENTIDADE_ZOVRAN", "101"}, {"ORGAO", "12"}}},
        {"CronogramaTransferenciasFinanceiras",
         "<Entidade>101</Entidade><OrgaoConcessor>11</OrgaoConcessor><OrgaoRecebedor>21</OrgaoRecebedor>"
         "<FonteRecursos>01</FonteRecursos><CodigoAplicacao>110000</CodigoAplicacao><Mes>05</Mes>",
         "QVL_CCR_CROTRANFIN",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"ORGAOCONCESSOR", "11"},
          {"ORGAORECEBEDOR", "21"},
          {"FONTERECURSOS", "01"},
          {"CODIGOAPLICACAO", "110000"},
          {"MESCROTRANFIN", "5"}}},
        {"CronogramaTransferenciasPrevidenciarias",
         "<Entidade>101</Entidade><OrgaoConcessor>10</OrgaoConcessor><OrgaoRecebedor>30</OrgaoRecebedor>"
         "<FonteRecursos>01</FonteRecursos><CodigoAplicacao>110000</CodigoAplicacao><CodigoContribuicao>1</"
         "CodigoContribuicao>"
         "<ExercicioCompetencia>00</ExercicioCompetencia><Mes>03</Mes>",
         "QVL_CCR_CROTRANPREV",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"ORGAOCONCESSOR", "10"},
          {"ORGAORECEBEDOR", "30"},
          {"FONTERECURSOS", "01"},
          {"CODIGOAPLICACAO", "110000"},
          {"CODIGOCONTRIBUICAO", "1"},
          {"EXERCICIOCOMPETENCIA", "00"},
          {"MESCROTRANPREV", "3"}}},
        {"AntecipacaoReceitaOrcamentaria",
         "<Entidade>101</Entidade>" + credor("CNPJ", "01", "11222333000181") +
             "<FonteRecursos>01</FonteRecursos><CodigoAplicacao>110000</CodigoAplicacao>" +
             numeroAno("NumeroContrato", "5", "2014") + "<Data>2014-11-10</Data>",
         "QVL_CCR_ANTECRECEITA",
         {{"ENTIDADE_ZOVRAN", "101"},
          {"TIPOCREDOR", "01"},
          {"NUMEROCREDOR", "11222333000181"},
          {"FONTERECURSOS", "01"},
          {"CODIGOAPLICACAO", "110000"},
          {"NUMEROCONTRATO", "5"},
          {"ANOCONTRATO", "2014"},
          {"DATA", "2014-11-10"}}},
    };
    return r;
}

// Wraps the record's own elements and then its account and balances in one element, with the
// suffix on both the opening and the closing tag. A null proprios means "use the record's own", so
// callers that only want a suffix can leave it out; an empty but non-null string would write a
// record with no elements of its own.
QString xmlDe(const Registro& r, const QString& sufixo = QString(), const QString& proprios = QString()) {
    const QString nome = QString::fromLatin1(r.elemento) + sufixo;
    return QStringLiteral("<%1>%2%3</%1>\n").arg(nome, proprios.isNull() ? r.proprios : proprios, movimento());
}

// Finds a record by its exact element name and returns a reference into the static list, so
// callers must copy proprios before they change it. A misspelt name throws and fails the test at
// once, with the name as the message.
const Registro& registroDe(const char* elemento) {
    for (const Registro& r : registros())
        if (qstrcmp(r.elemento, elemento) == 0) return r;
    throw std::logic_error(elemento);
}

// The columns a row holds (not null).
std::set<QString> preenchidas(const incorporation::Linha& l) {
    // Null is the test here, not emptiness: a column that holds an empty text still counts as
    // filled. Being a set, the result does not depend on the order in which the walk filled the
    // columns.
    std::set<QString> s;
    for (const auto& [coluna, valor] : l.valores())
        if (!valor.isNull()) s.insert(coluna);
    return s;
}

// The kind's columns, the account and balances, and the walk's bookkeeping.
std::set<QString> esperadas(const Colunas& proprias) {
    std::set<QString> s;
    for (const auto& [coluna, texto] : proprias) s.insert(QString::fromLatin1(coluna));
    // These are expected in a row of any kind. ENTIDADE_ZOVRAN is not among them because it comes
    // from the record's own elements, so each Registro lists it itself.
    for (const char* c : {"CONTACONTABIL", "SALDOINICIAL", "NATINICIAL", "MOVIMENTOCREDITO", "MOVIMENTODEBITO",
                          "SALDOFINAL", "NATFINAL", "ENTIDADE_TULK", "MES", "EXERC", "CODIGO"})
        s.insert(QString::fromLatin1(c));
    return s;
}

// A set iterates in sorted order, so equal sets give equal strings. Comparing the strings instead
// of the sets makes a failure print the column names side by side.
QString nomes(const std::set<QString>& s) { return QStringList(s.begin(), s.end()).join(u' '); }

// One record walked alone; its one row.
incorporation::Linha umaLinha(Caminhada& c, const QString& xml, const Cabecalho& cab = {}) {
    // The caller owns the walk and can set its state beforehand, as the test of the act's year
    // does with ANO_ATUAL. Use a new Caminhada for each record, since the check below expects one
    // row in total.
    c.anda(arquivo(xml, cab));
    // EXPECT and not ASSERT, because a fatal assertion of GoogleTest can't be used in a function
    // that returns a value.
    EXPECT_EQ(c.linhas().size(), 1u) << c.textos().join(" | ").toStdString();
    // Without a row, front() would be undefined behaviour; an empty Linha lets the caller go on
    // and fail on its own checks.
    return c.linhas().empty() ? incorporation::Linha() : c.linhas().front();
}

}  // namespace

TEST(Correntes8a35, EveryKindFillsExactlyItsColumns) {
    // The numbers 8 to 35 span 28 values but there are 27 kinds here, so one number has no record.
    // The size is fixed first, because the loop would silently pass over a record removed from the
    // list.
    ASSERT_EQ(registros().size(), 27u);
    for (const Registro& r : registros()) {
        SCOPED_TRACE(r.elemento);
        Caminhada c;
        const auto l = umaLinha(c, xmlDe(r));
        EXPECT_EQ(l.tabela(), r.tabela);
        // Checks each value by name; alone it would not notice a column that should have stayed
        // empty.
        for (const auto& [coluna, texto] : r.esperado) EXPECT_EQ(l.texto(coluna), texto) << coluna;
        // Closes that gap by comparing the whole set of filled columns, so a value that lands in
        // an extra column fails here.
        EXPECT_EQ(nomes(preenchidas(l)), nomes(esperadas(r.esperado)));
        EXPECT_EQ(l.texto("CONTACONTABIL"), "111110103");
        EXPECT_EQ(l.get("SALDOINICIAL").toDecimal(), Decimal(1250, 2));
        EXPECT_EQ(l.get("SALDOFINAL").toDecimal(), Decimal(123456, 2));
        // The file's month is kept as text with its leading zero, unlike the month columns of the
        // schedules, which are integers.
        EXPECT_EQ(l.texto("MES"), "03");
    }
}

TEST(Correntes8a35, MonthsOfKindsTwelveThirtyThreeAndThirtyFourAreIntegers) {
    // Each schedule keeps its own month under a different column name, apart from the MES that the
    // row takes for the load.
    const std::pair<const char*, const char*> casos[] = {
        {"CronogramaDesembolsoMensal", "MESCRODES"},
        {"CronogramaTransferenciasFinanceiras", "MESCROTRANFIN"},
        {"CronogramaTransferenciasPrevidenciarias", "MESCROTRANPREV"},
    };
    for (const auto& [elemento, coluna] : casos) {
        SCOPED_TRACE(elemento);
        const Registro& r = registroDe(elemento);
        QString proprios = r.proprios;
        // The samples carry 07, 05 and 03; giving them one value lets a single expectation serve
        // the three kinds.
        proprios.replace(QRegularExpression(QStringLiteral("<Mes>\\d+</Mes>")), QStringLiteral("<Mes>07</Mes>"));
        Caminhada c;
        const auto l = umaLinha(c, xmlDe(r, {}, proprios));
        // The kind of the value is checked first, because the text "7" and the integer 7 look the
        // same once printed.
        EXPECT_EQ(l.get(coluna).kind(), db::Value::Kind::Int32);
        EXPECT_EQ(l.get(coluna).toInt(), 7);
        // A month that is no number ends the load.
        proprios.replace(QStringLiteral("<Mes>07</Mes>"), QStringLiteral("<Mes>julho</Mes>"));
        // A second walk, so the row already made from the valid month has no part in this one. The
        // exception must leave anda itself: the load stops instead of storing a null or zero
        // month.
        Caminhada falha;
        EXPECT_THROW(falha.anda(arquivo(xmlDe(r, {}, proprios))), incorporation::ErroConversao);
    }
}

TEST(Correntes8a35, TheActOfAChangeOfAppropriationCountsFrom2014On) {
    const Registro& r = registroDe("AlteracaoDotacaoOrcamentaria");
    // The two sides of the limit: 2013 is the last year without the act's type and number, 2014
    // the first with them.
    for (const char* ano : {"2013", "2014"}) {
        SCOPED_TRACE(ano);
        Caminhada c;
        // The state's year and the header's year are set to the same value, so the file still
        // belongs to the exercise being loaded and nothing but the year's rule changes between the
        // two passes.
        c.estado.ANO_ATUAL = QString::fromLatin1(ano);
        Cabecalho cab;
        cab.ano = QString::fromLatin1(ano);
        const auto l = umaLinha(c, xmlDe(r), cab);
        // This local flag hides the conta function imported at the top of the file, which this
        // test does not use.
        const bool conta = QLatin1String(ano) == QLatin1String("2014");
        // A column that was not filled reads as an empty text, so "" stands for "not taken" in
        // 2013.
        EXPECT_EQ(l.texto("TIPOATO"), conta ? "1" : "");
        EXPECT_EQ(l.texto("NUMEROATO"), conta ? "0012" : "");
        // The publication date and the organ do not depend on the year; this shows that just the
        // act's type and number are held back, not the whole record.
        EXPECT_EQ(l.texto("DATAPUBLICACAOATO"), "2015-03-02");
        EXPECT_EQ(l.texto("ORGAO"), "101");
    }
}

// A "gen:Numero" outside the empenho's, convênio's or contract's number is the creditor's where
// the kind has a creditor, and fills nothing elsewhere; a "gen:Ano" outside them never counts.
TEST(Correntes8a35, ANumberOutsideItsGroupIsTheCreditorsOrNothing) {
    // 555 and 1999 occur in none of the sample records, so finding either of them in a row shows
    // where the stray element went.
    const QString estranho = QStringLiteral("<Outro><gen:Numero>555</gen:Numero><gen:Ano>1999</gen:Ano></Outro>");
    for (const Registro& r : registros()) {
        SCOPED_TRACE(r.elemento);
        // The same record is walked without and with the stray group, and the first row serves as
        // the reference for the second.
        Caminhada simples, com;
        const auto a = umaLinha(simples, xmlDe(r));
        const auto b = umaLinha(com, xmlDe(r, {}, r.proprios + estranho));
        // Asked of the reference row, so a kind counts as having a creditor when its plain record
        // fills that column.
        const bool temCredor = a.tem(QStringLiteral("NUMEROCREDOR"));
        // The stray group may replace a value but not add a column. For OrgaoRecebedor, which has
        // no number at all, the row must come out the same.
        EXPECT_EQ(nomes(preenchidas(b)), nomes(preenchidas(a)));
        // In a record with a creditor the later number wins. For Contratos, NUMEROCREDOR goes from
        // 11222333000181 to 555, while NUMEROCONTRATO stays 31 and ANOCONTRATO stays 2014,
        // untouched by 1999.
        for (const auto& [coluna, valor] : a.valores())
            EXPECT_EQ(b.texto(coluna),
                      temCredor && coluna == QLatin1String("NUMEROCREDOR") ? QStringLiteral("555") : valor.toString())
                << coluna.toStdString();
    }
}

// The creditor's number is the creditor's wherever the creditor stands in the record, before or
// after the empenho's, convênio's or contract's number.
TEST(Correntes8a35, TheCreditorsNumberDoesNotDependOnItsPlace) {
    // The match is greedy, which is fine as long as a record has at most one Credor element; with
    // two it would also take in whatever stands between them.
    const QRegularExpression credorRe(QStringLiteral("<Credor>.*</Credor>"));
    // Counts the records that were really tried. Should the expression stop matching, the loop
    // would skip each record and pass without testing anything.
    int comCredor = 0;
    for (const Registro& r : registros()) {
        const auto m = credorRe.match(r.proprios);
        if (!m.hasMatch()) continue;
        SCOPED_TRACE(r.elemento);
        ++comCredor;
        // Works on a copy, since remove changes the string in place and the list is shared by the
        // tests.
        const QString resto = QString(r.proprios).remove(m.capturedStart(), m.capturedLength());
        Caminhada simples, antes, depois;
        const auto a = umaLinha(simples, xmlDe(r));
        for (Caminhada* c : {&antes, &depois}) {
            // "antes" puts the creditor ahead of all the record's own elements, even the entity,
            // and "depois" puts it behind them. In both cases it still comes before the account
            // and balances that xmlDe adds at the end. Contratos thus runs once with the creditor
            // first and once with it after NumeroContrato.
            const auto l = umaLinha(*c, xmlDe(r, {}, c == &antes ? m.captured() + resto : resto + m.captured()));
            EXPECT_EQ(nomes(preenchidas(l)), nomes(preenchidas(a)));
            for (const auto& [coluna, valor] : a.valores())
                EXPECT_EQ(l.texto(coluna), valor.toString()) << coluna.toStdString();
        }
    }
    // The nine are the commitment, the three kinds of advances, the three kinds of agreements, the
    // contracts and the anticipated revenue. Adding a creditor to another sample record means
    // raising this number.
    EXPECT_EQ(comCredor, 9);
}

// The creditor's type is the last attribute met in the record, on elements without text too;
// such elements fill nothing themselves.
TEST(Correntes8a35, TheLastAttributeOfTheRecordIsTheCreditorsType) {
    // One case is a record plus an element carrying an attribute, the type that must win, and a
    // column that must not change.
    struct Caso {
        const char* elemento;
        QString depois;  // added after the record's own elements
        const char* tipo;
        const char* coluna;  // the column of the added element, which keeps the record's own value
    };
    // Each case gives the attribute another form of element: one with text, a self-closed one, one
    // with just a child, an empty pair of tags, one with CDATA and a group. The name of the
    // attribute makes no difference, as Marca shows. Observacao and Grupo have no expected column
    // of their own, so their cases watch another column of the record.
    const Caso casos[] = {
        {"EmissaoEmpenho", "<Observacao Marca=\"09\">x</Observacao>", "09", "DATAEMISSAO"},
        {"ConcessaoAdiantamentos", "<DataPagamento Tipo=\"07\"/>", "07", "DATAPAGAMENTO"},
        {"UtilizadoAdiantamentos", "<DataPrestacaoContas Tipo=\"06\"><x/></DataPrestacaoContas>", "06",
         "DATAPRESTACAOCONTAS"},
        {"QuitacaoConvenios", "<DataQuitacao Tipo=\"05\"></DataQuitacao>", "05", "DATAQUITACAO"},
        {"AntecipacaoReceitaOrcamentaria", "<Data Tipo=\"08\"><![CDATA[2014-11-11]]></Data>", "08", "DATA"},
        {"Contratos", "<Grupo Tipo=\"04\"></Grupo>", "04", "NUMEROCONTRATO"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.elemento);
        const Registro& r = registroDe(k.elemento);
        Caminhada c;
        // The addition stands after the record's own creditor, so its attribute is the later one.
        // For EmissaoEmpenho the creditor's 01 is met first and the 09 of Observacao then replaces
        // it.
        const auto l = umaLinha(c, xmlDe(r, {}, r.proprios + k.depois));
        EXPECT_EQ(l.texto("TIPOCREDOR"), k.tipo);
        // Looks up the value that the plain record expects for the watched column. In the CDATA
        // case DATA must stay 2014-11-10 and not become the 2014-11-11 of the added element.
        for (const auto& [coluna, texto] : r.esperado)
            if (qstrcmp(coluna, k.coluna) == 0) EXPECT_EQ(l.texto(coluna), texto);
    }
    // An empty date leaves its column empty.
    const Registro& r = registroDe("QuitacaoConvenios");
    // The date is emptied in its only occurrence here, unlike the cases above, where an earlier
    // element had already filled the column.
    QString proprios = r.proprios;
    proprios.replace(QStringLiteral("<DataQuitacao>2015-03-25</DataQuitacao>"), QStringLiteral("<DataQuitacao/>"));
    Caminhada c;
    // tem is asked instead of texto, because a missing column and an empty text would both read as
    // "".
    EXPECT_FALSE(umaLinha(c, xmlDe(r, {}, proprios)).tem("DATAQUITACAO"));
}

// The organ: "gen:Orgao" is the organ block (organ and entity) where the kind has it; the
// unprefixed "Orgao" of kinds 30 and 32 is the organ alone.
TEST(Correntes8a35, OrgansAndEntitiesByKind) {
    // The extra elements hold the form of organ that the kind does not use; the two expected
    // values are those of the plain record.
    struct Caso {
        const char* elemento;
        QString extra;
        const char* orgao;
        const char* entidade;
    };
    // The first three kinds use the organ block, so the loose 7 and 999 must be ignored, and ORGAO
    // and the entity both remain 101. The last two use the unprefixed element, so the 55 in the
    // block must change neither their 3 or 12 nor the entity 101.
    const Caso casos[] = {
        {"EmpenhoEmitido", "<Orgao>7</Orgao><Entidade>999</Entidade>", "101", "101"},
        {"LiquidacaoEmpenho", "<Orgao>7</Orgao><Entidade>999</Entidade>", "101", "101"},
        {"PreEmpenho", "<Orgao>7</Orgao><Entidade>999</Entidade>", "101", "101"},
        {"OrgaoRecebedor", "<EntidadeOrcamentaria><gen:Orgao>55</gen:Orgao></EntidadeOrcamentaria>", "3", "101"},
        {"OrgaoConcessor", "<EntidadeOrcamentaria><gen:Orgao>55</gen:Orgao></EntidadeOrcamentaria>", "12", "101"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.elemento);
        const Registro& r = registroDe(k.elemento);
        Caminhada c;
        // The extra goes after the record's own elements, where a wrongly mapped value would
        // overwrite the right one and show up in the checks.
        const auto l = umaLinha(c, xmlDe(r, {}, r.proprios + k.extra));
        EXPECT_EQ(l.texto("ORGAO"), k.orgao);
        EXPECT_EQ(l.texto("ENTIDADE_ZOVRAN"), k.entidade);
    }
}

TEST(Correntes8a35, ProgrammesAreWrittenWithFourDigits) {
    // These are the five sample records that carry a Programa element; a new one with a programme
    // belongs here too.
    for (const char* elemento : {"PreEmpenho", "TransferenciaPrevidenciaria", "EmissaoEmpenho", "DotacaoUtilizada",
                                 "AlteracaoDotacaoOrcamentaria"}) {
        // A short number is padded with zeros on the left, 7 to 0007, and one that already has
        // four digits passes unchanged.
        for (const auto& [programa, esperado] : {std::pair{"7", "0007"}, std::pair{"1234", "1234"}}) {
            SCOPED_TRACE(std::string(elemento) + " " + programa);
            const Registro& r = registroDe(elemento);
            QString proprios = r.proprios;
            // Replaces whatever number the sample has, since the records do not agree on it: most
            // hold 1, TransferenciaPrevidenciaria holds 7.
            proprios.replace(QRegularExpression(QStringLiteral("<Programa>\\d+</Programa>")),
                             QStringLiteral("<Programa>%1</Programa>").arg(QString::fromLatin1(programa)));
            Caminhada c;
            EXPECT_EQ(umaLinha(c, xmlDe(r, {}, proprios)).texto("PROGRAMA"), esperado);
        }
    }
}

// The final closing's "_14" records map as the plain ones; a joint file keeps the typed entity's
// records of every kind, by the entity or organ each kind takes.
TEST(Correntes8a35, ClosingSuffixAndJointFileOverEveryKind) {
    // Three files built in one pass from the same list, so that their records stand in the same
    // order.
    QString simples, fechamento, conjunto;
    for (const Registro& r : registros()) {
        simples += xmlDe(r);
        fechamento += xmlDe(r, QStringLiteral("_14"));
        // Each record goes in twice, for entity 101 and then for 102. The angle brackets in the
        // pattern limit the change to whole values, so it reaches both Entidade and gen:Orgao but
        // no longer number that contains 101. Of the 54 records written, 27 must become rows.
        conjunto +=
            xmlDe(r) + xmlDe(r, {}, QString(r.proprios).replace(QStringLiteral(">101<"), QStringLiteral(">102<")));
    }
    // The plain file gives the reference rows for the other two walks.
    Caminhada a;
    a.anda(arquivo(simples));
    // The three size checks are fatal because the loop below reads the rows by index.
    ASSERT_EQ(a.linhas().size(), registros().size()) << a.textos().join(" | ").toStdString();

    // Closing files carry the suffix on the root and on the list as well as on the records, and 14
    // as the month in the header.
    Cabecalho cab14;
    cab14.raiz = QStringLiteral("DetalheMovimentoMensal_14");
    cab14.lista = QStringLiteral("ContasCorrentes_14");
    cab14.mes = QStringLiteral("14");
    Caminhada b;
    // The state has to ask for month 14 as well, to agree with the header of the file.
    b.estado.mes = 14;
    b.anda(arquivo(fechamento, cab14));
    ASSERT_EQ(b.linhas().size(), registros().size()) << b.textos().join(" | ").toStdString();

    Cabecalho cabConjunto;
    // The document type is what marks the file as a joint one; the rest of the header stays at its
    // defaults.
    cabConjunto.tipoDocumento = QStringLiteral("BALANCETE-CONJUNTO-CONTA-CORRENTE");
    Caminhada j;
    j.anda(arquivo(conjunto, cabConjunto));
    ASSERT_EQ(j.linhas().size(), registros().size()) << j.textos().join(" | ").toStdString();

    // Row i comes from record i in each walk. This holds because rows are kept in file order and,
    // in the joint file, the record of 102 leaves no row between its neighbours.
    for (size_t i = 0; i < registros().size(); ++i) {
        SCOPED_TRACE(registros()[i].elemento);
        // Table, filled columns and values must agree with the plain row. MES is left out of the
        // value comparison because the closing row has 14 where the plain one has 03; it is
        // checked on its own afterwards.
        for (const auto* outra : {&b.linhas()[i], &j.linhas()[i]}) {
            EXPECT_EQ(outra->tabela(), a.linhas()[i].tabela());
            EXPECT_EQ(nomes(preenchidas(*outra)), nomes(preenchidas(a.linhas()[i])));
            for (const auto& [coluna, valor] : a.linhas()[i].valores())
                if (coluna != QLatin1String("MES"))
                    EXPECT_EQ(outra->texto(coluna), valor.toString()) << coluna.toStdString();
        }
        EXPECT_EQ(b.linhas()[i].texto("MES"), "14");
        // Names the entity outright: the row kept is that of 101, not of the copy written for 102.
        EXPECT_EQ(j.linhas()[i].texto("ENTIDADE_ZOVRAN"), "101");
    }
}

// The generated files of every kind into a real database.
namespace {

// The 34 kinds: the record element as the file writes it and the table of its rows.
const std::pair<const char*, const char*> kTodosOsTipos[] = {
    {"DisponibilidadeFinanceira", "QVL_CCR_DISPONIBILIDADE"},
    {"DomicilioBancario", "QVL_CCR_BANCARIO"},
    {"CredorFornecedor", "QVL_CCR_FORNECEDOR"},
    {"IdentificadorReceitas", "QVL_CCR_IDENTRECEITA"},
    {"ReceitaArrecadar", "QVL_CCR_ARRECRECEITA"},
    {"PrevisaoReceitaOrcamentaria", "QVL_CCR_PREVRECORC"},
    {"DotacaoOrcamentaria", "QVL_CCR_DOTACAOORC"},
    {"AlteracaoDotacaoOrcamentaria", "QVL_CCR_ALTERACAODOTACAO"},
    {"EmissaoEmpenho", "QVL_CCR_EMISSAOEMPENHO"},
    {"ReforcoEmpenho", "QVL_CCR_REFORCOEMPENHO"},
    {"AnulacaoEmpenho", "QVL_CCR_ANULACAOEMPENHO"},
    {"CronogramaDesembolsoMensal", "QVL_CCR_CRODES"},
    {"VencimentoEmpenho", "QVL_CCR_VENCIMENTOEMPENHO"},
    {"InscricaoRPNaoProcessado", "QVL_CCR_RPNPROCESSADO"},
    {"PagamentoEmpenho", "QVL_CCR_PAGEMPENHO"},
    {"CancelamentoRP", "QVL_CCR_CANCELRP"},
    {"ArrecadacaoDiaria", "QVL_CCR_ARRECADACAODIARIA"},
    {"ConcessaoAdiantamentos", "QVL_CCR_CONCADIANTAMENTO"},
    {"UtilizadoAdiantamentos", "QVL_CCR_UTILADIANTAMENTO"},
    {"DevolucaoAdiantamentos", "QVL_CCR_DEVOLADIANTAMENTO"},
    {"ConcessaoConvenios", "QVL_CCR_CONCESSAOCONVENIO"},
    {"RecebimentoConvenios", "QVL_CCR_RECEBCONVENIO"},
    {"QuitacaoConvenios", "QVL_CCR_QUITACAOCONVENIO"},
    {"Contratos", "QVL_CCR_CONTRATOS"},
    {"PreEmpenho", "QVL_CCR_PREEMPENHO"},
    {"DotacaoUtilizada", "QVL_CCR_DOTACAOUTILIZADA"},
    {"EmpenhoEmitido", "QVL_CCR_EMPENHOEMITIDO"},
    {"LiquidacaoEmpenho", "QVL_CCR_LIQUIDACAOEMPENHO"},
    {"OrgaoRecebedor", "QVL_CCR_ORGAORECEBEDOR"},
    {"TransferenciaPrevidenciaria", "QVL_CCR_TRANSFPREVIDENC"},
    {"OrgaoConcessor", "QVL_CCR_ORGAOCONCESSOR"},
    {"CronogramaTransferenciasFinanceiras", "QVL_CCR_CROTRANFIN"},
    {"CronogramaTransferenciasPrevidenciarias", "QVL_CCR_CROTRANPREV"},
    {"AntecipacaoReceitaOrcamentaria", "QVL_CCR_ANTECRECEITA"},
};

// Columns of kinds 8 to 35 that every record of the generated files carries, so every row holds.
const std::pair<const char*, const char*> kColunasCheias[] = {
    {"QVL_CCR_ALTERACAODOTACAO",
     "ORGAO UO UE FUNCAO SUBFUNCAO PROGRAMA ACAO CLASSIFICACAO FONTERECURSOS NUMEROATO TIPOATO DATAPUBLICACAOATO"},
    {"QVL_CCR_EMISSAOEMPENHO",
     "ORGAO UO UE FUNCAO SUBFUNCAO PROGRAMA ACAO CLASSIFICACAO FONTERECURSOS NUMEROEMPENHO ANOEMPENHO "
     "TIPOEMPENHO TIPOCREDOR NUMEROCREDOR REGIMEDESPESA DATAEMISSAO"},
    {"QVL_CCR_REFORCOEMPENHO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAEMISSAOREFORCO"},
    {"QVL_CCR_ANULACAOEMPENHO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAEMISSAOANULACAO"},
    {"QVL_CCR_CRODES", "GRUPODESPESA FONTERECURSOS MESCRODES"},
    {"QVL_CCR_VENCIMENTOEMPENHO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAVENCIMENTO"},
    {"QVL_CCR_RPNPROCESSADO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAINSCRICAO"},
    {"QVL_CCR_PAGEMPENHO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAPAGAMENTO"},
    {"QVL_CCR_CANCELRP", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATACANCELAMENTO"},
    {"QVL_CCR_ARRECADACAODIARIA", "CLASSIFICACAO FONTERECURSOS MESDIA"},
    {"QVL_CCR_CONCADIANTAMENTO",
     "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO PERIODOAPLICACAO DATAPAGAMENTO TIPOCREDOR NUMEROCREDOR"},
    {"QVL_CCR_UTILADIANTAMENTO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATAPRESTACAOCONTAS TIPOCREDOR NUMEROCREDOR"},
    {"QVL_CCR_DEVOLADIANTAMENTO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATADEVOLUCAO TIPOCREDOR NUMEROCREDOR"},
    {"QVL_CCR_CONCESSAOCONVENIO", "TIPOCREDOR NUMEROCREDOR NUMEROCONVENIO ANOCONVENIO DATACONCESSAO"},
    {"QVL_CCR_RECEBCONVENIO", "TIPOCREDOR NUMEROCREDOR NUMEROCONVENIO ANOCONVENIO DATARECEBIMENTO"},
    {"QVL_CCR_QUITACAOCONVENIO", "TIPOCREDOR NUMEROCREDOR NUMEROCONVENIO ANOCONVENIO DATAQUITACAO"},
    {"QVL_CCR_CONTRATOS", "TIPOCREDOR NUMEROCREDOR NUMEROCONTRATO ANOCONTRATO"},
    {"QVL_CCR_PREEMPENHO",
     "ORGAO UO UE FUNCAO SUBFUNCAO PROGRAMA ACAO CLASSIFICACAO FONTERECURSOS NUMPROCORGAO DATAEMISSAO"},
    {"QVL_CCR_DOTACAOUTILIZADA", "ORGAO UO UE FUNCAO SUBFUNCAO PROGRAMA ACAO CLASSIFICACAO FONTERECURSOS"},
    {"QVL_CCR_EMPENHOEMITIDO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO"},
    {"QVL_CCR_LIQUIDACAOEMPENHO", "ORGAO UO UE NUMEROEMPENHO ANOEMPENHO DATALIQUIDACAO"},
    {"QVL_CCR_ORGAORECEBEDOR", "ORGAO"},
    {"QVL_CCR_TRANSFPREVIDENC", "FUNCAO SUBFUNCAO PROGRAMA ACAO FONTERECURSOS"},
    {"QVL_CCR_ORGAOCONCESSOR", "ORGAO"},
    {"QVL_CCR_CROTRANFIN", "ORGAOCONCESSOR ORGAORECEBEDOR FONTERECURSOS MESCROTRANFIN"},
    {"QVL_CCR_CROTRANPREV",
     "ORGAOCONCESSOR ORGAORECEBEDOR FONTERECURSOS CODIGOCONTRIBUICAO EXERCICIOCOMPETENCIA MESCROTRANPREV"},
    {"QVL_CCR_ANTECRECEITA", "TIPOCREDOR NUMEROCREDOR NUMEROCONTRATO ANOCONTRATO FONTERECURSOS DATA"},
};

// The records of each element in a generated file (the closing's "_14" form included): the
// elements at the records' indentation, below the list's.
int registrosNoArquivo(const QByteArray& b, const char* elemento) {
    // The indentation matters: OrgaoConcessor and OrgaoRecebedor are records of their own but also
    // fields inside the transfer schedules, where they stand deeper and must not be counted. The
    // pattern stops after the name without asking for the end of the tag, which works because no
    // listed name is the beginning of another.
    return int(QString::fromLatin1(b).count(
        QRegularExpression(QStringLiteral("\n    <%1(_14)?>").arg(QString::fromLatin1(elemento)))));
}

// Every kind's rows: one per record, the entity's court code from the record, the account and
// balances, and the columns of the kind that every record carries.
void confereTodosOsTipos(db::Connection& cn, const QByteArray& arquivo, const QString& mes, const QString& exerc,
                         bool anterior) {
    for (const auto& [elemento, tabela] : kTodosOsTipos) {
        SCOPED_TRACE(tabela);
        const QString t = QString::fromLatin1(tabela);
        // The expected count is read from the same file that was loaded, so the generated files
        // may gain or lose records without a change here.
        const int n = registrosNoArquivo(arquivo, elemento);
        // Without this, a kind missing from the file would pass with 0 rows against 0 records.
        EXPECT_GT(n, 0);
        // Counts the whole table with no filter, so rows left over from another load would show as
        // a surplus.
        EXPECT_EQ(conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), n);
        // The columns common to the kinds; the kind's own are added below. The names are separated
        // by single spaces, and a double one would give an empty name and a broken condition.
        QString cheias = QStringLiteral(
            "ENTIDADE_ZOVRAN SALDOINICIAL NATINICIAL MOVIMENTOCREDITO MOVIMENTODEBITO SALDOFINAL NATFINAL "
            "CONTACONTABIL");
        // The earlier account code is required just for the file of the previous exercise; the
        // month's load passes false and makes no claim about it.
        if (anterior) cheias += QStringLiteral(" CONTA_ANTERIOR");
        // The first seven kinds have no entry in that list, so for them the check ends with the
        // common columns.
        for (const auto& [tab, colunas] : kColunasCheias)
            if (qstrcmp(tab, tabela) == 0) cheias += u' ' + QString::fromLatin1(colunas);
        QStringList condicoes;
        // Turns each name into a condition, for example ORGAO into "ORGAO IS NOT NULL".
        for (const QString& c : cheias.split(u' ')) condicoes << c + QStringLiteral(" IS NOT NULL");
        // The table was just shown to hold n rows, so finding n again under these conditions means
        // that no row has a null among the listed columns or a wrong entity, month or exercise.
        // Month and exercise are bound as parameters; table and column names can't be, and come
        // from the constants above. The entity is fixed at 2, so callers must load with that one.
        EXPECT_EQ(
            conta(cn,
                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTIDADE_TULK = 2 AND MES = ? AND EXERC = ? AND %2")
                      .arg(t, condicoes.join(QStringLiteral(" AND "))),
                  {mes, exerc}),
            n)
            << cheias.toStdString();
    }
}

}  // namespace

TEST(Correntes8a35, TheMonthsFileLoadsOneRowPerRecordOfEveryKind) {
    auto base = test::baseMunicipio();
    const QString caminho = test::arquivoCorrentes();
    Carga c{*base};
    // Fatal, because each later check reads the rows of this load; on failure the walk's messages
    // are printed.
    ASSERT_EQ(c.roda("I", 2, 3, caminho), incorporation::Desfecho::Gravado) << c.textos().join(" | ").toStdString();
    db::Connection& cn = base->connection();
    confereTodosOsTipos(cn, test::leArquivo(caminho), QStringLiteral("03"), QStringLiteral("2015"), false);
    // Values as the builders read them back: integers, the creditor's and the empenho's numbers.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM QVL_CCR_CRODES WHERE MESCRODES = 3 AND GRUPODESPESA = 3"), 1);
    const auto e =
        db::query(cn,
                  "SELECT ORGAO, ENTIDADE_ZOVRAN, NUMEROEMPENHO, TIPOCREDOR, NUMEROCREDOR, PROGRAMA, "
                  "DESPESACOMLICITACAO, NUMEROLICITACAO FROM QVL_CCR_EMISSAOEMPENHO WHERE NUMEROEMPENHO = '15'");
    // Fatal as well, since e[0] is read next; it also shows that a single row has the number 15.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["ORGAO"].value().toInt(), 101);
    // The same 101 as ORGAO, this time after a round trip through the database, where both are
    // read back as integers.
    EXPECT_EQ(e[0]["ENTIDADE_ZOVRAN"].value().toInt(), 101);
    EXPECT_EQ(e[0]["TIPOCREDOR"].toTrimmed(), "01");
    EXPECT_EQ(e[0]["NUMEROCREDOR"].toTrimmed(), "12345678000190");
    EXPECT_EQ(e[0]["PROGRAMA"].toTrimmed(), "0001");
    EXPECT_EQ(e[0]["NUMEROLICITACAO"].toTrimmed(), "3/2015");
    const auto a = db::query(cn, "SELECT TIPOATO, NUMEROATO FROM QVL_CCR_ALTERACAODOTACAO");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["TIPOATO"].toTrimmed(), "1");
    EXPECT_EQ(a[0]["NUMEROATO"].toTrimmed(), "12");

    // A month with a leading zero is the same whole number; the reload replaces the first load.
    QByteArray b = test::leArquivo(caminho);
    // Starts at the first monthly disbursement record, because the other schedules have a Mes
    // element too and one of those could otherwise be changed.
    const qsizetype i = b.indexOf("<Mes>3</Mes>", b.indexOf("<CronogramaDesembolsoMensal>"));
    ASSERT_GT(i, 0);
    // 12 is the length of "<Mes>3</Mes>". The new month also differs from the old one, so the row
    // read back can be told apart from that of the first load.
    b.replace(i, 12, "<Mes>07</Mes>");
    QTemporaryDir pasta;
    const QString copia = pasta.filePath(QStringLiteral("zero-03.xml"));
    {
        // Closed at the end of the block, so the content is on disk before the load reads the
        // copy.
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    Carga outra{*base};
    // Same entity and month as the first load, which is what makes this one a replacement.
    ASSERT_EQ(outra.roda("I", 2, 3, copia), incorporation::Desfecho::Gravado)
        << outra.textos().join(" | ").toStdString();
    // Had the reload added its rows to the earlier ones, the table would hold those of both loads,
    // more than the copy has records.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM QVL_CCR_CRODES"), registrosNoArquivo(b, "CronogramaDesembolsoMensal"));
    // The edited record was stored with 7, so the leading zero is gone and the new file was the
    // one read.
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM QVL_CCR_CRODES WHERE MESCRODES = 7"), 1);
}

TEST(Correntes8a35, ThePreviousExercisesClosingFileLoadsOneRowPerRecordOfEveryKind) {
    auto base = test::baseMunicipio();
    // Moves the municipality's exercise to 2016, which makes the 2015 file that of the exercise
    // before.
    base->runScript(QStringLiteral("UPDATE CADCLI SET MEXER = 2016;\n"));
    // A second database, made from its own schema. It is declared before the load that points to
    // its connection, so it is destroyed after it.
    auto plano = std::make_unique<test::TestDatabase>(
        QStringList{test::fixturePath(QStringLiteral("schema-tce-pcasp.sql"))}, QString());
    const QString caminho = test::golden("contascorrentes/expected/completo-14.xml");
    Carga c{*base};
    // Carga gets a plain pointer here; the unique_ptr above remains the owner and must outlive the
    // call to roda.
    c.plano = &plano->connection();
    ASSERT_EQ(c.roda("I", 2, 14, caminho, "2", true), incorporation::Desfecho::Gravado)
        << c.textos().join(" | ").toStdString();
    db::Connection& cn = base->connection();
    // The rows must carry the file's exercise, 2015, and not the 2016 set above. The last argument
    // adds CONTA_ANTERIOR to the columns that may not be null, which the comparison below relies
    // on to have a real code on that side.
    confereTodosOsTipos(cn, test::leArquivo(caminho), QStringLiteral("14"), QStringLiteral("2015"), true);
    // Without a correlation row every account keeps its code.
    for (const auto& [elemento, tabela] : kTodosOsTipos)
        EXPECT_EQ(
            conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONTACONTABIL IS DISTINCT FROM CONTA_ANTERIOR")
                          .arg(QString::fromLatin1(tabela))),
            0)
            << tabela;
}
