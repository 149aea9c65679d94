#pragma once
// Chart of accounts and a year of journal entries for the monthly run (trial balance, conta-contábil
// and contas-correntes files), on the suite's schema (tests/fixtures/schema.sql).
//
//   CONPLA_TCE: eight classes (natures D/C alternating), six levels with the mask 9.9.9.99.99.99
//               (level codes are whole 9-digit account codes), synthetic accounts "S" for every level
//               above the analytic ones "A", default surplus indicators "F"/"P", detail kinds (TAG 1..35,
//               no 13) on part of the analytic accounts.
//   CONDIA_TCE: for each entity, opening entries on 1 January (type 1), ordinary entries from 2 January
//               to 31 December (types 2..31), partial-closing (32, 33) and final-closing (34) entries on
//               31 December; every entry is a balanced debit/credit pair of the same date, entity and
//               amount, so the trial balance of every month sums to zero.
#include "DataGen.h"

namespace zovran::datagen {

struct OpcoesDiario {
    int ano = 2015;
    QList<int> entidades{1};   // UG of the entries
    long long linhas = 20000;  // journal rows of the year (about; pairs of rows), all entities together
    int ramos = 3;             // branching of the chart: accounts grow with ramos^4
    std::uint64_t semente = 1;
};

struct ResumoDiario {
    int contasAnaliticas = 0;
    int contasSinteticas = 0;
    long long linhas = 0;
};

// The chart alone; returns the analytic account codes.
QStringList geraPlanoContas(db::Connection& cn, Rng& rng, int ramos);
// Chart and journal.
ResumoDiario geraPlanoEDiario(db::Connection& cn, const OpcoesDiario& op);

// The versions the exercise's opening was made with (the lowest a January run accepts).
inline constexpr int kVersaoEventosAbertura = 55;
inline constexpr const char* kVersaoDiarioAbertura = "8.21.16.47";
// PCASP_LOG rows of the exercise's opening entry and budget entry (REF "00").
void registraAbertura(db::Connection& cn);
// The generator stage ("plano-diario") over the municipality's entities, run by etapasPadrao(): chart,
// journal (Opcoes::linhasDiario rows, by default 2000 per entity times the scale) and the opening's
// log rows.
Etapa etapaPlanoDiario();

}  // namespace zovran::datagen
