#pragma once
// In a child of the planejamento measurement: one planning run of a generated installation, as
// zovran-cli planning drives it, with one item ticked.
#include "core/planning/Servicos.h"

#include <QDate>
#include <QString>

namespace zovran::bench {

struct RodadaPlanejamento {
    planning::Item item = planning::Item::Cadastro;
    int tipoPacote = 1;    // 0 initial, 1 updated
    int quadrimestre = 0;  // 0..2 for the updated type, -1 none
    QDate hoje;            // the files' creation date
    bool exigeArquivo = false;  // a run that wrote no file failed
};

// Runs the item on the installation at raiz (its exercise database and ZOVRAN.INI), questions
// answered yes; prints a FILE line per file written and the result line: installed (no: this
// build has no generator for the item, nothing ran), seconds, outcome (clean, errors, failed),
// errors (memo lines), files, bytes, statements, peakMiB. Returns the child's exit code: 0 when
// the run ended, with or without memo lines.
int executaRodadaPlanejamento(const QString& raiz, const RodadaPlanejamento& rodada);

// The two lines of a run measured next to its floor: "<nome>: seconds=… statements=… peakMiB=…
// outcome=… (N memo lines) files=… bytes=…" and "<nome>.floor: rows=… seconds=… (fetch … + write
// …) statements=… peakMiB=… ratio=… (target <= 2: met|MISSED)"; the floor's write is the plain
// write of the run's files, busca the seconds of its fetch.
struct SaidaFilho;
void imprimeComPiso(const QString& nome, const SaidaFilho& run, const SaidaFilho& piso, double busca);

}  // namespace zovran::bench
