// The planning register on a generated municipality: the updated register of the first
// quadrimestre and the re-send register, at 200 and 2 000 programs (20 actions, 10 goals and 20
// alterations per program: 2 000 programs make 40 000 actions, 20 000 goals and 40 000
// alterations; --quick: 20 and 200 programs), each next to its floor measured in the same run: a
// plain fetch, through the db layer, of the planning rows the register reads (laws, programs,
// actions, goals, their alterations, the registers and the acts), plus a plain write of the bytes
// it delivered. The updated PPA and LDO are measured on the same plan, each next to a floor of its
// own reads (bench_planejamento_ppa.cpp, bench_planejamento_ldo.cpp).
//
// Each measurement runs in a child process (the peak memory is the child's own); a run or floor
// under a second is the median of at least five runs (RodadaPlanejamento.h). Per mode and size:
// seconds of the run, statements prepared/executed through the db layer, peak MiB, the floor's
// seconds and the ratio to it (target <= 2, printed, not enforced); then whether the statement
// counts of both sizes are equal (set-based: a fixed number of statements whatever the number of
// programs, goals or actions).
#include "Bench.h"
#include "BenchPlanejamentoLoa.h"
#include "Filhos.h"
#include "RodadaPlanejamento.h"
#include "bench_planejamento_ppa.h"
#include "bench_planejamento_ldo.h"

#if __has_include("DataGen.h")
#include "DataGen.h"
#include "gen_planejamento.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/planning/Geradores.h"
#include "core/planning/Planejamento.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace zovran::bench {
namespace {

constexpr int kAcoesPorPrograma = 20, kMetasPorPrograma = 10, kAlteracoesPorPrograma = 20;

// The planning rows the register's modes A and R read.
const char* const kPiso[] = {
    "SELECT * FROM PPA_CADASTRO", "SELECT * FROM PPA_PROGRAMA", "SELECT * FROM PPA_PROGALT",
    "SELECT * FROM PPA_ACOES",    "SELECT * FROM PPA_ACAOALT",  "SELECT * FROM PPA_METAS",
    "SELECT * FROM PPA_METAALT",  "SELECT * FROM TABPROGRAMA",  "SELECT * FROM TABPROJATIV",
    "SELECT * FROM LEGIS_ZOVRAN", "SELECT * FROM CADDECRETO",   "SELECT * FROM PARAMORC",
};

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
    datagen::OpcoesPlanejamento p;
    p.ano = kAnoPacotes;
    p.programas = a.value(1).toInt();
    p.acoesPorPrograma = kAcoesPorPrograma;
    p.metasPorPrograma = kMetasPorPrograma;
    p.alteracoes = kAlteracoesPorPrograma * p.programas;
    p.entidades = {1, 2};
    const datagen::ResumoPlanejamento r = datagen::geraPlanejamento(cn, p);
    resultado({{"seconds", QString::number(t.nsecsElapsed() / 1e9, 'f', 1)},
               {"programs", QString::number(r.programas)},
               {"actions", QString::number(r.acoes)},
               {"goals", QString::number(r.metas)},
               {"alterations", QString::number(r.alteracoes)}});
    return 0;
}

// piso RAIZ
int filhoPiso(const QStringList& a) {
    std::vector<LeituraPiso> leituras;
    for (const char* sql : kPiso) leituras.push_back({QString::fromLatin1(sql), {}});
    return medePiso(a.value(0), leituras);
}

// The modes measured: the updated register of the first quadrimestre and the re-send register.
struct Modo {
    const char* nome;
    planning::Item item;
};
const Modo kModos[] = {{"atualizado", planning::Item::Cadastro}, {"reenvio", planning::Item::Reenvio}};

// registro RAIZ MODO: the planning run as zovran-cli planning drives it, updated type, first
// quadrimestre, the mode's item ticked. "installed=no" when this build has no generator for it.
int filhoRegistro(const QStringList& a) {
    const QString raiz = a.value(0);
    const Modo* modo = nullptr;
    for (const Modo& m : kModos)
        if (a.value(1) == QLatin1String(m.nome)) modo = &m;
    if (!modo) return 64;
    return executaRodadaPlanejamento(raiz, {modo->item, 1, 0, QDate(kAnoPacotes, 5, 4)});
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "gera") return filhoGera(a.mid(1));
        if (tipo == "piso") return filhoPiso(a.mid(1));
        if (tipo == "registro") return filhoRegistro(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

int benchPlanejamento(const Options& opt) {
    // The larger size is ten times the smaller: 200 and 2 000 programs, --quick 20 and 200.
    const int base = opt.scale > 0 ? opt.scale : (opt.quick ? 20 : 200);
    const int tamanhos[] = {base, 10 * base};
    int falhas = 0;
    std::map<std::string, QString> instrucoes[2];
    for (int t = 0; t < 2; ++t) {
        const int programas = tamanhos[t];
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("planejamento-%1").arg(programas));
        const SaidaFilho g = executaFilho("planejamento", {"gera", raiz, QString::number(programas)});
        if (!g.ok) return 1;
        std::printf("planejamento: generated %s programs, %s actions, %s goals, %s alterations in %s s\n",
                    g.valores.value("programs").toUtf8().constData(), g.valores.value("actions").toUtf8().constData(),
                    g.valores.value("goals").toUtf8().constData(), g.valores.value("alterations").toUtf8().constData(),
                    g.valores.value("seconds").toUtf8().constData());
        for (const Modo& m : kModos) {
            const QString nome = QStringLiteral("planejamento.%1@%2").arg(QLatin1String(m.nome)).arg(programas);
            SaidaFilho run, piso;
            const bool ok = medeComPiso(
                nome,
                [&] {
                    return executaFilho("planejamento", {"registro", raiz, m.nome});
                },
                [&] {
                    return executaFilho("planejamento", {"piso", raiz});
                },
                run, piso, {}, false);
            if (!ok) {
                ++falhas;
                continue;
            }
            if (run.valores.value("installed") != QLatin1String("yes")) {
                std::printf(
                    "%s: the register generator is not installed in this build; floor only: rows=%s seconds=%s "
                    "statements=%s peakMiB=%s\n",
                    nome.toUtf8().constData(), piso.valores.value("rows").toUtf8().constData(),
                    piso.valores.value("seconds").toUtf8().constData(),
                    piso.valores.value("statements").toUtf8().constData(),
                    piso.valores.value("peakMiB").toUtf8().constData());
                continue;
            }
            instrucoes[t][m.nome] = run.valores.value("statements");
        }
        falhas += medePpa(raiz, programas);
        falhas += medeLdoAtual(raiz, programas, t);
        std::fflush(stdout);
    }
    for (const Modo& m : kModos) {
        if (!instrucoes[0].count(m.nome) || !instrucoes[1].count(m.nome)) continue;
        const QString& a = instrucoes[0][m.nome];
        const QString& b = instrucoes[1][m.nome];
        std::printf("planejamento.%s: statements %s at %d programs, %s at %d (%s)\n", m.nome, a.toUtf8().constData(),
                    tamanhos[0], b.toUtf8().constData(), tamanhos[1], a == b ? "equal" : "NOT EQUAL");
    }
    std::fflush(stdout);
    falhas += benchPlanejamentoLoa(opt);
    return falhas ? 1 : 0;
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("planejamento", zovran::bench::benchPlanejamento);
ZOVRAN_BENCH_CHILD("planejamento", zovran::bench::filho);
#endif
