#pragma once
// What the measurements that run their parts in child processes share (bench_pacotes.cpp): the
// generated installation, the child's result line, its peak memory, the run of a child and the
// plain write of the delivered files (the write half of a floor).
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "platform/db/Statement.h"

namespace zovran::bench {

// The year, month and entity the monthly measurements run: December of the city hall, on a
// municipality of two entities sharing the journal.
inline constexpr int kAnoPacotes = 2015;
inline constexpr int kMesPacotes = 12;
inline constexpr int kEntidadesPacotes = 2;

// The exercise database of a generated installation.
QString exercicioGerado(const QString& raiz);

// In a child: the result line "RESULT key=value ..." on stdout, and its own peak resident memory.
void resultado(const QMap<QString, QString>& valores);
double maxRssMiB();
// The text of a failure (the engine's for a database error).
QString mensagemErro(const std::exception& e);

// Runs "zovran-bench --child MEDIDA ARGS..."; its result values and the FILE lines it printed.
// The child "pacotes gera RAIZ JOURNAL_ROWS SCALE" generates an installation.
struct SaidaFilho {
    bool ok = false;
    QMap<QString, QString> valores;
    QStringList arquivos;
};
SaidaFilho executaFilho(const char* medida, const QStringList& args);

// In a child: the fetch half of a floor, a plain fetch of each query through the db layer, in one
// snapshot; its result line gives rows, seconds, statements and peak memory. Returns the exit code.
struct LeituraPiso {
    QString sql;
    db::Params parametros;
};
int medePiso(const QString& raiz, const std::vector<LeituraPiso>& leituras);

// Waits until the file's bytes are on the disk. A database just generated or copied leaves hundreds
// of MB to be written back, and a delivered file's sync (the writer's, the write floor's) would
// wait behind them in the measured run.
void sincroniza(const QString& arquivo);
// Copies a database file over another (removed first) and syncs the copy; false when it failed.
bool copiaSincronizada(const QString& de, const QString& para);

// The write floor: the delivered bytes written again, plainly, to the same folder and synced to the
// disk as the writer syncs a delivered file; seconds (sincronia: the sync's part of them).
double escritaPlana(const QStringList& arquivos, double* sincronia = nullptr);

}  // namespace zovran::bench
