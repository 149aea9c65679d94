#pragma once
// The run context of one contas-correntes run: what the driver computes before the builders run
// (period bounds, filter fragments with their bound values, key-variant switches, the comparison
// switch) and what the builders share while they run (the kind's error flag, the running key, the
// document's "ContasCorrentes" element). It lives for one call of the driver.
#include "core/comum/Procedimentos.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/monthly/Mensal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zovran::contascorrentes {

class CodigosTribunal;

// An SQL condition with "?" placeholders and its values, in order (dates are bound as dates).
using Fragmento = comum::SqlFragment;

// Appends a condition (its text and its values).
inline Fragmento& operator+=(Fragmento& a, const Fragmento& b) {
    a.sql += b.sql;
    a.params.insert(a.params.end(), b.params.begin(), b.params.end());
    return a;
}
inline Fragmento operator+(Fragmento a, const Fragmento& b) { return a += b; }

struct Contexto {
    explicit Contexto(monthly::MonthlyRun& r) : run(r), cn(r.conexao()) {}

    monthly::MonthlyRun& run;
    db::Connection& cn;

    int mes = 0;    // 1..14
    QString MM;     // "01".."14"
    int ano = 0;    // CADCLI.MEXER
    QString exerc;  // the same, as text

    // The period: months 1 to 12 from the first (January: the 2nd) to the last day of the month;
    // months 13 and 14 the day after the closing date and the closing date.
    QDate DATA_INICIO, DATA_FIM;

    Fragmento FILTRO_ANTERIOR;      // entry-type and entity condition of the pre-period sums
    Fragmento FILTRO_PERIODO;       // date condition of the period movement
    Fragmento FILTRO_MOVIMENTO;     // entry-type and entity condition of the period movement
    Fragmento FILTRO_CONTA;         // month 14: the accounts whose DETALHA_14 allows detail
    Fragmento FILTRO_VERIFIC;       // entry-type and entity condition of the empty-field check
    Fragmento FILTRO_DETALHAMENTO;  // condition of the closing-detail check (months 13 and 14)
    Fragmento FILTRO_ENTIDADE;      // the selected entity's condition, part of every filter above but
                                    // FILTRO_PERIODO and FILTRO_CONTA (empty: no entity selected)
    // Every entry FILTRO_ENTIDADE selects has its entity's row in TABEMPRESA (the selected entity
    // is registered, or the filter asks for the row itself): a join on it finds one row for each.
    bool entidadeCadastrada = false;

    bool VINC_GERAL = false;       // key variants with the application code: kinds 5, 7, 8 and 34
    bool VINC_CRODES = false;      // kind 12
    bool VINC_PREVRECORC = false;  // kind 6
    bool verificasaldo = true;     // compare opening balances with the earlier months stored
    bool CONVERSAO_DIARIO = false;

    // Set by a builder when it logged a finding; its file-log row ends in the error state.
    bool ERRO_TAG = false;
    // The running key of the ordered pre-period match (way B): the previous period row's key of the
    // same kind, empty when a kind starts.
    QString CHAVE_ANTERIOR;

    // The document's single "ContasCorrentes" element, into which every builder appends its items.
    layouts::ZOVRAN_CONTASCORRENTES_2014_A::TXMLListaContasCorrentes_t LISTA_CC;

    // The court's revenue and expense code tables (DEVOLVE_CODRE, DEVOLVE_CATEC), kept by the
    // driver across runs.
    CodigosTribunal* codigos = nullptr;

    // Accounts whose balance may not be inverted (CONPLA_TCE.INVERTE_SALDO = 'N'), BALCO -> D_C,
    // loaded on first use by the builders.
    std::optional<QHash<QString, QString>> contasSemInversao;
    // The nature (D_C) of every account of the chart, BALCO -> D_C, loaded on first use: the nature
    // of a zero balance on an account whose code does not begin with 1 to 8.
    std::optional<QHash<QString, QString>> naturezaContas;

    // The entity codes the run's staging rows belong to (MonthlyRun::entidadesDoEscopo): every
    // member of the court code in group mode, otherwise the selected entity.
    QList<int> entidades;

    // The month's CORRENTE rows of DESCRITOR of those entities went with the first kind whose
    // staging was committed: from then on the month is no longer recorded as delivered, whatever
    // stops the run (the clean end of the run records it again).
    bool entregaRetirada = false;
};

// Fills the run context from the run's choices and the client record: the exercise and month, the
// key-variant switches, the period bounds, the filter fragments (entry types, the selected entity,
// month 14's accounts), the closing date of months 13 and 14 and the previous-month comparison
// switch. False in month 13 or 14 when the journal holds no closing entry (type 34): the caller
// shows its box and stops. Database failures (a missing column) reach the caller.
bool preparaContexto(Contexto& ctx);

// CONVERSAO_DIARIO from the client record (CADCLI.CONVERSAO_DIARIO = 'S'), read by the driver once
// the file's header is made. A client record without the column: the failure's text in a box,
// CONVERSAO_DIARIO false, and the failure ("CADCLI: Field 'CONVERSAO_DIARIO' not found") goes on
// to the caller, whose handler shows the structure error.
void leConversaoDiario(Contexto& ctx);

}  // namespace zovran::contascorrentes
