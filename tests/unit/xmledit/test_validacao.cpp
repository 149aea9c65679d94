// Schema choice and the validation outcome of layout files against the fixture XSD folder,
// through the real libxml2 validator; messages read from the recording sink.
#include "core/xmledit/ValidacaoXml.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::xmledit;

namespace {

const QString kFix = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit");
// This and the next path are built from kFix, so they must stay below it to be initialised after
// it.
const QString kXsd = kFix + "/xsd";
const QString kBalancete = kFix + "/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Builds a request with the fixture folder and the layout names of 2015. The pick is what the
// dialog for locating a schema answers; left out, it is empty, as when the user cancels. The
// lambda captures it by value because it is called after this function has returned.
ValidacaoPedido pedido(const QString& file, QString pick = {})
{
    ValidacaoPedido p;
    p.arquivo = file;
    p.pastaXsd = kXsd;
    p.nomes = standardLayoutNames(2015);
    p.localizaXsd = [pick] { return pick; };
    return p;
}

} // namespace

// A location with CONTASCORRENTES_14 also contains CONTASCORRENTES, so the longer key has to be
// tried before the shorter one or the final closing would get the monthly schema. The rows also
// show that case is ignored, that text before the path does no harm, and that the folder comes
// from the table even when the location names none.
TEST(Reconhecimento, FirstKeyOfTheTableWins)
{
    const struct { const char* location; const char* variable; const char* folder; } cases[] = {
        {"../dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD", "LAYOUT_CONTASCORRENTES_14", "dadoscontabeis"},
        {"../dadoscontabeis/zovran_contascorrentes_2015_a.xsd", "LAYOUT_CONTASCORRENTES", "dadoscontabeis"},
        {"x ../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", "LAYOUT_CONTASCONTABEIS_13", "dadoscontabeis"},
        {"ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD", "LAYOUT_CADASTROSCONTABEIS", "cadcontabeis"},
        {"ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.XSD", "LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO", "fundosinvestimento"},
        {"ZOVRAN_BALANCOS_2016_A.XSD", "LAYOUT_BALANCOS", "balancos"},
        {"ZOVRAN_LOA_ATUALIZADA_2015_A.XSD", "LAYOUT_LOA_ATUALIZADA", "pecasplanejamento"},
    };
    for (const auto& c : cases) {
        const auto k = recognise(c.location);
        ASSERT_TRUE(k) << c.location;
        EXPECT_EQ(k->variable, c.variable) << c.location;
        EXPECT_EQ(k->folder, c.folder) << c.location;
    }
    EXPECT_FALSE(recognise("http://example/outra.xsd"));
    // The year in a layout name is not simply the one asked for: 2013 gives the 2014 trial balance
    // and 2015 gives the 2016 balance sheets.
    EXPECT_EQ(standardLayoutNames(2013).value("LAYOUT_CONTASCONTABEIS"), "ZOVRAN_CONTASCONTABEIS_2014_A");
    EXPECT_EQ(standardLayoutNames(2015).value("LAYOUT_BALANCOS"), "ZOVRAN_BALANCOS_2016_A");
}

