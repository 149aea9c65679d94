#pragma once
// The one builder every detail kind runs: the four phases (empty-field check, closing-detail check
// in months 13 and 14, staging pass, emission pass) driven by the kind's row of the kind table.
// A kind that restages its rows reads its journal entries once for the four phases (Diario.h), and
// an isolated run emits the rows it has just staged without reading them back (LinhasEncenadas.h);
// the staging rows are inserted a run at a time (LoteInsercoes.h), their lines in the error log in
// the rows' order as ever.
//
// A kind's staging is one transaction: the deletion of the scope's rows of the month, the new rows
// and the deletion of the all-zero rows are committed together, so a failed save, a cancel inside
// the kind or a failed query leaves the rows stored before as they were; after a failed save none
// of them is emitted (they are not this run's). The first kind of a run whose staging is committed
// takes the month's CORRENTE rows of DESCRITOR of the run's entities with it: a run stopped after
// that leaves the month not recorded as delivered, never half restaged under its earlier record.
#include "core/contascorrentes/Contexto.h"

#include <stdexcept>

namespace zovran::contascorrentes {

// Whether the detail kind (1 to 35, there is no 13) has its row in the kind table.
bool tipoDisponivel(int tipo);

// Runs the builder of the kind for the run context: its findings go to the run's error log, it
// adds its file-log row, restages its table and appends its items under ctx.LISTA_CC (at the end of
// the kind's list; a streaming document releases them as they are written).
// Throws ConsultaRelatada when the period query failed (MonthlyRun::sql has logged and shown it):
// the run ends without a file and without a second line. Other database and conversion failures
// propagate as they are.
void GERA_TAG(Contexto& ctx, int tipo);

// The kind's period query failed and MonthlyRun::sql already reported it ("ERRO: " line, box,
// file-log row in error).
class ConsultaRelatada : public std::runtime_error {
public:
    ConsultaRelatada() : std::runtime_error("period query failed (reported)") {}
};

// Nature of an amount on an account: "C" below zero, "D" above; zero by the account's first digit
// (1, 3, 5, 7 "D"; 2, 4, 6, 8 "C"), otherwise the account's own nature (CONPLA_TCE.D_C), else "D".
QString DEVOLVE_NATUREZA(Contexto& ctx, const QString& conta, const Decimal& valor);
// Clears the pre-period debit and credit except in January and month 14, whose period sums hold
// the pre-period entries too.
void ZERA_DEBITO_CREDITO_ANTERIOR(const Contexto& ctx, Decimal& debito, Decimal& credito);
// From exercise 2014 on: a non-zero closing balance on an account that may not invert its balance
// (CONPLA_TCE.INVERTE_SALDO = 'N') whose nature differs from the account's D_C.
bool VERIFICA_SALDO_INVERTIDO(Contexto& ctx, const QString& conta, const QString& natureza, const Decimal& saldo);

// Amounts of the error-log lines: two decimals and the decimal comma ("1234,56").
QString valorMensagem(const Decimal& valor);

}  // namespace zovran::contascorrentes
