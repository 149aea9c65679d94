// The contas-correntes kinds 18 to 27 (the daily revenue collection, the advances, the agreements
// and contracts, the pre-commitments and the used appropriation) over a real embedded database:
// the records of the fixture's March, the creditor's identification, each check's exact lines
// given an entry that breaks it, the revenue-register block of a month without collection, and a
// journal value that is no whole number.
#include <gtest/gtest.h>

#include "MunicipioAdiantamentosConvenios.h"
#include "LogCorrentes.h"
#include "platform/db/Errors.h"

using namespace zovran;
using zovran::test::campo;
using zovran::test::ExecucaoCorrentes;
using zovran::test::faltando;
using zovran::test::kAsteriscos;
using zovran::test::lancamento;
using zovran::test::MunicipioAdiantamentosConvenios;

namespace {

// Each list fixes the order of the quoted values that the cases pass to lancamento. With this one,
// "'010101', '16', '2015', '2', '1', '2015-03-12', '1'" gives NDOC 16, FORN_TIPO 2 and FORN_IDENT
// 1. Reordering a list shifts the values of every case that uses it.
constexpr const char* kAdiantamento = "CODLO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT, DATA_XML, AD_PERIODO";
constexpr const char* kConvenio = "NUMCONV, ANO_CONV, FORN_TIPO, FORN_IDENT, DATA_XML";
// Contract entries carry no DATA_XML, so their cases pass four values where the agreements pass
// five.
constexpr const char* kContrato = "NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT";
// Shared by the pre-commitment and used-appropriation cases. PROCESSO is the tenth of eleven
// values: the kind 26 case passes NULL there to break its check, while the kind 27 cases pass NULL
// for both PROCESSO and DATA_XML and expect no line about either.
constexpr const char* kOrcamento =
    "CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, PROCESSO, DATA_XML";
constexpr const char* kReceita = "FONGRUPO, VINGRUPO, VINCODIGO, CODRE, DATA_XML";

}  // namespace

