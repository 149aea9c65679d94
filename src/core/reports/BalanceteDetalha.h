#pragma once
// The accounts whose contas correntes the trial balance details (table BALANCETE_DETALHA, one row
// per account): the accounts that may be detailed (their conta-corrente kind, CONPLA_TCE.TAG, is one
// the client's state details) and those that are, the lists' filters, and the inserts and deletes.
// Every value reaches the database bound.
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::reports {

// The detailable kinds of the client's state: AM 2, 3, 6, 11, 13, 22, 23, 25, 99; BA 2, 3, 6, 22,
// 23, 25, 99; any other 2, 3, 22, 23, 25, 99. (Kind 11 is offered for AM because the trial-balance
// printout details it there.)
QList<int> tiposDetalhaveis(db::Connection& cn);

struct ContaDetalha {
    QString balco;
    QString titco;  // upper case
    QString especific;
    bool operator==(const ContaDetalha&) const = default;
};

// One filter per list; a new one replaces the last.
struct FiltroDetalha {
    enum class Campo { Nenhum, Conta, Nome, Especific };
    Campo campo = Campo::Nenhum;
    QString texto;  // Conta: BALCO begins with it; Nome: TITCO contains it; Especific: equal. Empty: every row.
    bool passa(const ContaDetalha& c) const;
};
std::vector<ContaDetalha> filtra(const std::vector<ContaDetalha>& contas, const FiltroDetalha& f);

// The accounts of those kinds without a BALANCETE_DETALHA row, in code order.
std::vector<ContaDetalha> contasDisponiveis(db::Connection& cn, const QList<int>& tipos);
// The accounts with a BALANCETE_DETALHA row, whatever their kind, in code order.
std::vector<ContaDetalha> contasDetalhadas(db::Connection& cn);
// The distinct ESPECIFIC of the accounts of those kinds, in the order read (the kind filters).
QStringList especificosDetalhaveis(db::Connection& cn, const QList<int>& tipos);

// One statement each, committed at once.
void adicionaDetalha(db::Connection& cn, const QString& balco);
void retiraDetalha(db::Connection& cn, const QString& balco);
// Every account of the list, in order, with one prepared statement; when one fails, the ones done
// before stay and the error reaches the caller.
void adicionaDetalha(db::Connection& cn, const std::vector<ContaDetalha>& contas);
void retiraDetalha(db::Connection& cn, const std::vector<ContaDetalha>& contas);

}  // namespace zovran::reports
