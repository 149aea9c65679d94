// The trial-balance calculation and the conta-contábil package over a municipality whose journal
// holds a million rows in the year (--scale N: N thousand rows; --quick: 20 000), next to the floor:
// one plain fetch of the same journal rows (the entity's year, which December's two passes read)
// through the same db layer. Prints rows, seconds, rows per second, peak memory and the ratio.
#include "BaseBench.h"

#if __has_include("gen_chart_journal.h")
#include "gen_chart_journal.h"

#include "core/monthly/CalculaBalancete.h"
#include "core/monthly/ContaContabil.h"
#include "core/monthly/Mensal.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace zovran::bench {
namespace {

int benchBalancete(const Options& opt) {
    const long long linhas = linhasDiario(opt);
    const QString path = QDir(opt.workDir).filePath("balancete.fdb");
    const QString pastaXml = QDir(opt.workDir).filePath("xml");
    QDir().mkpath(pastaXml);
    try {
        db::Connection cn;
        criaBaseFixture(cn, path);
        insereMunicipioDuasEntidades(cn);

        QElapsedTimer t;
        t.start();
        datagen::OpcoesDiario op;
        op.entidades = {1, 2};
        op.linhas = linhas;
        op.ramos = opt.quick ? 3 : 4;
        const auto resumo = datagen::geraPlanoEDiario(cn, op);
        std::printf("balancete: generated %lld journal rows, %d analytic and %d synthetic accounts in %.1f s\n",
                    resumo.linhas, resumo.contasAnaliticas, resumo.contasSinteticas, t.nsecsElapsed() / 1e9);

        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);

        // Floor: the city hall's journal rows of the year.
        resetPeakMemory();
        double piso = 0;
        long long lidas = 0;
        {
            db::Transaction tx(cn);
            lidas = plainFetch(tx,
                               "SELECT B.BALCO, B.UG, B.ISF, B.DEBIT, B.CREDI FROM CONDIA_TCE B WHERE B.DATAE <= ? "
                               "AND B.IE <= 31 AND B.UG = ?",
                               {QDate(2015, 12, 31), 1}, &piso);
        }
        report("balancete-floor", lidas, piso);

        resetPeakMemory();
        t.restart();
        const auto r = monthly::CALCULA_BALANCETE(cn, 12, 0, "1");
        const double calc = t.nsecsElapsed() / 1e9;
        report("balancete-calculo", lidas, calc,
               QStringLiteral("balanceRows=%1 ratio=%2").arg(r.linhas).arg(piso > 0 ? calc / piso : 0, 0, 'f', 2));

        // The package: December of the city hall, recalculating (the month's rows are there).
        monthly::RunConfig cfg;
        cfg.ini = [pastaXml](const QString&, const QString& chave) {
            if (chave == QLatin1String("DIR2015")) return pastaXml;
            if (chave == QLatin1String("SIAFI_CODIGO")) return QString(29, u'0') + QStringLiteral("6291");
            return QString();
        };
        monthly::MonthlyRun run(cn, cfg);
        run.setPacote(std::make_unique<monthly::PacoteContaContabil>());
        run.escolheTipo(0);
        run.mes = 12;
        run.marcados[size_t(monthly::Pacote::Contabil)] = true;
        rec.queueAnswer(true);
        resetPeakMemory();
        t.restart();
        const auto res = run.gera();
        const double pac = t.nsecsElapsed() / 1e9;
        const long long registros = run.logArquivos().empty() ? 0 : run.logArquivos().back().registros.toLongLong();
        report("balancete-contacontabil", lidas, pac,
               QStringLiteral("records=%1 outcome=%2 ratio=%3")
                   .arg(registros)
                   .arg(res == monthly::MonthlyRun::Resultado::Sucesso ? "clean" : "errors")
                   .arg(piso > 0 ? pac / piso : 0, 0, 'f', 2));
        if (res != monthly::MonthlyRun::Resultado::Sucesso) {
            for (const QString& l : run.logErros()) std::printf("  %s\n", l.toUtf8().constData());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        std::fprintf(stderr, "balancete: %s\n", d ? d->message().toUtf8().constData() : e.what());
        return 1;
    }
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("balancete", zovran::bench::benchBalancete);
#endif
