#pragma once
// The identity of the 34 contas-correntes kinds, written once: the kind's number, its staging
// table and its record element under ContasCorrentes. The kind table of the generator, the monthly
// run's staging clean-up, the incorporation's sections and the XML writer's record names all read
// it; a list that needs an order of its own takes it as a list of kind numbers below.
#include <array>

namespace zovran::tiposcc {

struct TipoContaCorrente {
    int numero;
    const char* tabela;    // staging table "QVL_CCR_..."
    const char* elemento;  // record element and list name under ContasCorrentes, as written
};

// The kinds by number (13 does not exist).
inline constexpr std::array<TipoContaCorrente, 34> TIPOS = {{
    {1, "QVL_CCR_DISPONIBILIDADE", "DisponibilidadeFinanceira"},
    {2, "QVL_CCR_BANCARIO", "DomicilioBancario"},
    {3, "QVL_CCR_FORNECEDOR", "CredorFornecedor"},
    {4, "QVL_CCR_IDENTRECEITA", "IdentificadorReceitas"},
    {5, "QVL_CCR_ARRECRECEITA", "ReceitaArrecadar"},
    {6, "QVL_CCR_PREVRECORC", "PrevisaoReceitaOrcamentaria"},
    {7, "QVL_CCR_DOTACAOORC", "DotacaoOrcamentaria"},
    {8, "QVL_CCR_ALTERACAODOTACAO", "AlteracaoDotacaoOrcamentaria"},
    {9, "QVL_CCR_EMISSAOEMPENHO", "EmissaoEmpenho"},
    {10, "QVL_CCR_REFORCOEMPENHO", "ReforcoEmpenho"},
    {11, "QVL_CCR_ANULACAOEMPENHO", "AnulacaoEmpenho"},
    {12, "QVL_CCR_CRODES", "CronogramaDesembolsoMensal"},
    {14, "QVL_CCR_VENCIMENTOEMPENHO", "VencimentoEmpenho"},
    {15, "QVL_CCR_RPNPROCESSADO", "InscricaoRPNaoProcessado"},
    {16, "QVL_CCR_PAGEMPENHO", "PagamentoEmpenho"},
    {17, "QVL_CCR_CANCELRP", "CancelamentoRP"},
    {18, "QVL_CCR_ARRECADACAODIARIA", "ArrecadacaoDiaria"},
    {19, "QVL_CCR_CONCADIANTAMENTO", "ConcessaoAdiantamentos"},
    {20, "QVL_CCR_UTILADIANTAMENTO", "UtilizadoAdiantamentos"},
    {21, "QVL_CCR_DEVOLADIANTAMENTO", "DevolucaoAdiantamentos"},
    {22, "QVL_CCR_CONCESSAOCONVENIO", "ConcessaoConvenios"},
    {23, "QVL_CCR_RECEBCONVENIO", "RecebimentoConvenios"},
    {24, "QVL_CCR_QUITACAOCONVENIO", "QuitacaoConvenios"},
    {25, "QVL_CCR_CONTRATOS", "Contratos"},
    {26, "QVL_CCR_PREEMPENHO", "PreEmpenho"},
    {27, "QVL_CCR_DOTACAOUTILIZADA", "DotacaoUtilizada"},
    {28, "QVL_CCR_EMPENHOEMITIDO", "EmpenhoEmitido"},
    {29, "QVL_CCR_LIQUIDACAOEMPENHO", "LiquidacaoEmpenho"},
    {30, "QVL_CCR_ORGAORECEBEDOR", "OrgaoRecebedor"},
    {31, "QVL_CCR_TRANSFPREVIDENC", "TransferenciaPrevidenciaria"},
    {32, "QVL_CCR_ORGAOCONCESSOR", "OrgaoConcessor"},
    {33, "QVL_CCR_CROTRANFIN", "CronogramaTransferenciasFinanceiras"},
    {34, "QVL_CCR_CROTRANPREV", "CronogramaTransferenciasPrevidenciarias"},
    {35, "QVL_CCR_ANTECRECEITA", "AntecipacaoReceitaOrcamentaria"},
}};

// The order in which the monthly run clears and reads the staging tables.
inline constexpr std::array<int, 34> ORDEM_TABELAS_MENSAL = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                             14, 15, 16, 17, 18, 22, 20, 21, 19, 23, 24, 25,
                                                             26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// The order of the incorporation's contas-correntes sections (the walk tests them, and the load
// clears their tables, in this order).
inline constexpr std::array<int, 34> ORDEM_SECOES_INCORPORACAO = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 8,  12,
                                                                  14, 15, 16, 17, 19, 20, 21, 25, 27, 28, 29, 30,
                                                                  31, 33, 34, 18, 22, 23, 24, 26, 32, 35};

// The kind of a number; nullptr for a number that names no kind.
constexpr const TipoContaCorrente* tipoContaCorrente(int numero) {
    for (const TipoContaCorrente& t : TIPOS)
        if (t.numero == numero) return &t;
    return nullptr;
}

}  // namespace zovran::tiposcc
