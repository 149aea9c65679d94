#pragma once
// What parts 1 and 2 of the contas-correntes file read for the detail kinds 3 to 9 in the generated
// municipality (called by the "contas-correntes" stage inside its transaction):
//
//   CONPLA_TCE   one analytic account per kind, with its synthetic parents, tagged "(3)" to "(9)":
//                creditors 2.1.3.91.01.01, revenue identifier 1.1.2.91.01.01, revenue to collect
//                5.2.1.92.01.01, revenue forecast 5.2.1.91.01.01, appropriation 5.2.2.91.01.01, its
//                changes 5.2.2.93.01.01, commitments 5.2.2.92.01.01 (the account the commitments
//                register is checked against), and an untagged counterpart 6.9.9.99.01.01;
//   CONDIA_TCE   per entity and month, ordinary balanced pairs between untagged accounts (outside
//                the cash and revenue classes) moved onto those accounts with every column the kinds
//                read (creditor, revenue code, source and application code, forecast month, budget
//                classification, act of the change, commitment, bidding), so the journal keeps its
//                size; the commitments pair takes the month's total of the register (DESPES/DESDIS),
//                so that the register and the commitments account agree month by month (a month
//                without an ordinary pair gets one more pair);
//   TABCATEC     (journal-events database) the expense category the entries use.
// The revenue accounts 6.2.1.2 and 6.2.1.3 are not touched.
#include "platform/db/Connection.h"

#include <QString>

namespace zovran::datagen {

// Returns the number of journal rows added.
long long geraContasCorrentesParte12(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf);

}  // namespace zovran::datagen
