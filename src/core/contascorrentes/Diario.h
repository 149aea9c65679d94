#pragma once
// One read of a detail kind's journal entries, and the four results the builder's phases take
// from it: whether the empty-field check lists an entry, whether the closing-detail check lists a
// group, the pre-period sums of every key and the period rows. Each entry is read once: in key
// order with its marks (Consultas::leitura), the entries before the period of months 2 to 12
// unordered apart (Consultas::anteriores).
//
// The two checks list what they find through their own queries (the lines and their order are
// theirs); the read only tells whether there is anything to list, so that a journal without
// findings is read once. Keys are told apart as the database's GROUP BY tells them: a text's
// trailing spaces do not count, a null is apart from an empty text; the period rows, the closing
// detail's groups and the accounts' totals are summed in memory that way.
#include "core/contascorrentes/Consultas.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <optional>
#include <utility>
#include <vector>

namespace zovran::contascorrentes {

// Appends a column value to a key as the database's GROUP BY tells values apart.
void acrescentaGrupo(QString& chave, const db::Value& v);

// The entries before the period (Consultas::anteriores) summed by key: (CREDI, DEBIT), a null
// amount counted as 0.
QHash<QString, std::pair<Decimal, Decimal>> somasAnteriores(db::Transaction& tx, const Consultas& q);

struct Diario {
    // The period rows in the period query's order, with its columns by name (the key's, CREDI and
    // DEBIT, the sums of the period; the read's other columns besides).
    std::vector<db::Row> periodo;
    // Per period row: the sums (CREDI, DEBIT) of its key's entries before the period, a null
    // amount counted as 0; none when the key has no entry before the period.
    std::vector<std::optional<std::pair<Decimal, Decimal>>> anteriores;
    // The empty-field check lists at least one entry.
    bool faltaCampo = false;
    // The closing-detail check lists at least one group (read with comDetalhamento only).
    bool detalheComSaldo = false;
};

// The read in the kind's transaction. None when it failed (any failure but the run's cancel,
// which goes on to the caller): each phase then reads with its own query and reports its failure
// as it always does.
std::optional<Diario> leDiario(Contexto& ctx, db::Transaction& tx, const Consultas& q, bool comDetalhamento);

}  // namespace zovran::contascorrentes