// The schema of a location: from the folder by the table, the location itself only inside it.
TEST(Reconhecimento, SchemaChosenOnlyFromTheXsdFolder)
{
    QTemporaryDir dir;
    // This schema really exists, so when the choice falls on the folder's one it is not because
    // the other could not be found.
    const QString outside = writeTemp(dir, "ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "<xs:schema/>");
    const QString xml = dir.filePath("f.xml");
    const QString base = QFileInfo(kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD").canonicalFilePath();
    const QString c13 = QFileInfo(kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD").canonicalFilePath();
    const auto names = standardLayoutNames(2015);
    // The path means something different for each kind: the schema to use for Found, the place
    // where it was expected for Missing, or the location itself when no key matches it, and
    // nothing for None.
    const struct { QString location; SchemaChoice::Kind kind; QString path; } cases[] = {
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD", SchemaChoice::Found, base},
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", SchemaChoice::Found, c13},
        // the layout year of the exercise decides, not that of the file
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2019_A.XSD", SchemaChoice::Found, base},
        // an existing schema outside the folder is never taken; the table gives the folder's one
        {outside, SchemaChoice::Found, base},
        {"http://evil.example/ZOVRAN_CONTASCONTABEIS_2015_A.XSD", SchemaChoice::Found, base},
        // the folder has no schema for this layout
        {"ZOVRAN_PRECATORIOS_2015_A.XSD", SchemaChoice::Missing, QDir(kXsd).filePath("precatorios/ZOVRAN_PRECATORIOS_2015_A.XSD")},
        {"sem-chave.xsd", SchemaChoice::Missing, "sem-chave.xsd"},
        {"", SchemaChoice::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        const SchemaChoice s = chooseSchema(c.location, xml, kXsd, names);
        EXPECT_EQ(s.kind, c.kind);
        // Found paths are compared in canonical form, so a different spelling of the same file is
        // accepted. A missing file has no canonical path, Qt returns an empty one, and so the
        // other kinds are compared as they are.
        EXPECT_EQ(c.kind == SchemaChoice::Found ? QFileInfo(s.path).canonicalFilePath() : s.path, c.path);
    }
}

// Each case changes one thing in the valid trial balance, or uses a short broken text, and checks
// the state, the messages in their order and the line reported.
TEST(Validacao, OutcomesAndMessages)
{
    QTemporaryDir dir;
    const QByteArray good = readAll(kBalancete);
    QByteArray comma = good;
    comma.replace("<MovimentoDebito>300.50</MovimentoDebito>", "<MovimentoDebito>1,50</MovimentoDebito>");
    QByteArray noLocation = good;
    noLocation.replace(QByteArray(" xsi:schemaLocation=\"http://tribunal.example/zovran/xml/dadoscontabeis "
                                  "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD\""),
                       "");
    // The replacement depends on the exact spelling of the attribute in the fixture; if it found
    // nothing, the case below would be testing a valid file.
    ASSERT_NE(noLocation, good);
    QByteArray missing = good;
    missing.replace("ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "ZOVRAN_PRECATORIOS_2015_A.XSD");
    const QByteArray doctype = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]>\r\n<a>&e;</a>\r\n";
    const QByteArray broken = "<?xml version=\"1.0\"?>\r\n<a>\r\n<b></a>\r\n";

    // A line of 0 means that no position is checked. The missing schema appears twice: with the
    // dialog cancelled only the form is checked, and with a schema picked the file is validated in
    // full and is Valido.
    const struct {
        const char* name;
        QByteArray bytes;
        QString pick;
        ValidacaoResultado::Estado estado;
        QStringList messages; // pieces expected, one per message box, in order
        int linha;
    } cases[] = {
        {"valid", good, {}, ValidacaoResultado::Valido, {"Arquivo validado!"}, 0},
        {"comma in amount", comma, {}, ValidacaoResultado::Invalido,
         {"Arquivo inválido! \rLINHA:21\rCARACTER NA POSIÇÃO:-2\rCAUSA DO ERRO:"}, 21},
        {"no schema location", noLocation, {}, ValidacaoResultado::SoForma, {mensagemSemEsquema()}, 0},
        {"schema missing, dialog cancelled", missing, {}, ValidacaoResultado::SoForma,
         {"Localize o arquivo " + QDir(kXsd).filePath("precatorios/ZOVRAN_PRECATORIOS_2015_A.XSD"), mensagemSemEsquema()}, 0},
        {"schema missing, one picked", missing, kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD",
         ValidacaoResultado::Valido, {"Localize o arquivo ", "Arquivo validado!"}, 0},
        {"doctype", doctype, {}, ValidacaoResultado::Invalido, {"DOCTYPE"}, 2},
        {"not well formed", broken, {}, ValidacaoResultado::Invalido, {"LINHA:3\rCARACTER NA POSIÇÃO:"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeTemp(dir, "arquivo.xml", c.bytes);
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        const ValidacaoResultado r = validaArquivo(pedido(file, c.pick));
        EXPECT_EQ(r.estado, c.estado) << r.mensagem.toStdString();
        const QStringList texts = sink.texts();
        // Must stop the test when the counts differ, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(texts.size(), c.messages.size()) << texts.join(" / ").toStdString();
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].contains(c.messages[i])) << texts[i].toStdString();
        if (c.linha > 0) {
            EXPECT_EQ(r.linha, c.linha);
            EXPECT_EQ(r.selLinha, c.linha - 1);
            EXPECT_EQ(r.selColuna, r.coluna - 3);
        }
        // A valid file or one checked for form ends with an information icon, but the request to
        // locate the schema is a warning in both. For an invalid file every message is a warning.
        for (const auto& m : sink.messages())
            EXPECT_EQ(m.icon, c.estado == ValidacaoResultado::Valido || c.estado == ValidacaoResultado::SoForma
                                  ? (m.text.startsWith("Localize") ? msg::Icon::Warning : msg::Icon::Info)
                                  : msg::Icon::Warning);
    }
}

// The text must end with the source line itself, without its line break, so that the user sees the
// wrong value where it stands.
TEST(Validacao, CauseNamesTheValueAndTheSourceLine)
{
    QTemporaryDir dir;
    QByteArray comma = readAll(kBalancete);
    comma.replace("<MovimentoDebito>300.50</MovimentoDebito>", "<MovimentoDebito>1,50</MovimentoDebito>");
    const QString file = writeTemp(dir, "a.xml", comma);
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    const ValidacaoResultado r = validaArquivo(pedido(file));
    ASSERT_EQ(sink.texts().size(), 1);
    const QString text = sink.texts().first();
    EXPECT_TRUE(text.contains("'1,50'")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("<MovimentoDebito>1,50</MovimentoDebito>")) << text.toStdString();
}

// An empty path and a path to no file are treated alike. Both calls share one sink, so the message
// must be there twice, once for each.
TEST(Validacao, NoFile)
{
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    EXPECT_EQ(validaArquivo(pedido("")).estado, ValidacaoResultado::SemArquivo);
    EXPECT_EQ(validaArquivo(pedido("/nonexistent/a.xml")).estado, ValidacaoResultado::SemArquivo);
    EXPECT_EQ(sink.texts(), QStringList({"Informe qual xml você deseja validar!", "Informe qual xml você deseja validar!"}));
}

// The namespace is looked for in the text, line by line, not through the parser. That is why an
// upper-case XMLNS is accepted, why xmlns:b is not taken for the default one, and why the last
// line is left out.
TEST(Validacao, NamespaceFromTheFileText)
{
    QTemporaryDir dir;
    const struct { QByteArray text; QString ns; } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<R xmlns=\"urn:a\" xmlns:b=\"urn:b\">\r\n</R>\r\n", "urn:a"},
        {"<R xmlns=\"urn:a\"></R>", ""},                    // a one-line file: its line is never examined
        {"<?xml version=\"1.0\"?>\r\n<R>\r\n<S xmlns=\"urn:last\"/>", ""}, // the last line never
        {"<R XMLNS=\"urn:up\">\r\n</R>\r\n", "urn:up"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNamespace(writeTemp(dir, "n.xml", c.text)), c.ns) << c.text.toStdString();
}

// The schema reference read by streaming up to the root agrees with the one read from the tree, for
// every form of the root's attributes; a DOCTYPE gives none and its entity is never read.
TEST(Reconhecimento, SchemaReferenceOfFileReadsOnlyTheRoot)
{
    QTemporaryDir dir;
    const char* xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"namespace and location", QByteArray("<a ") + xsi + " xsi:schemaLocation=\"http://x/ns  ../d/L.XSD\"/>",
         "../d/L.XSD"},
        {"location alone", QByteArray("<a ") + xsi + " xsi:schemaLocation=\"L.XSD\"/>", "L.XSD"},
        {"no-namespace location", QByteArray("<a ") + xsi + " xsi:noNamespaceSchemaLocation=\"N.XSD\"/>", "N.XSD"},
        {"attribute of another namespace", "<a xmlns:o=\"urn:o\" o:schemaLocation=\"X.XSD\"/>", ""},
        {"no attributes", "<?xml version=\"1.0\"?>\n<!-- c -->\n<a><b/></a>", ""},
        {"doctype", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]><a>&e;</a>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeTemp(dir, "r.xml", c.bytes);
        // The file is read again by its path, apart from the tree below, so both readers start
        // from the same bytes.
        EXPECT_EQ(schemaReferenceOfFile(file), c.expected);
        // The DOCTYPE case is checked with the streaming reader alone; for the others the tree
        // must give the same reference.
        if (!QByteArray(c.name).startsWith("doctype"))
            EXPECT_EQ(schemaReference(xmlsafe::parseFileSafe(file)), c.expected);
    }
    // A file that does not exist gives an empty reference, just like a root without the attribute;
    // the caller gets no exception.
    EXPECT_EQ(schemaReferenceOfFile(dir.filePath("none.xml")), QString());
}
