#pragma once
// The contas-correntes kinds of part 5 (18 to 27) for the generated municipality: a branch of
// accounts of its own per kind, each tagged account with an untagged counterpart, and every
// entity's entries on them with every journal column the kinds read:
//
//   6.2.1.20.01.01  (18) revenue collected, against 6.2.1.10.01.01 (revenue to collect): two
//                   collection days a month, the revenue register (RECEIT, RECDIS) booked alike,
//                   so that it agrees with the journal's 6212/6213 accounts at every month's end;
//   8.9.5.50.kk.01  the kind kk of 19 to 27 against 8.9.5.50.kk.02: opening balances of the
//                   advance, the agreement granted, the contract and the appropriation, and a
//                   movement of every kind each month (commitment, creditor, budget entity,
//                   agreement, contract, budget classification, process, dates);
//   TABCATEC        (journal-events database) the expense category of kinds 26 and 27.
// Missing parent levels of these branches are added to the chart. Without the journal-events
// database (no revenue or category table to check against) nothing is generated.
#include "DataGen.h"

#include "platform/db/Statement.h"

namespace zovran::datagen {

// Inside the contas-correntes stage's transaction; ano and uf: the exercise and the client's state
// of the court's tables. Returns the number of journal entries written.
long long geraContasCorrentesParte5(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf);

}  // namespace zovran::datagen
