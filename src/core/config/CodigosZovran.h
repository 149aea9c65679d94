#pragma once
// The court codes (CODZOVRAN) of the client's entities, budget organs and executing units, kept in
// the data module's shared datasets CdsEntidade, CDS_UO and CDS_UE, and the per-entity flag
// GERA_ZOVRAN that allows the entity's isolated monthly package.
//
// A posted code is applied at once by the data module; for an organ it also sets the code of the
// organ's main unit ("00") to 0 when the organ now has a code, or clears it.
#include <QString>

#include "core/data/BaseDados.h"

namespace zovran::config {

// Which of the three lists.
enum class Lista { Entidade, Orgao, Unidade };

// The shared dataset of a list.
data::TDataSet& datasetDe(Lista lista);

// Closes and opens the dataset again, so it shows current data.
void reabre(Lista lista);

// Writes the court code of the current row: empty text clears it (null). The text must be a whole
// number (a db::DbError otherwise, the row left unchanged). Apply errors are shown by the
// data module's reconcile handling.
void gravaCodigo(Lista lista, const QString& texto);

// ---- Isolated-package flag ----

// Rereads the client record (SELECT * FROM CADCLI); false when the entity is the client's own
// (CADCLI.EMPRESA), which is not offered the flag.
bool ofereceGeraZovran(int empresa);
// The caption of the pop-up entry for the entity's current flag.
QString textoGeraZovran(const QString& geraZovran);
// "N" when the flag was "S", "S" otherwise (empty or any other value).
QString proximoGeraZovran(const QString& geraZovran);
// Sets TABEMPRESA.GERA_ZOVRAN of the entity to the next value through the data module's update
// statement (bound parameters), then refreshes the entity dataset on the same entity. Returns the
// value written.
QString alternaGeraZovran(int empresa, const QString& geraZovran);

// ---- Copy from the previous exercise ----

// codigos_zovran: when the first entity has no court code yet, copies the codes of the previous
// exercise's database (TULK<year-1>.FDB, path code "DA") into every entity, organ and unit that has
// none and exists there. Stops quietly when the previous database does not open. Returns the
// number of rows that received a code.
int codigosZovran();

}  // namespace zovran::config
