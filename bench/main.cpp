#include "core/data/Aplicacao.h"
#include "Bench.h"
#include "Repeticoes.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace zovran::bench {
namespace {
std::map<std::string, Fn>& benches() {
    static std::map<std::string, Fn> b;
    return b;
}
std::map<std::string, ChildFn>& children() {
    static std::map<std::string, ChildFn> c;
    return c;
}
double statusField(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
}  // namespace

bool registerBench(const char* name, Fn fn) {
    benches()[name] = std::move(fn);
    return true;
}
bool registerChild(const char* name, ChildFn fn) {
    children()[name] = std::move(fn);
    return true;
}
double peakMemoryMiB() { return statusField("VmHWM:"); }
double currentMemoryMiB() { return statusField("VmRSS:"); }
bool resetPeakMemory() {
    QFile f("/proc/self/clear_refs");
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write("5") == 1;
}
void report(const QString& name, long long rows, double seconds, const QString& extra) {
    const double rate = seconds > 0 ? rows / seconds : 0;
    std::printf("%s: rows=%lld seconds=%.3f rows/s=%.0f peakMiB=%.1f%s%s\n", name.toUtf8().constData(), rows, seconds,
                rate, peakMemoryMiB(), extra.isEmpty() ? "" : " ", extra.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace zovran::bench

namespace {

// The options after the measurement's name, as the parent passes them on to its child.
bool leOpcoes(const QStringList& args, zovran::bench::Options& opt, QString* only, QString* keep) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--quick")
            opt.quick = true;
        else if (args[i] == "--only" && only && i + 1 < args.size())
            *only = args[++i];
        else if (args[i] == "--scale" && i + 1 < args.size())
            opt.scale = args[++i].toInt();
        else if (args[i] == "--keep" && keep && i + 1 < args.size())
            *keep = args[++i];
        else
            return false;
    }
    return true;
}

// medida NAME WORKDIR [--quick] [--scale N]: one measurement, in the child the parent started for it.
int medida(const QStringList& a) {
    using namespace zovran::bench;
    const auto b = benches().find(a.value(0).toStdString());
    Options opt;
    if (b == benches().end() || !leOpcoes(a.mid(2), opt, nullptr, nullptr)) return 64;
    opt.workDir = a.value(1);
    if (opt.quick) repeticoesRapidas();
    return b->second(opt);
}

}  // namespace

ZOVRAN_BENCH_CHILD("medida", medida);

int main(int argc, char** argv) {
    using namespace zovran::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zovran::data::preparaPastaExecucao();
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--child") {
        const auto c = children().find(args.value(1).toStdString());
        return c == children().end() ? 64 : c->second(args.mid(2));
    }
    Options opt;
    QString only;
    QString keep;
    if (!leOpcoes(args, opt, &only, &keep)) {
        std::fprintf(stderr, "usage: zovran-bench [--quick] [--only NAME] [--scale N] [--keep DIR]\n");
        for (const auto& [n, f] : benches()) std::fprintf(stderr, "  %s\n", n.c_str());
        return 64;
    }
    QTemporaryDir tmp;
    opt.workDir = keep.isEmpty() ? tmp.path() : keep;
    QDir().mkpath(opt.workDir);
    QStringList repassadas;
    if (opt.quick) repassadas << "--quick";
    if (opt.scale > 0) repassadas << "--scale" << QString::number(opt.scale);
    // Each measurement runs in a child process of its own, its output passed straight through: the
    // peak memory it prints is then its own, the same whether it runs alone (--only) or after
    // measurements that left this process large, and a measurement that crashes fails alone.
    int failures = 0;
    for (const auto& [name, fn] : benches()) {
        if (!only.isEmpty() && only != QString::fromStdString(name)) continue;
        std::printf("== %s\n", name.c_str());
        std::fflush(stdout);
        // The disk takes the writes of the measurements before first (their databases, their files):
        // a measurement that writes would otherwise queue behind them in a full run, and hold more
        // memory and time than alone.
        ::sync();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                QStringList{"--child", "medida", QString::fromStdString(name), opt.workDir} + repassadas);
        const bool terminou = p.waitForFinished(-1);
        if (!terminou || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::printf("%s: FAILED (%s)\n", name.c_str(),
                        p.exitStatus() != QProcess::NormalExit || !terminou
                            ? "the child process ended abnormally"
                            : qPrintable(QStringLiteral("exit %1").arg(p.exitCode())));
            std::fflush(stdout);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
