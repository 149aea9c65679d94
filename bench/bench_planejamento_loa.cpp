// The budget-law files of a large municipality: 2 000 programs of the plan with 20 actions and 10
// goals each (40 000 actions, 20 000 goals, 40 000 plan alterations) and 5 appropriations per action
// (200 000), against 200 programs (--quick: 200 and 20), each file next to its floor measured in
// the same run: a plain fetch, through the db layer, of the whole tables the file reads (each
// file's own list), plus a plain write of the bytes it delivered.
//
// Each part runs in a child process (the peak memory is the child's own); a file and its floor are
// the median of at least five runs (RodadaPlanejamento.h). Per file and size: seconds,
// statements prepared/executed, peak MiB, the floor and the ratio to it (target <= 2, printed, not
// enforced); then whether the statement counts of both sizes are equal.
#include "Bench.h"
#include "BenchPlanejamentoLoa.h"
#include "bench_planejamento_loa_atu.h"
#include "Filhos.h"
#include "RodadaPlanejamento.h"

#if __has_include("DataGen.h")
#include "DataGen.h"
#include "gen_planejamento.h"
#include "gen_planejamento_loa.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/planning/Geradores.h"
#include "core/planning/Planejamento.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace zovran::bench {

// The appropriations, the plan's actions and goals with their alterations, the plan's programs and
// laws, and the program register.
ModoLoa modoLoaInicial() {
    return {"inicial",
            0,
            -1,
            {"DESORC", "PPA_ACOES", "PPA_ACAOALT", "PPA_METAS", "PPA_METAALT", "PPA_PROGRAMA", "PPA_CADASTRO",
             "TABPROGRAMA"},
            nullptr};
}

