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

struct OpcoesCadastros {
    int ano = 2015;
    QList<int> entidades{1};
    int fornecedores = 40;         // suppliers of the municipality
    int empenhosPorMes = 6;        // commitments per entity and month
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
