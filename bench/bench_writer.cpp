// The XML file writer on a contas-correntes-like document (2 million lines by default), next to a
// plain write of the same bytes to the same folder, synced to the disk as the writer syncs every
// delivered file before it takes the delivery name. The writer is fed as the packages feed it: the
// document's lines as the serializer hands them (ASCII lines as bytes); the same file from a list
// of lines is timed beside it.
#include "Bench.h"

#include "core/xml/GravaXml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

using namespace zovran;

// Records of 12 lines each: amounts with decimal commas, an accented text, the kinds in turn.
QStringList contasCorrentes(long long targetLines) {
    const auto& kinds = xml::nomesRegistrosContasCorrentes();
    QStringList lines;
    lines.reserve(qsizetype(targetLines + 16));
    lines << "<?xml version=\"1.0\"?>"
          << "<DetalheMovimentoMensal xmlns=\"http://www.tribunal.example/zovran/xml/dadoscontabeis\" "
             "xmlns:gen=\"http://www.tribunal.example/zovran/xml/generico\">"
          << "  <Descritor xmlns=\"\">" << "    <gen:MesExercicio>14</gen:MesExercicio>" << "  </Descritor>"
          << "  <ContasCorrentes xmlns=\"\">";
    long long i = 0;
    while (lines.size() + 14 < targetLines) {
        const QString& k = kinds[size_t(i % 34)];
        const QString amount = QString::number(1000 + i % 977) + u',' + QString::number(10 + i % 89);
        lines << "    <" + k + ">"
              << "      <ContaContabil>" + QString::number(621000000 + i % 9999) + "</ContaContabil>"
              << "      <FonteRecursos>01</FonteRecursos>"
              << QString::fromUtf8("      <Historico>Aquisição de serviços nº ") + QString::number(i) + "</Historico>"
              << "      <MovimentoContabil>"
              << "        <SaldoInicial>" + amount + "</SaldoInicial>"
              << "        <NaturezaSaldoInicial>D</NaturezaSaldoInicial>"
              << "        <MovimentoDebito>" + amount + "</MovimentoDebito>"
              << "        <MovimentoCredito>0,00</MovimentoCredito>"
              << "        <SaldoFinal>" + amount + "</SaldoFinal>"
              << "      </MovimentoContabil>"
              << "    </" + k + ">";
        ++i;
    }
    lines << "  </ContasCorrentes>" << "</DetalheMovimentoMensal>";
    return lines;
}

// The lines as the document's serializer hands them to the writer: a line of ASCII characters as
// its bytes, any other as UTF-16 (each line from the UTF-8 text in memory).
struct Utf8Lines {
    QByteArray text;
    struct Line {
        qsizetype at, size;
        bool ascii;
    };
    std::vector<Line> lines;

