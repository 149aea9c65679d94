// The updated LDO of the first quadrimestre on the planning measurement's generated plan, next to
// its floor (a plain fetch of the rows the LDO reads plus a plain write of the bytes the file
// delivered). Per size: seconds, statements prepared/executed, peak MiB, the ratio to the floor,
// the median of at least five runs under a second; at the second size whether the statement counts
// of both sizes are equal.
//
// The run is a child process of its own ("zovran-bench --child planejamento-ldo ldo RAIZ"), as the
// planning run drives it: updated type, first quadrimestre, the LDO item ticked; so is its floor
// ("... planejamento-ldo piso RAIZ").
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

// The rows the updated LDO reads: its laws, the programs with their register, their alterations
// and the actions that give their entity, organ and unit, the court codes of these, and the fiscal
// targets and debts.
const char* const kPiso[] = {
    "SELECT * FROM PPA_CADASTRO", "SELECT * FROM PPA_PROGRAMA", "SELECT * FROM TABPROGRAMA",
    "SELECT * FROM PPA_PROGALT",  "SELECT * FROM PPA_ACOES",    "SELECT * FROM TABEMPRESA",
    "SELECT * FROM TABORGAO",     "SELECT * FROM TABUNIDADE",   "SELECT * FROM LDO_META",
    "SELECT * FROM LDO_ZOVRAN",
};

// ldo RAIZ | piso RAIZ
int filho(const QStringList& a) {
    try {
        const QString raiz = a.value(1);
        if (a.value(0) == QLatin1String("ldo"))
            return executaRodadaPlanejamento(raiz, {planning::Item::LDO, 1, 0, QDate(kAnoPacotes, 5, 4)});
        if (a.value(0) == QLatin1String("piso")) {
            std::vector<LeituraPiso> leituras;
            for (const char* sql : kPiso) leituras.push_back({QString::fromLatin1(sql), {}});
            return medePiso(raiz, leituras);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

}  // namespace

int medeLdoAtual(const QString& raiz, int programas, int tamanho) {
    static QString instrucoes[2];
    static int programasDe[2];
    const QString nome = QStringLiteral("planejamento.ldo-atualizado@%1").arg(programas);
    SaidaFilho run, piso;
    const bool ok = medeComPiso(
        nome,
        [&] {
            return executaFilho("planejamento-ldo", {"ldo", raiz});
        },
        [&] {
            return executaFilho("planejamento-ldo", {"piso", raiz});
        },
        run, piso);
    if (!ok || run.arquivos.size() != 1) {
        std::printf("%s: FAILED (%lld files)\n", nome.toUtf8().constData(), (long long)run.arquivos.size());
        return 1;
    }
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

ZOVRAN_BENCH_CHILD("planejamento-ldo", zovran::bench::filho);

#else

namespace zovran::bench {
int medeLdoAtual(const QString&, int, int) { return 0; }
}  // namespace zovran::bench

#endif
