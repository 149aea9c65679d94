#pragma once
// The annual balances file (GERA_BALANCOS): a header and, per entity block, the totals of the
// budget balance, financial balance, balance sheet and changes in net assets, from the journal of
// the exercise, the budget tables and the financial-balance annex data; written through GRAVA_XML
// into the annual folder. A step of the annual run (ContasAnuais): it reads the run's choices from
// EntradaBalancos and writes its rows into the run's log (AmbienteBalancos).
#include "core/run/LogExecucao.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageSink.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zovran::reports {

// What the step reads (and, for CODZOVRAN, writes) of the run's state.
struct EntradaBalancos {
    int tipoPacote = 0;  // 0 "ISOLADO", 1 "CONJUNTO"
    QString textoTipo;   // the package type's text, "ISOLADO" or "CONJUNTO"
    QString ENTIDADE;    // entity of an isolated package
    QString TCE;         // court code of that entity ("0" when none)
    QString CODZOVRAN;   // court-code mode: set to each block's court code
    QString SIAFI;       // municipality code
    bool GERA_CODIGO_ZOVRAN = false;
    QString DIRETORIO_ANUAL;  // output folder
    QDate hoje;               // the file's creation date; invalid: today
};

// How the step reports to the run: its rows go into the run's file log (the window's Insere,
// lblarqatu, row state and section progress); the cancel request and the wait window are the
// run's. Every function may be empty.
struct AmbienteBalancos {
    run::LogExecucao* log = nullptr;  // null: the step keeps no log
    // Polled after each value; true: the user asked to cancel (the step then stops, saving nothing).
    std::function<bool()> cancelado;
    // The wait window ("Salvando Arquivo..." while the file is written); an empty text closes it.
    std::function<void(const QString& texto)> aguarde;
    msg::MessageSink* sink = nullptr;  // null: the process-wide sink
};

enum class ResultadoBalancos {
    Gravado,    // the file was written
    Parado,     // a check of the step stopped it with its own message (nothing written)
    Cancelado,  // the user's cancel request (nothing written)
};

struct SaidaBalancos {
    ResultadoBalancos resultado = ResultadoBalancos::Parado;
    QString arquivo;  // path written
};

// Database and save errors go to the caller (the earlier file keeps its bytes).
SaidaBalancos GERA_BALANCOS(db::Connection& cn, EntradaBalancos& entrada, AmbienteBalancos& ambiente);

}  // namespace zovran::reports
