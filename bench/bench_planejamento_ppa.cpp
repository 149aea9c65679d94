// The updated PPA of the first quadrimestre and the initial PPA on the generated plan of the
// planning measurement (bench_planejamento.cpp), at each of its sizes, with the plan's revenue estimates added:
// seconds, statements prepared/executed through the db layer, peak MiB, and the ratio to its floor (a plain fetch of
// the rows the PPA reads, plus a plain write of the bytes it delivered; target <= 2, printed, not enforced), the median
// of at least five runs under a second. After the second size: whether the statement counts of both sizes are equal
// (set-based: a fixed number of statements whatever the number of programs, actions, goals or revenue rows).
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
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zovran::bench {

namespace {

// The rows the updated PPA reads: its laws, the programs with their register and alterations, the
// actions and goals with their alterations, the revenue estimates with their headings, the action
// register and the court codes of entities, organs and units.
const char* const kPiso[] = {
    "SELECT * FROM PPA_CADASTRO", "SELECT * FROM PPA_PROGRAMA", "SELECT * FROM TABPROGRAMA",
    "SELECT * FROM PPA_PROGALT",  "SELECT * FROM PPA_ACOES",    "SELECT * FROM PPA_ACAOALT",
    "SELECT * FROM PPA_METAS",    "SELECT * FROM PPA_METAALT",  "SELECT * FROM PPA_RECEITA",
    "SELECT * FROM PPA_CADREC",   "SELECT * FROM TABPROJATIV",  "SELECT * FROM TABEMPRESA",
    "SELECT * FROM TABORGAO",     "SELECT * FROM TABUNIDADE",
};

// piso RAIZ
int filhoPiso(const QStringList& a) {
    std::vector<LeituraPiso> leituras;
    for (const char* sql : kPiso) leituras.push_back({QString::fromLatin1(sql), {}});
    return medePiso(a.value(0), leituras);
}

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

// The PPA files measured: the updated file of the first quadrimestre and the initial file (which
// the window does not offer, the run writes it all the same), on the same plan and floor.
struct ModoPpa {
    const char* nome;  // the measurement's name and the child's argument
    int tipoPacote;
    int quadrimestre;
};
const ModoPpa kModosPpa[] = {{"ppa", 1, 0}, {"ppa-inicial", 0, -1}};

// ppa|ppa-inicial RAIZ: the planning run as zovran-cli planning drives it, the mode's package type
// and quadrimestre, the PPA ticked. "installed=no" when this build has no PPA generator.
int filhoPpa(const ModoPpa& m, const QStringList& a) {
    return executaRodadaPlanejamento(
        a.value(0), {planning::Item::PPA, m.tipoPacote, m.quadrimestre, QDate(kAnoPacotes, 5, 4), true});
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "receitas") return filhoReceitas(a.mid(1));
        for (const ModoPpa& m : kModosPpa)
            if (tipo == QLatin1String(m.nome)) return filhoPpa(m, a.mid(1));
        if (tipo == "piso") return filhoPiso(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

}  // namespace

// One size of the planning measurement: raiz holds its generated plan. Returns the number of
// failed measurements.
int medePpa(const QString& raiz, int programas) {
    static std::map<std::string, std::vector<std::pair<int, QString>>> instrucoes;
    const SaidaFilho rec = executaFilho("planejamento-ppa", {"receitas", raiz, QString::number(programas)});
    if (!rec.ok) return 1;
    int falhas = 0;
    for (const ModoPpa& m : kModosPpa) {
        const QString nome = QStringLiteral("planejamento.%1@%2").arg(QLatin1String(m.nome)).arg(programas);
        SaidaFilho run, piso;
        if (!medeComPiso(
                nome,
                [&] {
                    return executaFilho("planejamento-ppa", {m.nome, raiz});
                },
                [&] {
                    return executaFilho("planejamento-ppa", {"piso", raiz});
                },
                run, piso, QStringLiteral("revenue rows=") + rec.valores.value("rows"))) {
            ++falhas;
            continue;
        }
        if (run.valores.value("installed") != QLatin1String("yes")) {
            std::printf("%s: the PPA generator is not installed in this build\n", nome.toUtf8().constData());
            continue;
        }
        auto& n = instrucoes[m.nome];
        n.emplace_back(programas, run.valores.value("statements"));
        if (n.size() == 2) {
            const auto& [p0, a] = n[0];
            const auto& [p1, b] = n[1];
            std::printf("planejamento.%s: statements %s at %d programs, %s at %d (%s)\n", m.nome,
                        a.toUtf8().constData(), p0, b.toUtf8().constData(), p1, a == b ? "equal" : "NOT EQUAL");
        }
    }
    std::fflush(stdout);
    return falhas;
}

}  // namespace zovran::bench

ZOVRAN_BENCH_CHILD("planejamento-ppa", zovran::bench::filho);
#endif
