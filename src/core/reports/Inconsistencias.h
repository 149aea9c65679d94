#pragma once
// The consistency check of a month's trial balance (CONPLA_TCE_MES) against the court's
// validations, the chart's identities and the restos-a-pagar and cash rules: every finding as
// lines of the findings list (BalanceteZovran::Memo1, shown on the page "VALIDAÇÕES"), some as
// rows of the error list. Changes no accounting data.
//
// The trial-balance window (BalanceteZovran) runs it after Visualizar and from its
// "Inconsistências" button; the state below lives as long as the window.
#include "platform/db/Connection.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zovran::reports {

// One row of the error list CDSERROS.
struct LinhaErro {
    int ORDEM = 0;
    QString NERRO;  // "NUM ERRO": the rule's number
    QString LERRO;  // "NOME ERRO": the rule's name
    QString ERRO;   // "DESCRIÇÃO": the case
    QString TIPO;   // "VALIDAÇÃO": "IMPEDITIVO" or "INDICATIVO"
};

// The window's members that the rules own: kept for the window's life, never emptied or reset.
struct EstadoInconsistencias {
    std::vector<LinhaErro> CDSERROS;
    int ORDEMERRO = 0;
    bool ERRO_SALDO_RESTOS = false;
};

// The month's sums over the analytic accounts of the chosen entities (the window's cds_saldos).
struct TotaisSaldos {
    Decimal SALDO_INICIAL{0, 4};
    Decimal CREDI{0, 4};
    Decimal DEBIT{0, 4};
    Decimal SALDO_FINAL{0, 4};
};

struct EntradaInconsistencias {
    int mes = 0;          // the month chosen: 0 opening, 1..12, 13, 14 closing months, 15 year to date
    int tipo = 0;         // the balance kind: 0 isolated, 1 joint, 2 consolidated
    QString editempresa;  // the entity of an isolated balance, as typed
    // The isolated balance is that of every entity of the client entity's court code
    // (CALCULA_MESMO_CODZOVRAN): its month's rows stand under the client's entity, where the
    // calculation writes them; a member's own rows of the month are not this balance's.
    bool calculaMesmoCodzovran = false;
    TotaisSaldos cds_saldos;
    // The wait window's text ("Calculando..."), called again with an empty text when the run
    // ends (also on an error); empty function: no wait window.
    std::function<void(const QString&)> aguarde;
    // The settings reader (section, key) of ZOVRAN.INI; empty: data::leitorZovranIni(). Section
    // PATH, key CGC_NDOC_CURTO: the CNPJ of the client whose journal document numbers carry the
    // commitment number in their first six characters (empty: none).
    std::function<QString(const QString&, const QString&)> ini;
};

struct ResultadoInconsistencias {
    bool encontrou = false;  // a rule wrote a finding
    // Isolated balance without an entity: no rule ran; the window shows Painelempresa and puts
    // the focus in editempresa.
    bool faltaEntidade = false;
};

// Clears memo, runs the rules in their order, appends the findings to memo and the error rows to
// estado.CDSERROS. Database errors are raised; the lines already written stay in memo.
ResultadoInconsistencias INCONSISTENCIAS(db::Connection& cn, const EntradaInconsistencias& entrada,
                                         EstadoInconsistencias& estado, QStringList& memo);

}  // namespace zovran::reports
