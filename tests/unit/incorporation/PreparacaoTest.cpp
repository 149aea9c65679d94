// The private copy of an entity's file: the start-tag normalisation, the cleaning and the copy itself
// (streamed in pieces: the edits must come out the same wherever a piece ends), the paths it refuses
// and the folders of killed loads it removes.
#include "Arquivos.h"

#include "core/incorporation/Preparacao.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace zovran;
using namespace zovran::incorporation;
using namespace zovran::test;

namespace {

const QByteArray kNs = "http://tribunal.example/zovran/xml/";

// The start tag the normalisation wrote: from "<" + root up to the first ">".
QByteArray tagDe(const QByteArray& saida, const QByteArray& raiz) {
    const qsizetype i = saida.indexOf("<" + raiz + " ");
    if (i < 0) return {};
    return saida.mid(i, saida.indexOf('>', i) + 1 - i);
}

}  // namespace

// A start tag over several lines, with text before it and after its ">" on the same lines: only the
// tag is replaced; the split puts one tag per line with the file's own line break.
TEST(AlteraTopoXml, MultiLineStartTagBetweenOtherText) {
    const QByteArray entrada =
        "<?xml version=\"1.0\"?>\r\n"
        "<!-- de fora --><DetalheMovimentoMensal_14\r\n"
        "  xmlns=\"urn:x\" a='>'\r\n"
        "  b=\"2\">texto<Descritor/></DetalheMovimentoMensal_14>\r\n";
    const QByteArray esperado =
        "<?xml version=\"1.0\"?>\r\n"
        "<!-- de fora -->\r\n"
        "<DetalheMovimentoMensal_14 xmlns=\"http://tribunal.example/zovran/xml/dadoscontabeis\"\r\n"
        "  xmlns:aux=\"http://tribunal.example/zovran/xml/auxiliar\"\r\n"
        "  xmlns:cadc=\"http://tribunal.example/zovran/xml/cadastroscontabeis\"\r\n"
        "  xmlns:gen=\"http://tribunal.example/zovran/xml/generico\"\r\n"
        "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
        "  xsi:schemaLocation=\"http://tribunal.example/zovran/xml/dadoscontabeis "
        "../dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2014_A.XSD\">texto<Descritor/>\r\n"
        "</DetalheMovimentoMensal_14>\r\n";
    EXPECT_EQ(ALTERA_TOPO_XML(entrada, kTribunal, 2015), esperado);
    // A base written with a final "/" gives the same namespaces.
    EXPECT_EQ(ALTERA_TOPO_XML(entrada, kTribunal + "/", 2015), esperado);
}

