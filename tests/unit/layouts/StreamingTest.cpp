// A document streamed into the delivered file while it grows: the same bytes as its whole text
// handed to the writer as a list of lines, the finished records released on the way, and a stream
// that is abandoned or fails leaves an earlier file as it was and no file of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "support/FileSizeLimit.h"
#include "LayoutTestSupport.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/xml/GravaXml.h"

namespace zovran::layouts::test {
namespace {

namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;
namespace UC = UContasContabeis;
namespace FI = ZOVRAN_FUNDOS_INVESTIMENTO_2015_A;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Texts the writer has work on: decimal commas, characters outside ISO-8859-1 (references) and
// outside Windows-1252 ("?"), control characters (dropped by the model), markup-like text.
const QString kTexts[] = {
    QStringLiteral("1,5"),
    QString::fromUtf8("Aquisição € — “x” 😀 Ω"),
    QStringLiteral("a\x01"
                   "b\x1f"
                   "c\td"),
    QStringLiteral("<![CDATA[ 2,75 ]]> & <x/>"),
    QStringLiteral("1.234,56 e a, b"),
};
QString sample(int i) { return kTexts[i % std::size(kTexts)] + QString::number(i); }

// A document builder: fills the document, marking its record lists streamed when `stream` is set,
// and calls `added` after each record.
using Builder = std::function<void(Document&, bool stream, const std::function<void(const NodeList&)>& added)>;

void contasCorrentes(Document& doc, bool stream, const std::function<void(const NodeList&)>& added) {
    auto root = CC::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCORRENTES_2015_A"));
    auto d = root.Descritor();
    d.setAnoExercicio(QStringLiteral("2015"));
    d.setTipoDocumento(sample(1));
    d.setMesExercicio(14);
    auto cc = root.ContasCorrentes().Add();
    auto emissoes = cc.EmissaoEmpenho();
    if (stream) emissoes.Stream();
    for (int i = 0; i < 4; ++i) {
        auto r = emissoes.Add();
        r.EntidadeOrcamentaria().setOrgao(i);
        r.setFuncao(sample(i));
        r.Credor().CNPJ().setNumero(sample(i + 1));
        r.setRegimeDespesa(sample(i + 2));
        added(emissoes);
    }
    auto cronogramas = cc.CronogramaTransferenciasFinanceiras();
    if (stream) cronogramas.Stream();
    for (int i = 0; i < 3; ++i) {
        auto r = cronogramas.Add();
        r.setEntidade(1);
        r.setOrgaoConcessor(i);
        r.setOrgaoRecebedor(-i);
        r.setFonteRecursos(sample(i + 3));
        added(cronogramas);
    }
    // A last kind that is not streamed: its record waits for the end.
    cc.ReforcoEmpenho().Add().setContaContabil(sample(4));
}

void contaContabil(Document& doc, bool stream, const std::function<void(const NodeList&)>& added) {
    auto root = UC::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCONTABEIS_13_2015_A"));
    auto d = root.Descritor();
    d.setAnoExercicio(QStringLiteral("2015"));
    d.setTipoDocumento(sample(2));
    d.setMesExercicio(13);
    auto linhas = root.MovimentoMensal();
    if (stream) linhas.Stream();
    for (int i = 0; i < 6; ++i) {
        auto l = linhas.Add();
        l.addChild("CodigoContabil");
        l.addChild("MovimentoContabil");
        l.CodigoContabil().setContaContabil(sample(i));
        l.MovimentoContabil().setSaldoInicial(QStringLiteral("1%1,0%1").arg(i));
        l.MovimentoContabil().setNatInicial(QStringLiteral("D"));
        added(linhas);
    }
}

// Every list of the root streamed at once (streamLists).
void fundos(Document& doc, bool stream, const std::function<void(const NodeList&)>& added) {
    auto root = FI::newDocument(doc, QStringLiteral("ZOVRAN_FUNDOS_INVESTIMENTO_2015_A"));
    root.Descritor().setMesExercicio(6);
    if (stream) streamLists(root);
    for (int i = 0; i < 4; ++i) {
        auto r = root.FundoInvestimento().Add();
        r.setCodigo(std::uint32_t(i));
        r.setResgate(QStringLiteral("%1,50").arg(i));
        added(root.FundoInvestimento());
    }
}

// A bare document: a header, a list of items with a list of their own inside, a trailer after the
// list, an empty element and text beside elements.
void bare(Document& doc, bool stream, const std::function<void(const NodeList&)>& added) {
    TXMLNode root = doc.bindRoot("R", TXMLNode::typeInfo());
    root.setAttribute("xmlns", QStringLiteral("http://tribunal.example/zovran/xml/conciliacoes "));
    // A list of the root flushed while the root holds nothing yet: nothing can go, not even the root.
    NodeList notas(root, "Nota", TXMLNode::typeInfo());
    if (stream) {
        notas.Stream();
        notas.Flush();
    }
    root.childNode("Cabecalho").setText(sample(0));
    root.childNode("Vazio");
    NodeList itens(root.childNode("Lista"), "Item", TXMLNode::typeInfo());
    if (stream) itens.Stream();
    for (int i = 0; i < 5; ++i) {
        TXMLNode item = itens.addItem();
        item.writeText("Valor", sample(i));
        NodeList partes(item, "Parte", TXMLNode::typeInfo());
        if (stream) partes.Stream();
        for (int k = 0; k < i; ++k) {
            partes.addItem().setAttribute("n", QString::number(k) + QStringLiteral(",5"));
            added(partes);
        }
        item.writeText("Fim", QStringLiteral("x"));
        added(itens);
    }
    root.childNode("Rodape").writeText("Total", QStringLiteral("9,99"));
    pugi::xml_node mixed = root.element().append_child("Misto");
    mixed.append_child(pugi::node_pcdata).set_value("antes");
    mixed.append_child("Dentro");
    notas.addItem().setText(QStringLiteral("1,5"));
    added(notas);
}

// A list flushed before anything exists, and no record streamed afterwards.
void flushedEarly(Document& doc, bool stream, const std::function<void(const NodeList&)>&) {
    TXMLNode root = doc.bindRoot("R", TXMLNode::typeInfo());
    NodeList itens(root, "Item", TXMLNode::typeInfo());
    if (stream) {
        itens.Stream();
        itens.Flush();
    }
    root.childNode("Cabecalho").setText(QStringLiteral("1,5"));
}

struct DocumentCase {
    const char* name;
    Builder build;
    const char* suffix;
};
const DocumentCase kDocuments[] = {
    {"contas-correntes, final closing", contasCorrentes, "_14"},
    {"contas-correntes, partial closing", contasCorrentes, "_13"},
    {"contas-correntes, ordinary month", contasCorrentes, ""},
    {"conta contabil, partial closing", contaContabil, "_13"},
    {"conta contabil, final closing", contaContabil, "_14"},
    {"fund movements, every list of the root", fundos, ""},
    {"bare document", bare, ""},
    {"flushed before it holds anything", flushedEarly, ""},
};

class Streaming : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList recorded;
    void SetUp() override {
        xml::setRecentFilesHook([this](const QString& f) { recorded << f; });
    }
    void TearDown() override { xml::setRecentFilesHook({}); }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(Streaming, GivesTheBytesOfTheWholeDocumentsLines) {
    // Released after each record, or only by an explicit flush after each record.
    for (const bool flushing : {false, true}) {
        for (const DocumentCase& c : kDocuments) {
            SCOPED_TRACE(std::string(c.name) + (flushing ? ", flushed" : ", released on add"));
            Document whole;
            c.build(whole, false, [](const NodeList&) {});
            const QByteArray expected = xml::textoArquivoXml(documentLines(whole), QString::fromLatin1(c.suffix));

            const QString path = dir.filePath(QStringLiteral("STREAMED.XML"));
            Document doc;
            xml::ArquivoXml arquivo(path, QString::fromLatin1(c.suffix));
            doc.streamTo(arquivo);
            int held = 0;
            c.build(doc, true, [&](const NodeList& list) {
                if (flushing) list.Flush();
                held = std::max(held, list.Count());
            });
            gravaDocumento(doc, arquivo);
            EXPECT_EQ(readFile(path), expected);
            // A list never held more than the record being filled (and, flushed, not even that).
            EXPECT_LE(held, flushing ? 0 : 1);
        }
    }
    EXPECT_EQ(filesInDir(), QStringList{"STREAMED.XML"});
}

TEST_F(Streaming, AStreamedDocumentIsValidAgainstItsSchema) {
    const QString path = dir.filePath(QStringLiteral("CC.XML"));
    Document doc;
    xml::ArquivoXml arquivo(path, QString());
    doc.streamTo(arquivo);
    auto root = CC::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCORRENTES_2015_A"));
    fillEveryMember(root.Descritor(), 0);
    auto list = root.ContasCorrentes().Add().EmissaoEmpenho();
    list.Stream();
    for (int i = 0; i < 3; ++i) fillEveryMember(list.Add(), i);
    gravaDocumento(doc, arquivo);
    EXPECT_TRUE(validatesAgainst(readFile(path), QStringLiteral("dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD")));
    EXPECT_EQ(recorded, QStringList{path});
}

// Builds a contas-correntes document of some megabytes streamed into the file.
void largeDocument(Document& doc, xml::ArquivoXml& arquivo) {
    doc.streamTo(arquivo);
    auto root = CC::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCORRENTES_2015_A"));
    root.Descritor().setMesExercicio(6);
    auto list = root.ContasCorrentes().Add().EmissaoEmpenho();
    list.Stream();
    for (int i = 0; i < 40000; ++i) {
        auto r = list.Add();
        r.setFuncao(sample(i));
        r.setRegimeDespesa(sample(i + 1));
    }
}

TEST_F(Streaming, AnAbandonedStreamLeavesTheEarlierFile) {
    const QString path = dir.filePath(QStringLiteral("ZOVRAN.XML"));
    writeFile(path, "anterior");
    {
        Document doc;
        xml::ArquivoXml arquivo(path, QStringLiteral("_14"));
        largeDocument(doc, arquivo);  // more than the writer buffers: part of it is in the temporary file
        // Cancelled: the file goes out of scope unfinished.
    }
    EXPECT_EQ(readFile(path), QByteArray("anterior"));
    EXPECT_EQ(filesInDir(), QStringList{"ZOVRAN.XML"});

    Document doc;
    xml::ArquivoXml arquivo(path, QString());
    largeDocument(doc, arquivo);
    arquivo.abandon();
    EXPECT_THROW(gravaDocumento(doc, arquivo), xml::FileCreateError);
    EXPECT_EQ(readFile(path), QByteArray("anterior"));
    EXPECT_EQ(filesInDir(), QStringList{"ZOVRAN.XML"});
    EXPECT_TRUE(recorded.isEmpty());
}

TEST_F(Streaming, AFailedWriteLeavesNoTruncatedFile) {
    // The file-size limit stands in for a full disk: the write fails half-way.
    const QString path = dir.filePath(QStringLiteral("ZOVRAN.XML"));
    writeFile(path, "anterior");
    bool threw = false;
    {
        zovran::test::FileSizeLimit limit(512 * 1024);
        ASSERT_TRUE(limit.ok());
        try {
            Document doc;
            xml::ArquivoXml arquivo(path, QString());
            largeDocument(doc, arquivo);
            gravaDocumento(doc, arquivo);
        } catch (const xml::FileCreateError& e) {
            threw = true;
            // The system's reason, not a stream's.
            EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + path +
                                       ". O arquivo passou do tamanho máximo que o sistema permite gravar.");
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(readFile(path), QByteArray("anterior"));
    EXPECT_EQ(filesInDir(), QStringList{"ZOVRAN.XML"});

    // A folder that is a file: nothing can be created; reported when the document is delivered.
    const QString inFile = dir.filePath(QStringLiteral("ZOVRAN.XML/SUB.XML"));
    try {
        Document doc;
        xml::ArquivoXml arquivo(inFile, QString());
        largeDocument(doc, arquivo);
        gravaDocumento(doc, arquivo);
        ADD_FAILURE() << "no error";
    } catch (const xml::FileCreateError& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + inFile + ". O caminho " + path +
                                   " passa por um arquivo que não é uma pasta.");
    }
    EXPECT_EQ(readFile(path), QByteArray("anterior"));
    EXPECT_EQ(filesInDir(), QStringList{"ZOVRAN.XML"});
    EXPECT_TRUE(recorded.isEmpty());
}

TEST(StreamingDocument, TheWholeTextOfAStreamingDocumentComesOnlyFromItsStream) {
    struct Lines : xml::LineSink {
        QStringList lines;
        void line(QStringView l) override { lines << l.toString(); }
    } one, other;
    Document doc;
    doc.streamTo(one);
    bare(doc, true, [](const NodeList&) {});
    EXPECT_THROW(writeDocumentLines(doc, other), std::logic_error);
    EXPECT_THROW(doc.streamTo(other), std::logic_error);
    doc.endStream();
    Document whole;
    bare(whole, false, [](const NodeList&) {});
    EXPECT_EQ(one.lines, documentLines(whole));
    EXPECT_TRUE(other.lines.isEmpty());
}

}  // namespace
}  // namespace zovran::layouts::test
