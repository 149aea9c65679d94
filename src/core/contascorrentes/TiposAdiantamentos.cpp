// Kinds 18 (daily revenue collection per revenue, source, application code and day) and 19 to 21
// (advances granted, used and returned, per commitment, budget entity, date and creditor), with
// what the rows of kinds 18 to 27 share.
#include "core/contascorrentes/Tipos18a27Comum.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace parte5 {

Tipo linha(const Identidade& id) {
    Tipo t{};
    identifica(t, id);
    t.palavrasSolucao = nullptr;
    t.rotulosIE = rotulosDeLancamento();
    t.ordemVerificacao = "ORDER BY 1 ";
    t.ordenado = false;
    t.comSaldo = "COM SALDO DE ";
    t.modoB = true;
    t.rotuloSemBranco = true;
    return t;
}

Tipo linhaPartes67(const Identidade& id) {
    Tipo t = linha(id);
    t.soCalculaDiario = true;
    t.continuaPorLinha = true;
    return t;
}

std::vector<Obrigatorio> obrigatoriosVinculo() {
    return {{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"},
            {"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio"},
            {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio"}};
}

std::vector<Obrigatorio> obrigatoriosCredor() {
    return {{"FORN_TIPO", "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio"},
            {"FORN_IDENT", "**Campo Número do Fornecedor (FORN_IDENT) não pode ser vazio"}};
}

std::vector<Obrigatorio> obrigatoriosConta() {
    return {{"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
            {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}};
}

std::vector<Obrigatorio> junta(std::initializer_list<std::vector<Obrigatorio>> partes) {
    std::vector<Obrigatorio> r;
    for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

const char* campoVazio(const char* coluna) {
    return guarda(QStringLiteral("CAMPO \"") + QString::fromUtf8(coluna) +
                QStringLiteral("\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
}

std::vector<ColunaPropria> colunasCredor(bool tipoPrimeiro) {
    const ColunaPropria tipo{"TIPOCREDOR", "FORN_TIPO", Conversao::DoisDigitos, campoVazio("FORN_TIPO")};
    const ColunaPropria numero{"NUMEROCREDOR", "FORN_IDENT", Conversao::Texto, campoVazio("FORN_IDENT")};
    if (tipoPrimeiro) return {tipo, numero};
    return {numero, tipo};
}

}  // namespace parte5

using namespace parte5;

namespace {

// CLASSIFICACAO: the revenue code as read, checked against the court's revenue table.
db::Value classificacao18(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString codre = periodo["CODRE"].toString();
    if (!ctx.codigos->DEVOLVE_CODRE(ctx.run, codre)) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("MÓDULO CONTAS -  CODIGO DE RECEITA ") +
                     codre + QStringLiteral(" INVÁLIDO PARA ZOVRAN"));
        ctx.ERRO_TAG = true;
    }
    return codre;
}

// The revenue register's total against the journal's revenue accounts, after the zero rows go.
void totalReceitas18(Contexto& ctx, const Tipo&) {
    if (!VERIFICA_TOTAL_RECEITAS(ctx)) ctx.ERRO_TAG = true;
}

}  // namespace

const Tipo& tipo18() {
    static const Tipo t = [] {
        Tipo t = linha({18, &cc::TXMLCC_ArrecadacaoDiaria_t::typeInfo,
                        "(18)ARRECADACAODIARIA", "(18)ArrecadacaoDiaria",
                        "(18)ARRECADAÇÃODIARIA - ERRO: ", "ARRECADACAODIARIA(18): ", "ARRECADAÇÃO DIÁRIA"});
        t.obrigatorios = junta({obrigatoriosVinculo(),
                                {{"CODRE", "**Campo Código da Receita (CODRE) não pode ser vazio"},
                                 {"DATA_XML", "**Campo Data da Arrecadação (DATA_XML) não pode ser vazio"}},
                                obrigatoriosConta()});
        t.chave = {{nullptr, "UG"},
                   {"CONDIA_TCE.VINGRUPO", "VINGRUPO"},
                   {"CONDIA_TCE.VINCODIGO", "VINCODIGO"},
                   {"CONDIA_TCE.FONGRUPO", "FONGRUPO"},
                   {"CONDIA_TCE.CODRE", "CODRE"},
                   {"CONDIA_TCE.DATA_XML", "DATA_XML"},
                   {"CONDIA_TCE.BALCO", "BALCO"}};
        t.linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; RECEITA: {CODRE}; FONTE: {FONGRUPO}; "
            "VINCULO: {VINGRUPO}.{VINCODIGO}; DATA: {DATA_XML} == SALDO: {SALDO}";
        t.proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &classificacao18},
                      {"FONTERECURSOS", "FONGRUPO", Conversao::DoisDigitos,
                       "CAMPO \"FONGRUPO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"},
                      {"CODIGOAPLICACAO", nullptr, Conversao::Texto, nullptr, &codigoAplicacaoDoDiario},
                      {"MESDIA", "DATA_XML", Conversao::Data, "CAMPO \"DATA_XML\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"}};
        t.chaveAnterior = {"CLASSIFICACAO", "MESDIA", "FONTERECURSOS", "CODIGOAPLICACAO"};
        t.descricao =
            "CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE DE RECURSO: {FONTERECURSOS}, CÓDIGO DE APLICAÇÃO: "
            "{CODIGOAPLICACAO}, MÊS/DIA: {MESDIA}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
            "{ENTIDADE_TULK} ";
        t.caudaDiferenca =
            ") PARA A RECEITA >= CLASSIFICAÇÃO: {CLASSIFICACAO}, FONTE DE RECURSO: {FONTERECURSOS}, "
            "CÓDIGO DE APLICAÇÃO: {CODIGOAPLICACAO}, MÊS/DIA: {MESDIA}, CONTA CONTABIL: "
            "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!";
        t.emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                     {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                     {"FonteRecursos", "FONTERECURSOS"},
                     {"CodigoAplicacao", "CODIGOAPLICACAO", Saida::CodigoAplicacao, true},
                     {"MesDia", "MESDIA"},
                     {"ContaContabil", "CONTACONTABIL"}};
        t.aposZerados = &totalReceitas18;
        return t;
    }();
    return t;
}

namespace {

// What sets kinds 19 (granted), 20 (used) and 21 (returned) apart; the rest of their row is one.
struct Adiantamento {
    Identidade id;
    const char* linhaData;   // "**Campo" line of an empty DATA_XML
    const char* colunaData;  // staging column and element of the date
    const char* elementoData;
    const char* palavrasData;     // the date's name in the record description
    bool comPeriodo;              // the period of application (kind 19)
    bool tipoCredorPrimeiro;      // TIPOCREDOR before NUMEROCREDOR
    bool detalheComCredor;        // the closing-detail line shows the creditor
    const char* prefixoUnidades;  // own start of the UO and UE row errors
    const char* inicioDescricao;  // what opens the inverted-balance line's record description
    bool naoEncontradoCurto;      // the not-found line ends at the entity
};

Tipo adiantamento(const Adiantamento& a) {
    const QString data = QString::fromUtf8(a.colunaData);
    std::vector<Obrigatorio> periodo;
    if (a.comPeriodo)
        periodo.push_back({"AD_PERIODO", "**Campo Período do Adiantamento (AD_PERIODO) não pode ser vazio"});
    const std::vector<Obrigatorio> obrigatorios = junta(
        {obrigatoriosEntidadeOrcamentaria(),
         {{"DATA_XML", a.linhaData},
          {"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
          {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"}},
         obrigatoriosCredor(),
         periodo,
         obrigatoriosConta()});

    std::vector<ColunaDiario> chave{{nullptr, "UG"},
                                    {"CONDIA_TCE.NDOC", "NDOC"},
                                    {"CONDIA_TCE.ANO_DOC", "ANO_DOC"},
                                    kOrgao,
                                    kUO,
                                    kUE,
                                    {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"},
                                    {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
                                    {"CONDIA_TCE.DATA_XML", "DATA_XML"}};
    if (a.comPeriodo) chave.push_back({"CONDIA_TCE.AD_PERIODO", "AD_PERIODO"});
    chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});

    std::vector<ColunaPropria> proprias = colunasOrcamentarias(a.prefixoUnidades);
    proprias.push_back({"NUMEROEMPENHO", "NDOC", Conversao::Texto, campoVazio("NDOC")});
    proprias.push_back({"ANOEMPENHO", "ANO_DOC", Conversao::Texto, campoVazio("ANO_DOC")});
    if (a.comPeriodo)
        proprias.push_back({"PERIODOAPLICACAO", "AD_PERIODO", Conversao::Inteiro, campoVazio("AD_PERIODO")});
    proprias.push_back({a.colunaData, "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
    for (const ColunaPropria& c : colunasCredor(a.tipoCredorPrimeiro)) proprias.push_back(c);

    std::vector<const char*> chaveAnterior{"ORGAO", "UO", "UE", "NUMEROEMPENHO", "ANOEMPENHO"};
    if (a.comPeriodo) chaveAnterior.push_back("PERIODOAPLICACAO");
    chaveAnterior.insert(chaveAnterior.end(), {a.colunaData, "TIPOCREDOR", "NUMEROCREDOR"});

    // The record as the balance messages name it.
    const QString registro = QStringLiteral("{NUMEROEMPENHO}/{ANOEMPENHO}, ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}, ") +
                             QString::fromUtf8(a.palavrasData) + QStringLiteral(": {") + data + u'}' +
                             (a.comPeriodo ? QStringLiteral(", PERÍODO DE APLICAÇÃO: {PERIODOAPLICACAO}") : QString()) +
                             QStringLiteral(
                                 ", TIPO DE CREDOR: {TIPOCREDOR}, NUMERO CREDOR: {NUMEROCREDOR}, CONTA CONTABIL: "
                                 "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    const QString detalhe =
        QStringLiteral(
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: {ANO_DOC}; ORGÃO.: "
            "{ORGAO}; UO: {UO}; UE: {UE}") +
        (a.comPeriodo ? QStringLiteral("; PERIODO: {AD_PERIODO}") : QString()) +
        (a.detalheComCredor ? QStringLiteral("; TIPO FORNEC: {FORN_TIPO}; FORNEC.: {FORN_IDENT}") : QString()) +
        QStringLiteral("; DATA: {DATA_XML} == SALDO: {SALDO}");

    std::vector<Elemento> emissao{{"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
                                  {"NumeroEmpenho", nullptr, Saida::Texto, false, &emiteNumeroEmpenho}};
    if (a.comPeriodo) emissao.push_back({"PeriodoAplicacao", "PERIODOAPLICACAO", Saida::Inteiro});
    emissao.push_back({a.elementoData, a.colunaData});
    emissao.push_back({"Credor", nullptr, Saida::Texto, false, &emiteCredor});
    emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    Tipo t = linha(a.id);
    t.obrigatorios = obrigatorios;
    t.chave = chave;
    t.linhaDetalhe = guarda(detalhe);
    t.juncoes = kJuncoesOrcamento;
    t.proprias = proprias;
    t.chaveAnterior = chaveAnterior;
    t.descricao = guarda(QString::fromUtf8(a.inicioDescricao) + registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O EMPENHO >= NUMERO: ") + registro + u'!');
    t.emissao = emissao;
    t.empresaOpcional = true;
    t.naoEncontrado = a.naoEncontradoCurto ? guarda(QStringLiteral("EMPENHO >= NUMERO: ") + registro) : nullptr;
    return t;
}

}  // namespace

const Tipo& tipo19() {
    static const Tipo t = adiantamento({
        .id =
            {
                .numero = 19,
                .classeItem = &cc::TXMLCC_ConcessaoAdiantamentos_t::typeInfo,
                .LABEL_TAG = "(19)CONCESSAOADIANTAMENTO",
                .LABEL_LOG = "(19)ConcessaoAdiantamento",
                .PREFIX_ROW = "(19)CONCESSÃOADIANTAMENTO - ERRO: ",
                .PREFIX_MSG = "CONCESSAOADIANTAMENTO(19): ",
                .palavrasTabela = "CONCESSÃO DE ADIANTAMENTO",
            },
        .linhaData = "**Campo Data da Concessão (DATA_XML) não pode ser vazio",
        .colunaData = "DATAPAGAMENTO",
        .elementoData = "DataPagamento",
        .palavrasData = "DATA DE PAGAMENTO",
        .comPeriodo = true,
        .tipoCredorPrimeiro = false,
        .detalheComCredor = true,
        .prefixoUnidades = nullptr,
        .inicioDescricao = "EMPENHO >= NUMERO: ",
        .naoEncontradoCurto = false,
    });
    return t;
}

const Tipo& tipo20() {
    static const Tipo t = adiantamento({
        .id =
            {
                .numero = 20,
                .classeItem = &cc::TXMLCC_UtilizadoAdiantamentos_t::typeInfo,
                .LABEL_TAG = "(20)ADIANTAMENTOUTILIZADO",
                .LABEL_LOG = "(20)UtilizadoAdiantamento",
                .PREFIX_ROW = "(20)ADIANTAMENTOUTILIZADO - ERRO: ",
                .PREFIX_MSG = "ADIANTAMENTOUTILIZADO(20): ",
                .palavrasTabela = "ADIANTAMENTO UTILIZADO",
            },
        .linhaData = "**Campo Data da Prestação (DATA_XML) não pode ser vazio",
        .colunaData = "DATAPRESTACAOCONTAS",
        .elementoData = "DataPrestacaoContas",
        .palavrasData = "DATA DA PRESTAÇÃO",
        .comPeriodo = false,
        .tipoCredorPrimeiro = true,
        .detalheComCredor = false,
        .prefixoUnidades = "(20)ADIANTAMENTOUTILIZADO  - ERRO: ",
        .inicioDescricao = "EMPENHO >= NUMERO: ",
        .naoEncontradoCurto = false,
    });
    return t;
}

const Tipo& tipo21() {
    static const Tipo t = adiantamento({
        .id =
            {
                .numero = 21,
                .classeItem = &cc::TXMLCC_DevolucaoAdiantamentos_t::typeInfo,
                .LABEL_TAG = "(21)DEVOLUCAOADIANTAMENTO",
                .LABEL_LOG = "(21)DevolucaoAdiantamentos",
                .PREFIX_ROW = "(21)DEVOLUÇÃOADIANTAMENTOS - ERRO: ",
                .PREFIX_MSG = "DEVOLUCAOADIANTAMENTOS(21): ",
                .palavrasTabela = "DEVOLUÇÃO DE ADIANTAMENTOS",
            },
        .linhaData = "**Campo Data da Devolução (DATA_XML) não pode ser vazio",
        .colunaData = "DATADEVOLUCAO",
        .elementoData = "DataDevolucao",
        .palavrasData = "DATA DA DEVOLUÇÃO",
        .comPeriodo = false,
        .tipoCredorPrimeiro = true,
        .detalheComCredor = true,
        .prefixoUnidades = nullptr,
        .inicioDescricao = "AGRUPAMENTO (NÚMERO DO EMPENHO : ",
        .naoEncontradoCurto = true,
    });
    return t;
}

}  // namespace zovran::contascorrentes
