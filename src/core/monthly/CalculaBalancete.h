#pragma once
// The monthly trial balance (CONPLA_TCE_MES) rebuilt from the journal (CONDIA_TCE) and the chart
// of accounts (CONPLA_TCE).
//
// One grouped query over the journal range gives, per entry account, entity and the entry's own
// indicator, the opening balance and the movement of the period as conditional sums; the
// account's default indicator comes from the chart in memory. The roll-up to the level accounts
// N1..N<niveis> is done on those grouped rows with the chart in memory, so the work on the client
// grows with the accounts, not with the journal. The month's rows of the scope are deleted and
// written again inside one transaction, each row by its whole key (MES, UG, BALCO, ISF): a failure
// keeps the month's previous rows.
#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <functional>

namespace zovran::monthly {

struct OpcoesBalancete {
    // The calculation-only instance of the conta-contábil package decides the group flag itself
    // from the client record; the trial-balance window passes its own values instead.
    bool instanciaCalculo = true;
    bool calculaMesmoCodzovran = false;
    int codzovran = 0;
    QString editempresa;  // the window's entity edit (empty in the calculation-only instance)
    int niveisConta = 6;
    // Statements committed with the month's new rows, in their transaction (the conta-contábil
    // package takes the month's delivery record away with them).
    std::function<void(db::Transaction&)> comAsLinhas;
};

struct ResultadoBalancete {
    bool calculado = false;     // false: refused (chart not updated, no closing entry); nothing changed
    long long linhas = 0;       // rows written
    long long lancamentos = 0;  // grouped journal rows read
    // Sums over the rows written for the analytic accounts ("A" in the chart): the opening
    // balance, credits minus debits and the final balance; zero in a balanced journal.
    struct Totais {
        Decimal saldoInicial{0, 4};
        Decimal movimento{0, 4};
        Decimal saldoFinal{0, 4};
    } totaisAnaliticas;
    bool calculaMesmoCodzovran = false;
    int codzovran = 0;
};

// mes 0..15; tipo 0 isolated, 1 joint (rows per entity), 2 consolidated (UG 0); entidade for tipo 0.
// The boxes of the refusals go through the MessageSink. Database failures are raised (nothing is
// changed then).
ResultadoBalancete CALCULA_BALANCETE(db::Connection& cn, int mes, int tipo, const QString& entidade,
                                     const OpcoesBalancete& opcoes = {});

}  // namespace zovran::monthly
