#pragma once
// The bank reconciliations and the investment funds of the generated municipality: bank accounts of
// each entity selected for every month of the exercise, the month-end balances and outstanding
// items that the procedures CONCILIA and CONCILIA_ZOVRAN return (always balanced), and funds with
// their six providers, sent in a month, with one movement per fund and month; every account moves in
// every month (cash-book rows ORDCAI and a bank-statement line ORDCAIBANCO), on the suite's schema
// (tests/fixtures/schema.sql).
#include "DataGen.h"

namespace zovran::datagen {

struct OpcoesConciliacao {
    int ano = 2015;
    QList<int> entidades{1};
    int contasPorEntidade = 3;  // bank accounts per entity
    int itensPorConta = 2;      // outstanding items per account and month
    int fundosPorEntidade = 2;
    std::uint64_t semente = 1;
};

struct ResumoConciliacao {
    int contas = 0, saldos = 0, itens = 0, fundos = 0, movimentos = 0;
    int movimentosCaixa = 0;  // ORDCAI rows (two per account and month)
};

ResumoConciliacao geraConciliacao(db::Connection& cn, const OpcoesConciliacao& op);

// The generator stage ("conciliacao-fundos") over the municipality's entities, run by etapasPadrao().
Etapa etapaConciliacao();

}  // namespace zovran::datagen
