/*
 * Runs one planning item in a child process and, in the parent, sets its time and memory against a
 * floor. The two sides meet only through the child's output: executaRodadaPlanejamento prints FILE
 * lines and a result line, and medeComPiso reads them back as a SaidaFilho. It repeats floor and
 * run in pairs, writes the delivered files again for the write half of the floor, and prints
 * medians.
 */
#include "RodadaPlanejamento.h"

#include "Filhos.h"
#include "Repeticoes.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/planning/Geradores.h"
#include "core/planning/Planejamento.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace zovran::bench {

int executaRodadaPlanejamento(const QString& raiz, const RodadaPlanejamento& rodada) {
    data::setPastaExecutavel(raiz);
    layouts::setCourtAddress(data::enderecoTribunal());
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});
    msg::RecordingSink rec;
    // The answers are queued ahead because nobody sits at the child to reply to a question.
    for (int k = 0; k < 16; ++k) rec.queueAnswer(true);
    msg::ScopedSink guard(rec);
    planning::ConfigPlanejamento cfg;
    const QString ini = data::arquivoZovranIni();
    cfg.ini = [ini](const QString& secao, const QString& chave) { return ini::IniFile(ini).readString(secao, chave); };
    cfg.hoje = rodada.hoje;
    planning::PlanningRun run(cn, cfg);
    planning::instalaGeradores(run);
    // An item without a generator is no failure: the exit code is 0, and installed=no tells
    // medeComPiso to print no figures.
    if (!run.itemDisponivel(rodada.item)) {
        resultado({{"installed", "no"}});
        return 0;
    }
    run.tipoPacote = rodada.tipoPacote;
    run.quadrimestre = rodada.quadrimestre;
    run.marcados = {};
    run.marcados[size_t(rodada.item)] = true;
    // Reset just before the clock starts, so the statements of opening and setting up the run stay
    // out of the count.
    db::resetStatementCounts();
    QElapsedTimer t;
    t.start();
    const auto r = run.gera();
    const double segundos = t.nsecsElapsed() / 1e9;
    const auto n = db::statementCounts();
    qint64 bytes = 0;
    for (const QString& f : run.arquivosGerados()) {
        bytes += QFileInfo(f).size();
        std::printf("FILE %s\n", f.toUtf8().constData());
    }
    using R = planning::PlanningRun::Resultado;
    // Messages go to stderr, apart from the FILE and result lines on stdout.
    if (r != R::Sucesso && r != R::ComErros)
        for (const auto& m : rec.messages()) std::fprintf(stderr, "MSG %s\n", m.text.toUtf8().constData());
    resultado({{"installed", "yes"},
               {"seconds", QString::number(segundos, 'f', 4)},
               {"outcome", r == R::Sucesso    ? "clean"
                           : r == R::ComErros ? "errors"
                                              : "failed"},
               {"errors", QString::number(run.logErros().size())},
               {"files", QString::number(run.arquivosGerados().size())},
               {"bytes", QString::number(bytes)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    // Data problems are memo lines; the file is written all the same.
    const bool terminou = r == R::Sucesso || r == R::ComErros;
    // With exigeArquivo, a run that ended normally but delivered no file still gives exit code 1.
    return terminou && (!rodada.exigeArquivo || !run.arquivosGerados().isEmpty()) ? 0 : 1;
}

bool medeComPiso(const QString& nome, const std::function<SaidaFilho()>& rodada,
                 const std::function<SaidaFilho()>& piso, SaidaFilho& run, SaidaFilho& ultimoPiso, const QString& extra,
                 bool alvoMemoria) {
    Serie segundos, pisos, buscas, escritas;
    bool instalado = true;
    const bool ok = repete(
        [&] {
            ultimoPiso = piso();
            run = rodada();
            if (!ultimoPiso.ok || !run.ok) return false;
            instalado = run.valores.value("installed") == QLatin1String("yes");
            // The series stay empty here, so repete sees no short measurement, and the check after
            // it returns before printing.
            if (!instalado) return true;
            const double busca = ultimoPiso.valores.value("seconds").toDouble();
            // The plain write needs the files this run has just delivered, so it comes after the
            // run; its time counts for the floor only.
            const double escrita = escritaPlana(run.arquivos);
            segundos.soma(run.valores.value("seconds").toDouble());
            buscas.soma(busca);
            escritas.soma(escrita);
            pisos.soma(busca + escrita);
            return true;
        },
        {&segundos, &pisos}, kMinimoVezes, kMinimoVezes);
    if (!ok || !instalado) return ok;
    const double chao = pisos.mediana();
    // A run median of 3.0 s over a floor of 2.0 s gives 1.50, which meets the target. A floor of
    // zero gives 0 rather than a division by zero.
    const double razao = chao > 0 ? segundos.mediana() / chao : 0;
    std::printf("%s: seconds=%.3f%s statements=%s peakMiB=%s outcome=%s (%s memo lines) files=%s bytes=%s%s%s\n",
                nome.toUtf8().constData(), segundos.mediana(), segundos.texto().toUtf8().constData(),
                run.valores.value("statements").toUtf8().constData(), run.valores.value("peakMiB").toUtf8().constData(),
                run.valores.value("outcome").toUtf8().constData(), run.valores.value("errors").toUtf8().constData(),
                run.valores.value("files").toUtf8().constData(), run.valores.value("bytes").toUtf8().constData(),
                extra.isEmpty() ? "" : " ", extra.toUtf8().constData());
    // The fetch and write figures are medians of their own and need not add up to the floor's:
    // fetches of 1, 2, 3 with writes of 3, 1, 1 show 2 + 1, while the sums 4, 3, 4 have the median
    // 4.
    std::printf(
        "%s.floor: rows=%s seconds=%.3f%s (fetch %.3f + write %.3f) statements=%s peakMiB=%s ratio=%.2f "
        "(target <= 2: %s)\n",
        nome.toUtf8().constData(), ultimoPiso.valores.value("rows").toUtf8().constData(), chao,
        pisos.texto().toUtf8().constData(), buscas.mediana(), escritas.mediana(),
        ultimoPiso.valores.value("statements").toUtf8().constData(),
        ultimoPiso.valores.value("peakMiB").toUtf8().constData(), razao, razao <= 2 ? "met" : "MISSED");
    // The run's own memory: its peak less the floor's, whose process holds the same libraries, the
    // engine and its page cache after the same reads; against the bytes the run delivered.
    const double proprio = run.valores.value("peakMiB").toDouble() - ultimoPiso.valores.value("peakMiB").toDouble();
    const double arquivo = run.valores.value("bytes").toDouble() / (1024.0 * 1024.0);
    // Peaks of 180 and 120 MiB with a 40 MiB file give 60 / 40 = 1.50. Unlike the seconds, these
    // figures come from the last pair of runs alone.
    const double vezes = arquivo > 0 ? proprio / arquivo : 0;
    std::printf("%s.memory: own peak %.1f MiB (%s less the floor's %s), file %.1f MiB, own/file=%.2f%s\n",
                nome.toUtf8().constData(), proprio, run.valores.value("peakMiB").toUtf8().constData(),
                ultimoPiso.valores.value("peakMiB").toUtf8().constData(), arquivo, vezes,
                !alvoMemoria ? " (no target)"
                : vezes <= 2 ? " (target <= 2: met)"
                             : " (target <= 2: MISSED)");
    std::fflush(stdout);
    return true;
}

}  // namespace zovran::bench
