// Kinds 22 to 24 (agreements granted, received and settled, per agreement, creditor, date and
// account), 25 (contracts per contract and creditor) and 26 and 27 (pre-commitments and used
// appropriation, per budget classification).
#include "core/contascorrentes/Tipos18a27Comum.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace parte5;

namespace {

// What sets kinds 22, 23 and 24 apart; the rest of their row is one.
struct Convenio {
    Identidade id;
    const char* PREFIX_GRAVACAO;
    const char* palavrasSolucao;
    const char* linhaData;
    const char* colunaData;
    const char* elementoData;
    const char* palavrasData;
    bool tipoCredorPrimeiro;
    const char* solucaoDetalhamento;
};

void emiteNumeroConvenio(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const auto n = item.childAs<cc::TXMLNumeroConvenio_t_gen>("NumeroConvenio");
    n.setNumero(r["NUMEROCONVENIO"].toString());
    n.setAno(r["ANOCONVENIO"].toString());
}

Tipo convenio(const Convenio& c) {
    std::vector<ColunaPropria> proprias = colunasCredor(c.tipoCredorPrimeiro);
    proprias.push_back({"NUMEROCONVENIO", "NUMCONV", Conversao::Texto, campoVazio("NUMCONV")});
    proprias.push_back({"ANOCONVENIO", "ANO_CONV", Conversao::Texto, campoVazio("ANO_CONV")});
    proprias.push_back({c.colunaData, "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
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
    t.chave = {{nullptr, "UG"},
               {"CONDIA_TCE.NUMCONV", "NUMCONV"},
               {"CONDIA_TCE.ANO_CONV", "ANO_CONV"},
               {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
               {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
               {"CONDIA_TCE.DATA_XML", "DATA_XML"},
               {"CONDIA_TCE.BALCO", "BALCO"}};
    t.linhaDetalhe =
        "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; CONVÊNIO: {NUMCONV}; ANO: {ANO_CONV}; "
        "TIPO FORNEC.: {FORN_TIPO}; FORNEC.: {FORN_IDENT}; DATA: {DATA_XML} == SALDO: {SALDO}";
    t.proprias = proprias;
    t.chaveAnterior = {"NUMEROCONVENIO", "ANOCONVENIO", "TIPOCREDOR", "NUMEROCREDOR", c.colunaData};
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + registro + u'!');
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
    n.setNumero(numero);
    if (numero.trimmed().isEmpty()) {
        ctx.run.erro(QStringLiteral("ERRO: NÚMERO DO CONTRATO NÃO ENCONTRADO NA TABELA DE CONTRATOS DAS ENTIDADES!!!"));
        ctx.run.erro(QString());
        ctx.ERRO_TAG = true;
    }
    n.setAno(r["ANOCONTRATO"].toString());
}

}  // namespace

const Tipo& tipo25() {
    static const Tipo t = [] {
        std::vector<ColunaPropria> proprias = colunasCredor(false);
        proprias.push_back({"NUMEROCONTRATO", "NUMCONTRATO", Conversao::Texto, campoVazio("NUMCONTRATO")});
        proprias.push_back({"ANOCONTRATO", "ANO_CONTRATO", Conversao::Texto, campoVazio("ANO_CONTRATO")});
        const char* registro =
            "CONTRATO >= NUMERO: {NUMEROCONTRATO}/{ANOCONTRATO}, TIPO CREDOR: {TIPOCREDOR}, "
            "NUMERO CREDOR: {NUMEROCREDOR}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK}";
        Tipo t = linha({25, &cc::TXMLCC_Contratos_t::typeInfo, "(25)CONTRATOS",
                        "(25)Contratos", "(25)CONTRATOS - ERRO: ", "CONTRATO(25): ", "CONTRATOS"});
        t.palavrasSolucao = "CONTRATOS";
        t.obrigatorios = junta({{{"NUMCONTRATO", "**Campo Número do Contrato (NUMCONTRATO) não pode ser vazio"},
                                 {"ANO_CONTRATO", "**Campo Ano do Contrato (ANO_CONTRATO) não pode ser vazio"}},
                                obrigatoriosCredor(),
                                obrigatoriosConta()});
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
        t.chaveAnterior = {"NUMEROCONTRATO", "ANOCONTRATO", "TIPOCREDOR", "NUMEROCREDOR"};
        t.descricao = guarda(QString::fromUtf8(registro) + u' ');
        t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + QString::fromUtf8(registro) + u'!');
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"Credor", nullptr, Saida::Texto, false, &emiteCredor},
                     {"NumeroContrato", nullptr, Saida::Texto, false, &emiteNumeroContrato},
                     {"ContaContabil", "CONTACONTABIL"}};
        t.PREFIX_DIFERENCA = "CONTRATOS(25): ";
        return t;
    }();
    return t;
}

