// zovran-cli localiza-conta [--code P] [--title W] [--system S] [--kind K] [--entity E] [--user-only]
//                           [--database FDB]
//   Lists the chart of accounts as the account search does: a code prefix wins; then the words of
//   the title (";" between words), with the system and the conta-corrente kind; a system alone; or
//   the whole chart. The balances are of every entity or of --entity. One line per account:
//   "ROW BALCO|TIPO|TITCO|D_C|GRUPO|ESPECIFIC|USUARIO|SALDO"; with --entity first
//   "ENTIDADE E|name" (the name empty when no entity has that code).
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/lookups/PesquisaConta.h"
#include "core/reports/LocalizaBalco.h"
#include "platform/db/Errors.h"

namespace {

using namespace zovran;

int localizaContaCmd(cli::Context& ctx) {
    bool numero = false;
    if (const QString e = ctx.option("--entity").trimmed(); !e.isEmpty() && (e.toInt(&numero), !numero)) {
        cli::printErr("número inválido em --entity: " + ctx.option("--entity"));
        return cli::kStatusUso;
    }
    try {
        cli::BaseExercicio exercicio(ctx);
        db::Connection& cn = exercicio.cn();
        const QString entidade = ctx.option("--entity");
        if (!entidade.trimmed().isEmpty())
            cli::printLine("ENTIDADE " + entidade + u'|' + lookups::nomeEmpresa(cn, entidade).value_or(QString()));
        const auto saldos = reports::saldosContas(cn, entidade);
        const auto busca = reports::buscaDosCampos(ctx.option("--code"), ctx.option("--title"), ctx.option("--system"),
                                                   ctx.option("--kind"));
        auto contas = reports::listaContas(cn, busca, saldos);
        if (ctx.has("--user-only")) contas = reports::somenteUsuario(contas);
        for (const auto& c : contas)
            cli::printLine(cli::escapeControl(
                "ROW " +
                QStringList{c.balco, c.tipo, c.titco, c.d_c, c.grupo, c.especific, c.usuario, c.saldo.toString(2)}.join(
                    u'|')));
        return 0;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"localiza-conta",
                    "",
                    0,
                    0,
                    {{"--code", "P"},
                     {"--title", "W"},
                     {"--system", "S"},
                     {"--kind", "K"},
                     {"--entity", "E"},
                     {"--user-only"},
                     {"--database", "FDB"}},
                    localizaContaCmd});
