#pragma once
// What the contas-correntes file reads beyond the chart and the journal, for the generated
// municipality (runs after "plano-diario" and "cadastros-contabeis", whose journal it completes):
//
//   CONPLA_TCE.ESPECIFIC  the detail kinds of the cash accounts: the bank accounts (1.1.1.01...)
//                         "(1)(2)" (availability by source of funds and bank domicile), the other
//                         cash accounts (1.1.1.02...) "(1)";
//   CONDIA_TCE            on the entries of those accounts the source of funds (FONGRUPO), the
//                         application code (VINGRUPO, VINCODIGO, where the registers stage left
//                         none), the event group and description (GRUPO, DISCRI) and, on the bank
//                         accounts, one bank domicile per account and entity (BANCO, AGENCIA,
//                         DVAGENCIA, CONTA_XML, DVCONTA_XML); every other entry the source of funds
//                         of group 1; revenue codes (CODRE) on the revenue accounts 4.1...;
//   FONGRUPO              the sources of funds, "01" the one of group 1;
//   TABEMPRESA.TRAVA      every entity's journal up to date to the year's end;
//   CONPLA_TCE.INVERTE_SALDO  "N" on the tagged accounts whose every detail keeps the account's
//                         nature at every month's end (their balance may not invert), "S" on the
//                         others;
//   TABRECEITA            (journal-events database) the revenue codes of the client's state and
//                         year: the analytic ones used in the journal and their summary codes;
// and, in this order, what kinds 3 to 9 (gen_cc_parte12.h), the commitment kinds 10 to 17
// (gen_cc_parte34.h), kinds 18 to 27 (gen_cc_parte5.h) and kinds 28 to 35 (gen_cc_parte67.h)
// read: each takes journal entries the ones before left on untagged accounts.
// Nothing here draws on the seeded sequence: the other stages' rows stay as they are.
#include "DataGen.h"

namespace zovran::datagen {

// Sources of funds (FONGRUPO); the first is the one of group 1.
inline constexpr const char* kFontes[][2] = {{"01", "TESOURO"},
                                             {"02", "TRANSFERENCIAS E CONVENIOS ESTADUAIS VINCULADOS"},
                                             {"03", "RECURSOS PROPRIOS DE FUNDOS"},
                                             {"05", "TRANSFERENCIAS E CONVENIOS FEDERAIS VINCULADOS"},
                                             {"07", "OPERACOES DE CREDITO"}};

struct ResumoContasCorrentes {
    int contas = 0;             // accounts tagged with a detail kind
    int contasSemInversao = 0;  // of them, INVERTE_SALDO = 'N'
    long long lancamentos = 0;  // journal entries on the tagged accounts
};

// ano and uf: the exercise and the client's state of the court's revenue table; pcasp may be null
// (no revenue codes then).
ResumoContasCorrentes geraContasCorrentes(db::Connection& cn, db::Connection* pcasp, int ano, const QString& uf);

// The generator stage ("contas-correntes"), run by etapasPadrao() last.
Etapa etapaContasCorrentes();

}  // namespace zovran::datagen
