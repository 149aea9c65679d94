#pragma once
// The contas-correntes kinds of parts 6 and 7 (28 to 35) for the generated municipality, on the
// journal as generated (its size and its pairs stay as they are): the entries of the untagged
// analytic accounts of class 5 and of class 6 (the branches the kinds before left untagged) move to
// an account of each kind's own, 8.9.6.60.kk.01 (parent levels added to the chart where missing),
// dealt out by the entry's number, and every journal column the kind reads is filled on each of them:
//
//   8.9.6.60.28.01  (28) issued commitments: number and year (NDOC, ANO_DOC) and the budget location
//                   (CODLO) of a unit and organ that have court codes, the entity's own first;
//   8.9.6.60.29.01  (29) liquidated commitments: the same and the liquidation date (DATA_XML);
//   8.9.6.60.30.01  (30) receiving organ (ORGAORECEBEDOR);
//   8.9.6.60.31.01  (31) social-security transfers: function to project/activity (CDFUNCAO,
//                   CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV), source and application code;
//   8.9.6.60.32.01  (32) granting organ (ORGAOCONCESSOR);
//   8.9.6.60.33.01  (33) financial transfer schedule: granting and receiving organ, source,
//                   application code and the schedule month (MES, the entry's month);
//   8.9.6.60.34.01  (34) social-security transfer schedule: the same, the contribution code
//                   (CODCONTRIBUICAO) and the document's year (ANO_DOC: the exercise or the year
//                   before, both competences);
//   8.9.6.60.35.01  (35) budget revenue anticipations: the creditor (FORN_TIPO 1 to 4, FORN_IDENT a
//                   number of CNPJ or CPF length or an inscription, made up from the entity),
//                   the contract (NUMCONTRATO, ANO_CONTRATO), the date (DATA_XML), source and
//                   application code.
// Organs are whole numbers as text; sources are those of the FONGRUPO table and the application
// codes those of the registers (both checks accept them). INVERTE_SALDO stays unset on the accounts:
// their balance may invert.
#include "platform/db/Connection.h"

namespace zovran::datagen {

// Inside the contas-correntes stage's transaction; ano: the exercise. Returns the number of journal
// entries on the kinds' accounts.
long long geraContasCorrentesPartes67(db::Transaction& tx, int ano);

}  // namespace zovran::datagen
