#pragma once
// The bank and movement accounts pick list (DESCON): its filters as one statement with bound
// values, its rows (ordered by the resource, as the list shows them after a search), the account
// types it offers and the question asked when a closed account is chosen. The re-send window and
// the ledger report both pick accounts through it.
#include "core/comum/Procedimentos.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zovran::lookups {

enum SituacaoConta { CONTAS_TODAS = 0, CONTAS_ABERTAS, CONTAS_ENCERRADAS };

struct FiltroConta {
    QString empresa;  // each of these four: the first ";" word begins the value, the others occur in it
    QString conta;
    QString contac;
    QString recur;
    QString banco;  // equal
    std::vector<comum::ItemChecklist> tipos;
    QString vingrupo;   // begins with (a blank matches any character)
    QString vincodigo;  // begins with (a blank matches any character)
    QString balco;      // begins with
    int situacao = CONTAS_TODAS;
};

// "SELECT * FROM DESCON " with the filters' conditions joined by " AND ", ordered by RECUR.
comum::SqlFragment consultaContas(const FiltroConta& f);
// Opens the dataset cdsLocDescon on the filters' rows.
void abreContas(db::RowSet& cdsLocDescon, db::Connection& cn, const FiltroConta& f);

// The distinct account types, in the order the database gives them.
QStringList tiposConta(db::Connection& cn);

// "Conta Encerrada na data de DD/MM/YYYY!!!" CR "Deseja continuar assim mesmo?"
QString perguntaContaEncerrada(const QDate& encerramento);

// ---- The lookups behind the entity and link fields of the pick lists ----

// The name of the entity of the typed code; nothing when there is none (or the text is no code).
std::optional<QString> nomeEmpresa(db::Connection& cn, const QString& codigo);
// The name of the first link group that begins with the text; nothing when none does.
std::optional<QString> nomeGrupoVinculo(db::Connection& cn, const QString& grupo);
// The name of the first link whose group begins with grupo and whose code begins with codigo.
std::optional<QString> nomeVinculo(db::Connection& cn, const QString& grupo, const QString& codigo);

}  // namespace zovran::lookups
