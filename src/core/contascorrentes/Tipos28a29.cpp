// Kinds 28 (issued commitments, part 6) and 29 (liquidated commitments, first kind of part 7): a
// record per entity, commitment number and year, budget entity (court codes of organ, budget unit
// and executing unit) and account; kind 29 also per liquidation date.
#include "core/contascorrentes/Tipos18a27Comum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
using namespace parte5;

namespace {

// What sets kinds 28 and 29 apart; the rest of their row is one.
struct Empenho {
    Identidade id;
    const char* prefixoEmpenho;  // row-error start of the NDOC and ANO_DOC lines
    bool liquidacao;             // the liquidation date (DATA_XML) in the key, the checks and the item
    // Null for kind 28; kind 29 gives its own words.
    const char* palavrasSolucao;
};

// Builds the whole row of either kind. The liquidacao flag adds the date in seven places: the
// empty-field check, the key, the detail line, the staging columns, the previous-file key, the
// record description and the item. A change to one of them usually needs the others, or the date
// would split records in one step and be ignored in the next.
Tipo empenho(const Empenho& e) {
    Tipo t = linhaPartes67(e.id);
    t.palavrasSolucao = e.palavrasSolucao;

    // Stays empty for kind 28, and joining an empty list adds nothing, so one junta call serves
    // both kinds.
    std::vector<Obrigatorio> data;
    if (e.liquidacao) data.push_back({"DATA_XML", "**Campo Data de Liquidação (DATA_XML) não pode ser vazio"});
    t.obrigatorios = junta({obrigatoriosEntidadeOrcamentaria(),
                            data,
                            {{"NDOC", "**Campo Número do Empenho (NDOC) não pode ser vazio"},
                             {"ANO_DOC", "**Campo Ano do Empenho (ANO_DOC) não pode ser vazio"}},
                            obrigatoriosConta()});

    // The date and the account are pushed afterwards to keep BALCO last: kind 29 ends with UG,
    // NDOC, ANO_DOC, the three budget-entity columns, DATA_XML, BALCO, and kind 28 has the same
    // list without DATA_XML.
    t.chave = {{nullptr, "UG"}, {"CONDIA_TCE.NDOC", "NDOC"}, {"CONDIA_TCE.ANO_DOC", "ANO_DOC"}, kOrgao, kUO, kUE};
    if (e.liquidacao) t.chave.push_back({"CONDIA_TCE.DATA_XML", "DATA_XML"});
    t.chave.push_back({"CONDIA_TCE.BALCO", "BALCO"});
    t.juncoes = kJuncoesOrcamento;
    t.empresaOpcional = true;

    const QString detalheData = e.liquidacao ? QStringLiteral("; DATA: {DATA_XML}") : QString();
    // Put together at run time, so the text goes through guarda where a plain literal could be
    // assigned directly. For kind 29 it ends in "UE: {UE}; DATA: {DATA_XML} == SALDO: {SALDO}".
    t.linhaDetalhe = guarda(QStringLiteral("CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; EMPENHO: {NDOC}; ANO: "
                                           "{ANO_DOC}; ORGÃO.: {ORGAO}; UO: {UO}; UE: {UE}") +
                            detalheData + QStringLiteral(" == SALDO: {SALDO}"));

    t.proprias = colunasOrcamentarias();
    // Number and year carry their own error start. For kind 28 it has two blanks before "- ERRO",
    // where PREFIX_ROW has one, so replacing it by PREFIX_ROW would change the message; kind 29
    // passes null.
    t.proprias.push_back({.coluna = "NUMEROEMPENHO",
                          .origem = "NDOC",
                          .conversao = Conversao::Texto,
                          .vazio = campoVazio("NDOC"),
                          .prefixo = e.prefixoEmpenho});
    t.proprias.push_back({.coluna = "ANOEMPENHO",
                          .origem = "ANO_DOC",
                          .conversao = Conversao::Texto,
                          .vazio = campoVazio("ANO_DOC"),
                          .prefixo = e.prefixoEmpenho});
    // Uses the staging names, not the journal names of chave: NDOC is matched here as
    // NUMEROEMPENHO.
    t.chaveAnterior = {"ORGAO", "UO", "UE", "NUMEROEMPENHO", "ANOEMPENHO"};
    if (e.liquidacao) {
        t.proprias.push_back({"DATALIQUIDACAO", "DATA_XML", Conversao::Data, campoVazio("DATA_XML")});
        t.chaveAnterior.push_back("DATALIQUIDACAO");
    }

    // One record text serves two messages: descricao adds a trailing blank, and caudaDiferenca
    // puts ") PARA O " before it and "!" after it.
    const QString registro =
        QStringLiteral("EMPENHO >= NUMERO: {NUMEROEMPENHO}/{ANOEMPENHO}, ORGÃO: {ORGAO}, UO: {UO}, UE: {UE}") +
        (e.liquidacao ? QStringLiteral(", DATA LIQUIDAÇÃO: {DATALIQUIDACAO}") : QString()) +
        QStringLiteral(", CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA O ") + registro + u'!');

    // Both elements are filled from several columns, so they name no single one and leave the work
    // to a function.
    t.emissao = {{.nome = "EntidadeOrcamentaria", .coluna = nullptr, .emite = &emiteEntidadeOrcamentaria},
                 {.nome = "NumeroEmpenho", .coluna = nullptr, .emite = &emiteNumeroEmpenho}};
    if (e.liquidacao) t.emissao.push_back({"DataLiquidacao", "DATALIQUIDACAO"});
    // Pushed after the optional date, so the account closes the item in both kinds.
    t.emissao.push_back({"ContaContabil", "CONTACONTABIL"});

    return t;
}

}  // namespace

const Tipo& tipo28() {
    static const Tipo t = empenho({
        .id =
            {
                .numero = 28,
                .classeItem = &cc::TXMLCC_EmpenhoEmitido_t::typeInfo,
                .LABEL_TAG = "(28)EMPENHOEMITIDO",
                .LABEL_LOG = "(28)EmpenhoEmitido",
                .PREFIX_ROW = "(28)EMPENHOEMITIDO - ERRO: ",
                .PREFIX_MSG = "EMPENHOEMITIDO(28): ",
                .palavrasTabela = "EMPENHO EMITIDO",
            },
        .prefixoEmpenho = "(28)EMPENHOEMITIDO  - ERRO: ",
        .liquidacao = false,
        .palavrasSolucao = nullptr,
    });
    return t;
}

const Tipo& tipo29() {
    static const Tipo t = empenho({
        .id =
            {
                .numero = 29,
                .classeItem = &cc::TXMLCC_LiquidacaoEmpenho_t::typeInfo,
                .LABEL_TAG = "(29)LIQUIDACAOEMPENHO",
                .LABEL_LOG = "(29)LiquidacaoEmpenho",
                .PREFIX_ROW = "(29)LIQUIDAÇÃOEMPENHO - ERRO: ",
                .PREFIX_MSG = "LIQUIDACAOEMPENHO(29): ",
                .palavrasTabela = "LIQUIDAÇÃO DE EMPENHO",
            },
        .prefixoEmpenho = nullptr,
        .liquidacao = true,
        .palavrasSolucao = "VENCIMENTO DE EMPENHO",
    });
    return t;
}

}  // namespace zovran::contascorrentes
