#pragma once
// The journal preparation and the checks the contas-correntes driver and several builders share.
//
//   VERIFICA_DIARIO_ATUALIZADO  the driver, before the part selection: the entity's journal made
//                               final (TABEMPRESA.TRAVA) up to the month's last day;
//   ACERTA_CODRE                the driver, first step of part 1: every revenue code of the journal
//                               checked, one box per account whose opening code is blank;
//   VERIFICA_TOTAL_RECEITAS     builder of kind 18: the revenue register's total against the journal;
//   VERIFICA_TOTAL_DESPESAS     builder of kind 9: the commitments register's total against the
//                               journal;
//   CodigosTribunal             the court's revenue and expense code tables (DEVOLVE_CODRE,
//                               DEVOLVE_CATEC), reached through ctx.codigos;
//   VER_ERRO                    the structure-error box of a "Field ... not found" failure.
//
// Findings go to the run's error log and boxes; database failures reach the driver's handler.
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/contascorrentes/Contexto.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace zovran::contascorrentes {

// True when the run may go on (months 13 and 14 always); otherwise the seven error-log lines and
// the box have been given.
bool VERIFICA_DIARIO_ATUALIZADO(Contexto& ctx);

// The revenue codes of the whole journal through DEVOLVE_CODRE (an invalid one turns the current
// file-log row to the error state); then one box per account with a blank code. The journal is not
// rewritten.
void ACERTA_CODRE(Contexto& ctx);

// The journal's distinct revenue codes in order (a blank one included), as stored, read through
// the revenue-code index with one probe per code.
void percorreCodigosReceita(Contexto& ctx, const std::function<void(const QString& codigo)>& f);

// True when the totals agree (or no entity is selected); otherwise the error-log block.
bool VERIFICA_TOTAL_RECEITAS(Contexto& ctx);
bool VERIFICA_TOTAL_DESPESAS(Contexto& ctx);

// The court's revenue and expense code tables of the client's state and exercise. Each is loaded
// on its first use through the journal-events database, which is opened for the load and closed
// right after it; the driver keeps them until liberaRecursos(). A false answer also turns the
// run's current file-log row to the error state; the caller writes its own message.
class CodigosTribunal {
public:
    explicit CodigosTribunal(AcessoPcasp pcasp);
    virtual ~CodigosTribunal() = default;

    // The code without its dots, cut to 8 characters, is an analytic code in use of the court's
    // revenue table (TABRECEITA, UTILIZA = 'S', TIPO other than "S").
    bool DEVOLVE_CODRE(monthly::MonthlyRun& run, const QString& codigo);
    // The same over the expense categories (TABCATEC, first 8 characters of CATEC). With CheckTipo
    // a category holds when any of its rows is not a summary ("S"); without it any row will do.
    bool DEVOLVE_CATEC(monthly::MonthlyRun& run, const QString& codigo, bool CheckTipo);

private:
    // Code -> whether it is a usable analytic code.
    using Tabela = QHash<QString, bool>;
    Tabela carrega(monthly::MonthlyRun& run, const char* sql, bool comUtiliza);
    bool resultado(monthly::MonthlyRun& run, bool valido);

    AcessoPcasp pcasp_;
    std::optional<Tabela> receitas_;
    std::optional<Tabela> despesas_;
};

// The structure-error box ("ERRO DE ESTRUTURA") naming the missing field and its dataset, and the
// error-log line "ERRO: " + text.
void VER_ERRO(monthly::MonthlyRun& run, const QString& texto);

}  // namespace zovran::contascorrentes