TEST(AlteraTopoXml, StandardTagOfEachRoot) {
    const struct {
        QByteArray entrada;
        QByteArray raiz;             // the new start tag's name
        QByteArray local;            // the schema location's file
        const char* cadc;            // the cadc declaration's path, or null
        int linhas;                  // lines of the new start tag
        QByteArray quebra = "\r\n";  // the file's line break
    } casos[] = {
        {"<BalanceteContabilGeral_14 a=\"1\"><Descritor/></BalanceteContabilGeral_14>", "BalanceteContabilGeral_14",
         "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_14_2014_A.XSD", "cadcontabeis", 6},
        {"<BalanceteContabilGeral_13><Descritor/></BalanceteContabilGeral_13>", "BalanceteContabilGeral_13",
         "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", "cadcontabeis", 6},
        {"<BalanceteContabilGeral\n xmlns=\"urn:x\"><Descritor/></BalanceteContabilGeral>", "BalanceteContabilGeral",
         "../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "cadcontabeis", 6, "\n"},
        {"<DetalheMovimentoMensal_13 xmlns=\"urn:x\"><Descritor/></DetalheMovimentoMensal_13>",
         "DetalheMovimentoMensal_13", "../dadoscontabeis/ZOVRAN_CONTASCORRENTES_13_2015_A.XSD", "cadastroscontabeis",
         6},
        {"<DetalheMovimentoMensal><Descritor/></DetalheMovimentoMensal>", "DetalheMovimentoMensal",
         "../dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD", "cadastroscontabeis", 6},
        {"<CadastrosContabeis xmlns=\"urn:x\"><Descritor/></CadastrosContabeis>", "CadastrosContabeis",
         "../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD", nullptr, 5},
        // Only the first root marker counts; an empty document element keeps its "/>".
        {"<CadastrosContabeis/><!-- <BalanceteContabilGeral> -->", "CadastrosContabeis",
         "../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD", nullptr, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        const QByteArray saida = ALTERA_TOPO_XML(c.entrada, kTribunal, 2015);
        const QByteArray tag = tagDe(saida, c.raiz);
        ASSERT_FALSE(tag.isEmpty()) << saida.toStdString();
        const QByteArray ns = c.raiz.startsWith("Cadastros") ? "cadastroscontabeis" : "dadoscontabeis";
        EXPECT_TRUE(tag.startsWith("<" + c.raiz + " xmlns=\"" + kNs + ns + "\"" + c.quebra));
        EXPECT_TRUE(tag.contains(QByteArray("xsi:schemaLocation=\"") + kNs + ns + " " + c.local + "\""));
        EXPECT_EQ(tag.contains(QByteArray("xmlns:cadc=\"") + kNs + (c.cadc ? c.cadc : "")), c.cadc != nullptr);
        EXPECT_EQ(tag.count(c.quebra) + 1, c.linhas);
        EXPECT_EQ(saida.count('\r'), c.quebra == "\n" ? 0 : saida.count('\n'));
        EXPECT_FALSE(saida.contains("urn:x"));
        EXPECT_FALSE(saida.contains("><"));
    }
}

TEST(AlteraTopoXml, WithoutMarkerOnlyTheSplit) {
    EXPECT_EQ(ALTERA_TOPO_XML("<Outro><a/></Outro>", kTribunal, 2015), "<Outro>\r\n<a/>\r\n</Outro>");
    EXPECT_EQ(ALTERA_TOPO_XML("<?xml version=\"1.0\"?>\n<Outro><a/></Outro>\n", kTribunal, 2015),
              "<?xml version=\"1.0\"?>\n<Outro>\n<a/>\n</Outro>\n");
    // The marker is case-sensitive, as the court's names are.
    EXPECT_EQ(ALTERA_TOPO_XML("<balancetecontabilgeral a=\"1\"/>", kTribunal, 2015),
              "<balancetecontabilgeral a=\"1\"/>");
}

TEST(LimpaArquivo, BareAmpersandsAndEmptyDefaultNamespaces) {
    const struct {
        QByteArray entrada, saida;
    } casos[] = {
        {"<a>Pedro & Paulo</a>", "<a>Pedro E Paulo</a>"},
        {"<a>&amp;&lt;&gt;&quot;&apos;</a>", "<a>&amp;&lt;&gt;&quot;&apos;</a>"},
        {"<a>&#10;&#x41;&#xaF;</a>", "<a>&#10;&#x41;&#xaF;</a>"},
        {"<a>&nome_1.x-y:z;</a>", "<a>&nome_1.x-y:z;</a>"},
        {"<a>&#; &#x; &#12a; &1; & amp; &lt &</a>", "<a>E#; E#x; E#12a; E1; E amp; Elt E</a>"},
        {"&&amp;", "E&amp;"},
        {"<a xmlns=\"\"><b xmlns=\"\"/></a>", "<a><b/></a>"},
        {"<a xmlns:p=\"\" xmlns=\"urn:x\">", "<a xmlns:p=\"\" xmlns=\"urn:x\">"},
        {"<a  xmlns=\"\">", "<a >"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(LIMPA_ARQUIVO(c.entrada), c.saida) << c.entrada.toStdString();
}

TEST(ArquivoDoSistema, BannerWordOnTheFourthLine) {
    const struct {
        QByteArray bytes;
        bool sistema;
    } casos[] = {
        {"1\r\n2\r\n3\r\n<!-- BARVENTA -->\r\n<a/>", true},
        {"1\n2\n3\nBARVENTA", true},
        {"1\r2\r3\rxBARVENTAx\r", true},
        {"1\r\n2\r\nBARVENTA\r\n4\r\n", false},
        {"1\r\n2\r\n3\r\n", false},
        {"1\r\n2\r\n3\r\n\r\nBARVENTA", false},
        {"<a>BARVENTA</a>", false},
        {"1\r\n2\r\n3\r\nbarventa\r\n", false},
    };
    for (const auto& c : casos) EXPECT_EQ(arquivoDoSistema(c.bytes), c.sistema) << c.bytes.toStdString();
    EXPECT_TRUE(arquivoDoSistema(le(golden("monthly/expected/isolado-03.xml"))));
}

// The copy is the user's file normalised (another producer's) and cleaned; the user's file is never
// written.
TEST(CopiaArquivo, PreparedInAPrivateFolder) {
    QTemporaryDir dir;
    const QByteArray sistema = le(golden("cadastros/expected/isolado-03.xml"));
    // A file of this system: cleaned only.
    QByteArray sujo = sistema;
    sujo.replace("<Descritor>", "<Descritor xmlns=\"\">");
    const qsizetype nome = sujo.indexOf("<Nome>") + 6;
    sujo.insert(nome, "A & B ");
    QByteArray limpo = sistema;
    limpo.insert(nome - 9, "A E B ");
    const QByteArray estrangeiro = deOutroProdutor(sistema, true);
    const struct {
        const char* nome;
        QByteArray entrada;
        bool normalizada;
        QByteArray copia;
    } casos[] = {
        {"ZOVRAN_CADASTROS_MARCO.xml", sujo, false, limpo},
        {"de-fora.xml", estrangeiro, true, ALTERA_TOPO_XML(estrangeiro, kTribunal, 2015)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString original = grava(dir, c.nome, c.entrada);
        const auto copia = CopiaArquivo::prepara(original, kTribunal, 2015);
        ASSERT_TRUE(copia);
        EXPECT_EQ(copia->original(), original);
        EXPECT_EQ(copia->normalizada(), c.normalizada);
        EXPECT_EQ(QFileInfo(copia->caminho()).fileName(), QString::fromLatin1(c.nome));
        EXPECT_NE(QFileInfo(copia->caminho()).absolutePath(), QFileInfo(original).absolutePath());
        EXPECT_EQ(le(copia->caminho()), c.copia);
        EXPECT_EQ(le(original), c.entrada);
    }
    // The folder goes with the copy.
    QString caminho;
    {
        const auto copia = CopiaArquivo::prepara(grava(dir, "f.xml", sistema), kTribunal, 2015);
        ASSERT_TRUE(copia);
        caminho = copia->caminho();
        EXPECT_TRUE(QFileInfo::exists(caminho));
    }
    EXPECT_FALSE(QFileInfo::exists(caminho));

    QString erro;
    EXPECT_FALSE(CopiaArquivo::prepara(dir.filePath("nao-existe.xml"), kTribunal, 2015, &erro));
    EXPECT_TRUE(erro.contains(dir.filePath("nao-existe.xml"))) << erro.toStdString();
}

// The copy is made in pieces of 1 MiB: a reference, an empty namespace, a root marker, its start tag
// or a "><" cut by a piece's end comes out as from the whole file.
TEST(CopiaArquivo, EditsAcrossPieceBoundaries) {
    QTemporaryDir dir;
    constexpr qsizetype kPedaco = 1 << 20;
    const QByteArray sistema = "<?xml version=\"1.0\"?>\r\n\r\n<!--*-->\r\n<!-- BARVENTA -->\r\n<!--";
    const QByteArray outro = "<?xml version=\"1.0\"?>\r\n<!--";
    const struct {
        QByteArray inicio, trecho;
        bool normaliza;
    } casos[] = {
        {sistema, "--><a>x&amp;y & z&#x41;</a>", false},
        {sistema, "--><a xmlns=\"\">t</a>", false},
        {outro, "--><CadastrosContabeis\r\n xmlns=\"urn:x\" b='>'><Descritor/></CadastrosContabeis>", true},
        {outro, "--><DetalheMovimentoMensal_13><a>&x</a></DetalheMovimentoMensal_13>", true},
    };
    for (const auto& c : casos) {
        for (qsizetype desvio = -40; desvio <= 4; ++desvio) {
            SCOPED_TRACE(c.trecho.toStdString() + " " + std::to_string(desvio));
            QByteArray bytes = c.inicio;
            bytes += QByteArray(kPedaco + desvio - bytes.size(), 'x');
            bytes += c.trecho;
            const QByteArray esperado = LIMPA_ARQUIVO(c.normaliza ? ALTERA_TOPO_XML(bytes, kTribunal, 2015) : bytes);
            const auto copia = CopiaArquivo::prepara(grava(dir, "f.xml", bytes), kTribunal, 2015);
            ASSERT_TRUE(copia);
            EXPECT_EQ(copia->normalizada(), c.normaliza);
            const QByteArray feito = le(copia->caminho());
            ASSERT_EQ(feito.size(), esperado.size());
            EXPECT_TRUE(feito == esperado) << feito.right(400).toStdString();
        }
    }
}

// A killed load leaves its copy's folder behind: the next load removes the folders of this program
// whose process no longer runs, and nothing else.
TEST(CopiaArquivo, TheNextLoadRemovesTheFoldersOfKilledLoads) {
    QTemporaryDir temporaria;
    const QByteArray tmpdirAntes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    struct Restaura {
        QByteArray v;
        ~Restaura() { v.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", v); }
    } restaura{tmpdirAntes};

    // A process that has ended: its id names a folder of a killed load.
    QProcess fim;
    fim.start(QStringLiteral("true"), {});
    ASSERT_TRUE(fim.waitForStarted());
    const qint64 morto = fim.processId();
    ASSERT_TRUE(fim.waitForFinished());
    const QString proprio = QString::number(QCoreApplication::applicationPid());
    const struct {
        QString nome;
        bool fica;
    } pastas[] = {
        {QStringLiteral("zovran-incorporacao-%1-AbC123").arg(morto), false},
        {QStringLiteral("zovran-incorporacao-%1-XyZ789").arg(proprio), true},  // this process's own
        {QStringLiteral("zovran-incorporacao-1-Init00"), true},                // a live process (init)
        {QStringLiteral("zovran-incorporacao-semnumero"), true},
        {QStringLiteral("outro-programa-%1-AbC123").arg(morto), true},
    };
    for (const auto& p : pastas) {
        ASSERT_TRUE(QDir(temporaria.path()).mkpath(p.nome + QStringLiteral("/sub")));
        grava(temporaria, p.nome + QStringLiteral("/sub/CORRENTES.xml"), "<x/>");
    }
    // A link with the prefix is never followed.
    QTemporaryDir alvo;
    grava(alvo, QStringLiteral("guardado.xml"), "<x/>");
    ASSERT_TRUE(
        QFile::link(alvo.path(), temporaria.filePath(QStringLiteral("zovran-incorporacao-%1-Link00").arg(morto))));

    const auto copia = CopiaArquivo::prepara(
        grava(alvo, "ZOVRAN_CADASTROS_MARCO.xml", le(golden("cadastros/expected/isolado-03.xml"))), kTribunal, 2015);
    ASSERT_TRUE(copia);
    EXPECT_TRUE(
        copia->caminho().startsWith(temporaria.filePath(QStringLiteral("zovran-incorporacao-%1-").arg(proprio))))
        << copia->caminho().toStdString();
    for (const auto& p : pastas)
        EXPECT_EQ(QFileInfo::exists(temporaria.filePath(p.nome)), p.fica) << p.nome.toStdString();
    EXPECT_TRUE(QFileInfo::exists(alvo.filePath(QStringLiteral("guardado.xml"))));
}

// A folder or a device is refused as not a regular file, without reading it (a FIFO: the load's
// checks, CargaTest.cpp).
TEST(CopiaArquivo, APathThatIsNotARegularFileIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.xml")));
    for (const QString& caminho : {dir.filePath(QStringLiteral("pasta.xml")), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(caminho.toStdString());
        QString erro;
        EXPECT_FALSE(CopiaArquivo::prepara(caminho, kTribunal, 2015, &erro));
        EXPECT_EQ(erro, mensagemArquivoNaoComum(caminho));
    }
}

// A copy the disk takes only in part (the file-size limit stands in for a full disk) is refused
// with the system's reason, not Qt's "Unknown error".
TEST(CopiaArquivo, ACopyTheDiskCannotTakeTellsWhy) {
    QTemporaryDir dir;
    const QString original =
        grava(dir, "grande.xml", "<?xml version=\"1.0\"?>\r\n<a>" + QByteArray(512 * 1024, 'x') + "</a>");
    QString erro;
    {
        test::FileSizeLimit limite(64 * 1024);
        ASSERT_TRUE(limite.ok());
        EXPECT_FALSE(CopiaArquivo::prepara(original, kTribunal, 2015, &erro));
    }
    EXPECT_EQ(erro, "Não foi possível gravar a cópia do arquivo " + original +
                        ": O arquivo passou do tamanho máximo que o sistema permite gravar.");
}
