#pragma once
// The document walk of an incorporation: it streams the prepared copy record by record, checks
// that the file is the one chosen (kind, exercise, month, entity), has the earlier load deleted
// before the first record, and turns every record into one row of its staging table (or of the
// trial balance) through the value mapping, which the walk completes with the bookkeeping
// columns and hands to the sink.
#include "core/incorporation/Destino.h"
#include "core/incorporation/Estado.h"
#include "platform/xmlsafe/RecordReader.h"

#include <stdexcept>

namespace zovran::incorporation {

// The walk's limits: no court layout nests deeper than a few levels, nor has a record of more
// than a few hundred nodes.
xmlsafe::RecordReaderLimits limitesPercurso();

// A file the walk's reader found not well formed or not valid against the schema (or refused
// unread, a DOCTYPE): nothing of it counts. The text is the reader's reason with its line.
class ArquivoInvalido : public std::runtime_error {
public:
    ArquivoInvalido(xmlsafe::ValidationResult resultado, const QString& texto)
        : std::runtime_error(texto.toStdString()), resultado_(std::move(resultado)) {}
    const xmlsafe::ValidationResult& resultado() const { return resultado_; }

private:
    xmlsafe::ValidationResult resultado_;
};

// PERCORRE_XML over the file at copia, validated against esquema in the same pass when one is
// given. On return estado.SITUACAO is 99 when a check stopped the walk (its box shown; the caller
// rolls back) and estado.ERROR counts the rows refused.
//
// The whole file is read whatever happens to the walk: a fault of the file's form or validity
// anywhere in it is told before the walk's own refusal, as a validation of the whole file before
// the walk would have told it. So a walk that stopped at a check, or that failed, reads the rest of
// the file (examining nothing more) before its box is shown or its error raised, and the rows the
// database refused are reported (linhaRecusada) once the file is known to be whole.
//
// Raises ArquivoInvalido for a file not well formed or not valid (estado.contagens and ERROR
// cleared, no box shown), std::runtime_error with the reader's reason for a file beyond the walk's
// limits, and what the walk met: a value a column cannot take (ErroConversao) or a failure of the
// outside services (db::DbError). The caller rolls back.
void PERCORRE_XML(const QString& copia, EstadoCarga& estado, Ambiente& ambiente, Destino& destino,
                  const xmlsafe::Schema* esquema = nullptr);

}  // namespace zovran::incorporation
