// zovran-cli balancete --month M --entity E [--tipo 0|1|2] [--database FDB]
//   Runs the trial-balance calculation alone and prints the rows written and the totals of the
//   debits and credits of the month's rows of the scope ("ROWS n", "DEBIT x", "CREDI y").
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/monthly/CalculaBalancete.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

namespace {

using namespace zovran;

// Runs the calculation for one month, scope and entity, then sums the CONPLA_TCE_MES rows of that
// scope with a separate query, so the printed totals come from the table and the row count from
// the calculation's result. Bad options return 2; an exception, or a result not marked calculado,
// returns 1.
int balanceteCmd(cli::Context& ctx) {
    bool okMes = false, okTipo = false;
    const int mes = ctx.option("--month").toInt(&okMes);
    const QString entidade = ctx.option("--entity");
    const int tipo = ctx.option("--tipo", "0").toInt(&okTipo);
    if (!okMes || mes < 0 || mes > 15 || !okTipo || tipo < 0 || tipo > 2) {
        cli::printErr("uso: balancete --month 0..15 --entity E [--tipo 0|1|2]");
        return 2;
    }
    data::setPastaExecutavel(ctx.configDir);
    try {
        cli::BaseExercicio exercicio(ctx);
        db::Connection& cn = exercicio.cn();
        const auto r = monthly::CALCULA_BALANCETE(cn, mes, tipo, entidade);
        QString escopo;
        // Values for the query's ? marks, in order: the month first, then the entity, added only
        // by the branch whose filter has a second mark.
        db::Params p{mes};
        if (tipo == 2) {
            escopo = " AND UG = 0";
        } else if (tipo == 1) {
            escopo = " AND UG <> 0";
        } else if (r.calculaMesmoCodzovran) {
            // The calculation must run before this choice, since for tipo 0 its result decides
            // between the EMPRESA of CADCLI and the typed entity.
            escopo = " AND UG = (SELECT FIRST 1 EMPRESA FROM CADCLI)";
        } else {
            escopo = " AND UG = ?";
            p.push_back(entidade.trimmed().toInt());
        }
        // An aggregate without GROUP BY yields one row even when nothing matches, so front() is
        // valid; COALESCE turns that case's null sums into 0, printed as 0.00.
        const auto tot = db::query(cn,
                                   "SELECT COUNT(*) AS N, COALESCE(SUM(DEBIT), 0) AS D, COALESCE(SUM(CREDI), 0) AS C "
                                   "FROM CONPLA_TCE_MES WHERE MES = ?" +
                                       escopo,
                                   p);
        cli::printLine("ROWS " + QString::number(r.linhas));
        cli::printLine("DEBIT " + tot.front()["D"].toDecimal().toString(2));
        cli::printLine("CREDI " + tot.front()["C"].toDecimal().toString(2));
        return r.calculado ? 0 : 1;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"balancete",
                    "",
                    0,
                    0,
                    {{"--month", "M", true}, {"--entity", "E", true}, {"--tipo", "0|1|2"}, {"--database", "FDB"}},
                    balanceteCmd});
