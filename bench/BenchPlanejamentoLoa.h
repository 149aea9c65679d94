#pragma once
// The budget-law part of the planejamento measurement (bench_planejamento_loa.cpp): the LOA files of
// a large municipality, each next to its floor. A file measured here is one ModoLoa: a function of
// its own file that returns it, declared below, and one call in modosLoa() of
// bench_planejamento_loa.cpp.
#include "platform/db/Connection.h"

#include <vector>

namespace zovran::bench {

struct ModoLoa {
    const char* nome;  // "inicial"
    int tipoPacote;    // the run's package type: 0 initial, 1 updated
    int quadrimestre;  // 0..2 for the updated type, -1 none
    // The tables the file reads, which its floor fetches whole ("DESORC").
    std::vector<const char*> tabelasPiso;
    // Rows the file needs beyond the plan and its budget, made when the database is generated
    // (programas: the size); may be empty.
    void (*gera)(db::Connection& cn, int programas) = nullptr;
};

// The initial LOA.
ModoLoa modoLoaInicial();

// The measurement, called from benchPlanejamento; 0 when it ran.
struct Options;
int benchPlanejamentoLoa(const Options& opt);

}  // namespace zovran::bench
