// zovran-cli start [design]: the program's start-up up to the main window (settings, connections,
// the two version gates). Exit 0 when the main window would open, 3 when the program would end.
#include "Cli.h"

#include <cstdio>

#include "core/data/AppException.h"
#include "core/shell/Inicio.h"

namespace {

int start(zovran::cli::Context& ctx) {
    zovran::shell::OpcoesInicio op;
    op.pastaConfiguracao = ctx.configDir;
    // The word design stands for the program's second parameter.
    if (!ctx.args.isEmpty()) op.parametros = QStringList{QString(), ctx.args.first()};
    const auto r = zovran::shell::inicia(op);
    if (!r.erro.isEmpty()) std::fprintf(stderr, "%s\n", r.erro.toUtf8().constData());
    zovran::shell::finaliza();
    return r.abreJanelaPrincipal ? 0 : r.status;
}

}  // namespace

ZOVRAN_CLI_COMMAND("start", "start [design]", start);