namespace {

QString semPontos(const db::Row& periodo) { return periodo["CATEC"].toString().remove(u'.'); }

// CLASSIFICACAO of kind 26: the category without dots, a summary category accepted.
db::Value categoria26(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString categoria = semPontos(periodo);
    if (!ctx.codigos->DEVOLVE_CATEC(ctx.run, categoria, false)) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("MÓDULO CONTAS-EMPENHO->(") +
                     periodo["PROCESSO"].toString() + QStringLiteral(") CATEGORIA->") + categoria +
                     QStringLiteral(" INVÁLIDA PARA ZOVRAN OU NECESSÁRIO O DESDOBRO!)"));
        ctx.ERRO_TAG = true;
    }
    return categoria;
}

// CLASSIFICACAO of kind 27: the category without dots, which may be neither blank nor a summary.
db::Value categoria27(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString categoria = semPontos(periodo);
    const QString prefixo = QString::fromUtf8(tipo.PREFIX_ROW);
    if (categoria.trimmed().isEmpty()) {
        ctx.run.erro(prefixo + QStringLiteral("MÓDULO CONTAS->CATEGORIA NÃO PODE SER VAZIO"));
        ctx.ERRO_TAG = true;
        return {};
    }
    if (!ctx.codigos->DEVOLVE_CATEC(ctx.run, categoria, true)) {
        ctx.run.erro(prefixo + QStringLiteral("MÓDULO CONTAS->(") + periodo["CATEC"].toString() +
                     QStringLiteral(") CATEGORIA->") + categoria +
                     QStringLiteral(" INVÁLIDA PARA ZOVRAN OU NECESSÁRIO O DESDOBRO!)"));
        ctx.ERRO_TAG = true;
    }
    return categoria;
}

// CODIGOAPLICACAO of kind 27: in January an empty code also asks for the opening entries again
// (a notice that does not mark the kind as failed).
db::Value codigoAplicacao27(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    db::Value codigo = codigoAplicacaoDoDiario(ctx, tipo, periodo);
    if (codigo.toString().trimmed().isEmpty() && ctx.mes == 1)
        ctx.run.erro(QStringLiteral("DOTACAOUTILIZADA(27): CÓDIGO DE APLICAÇÃO NÃO PODE SER VAZIO!!!") + u'\r' +
                     QStringLiteral("EFETUE NOVAMENTE O LANÇAMENTO DE ABERTURA!!!"));
    return codigo;
}

