// zovran-cli annex13a --entity E [--database FDB]
//   Computes the financial-balance annex (annex 13A) of entity E's block for the exercise of the
//   client record and prints its rows in N3 order, then the sums of receipts and payments:
//     ROW <N1>|<N2>|<N3>|<DEBIT>|<CREDI>|<RECEITA>|<DESPESA>|<CALCULADO>
//     RECEITA <sum>
//     DESPESA <sum>
//   Exit 0; 2 for an entity that is not there or a code that is not a number; 1 on failure.
#include "BaseExercicio.h"
#include "Cli.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "core/reports/AnexoFinanceiro.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"

namespace {

using namespace zovran;

int annex13a(cli::Context& ctx) {
    bool ok = false;
    const int entidade = ctx.option("--entity").trimmed().toInt(&ok);
    if (!ok) {
        cli::printErr("uso: annex13a --entity E");
        return 2;
    }
    data::setPastaExecutavel(ctx.configDir);
    try {
        cli::BaseExercicio base(ctx);
        db::Connection& cn = base.cn();
        // An entity that is not there has no annex: refused, not printed as one of zeros.
        if (db::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = ?"), {entidade}).toInt() ==
            0) {
            cli::printErr(QStringLiteral("Entidade %1 não encontrada.").arg(entidade));
            return 2;
        }
        const int ano = db::scalar(cn, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI")).toInt();
        const reports::DiarioAgrupado diario =
            reports::DiarioAgrupado::le(cn, reports::PlanoContas::le(cn), reports::entidadesDoAnexo(cn, entidade), ano);
        const reports::AnexoFinanceiro a = reports::calculaAnexo(diario, ano);
        for (const reports::LinhaAnexo& l : a.linhas)
            cli::printLine(QStringLiteral("ROW ") + QStringList{l.N1, l.N2, l.N3, l.DEBIT.toString(2),
                                                                l.CREDI.toString(2), l.RECEITA.toString(2),
                                                                l.DESPESA.toString(2), l.CALCULADO}
                                                        .join(QLatin1Char('|')));
        cli::printLine(QStringLiteral("RECEITA ") + a.receita.toString(2));
        cli::printLine(QStringLiteral("DESPESA ") + a.despesa.toString(2));
        return 0;
    } catch (const std::exception& e) {
        cli::printErr(comum::textoDaFalha(e));
        return 1;
    }
}

}  // namespace

ZOVRAN_CLI_COMMAND({"annex13a", "", 0, 0, {{"--entity", "E", true}, {"--database", "FDB"}}, annex13a});
