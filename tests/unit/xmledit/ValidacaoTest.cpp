// Schema choice and the validation outcome of layout files against the fixture XSD folder,
// through the real libxml2 validator; messages read from the recording sink.
#include "core/xmledit/ErroXml.h"
#include "core/xmledit/ValidacaoXml.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::xmledit;

namespace {

// The three constants build on one another, and within one source file they are initialised from
// top to bottom, so their order matters.
const QString kFix = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit");
const QString kXsd = kFix + "/xsd";
const QString kBalancete = kFix + "/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml";

// EXPECT_TRUE records a failed open but does not stop, so the caller then goes on with empty
// bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Opening with WriteOnly truncates, so loops can reuse one name for every case. The file is closed
// on return, which puts all bytes on disk before the path is used.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Builds a request against the fixture schemas with the 2015 layouts. The callback takes the place
// of the dialog that asks for a schema: an empty pick means cancelled. It holds pick by value
// because it outlives this call.
ValidacaoPedido pedido(const QString& file, QString pick = {}) {
    ValidacaoPedido p;
    p.arquivo = file;
    p.pastaXsd = kXsd;
    p.nomes = standardLayoutNames(2015);
    p.localizaXsd = [pick] { return pick; };
    return p;
}

}  // namespace

TEST(Reconhecimento, FirstKeyOfTheTableWins) {
    // "CONTASCORRENTES_14" also contains "CONTASCORRENTES", so the longer key has to be tried
    // first. Case does not matter, and the folder comes from the table even when the location
    // names none.
    const struct {
        const char* location;
        const char* variable;
        const char* folder;
    } cases[] = {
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
        // Must stop the test, because k is dereferenced below.
        ASSERT_TRUE(k) << c.location;
        EXPECT_EQ(k->variable, c.variable) << c.location;
        EXPECT_EQ(k->folder, c.folder) << c.location;
    }
    EXPECT_FALSE(recognise("http://example/outra.xsd"));
    // The year in a name is not simply the one asked for: 2013 gives the 2014 layout, and for 2015
    // the balance sheets already use 2016.
    EXPECT_EQ(standardLayoutNames(2013).value("LAYOUT_CONTASCONTABEIS"), "ZOVRAN_CONTASCONTABEIS_2014_A");
    EXPECT_EQ(standardLayoutNames(2015).value("LAYOUT_BALANCOS"), "ZOVRAN_BALANCOS_2016_A");
}

