// The XML file writer on a contas-correntes-like document (2 million lines by default), next to a
// plain write of the same bytes to the same folder. The target is against the plain write left in
// the page cache (the bytes copied into the file, no sync); the same write synced to the disk, as
// the writer syncs every delivered file before it takes the delivery name, is printed beside it.
// The writer is fed as the packages feed it: the document's lines as the serializer hands them
// (ASCII lines as bytes); the same file from a list of lines is timed beside it. Every timing is
// the median of repeated runs (Repeticoes.h).
#include "Bench.h"
#include "Repeticoes.h"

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
          << "  <Descritor xmlns=\"\">"
          << "    <gen:MesExercicio>14</gen:MesExercicio>"
          << "  </Descritor>"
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
    lines << "  </ContasCorrentes>"
          << "</DetalheMovimentoMensal>";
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
            const bool ascii =
                std::all_of(u.begin(), u.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
    bench::Serie memoria;
    qsizetype inMemory = 0;
    bench::repete(
        [&] {
            t.restart();
            inMemory = xml::textoArquivoXml(lines, "_14").size();
            memoria.soma(t.nsecsElapsed() / 1e9);
            return true;
        },
        {&memoria});
    bench::report("writer.text_in_memory", lines.size(), memoria.mediana(),
                  QStringLiteral("bytes=%1%2").arg(inMemory).arg(memoria.texto()));

    // The delivered file as the packages write it: the document's lines streamed into the file.
    bench::Serie stream;
    bench::repete(
        [&] {
            t.restart();
            xml::ArquivoXml arquivo(out, "_14");
            utf8.streamTo(arquivo);
            arquivo.finish();
            stream.soma(t.nsecsElapsed() / 1e9);
            return true;
        },
        {&stream});
    const double writer = stream.mediana();
    const QByteArray same = read(out);
    bench::report("writer.grava_xml", lines.size(), writer,
                  QStringLiteral("bytes=%1%2").arg(same.size()).arg(stream.texto()));

    // The same file from a list of lines (GRAVA_XML, every line UTF-16).
    bench::Serie list;
    bench::repete(
        [&] {
            t.restart();
            xml::GRAVA_XML(lines, out, "_14");
            list.soma(t.nsecsElapsed() / 1e9);
            return true;
        },
        {&list});
    const double writerList = list.mediana();
    if (read(out) != same) {
        std::fprintf(stderr, "writer: the list and the streamed lines gave different bytes\n");
        return 1;
    }
    bench::report("writer.grava_xml_list", lines.size(), writerList,
                  QStringLiteral("bytes=%1%2").arg(same.size()).arg(list.texto()));

    // The writer's file handling alone: as many bytes, as lines of 1 MiB of plain text, which the
    // writer copies in bulk.
    {
        const QByteArray run(1 << 20, 'q');
        bench::Serie arquivoSo;
        bench::repete(
            [&] {
                t.restart();
                xml::ArquivoXml arquivo(out, "");
                for (qsizetype done = 0; done < same.size(); done += run.size() + 2) arquivo.lineAscii(run);
                arquivo.finish();
                arquivoSo.soma(t.nsecsElapsed() / 1e9);
                return true;
            },
            {&arquivoSo});
        bench::report("writer.file_only", (same.size() + run.size() + 1) / (run.size() + 2), arquivoSo.mediana(),
                      QStringLiteral("bytes=%1%2").arg(QFile(out).size()).arg(arquivoSo.texto()));
    }

    // The plain write: the bytes copied into the file (the floor), then synced (beside it). Each run
    // ends synced, so that the next one does not start behind the bytes of this one.
    const QString copy = QDir(opt.workDir).filePath("plain-copy.xml");
    bench::Serie plain, synced, sync;
    const bool escreveu = bench::repete(
        [&] {
            QFile::remove(copy);
            QFile f(copy);
            t.restart();
            if (!f.open(QIODevice::WriteOnly) || f.write(same) != same.size() || !f.flush()) return false;
            const double escrita = t.nsecsElapsed() / 1e9;
            ::fdatasync(f.handle());
            const double total = t.nsecsElapsed() / 1e9;
            plain.soma(escrita);
            synced.soma(total);
            sync.soma(total - escrita);
            return true;
        },
        {&plain, &synced});
    if (!escreveu) return 1;
    // The writer against the plain write into the page cache (the target) and, beside it, against
    // the same write synced to the disk as the writer syncs its file.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    const double toPlain = ratio(writer, plain.mediana());
    bench::report("writer.plain_write", lines.size(), plain.mediana(),
                  QStringLiteral("bytes=%1%2 synced=%3%4 (sync %5) writer/plain=%6 (target <= 2: %7) "
                                 "writer/plain_synced=%8 list/plain=%9 list/plain_synced=%10")
                      .arg(same.size())
                      .arg(plain.texto())
                      .arg(synced.mediana(), 0, 'f', 3)
                      .arg(synced.texto())
                      .arg(sync.mediana(), 0, 'f', 3)
                      .arg(toPlain, 0, 'f', 1)
                      .arg(toPlain <= 2 ? "met" : "MISSED")
                      .arg(ratio(writer, synced.mediana()), 0, 'f', 1)
                      .arg(ratio(writerList, plain.mediana()), 0, 'f', 1)
                      .arg(ratio(writerList, synced.mediana()), 0, 'f', 1));
    QFile::remove(out);
    QFile::remove(copy);
    return 0;
}

}  // namespace

ZOVRAN_BENCH("writer", run);