    explicit Utf8Lines(const QStringList& from) {
        for (const QString& l : from) {
            const QByteArray u = l.toUtf8();
            const bool ascii = std::all_of(u.begin(), u.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            lines.push_back({text.size(), u.size(), ascii});
            text += u;
        }
    }
    void streamTo(xml::LineSink& sink) const {
        QString utf16;  // reused, as the serializer reuses its buffer
        QStringDecoder decoder(QStringDecoder::Utf8);
        for (const Line& l : lines) {
            const QByteArrayView bytes(text.constData() + l.at, l.size);
            if (l.ascii) {
                sink.lineAscii(bytes);
                continue;
            }
            if (utf16.size() < l.size + 16) utf16.resize(l.size + 16);
            const QChar* end = decoder.appendToBuffer(utf16.data(), bytes);
            sink.line(QStringView(utf16.constData(), end - utf16.constData()));
        }
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr int kRuns = 3;  // each timing is the median of this many runs

int run(const bench::Options& opt) {
    const long long target = opt.scale > 0 ? opt.scale : (opt.quick ? 20000 : 2000000);
    const QStringList lines = contasCorrentes(target);
    const Utf8Lines utf8(lines);
    const QString out = QDir(opt.workDir).filePath("ZOVRAN_CONTASCORRENTES_14.xml");
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    bench::resetPeakMemory();
    QElapsedTimer t;
    // The text work alone, in memory (no file).
    t.start();
    const qsizetype inMemory = xml::textoArquivoXml(lines, "_14").size();
    bench::report("writer.text_in_memory", lines.size(), t.nsecsElapsed() / 1e9, QStringLiteral("bytes=%1").arg(inMemory));

    // The delivered file as the packages write it: the document's lines streamed into the file.
    std::vector<double> stream;
    for (int r = 0; r < kRuns; ++r) {
        t.restart();
        xml::ArquivoXml arquivo(out, "_14");
        utf8.streamTo(arquivo);
        arquivo.finish();
        stream.push_back(t.nsecsElapsed() / 1e9);
    }
    const double writer = median(stream);
    const QByteArray same = read(out);
    bench::report("writer.grava_xml", lines.size(), writer, QStringLiteral("bytes=%1").arg(same.size()));

    // The same file from a list of lines (GRAVA_XML, every line UTF-16).
    std::vector<double> list;
    for (int r = 0; r < kRuns; ++r) {
        t.restart();
        xml::GRAVA_XML(lines, out, "_14");
        list.push_back(t.nsecsElapsed() / 1e9);
    }
    const double writerList = median(list);
    if (read(out) != same) {
        std::fprintf(stderr, "writer: the list and the streamed lines gave different bytes\n");
        return 1;
    }
    bench::report("writer.grava_xml_list", lines.size(), writerList, QStringLiteral("bytes=%1").arg(same.size()));

    // The writer's file handling alone: as many bytes, as lines of 1 MiB of plain text, which the
    // writer copies in bulk.
    {
        const QByteArray run(1 << 20, 'q');
        t.restart();
        xml::ArquivoXml arquivo(out, "");
        for (qsizetype done = 0; done < same.size(); done += run.size() + 2) arquivo.lineAscii(run);
        arquivo.finish();
        const double seconds = t.nsecsElapsed() / 1e9;
        bench::report("writer.file_only", (same.size() + run.size() + 1) / (run.size() + 2), seconds,
                      QStringLiteral("bytes=%1").arg(QFile(out).size()));
    }

    const QString copy = QDir(opt.workDir).filePath("plain-copy.xml");
    t.restart();
    double sync = 0;
    {
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly) || f.write(same) != same.size() || !f.flush()) return 1;
        QElapsedTimer s;
        s.start();
        ::fdatasync(f.handle());
        sync = s.nsecsElapsed() / 1e9;
    }
    const double plain = t.nsecsElapsed() / 1e9;
    const double unsynced = plain - sync;
    // The writer against the plain write synced as the writer syncs every delivered file (the floor
    // of every measurement: a file takes its name only once it is on the disk), and, as information,
    // against the same write left in the page cache.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    const auto verdict = [](double r) { return r <= 2 ? "met" : "MISSED"; };
    const double toPlain = ratio(writer, plain), toUnsynced = ratio(writer, unsynced);
    bench::report("writer.plain_write", lines.size(), plain,
                  QStringLiteral("bytes=%1 sync=%2 writer/plain=%3 (target <= 2: %4) writer/plain_unsynced=%5 (page cache "
                                 "only, no target) list/plain=%6 list/plain_unsynced=%7")
                      .arg(same.size())
                      .arg(sync, 0, 'f', 3)
                      .arg(toPlain, 0, 'f', 1)
                      .arg(verdict(toPlain))
                      .arg(toUnsynced, 0, 'f', 1)
                      .arg(ratio(writerList, plain), 0, 'f', 1)
                      .arg(ratio(writerList, unsynced), 0, 'f', 1));
    QFile::remove(out);
    QFile::remove(copy);
    return 0;
}

}  // namespace

ZOVRAN_BENCH("writer", run);
