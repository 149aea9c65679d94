#pragma once
// In a child of the planejamento measurement: one planning run of a generated installation, as
// zovran-cli planning drives it, with one item ticked.
#include "core/planning/Servicos.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zovran::bench {

struct RodadaPlanejamento {
    planning::Item item = planning::Item::Cadastro;
    int tipoPacote = 1;         // 0 initial, 1 updated
    int quadrimestre = 0;       // 0..2 for the updated type, -1 none
    QDate hoje;                 // the files' creation date
    bool exigeArquivo = false;  // a run that wrote no file failed
};

// Runs the item on the installation at raiz (its exercise database and ZOVRAN.INI), questions
// answered yes; prints a FILE line per file written and the result line: installed (no: this
// build has no generator for the item, nothing ran), seconds, outcome (clean, errors, failed),
// errors (memo lines), files, bytes, statements, peakMiB. Returns the child's exit code: 0 when
// the run ended, with or without memo lines.
int executaRodadaPlanejamento(const QString& raiz, const RodadaPlanejamento& rodada);

// A planning item measured next to its floor, each in a child: rodada runs the item, piso fetches
// the floor's rows. They run in turn at least five times (a single run of a large file varies by a
// third from run to run), and again (Repeticoes.h) while either takes under a second and the spread
// is wide: a planning run reads the database and writes its file, the same file each time. The floor is the fetch plus
// the plain write of the run's files. Prints two lines:
// "<nome>: seconds=… statements=… peakMiB=… outcome=… (N memo lines) files=… bytes=…[ extra]" and
// "<nome>.floor: rows=… seconds=… (fetch … + write …) statements=… peakMiB=… ratio=… (target <= 2:
// met|MISSED)", the seconds the medians with their runs and spread, and "<nome>.memory: own peak …
// MiB (… less the floor's …), file … MiB, own/file=… (target <= 2: met|MISSED)", the target left out
// for a file without one (alvoMemoria false: the planning register); nothing when the first run says
// this build has no generator for the item (installed=no). run and ultimoPiso get the last outputs
// of each. False when a child failed.
struct SaidaFilho;
bool medeComPiso(const QString& nome, const std::function<SaidaFilho()>& rodada,
                 const std::function<SaidaFilho()>& piso, SaidaFilho& run, SaidaFilho& ultimoPiso,
                 const QString& extra = {}, bool alvoMemoria = true);

}  // namespace zovran::bench
