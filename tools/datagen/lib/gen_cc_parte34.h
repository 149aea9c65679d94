#pragma once
// What parts 3 and 4 of the contas-correntes file read, for the generated municipality (called by
// the "contas-correntes" stage, after its own tagging):
//
//   CONPLA_TCE.ESPECIFIC  the commitment kinds on the analytic accounts of the budget-execution
//                         branches 6.3.1 and 6.3.2: reinforcement (10), annulment (11), due dates
//                         (14), unprocessed payables (15), payments (16) and cancelled payables (17);
//                         the disbursement schedule (12) on the branch 8.3.2.03; INVERTE_SALDO "S"
//                         on them;
//   CONDIA_TCE            on every entry of those accounts the budget location of the entry's
//                         entity (CODLO, its first unit in the budget with a court code), the commitment number and
//                         year (NDOC, ANO_DOC: the year before for the payables carried over) and
//                         the kind's date (DATA_XML, the entry's date); on the schedule's entries the
//                         expense group (GRUPO_DES), the schedule month (MES, the entry's month) and
//                         the application code where none was set (VINGRUPO, VINCODIGO "110"/"000").
#include "platform/db/Connection.h"

namespace zovran::datagen {

// Returns the number of accounts tagged.
int geraContasCorrentesPartes34(db::Transaction& tx, int ano);

}  // namespace zovran::datagen
