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

// The appropriations of DESDIS (the updated law does not read DESORC) and their changes in DESALD,
// the decrees, the plan's actions and goals with their alterations, the plan's programs and laws,
// and the program register.
ModoLoa modoLoaAtual() {
    return {"atualizado-q3",
            1,
            2,
            {"DESDIS", "DESALD", "CADDECRETO", "PPA_ACOES", "PPA_ACAOALT", "PPA_METAS", "PPA_METAALT", "PPA_PROGRAMA",
             "PPA_CADASTRO", "TABPROGRAMA"},
            &geraOrcamentoLoaAtual};
}

}  // namespace zovran::bench
#endif
