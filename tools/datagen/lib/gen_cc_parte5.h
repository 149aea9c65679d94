#pragma once
// The contas-correntes kinds of part 5 (18 to 27) for the generated municipality, on the journal
// as generated (its size and its pairs stay as they are): for each kind the entries of one untagged
// analytic account move to an account of the kind's own (parent levels added to the chart where
// missing), and every journal column the kind reads is filled on each of them:
//
//   6.2.1.20.01.01  (18) revenue collected: the entries of the untagged analytic accounts of the
//                   first branch of class 6 (the later branches carry the commitment kinds and the
//                   counterpart of kinds 3 to 9); the revenue register (RECEIT, RECDIS) books each
//                   of them, so that it agrees with the journal's 6212/6213 accounts at every
//                   month's end;
//   8.9.5.50.kk.01  the kind kk of 19 to 27: the entries of the untagged analytic accounts of
//                   classes 7 and 8, dealt out by their number
//                   (commitment, creditor, budget entity, agreement, contract, budget
//                   classification, process and dates, made up from the entry);
//   TABCATEC        (journal-events database) the expense category of kinds 26 and 27.
// Without the journal-events database (no revenue or category table to check against) nothing
// changes.
#include "DataGen.h"

#include "platform/db/Statement.h"

namespace zovran::datagen {

// Inside the contas-correntes stage's transaction; ano and uf: the exercise and the client's state
// of the court's tables. Returns the number of journal entries on the kinds' accounts.
long long geraContasCorrentesParte5(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf);

}  // namespace zovran::datagen