// Kind 26 (pre-commitment, with its process and issue date) or 27 (used appropriation).
Tipo orcamentario(bool preEmpenho) {
    std::vector<Obrigatorio> processo;
    if (preEmpenho)
        processo = {{"DATA_XML", "**Campo Data de Emissão (DATA_XML) não pode ser vazio"},
                    {"PROCESSO", "**Campo Processo (PROCESSO) não pode ser vazio"}};
    const std::vector<Obrigatorio> obrigatorios = junta(
        {obrigatoriosVinculo(),
         obrigatoriosEntidadeOrcamentaria(),
         {{"CDFUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio"},
          {"CDSUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio"},
          {"CDPROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio"},
          {"CDPROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio"},
          {"CDCATEC", "**Campo Categoria Econômica (CDCATEC) não pode ser vazio"}},
         processo,
         obrigatoriosConta()});

    std::vector<ColunaDiario> chave{{nullptr, "UG"}};
    if (preEmpenho)
        chave.insert(chave.end(), {{"CONDIA_TCE.PROCESSO", "PROCESSO"}, {"CONDIA_TCE.DATA_XML", "DATA_XML"}});
    const std::vector<ColunaDiario> programatica = classificacaoProgramatica();
    chave.insert(chave.end(), programatica.begin(), programatica.end());
    chave.insert(chave.end(), {{"CONDIA_TCE.CDCATEC", "CATEC"},
                               {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                               {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                               {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                               {"CONDIA_TCE.BALCO", "BALCO"}});

    std::vector<ColunaPropria> proprias = colunasOrcamentarias();
    proprias.insert(proprias.end(),
                    {{"FUNCAO", "FUNCAO", Conversao::Texto, campoVazio("FUNCAO")},
                     {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, campoVazio("SUBFUNCAO")},
                     {"PROGRAMA", "PROGRAMA", Conversao::Texto, campoVazio("PROGRAMA")},
                     {"ACAO", "PROJATIV", Conversao::Texto, campoVazio("PROJATIV")},
                     {"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, preEmpenho ? &categoria26 : &categoria27},
                     {"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos, campoVazio("FONGRUPO")},
                     {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr,
                      preEmpenho ? &codigoAplicacaoDoDiario : &codigoAplicacao27}});
    if (preEmpenho)
        proprias.insert(proprias.end(), {{"NUMPROCORGAO", "PROCESSO", Conversao::Texto, campoVazio("PROCESSO")},
                                         {"DATAEMISSAO", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")}});

    std::vector<const char*> chaveAnterior{
        "UO", "UE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "CLASSIFICACAO", "FONTERECURSOS", "CODIGOAPLICACAO"};
    if (preEmpenho)
        chaveAnterior.insert(chaveAnterior.end(), {"NUMPROCORGAO", "DATAEMISSAO"});
    else
        chaveAnterior.insert(chaveAnterior.begin(), "ORGAO");

    // The record as the balance messages name it.
    const QString registro =
        preEmpenho ? QStringLiteral(
                         "PREEMPENHO >= UO: {UO}, UE: {UE}, FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: {SUBFUNCAO}, "
                         "PROGRAMA: {PROGRAMA}, AÇÃO: {ACAO}, CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE: "
                         "{FONTERECURSOS}, CÓDIGO APLICAÇÃO: {CODIGOAPLICACAO}, PROCESSO: {NUMPROCORGAO}, "
                         "DATA DE EMISSÃO: {DATAEMISSAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
                         "{ENTIDADE_TULK}")
                   : QStringLiteral(
                         "DOTAÇÃO >= ORGAO: {ORGAO}, UO: {UO}, UE: {UE}, FUNÇÃO: {FUNCAO}, SUBFUNÇÃO: "
                         "{SUBFUNCAO}, PROGRAMA: {PROGRAMA}, AÇÃO: {ACAO}, CLASSIFICAÇÃO: {CLASSIFICACAO}, "
                         "FONTE DE RECURSO: {FONTERECURSOS}, CODIGO APLICAÇÃO: {CODIGOAPLICACAO}, CONTA "
                         "CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    const QString detalhe =
        QStringLiteral("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}") +
        (preEmpenho ? QStringLiteral("; PROCESSO: {PROCESSO}") : QString()) +
        QStringLiteral(
            "; ORGÃO: {ORGAO}; UO: {UO}; UE: {UE}; FUNÇÃO: {FUNCAO}; SUBFUNÇÃO: {SUBFUNCAO}; PROGRAMA: "
            "{PROGRAMA}; PROJATIV: {PROJATIV}; CATEC: {CATEC}; FONTE: {FONGRUPO}; VINCULO: "
            "{VINGRUPO}.{VINCODIGO}") +
        (preEmpenho ? QStringLiteral("; DATA: {DATA_XML}") : QString()) + QStringLiteral(" == SALDO: {SALDO}");

    std::vector<Elemento> emissao{
        {"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
        {"Funcao", "FUNCAO"},
        {"SubFuncao", "SUBFUNCAO"},
        {"Programa", "PROGRAMA"},
        {"Acao", "ACAO"},
        {preEmpenho ? "ClassificacaoEconomicaDespesa" : "ClassificacaoDespesa", "CLASSIFICACAO"},
        {"FonteRecursos", "FONTERECURSOS"},
        {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true}};
    if (preEmpenho)
        emissao.insert(emissao.end(), {{"NumeroProcessoNoOrgao", "NUMPROCORGAO"}, {"DataEmissao", "DATAEMISSAO"}});
    emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    Tipo t = preEmpenho
                 ? linha({26, &cc::TXMLCC_PreEmpenho_t::typeInfo, "(26)PREEMPENHO",
                          "(26)PreEmpenho", "(26)PREEMPENHO - ERRO: ", "PREEMPENHO(26): ", "PRÉ-EMPENHO"})
                 : linha({27, &cc::TXMLCC_DotacaoUtilizada_t::typeInfo,
                          "(27)DOTACAOUTILIZADA", "(27)DotacaoUtilizada",
                          "(27)DOTAÇÃOUTILIZADA - ERRO: ", "DOTACAOUTILIZADA(27): ", "DOTAÇÃO UTILIZADA"});
    t.obrigatorios = obrigatorios;
    t.chave = chave;
    t.linhaDetalhe = guarda(detalhe);
    t.juncoes = kJuncoesOrcamento;
    t.proprias = proprias;
    t.chaveAnterior = chaveAnterior;
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA ") + (preEmpenho ? QStringLiteral("O ") : QStringLiteral("A ")) +
                            registro + u'!');
    t.emissao = emissao;
    t.continuaPorLinha = !preEmpenho;
    t.empresaOpcional = true;
    t.mantemZerados = preEmpenho;
    return t;
}

}  // namespace

const Tipo& tipo26() {
    static const Tipo t = orcamentario(true);
    return t;
}

const Tipo& tipo27() {
    static const Tipo t = orcamentario(false);
    return t;
}

}  // namespace zovran::contascorrentes
