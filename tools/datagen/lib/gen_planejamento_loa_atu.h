#pragma once
// The budget of the updated budget-law files: the expenditure lines of the budget take a
// functional classification of the plan (the lowest action of their unit; a line whose unit has
// no plan action gets a program outside the plan), the credit kind of an ordinary credit, and
// alterations through the year under the supplementation decrees of the planning stage
// (annulments paired with their supplements, revenue excess, surplus); the revenue forecast gets
// an alteration in each quadrimestre, and the budget law its supplementation percentage.
#include "DataGen.h"

namespace zovran::datagen {

struct OpcoesLoaAtual {
    int ano = 2015;
    std::uint64_t semente = 1;
    int alteracoesPorDecreto = 4;  // alteration rows of each decree
    // For a large budget (the benchmark): expenditure lines made from the plan's actions, so many
    // per action, and decrees added through the year.
    int dotacoesPorAcao = 0;
    int decretosExtras = 0;
};

struct ResumoLoaAtual {
    int dotacoes = 0, decretos = 0, alteracoes = 0, alteracoesReceita = 0;
};

// Ids of the rows written here start at this value, above those of the other stages (the annual
// budget stage gives each line's alteration the line's own id).
inline constexpr int kPrimeiroIdLoaAtual = 20000000;

ResumoLoaAtual geraLoaAtual(db::Connection& cn, const OpcoesLoaAtual& op);

}  // namespace zovran::datagen
