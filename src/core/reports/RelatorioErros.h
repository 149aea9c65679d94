#pragma once
// "Imprimir Erros" of the generation windows: the client's header (name, CNPJ, address), the
// title, the window's own notes under it and the error lines of the last run, one per line.
#include "platform/db/Connection.h"
#include "platform/report/Report.h"

#include <QStringList>

namespace zovran::reports {

report::Report relatorio_erros(db::Connection& cn, const QStringList& linhas, const QStringList& notas = {});

}  // namespace zovran::reports
