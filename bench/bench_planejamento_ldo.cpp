// The updated LDO of the first quadrimestre on the planning measurement's generated plan, next to
// the same floor as the register (the plain fetch of the planning rows plus a plain write of the
// bytes the file delivered). Per size: seconds, statements prepared/executed, peak MiB, the ratio
// to the floor; at the second size whether the statement counts of both sizes are equal.
//
// The run is a child process of its own ("zovran-bench --child planejamento-ldo RAIZ"), as the
// planning run drives it: updated type, first quadrimestre, the LDO item ticked.
#include "Bench.h"
#include "Filhos.h"
#include "RodadaPlanejamento.h"
#include "bench_planejamento_ldo.h"

#if __has_include("DataGen.h")
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/planning/Geradores.h"
#include "core/planning/Planejamento.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace zovran::bench {
namespace {

int filhoLdo(const QStringList& a) {
    try {
        const QString raiz = a.value(0);
        return executaRodadaPlanejamento(raiz, {planning::Item::LDO, 1, 0, QDate(kAnoPacotes, 5, 4)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
}

}  // namespace

int medeLdoAtual(const QString& raiz, int programas, double busca, int tamanho) {
    static QString instrucoes[2];
    static int programasDe[2];
    const QString nome = QStringLiteral("planejamento.ldo-atualizado@%1").arg(programas);
    const SaidaFilho run = executaFilho("planejamento-ldo", {raiz});
    if (!run.ok || run.arquivos.size() != 1) {
        std::printf("%s: FAILED (%lld files)\n", nome.toUtf8().constData(), (long long)run.arquivos.size());
        return 1;
    }
    const double escrita = escritaPlana(run.arquivos);
    const double segundos = run.valores.value("seconds").toDouble();
    const double chao = busca + escrita;
    const double razao = chao > 0 ? segundos / chao : 0;
    std::printf("%s: seconds=%.3f statements=%s peakMiB=%s outcome=%s (%s memo lines) bytes=%s\n",
                nome.toUtf8().constData(), segundos, run.valores.value("statements").toUtf8().constData(),
                run.valores.value("peakMiB").toUtf8().constData(), run.valores.value("outcome").toUtf8().constData(),
                run.valores.value("errors").toUtf8().constData(), run.valores.value("bytes").toUtf8().constData());
    std::printf("%s.floor: seconds=%.3f (fetch %.3f + write %.3f) ratio=%.2f (target <= 2: %s)\n",
                nome.toUtf8().constData(), chao, busca, escrita, razao, razao <= 2 ? "met" : "MISSED");
    if (tamanho >= 0 && tamanho < 2) {
        instrucoes[tamanho] = run.valores.value("statements");
        programasDe[tamanho] = programas;
    }
    if (tamanho == 1 && !instrucoes[0].isEmpty())
        std::printf("planejamento.ldo-atualizado: statements %s at %d programs, %s at %d (%s)\n",
                    instrucoes[0].toUtf8().constData(), programasDe[0], instrucoes[1].toUtf8().constData(),
                    programasDe[1], instrucoes[0] == instrucoes[1] ? "equal" : "NOT EQUAL");
    std::fflush(stdout);
    return 0;
}

}  // namespace zovran::bench

ZOVRAN_BENCH_CHILD("planejamento-ldo", zovran::bench::filhoLdo);

#else

namespace zovran::bench {
int medeLdoAtual(const QString&, int, double, int) { return 0; }
}  // namespace zovran::bench

#endif
