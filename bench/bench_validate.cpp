// Streaming schema validation of a large trial-balance file (100 MB by default, 2 MB with --quick),
// next to `xmllint --stream --schema` on the same file: time, and our peak memory, which must stay
// flat whatever the file's size. The editor's whole validation (schema chosen from the file's schema
// location, validation) is measured on the same file as well, and the data view's table built from
// it while streaming (time and peak), with a file of records nested in one another at two sizes,
// whose time must grow with the size alone. Each data view runs in a child process of its own (this
// program re-executed with --child view), so its peak memory is the view's alone.
#include "Bench.h"

#include "core/xmledit/ValidacaoXml.h"
#include "core/xmledit/VisaoXml.h"
#include "platform/messages/MessageSink.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

using namespace zovran;

const QString kXsdFolder = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit/xsd");
const QString kXsd = kXsdFolder + QStringLiteral("/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD");

// Writes a trial balance of about targetBytes; returns the number of lines.
long long writeTrialBalance(const QString& path, qint64 targetBytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    f.write(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<BalanceteContabilGeral xmlns=\"http://tribunal.example/zovran/xml/dadoscontabeis\" "
        "xmlns:gen=\"http://tribunal.example/zovran/xml/generico\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://tribunal.example/zovran/xml/dadoscontabeis "
        "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD\">\r\n"
        "  <Descritor>\r\n    <gen:AnoExercicio>2015</gen:AnoExercicio>\r\n"
        "    <gen:TipoDocumento>BALANCETE-ISOLADO-CONTA-CONTABIL</gen:TipoDocumento>\r\n"
        "    <gen:Entidade>1</gen:Entidade>\r\n    <gen:Municipio>6291</gen:Municipio>\r\n"
        "    <gen:DataCriacaoXML>2015-02-10</gen:DataCriacaoXML>\r\n    <gen:MesExercicio>1</gen:MesExercicio>\r\n"
        "  </Descritor>\r\n");
    long long lines = 0;
    QByteArray chunk;
    while (f.size() + chunk.size() < targetBytes) {
        const QByteArray conta = QByteArray::number(100000000 + lines % 899999999);
        chunk +=
            "  <MovimentoMensal>\r\n    <CodigoContabil>\r\n      <ContaContabil>" + conta +
            "</ContaContabil>\r\n      <EntidadeCtb>1</EntidadeCtb>\r\n    </CodigoContabil>\r\n"
            "    <MovimentoContabil>\r\n      <SaldoInicial>1234.56</SaldoInicial>\r\n      "
            "<NatInicial>D</NatInicial>\r\n"
            "      <MovimentoCredito>100.00</MovimentoCredito>\r\n      <MovimentoDebito>200.00</MovimentoDebito>\r\n"
            "      <SaldoFinal>1334.56</SaldoFinal>\r\n      <NatFinal>D</NatFinal>\r\n    </MovimentoContabil>\r\n"
            "  </MovimentoMensal>\r\n";
        ++lines;
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    f.write("</BalanceteContabilGeral>\r\n");
    return lines;
}

// Writes a cadastros file of about targetBytes whose records hold lists of records, nested depth
// deep; returns the number of records.
long long writeNested(const QString& path, qint64 targetBytes, int depth) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    f.write(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CadastrosContabeis "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:t ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD\">\r\n");
    QByteArray group;
    for (int i = 0; i < depth; ++i)
        group += "<ListaCadastros><Registro Tipo=\"01\"><Codigo>123</Codigo><Nome>um nome de cadastro</Nome>";
    for (int i = 0; i < depth; ++i) group += "</Registro></ListaCadastros>";
    group += "\r\n";
    long long records = 0;
    while (f.size() < targetBytes) {
        f.write(group);
        records += depth;
    }
    f.write("</CadastrosContabeis>\r\n");
    return records;
}

