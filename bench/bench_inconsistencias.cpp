// The trial-balance consistency check of December for an isolated entity of an SP client, over a
// municipality whose journal holds a million rows in the year (--scale N: N thousand rows;
// --quick: 20 000), next to the floor: plain fetches of the month's trial-balance rows of the
// entity (with their accounts) and of the month's journal rows, through the same db layer.
//
// The window's view that runs the check belongs to the trial-balance window; measured here are the
// month's calculation (the same as the balancete measurement), the totals the view hands to the
// check, and the check itself. Prints rows, seconds, peak memory and the ratios to the floor.
#include "BaseBench.h"
#include "Repeticoes.h"

#if __has_include("gen_chart_journal.h")
#include "gen_chart_journal.h"

#include "core/monthly/CalculaBalancete.h"
#include "core/reports/Inconsistencias.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace zovran::bench {
namespace {

int benchInconsistencias(const Options& opt) {
    const long long linhas = linhasDiario(opt);
    const QString path = QDir(opt.workDir).filePath("inconsistencias.fdb");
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
        std::printf("inconsistencias: generated %lld journal rows, %d analytic and %d synthetic accounts in %.1f s\n",
                    resumo.linhas, resumo.contasAnaliticas, resumo.contasSinteticas, t.nsecsElapsed() / 1e9);

        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);

        // December of the city hall, calculated once (the view reads these rows).
        resetPeakMemory();
        t.restart();
        const auto calc = monthly::CALCULA_BALANCETE(cn, 12, 0, "1");
        const double calculo = t.nsecsElapsed() / 1e9;
        if (!calc.calculado) {
            std::fprintf(stderr, "inconsistencias: the month was not calculated\n");
            return 1;
        }

        // Floor: the month's trial-balance rows of the entity with their accounts, and the month's
        // journal rows of the entity. Both it and the rules below take under a second: each is the
        // median of repeated runs.
        resetPeakMemory();
        Serie pisos;
        long long linhasBalancete = 0, linhasDiario = 0;
        repete(
            [&] {
                double pisoBalancete = 0, pisoDiario = 0;
                db::Transaction tx(cn);
                linhasBalancete = plainFetch(
                    tx,
                    "SELECT A.MES, A.UG, A.BALCO, A.ISF, A.SALDO_INICIAL, A.DEBIT, A.CREDI, A.SALDO_FINAL, B.TITCO, "
                    "B.D_C, B.TIPO, B.GRUPO, B.ESPECIFIC FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = "
                    "A.BALCO WHERE A.MES = ? AND A.UG = ?",
                    {12, 1}, &pisoBalancete);
                linhasDiario = plainFetch(tx,
                                          "SELECT B.BALCO, B.UG, B.ISF, B.DEBIT, B.CREDI, B.IE, B.NDOC, B.ANO_DOC FROM "
                                          "CONDIA_TCE B WHERE B.UG = ? AND B.DATAE BETWEEN ? AND ?",
                                          {1, QDate(2015, 12, 1), QDate(2015, 12, 31)}, &pisoDiario);
                pisos.soma(pisoBalancete + pisoDiario);
                return true;
            },
            {&pisos});
        const double piso = pisos.mediana();
        report("inconsistencias-floor", linhasBalancete + linhasDiario, piso,
               QStringLiteral("balanceRows=%1 journalRows=%2%3")
                   .arg(linhasBalancete)
                   .arg(linhasDiario)
                   .arg(pisos.texto()));

        // The view's totals over the analytic accounts, then the rules (which only read).
        resetPeakMemory();
        reports::EntradaInconsistencias e;
        e.mes = 12;
        e.tipo = 0;
        e.editempresa = QStringLiteral("1");
        e.ini = [](const QString&, const QString&) { return QString(); };
        Serie regrasSerie;
        reports::EstadoInconsistencias estado;
        QStringList memo;
        bool encontrou = false;
        repete(
            [&] {
                t.restart();
                const auto tot = db::query(cn,
                                           "SELECT SUM(A.SALDO_INICIAL) SI, SUM(A.CREDI) CR, SUM(A.DEBIT) DB, "
                                           "SUM(A.SALDO_FINAL) SF FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON "
                                           "B.BALCO = A.BALCO WHERE A.MES = ? AND A.UG = ? AND B.TIPO = 'A'",
                                           {12, 1});
                e.cds_saldos.SALDO_INICIAL = tot.front()["SI"].toDecimal().rescaled(4);
                e.cds_saldos.CREDI = tot.front()["CR"].toDecimal().rescaled(4);
                e.cds_saldos.DEBIT = tot.front()["DB"].toDecimal().rescaled(4);
                e.cds_saldos.SALDO_FINAL = tot.front()["SF"].toDecimal().rescaled(4);
                estado = reports::EstadoInconsistencias();
                memo.clear();
                encontrou = reports::INCONSISTENCIAS(cn, e, estado, memo).encontrou;
                regrasSerie.soma(t.nsecsElapsed() / 1e9);
                return true;
            },
            {&regrasSerie});
        const double regras = regrasSerie.mediana();
        report("inconsistencias-regras", linhasBalancete + linhasDiario, regras,
               QStringLiteral("memoLines=%1 errorRows=%2 found=%3 ratio=%4%5")
                   .arg(memo.size())
                   .arg(estado.CDSERROS.size())
                   .arg(encontrou ? "yes" : "no")
                   .arg(piso > 0 ? regras / piso : 0, 0, 'f', 2)
                   .arg(regrasSerie.texto()));
        report("inconsistencias-calculo+regras", linhasBalancete + linhasDiario, calculo + regras,
               QStringLiteral("calculo=%1s ratio=%2")
                   .arg(calculo, 0, 'f', 3)
                   .arg(piso > 0 ? (calculo + regras) / piso : 0, 0, 'f', 2));
        return 0;
    } catch (const std::exception& ex) {
        const auto* d = dynamic_cast<const db::DbError*>(&ex);
        std::fprintf(stderr, "inconsistencias: %s\n", d ? d->message().toUtf8().constData() : ex.what());
        return 1;
    }
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("inconsistencias", zovran::bench::benchInconsistencias);
#endif
