#pragma once
// The one builder every detail kind runs: the four phases (empty-field check, closing-detail check
// in months 13 and 14, staging pass, emission pass) driven by the kind's row of the kind table.
#include "core/contascorrentes/Contexto.h"

namespace zovran::contascorrentes {

// Whether the detail kind (1 to 35, there is no 13) has its row in the kind table.
bool tipoDisponivel(int tipo);

// Runs the builder of the kind for the run context: its findings go to the run's error log, it
// adds its file-log row, restages its table and appends its items under ctx.LISTA_CC.
void GERA_TAG(Contexto& ctx, int tipo);

}  // namespace zovran::contascorrentes