// The data view's table of a file: rows, time and peak, printed by the child that builds it.
int viewChild(const QStringList& args) {
    const QString name = args.value(0), file = args.value(1), location = args.value(2);
    const long long expected = args.value(3).toLongLong();
    bench::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    try {
        const report::Table table = xmledit::montaTabelaVisao(file, location);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (table.rowCount() != expected) {
            std::fprintf(stderr, "%s: %d rows, %lld expected\n", qPrintable(name), table.rowCount(), expected);
            return 1;
        }
        bench::report(name, table.rowCount(), seconds,
                      QStringLiteral("fileMiB=%1").arg(QFileInfo(file).size() / 1048576.0, 0, 'f', 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return 1;
    }
    return 0;
}

// Runs the view of a file in a child and passes its line on; *seconds gets the child's time.
bool benchView(const QString& name, const QString& file, const QString& location, long long expected,
               double* seconds = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {"--child", "view", name, file, location, QString::number(expected)});
    if (!p.waitForFinished(-1)) return false;
    const QByteArray out = p.readAllStandardOutput();
    std::fputs(out.constData(), stdout);
    std::fputs(p.readAllStandardError().constData(), stderr);
    std::fflush(stdout);
    if (seconds) {
        const qsizetype at = out.indexOf(" seconds=");
        *seconds = at < 0 ? 0 : out.mid(at + 9, out.indexOf(' ', at + 9) - at - 9).toDouble();
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int benchValidate(const bench::Options& o) {
    const qint64 mb = o.scale > 0 ? o.scale : (o.quick ? 2 : 100);
    const QString file = QDir(o.workDir).filePath(QStringLiteral("balancete-grande.xml"));
    const long long lines = writeTrialBalance(file, mb * 1024 * 1024);
    if (lines < 0) {
        std::fprintf(stderr, "validate: cannot write %s\n", qPrintable(file));
        return 1;
    }
    QString error;
    auto schema = xmlsafe::Schema::load(kXsd, kXsdFolder, &error);
    if (!schema) {
        std::fprintf(stderr, "validate: %s\n", qPrintable(error));
        return 1;
    }
    bench::resetPeakMemory();
    const double before = bench::currentMemoryMiB();
    QElapsedTimer t;
    t.start();
    const xmlsafe::ValidationResult r = xmlsafe::validateFile(file, *schema);
    const double ours = t.nsecsElapsed() / 1e9;
    if (!r.ok()) {
        std::fprintf(stderr, "validate: the generated file was refused: %s\n", qPrintable(r.firstMessage()));
        return 1;
    }
    const QString extra = QStringLiteral("fileMiB=%1 rssBeforeMiB=%2")
                              .arg(QFileInfo(file).size() / 1048576.0, 0, 'f', 1)
                              .arg(before, 0, 'f', 1);
    bench::report(QStringLiteral("validate.stream"), lines, ours, extra);

    {
        // The editor's validation: what the "Validar" button and zovran-cli validate run.
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        xmledit::ValidacaoPedido p;
        p.arquivo = file;
        p.pastaXsd = kXsdFolder;
        p.nomes = xmledit::standardLayoutNames(2015);
        bench::resetPeakMemory();
        t.restart();
        const xmledit::ValidacaoResultado v = xmledit::validaArquivo(p);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (v.estado != xmledit::ValidacaoResultado::Valido) {
            std::fprintf(stderr, "validate: the editor's validation refused the file: %s\n", qPrintable(v.mensagem));
            return 1;
        }
        bench::report(QStringLiteral("validate.editor"), lines, seconds);
    }

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        std::printf("validate.xmllint: not installed\n");
    } else {
        QProcess p;
        t.restart();
        p.start(xmllint, {"--stream", "--noout", "--nonet", "--schema", kXsd, file});
        p.waitForFinished(-1);
        const double theirs = t.nsecsElapsed() / 1e9;
        std::printf("validate.xmllint: rows=%lld seconds=%.3f exit=%d ratio=%.2f\n", lines, theirs, p.exitCode(),
                    theirs > 0 ? ours / theirs : 0.0);
    }
    if (!benchView(QStringLiteral("view.balancete"), file,
                   QStringLiteral("../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD"), 2 * lines))
        return 1;
    QFile::remove(file);

    // Nested records: the same depth at N and 2N bytes.
    const QString nested = QDir(o.workDir).filePath(QStringLiteral("cadastros-aninhados.xml"));
    double seconds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const long long records = writeNested(nested, (i + 1) * mb * 1024 * 1024 / 4, 100);
        if (records < 0 || !benchView(QStringLiteral("view.nested.%1N").arg(i + 1), nested,
                                      QStringLiteral("ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"), records, &seconds[i]))
            return 1;
    }
    std::printf("view.nested: 2N/N=%.2f\n", seconds[0] > 0 ? seconds[1] / seconds[0] : 0.0);
    QFile::remove(nested);
    return 0;
}

}  // namespace

ZOVRAN_BENCH("validate", benchValidate);
ZOVRAN_BENCH_CHILD("view", viewChild);
