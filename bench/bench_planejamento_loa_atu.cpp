// The updated budget-law file of the third quadrimestre in the budget-law measurement: its mode
// and the budget it needs beyond the plan (expenditure lines, decrees through the year, their
// alterations, the revenue forecast's alterations).
#include "bench_planejamento_loa_atu.h"
#include "Filhos.h"

#if __has_include("DataGen.h")
#include "gen_planejamento_loa_atu.h"

namespace zovran::bench {

namespace {

constexpr int kDotacoesPorAcao = 5, kAlteracoesPorDecreto = 50;
// The planning stage's own supplementation decrees.
constexpr int kDecretosDoPlanejamento = 6;

// One decree per program.
void geraOrcamentoLoaAtual(db::Connection& cn, int programas) {
    datagen::OpcoesLoaAtual o;
    o.ano = kAnoPacotes;
    o.alteracoesPorDecreto = kAlteracoesPorDecreto;
    o.dotacoesPorAcao = kDotacoesPorAcao;
    o.decretosExtras = programas > kDecretosDoPlanejamento ? programas - kDecretosDoPlanejamento : 0;
    datagen::geraLoaAtual(cn, o);
}

}  // namespace

ModoLoa modoLoaAtual() { return {"atualizado-q3", 1, 2, {"DESDIS", "DESALD"}, &geraOrcamentoLoaAtual}; }

}  // namespace zovran::bench
#endif
