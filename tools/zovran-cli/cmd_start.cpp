// zovran-cli start [design]: the program's start-up up to the main window: settings, connections,
// the two version gates, the main window's creation steps and its first-show steps (the sign-on
// hand-off with the suite's main module, the script check, the PPA cycle). Exit 0 when the main
// window would stay open, 3 when the program would end.
#include "Cli.h"

#include <cstdio>

#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "core/shell/Inicio.h"

namespace {

int start(zovran::cli::Context& ctx) {
    using namespace zovran;
    shell::OpcoesInicio op;
    op.pastaConfiguracao = ctx.configDir;
    // The word design stands for the program's second parameter.
    if (!ctx.args.isEmpty()) op.parametros = QStringList{QString(), ctx.args.first()};
    const auto r = shell::inicia(op);
    if (!r.erro.isEmpty()) std::fprintf(stderr, "%s\n", r.erro.toUtf8().constData());
    int status = r.abreJanelaPrincipal ? 0 : r.status;
    if (r.abreJanelaPrincipal) {
        try {
            const auto handOff = mainwindow::configuracaoHandOff(QStringLiteral("zovran"));
            mainwindow::aoCriar(handOff);
            status =
                mainwindow::aoExibir(handOff) == mainwindow::ResultadoExibicao::Aberta ? 0 : data::kStatusFinalizado;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", shell::descreveErro(e).toUtf8().constData());
            status = data::kStatusFinalizado;
        }
    }
    shell::finaliza();
    return status;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"start", "[design]", 0, 1, {}, start});
