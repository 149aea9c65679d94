#pragma once
// The benchmark program: each measurement lives in its own bench_<name>.cpp and registers itself.
//
//   zovran-bench [--quick] [--only NAME] [--scale N] [--keep DIR]
//
// Every measurement prints its lines through report(): rows, seconds, rows per second and peak
// memory, next to the floor measured in the same run. Each measurement runs in a child process of
// its own ("zovran-bench --child medida NAME WORKDIR [--quick] [--scale N]"), alone or after the
// others, so the peak memory it prints is the same in a full run as with --only.
//
// A measurement that runs its parts in child processes (for the peak memory of each) registers a
// child entry too: the program re-executed as "zovran-bench --child NAME ARGS..." calls it with ARGS
// and exits with its result.
#include <QString>
#include <QStringList>
#include <functional>

namespace zovran::bench {

struct Options {
    bool quick = false;  // small sizes, used by the "bench" ctest label to prove it still runs
    int scale = 0;       // 0: the measurement's own default
    QString workDir;     // a temporary folder for databases and files
};

using Fn = std::function<int(const Options&)>;  // returns 0 when the measurement ran
bool registerBench(const char* name, Fn fn);
using ChildFn = std::function<int(const QStringList& args)>;  // the exit code of the child
bool registerChild(const char* name, ChildFn fn);

// Peak resident memory of the process so far, in MiB (VmHWM).
double peakMemoryMiB();
// Resets the peak (writes to /proc/self/clear_refs where allowed); returns false if it cannot.
bool resetPeakMemory();
// Current resident memory, in MiB (VmRSS).
double currentMemoryMiB();

// One result line: "<name>: rows=N seconds=S rows/s=R peakMiB=M [extra]".
void report(const QString& name, long long rows, double seconds, const QString& extra = {});

}  // namespace zovran::bench

#define ZOVRAN_BENCH_CONCAT2(a, b) a##b
#define ZOVRAN_BENCH_CONCAT(a, b) ZOVRAN_BENCH_CONCAT2(a, b)
#define ZOVRAN_BENCH(NAME, FN) \
    static const bool ZOVRAN_BENCH_CONCAT(zovran_bench_reg_, __LINE__) = ::zovran::bench::registerBench(NAME, FN)
#define ZOVRAN_BENCH_CHILD(NAME, FN) \
    static const bool ZOVRAN_BENCH_CONCAT(zovran_bench_child_, __LINE__) = ::zovran::bench::registerChild(NAME, FN)
