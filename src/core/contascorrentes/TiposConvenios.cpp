// The agreements and contracts: kinds 22 to 24 (agreements granted, received and settled, per
// agreement, creditor, date and account) and 25 (contracts per contract and creditor).
#include "core/contascorrentes/TiposFonteCredorComum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace fontecredor;

namespace {

// What sets kinds 22, 23 and 24 apart; the rest of their row is one.
struct Convenio {
    Identidade id;
    // Given by kind 22 alone; kinds 23 and 24 pass null.
    const char* PREFIX_GRAVACAO;
    const char* palavrasSolucao;
    // The "**Campo" line for an empty DATA_XML, worded for the kind's own date.
    const char* linhaData;
    // The staging name of DATA_XML, used for the column, the previous-file key, the braces in the
    // record text and the item.
    const char* colunaData;
    const char* elementoData;
    // Carries its own comma, colon and blanks, because convenio sets it directly between the
    // creditor and the opening brace. Without them the words would run into the value.
    const char* palavrasData;
    bool tipoCredorPrimeiro;
    const char* solucaoDetalhamento;
};

// The context is unnamed because nothing is checked or reported here: number and year go out as
// text just as the row holds them. Empty columns are reported through the messages given in
// proprias.
void emiteNumeroConvenio(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const auto n = item.childAs<cc::TXMLNumeroConvenio_t_gen>("NumeroConvenio");
    n.setNumero(r["NUMEROCONVENIO"].toString());
    n.setAno(r["ANOCONVENIO"].toString());
}

// Builds the row shared by the three agreement kinds. There is no budget entity here, so the key
// has no organ or unit columns and no joins are set, unlike in the advances.
Tipo convenio(const Convenio& c) {
    // The flag only decides which creditor column comes first; the agreement columns and the date
    // follow in either case.
    std::vector<ColunaPropria> proprias = colunasCredor(c.tipoCredorPrimeiro);
    proprias.push_back({"NUMEROCONVENIO", "NUMCONV", Conversao::Texto, campoVazio("NUMCONV")});
    proprias.push_back({"ANOCONVENIO", "ANO_CONV", Conversao::Texto, campoVazio("ANO_CONV")});
    proprias.push_back({c.colunaData, "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
    // For kind 22 the middle of the text becomes "NÚMERO DO CREDOR: {NUMEROCREDOR}, DATA
    // CONCESSÃO: {DATACONCESSAO}, CONTA CONTABIL: {CONTACONTABIL}". Only the braces around the
    // column name are added here; they are filled later, for each record.
    const QString registro = QStringLiteral(
                                 "CONVÊNIO >= NUMERO: {NUMEROCONVENIO}/{ANOCONVENIO}, TIPO DE CREDOR: "
                                 "{TIPOCREDOR}, NÚMERO DO CREDOR: {NUMEROCREDOR}") +
                             QString::fromUtf8(c.palavrasData) + u'{' + QString::fromUtf8(c.colunaData) +
                             QStringLiteral("}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    Tipo t = linha(c.id);
    t.palavrasSolucao = c.palavrasSolucao;
    t.obrigatorios = junta({{{"DATA_XML", c.linhaData},
                             {"NUMCONV", "**Campo Número do Convênio (NUMCONV) não pode ser vazio"},
                             {"ANO_CONV", "**Campo Ano do Convênio (ANO_CONV) não pode ser vazio"}},
                            obrigatoriosCredor(),
                            obrigatoriosConta()});
    // Each column that sets a record apart here, other than the entity and the account, has its
    // staging counterpart in chaveAnterior below; a column added to one list belongs in the other.
    t.chave = {{nullptr, "UG"},
               {"CONDIA_TCE.NUMCONV", "NUMCONV"},
               {"CONDIA_TCE.ANO_CONV", "ANO_CONV"},
               {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
               {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
               {"CONDIA_TCE.DATA_XML", "DATA_XML"},
               {"CONDIA_TCE.BALCO", "BALCO"}};
    // The same for the three kinds and free of run-time parts, so the literal is assigned without
    // guarda. It uses journal names only.
    t.linhaDetalhe =
        "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; CONVÊNIO: {NUMCONV}; ANO: {ANO_CONV}; "
        "TIPO FORNEC.: {FORN_TIPO}; FORNEC.: {FORN_IDENT}; DATA: {DATA_XML} == SALDO: {SALDO}";
    t.proprias = proprias;
    // The creditor type stands before the number whatever tipoCredorPrimeiro says; the flag
    // reorders proprias alone.
    t.chaveAnterior = {"NUMEROCONVENIO", "ANOCONVENIO", "TIPOCREDOR", "NUMEROCREDOR", c.colunaData};
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + registro + u'!');
    // The entity is written as a plain whole number from ENTIDADE_ZOVRAN, where the advances write
    // the composed EntidadeOrcamentaria. Creditor and agreement number are composed by their
    // functions and so name no column.
    t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                 {"Credor", nullptr, Saida::Texto, false, &emiteCredor},
                 {"NumeroConvenio", nullptr, Saida::Texto, false, &emiteNumeroConvenio},
                 {c.elementoData, c.colunaData},
                 {"ContaContabil", "CONTACONTABIL"}};
    t.PREFIX_GRAVACAO = c.PREFIX_GRAVACAO;
    t.solucaoDetalhamento = c.solucaoDetalhamento;
    return t;
}

}  // namespace

const Tipo& tipo22() {
    // Its message prefixes differ in spelling: PREFIX_MSG has "CONCESSÃO" with the tilde and
    // PREFIX_GRAVACAO has "CONCESSAO" without it, so one cannot stand in for the other without
    // changing the log.
    static const Tipo t = convenio({
        .id =
            {
                .numero = 22,
                .classeItem = &cc::TXMLCC_ConcessaoConvenios_t::typeInfo,
                .LABEL_TAG = "(22)CONCESSAOCONVENIO",
                .LABEL_LOG = "(22)ConcessaoConvenios",
                .PREFIX_ROW = "(22)CONCESSÃOCONVENIOS - ERRO: ",
                .PREFIX_MSG = "CONCESSÃOCONVENIOS(22): ",
                .palavrasTabela = "CONCESSÃO DE CONVÊNIOS",
            },
        .PREFIX_GRAVACAO = "CONCESSAOCONVENIOS(22): ",
        .palavrasSolucao = "CONVÊNIOS CONCEDIDOS",
        .linhaData = "**Campo Data da Concessão (DATA_XML) não pode ser vazio",
        .colunaData = "DATACONCESSAO",
        .elementoData = "DataConcessao",
        .palavrasData = ", DATA CONCESSÃO: ",
        .tipoCredorPrimeiro = true,
        .solucaoDetalhamento = nullptr,
    });
    return t;
}

const Tipo& tipo23() {
    // The only agreement kind with its own solucaoDetalhamento; the other two pass null.
    static const Tipo t = convenio({
        .id =
            {
                .numero = 23,
                .classeItem = &cc::TXMLCC_RecebimentoConvenios_t::typeInfo,
                .LABEL_TAG = "(23)RECEBIMENTOCONVENIO",
                .LABEL_LOG = "(23)RecebimentoConvenios",
                .PREFIX_ROW = "(23)RECEBIMENTOCONVÊNIOS - ERRO: ",
                .PREFIX_MSG = "RECEBIMENTOCONVENIOS(23): ",
                .palavrasTabela = "RECEBIMENTO DE CONVENIOS",
            },
        .PREFIX_GRAVACAO = nullptr,
        .palavrasSolucao = "CONVÊNIOS RECEBIDOS",
        .linhaData = "**Campo Data do Recebimento (DATA_XML) não pode ser vazio",
        .colunaData = "DATARECEBIMENTO",
        .elementoData = "DataRecebimento",
        .palavrasData = ", DATA RECEBIMENTO: ",
        .tipoCredorPrimeiro = false,
        .solucaoDetalhamento = "SOLUÇÃO: NTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ",
    });
    return t;
}

const Tipo& tipo24() {
    // Passes null for all three optional texts: PREFIX_GRAVACAO, palavrasSolucao and
    // solucaoDetalhamento.
    static const Tipo t = convenio({
        .id =
            {
                .numero = 24,
                .classeItem = &cc::TXMLCC_QuitacaoConvenios_t::typeInfo,
                .LABEL_TAG = "(24)QUITACAOCONVENIO",
                .LABEL_LOG = "(24)QuitacaoConvenios",
                .PREFIX_ROW = "(24)QUITAÇÃOCONVÊNIOS - ERRO: ",
                .PREFIX_MSG = "QUITACAOCONVENIO(24): ",
                .palavrasTabela = "QUITAÇÃO DE CONVENIOS",
            },
        .PREFIX_GRAVACAO = nullptr,
        .palavrasSolucao = nullptr,
        .linhaData = "**Campo Data da Quitação (DATA_XML) não pode ser vazio",
        .colunaData = "DATAQUITACAO",
        .elementoData = "DataQuitacao",
        .palavrasData = ", DATA QUITAÇÃO: ",
        .tipoCredorPrimeiro = false,
        .solucaoDetalhamento = nullptr,
    });
    return t;
}

namespace {

// NumeroContrato; a contract without number is named in the error log and still written.
void emiteNumeroContrato(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& r) {
    const auto n = item.childAs<cc::TXMLNumeroContrato_t_gen>("NumeroContrato");
    const QString numero = r["NUMEROCONTRATO"].toString();
    // Set before the check, so the element is written even when the number is missing. The text
    // goes out as read, and the trimming below serves only the test.
    n.setNumero(numero);
    // A number made only of blanks counts as missing too. There is no early return: the year must
    // still be written after the error.
    if (numero.trimmed().isEmpty()) {
        ctx.run.erro(QStringLiteral("ERRO: NÚMERO DO CONTRATO NÃO ENCONTRADO NA TABELA DE CONTRATOS DAS ENTIDADES!!!"));
        // Puts an empty line after the message in the error log.
        ctx.run.erro(QString());
        // Marks the failure in the shared context, since the function returns nothing to its
        // caller.
        ctx.ERRO_TAG = true;
    }
    n.setAno(r["ANOCONTRATO"].toString());
}

}  // namespace

const Tipo& tipo25() {
    // The lambda runs once, on the first call. Contracts do not go through convenio because they
    // have no date: it appears neither in the check, the key, the detail line nor the item.
    static const Tipo t = [] {
        std::vector<ColunaPropria> proprias = colunasCredor(false);
        proprias.push_back({"NUMEROCONTRATO", "NUMCONTRATO", Conversao::Texto, campoVazio("NUMCONTRATO")});
        proprias.push_back({"ANOCONTRATO", "ANO_CONTRATO", Conversao::Texto, campoVazio("ANO_CONTRATO")});
        // Plain text without a trailing mark, since the two messages below end it differently, one
        // with a blank and the other with "!".
        const char* registro =
            "CONTRATO >= NUMERO: {NUMEROCONTRATO}/{ANOCONTRATO}, TIPO CREDOR: {TIPOCREDOR}, "
            "NUMERO CREDOR: {NUMEROCREDOR}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK}";
        Tipo t = linha({25, &cc::TXMLCC_Contratos_t::typeInfo, "(25)CONTRATOS", "(25)Contratos",
                        "(25)CONTRATOS - ERRO: ", "CONTRATO(25): ", "CONTRATOS"});
        t.palavrasSolucao = "CONTRATOS";
        t.obrigatorios = junta({{{"NUMCONTRATO", "**Campo Número do Contrato (NUMCONTRATO) não pode ser vazio"},
                                 {"ANO_CONTRATO", "**Campo Ano do Contrato (ANO_CONTRATO) não pode ser vazio"}},
                                obrigatoriosCredor(),
                                obrigatoriosConta()});
        // One record per entity, contract number and year, creditor and account: two entries of
        // the same contract and creditor on different dates add up in the same record.
        t.chave = {{nullptr, "UG"},
                   {"CONDIA_TCE.NUMCONTRATO", "NUMCONTRATO"},
                   {"CONDIA_TCE.ANO_CONTRATO", "ANO_CONTRATO"},
                   {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
                   {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
                   {"CONDIA_TCE.BALCO", "BALCO"}};
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; CONTRATO: {NUMCONTRATO}; ANO: "
            "{ANO_CONTRATO}; TIPO FORNEC.: {FORN_TIPO}; FORNEC.: {FORN_IDENT} == SALDO: {SALDO}";
        t.proprias = proprias;
        // The staging counterpart of the contract and creditor columns in chave; entity and
        // account are not listed here.
        t.chaveAnterior = {"NUMEROCONTRATO", "ANOCONTRATO", "TIPOCREDOR", "NUMEROCREDOR"};
        t.descricao = guarda(QString::fromUtf8(registro) + u' ');
        t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + QString::fromUtf8(registro) + u'!');
        // NumeroContrato goes through emiteNumeroContrato, which can report an error while the
        // item is being written; the agreement counterpart does not.
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"Credor", nullptr, Saida::Texto, false, &emiteCredor},
                     {"NumeroContrato", nullptr, Saida::Texto, false, &emiteNumeroContrato},
                     {"ContaContabil", "CONTACONTABIL"}};
        // The difference messages start with the plural "CONTRATOS(25): ", while the general
        // prefix given to linha is the singular "CONTRATO(25): ".
        t.PREFIX_DIFERENCA = "CONTRATOS(25): ";
        return t;
    }();
    return t;
}

}  // namespace zovran::contascorrentes
