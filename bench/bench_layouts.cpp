// Building and serialising a large contas-correntes document: records spread evenly over the 34
// kinds, every member of each record written, the text streamed line by line to a sink that only
// counts (as GRAVA_XML consumes it). Run at N and 2N records to show the cost stays linear.
//
// Then the delivery of the same document as a package does it, with its peak memory next to the
// size of the file written: the whole tree, its lines as a list and GRAVA_XML over the list, and
// the streamed form, where each kind's list hands its finished records to the file and releases them.
#include "Bench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/xml/GravaXml.h"

namespace {

using namespace zovran::layouts;
namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;

// Texts of the size of account codes and amounts, made once so that the benchmark measures the model.
const QString& sampleText(int seq) {
    static const std::vector<QString> texts = [] {
        std::vector<QString> v;
        for (int i = 0; i < 64; ++i) v.push_back(QStringLiteral("1.2.3.4.5.%1").arg(i * 131));
        return v;
    }();
    return texts[size_t(seq) % texts.size()];
}

void fillRecord(const TXMLNode& node, int seq) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &node.nodeClass(); t; t = t->base) chain.insert(chain.begin(), t);
    for (const TypeInfo* t : chain) {
        for (int i = 0; i < t->memberCount; ++i) {
            const MemberInfo& m = t->members[i];
            if (m.occurs >= Occurs::Alt2) continue;  // one side of each choice
            switch (m.kind) {
                case MemberKind::Text:
                    node.writeText(m.name, sampleText(seq + i));
                    break;
                case MemberKind::Int:
                    node.writeInt(m.name, seq % 1000);
                    break;
                case MemberKind::UInt:
                    node.writeUInt(m.name, std::uint32_t(seq));
                    break;
                case MemberKind::Attr:
                    node.setAttribute(m.name, QStringLiteral("01"));
                    break;
                case MemberKind::AttrInt:
                    node.setAttributeInt(m.name, 1);
                    break;
                case MemberKind::Node:
                    fillRecord(node.childNode(m.name), seq);
                    break;
                case MemberKind::List:
                    break;
            }
        }
    }
}

struct Run {
    double buildSeconds = 0, writeSeconds = 0, peakMiB = 0;
    long long lines = 0, bytes = 0;
};

Run runOnce(int records);
void reportRun(int records, const Run& r) {
    const double total = r.buildSeconds + r.writeSeconds;
    zovran::bench::report(QStringLiteral("layouts.contascorrentes"), records, total,
                          QStringLiteral("build=%1s write=%2s us/record=%3 peakKiB/record=%4 lines=%5 textMiB=%6")
                              .arg(r.buildSeconds, 0, 'f', 3)
                              .arg(r.writeSeconds, 0, 'f', 3)
                              .arg(total * 1e6 / records, 0, 'f', 2)
                              .arg(r.peakMiB * 1024.0 / records, 0, 'f', 2)
                              .arg(r.lines)
                              .arg(r.bytes / 1048576.0, 0, 'f', 1));
}

// The header and the records, kind by kind; with `stream`, each kind's list streams its records.
TXMLNode build(Document& doc, int records, bool stream) {
    auto root = CC::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCORRENTES_2015_A"));
    auto d = root.Descritor();
    d.setAnoExercicio("2015");
    d.setTipoDocumento("BALANCETE-ISOLADO-CONTA-CORRENTE");
    d.setEntidade(1);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-06-30");
    d.setMesExercicio(6);
    auto cc = root.ContasCorrentes().Add();
    const TypeInfo& listType = CC::TXMLListaContasCorrentes_t::typeInfo();
    const int kinds = listType.memberCount;  // 34 lists
    const int perKind = (records + kinds - 1) / kinds;
    int made = 0;
    for (int k = 0; k < kinds && made < records; ++k) {
        const MemberInfo& m = listType.members[k];
        NodeList list(cc, m.name, m.childType());
        if (stream) list.Stream();
        for (int i = 0; i < perKind && made < records; ++i, ++made) fillRecord(list.addItem(), made);
    }
    return cc;
}

