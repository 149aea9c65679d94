#pragma once
// The registers of the cadastros contábeis file for the generated municipality: application codes,
// banks and agencies, bank accounts, suppliers, budget allocations with their allocation number,
// commitments (in every month a reduction "RD" of one of them, one sent under another number
// NEMPG_XML, one on an extra-budgetary allocation of account 3211...), contracts and conventions with
// their amendments, on the suite's schema
// (tests/fixtures/schema.sql).
//
// The journal is not given new entries (the trial balance stays as the journal stage made it):
// existing ordinary entries of each entity are tagged with the application code, bank account,
// supplier and contract they use, so each register has a first month of use. Without a journal
// only the commitment-driven registers (histories, contracts, conventions) have movement.
#include "DataGen.h"

namespace zovran::datagen {

struct Vinculo {
    const char* grupo;
    const char* codigo;
    const char* nome;
};

// Application codes the court accepts (groups with detail codes only where detail is allowed); the
// register VINCODIGO holds them and the journal uses them.
inline constexpr Vinculo kVinculos[] = {
    {"110", "000", "GERAL"},
    {"100", "001", "EDUCACAO BASICA"},
    {"100", "002", "EDUCACAO INFANTIL"},
    {"130", "001", "ASSISTENCIA SOCIAL"},
    {"200", "001", "TRANSFERENCIAS DA SAUDE"},
    {"210", "003", "ATENCAO BASICA"},
    {"220", "001", "TRANSFERENCIAS ESTADUAIS"},
    {"264", "000", "FUNDEB"},
    {"264", "012", "FUNDEB MAGISTERIO"},
    {"265", "005", "FUNDEB OUTRAS DESPESAS"},
    {"300", "002", "OPERACOES DE CREDITO"},
    {"500", "001", "RECURSOS PROPRIOS DE FUNDOS"},
};

// Bank codes the court accepts, of the register's form with made-up names.
inline constexpr const char* kBancos[][2] = {
    {"001", "BANCO EXEMPLO"}, {"104", "CAIXA EXEMPLO"}, {"237", "BANCO AMOSTRA"}, {"341", "BANCO MODELO"}};

struct OpcoesCadastros {
    int ano = 2015;
    QList<int> entidades{1};
    int fornecedores = 40;   // suppliers of the municipality
    int empenhosPorMes = 6;  // commitments per entity and month
    std::uint64_t semente = 1;
};

struct ResumoCadastros {
    int vinculos = 0, contas = 0, fornecedores = 0, empenhos = 0, contratos = 0, convenios = 0;
    int lancamentosMarcados = 0;  // journal entries tagged with a register
    int reducoes = 0;             // reductions ("RD"), one per entity and month (with three or more commitments)
};

ResumoCadastros geraCadastros(db::Connection& cn, const OpcoesCadastros& op);

// The generator stage ("cadastros-contabeis") over the municipality's entities, run by
// etapasPadrao() after "plano-diario" and "conciliacao-fundos"; the counts grow with the scale.
Etapa etapaCadastrosContabeis();

}  // namespace zovran::datagen
