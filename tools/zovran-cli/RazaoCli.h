#pragma once
// The ledger's print as the command line does it, shared by `razao` and the trial-balance window's
// drill-down (`balancete-janela ... razao-conta BALCO`).
#include "BaseExercicio.h"
#include "Cli.h"
#include "core/reports/Razao.h"

namespace zovran::cli {

// Prints the ledger of the selection: --dump lines, --pdf OUT and --xlsx OUT (a FILE line each).
// Returns false when a file could not be written (the error is printed).
bool imprimeRazao(const Context& ctx, BaseExercicio& exercicio, const reports::SelecaoRazao& s);

}  // namespace zovran::cli