namespace {

constexpr int kAcoesPorPrograma = 20, kMetasPorPrograma = 10, kAlteracoesPorPrograma = 20, kDotacoesPorAcao = 5;

// The files measured, in their order.
const std::vector<ModoLoa>& modosLoa() {
    static const std::vector<ModoLoa> modos{modoLoaInicial(), modoLoaAtual()};
    return modos;
}

const ModoLoa* modo(const QString& nome) {
    for (const ModoLoa& m : modosLoa())
        if (nome == QLatin1String(m.nome)) return &m;
    return nullptr;
}

// gera RAIZ PROGRAMAS
int filhoGera(const QStringList& a) {
    datagen::OpcoesInstalacao inst;
    inst.raiz = a.value(0);
    datagen::Opcoes op;
    op.ano = kAnoPacotes;
    op.entidades = kEntidadesPacotes;
    op.somenteEtapas = {QStringLiteral("cadastros")};
    QDir(inst.raiz).removeRecursively();
    QElapsedTimer t;
    t.start();
    datagen::criaInstalacao(inst, op);
    db::Connection cn;
    cn.open({.database = exercicioGerado(inst.raiz)});
    const int programas = a.value(1).toInt();
    datagen::OpcoesPlanejamento p;
    p.ano = kAnoPacotes;
    p.programas = programas;
    p.acoesPorPrograma = kAcoesPorPrograma;
    p.metasPorPrograma = kMetasPorPrograma;
    p.alteracoes = kAlteracoesPorPrograma * programas;
    p.entidades = {1, 2};
    const datagen::ResumoPlanejamento r = datagen::geraPlanejamento(cn, p);
    const datagen::ResumoOrcamentoLoa o =
        datagen::geraOrcamentoLoa(cn, {.dotacoesPorAcao = kDotacoesPorAcao, .semente = 1, .entidades = {1, 2}});
    for (const ModoLoa& m : modosLoa())
        if (m.gera) m.gera(cn, programas);
    resultado({{"seconds", QString::number(t.nsecsElapsed() / 1e9, 'f', 1)},
               {"programs", QString::number(r.programas)},
               {"actions", QString::number(r.acoes)},
               {"goals", QString::number(r.metas)},
               {"appropriations", QString::number(o.classificadas + o.dotacoes)}});
    return 0;
}

// piso RAIZ MODO
int filhoPiso(const QStringList& a) {
    const ModoLoa* m = modo(a.value(1));
    if (!m) return 64;
    std::vector<LeituraPiso> leituras;
    for (const char* t : m->tabelasPiso) leituras.push_back({QStringLiteral("SELECT * FROM ") + QLatin1String(t), {}});
    return medePiso(a.value(0), leituras);
}

// loa RAIZ MODO: the planning run as zovran-cli planning drives it, the LOA item ticked with the
// mode's package type and quadrimestre. "installed=no" when this build has no LOA generator.
int filhoLoa(const QStringList& a) {
    const QString raiz = a.value(0);
    const ModoLoa* m = modo(a.value(1));
    if (!m) return 64;
    return executaRodadaPlanejamento(
        raiz, {planning::Item::LOA, m->tipoPacote, m->quadrimestre, QDate(kAnoPacotes, 1, 20), true});
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "gera") return filhoGera(a.mid(1));
        if (tipo == "piso") return filhoPiso(a.mid(1));
        if (tipo == "loa") return filhoLoa(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

}  // namespace

int benchPlanejamentoLoa(const Options& opt) {
    // The larger size is ten times the smaller: 200 and 2 000 programs, --quick 20 and 200.
    const int base = opt.scale > 0 ? opt.scale : (opt.quick ? 20 : 200);
    const int tamanhos[] = {base, 10 * base};
    int falhas = 0;
    std::map<std::string, QString> instrucoes[2];
    for (int t = 0; t < 2; ++t) {
        const int programas = tamanhos[t];
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("planejamento-loa-%1").arg(programas));
        const SaidaFilho g = executaFilho("planejamento-loa", {"gera", raiz, QString::number(programas)});
        if (!g.ok) return 1;
        std::printf("planejamento.loa: generated %s programs, %s actions, %s goals, %s appropriations in %s s\n",
                    g.valores.value("programs").toUtf8().constData(), g.valores.value("actions").toUtf8().constData(),
                    g.valores.value("goals").toUtf8().constData(),
                    g.valores.value("appropriations").toUtf8().constData(),
                    g.valores.value("seconds").toUtf8().constData());
        for (const ModoLoa& m : modosLoa()) {
            const QString nome = QStringLiteral("planejamento.loa-%1@%2").arg(QLatin1String(m.nome)).arg(programas);
            SaidaFilho run, piso;
            if (!medeComPiso(
                    nome,
                    [&] {
                        return executaFilho("planejamento-loa", {"loa", raiz, m.nome});
                    },
                    [&] {
                        return executaFilho("planejamento-loa", {"piso", raiz, m.nome});
                    },
                    run, piso)) {
                ++falhas;
                continue;
            }
            if (run.valores.value("installed") != QLatin1String("yes")) {
                std::printf("%s: the LOA generator is not installed in this build; floor only: rows=%s seconds=%s\n",
                            nome.toUtf8().constData(), piso.valores.value("rows").toUtf8().constData(),
                            piso.valores.value("seconds").toUtf8().constData());
                continue;
            }
            instrucoes[t][m.nome] = run.valores.value("statements");
        }
        std::fflush(stdout);
    }
    for (const ModoLoa& m : modosLoa()) {
        if (!instrucoes[0].count(m.nome) || !instrucoes[1].count(m.nome)) continue;
        const QString& a = instrucoes[0][m.nome];
        const QString& b = instrucoes[1][m.nome];
        std::printf("planejamento.loa-%s: statements %s at %d programs, %s at %d (%s)\n", m.nome,
                    a.toUtf8().constData(), tamanhos[0], b.toUtf8().constData(), tamanhos[1],
                    a == b ? "equal" : "NOT EQUAL");
    }
    std::fflush(stdout);
    return falhas ? 1 : 0;
}

}  // namespace zovran::bench

ZOVRAN_BENCH_CHILD("planejamento-loa", zovran::bench::filho);
#else
namespace zovran::bench {
ModoLoa modoLoaInicial() { return {"inicial", 0, -1, {}, nullptr}; }
int benchPlanejamentoLoa(const Options&) { return 0; }
}  // namespace zovran::bench
#endif
