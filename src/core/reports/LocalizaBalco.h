#pragma once
// The chart-of-accounts search with balances: the accounts of CONPLA_TCE found by code prefix, by
// the words of their title (with a system and a conta-corrente kind), by system, or the whole chart,
// each with its balance over the journal (CONDIA_TCE: debits minus credits) of every entity or of
// one. The balances are read in one grouped query and joined in memory by account; every value the
// user types reaches the database bound.
#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::reports {

struct ContaPlano {
    QString balco, tipo, titco, d_c, grupo, especific, usuario, funcao;
    bool temUsuario = false;  // USUARIO is not null
    Decimal saldo;            // zero when the account has no entry
};

// How the list is searched.
struct BuscaConta {
    enum class Modo { Todas, Codigo, Titulo, Sistema };
    Modo modo = Modo::Todas;
    QString codigo;     // Codigo: BALCO begins with it (trimmed)
    QString titulo;     // Titulo: the words (";"-separated) the title begins with / holds
    QString sistema;    // Titulo: GRUPO empty or equal; Sistema: GRUPO null, empty or equal
    QString especific;  // Titulo: ESPECIFIC equal (when not empty)
};

// The search the dialog's fields ask for: a code wins; then a title, a system with a title, or a
// kind give the title search; a system alone the system search; nothing the whole chart.
BuscaConta buscaDosCampos(const QString& codigo, const QString& titulo, const QString& sistema,
                          const QString& especific);

// The balances per account: over every entity (empty text) or of the entity of that code. A code
// that is no whole number raises db::ConvertError.
QHash<QString, Decimal> saldosContas(db::Connection& cn, const QString& entidade);

// The accounts of the search in BALCO order, with their balance from saldos.
std::vector<ContaPlano> listaContas(db::Connection& cn, const BuscaConta& busca, const QHash<QString, Decimal>& saldos);
// Only the accounts the user inserted (USUARIO set).
std::vector<ContaPlano> somenteUsuario(const std::vector<ContaPlano>& contas);

// The system choices: the distinct non-null GRUPO of the chart.
QStringList sistemasPlano(db::Connection& cn);
// The conta-corrente kinds: the distinct PLANO_TCE.ESPECIFIC of the rows joined to GRUPO on CONTA.
QStringList especificosPlano(db::Connection& cn);

}  // namespace zovran::reports
