// zovran-cli config show [--cnpj CNPJ]: the ZOVRAN.INI values the configuration window would show
// for the client (the CNPJ of the client record unless given), one NAME=VALUE line each:
// DIR<year>, SIAFI_CODIGO, SIAFI_ITEM, CODIGO_MUNICIPIO, FILEPRODUCAO<year>, FILETESTE<year>.
// Nothing is written: an output folder not yet set shows the exercise folder the window would store.
#include "Cli.h"

#include "core/config/ConfiguracaoZovran.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"

namespace {

int config(zovran::cli::Context& ctx) {
    using namespace zovran;
    QString cnpj = ctx.option("--cnpj");
    if (ctx.args != QStringList{"show"}) {
        cli::printErr("uso: config show [--cnpj CNPJ]");
        return 64;
    }
    data::limpaTermino();
    data::setPastaExecutavel(ctx.configDir);
    data::TDM dm;
    try {
        if (cnpj.isEmpty()) {
            dm.QrCliente.Open();
            if (!dm.QrCliente.isEmpty()) cnpj = dm.QrCliente.field("CGC").toString();
        }
        const QString ano = config::anoExercicio();
        config::Configuracao cfg = config::lerConfiguracao(cnpj, ano);
        if (cfg.pastaSaida.isEmpty()) cfg.pastaSaida = data::CAMINHO_POR_CODIGO("D");
        cli::printLine("DIR" + ano + "=" + cfg.pastaSaida);
        cli::printLine("SIAFI_CODIGO=" + cfg.siafi);
        cli::printLine("SIAFI_ITEM=" + QString::number(cfg.siafiItem));
        cli::printLine("CODIGO_MUNICIPIO=" + config::codigoMunicipio(cfg.siafi));
        cli::printLine("FILEPRODUCAO" + ano + "=" + cfg.coletorProducao);
        cli::printLine("FILETESTE" + ano + "=" + cfg.coletorTeste);
    } catch (const std::exception& e) {
        data::AppException(e);
        return 1;
    }
    dm.Conexao.close();
    return data::terminoPedido() ? data::statusTermino() : 0;
}

}  // namespace

ZOVRAN_CLI_COMMAND({"config", "show", 1, 1, {{"--cnpj", "CNPJ"}}, config});
