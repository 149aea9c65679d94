// The XML file writer on a contas-correntes-like document (2 million lines by default), next to a
// plain write of the same bytes to the same folder, synced to the disk as the writer syncs every
// delivered file before it takes the delivery name.
#include "Bench.h"

#include "core/xml/GravaXml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

int run(const bench::Options& opt) {
    const long long target = opt.scale > 0 ? opt.scale : (opt.quick ? 20000 : 2000000);
    const QStringList lines = contasCorrentes(target);
    const QString out = QDir(opt.workDir).filePath("ZOVRAN_CONTASCORRENTES_14.xml");

    bench::resetPeakMemory();
    QElapsedTimer t;
    // The text work alone, in memory (no file).
    t.start();
    const qsizetype inMemory = xml::textoArquivoXml(lines, "_14").size();
    bench::report("writer.text_in_memory", lines.size(), t.nsecsElapsed() / 1e9, QStringLiteral("bytes=%1").arg(inMemory));

    t.restart();
    xml::GRAVA_XML(lines, out, "_14");
    const double writer = t.nsecsElapsed() / 1e9;
    const qint64 bytes = QFileInfo(out).size();
    bench::report("writer.grava_xml", lines.size(), writer, QStringLiteral("bytes=%1").arg(bytes));

    QByteArray same;
    {
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        same = f.readAll();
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
    // The writer against the plain write both synced and without its sync: the text work has to
    // cost about what the write costs either way.
    const double ratio = plain > 0 ? writer / plain : 0;
    const double unsynced = plain - sync;
    const double ratioUnsynced = unsynced > 0 ? writer / unsynced : 0;
    bench::report("writer.plain_write", lines.size(), plain,
                  QStringLiteral("bytes=%1 sync=%2 writer/plain=%3 (target <= 2: %4) writer/plain_unsynced=%5 (target <= 2: %6)")
                      .arg(same.size())
                      .arg(sync, 0, 'f', 3)
                      .arg(ratio, 0, 'f', 1)
                      .arg(ratio <= 2 ? "met" : "MISSED")
                      .arg(ratioUnsynced, 0, 'f', 1)
                      .arg(ratioUnsynced <= 2 ? "met" : "MISSED"));
    QFile::remove(out);
    QFile::remove(copy);
    return 0;
}

}  // namespace

ZOVRAN_BENCH("writer", run);
