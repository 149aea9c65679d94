// The annual balances file of a joint package over a municipality of five entities whose journal
// holds a million rows in the year (--scale N: N thousand rows; --quick: 20 000), next to the floor:
// one plain fetch of those entities' journal rows of the year joined to the chart, through the same
// db layer. Measured at half the size and, after the journal was copied once more, at the whole
// size; prints rows, seconds, rows per second, peak memory and the ratio to the floor (target: at
// most 2), then the whole/half ratios of time and the two peaks. The step reads each entity's
// journal once, grouped in the database, and the file holds five blocks, so its peak memory is that
// of the engine's caches and sort, which does not grow with the journal.
#include "BaseBench.h"

#if __has_include("gen_chart_journal.h")
#include "gen_chart_journal.h"

#include "core/data/BaseDados.h"
#include "core/reports/Balancos.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace zovran::bench {
namespace {

constexpr int kEntidades = 5;
constexpr double kAlvoRazao = 2.0;

int benchBalancos(const Options& opt) {
    const long long linhas = linhasDiario(opt);
    const QString path = QDir(opt.workDir).filePath("balancos.fdb");
    const QString pasta = QDir(opt.workDir).filePath("anual");
    QDir().mkpath(pasta);
    try {
        db::Connection cn;
        criaBaseFixture(cn, path);
        QString entidades = QStringLiteral(
            "INSERT INTO CADCLI (CGC, MEXER, EST, EMPRESA, QVL_TIPOBALANC) VALUES ('00.000.000/0001-91', 2015, 'SP', "
            "1, 'I');\n");
        for (int e = 1; e <= kEntidades; ++e)
            entidades += QStringLiteral(
                             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) "
                             "VALUES (%1, 'ENTIDADE %1', '%1', %2, 'S');\n")
                             .arg(e)
                             .arg(100 + e);
        db::executeScript(cn, entidades);

        QElapsedTimer t;
        t.start();
        datagen::OpcoesDiario op;
        op.entidades.clear();
        for (int e = 1; e <= kEntidades; ++e) op.entidades << e;
        op.linhas = linhas / 2;
        op.ramos = opt.quick ? 3 : 4;
        const auto resumo = datagen::geraPlanoEDiario(cn, op);
        std::printf("balancos: generated %lld journal rows of %d entities, %d analytic accounts in %.1f s\n",
                    resumo.linhas, kEntidades, resumo.contasAnaliticas, t.nsecsElapsed() / 1e9);

        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        data::calculaNomesLayout(QStringLiteral("2015"));

        // The floor and the step at one journal size; false when the file was not written.
        struct Medida {
            double piso = 0, gera = 0, pico = 0;
        };
        auto mede = [&](const QString& sufixo, Medida& m) {
            // Floor: the five entities' journal rows of the year, joined to the chart.
            resetPeakMemory();
            long long lidas = 0;
            {
                db::Transaction tx(cn);
                lidas = plainFetch(
                    tx,
                    "SELECT B.BALCO, B.UG, B.IE, B.DATAE, B.ISF, B.DEBIT, B.CREDI, "
                    "P.IDENTIFICADOR_SUP_FINAN, P.N6 FROM CONDIA_TCE B JOIN CONPLA_TCE P ON P.BALCO = B.BALCO "
                    "WHERE B.UG IN (1, 2, 3, 4, 5) AND B.DATAE >= ? AND B.DATAE <= ?",
                    {QDate(2015, 1, 1), QDate(2015, 12, 31)}, &m.piso);
            }
            report("balancos-floor" + sufixo, lidas, m.piso);

            // The joint package without court-code mode: one block per entity.
            reports::EntradaBalancos e;
            e.tipoPacote = 1;
            e.textoTipo = QStringLiteral("CONJUNTO");
            e.TCE = QStringLiteral("0");
            e.SIAFI = QStringLiteral("6291");
            e.DIRETORIO_ANUAL = pasta + QLatin1Char('/');
            reports::AmbienteBalancos a;
            a.sink = &rec;
            db::resetStatementCounts();
            resetPeakMemory();
            QElapsedTimer tg;
            tg.start();
            const reports::SaidaBalancos s = reports::GERA_BALANCOS(cn, e, a);
            m.gera = tg.nsecsElapsed() / 1e9;
            m.pico = peakMemoryMiB();
            report("balancos-conjunto" + sufixo, lidas, m.gera,
                   QStringLiteral("blocks=%1 statements=%2 outcome=%3 ratio=%4 target<=%5")
                       .arg(kEntidades)
                       .arg(db::statementCounts().executed)
                       .arg(s.resultado == reports::ResultadoBalancos::Gravado ? "written" : "not written")
                       .arg(m.piso > 0 ? m.gera / m.piso : 0, 0, 'f', 2)
                       .arg(kAlvoRazao, 0, 'f', 1));
            if (s.resultado == reports::ResultadoBalancos::Gravado) return true;
            for (const QString& l : rec.texts()) std::printf("  %s\n", l.toUtf8().constData());
            return false;
        };

        Medida metade, inteiro;
        if (!mede(QStringLiteral("-half"), metade)) return 1;
        // The same journal once more (new IDs): the whole size, with the same spread of accounts.
        t.restart();
        const long long deslocamento = db::scalar(cn, "SELECT MAX(ID) FROM CONDIA_TCE").toInt64();
        db::exec(cn,
                 "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, ISF, HISTORICO) "
                 "SELECT ID + ?, SEQUENCIA + ?, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, ISF, HISTORICO "
                 "FROM CONDIA_TCE",
                 {deslocamento, deslocamento});
        std::printf("balancos: journal doubled to %lld rows in %.1f s\n",
                    db::scalar(cn, "SELECT COUNT(*) FROM CONDIA_TCE").toInt64(), t.nsecsElapsed() / 1e9);
        if (!mede(QString(), inteiro)) return 1;
        std::printf("balancos: seconds whole/half=%.2f (floor %.2f), peakMiB half=%.1f whole=%.1f\n",
                    metade.gera > 0 ? inteiro.gera / metade.gera : 0, metade.piso > 0 ? inteiro.piso / metade.piso : 0,
                    metade.pico, inteiro.pico);
        return 0;
    } catch (const std::exception& e) {
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        std::fprintf(stderr, "balancos: %s\n", d ? d->message().toUtf8().constData() : e.what());
        return 1;
    }
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("balancos", zovran::bench::benchBalancos);
#endif
