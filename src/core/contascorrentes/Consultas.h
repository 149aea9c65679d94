#pragma once
// The SQL of a detail kind's queries over the journal, made from the kind's row of the kind table
// and the run context: the empty-field check, the closing-detail check, the pre-period entries and
// the period movement, each of them on its own, and the one read of the kind's entries in key
// order that gives what the four need (Diario.h).
//
// The chart leads every query: "FROM CONPLA_TCE LEFT JOIN CONDIA_TCE" fixes the join order in
// Firebird, so the kind's few accounts are read first and their entries are found through the
// journal's account index. Joined the other way round the optimizer walks the entity's whole year
// by its entity and date indexes (ten times slower on a year of a million entries). Every query
// also has a condition on the entry (its date or type), so an account without entries never comes
// through as a row of nulls: the outer join reads as the inner one.
#include "core/contascorrentes/Contexto.h"
#include "core/contascorrentes/Tipos.h"

#include <QString>
#include <vector>

namespace zovran::contascorrentes {

// The marks of the one read of the journal: per entry, the phases that take it (bits of the column
// kMarcas beside the kind's key columns, the detail's own columns, CREDI and DEBIT).
namespace leitura {
inline constexpr const char* kMarcas = "CC_MARCAS";
inline constexpr int kAnterior = 1;  // before the period, summed into the pre-period values
inline constexpr int kPeriodo = 2;   // the period's movement
inline constexpr int kVerifica = 4;  // listed by the empty-field check
inline constexpr int kConta = 8;     // toward its account's total of the closing-detail check
inline constexpr int kDetalhe = 16;  // toward its group of the closing-detail check
}  // namespace leitura

struct Consultas {
    Consultas(Contexto& ctx, const Tipo& tipo);

    // Entries of the kind's accounts that lack a required value.
    Fragmento verificacao() const;
    // The detail groups with a balance of the accounts whose total is zero (closing months).
    Fragmento detalhamento() const;
    // The entries before the period, their key and amounts.
    Fragmento anteriores() const;
    // The movement of the period by key.
    Fragmento periodo() const;
    // The kind's entries read once in key order, each with its marks; comDetalhamento: the
    // closing months' detail check is to be answered too; soPeriodo: only the entries from the
    // period's first day on (those before it are read by anteriores()).
    Fragmento leitura(bool comDetalhamento, bool soPeriodo) const;

    // A column of the one read beside the key: its expression and the name it is selected under.
    struct Coluna {
        QString expressao, nome;
    };
    // The closing detail's columns that are not key columns, in the detail's order; and, per
    // column of the detail, the name the one read gives it (a key column's, or its own).
    std::vector<Coluna> detalheProprio;
    std::vector<QString> nomesDetalhe;

    Contexto& ctx;
    const Tipo& tipo;
    QString ug, selecao, grupo, selecaoDetalhe, grupoDetalhe;
    Fragmento condicao, extra;

private:
    // The select list and grouping of key columns; an expression is selected under its name.
    void lista(const std::vector<ColunaDiario>& colunas, QString& sel, QString& grp) const;
    QString expressao(const ColunaDiario& c) const;
    QString juncoes() const;
    // The empty-field check's conditions after the kind's one: accounts, entry types, dates and
    // the required columns.
    Fragmento filtroVerificacao() const;
};

}  // namespace zovran::contascorrentes
