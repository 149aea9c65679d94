// The delivered bytes of the XML file writer, its banner, its file handling and its two companions.
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/FileSizeLimit.h"

using namespace zovran::xml;

namespace {

QByteArray cp(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// The output lines of a document, without the banner.
QList<QByteArray> body(const QStringList& lines, const QString& suffix) {
    QByteArray all = textoArquivoXml(lines, suffix);
    EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
    QList<QByteArray> out = all.split('\n');
    out.removeLast();
    for (QByteArray& l : out) {
        EXPECT_TRUE(l.endsWith('\r')) << l.constData();
        l.chop(1);
    }
    if (lines.size() > 1) out.erase(out.begin() + 1, out.begin() + 8);
    return out;
}

TEST(GravaXml, BannerHasSevenLinesAfterTheFirstAnd58Columns) {
    const QStringList banner = bannerLines();
    ASSERT_EQ(banner.size(), 7);
    EXPECT_TRUE(banner[0].isEmpty());
    EXPECT_TRUE(banner[6].isEmpty());
    EXPECT_EQ(banner[1], "<!--" + QString(51, '*') + "-->");
    EXPECT_EQ(banner[5], banner[1]);
    EXPECT_EQ(banner[2], "<!--*    BARVENTA Sociedade Civil Ltda. - Software    *-->");
    EXPECT_EQ(banner[3], "<!--*     PLATAFORMA TULK DE GESTAO FISCAL MUNICIPAL  *-->");
    EXPECT_EQ(banner[4], "<!--*      T.U.L.K.-GERADOR XML VERSAO(" + VERSAO_PROGRAMA() + ")    *-->");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(banner[i].size(), 58) << i;
    // A 10-character version makes line 5 as wide as the others (the blanks are fixed).
    EXPECT_EQ(banner[4].size() - VERSAO_PROGRAMA().size(), 48);

    // The incorporation recognises the program's files by "BARVENTA" on the fourth line.
    QByteArray two = textoArquivoXml({"<?xml version=\"1.0\"?>", "<R/>"}, "");
    QList<QByteArray> lines = two.split('\n');
    EXPECT_TRUE(lines[3].contains("BARVENTA"));
    EXPECT_EQ(lines.size(), 2 + 7 + 1);
    EXPECT_EQ(textoArquivoXml({"<R/>"}, ""), QByteArray("<R/>\r\n"));  // one line: no banner
    EXPECT_EQ(textoArquivoXml({}, ""), QByteArray());
}

TEST(GravaXml, SubstitutionsOfEveryLine) {
    struct Case {
        QStringList in;
        QString suffix;
        QList<QByteArray> out;
    };
    const QString conc = "http://t.example/zovran/xml/conciliacoes";
    const QString bal = "http://t.example/zovran/xml/balancos";
    const Case cases[] = {
        {{"<?xml version=\"1.0\"?>", "<A>1,5</A>"},
         "",
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<A>1.5</A>"}},
        {{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<A/>"},
         "",
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<A/>"}},
        {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<A/>"},
         "",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<A/>"}},
        // commas before digits anywhere; a comma before a blank stays; 1.234,56 becomes 1.234.56
        {{"x", "<A v=\"2,75\">1,5 e a, b; 1.234,56 ,x ,9</A>"},
         "",
         {"x", "<A v=\"2.75\">1.5 e a, b; 1.234.56 ,x .9</A>"}},
        {{"x", "<!-- 3,4 -->"}, "", {"x", "<!-- 3.4 -->"}},
        // markup inside a comment, over two lines, is not an element
        {{"x", "<R>", "<ContasCorrentes>", "<!-- <EmissaoEmpenho>", "--> <EmissaoEmpenho>", "</EmissaoEmpenho>",
          "</ContasCorrentes>", "</R>"},
         "_14",
         {"x", "<R>", "<ContasCorrentes_14>", "<!-- <EmissaoEmpenho>", "--> <EmissaoEmpenho_14>",
          "</EmissaoEmpenho_14>", "</ContasCorrentes_14>", "</R>"}},
        {{"x", "<B xmlns=\"\">", "<C xmlns=\"\"/>"}, "", {"x", "<B>", "<C/>"}},
        {{"x", "<R xmlns=\"" + conc + " \" a=\"1\">"}, "", {"x", ("<R xmlns=\"" + conc + "\" a=\"1\">").toLatin1()}},
        {{"x", "<R xmlns=\"" + bal + " \">"}, "", {"x", ("<R xmlns=\"" + bal + "\">").toLatin1()}},
        {{"x", "<R xmlns=\"" + bal + "  \">"},
         "",
         {"x", ("<R xmlns=\"" + bal + "  \">").toLatin1()}},  // only "one blank, quote" matches
        // closing suffixes
        {{"x", "<BalanceteContabilGeral xmlns=\"u\">", "<ContasCorrentes/>", "</BalanceteContabilGeral>"},
         "_13",
         {"x", "<BalanceteContabilGeral_13 xmlns=\"u\">", "<ContasCorrentes/>", "</BalanceteContabilGeral_13>"}},
        {{"x", "<DetalheMovimentoMensal>", "  <ContasCorrentes>", "  </ContasCorrentes>", "</DetalheMovimentoMensal>"},
         "_13",
         {"x", "<DetalheMovimentoMensal_13>", "  <ContasCorrentes>", "  </ContasCorrentes>",
          "</DetalheMovimentoMensal_13>"}},
        {{"x", "<BalanceteContabilGeral>"}, "   ", {"x", "<BalanceteContabilGeral>"}},
        {{"x", "<BalanceteContabilGeral>", "<ContasCorrentes>", "<EmissaoEmpenho>"},
         " _14",
         {"x", "<BalanceteContabilGeral _14>", "<ContasCorrentes>", "<EmissaoEmpenho>"}},
        // final closing: container and records; empty container too; empty record and attributes not
        {{"x", "<DetalheMovimentoMensal a=\"1\">", "  <Descritor xmlns=\"\">", "    <gen:Entidade>1</gen:Entidade>",
          "  </Descritor>", "  <ContasCorrentes xmlns=\"\">", "    <EmissaoEmpenho>", "      <MovimentoContabil>",
          "      </MovimentoContabil>", "    </EmissaoEmpenho>", "    <EmissaoEmpenho/>",
          "    <ReforcoEmpenho a=\"1\">", "    </ReforcoEmpenho>", "    <Contratos><Numero>1</Numero></Contratos>",
          "  </ContasCorrentes>", "</DetalheMovimentoMensal>"},
         "_14",
         {"x", "<DetalheMovimentoMensal_14 a=\"1\">", "  <Descritor>", "    <gen:Entidade>1</gen:Entidade>",
          "  </Descritor>", "  <ContasCorrentes_14>", "    <EmissaoEmpenho_14>", "      <MovimentoContabil>",
          "      </MovimentoContabil>", "    </EmissaoEmpenho_14>", "    <EmissaoEmpenho/>",
          "    <ReforcoEmpenho a=\"1\">", "    </ReforcoEmpenho>",
          "    <Contratos_14><Numero>1</Numero></Contratos_14>", "  </ContasCorrentes_14>",
          "</DetalheMovimentoMensal_14>"}},
        {{"x", "<DetalheMovimentoMensal>", "  <ContasCorrentes xmlns=\"\"/>", "</DetalheMovimentoMensal>"},
         "_14",
         {"x", "<DetalheMovimentoMensal_14>", "  <ContasCorrentes_14/>", "</DetalheMovimentoMensal_14>"}},
        // children whose names are record names, and a record whose name ends with another's
        {{"x", "<DetalheMovimentoMensal>", "<ContasCorrentes>", "<CronogramaTransferenciasFinanceiras>",
          "<OrgaoConcessor>1</OrgaoConcessor>", "<OrgaoRecebedor>2</OrgaoRecebedor>",
          "</CronogramaTransferenciasFinanceiras>", "<AlteracaoDotacaoOrcamentaria>",
          "<DotacaoOrcamentaria>3</DotacaoOrcamentaria>", "</AlteracaoDotacaoOrcamentaria>", "<OrgaoConcessor>",
          "</OrgaoConcessor>", "</ContasCorrentes>", "</DetalheMovimentoMensal>"},
         "_14",
         {"x", "<DetalheMovimentoMensal_14>", "<ContasCorrentes_14>", "<CronogramaTransferenciasFinanceiras_14>",
          "<OrgaoConcessor>1</OrgaoConcessor>", "<OrgaoRecebedor>2</OrgaoRecebedor>",
          "</CronogramaTransferenciasFinanceiras_14>", "<AlteracaoDotacaoOrcamentaria_14>",
          "<DotacaoOrcamentaria>3</DotacaoOrcamentaria>", "</AlteracaoDotacaoOrcamentaria_14>", "<OrgaoConcessor_14>",
          "</OrgaoConcessor_14>", "</ContasCorrentes_14>", "</DetalheMovimentoMensal_14>"}},
        // "_14" is case-sensitive and untrimmed; a ">" inside an attribute does not end the tag
        {{"x", "<DetalheMovimentoMensal>", "<ContasCorrentes>", "<EmissaoEmpenho>"},
         "_14 ",
         {"x", "<DetalheMovimentoMensal_14 >", "<ContasCorrentes>", "<EmissaoEmpenho>"}},
        {{"x", "<R>", "<ContasCorrentes b=\"a>b\">", "<EmissaoEmpenho>", "</EmissaoEmpenho>", "</ContasCorrentes>",
          "</R>"},
         "_14",
         {"x", "<R>", "<ContasCorrentes b=\"a>b\">", "<EmissaoEmpenho_14>", "</EmissaoEmpenho_14>",
          "</ContasCorrentes>", "</R>"}},
        // long lines, whose characters are looked at in blocks: a comma at a block's end, Latin-1
        // letters, and markup characters in text, which stay as they are
        {{"x", "<A>" + QString(60, u'a') + "1,5 " + QString(60, u'b') + QString::fromUtf8("ção 2,") + "</A>",
          "<A>a > b \"q\" 'r' 7,</A>"},
         "",
         {"x", "<A>" + QByteArray(60, 'a') + "1.5 " + QByteArray(60, 'b') + cp("ção 2,") + "</A>",
          "<A>a > b \"q\" 'r' 7,</A>"}},
        // the nesting that the final closing counts: self-closing and one-line elements, a tag over
        // two lines, a '>' inside single quotes
        {{"x", "<R>", "<ContasCorrentes>", "<A><B/></A>", "<C", " d=\"1,5\">", "</C>", "<E f='g>h'/>",
          "<EmissaoEmpenho>", "</EmissaoEmpenho>", "</ContasCorrentes>", "</R>"},
         "_14",
         {"x", "<R>", "<ContasCorrentes_14>", "<A><B/></A>", "<C", " d=\"1.5\">", "</C>", "<E f='g>h'/>",
          "<EmissaoEmpenho_14>", "</EmissaoEmpenho_14>", "</ContasCorrentes_14>", "</R>"}},
        // Windows-1252 bytes; characters ISO-8859-1 lacks as references; others as "?"
        {{"x", QString::fromUtf8("<A>Ação São “x” € — Ω 😀</A>")},
         "",
         {"x", cp("<A>Ação São ") + "&#8220;x&#8221; &#8364; &#8212; ? ?</A>"}},
        {{"x", QString::fromUtf8("<A><![CDATA[€ 1,5 <B>]]>€</A>")}, "", {"x", "<A><![CDATA[? 1.5 <B>]]>&#8364;</A>"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(body(c.in, c.suffix), c.out) << "case " << n << " suffix '" << c.suffix.toStdString() << "'";
        ++n;
    }
}

class GravaXmlFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList recorded;
    void SetUp() override {
        setRecentFilesHook([this](const QString& f) { recorded << f; });
    }
    void TearDown() override { setRecentFilesHook({}); }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GravaXmlFile, WritesReplacesAndRecordsTheFile) {
    const QString path = dir.filePath("ARQ.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'z'));
    }
    const QStringList lines = {"<?xml version=\"1.0\"?>", "<A>1,5</A>"};
    GRAVA_XML(lines, path, "");
    EXPECT_EQ(read(path), textoArquivoXml(lines, ""));
    EXPECT_EQ(recorded, QStringList{path});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ARQ.xml"});  // no temporary left
}

TEST_F(GravaXmlFile, AFailedWriteThrowsKeepsTheOldFileAndRecordsNothing) {
    const QString missing = dir.filePath("nao/existe/ARQ.xml");
    try {
        GRAVA_XML({"<A/>"}, missing, "");
        FAIL() << "no error";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + missing + ". A pasta " +
                                   dir.filePath("nao/existe") + " não existe.");
    }
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder that cannot be written: old file unchanged.
    const QString ro = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(ro));
    const QString old = ro + "/OLD.xml";
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(ro + "/probe");
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();  // running as root: the permissions do not hold, nothing to check
    } else {
        EXPECT_THROW(GRAVA_XML({"<A/>", "<B/>"}, old, ""), FileCreateError);
        EXPECT_EQ(read(old), QByteArray("antigo"));
    }
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(recorded.isEmpty());
}

// A write that fails half-way (the file-size limit stands in for a full disk): the previous file
// stays whole, no temporary file is left and nothing is recorded.
TEST_F(GravaXmlFile, AWriteFailingHalfWayLeavesThePreviousFile) {
    const QString path = dir.filePath("ZOVRAN.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    bool threw = false;
    {
        zovran::test::FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.ok());
        try {
            GRAVA_XML(QStringList(200000, "<A>1,5</A>"), path, "");
        } catch (const FileCreateError&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(read(path), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZOVRAN.xml"});
    EXPECT_TRUE(recorded.isEmpty());
}

// The lines handed one by one to the delivered file give the bytes of the list, also where the
// markup state (a comment, a CDATA section, the contas-correntes nesting) spans the writer's chunks.
TEST_F(GravaXmlFile, LinesStreamedIntoTheFileGiveTheBytesOfTheList) {
    QStringList large = {"<?xml version=\"1.0\"?>", "<DetalheMovimentoMensal>", "  <ContasCorrentes xmlns=\"\">"};
    for (int i = 0; i < 30000; ++i) {
        const QString& kind = nomesRegistrosContasCorrentes()[size_t(i % 34)];
        large << "    <" + kind + ">" << QString::fromUtf8("      <Historico>Aquisição € 😀 \x01 1,5</Historico>")
              << "      <!-- " + QString::number(i) << "      --> <![CDATA[ € <"
              << "      " + kind + "> ]]>"
              << "      <OrgaoConcessor>" + QString::number(i) + ",25</OrgaoConcessor>"
              << "    </" + kind + ">";
    }
    large << "  </ContasCorrentes>"
          << "</DetalheMovimentoMensal>";
    struct Case {
        QStringList lines;
        QString suffix;
    };
    const Case cases[] = {
        {{}, ""},
        {{"<R/>"}, "_14"},
        {{"<?xml version=\"1.0\"?>", "<BalanceteContabilGeral xmlns=\"\">", "<A>1,5</A>", "</BalanceteContabilGeral>"},
         "_13"},
        {large, "_14"},
        {large, ""},
    };
    const QString path = dir.filePath("STREAM.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        ArquivoXml arquivo(path, c.suffix);
        for (const QString& l : c.lines) arquivo.line(l);
        arquivo.finish();
        EXPECT_EQ(read(path), textoArquivoXml(c.lines, c.suffix));
    }
    EXPECT_GT(read(path).size(), 4 << 20);  // several of the writer's chunks
    EXPECT_EQ(recorded.size(), std::size(cases));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"STREAM.xml"});
}

// The substitutions and the markup state where the writer's blocks of 16 and 64 code units meet:
// each case's lines repeated with the pad ('@') 0 to 80 characters long, so that the characters
// looked at fall on every offset. The same bytes come from the list, from the lines streamed as
// UTF-16 and, for lines of ASCII characters, streamed as bytes.
TEST_F(GravaXmlFile, EverySubstitutionAtEveryOffsetOfTheWritersBlocks) {
    struct Case {
        const char* name;
        QString suffix;
        QChar pad;
        QStringList in;
        QStringList out;
        bool ascii;
    };
    const QString bal = "http://t.example/zovran/xml/balancos";
    const Case cases[] = {
        {"comma", "", u'q', {"<A>@1,5 @,9</A>"}, {"<A>@1.5 @.9</A>"}, true},
        {"empty namespace", "", u'q', {"<B c=\"@\" xmlns=\"\">"}, {"<B c=\"@\">"}, true},
        {"namespace blank",
         "",
         u' ',
         {"<R a=\"@\" xmlns=\"" + bal + " \">"},
         {"<R a=\"@\" xmlns=\"" + bal + "\">"},
         true},
        {"root",
         "_13",
         u' ',
         {"@<BalanceteContabilGeral a=\"@\">", "@</BalanceteContabilGeral>"},
         {"@<BalanceteContabilGeral_13 a=\"@\">", "@</BalanceteContabilGeral_13>"},
         true},
        {"records",
         "_14",
         u' ',
         {"<DetalheMovimentoMensal>", "@<ContasCorrentes>", "@<EmissaoEmpenho a=\"@>\"/>", "@<EmissaoEmpenho>",
          "@<A>1</A><B/>@</EmissaoEmpenho>", "<!--@",
          "@<ReforcoEmpenho> -->@<ReforcoEmpenho><![CDATA[@<A>]]>@</ReforcoEmpenho>", "</ContasCorrentes>",
          "</DetalheMovimentoMensal>"},
         {"<DetalheMovimentoMensal_14>", "@<ContasCorrentes_14>", "@<EmissaoEmpenho a=\"@>\"/>", "@<EmissaoEmpenho_14>",
          "@<A>1</A><B/>@</EmissaoEmpenho_14>", "<!--@",
          "@<ReforcoEmpenho> -->@<ReforcoEmpenho_14><![CDATA[@<A>]]>@</ReforcoEmpenho_14>", "</ContasCorrentes_14>",
          "</DetalheMovimentoMensal_14>"},
         true},
        // Outside ASCII: Latin-1 letters as their byte, the Windows-1252 characters of 0x80-0x9F as
        // references, the others as "?"
        {"beyond ASCII",
         "",
         u'q',
         {QString::fromUtf8("<A>@é€@Ω😀@ç</A>")},
         {QString::fromUtf8("<A>@é&#8364;@??@ç</A>")},
         false},
    };
    const QString path = dir.filePath("OFFSETS.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = {"<?xml version=\"1.0\"?>"};
        QList<QByteArray> want = {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"};
        for (int k = 0; k <= 80; ++k) {
            const QString pad(k, c.pad);
            for (QString l : c.in) lines << l.replace(u'@', pad);
            for (QString l : c.out) want << l.replace(u'@', pad).toLatin1();
        }
        EXPECT_EQ(body(lines, c.suffix), want);
        const QByteArray bytes = textoArquivoXml(lines, c.suffix);
        for (const bool asBytes : {false, true}) {
            ArquivoXml arquivo(path, c.suffix);
            for (const QString& l : lines) {
                if (asBytes && c.ascii)
                    arquivo.lineAscii(l.toLatin1());
                else
                    arquivo.line(l);
            }
            arquivo.finish();
            EXPECT_EQ(read(path), bytes) << (asBytes ? "as bytes" : "as UTF-16");
        }
    }
}

TEST(VersaoPrograma, FourNumbersAndPrefix) {
    const QString v = VERSAO_PROGRAMA();
    EXPECT_EQ(v, ZOVRAN_TEST_PROJECT_VERSION);
    EXPECT_EQ(v.split('.').size(), 4);
    EXPECT_EQ(VERSAO_PROGRAMA("  "), v);
    EXPECT_EQ(VERSAO_PROGRAMA("Zovran"), "Zovran (" + v + ")");
    EXPECT_EQ(VERSAO_PROGRAMA(" Zovran "), " Zovran  (" + v + ")");
}

TEST(VerificaDiretorio, ExistsAndCreate) {
    QTemporaryDir dir;
    const QString deep = dir.filePath("a/b/c");
    EXPECT_TRUE(VERIFICA_DIRETORIO(dir.path(), false));
    EXPECT_FALSE(VERIFICA_DIRETORIO(deep, false));
    EXPECT_FALSE(QFileInfo::exists(deep));
    EXPECT_TRUE(VERIFICA_DIRETORIO(deep, true));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A level that is a file: the folder cannot be made, and that is reported.
    QFile f(dir.filePath("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(VERIFICA_DIRETORIO(dir.filePath("file/sub"), true));
    EXPECT_FALSE(VERIFICA_DIRETORIO(dir.filePath("file"), false));
    EXPECT_FALSE(VERIFICA_DIRETORIO("", true));
}

}  // namespace
