// The advances: kinds 19 to 21 (advances granted, used and returned, per commitment, budget entity,
// date and creditor).
#include "core/contascorrentes/TiposFonteCredorComum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace fontecredor;

namespace {

// What sets kinds 19 (granted), 20 (used) and 21 (returned) apart; the rest of their row is one.
struct Adiantamento {
    Identidade id;
    const char* linhaData;   // "**Campo" line of an empty DATA_XML
    // Also used in braces in the record text, in the previous-file key and in the item, so this
    // one name ties the four uses together.
    const char* colunaData;  // staging column and element of the date
    const char* elementoData;
    // Bare words: adiantamento adds the ": " and the braces around the column name.
    const char* palavrasData;     // the date's name in the record description
    bool comPeriodo;              // the period of application (kind 19)
    // Changes only the order of the two columns in proprias; the previous-file key has TIPOCREDOR
    // first in either case.
    bool tipoCredorPrimeiro;      // TIPOCREDOR before NUMEROCREDOR
    bool detalheComCredor;        // the closing-detail line shows the creditor
    const char* prefixoUnidades;  // own start of the UO and UE row errors
    const char* inicioDescricao;  // what opens the inverted-balance line's record description
    bool naoEncontradoCurto;      // the not-found line ends at the entity
};

// Prepares the lists and texts as locals, then lays them over the row that linha makes from the
// identity. The period flag must act alike on the check, the key, the staging columns, the
// previous-file key, both texts and the item.
Tipo adiantamento(const Adiantamento& a) {
    const QString data = QString::fromUtf8(a.colunaData);
    std::vector<Obrigatorio> periodo;
    // Left empty for kinds 20 and 21, where junta then adds nothing between the creditor and the
    // account.
    if (a.comPeriodo)
        periodo.push_back({"AD_PERIODO", "**Campo Período do Adiantamento (AD_PERIODO) não pode ser vazio"});
    const std::vector<Obrigatorio> obrigatorios =
        junta({obrigatoriosEntidadeOrcamentaria(),
               {{"DATA_XML", a.linhaData},
                {"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
                {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"}},
               obrigatoriosCredor(),
               periodo,
               obrigatoriosConta()});

    // The key has ten columns, or eleven with the period, which goes in before BALCO so that the
    // account stays last.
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

    // A null prefix, as in kinds 19 and 21, asks for no separate error start; kind 20 gives one
    // with two blanks before "- ERRO".
    std::vector<ColunaPropria> proprias = colunasOrcamentarias(a.prefixoUnidades);
    proprias.push_back({"NUMEROEMPENHO", "NDOC", Conversao::Texto, campoVazio("NDOC")});
    proprias.push_back({"ANOEMPENHO", "ANO_DOC", Conversao::Texto, campoVazio("ANO_DOC")});
    if (a.comPeriodo)
        proprias.push_back({"PERIODOAPLICACAO", "AD_PERIODO", Conversao::Inteiro, campoVazio("AD_PERIODO")});
    // One journal column feeds a differently named staging column in each kind: DATA_XML becomes
    // DATAPAGAMENTO in kind 19, DATAPRESTACAOCONTAS in 20 and DATADEVOLUCAO in 21.
    proprias.push_back({a.colunaData, "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
    for (const ColunaPropria& c : colunasCredor(a.tipoCredorPrimeiro)) proprias.push_back(c);

    // Holds staging names, so the date enters under the kind's own column name. The optional
    // period goes between the year and the date, and the account is not listed here.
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
    // Filled from journal names, unlike registro, which uses staging names: the same date is
    // {DATA_XML} here and, in kind 19, {DATAPAGAMENTO} there.
    const QString detalhe =
        QStringLiteral(
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: {ANO_DOC}; ORGÃO.: "
            "{ORGAO}; UO: {UO}; UE: {UE}") +
        (a.comPeriodo ? QStringLiteral("; PERIODO: {AD_PERIODO}") : QString()) +
        (a.detalheComCredor ? QStringLiteral("; TIPO FORNEC: {FORN_TIPO}; FORNEC.: {FORN_IDENT}") : QString()) +
        QStringLiteral("; DATA: {DATA_XML} == SALDO: {SALDO}");

    // The positional form has to spell out Saida::Texto and false to reach the function in fifth
    // place. The null column goes with that function, which reads the row itself.
    std::vector<Elemento> emissao{{"EntidadeOrcamentaria", nullptr, Saida::Texto, false, &emiteEntidadeOrcamentaria},
                                  {"NumeroEmpenho", nullptr, Saida::Texto, false, &emiteNumeroEmpenho}};
    // The elements are pushed in the order of the list: the period, when there is one, comes after
    // the commitment number and before the date, and the account comes last.
    if (a.comPeriodo) emissao.push_back({"PeriodoAplicacao", "PERIODOAPLICACAO", Saida::Inteiro});
    emissao.push_back({a.elementoData, a.colunaData});
    emissao.push_back({"Credor", nullptr, Saida::Texto, false, &emiteCredor});
    emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    // Must come before the assignments below, which complete the row made from the identity.
    Tipo t = linha(a.id);
    t.obrigatorios = obrigatorios;
    t.chave = chave;
    t.linhaDetalhe = guarda(detalhe);
    t.juncoes = kJuncoesOrcamento;
    t.proprias = proprias;
    t.chaveAnterior = chaveAnterior;
    // registro begins at the number itself, so each message supplies its own opening. For kind 19
    // the text starts "EMPENHO >= NUMERO: {NUMEROEMPENHO}/{ANOEMPENHO}" and later reads "DATA DE
    // PAGAMENTO: {DATAPAGAMENTO}, PERÍODO DE APLICAÇÃO: {PERIODOAPLICACAO}".
    t.descricao = guarda(QString::fromUtf8(a.inicioDescricao) + registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O EMPENHO >= NUMERO: ") + registro + u'!');
    t.emissao = emissao;
    t.empresaOpcional = true;
    // Only kind 21 gets a text here, opened by "EMPENHO >= NUMERO: " whatever inicioDescricao
    // says, and with no balance after the entity. Kinds 19 and 20 set null.
    t.naoEncontrado = a.naoEncontradoCurto ? guarda(QStringLiteral("EMPENHO >= NUMERO: ") + registro) : nullptr;
    return t;
}

}  // namespace

const Tipo& tipo19() {
    // The only one of the three kinds with the application period, so a change to the comPeriodo
    // branches of adiantamento shows up here alone.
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
    // detalheComCredor affects only the detail text: the creditor remains in the key, the
    // empty-field check, the previous-file key and the item.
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
    // Opens the description with its own words through inicioDescricao, while caudaDiferenca keeps
    // the opening that adiantamento gives to all three kinds.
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
