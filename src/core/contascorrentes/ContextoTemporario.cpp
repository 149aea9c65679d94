// TEMPORARY: stands in for the run context's preparation (Contexto.cpp) until the builder engine's
// branch brings it; delete this file when Contexto.cpp arrives. It fills only what the driver and
// the shared checks read: the month, the exercise, the period and the closing date.
#include "core/contascorrentes/Contexto.h"

namespace zovran::contascorrentes {

bool preparaContexto(Contexto& ctx) {
    monthly::MonthlyRun& run = ctx.run;
    const auto cli = db::query(ctx.cn, "SELECT FIRST 1 MEXER FROM CADCLI");
    ctx.ano = cli.empty() ? 0 : cli.front()["MEXER"].toInt();
    ctx.exerc = QString::number(ctx.ano);
    ctx.mes = run.mes;
    ctx.MM = run.MM();
    if (ctx.mes >= 1 && ctx.mes <= 12) {
        ctx.DATA_INICIO = QDate(ctx.ano, ctx.mes, ctx.mes == 1 ? 2 : 1);
        ctx.DATA_FIM = QDate(ctx.ano, ctx.mes, monthly::ULTIMO_DIA_MES(ctx.mes, ctx.ano));
        return true;
    }
    const db::Value d = db::scalar(ctx.cn, "SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE = ?", {34});
    if (d.isNull()) return false;
    ctx.DATA_FIM = d.toDate();
    ctx.DATA_INICIO = ctx.DATA_FIM.addDays(1);
    return true;
}

}  // namespace zovran::contascorrentes
