#pragma once
// The document walk of an incorporation: it streams the prepared copy record by record, checks
// that the file is the one chosen (kind, exercise, month, entity), has the earlier load deleted
// before the first record, and turns every record into one row of its staging table (or of the
// trial balance) through the value mapping, which the walk completes with the bookkeeping
// columns and hands to the sink.
#include "core/incorporation/Destino.h"
#include "core/incorporation/Estado.h"
#include "platform/xmlsafe/RecordReader.h"

namespace zovran::incorporation {

// The walk's limits: no court layout nests deeper than a few levels, nor has a record of more
// than a few hundred nodes.
xmlsafe::RecordReaderLimits limitesPercurso();

// PERCORRE_XML over the file at copia. On return estado.SITUACAO is 99 when a check stopped the
// walk (its box shown; the caller rolls back) and estado.ERROR counts the rows refused. A file the
// reader cannot finish (not well formed, too deep), a value a column cannot take or a failure of
// the outside services raises (ErroConversao, db::DbError, or std::runtime_error with the
// reader's reason); the caller rolls back.
void PERCORRE_XML(const QString& copia, EstadoCarga& estado, Ambiente& ambiente, Destino& destino);

} // namespace zovran::incorporation