struct CountingSink : zovran::xml::LineSink {
    Run& r;
    explicit CountingSink(Run& run) : r(run) {}
    void line(QStringView text) override {
        ++r.lines;
        r.bytes += text.size() + 2;
    }
};

Run runOnce(int records) {
    zovran::bench::resetPeakMemory();
    Run r;
    QElapsedTimer t;
    t.start();
    {
        Document doc;
        const TXMLNode cc = build(doc, records, false);
        const TypeInfo& listType = CC::TXMLListaContasCorrentes_t::typeInfo();
        const int kinds = listType.memberCount;
        r.buildSeconds = t.nsecsElapsed() / 1e9;
        // Not timed: every list sees its own records.
        long long counted = 0;
        for (int k = 0; k < kinds; ++k)
            counted += NodeList(cc, listType.members[k].name, listType.members[k].childType()).Count();
        if (counted != records)
            std::printf("layouts.contascorrentes: %lld records counted, %d added\n", counted, records);
        t.restart();
        CountingSink counting(r);
        writeDocumentLines(doc, counting);
        r.writeSeconds = t.nsecsElapsed() / 1e9;
        r.peakMiB = zovran::bench::peakMemoryMiB();
    }
    return r;
}

// One delivery of the document into a file: seconds, peak memory and the file's size.
void deliver(const QString& name, int records, const QString& file, bool streamed) {
    zovran::bench::resetPeakMemory();
    const double base = zovran::bench::currentMemoryMiB();
    QElapsedTimer t;
    t.start();
    {
        Document doc;
        if (streamed) {
            zovran::xml::ArquivoXml arquivo(file, QStringLiteral("_14"));
            doc.streamTo(arquivo);
            build(doc, records, true);
            gravaDocumento(doc, arquivo);
        } else {
            build(doc, records, false);
            zovran::xml::GRAVA_XML(documentLines(doc), file, QStringLiteral("_14"));
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    const double fileMiB = QFileInfo(file).size() / 1048576.0;
    const double peak = zovran::bench::peakMemoryMiB() - base;
    zovran::bench::report(name, records, seconds,
                          QStringLiteral("fileMiB=%1 peakAboveStartMiB=%2 peak/file=%3")
                              .arg(fileMiB, 0, 'f', 1)
                              .arg(peak, 0, 'f', 1)
                              .arg(fileMiB > 0 ? peak / fileMiB : 0, 0, 'f', 2));
    QFile::remove(file);
}

int benchLayouts(const zovran::bench::Options& opt) {
    const int n = opt.scale > 0 ? opt.scale : (opt.quick ? 20000 : 200000);
    // The streamed delivery before all and the delivery through a list of lines after all: memory
    // the allocator keeps from an earlier run would hide a peak below it.
    const QString file = QDir(opt.workDir).filePath(QStringLiteral("ZOVRAN_CONTASCORRENTES_14.XML"));
    deliver(QStringLiteral("layouts.deliver_streamed"), 2 * n, file, true);
    // The smaller run first: its peak is then the peak of the process so far.
    const Run a = runOnce(n);
    reportRun(n, a);
    const Run b = runOnce(2 * n);
    reportRun(2 * n, b);
    const double ratio = (b.buildSeconds + b.writeSeconds) / std::max(1e-9, a.buildSeconds + a.writeSeconds);
    std::printf("layouts.contascorrentes: time(2N)/time(N)=%.2f (linear: about 2)\n", ratio);
    deliver(QStringLiteral("layouts.deliver_list"), 2 * n, file, false);

    // Twice the records must cost about twice the time; a quadratic step would show as 4.
    return ratio < 3.0 ? 0 : 1;
}

}  // namespace

ZOVRAN_BENCH("layouts", benchLayouts);
