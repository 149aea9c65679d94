#include "core/contascorrentes/Contexto.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::contascorrentes {

namespace {

Fragmento texto(const char* sql) { return {QString::fromUtf8(sql), {}}; }

}  // namespace

bool preparaContexto(Contexto& ctx) {
    monthly::MonthlyRun& run = ctx.run;
    const auto clientes = db::query(ctx.cn, "SELECT * FROM CADCLI");
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();

    ctx.exerc = cli["MEXER"].toTrimmed();
    ctx.ano = ctx.exerc.toInt();
    ctx.mes = run.mes;
    ctx.MM = run.MM();

    // Key variants with the application code.
    if (ctx.ano < 2008) {
        ctx.VINC_GERAL = ctx.VINC_CRODES = ctx.VINC_PREVRECORC = false;
    } else if (ctx.ano <= 2009) {
        ctx.VINC_GERAL = ctx.VINC_CRODES = ctx.VINC_PREVRECORC = true;
    } else {
        ctx.VINC_GERAL = cli["VINC_ZOVRAN"].toTrimmed() == QLatin1String("S");
        ctx.VINC_CRODES = cli["VINC_CRODES_ZOVRAN"].toTrimmed() == QLatin1String("S");
        ctx.VINC_PREVRECORC = cli["VINC_PREVRECORC_ZOVRAN"].toTrimmed() == QLatin1String("S");
    }

    // The entry-type conditions read "CONDIA_TCE.IE+0": the expression keeps Firebird from adding
    // the journal's entry-type index to the account index the kinds' queries go through (a type
    // condition holds for nearly every entry, so that index would be walked almost whole for each
    // account).
    //
    // The period of months 1 to 12 (January from the 2nd: the opening entries of the 1st are the
    // balance brought forward).
    const int mes = ctx.mes;
    ctx.FILTRO_CONTA = {};
    if (mes >= 1 && mes <= 12) {
        ctx.DATA_INICIO = QDate(ctx.ano, mes, mes == 1 ? 2 : 1);
        ctx.DATA_FIM = QDate(ctx.ano, mes, comum::ultimoDiaDoMesSemFalha(mes, ctx.ano));
        ctx.FILTRO_PERIODO = mes == 1 ? Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE<=? "), {ctx.DATA_FIM}}
                                      : Fragmento{QStringLiteral(" AND CONDIA_TCE.DATAE>=? AND CONDIA_TCE.DATAE<=? "),
                                                  {ctx.DATA_INICIO, ctx.DATA_FIM}};
        ctx.FILTRO_ANTERIOR = texto(" AND CONDIA_TCE.IE+0<32 ");
        ctx.FILTRO_MOVIMENTO = texto(" AND CONDIA_TCE.IE+0<32 ");
    }

    // The entry types of the empty-field check, and the selected entity.
    ctx.FILTRO_VERIFIC = mes == 13   ? texto(" AND CONDIA_TCE.IE+0 IN (32,33) ")
                         : mes == 14 ? texto(" AND CONDIA_TCE.IE+0 IN (34) ")
                                     : texto(" AND CONDIA_TCE.IE+0 NOT IN (32,33,34) ");
    ctx.FILTRO_DETALHAMENTO = {};
    Fragmento entidade;
    if (!run.estado().ENTIDADE_SELECIONADA.trimmed().isEmpty()) {
        if (run.estado().GERA_CODIGO_ZOVRAN)
            entidade = {QStringLiteral(" AND EXISTS (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.EMPRESA = "
                                       "CONDIA_TCE.UG AND Z.CODZOVRAN = ?) "),
                        {run.estado().CODZOVRAN.trimmed().toInt()}};
        else
            entidade = {QStringLiteral(" AND CONDIA_TCE.UG=? "), {run.estado().ENTIDADE_SELECIONADA.trimmed().toInt()}};
        ctx.FILTRO_VERIFIC = ctx.FILTRO_VERIFIC + entidade;
        ctx.FILTRO_DETALHAMENTO = entidade + texto(" AND CONDIA_TCE.IE+0 <= 33 ");
    }

    // Closing months: the period ends on the closing entry's date and begins the day after.
    if (mes == 13 || mes == 14) {
        const db::Value d = db::scalar(ctx.cn, "SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE = 34");
        if (d.isNull()) return false;
        if (mes == 13) {
            ctx.FILTRO_ANTERIOR = texto(" AND CONDIA_TCE.IE+0<32 ");
            ctx.FILTRO_MOVIMENTO = texto(" AND (CONDIA_TCE.IE+0>=32 AND CONDIA_TCE.IE+0<=33) ");
        } else {
            ctx.FILTRO_ANTERIOR = texto(" AND CONDIA_TCE.IE+0<=33 ");
            ctx.FILTRO_MOVIMENTO = texto(" AND (CONDIA_TCE.IE+0<=34) ");
            ctx.FILTRO_CONTA = texto(" AND COALESCE(CONPLA_TCE.DETALHA_14, 'S') = 'S' ");
            ctx.FILTRO_DETALHAMENTO = ctx.FILTRO_DETALHAMENTO + ctx.FILTRO_CONTA;
        }
        ctx.DATA_FIM = d.toDate();
        ctx.FILTRO_PERIODO = {QStringLiteral(" AND CONDIA_TCE.DATAE<=? "), {ctx.DATA_FIM}};
        ctx.DATA_INICIO = ctx.DATA_FIM.addDays(1);
    }

    // The movement of the selected entity only.
    ctx.FILTRO_ANTERIOR = ctx.FILTRO_ANTERIOR + entidade;
    ctx.FILTRO_MOVIMENTO = ctx.FILTRO_MOVIMENTO + entidade;
    ctx.FILTRO_ENTIDADE = entidade;
    ctx.entidadeCadastrada =
        !entidade.sql.isEmpty() &&
        (run.estado().GERA_CODIGO_ZOVRAN || db::scalar(ctx.cn, "SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = ?",
                                                       {run.estado().ENTIDADE_SELECIONADA.trimmed().toInt()})
                                                    .toInt() > 0);

    // January compares with the previous exercise's closing unless it is waived.
    ctx.verificasaldo = !(mes == 1 && (!cli["SEMXML"].toTrimmed().isEmpty() ||
                                       cli["CONSIDERA_ANOANT"].toTrimmed() == QLatin1String("N")));

    ctx.entidades.clear();
    for (const QString& e : run.entidadesDoEscopo()) ctx.entidades << e.toInt();
    return true;
}

void leConversaoDiario(Contexto& ctx) {
    ctx.CONVERSAO_DIARIO = false;
    const auto clientes = db::query(ctx.cn, "SELECT * FROM CADCLI");
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();
    const QString coluna = QStringLiteral("CONVERSAO_DIARIO");
    if (cli.columns().indexOf(coluna) < 0) {
        const db::DatasetError falha = db::DatasetError::fieldNotFound(QStringLiteral("CADCLI"), coluna);
        msg::warning(falha.message());
        throw falha;
    }
    ctx.CONVERSAO_DIARIO = cli[coluna].toTrimmed() == QLatin1String("S");
}

}  // namespace zovran::contascorrentes