TEST(TiposAdiantamentosConvenios, MarchRecordsOfEveryKind) {
    // One database serves both months; the January run sits in its own block so that it is
    // destroyed before March starts.
    MunicipioAdiantamentosConvenios m;
    {
        ExecucaoCorrentes janeiro(m, 1, {.pcasp = m.acesso()});  // stored: the opening balances March compares with
        // March needs this run to stay free of errors. The case "agreement granted before the
        // year" further down runs March alone, and there kind 22 reports the 5000,00 of agreement
        // 7/2014 as not found in an earlier XML.
        for (int t = 18; t <= 27; ++t) janeiro.gera(t);
    }
    ExecucaoCorrentes e(m, 3, {.pcasp = m.acesso()});
    for (int t = 18; t <= 27; ++t) e.gera(t);
    // Checked before the records, so that a check that fires shows its own lines ahead of any
    // wrong count or field.
    EXPECT_TRUE(e.erros().isEmpty()) << e.erros().join(u'\n').toStdString();

    // A field is named by its path within the item: a slash goes down one element and @ picks an
    // attribute, as in "Credor/gen:InscricaoGenerica/@Tipo".
    struct Caso {
        const char* elemento;
        size_t itens;
        const char* nome;  // a field of the first item and its text
        const char* valor;
    };
    // Only the first item of each element is checked through this table, so the order of the items
    // is part of what is expected. The second items of ArrecadacaoDiaria and PreEmpenho are
    // checked after the loop.
    const Caso casos[] = {
        {"ArrecadacaoDiaria", 2, "MesDia", "2015-03-20"},
        {"ConcessaoAdiantamentos", 1, "MovimentoContabil/SaldoFinal", "600,00"},
        {"UtilizadoAdiantamentos", 1, "Credor/gen:CNPJ/gen:Numero", "12345678000199"},
        // The entry's own budget unit and executing unit stand over the organ and unit tables.
        {"DevolucaoAdiantamentos", 1, "EntidadeOrcamentaria/gen:UO", "12"},
        {"ConcessaoConvenios", 1, "MovimentoContabil/SaldoInicial", "5000,00"},
        {"RecebimentoConvenios", 1, "Credor/gen:InscricaoGenerica/@Tipo", "04"},
        {"QuitacaoConvenios", 1, "DataQuitacao", "2015-03-25"},
        {"Contratos", 1, "NumeroContrato/gen:Numero", "31"},
        {"PreEmpenho", 2, "ClassificacaoEconomicaDespesa", "31901101"},
        // The entry of no amount leaves the table: only the commitment's record.
        {"DotacaoUtilizada", 1, "CodigoAplicacao", "11000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elemento);
        const auto itens = e.itens(c.elemento);
        // The count is asserted because itens[0] is read next. A wrong count ends the whole test,
        // so the elements after it are not checked.
        ASSERT_EQ(itens.size(), c.itens);
        EXPECT_EQ(campo(itens[0], QString::fromUtf8(c.nome)), QString::fromUtf8(c.valor))
            << itens[0].join(u'|').toStdString();
    }
    // Two collection days of one revenue: a record each, with its day.
    const auto receita = e.itens("ArrecadacaoDiaria");
    // The first item, checked in the table above, is that of March 20, so the later day comes
    // before the earlier one.
    EXPECT_EQ(campo(receita[1], "MesDia"), "2015-03-10");
    EXPECT_EQ(campo(receita[1], "CodigoAplicacao"), "110000");
    // The pre-commitment of no amount is written with every amount zero.
    const auto pre = e.itens("PreEmpenho");
    // The process number pins down which record this is before its amounts are compared; otherwise
    // the zeros below could belong to another entry.
    EXPECT_EQ(campo(pre[1], "NumeroProcessoNoOrgao"), "124/2015");
    for (const char* a : {"SaldoInicial", "MovimentoCredito", "MovimentoDebito", "SaldoFinal"})
        EXPECT_EQ(campo(pre[1], QStringLiteral("MovimentoContabil/") + a), "0,00") << a;
}

// Types 1, 2 and 3 each have a child element of their own under Credor, and the other types tried,
// 4, 0 and 10, share gen:InscricaoGenerica. The type is written with two digits: "0" becomes "00"
// and "4" becomes "04", while "10" stays as it is.
TEST(TiposAdiantamentosConvenios, CreditorTypeChoosesTheIdentification) {
    struct Caso {
        const char* fornTipo;
        const char* filho;
        const char* tipo;
    };
    const Caso casos[] = {{"1", "gen:CNPJ", "01"},
                          {"2", "gen:CPF", "02"},
                          {"3", "gen:IdentificacaoEspecial", "03"},
                          {"4", "gen:InscricaoGenerica", "04"},
                          {"0", "gen:InscricaoGenerica", "00"},
                          {"10", "gen:InscricaoGenerica", "10"}};
    QString sql;
    // The id also names the contract and the creditor, which lets a record be traced back to its
    // case: the third case gets id 903, contract C903 and creditor N903. It must start at the
    // number subtracted in the lookup below.
    int id = 901;
    for (const Caso& c : casos) {
        // Both %1 marks take the id and %2 takes the type, so the third case yields "'C903',
        // '2015', '3', 'N903'". The UTF-8 buffer is a temporary that lives until the end of this
        // statement, which is why the call is made in place.
        sql += lancamento(id, "2015-03-05", "812310101", 10, 0, kContrato,
                          QStringLiteral("'C%1', '2015', '%2', 'N%1'").arg(id).arg(c.fornTipo).toUtf8().constData());
        ++id;
    }
    // All six entries go into one database, so the SQL has to be complete before the fixture is
    // built.
    MunicipioAdiantamentosConvenios m(sql);
    ExecucaoCorrentes e(m, 3, {.pcasp = m.acesso()});
    // The log of this run is not examined; only the records matter here.
    e.gera(25);
    const auto itens = e.itens("Contratos");
    // The extra record is the fixture's own contract, number 31, which the loop passes over
    // because its number does not begin with C.
    ASSERT_EQ(itens.size(), std::size(casos) + 1);
    for (const auto& item : itens) {
        const QString numero = campo(item, "NumeroContrato/gen:Numero");
        if (!numero.startsWith(u'C')) continue;
        // The case is found from the number, not from the position, so the order of the records
        // does not matter: C903 gives 903 - 901 = 2, the entry for type 3. An id outside the range
        // set up above would index past the array.
        const Caso& c = casos[numero.mid(1).toInt() - 901];
        SCOPED_TRACE(c.fornTipo);
        // The child element is part of the path, so a creditor written under another element fails
        // both comparisons even if its number is right.
        const QString base = QStringLiteral("Credor/") + c.filho;
        EXPECT_EQ(campo(item, base + "/@Tipo"), QString::fromUtf8(c.tipo));
        EXPECT_EQ(campo(item, base + "/gen:Numero"), QStringLiteral("N") + numero.mid(1));
    }
}

// Each check of the kinds prints its exact lines given an entry (or a setting) that breaks it.
TEST(TiposAdiantamentosConvenios, EachBrokenEntryPrintsItsLines) {
    // Sets INVERTE_SALDO to 'N' for the account put in place of %1. Only the advance-returned case
    // on account 891120101 uses it, ahead of its entry; the inverted-balance cases on 812110101
    // and 812120101 expect their line without it.
    const QString zerado = QStringLiteral("UPDATE CONPLA_TCE SET INVERTE_SALDO = 'N' WHERE BALCO = '%1';\n");
    // The SQL is added to the fixture's data. An empty one leaves the fixture as it is, which is
    // enough for the agreement of 2014: running March with no stored month before it already
    // breaks the check.
    struct Caso {
        const char* nome;
        QString sql;
        std::vector<int> meses;  // run in order; the lines are those of the last
        int tipo;
        QStringList linhas;
    };
    // Accents, spacing and punctuation belong to the expected text: kind 20 has two spaces before
    // "- ERRO" in its unit lines and one in its creditor lines. Some amounts can be traced. The
    // register row of 50,00 is the gap between 150,00 and 100,00 in the February case. In the
    // contract case January stores 12000,00, the February entry of 1000 brings the journal to
    // 11000,00, and February itself is not run, so March finds the two apart.
    const std::vector<Caso> casos = {
        {"revenue code outside the court's table",
         lancamento(901, "2015-03-11", "621200001", 0, 0, kReceita, "'1', '110', '000', '99999999', '2015-03-11'"),
         {3},
         18,
         {"(18)ARRECADAÇÃODIARIA - ERRO: MÓDULO CONTAS -  CODIGO DE RECEITA 99999999 INVÁLIDO PARA ZOVRAN"}},
        {"revenue without source of funds",
         lancamento(901, "2015-03-11", "621200001", 0, 0, kReceita, "NULL, '110', '000', '11120431', '2015-03-11'"),
         {3},
         18,
         {QString(97, u'='), "ERRO TAG: (18)ARRECADACAODIARIA",
          "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio", QString(97, u'='),
          "(18)ARRECADAÇÃODIARIA - ERRO: CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}},
        {"revenue register ahead of the journal in a month without collection",
         "INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (9, '2015-02-10', 50.00, 'N', 9);\n"
         "INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (9, 1, 9);\n",
         {2},
         18,
         {"Receitas orçamentárias lançadas até o periodo não estão atualizadas no diário Razão. ",
          "Efetue novamente no diário razão os lançamentos de rotina do periodo ! ",
          "-----------------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------------", "MODULO CONTAS        =150,00",
          "MÓDULO DIÁRIO-ZOVRAN =100,00", QString(71, u'-')}},
        {"advance of an organ and unit without court code",
         lancamento(901, "2015-03-12", "113110101", 10, 0, kAdiantamento,
                    "'990101', '16', '2015', '2', '1', '2015-03-12', '1'"),
         {3},
         19,
         {"ERRO TAG: (19)CONCESSAOADIANTAMENTO", "**Campo Unidade Orçamentária (UO) não pode ser vazio",
          "**Campo Unidade Executora (UE) não pode ser vazio",
          "(19)CONCESSÃOADIANTAMENTO - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!",
          "(19)CONCESSÃOADIANTAMENTO - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE EXECUTORA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!"}},
        {"advance granted without creditor: its number before its type",
         lancamento(901, "2015-03-12", "113110101", 10, 0, kAdiantamento,
                    "'010101', '16', '2015', NULL, NULL, '2015-03-12', '1'"),
         {3},
         19,
         {"(19)CONCESSÃOADIANTAMENTO - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(19)CONCESSÃOADIANTAMENTO - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"advance used of an organ without court code, without creditor: two blanks, the type first",
         lancamento(901, "2015-03-12", "891110101", 0, 10, kAdiantamento,
                    "'990101', '16', '2015', NULL, NULL, '2015-03-12', NULL"),
         {3},
         20,
         {"(20)ADIANTAMENTOUTILIZADO  - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!",
          "(20)ADIANTAMENTOUTILIZADO  - ERRO: CAMPO \"COD. ZOVRAN\" DA UNIDADE EXECUTORA NÃO INFORMADO NAS "
          "CLASSIFICAÇÕES INICIAIS!!!",
          "(20)ADIANTAMENTOUTILIZADO - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(20)ADIANTAMENTOUTILIZADO - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"advance returned before the month, not in any earlier month: the line ends at the entity",
         lancamento(901, "2015-01-01", "891120101", 0, 40, kAdiantamento,
                    "'010101', '16', '2015', '3', 'EX9', '2015-01-01', NULL", 1) +
             lancamento(902, "2015-03-02", "891120101", 0, 5, kAdiantamento,
                        "'010101', '16', '2015', '3', 'EX9', '2015-01-01', NULL"),
         {3},
         21,
         {"DEVOLUCAOADIANTAMENTOS(21): EMPENHO >= NUMERO: 16/2015, ORGÃO: 101, UO: 11, UE: 111, DATA DA DEVOLUÇÃO: "
          "2015-01-01, TIPO DE CREDOR: 03, NUMERO CREDOR: EX9, CONTA CONTABIL: 891120101, ENTIDADE TULK: 1"}},
        {"advance returned with an inverted balance: the parenthesis stays open, no SOLUÇÃO",
         zerado.arg("891120101") + lancamento(901, "2015-03-02", "891120101", 500, 0, kAdiantamento,
                                              "'010101', '16', '2015', '3', 'EX9', '2015-03-02', NULL"),
         {3},
         21,
         {"DEVOLUCAOADIANTAMENTOS(21): AGRUPAMENTO (NÚMERO DO EMPENHO : 16/2015, ORGÃO: 101, UO: 11, UE: 111, DATA DA "
          "DEVOLUÇÃO: 2015-03-02, TIPO DE CREDOR: 03, NUMERO CREDOR: EX9, CONTA CONTABIL: 891120101, ENTIDADE TULK: 1 "
          "COM SALDO FINAL DE 500,00 INVERTIDO EM RELAÇÃO A SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"agreement granted with an inverted balance, its SOLUÇÃO",
         lancamento(901, "2015-03-02", "812110101", 0, 70, kConvenio, "'8', '2015', '1', '1', '2015-03-02'"),
         {3},
         22,
         {"CONCESSÃOCONVENIOS(22): CONVÊNIO >= NUMERO: 8/2015, TIPO DE CREDOR: 01, NÚMERO DO CREDOR: 1, DATA "
          "CONCESSÃO: 2015-03-02, CONTA CONTABIL: 812110101, ENTIDADE TULK: 1 COM SALDO FINAL DE 70,00 INVERTIDO EM "
          "RELAÇÃO A SUA NATUREZA!",
          "SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ROTINA > VERIFICAÇÃO E AJUSTE DE SALDOS "
          "<CONVÊNIOS CONCEDIDOS>\" E EFETUE OS DEVIDOS ACERTOS",
          kAsteriscos}},
        {"agreement granted before the year, not in any earlier month",
         QString(),
         {3},
         22,
         {"CONCESSÃOCONVENIOS(22): CONVÊNIO >= NUMERO: 7/2014, TIPO DE CREDOR: 01, NÚMERO DO CREDOR: 11222333000181, "
          "DATA CONCESSÃO: 2014-06-01, CONTA CONTABIL: 812110101, ENTIDADE TULK: 1 COM SALDO DE 5000,00 E NÃO "
          "ENCONTRANDO NO XML ANTERIOR!"}},
        {"agreement granted without creditor: its type first",
         lancamento(901, "2015-03-02", "812110101", 5, 0, kConvenio, "'8', '2015', NULL, NULL, '2015-03-02'"),
         {3},
         22,
         {"(22)CONCESSÃOCONVENIOS - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(22)CONCESSÃOCONVENIOS - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"agreement received without creditor nor number: the creditor's number first",
         lancamento(901, "2015-03-02", "822110101", 0, 5, kConvenio, "NULL, '2015', NULL, NULL, '2015-03-02'"),
         {3},
         23,
         {"ERRO TAG: (23)RECEBIMENTOCONVENIO", "**Campo Número do Convênio (NUMCONV) não pode ser vazio",
          "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio",
          "**Campo Número do Fornecedor (FORN_IDENT) não pode ser vazio",
          "(23)RECEBIMENTOCONVÊNIOS - ERRO: CAMPO \"FORN_IDENT\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(23)RECEBIMENTOCONVÊNIOS - ERRO: CAMPO \"FORN_TIPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "(23)RECEBIMENTOCONVÊNIOS - ERRO: CAMPO \"NUMCONV\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"agreement settled with an inverted balance: no SOLUÇÃO",
         lancamento(901, "2015-03-02", "812120101", 0, 30, kConvenio, "'8', '2015', '1', '1', '2015-03-02'"),
         {3},
         24,
         {"QUITACAOCONVENIO(24): CONVÊNIO >= NUMERO: 8/2015, TIPO DE CREDOR: 01, NÚMERO DO CREDOR: 1, DATA QUITAÇÃO: "
          "2015-03-02, CONTA CONTABIL: 812120101, ENTIDADE TULK: 1 COM SALDO FINAL DE 30,00 INVERTIDO EM RELAÇÃO A "
          "SUA NATUREZA!",
          kAsteriscos, "", ""}},
        {"contract without number: its staging line, then at emission the contract line and an empty line",
         lancamento(901, "2015-03-02", "812310101", 5, 0, kContrato, "NULL, '2015', '1', '1'"),
         {3},
         25,
         {"**Campo Número do Contrato (NUMCONTRATO) não pode ser vazio",
          "(25)CONTRATOS - ERRO: CAMPO \"NUMCONTRATO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!",
          "ERRO: NÚMERO DO CONTRATO NÃO ENCONTRADO NA TABELA DE CONTRATOS DAS ENTIDADES!!!", ""}},
        {"contract whose opening differs from the month stored before",
         lancamento(901, "2015-02-10", "812310101", 0, 1000, kContrato, "'31', '2014', '1', '11222333000181'"),
         {1, 3},
         25,
         {"CONTRATOS(25): SALDO DO XML ANTERIOR (12000,00) DIFERENTE DO SALDO DO DIÁRIO (11000,00) PARA O CONTRATO >= "
          "NUMERO: 31/2014, TIPO CREDOR: 01, NUMERO CREDOR: 11222333000181, CONTA CONTABIL: 812310101, ENTIDADE "
          "TULK: 1!"}},
        {"pre-commitment of a category outside the court's table, without process",
         lancamento(901, "2015-03-02", "622910101", 0, 5, kOrcamento,
                    "'010101', '04', '122', '0001', '2001', '3.9.99.99.99', '1', '110', '000', NULL, '2015-03-02'"),
         {3},
         26,
         {"**Campo Processo (PROCESSO) não pode ser vazio",
          "(26)PREEMPENHO - ERRO: MÓDULO CONTAS-EMPENHO->() CATEGORIA->39999999 INVÁLIDA PARA ZOVRAN OU NECESSÁRIO "
          "O DESDOBRO!)",
          "(26)PREEMPENHO - ERRO: CAMPO \"PROCESSO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}},
        {"used appropriation of a summary category",
         lancamento(901, "2015-03-02", "622110101", 5, 0, kOrcamento,
                    "'010101', '04', '122', '0001', '2001', '3.1.90.00.00', '1', '110', '000', NULL, NULL"),
         {3},
         27,
         {"(27)DOTAÇÃOUTILIZADA - ERRO: MÓDULO CONTAS->(3.1.90.00.00) CATEGORIA->31900000 INVÁLIDA PARA ZOVRAN OU "
          "NECESSÁRIO O DESDOBRO!)"}},
        {"used appropriation without category",
         lancamento(901, "2015-03-02", "622110101", 5, 0, kOrcamento,
                    "'010101', '04', '122', '0001', '2001', NULL, '1', '110', '000', NULL, NULL"),
         {3},
         27,
         {"**Campo Categoria Econômica (CDCATEC) não pode ser vazio",
          "(27)DOTAÇÃOUTILIZADA - ERRO: MÓDULO CONTAS->CATEGORIA NÃO PODE SER VAZIO"}},
        {"used appropriation of January without application code: the row error, then the notice",
         lancamento(901, "2015-01-10", "622110101", 5, 0, kOrcamento,
                    "'010101', '04', '122', '0001', '2001', '3.1.90.11.01', '1', '', '', NULL, NULL"),
         {1},
         27,
         {"(27)DOTAÇÃOUTILIZADA - ERRO: CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO",
          QStringLiteral("DOTACAOUTILIZADA(27): CÓDIGO DE APLICAÇÃO NÃO PODE SER VAZIO!!!") + u'\r' +
              QStringLiteral("EFETUE NOVAMENTE O LANÇAMENTO DE ABERTURA!!!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case builds its own fixture, which is why nearly all of them can use id 901 and why
        // a changed setting does not reach the next case.
        MunicipioAdiantamentosConvenios m(c.sql);
        // Runs every month but the last and ignores its lines; these runs only leave their stored
        // month behind. With {1, 3} January runs here, with {3} nothing does. Each case needs at
        // least one month, since back() is called on the list below.
        for (size_t k = 0; k + 1 < c.meses.size(); ++k)
            ExecucaoCorrentes(m, c.meses[k], {.pcasp = m.acesso()}).gera(c.tipo);
        ExecucaoCorrentes e(m, c.meses.back(), {.pcasp = m.acesso()});
        e.gera(c.tipo);
        // An empty result from faltando is the pass; on failure the full log is printed beside it.
        EXPECT_EQ(faltando(e.erros(), c.linhas), QString()) << e.erros().join(u'\n').toStdString();
        // Asserted because back() on an empty log would be undefined.
        ASSERT_FALSE(e.run->logArquivos().empty());
        // Printing the lines is not enough: the last log entry must also carry the state for
        // incorrect data.
        EXPECT_EQ(e.run->logArquivos().back().estado, monthly::DadosIncorretos);
    }
}

// A failed check logs its line but does not drop the record. The record is written with the column
// empty, or with 0 for the unit codes.
TEST(TiposAdiantamentosConvenios, RecordsWithAFailedColumnAreStillWritten) {
    // The first entry lacks contract number, creditor type and creditor. The second has an organ
    // and unit without court code and no creditor type, but does have a creditor, 7.
    MunicipioAdiantamentosConvenios m(
        lancamento(901, "2015-03-02", "812310101", 5, 0, kContrato, "NULL, '2015', NULL, NULL") +
        lancamento(902, "2015-03-12", "891110101", 0, 10, kAdiantamento,
                   "'990101', '16', '2015', NULL, '7', '2015-03-12', NULL"));
    ExecucaoCorrentes e(m, 3, {.pcasp = m.acesso()});
    e.gera(20);
    e.gera(25);
    // The record of the failed columns, by its account's other records.
    const auto com = [&](const char* elemento, const QString& nome, const QString& valor) {
        // Returns the first item whose field has the given text, or an empty list if none does.
        // The field searched by must therefore be one that was filled in and that the fixture's
        // own record does not share.
        for (const auto& item : e.itens(elemento))
            if (campo(item, nome) == valor) return item;
        return QStringList();
    };
    // The fixture's contract and the one added above. The count comes first because it shows that
    // the broken entry did produce a record.
    ASSERT_EQ(e.itens("Contratos").size(), 2u);
    // The number is blank, so the year has to tell the two apart: the fixture's contract is
    // 31/2014 and the added one is of 2015.
    const QStringList contrato = com("Contratos", QStringLiteral("NumeroContrato/gen:Ano"), QStringLiteral("2015"));
    EXPECT_EQ(campo(contrato, "NumeroContrato/gen:Numero"), QString());
    // A missing type also ends up under the generic child element, but with an empty @Tipo, unlike
    // type "0", which is written "00".
    EXPECT_EQ(campo(contrato, "Credor/gen:InscricaoGenerica/@Tipo"), QString());
    EXPECT_EQ(campo(contrato, "Credor/gen:InscricaoGenerica/gen:Numero"), QString());
    ASSERT_EQ(e.itens("UtilizadoAdiantamentos").size(), 2u);
    // Commitment 16 is the added entry; the fixture's own advance on this account is number 15.
    const QStringList usado =
        com("UtilizadoAdiantamentos", QStringLiteral("NumeroEmpenho/gen:Numero"), QStringLiteral("16"));
    // A unit without court code comes out as "0" here and not as empty text, although the log
    // reports the field as blank.
    EXPECT_EQ(campo(usado, "EntidadeOrcamentaria/gen:UO"), QStringLiteral("0"));
    EXPECT_EQ(campo(usado, "EntidadeOrcamentaria/gen:UE"), QStringLiteral("0"));
    EXPECT_EQ(campo(usado, "Credor/gen:InscricaoGenerica/@Tipo"), QString());
}

// In the closing month an account whose total is zero can still hold details that are not. Advance
// 15 of 2015 has -250,00 and 250,00 under two creditors, and agreement 9 has -800,00 under
// creditor 123 against the 800 entered here for 124. The lines must list such details and say how
// to clear them.
TEST(TiposAdiantamentosConvenios, ClosingMonthListsTheDetailOfZeroTotalAccounts) {
    // Two receipts of agreement 9 that cancel out; two creditors of one advance used and its
    // reversal: kind 20's lines do not show the creditor.
    MunicipioAdiantamentosConvenios m(
        QString::fromUtf8(test::kEncerramentoSql) +
        lancamento(901, "2015-04-02", "822110101", 800, 0, kConvenio, "'9', '2015', '4', '124', '2015-04-02'") +
        lancamento(902, "2015-04-03", "891110101", 250, 0, kAdiantamento,
                   "'010101', '15', '2015', '1', '99', '2015-03-15', NULL"));
    // Month 13 is the closing run, taken after the twelve calendar months; the entries dated in
    // April count towards its balances.
    ExecucaoCorrentes e(m, 13, {.pcasp = m.acesso()});
    e.gera(20);
    e.gera(23);
    // The end of the instruction is common to both kinds; their opening words differ and are
    // written out below. The carriage return is a character inside the expected text and does not
    // start a new list entry.
    const QString solucao = QStringLiteral("EM SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" ") + u'\r' +
                            QStringLiteral("E EFETUE OS ACERTOS");
    // One prefix serves both expected lines, since the two details differ only in the creditor,
    // which is not shown, and in the balance appended to it.
    const QString detalhe20 = QStringLiteral(
        "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 891110101; EMPENHO: 15; ANO: 2015; "
        "ORGÃO.: 101; UO: 11; UE: 111; DATA: 2015-03-15 == SALDO: ");
    EXPECT_EQ(
        faltando(e.erros(),
                 {"ERRO TAG: (20)ADIANTAMENTOUTILIZADO ", "OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS ",
                  detalhe20 + "-250,00", detalhe20 + "250,00",
                  QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ") +
                      u'\r' + solucao,
                  "ERRO TAG: (23)RECEBIMENTOCONVENIO ",
                  "CONTA CORRENTE: UG: 1; CONTA CONTÁBIL: 822110101; CONVÊNIO: 9; ANO: 2015; TIPO FORNEC.: 4; "
                  "FORNEC.: 123; DATA: 2015-03-05 == SALDO: -800,00",
                  QStringLiteral("SOLUÇÃO: NTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ") +
                      u'\r' + solucao}),
        QString())
        << e.erros().join(u'\n').toStdString();
}

// Text that is not a number in a numeric column is handled differently from a missing value. A
// NULL creditor type is logged and the record still written, whereas 'A' in the same column makes
// gera throw.
TEST(TiposAdiantamentosConvenios, ConversionFailuresEndTheKind) {
    struct Caso {
        const char* nome;
        QString sql;
        int tipo;
    };
    // The bad values are 'X' in AD_PERIODO, 'A' in FORN_TIPO and 'U1' in UO. The last case spells
    // out its own columns because kOrcamento has no UO.
    const Caso casos[] = {
        {"period of application",
         lancamento(901, "2015-03-12", "113110101", 10, 0, kAdiantamento,
                    "'010101', '16', '2015', '2', '1', '2015-03-12', 'X'"),
         19},
        {"creditor type", lancamento(901, "2015-03-02", "812310101", 5, 0, kContrato, "'1', '2015', 'A', '1'"), 25},
        {"budget unit",
         lancamento(901, "2015-03-02", "622110101", 5, 0, "CODLO, UO, CDFUNCAO, CDCATEC, FONGRUPO",
                    "'010101', 'U1', '04', '3.1.90.11.01', '1'"),
         27},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new fixture and a new run for each case keep one case's exception from affecting the
        // next.
        MunicipioAdiantamentosConvenios m(c.sql);
        ExecucaoCorrentes e(m, 3, {.pcasp = m.acesso()});
        // The exception has to leave gera as a ConvertError; another type, or a logged line with a
        // normal return, fails the case.
        EXPECT_THROW(e.gera(c.tipo), db::ConvertError);
    }
}
