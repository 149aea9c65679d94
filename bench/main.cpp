#include "core/data/Aplicacao.h"
#include "Bench.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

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
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--quick") opt.quick = true;
        else if (args[i] == "--only" && i + 1 < args.size()) only = args[++i];
        else if (args[i] == "--scale" && i + 1 < args.size()) opt.scale = args[++i].toInt();
        else if (args[i] == "--keep" && i + 1 < args.size()) keep = args[++i];
        else {
            std::fprintf(stderr, "usage: zovran-bench [--quick] [--only NAME] [--scale N] [--keep DIR]\n");
            for (const auto& [n, f] : benches()) std::fprintf(stderr, "  %s\n", n.c_str());
            return 64;
        }
    }
    QTemporaryDir tmp;
    opt.workDir = keep.isEmpty() ? tmp.path() : keep;
    QDir().mkpath(opt.workDir);
    int failures = 0;
    for (const auto& [name, fn] : benches()) {
        if (!only.isEmpty() && only != QString::fromStdString(name)) continue;
        std::printf("== %s\n", name.c_str());
        std::fflush(stdout);
        if (fn(opt) != 0) ++failures;
    }
    return failures ? 1 : 0;
}
