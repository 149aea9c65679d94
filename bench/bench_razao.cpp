// The ledger of the whole chart and year over a journal of a million rows (--scale N: N thousand
// rows; --quick: 20 000): the data pass (the balances before the period in one grouped query, the
// entries in one query with the running balance, nothing kept) next to the floor, a plain fetch of
// the same rows in the same order through the same db layer; then the PDF of one class of accounts
// (class 1) in pages per second. Prints rows, seconds, peak memory and the ratio to the floor.
#include "BaseBench.h"

#if __has_include("gen_chart_journal.h")
#include "gen_chart_journal.h"

#include "core/reports/Razao.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <cstdio>

namespace zovran::bench {
namespace {

int benchRazao(const Options& opt) {
    const long long linhas = linhasDiario(opt);
    const QString path = QDir(opt.workDir).filePath("razao.fdb");
    try {
        db::Connection cn;
        criaBaseFixture(cn, path);
        db::executeScript(
            cn, QStringLiteral(
                    "INSERT INTO CADCLI (CGC, MEXER, EST, EMPRESA) VALUES ('00.000.000/0001-91', 2015, 'SP', 1);\n"
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');\n"
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');\n"));
        QElapsedTimer t;
        t.start();
        datagen::OpcoesDiario op;
        op.entidades = {1, 2};
        op.linhas = linhas;
        op.ramos = opt.quick ? 3 : 4;
        const auto resumo = datagen::geraPlanoEDiario(cn, op);
        std::printf("razao: generated %lld journal rows, %d analytic accounts in %.1f s\n", resumo.linhas,
                    resumo.contasAnaliticas, t.nsecsElapsed() / 1e9);

        msg::RecordingSink rec;  // the signature question: its default
        msg::ScopedSink guard(rec);
        reports::SelecaoRazao s;
        s.de = QStringLiteral("01/01/2015");
        s.ate = QStringLiteral("31/12/2015");

        // Floor: the ledger's rows, as they are read, in the same order.
        resetPeakMemory();
        double piso = 0;
        long long lidas = 0;
        {
            const auto c = reports::condicoesRazao(cn, s, false);
            db::Transaction tx(cn);
            lidas =
                plainFetch(tx,
                           QStringLiteral("SELECT D.BALCO, D.UG, P.D_C AS TIPO, P.TITCO, D.DATAE, D.DISCRI, D.DEBIT, "
                                          "D.CREDI FROM CONDIA_TCE D INNER JOIN CONPLA_TCE P ON P.BALCO = D.BALCO "
                                          "WHERE D.BALCO IS NOT NULL") +
                               c.sql + QStringLiteral(" ORDER BY D.BALCO, D.UG, D.DATAE"),
                           c.params, &piso);
        }
        report("razao-floor", lidas, piso);

        // The data pass: both queries and the running balance, every row seen once and let go.
        resetPeakMemory();
        t.restart();
        long long vistas = 0;
        Decimal soma(0, 4);
        const auto saldos = reports::saldosAnterioresRazao(cn, s);
        reports::linhasRazao(cn, s, saldos, [&](const reports::LinhaRazao& l) {
            ++vistas;
            soma += l.SALDO;
        });
        const double passe = t.nsecsElapsed() / 1e9;
        report("razao-data", vistas, passe,
               QStringLiteral("openingAccounts=%1 ratio=%2")
                   .arg(saldos.size())
                   .arg(piso > 0 ? passe / piso : 0, 0, 'f', 2));

        // One class's PDF.
        resetPeakMemory();
        s.dbbalco = QStringLiteral("1");
        t.restart();
        reports::OpcoesRazao o;
        o.pastaD = opt.workDir + QStringLiteral("/");
        reports::Razao r = reports::preparaRazao(cn, s, o);
        const auto contas = r.contas.size();
        const report::Report rep = reports::relatorioRazao(std::move(r));
        QPdfWriter pdf(QDir(opt.workDir).filePath("razao.pdf"));
        const int paginas = report::render(rep, &pdf);
        const double tempoPdf = t.nsecsElapsed() / 1e9;
        report("razao-pdf-class1", rep.table.rowCount(), tempoPdf,
               QStringLiteral("accounts=%1 pages=%2 pages/s=%3")
                   .arg(contas)
                   .arg(paginas)
                   .arg(tempoPdf > 0 ? paginas / tempoPdf : 0, 0, 'f', 1));
        return 0;
    } catch (const std::exception& ex) {
        const auto* d = dynamic_cast<const db::DbError*>(&ex);
        std::fprintf(stderr, "razao: %s\n", d ? d->message().toUtf8().constData() : ex.what());
        return 1;
    }
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("razao", zovran::bench::benchRazao);
#endif