// The schema of a location: from the folder by the table, the location itself only inside it.
TEST(Reconhecimento, SchemaChosenOnlyFromTheXsdFolder) {
    QTemporaryDir dir;
    // A real file with exactly the right name but in another folder, so the choice cannot be
    // explained by the file being absent.
    const QString outside = writeTemp(dir, "ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "<xs:schema/>");
    const QString xml = dir.filePath("f.xml");
    const QString base = QFileInfo(kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD").canonicalFilePath();
    const QString c13 = QFileInfo(kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD").canonicalFilePath();
    const auto names = standardLayoutNames(2015);
    // When the table knows the layout, a missing schema is reported with the path it should have
    // in the folder, which the user is then asked to find. Without a key the location itself is
    // reported.
    const struct {
        QString location;
        SchemaChoice::Kind kind;
        QString path;
    } cases[] = {
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD", SchemaChoice::Found, base},
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", SchemaChoice::Found, c13},
        // the layout year of the exercise decides, not that of the file
        {"../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2019_A.XSD", SchemaChoice::Found, base},
        // an existing schema outside the folder is never taken; the table gives the folder's one
        {outside, SchemaChoice::Found, base},
        {"http://evil.example/ZOVRAN_CONTASCONTABEIS_2015_A.XSD", SchemaChoice::Found, base},
        // the folder has no schema for this layout
        {"ZOVRAN_PRECATORIOS_2015_A.XSD", SchemaChoice::Missing,
         QDir(kXsd).filePath("precatorios/ZOVRAN_PRECATORIOS_2015_A.XSD")},
        {"sem-chave.xsd", SchemaChoice::Missing, "sem-chave.xsd"},
        {"", SchemaChoice::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        const SchemaChoice s = chooseSchema(c.location, xml, kXsd, names);
        EXPECT_EQ(s.kind, c.kind);
        // Found paths are compared in canonical form, so different spellings of one file are
        // equal. A missing file has no canonical path, it would come out empty, and is compared as
        // text.
        EXPECT_EQ(c.kind == SchemaChoice::Found ? QFileInfo(s.path).canonicalFilePath() : s.path, c.path);
    }
}

TEST(Validacao, OutcomesAndMessages) {
    QTemporaryDir dir;
    const QByteArray good = readAll(kBalancete);
    QByteArray comma = good;
    // A decimal comma is well-formed XML but no valid amount, so only the schema check can reject
    // it.
    comma.replace("<MovimentoDebito>300.50</MovimentoDebito>", "<MovimentoDebito>1,50</MovimentoDebito>");
    QByteArray noLocation = good;
    noLocation.replace(QByteArray(" xsi:schemaLocation=\"http://tribunal.example/zovran/xml/dadoscontabeis "
                                  "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD\""),
                       "");
    // replace leaves the bytes alone when the text is not found; this stops the test if the
    // fixture changes and the attribute is no longer removed.
    ASSERT_NE(noLocation, good);
    QByteArray missing = good;
    // The fixture folder has no schema for this layout, which leads to the question for its
    // location.
    missing.replace("ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "ZOVRAN_PRECATORIOS_2015_A.XSD");
    QByteArray brokenMissing = missing;
    // The changed end tag no longer matches its start tag, so the file is both broken and without
    // a schema.
    brokenMissing.replace("</BalanceteContabilGeral>", "</BalanceteContabil>");
    const QByteArray doctype =
        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]>\r\n<a>&e;</a>\r\n";
    const QByteArray broken = "<?xml version=\"1.0\"?>\r\n<a>\r\n<b></a>\r\n";

    const struct {
        const char* name;
        QByteArray bytes;
        QString pick;
        ValidacaoResultado::Estado estado;
        QStringList messages;  // pieces expected, one per message box, in order
        // Zero means that the position is not checked for this case, not that the result has no
        // line.
        int linha;
    } cases[] = {
        {"valid", good, {}, ValidacaoResultado::Valido, {"Arquivo validado!"}, 0},
        // a schema error has a line and no column: no position is shown
        {"comma in amount",
         comma,
         {},
         ValidacaoResultado::Invalido,
         {"Arquivo inválido! \rLINHA:21\rCAUSA DO ERRO:"},
         21},
        {"no schema location", noLocation, {}, ValidacaoResultado::SoForma, {mensagemSemEsquema()}, 0},
        {"schema missing, dialog cancelled",
         missing,
         {},
         ValidacaoResultado::SoForma,
         {"Localize o arquivo " + QDir(kXsd).filePath("precatorios/ZOVRAN_PRECATORIOS_2015_A.XSD"),
          mensagemSemEsquema()},
         0},
        {"schema missing, one picked",
         missing,
         kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD",
         ValidacaoResultado::Valido,
         {"Localize o arquivo ", "Arquivo validado!"},
         0},
        // a broken file is told so; the user is not asked for its missing schema first
        {"not well formed, schema missing",
         brokenMissing,
         {},
         ValidacaoResultado::Invalido,
         {"Arquivo inválido! \rLINHA:"},
         0},
        {"doctype", doctype, {}, ValidacaoResultado::Invalido, {"DOCTYPE"}, 2},
        {"not well formed", broken, {}, ValidacaoResultado::Invalido, {"LINHA:3\rCARACTER NA POSIÇÃO:"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeTemp(dir, "arquivo.xml", c.bytes);
        // A new sink for each case keeps the messages apart, so their number and order can be
        // checked.
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        const ValidacaoResultado r = validaArquivo(pedido(file, c.pick));
        EXPECT_EQ(r.estado, c.estado) << r.mensagem.toStdString();
        const QStringList texts = sink.texts();
        // Both lists are indexed together below, so a different number of messages must end the
        // test here.
        ASSERT_EQ(texts.size(), c.messages.size()) << texts.join(" / ").toStdString();
        for (int i = 0; i < texts.size(); ++i) EXPECT_TRUE(texts[i].contains(c.messages[i])) << texts[i].toStdString();
        if (c.linha > 0) {
            EXPECT_EQ(r.linha, c.linha);
            EXPECT_EQ(r.selLinha, c.linha - 1);
            EXPECT_EQ(r.selColuna, r.coluna > 3 ? r.coluna - 3 : 1);
        }
        // A position that the validator did not give must not show up as zero or as a negative
        // number.
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains("LINHA:0") || t.contains("POSIÇÃO:-") || t.contains("POSIÇÃO:0"))
                << t.toStdString();
        // The request to locate a schema is a warning even when the outcome is good; the closing
        // message of a valid or form-only check is plain information.
        for (const auto& m : sink.messages())
            EXPECT_EQ(m.icon, c.estado == ValidacaoResultado::Valido || c.estado == ValidacaoResultado::SoForma
                                  ? (m.text.startsWith("Localize") ? msg::Icon::Warning : msg::Icon::Info)
                                  : msg::Icon::Warning);
    }
}

TEST(Validacao, CauseNamesTheValueAndTheSourceLine) {
    QTemporaryDir dir;
    QByteArray comma = readAll(kBalancete);
    comma.replace("<MovimentoDebito>300.50</MovimentoDebito>", "<MovimentoDebito>1,50</MovimentoDebito>");
    const QString file = writeTemp(dir, "a.xml", comma);
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    const ValidacaoResultado r = validaArquivo(pedido(file));
    ASSERT_EQ(sink.texts().size(), 1);
    // The message must carry the rejected value as well as the source line it stands in, so the
    // user can find the amount without counting lines.
    const QString text = sink.texts().first();
    EXPECT_TRUE(text.contains("'1,50'")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("<MovimentoDebito>1,50</MovimentoDebito>")) << text.toStdString();
}

TEST(Validacao, NoFile) {
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    // An empty path and a path that does not exist end the same way, with one message each; the
    // sink collects both calls.
    EXPECT_EQ(validaArquivo(pedido("")).estado, ValidacaoResultado::SemArquivo);
    EXPECT_EQ(validaArquivo(pedido("/nonexistent/a.xml")).estado, ValidacaoResultado::SemArquivo);
    EXPECT_EQ(sink.texts(),
              QStringList({"Informe qual xml você deseja validar!", "Informe qual xml você deseja validar!"}));
}

TEST(Validacao, NamespaceFromTheFileText) {
    QTemporaryDir dir;
    // The file is searched as text, line by line, and not parsed: XMLNS in capitals is accepted,
    // although XML itself is case-sensitive. The default namespace is wanted, not the prefixed
    // urn:b.
    const struct {
        QByteArray text;
        QString ns;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<R xmlns=\"urn:a\" xmlns:b=\"urn:b\">\r\n</R>\r\n", "urn:a"},
        {"<R xmlns=\"urn:a\"></R>", ""},  // a one-line file: its line is never examined
        {"<?xml version=\"1.0\"?>\r\n<R>\r\n<S xmlns=\"urn:last\"/>", ""},  // the last line never
        {"<R XMLNS=\"urn:up\">\r\n</R>\r\n", "urn:up"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileNamespace(writeTemp(dir, "n.xml", c.text)), c.ns) << c.text.toStdString();
}

// The schema reference read by streaming up to the root agrees with the one read from the tree, for
// every form of the root's attributes; a DOCTYPE gives none and its entity is never read.
TEST(Reconhecimento, SchemaReferenceOfFileReadsOnlyTheRoot) {
    QTemporaryDir dir;
    // The prefix must be bound to this namespace for the attribute to count; the row with urn:o
    // has the same local name and gives nothing.
    const char* xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const struct {
        const char* name;
        QByteArray bytes;
        // schemaLocation holds a namespace followed by a location, parted by any number of blanks,
        // and the location is what is wanted. A single entry is taken as the location.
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
        EXPECT_EQ(schemaReferenceOfFile(file), c.expected);
        if (!QByteArray(c.name).startsWith("doctype"))
            EXPECT_EQ(schemaReference(xmlsafe::parseFileSafe(file)), c.expected);
    }
    // A file that cannot be read gives an empty reference rather than an exception.
    EXPECT_EQ(schemaReferenceOfFile(dir.filePath("none.xml")), QString());
}

// The position shown and selected for what libxml2 gives: nothing it does not give.
TEST(Validacao, PositionsShownOnlyWhenGiven) {
    // The shown column is the reported one less 2 and the selected one less 3, neither below 1: 30
    // gives 28 and 27. The two are worked out separately from the line, so column 7 without a line
    // still gives 4, while the selected line becomes -1.
    const struct {
        int line, column;
        const char* shown;  // what follows "Arquivo inválido! \r"
        int selLine, selColumn;
    } cases[] = {
        {12, 30, "LINHA:12\rCARACTER NA POSIÇÃO:28\rCAUSA DO ERRO:r", 11, 27},
        {21, 0, "LINHA:21\rCAUSA DO ERRO:r", 20, 1},                      // schema errors: a line, no column
        {3, 1, "LINHA:3\rCARACTER NA POSIÇÃO:1\rCAUSA DO ERRO:r", 2, 1},  // never a negative position
        {3, 2, "LINHA:3\rCARACTER NA POSIÇÃO:1\rCAUSA DO ERRO:r", 2, 1},
        {0, 0, "CAUSA DO ERRO:r", -1, 1},  // nothing given: no "LINHA:0"
        {0, 7, "CAUSA DO ERRO:r", -1, 4},
    };
    for (const auto& c : cases) {
        const xmlsafe::ValidationError e{c.line, c.column, "r"};
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.line).arg(c.column).toStdString());
        // The second argument is the excerpt of the source line; left empty, the message ends with
        // the cause.
        EXPECT_EQ(mensagemArquivoInvalido(e, {}), QStringLiteral("Arquivo inválido! \r") + QString::fromUtf8(c.shown));
        EXPECT_EQ(linhaSelecao(e), c.selLine);
        EXPECT_EQ(colunaSelecao(e), c.selColumn);
    }
    // Here the column is the reported one, without the shift used above, and a part that is zero
    // is left out.
    EXPECT_EQ(descricaoComPosicao({4, 9, "m"}), "m (linha 4, coluna 9)");
    EXPECT_EQ(descricaoComPosicao({4, 0, "m"}), "m (linha 4)");
    EXPECT_EQ(descricaoComPosicao({0, 0, "m"}), "m");
}

TEST(Validacao, ExcerptOfALine) {
    const QString longo = QString(300, u'x') + QStringLiteral("<erro>") + QString(300, u'y');
    // With a column, up to 80 characters before it and 80 from it on are kept: at 301 that is 80
    // x, then "<erro>" and 74 y. Column 0 means unknown and takes the first 160. A column past the
    // end gives the last 80, a short line comes whole and trimmed, and "[...]" marks each cut
    // side.
    const struct {
        QString line;
        int column;
        QString excerpt;
    } cases[] = {
        {"  <a>curta</a>  ", 3, "<a>curta</a>"},
        {"  <a>curta</a>  ", 0, "<a>curta</a>"},
        {longo, 301, "[...]" + QString(80, u'x') + "<erro>" + QString(74, u'y') + "[...]"},
        {longo, 0, QString(160, u'x') + "[...]"},
        {longo, 5, QString(4, u'x') + QString(80, u'x') + "[...]"},
        {longo, 100000, "[...]" + QString(80, u'y')},
    };
    for (const auto& c : cases) EXPECT_EQ(trechoDaLinha(c.line, c.column), c.excerpt) << c.column;

    // The file's excerpt is the same as the line's, whatever the file's encoding.
    QTemporaryDir dir;
    // The two accented letters take one byte each here and two in the UTF-8 copy below. The same
    // columns must give the same excerpt in both, so columns count characters, not bytes. The line
    // has 405 characters, so 420 and 5000 lie past its end.
    const QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\n" + QByteArray(200, 'x') +
                             "\xE7\xE3<b>" + QByteArray(200, 'y') + "\n</a>\n";
    const QString lf = writeTemp(dir, "l.xml", latin);
    const QString line3 = QString(200, u'x') + QStringLiteral("çã<b>") + QString(200, u'y');
    for (int column : {0, 1, 150, 203, 420, 5000})
        EXPECT_EQ(trechoDoArquivo(lf, 3, column), trechoDaLinha(line3, column)) << column;
    QByteArray utf8 = latin;
    // The declaration has to change together with the bytes, or the file would be decoded wrongly.
    utf8.replace("ISO-8859-1", "UTF-8").replace("\xE7\xE3", "\xC3\xA7\xC3\xA3");
    const QString uf = writeTemp(dir, "u.xml", utf8);
    for (int column : {0, 203, 420}) EXPECT_EQ(trechoDoArquivo(uf, 3, column), trechoDaLinha(line3, column)) << column;
    EXPECT_EQ(trechoDoArquivo(uf, 1, 0), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The file has fewer than nine lines; a line that does not exist gives an empty excerpt.
    EXPECT_EQ(trechoDoArquivo(uf, 9, 1), QString());
}

// A one-line file of 50 MB with an error near its end: the message is an excerpt of the line.
TEST(Validacao, MessageOfAHugeLineIsBounded) {
    QTemporaryDir dir;
    const QString file = dir.filePath("uma-linha.xml");
    {
        // The inner block closes the file, so that all of it is on disk before validation starts.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><a>");
        // Eight bytes repeated 65536 times make 512 KiB, so about a hundred writes reach the size.
        const QByteArray chunk = QByteArray("<b>1</b>").repeated(1 << 16);
        while (f.size() < 50LL * 1024 * 1024) f.write(chunk);
        // The wrong end tag comes after all the padding, so the whole line must be read before the
        // error shows.
        f.write("<c></d></a>");
    }
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    const ValidacaoResultado r = validaArquivo(pedido(file));
    EXPECT_EQ(r.estado, ValidacaoResultado::Invalido);
    ASSERT_EQ(sink.texts().size(), 1);
    const QString text = sink.texts().first();
    // The limit is on the complete message, cause and excerpt together; the failure output is cut
    // as well, so it cannot flood the log.
    EXPECT_LT(text.size(), 2048) << text.left(400).toStdString();
    EXPECT_TRUE(text.startsWith("Arquivo inválido! \rLINHA:1\rCARACTER NA POSIÇÃO:")) << text.toStdString();
    EXPECT_TRUE(text.contains("[...]")) << text.toStdString();
    // A short message is not enough: the excerpt must lie around the error and not at the start of
    // the line.
    EXPECT_TRUE(text.contains("<c></d>")) << text.toStdString();
}
