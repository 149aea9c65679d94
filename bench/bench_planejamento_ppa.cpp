// The updated PPA of the first quadrimestre on the generated plan of the planning measurement
// (bench_planejamento.cpp), at each of its sizes, with the plan's revenue estimates added: seconds,
// statements prepared/executed through the db layer, peak MiB, and the ratio to the same floor as
// the register's (the plain fetch of the planning rows, plus a plain write of the bytes this file
// delivered; target <= 2, printed, not enforced). After the second size: whether the statement
// counts of both sizes are equal (set-based: a fixed number of statements whatever the number of
// programs, actions, goals or revenue rows).
#include "Bench.h"
#include "Filhos.h"
#include "RodadaPlanejamento.h"
#include "bench_planejamento_ppa.h"

#if __has_include("DataGen.h")
#include "DataGen.h"
#include "gen_planejamento_ppa.h"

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
#include <utility>
#include <vector>

namespace zovran::bench {

namespace {

// receitas RAIZ PROGRAMAS: the revenue estimates of a plan of that many programs.
int filhoReceitas(const QStringList& a) {
    db::Connection cn;
    cn.open({.database = exercicioGerado(a.value(0))});
    datagen::OpcoesPlanejamento p;
    p.ano = kAnoPacotes;
    p.programas = a.value(1).toInt();
    resultado({{"rows", QString::number(datagen::geraReceitasPpa(cn, p))}});
    return 0;
}

// ppa RAIZ: the planning run as zovran-cli planning drives it, updated type, first quadrimestre,
// the PPA ticked. "installed=no" when this build has no PPA generator.
int filhoPpa(const QStringList& a) {
    return executaRodadaPlanejamento(a.value(0), {planning::Item::PPA, 1, 0, QDate(kAnoPacotes, 5, 4)});
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "receitas") return filhoReceitas(a.mid(1));
        if (tipo == "ppa") return filhoPpa(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

}  // namespace

// One size of the planning measurement: raiz holds its generated plan, busca the seconds of the
// floor's fetch. Returns the number of failed measurements.
int medePpaAtual(const QString& raiz, int programas, double busca) {
    static std::vector<std::pair<int, QString>> instrucoes;
    const QString nome = QStringLiteral("planejamento.ppa@%1").arg(programas);
    const SaidaFilho rec = executaFilho("planejamento-ppa", {"receitas", raiz, QString::number(programas)});
    if (!rec.ok) return 1;
    const SaidaFilho run = executaFilho("planejamento-ppa", {"ppa", raiz});
    if (!run.ok) return 1;
    if (run.valores.value("installed") != QLatin1String("yes")) {
        std::printf("%s: the PPA generator is not installed in this build\n", nome.toUtf8().constData());
        return 0;
    }
    const double escrita = escritaPlana(run.arquivos);
    const double segundos = run.valores.value("seconds").toDouble();
    const double chao = busca + escrita;
    const double razao = chao > 0 ? segundos / chao : 0;
    std::printf("%s: seconds=%.3f statements=%s peakMiB=%s outcome=%s (%s memo lines) revenue rows=%s bytes=%s\n",
                nome.toUtf8().constData(), segundos, run.valores.value("statements").toUtf8().constData(),
                run.valores.value("peakMiB").toUtf8().constData(), run.valores.value("outcome").toUtf8().constData(),
                run.valores.value("errors").toUtf8().constData(), rec.valores.value("rows").toUtf8().constData(),
                run.valores.value("bytes").toUtf8().constData());
    std::printf("%s.floor: seconds=%.3f (fetch %.3f + write %.3f) ratio=%.2f (target <= 2: %s)\n",
                nome.toUtf8().constData(), chao, busca, escrita, razao, razao <= 2 ? "met" : "MISSED");
    instrucoes.emplace_back(programas, run.valores.value("statements"));
    if (instrucoes.size() == 2) {
        const auto& [p0, a] = instrucoes[0];
        const auto& [p1, b] = instrucoes[1];
        std::printf("planejamento.ppa: statements %s at %d programs, %s at %d (%s)\n", a.toUtf8().constData(), p0,
                    b.toUtf8().constData(), p1, a == b ? "equal" : "NOT EQUAL");
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace zovran::bench

ZOVRAN_BENCH_CHILD("planejamento-ppa", zovran::bench::filho);
#endif
