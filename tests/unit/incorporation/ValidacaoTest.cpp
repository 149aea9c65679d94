// The schema of an entity's file chosen from its document element, and its validation against the
// fixture schemas through the real libxml2 validator; boxes read from the recording sink.
#include "Arquivos.h"

#include "core/incorporation/Preparacao.h"
#include "platform/messages/MessageSink.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QDir>
#include <QFileInfo>

using namespace zovran;
using namespace zovran::incorporation;
using namespace zovran::test;

namespace {

// Builds the request the tests share: layout names for 2015 and the fixture schema folder. No
// schema picker is set, so a test that expects one to be asked must assign localizaXsd itself. The
// progress callback is set only when a list is given, and it keeps the raw pointer, so the list
// must outlive the request.
PedidoValidacao pedido(TipoArquivo tipo, QStringList* legendas = nullptr) {
    PedidoValidacao p;
    p.tipo = tipo;
    p.mexer = 2015;
    p.pastaXsd = kXsd;
    p.nomes = xmledit::standardLayoutNames(2015);
    if (legendas) p.aguarde = [legendas](const QString& s) { legendas->append(s); };
    return p;
}

// Searches for the start of the tag without its closing bracket, so roots with attributes or a
// "_13" suffix match as well. Whatever matches neither name falls through to Correntes, including
// a root written with a namespace prefix.
TipoArquivo tipoDe(const QByteArray& bytes) {
    if (bytes.contains("<CadastrosContabeis")) return TipoArquivo::Cadastros;
    return bytes.contains("<BalanceteContabilGeral") ? TipoArquivo::Contabeis : TipoArquivo::Correntes;
}

// One isolated run: its own folder and its own sink, so message counts start from zero in every
// block. Member order matters: guarda is built from sink, so sink must be declared before it, and
// destruction in reverse order ends the redirection while the sink still exists.
struct Caso {
    QTemporaryDir dir;
    msg::RecordingSink sink;
    msg::ScopedSink guarda{sink};

    // Writes the bytes to the case's folder and prepares the working copy for 2015. EXPECT_TRUE
    // records a failure without stopping, so a null pointer still reaches the caller. The copy's
    // files belong to dir, so the result should not outlive the Caso.
    std::unique_ptr<CopiaArquivo> copia(const QByteArray& bytes, const QString& nome = QStringLiteral("f.xml")) {
        auto c = CopiaArquivo::prepara(grava(dir, nome, bytes), kTribunal, 2015);
        EXPECT_TRUE(c);
        return c;
    }
};

// A trial balance of month 13: the month-3 file with its root renamed.
QByteArray balancete13() {
    QByteArray b = le(golden("monthly/expected/isolado-03.xml"));
    // The trailing space limits this to a start tag followed by attributes. The end tag is renamed
    // separately below, since a mismatch would make the file ill-formed before any schema rule was
    // tested.
    b.replace("<BalanceteContabilGeral ", "<BalanceteContabilGeral_13 ");
    b.replace("</BalanceteContabilGeral>", "</BalanceteContabilGeral_13>");
    b.replace("ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD");
    return b;
}

}  // namespace

TEST(EscolheEsquema, RootKindAndPreviousYearMode) {
    QTemporaryDir dir;
    // The data module's names are those of 2016; the previous-year mode takes 2015 where it applies.
    const xmledit::LayoutNames nomes = xmledit::standardLayoutNames(2016);
    const struct {
        const char* raiz;
        TipoArquivo tipo;
        // Previous-year mode does not move every row to 2015: CadastrosContabeis and the plain
        // BalanceteContabilGeral stay on the 2016 name, while the balancete's _13 and _14 roots
        // and all the DetalheMovimentoMensal roots change.
        bool anterior;
        EscolhaEsquema::Estado estado;
        // Null for the OutraRaiz rows, where only the state and the root name are checked.
        const char* arquivo;
        // In this table the 2015 names are found and the 2016 ones are not, so the fixture folder
        // must hold no 2016 schemas. A choice can be Escolhido with its file absent: the expected
        // path is still given.
        bool encontrado;
    } casos[] = {
        {"CadastrosContabeis", TipoArquivo::Cadastros, false, EscolhaEsquema::Escolhido,
         "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2016_A.XSD", false},
        {"CadastrosContabeis", TipoArquivo::Cadastros, true, EscolhaEsquema::Escolhido,
         "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2016_A.XSD", false},
        {"BalanceteContabilGeral", TipoArquivo::Contabeis, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2016_A.XSD", false},
        {"BalanceteContabilGeral_13", TipoArquivo::Contabeis, false, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2016_A.XSD", false},
        {"BalanceteContabilGeral_13", TipoArquivo::Contabeis, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", true},
        {"BalanceteContabilGeral_14", TipoArquivo::Contabeis, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_14_2015_A.XSD", true},
        {"balancetecontabilgeral_14", TipoArquivo::Contabeis, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_14_2015_A.XSD", true},
        {"DetalheMovimentoMensal", TipoArquivo::Correntes, false, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2016_A.XSD", false},
        {"DetalheMovimentoMensal", TipoArquivo::Correntes, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD", true},
        {"DetalheMovimentoMensal_13", TipoArquivo::Correntes, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_13_2015_A.XSD", true},
        {"DETALHEMOVIMENTOMENSAL_14", TipoArquivo::Correntes, true, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD", true},
        {"DetalheMovimentoMensal_14", TipoArquivo::Correntes, false, EscolhaEsquema::Escolhido,
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2016_A.XSD", false},
        {"DetalheMovimentoMensal", TipoArquivo::Contabeis, false, EscolhaEsquema::OutraRaiz, nullptr, false},
        {"CadastrosContabeis", TipoArquivo::Correntes, true, EscolhaEsquema::OutraRaiz, nullptr, false},
        {"BalanceteContabilGeral_15", TipoArquivo::Contabeis, false, EscolhaEsquema::OutraRaiz, nullptr, false},
        {"BalanceteContabilGeral", TipoArquivo::Cadastros, false, EscolhaEsquema::OutraRaiz, nullptr, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.raiz) + (c.anterior ? " anterior" : ""));
        // The schema location the file names is never read.
        const QString f =
            grava(dir, "f.xml",
                  QByteArray("<?xml version=\"1.0\"?>\n<p:") + c.raiz +
                      " xmlns:p=\"urn:x\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                      " xsi:schemaLocation=\"urn:x ../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD\"/>\n");
        // The root is written as "p:" plus the name, yet raiz is expected without the prefix and
        // in the file's own letter case, as the lower-case and upper-case rows show. The
        // schemaLocation names the 2015 cadastros schema, which no row expects, so a choice taken
        // from it would fail.
        const EscolhaEsquema e = escolheEsquema(f, c.tipo, kXsd, nomes, c.anterior, 2016);
        EXPECT_EQ(e.estado, c.estado);
        EXPECT_EQ(e.raiz, QString::fromLatin1(c.raiz));
        if (c.arquivo) {
            EXPECT_EQ(e.encontrado, c.encontrado);
            // Absolute paths are compared because they need no file on disk; canonical paths would
            // come back empty for the 2016 schemas that are not there.
            EXPECT_EQ(QFileInfo(e.caminho).absoluteFilePath(), QFileInfo(kXsd + "/" + c.arquivo).absoluteFilePath());
        }
    }
    // Inputs from which no root is accepted. The first does have a matching root, but the DOCTYPE
    // before it is enough to give SemRaiz.
    const struct {
        const char* nome;
        QByteArray bytes;
    } semRaiz[] = {
        {"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE CadastrosContabeis>\n<CadastrosContabeis/>"},
        {"texto", "isto não é XML"},
        {"vazio", ""},
    };
    for (const auto& c : semRaiz) {
        const EscolhaEsquema e =
            escolheEsquema(grava(dir, c.nome, c.bytes), TipoArquivo::Cadastros, kXsd, nomes, false, 2016);
        EXPECT_EQ(e.estado, EscolhaEsquema::SemRaiz) << c.nome;
    }
    // A file that cannot be opened gives the same state as one without a root, not a state of its
    // own.
    EXPECT_EQ(escolheEsquema(dir.filePath("nao-existe.xml"), TipoArquivo::Cadastros, kXsd, nomes, false, 2016).estado,
              EscolhaEsquema::SemRaiz);
}

// Every generated file is valid as this system writes it and as another producer writes it (start
// tag of its own, no banner, one line); the user's file stays as it was.
TEST(ValidaXml, GeneratedFilesInBothForms) {
    QStringList arquivos;
    for (const char* pasta : {"monthly", "contascorrentes", "cadastros"})
        for (const QString& f : QDir(golden(QString::fromLatin1(pasta) + "/expected")).entryList({"*.xml"}))
            arquivos << golden(QString::fromLatin1(pasta) + "/expected/" + f);
    // A wrong or missing folder simply lists nothing, and the loop below would then pass without
    // checking anything. The lower bound stops that while leaving room for new expected files.
    ASSERT_GE(arquivos.size(), 27);
    for (const QString& a : arquivos) {
        const QByteArray sistema = le(a);
        for (const QByteArray& bytes : {sistema, deOutroProdutor(sistema, true), deOutroProdutor(sistema, false)}) {
            SCOPED_TRACE(a.toStdString() + (bytes == sistema ? "" : " outro produtor"));
            Caso c;
            const auto copia = c.copia(bytes);
            ASSERT_TRUE(copia);
            // The system's own form must pass through unedited; only the two foreign forms are
            // expected to be normalised.
            EXPECT_EQ(copia->normalizada(), bytes != sistema);
            QStringList legendas;
            EXPECT_EQ(Valida_xml(*copia, pedido(tipoDe(bytes), &legendas)), Validacao::Valido);
            EXPECT_TRUE(c.sink.texts().isEmpty()) << c.sink.texts().join('\n').toStdString();
            // Two steps, each showing its caption and then clearing it with an empty string.
            EXPECT_EQ(legendas, QStringList({"Carregando Arquivo...", "", "Validando...", ""}));
            EXPECT_EQ(le(copia->original()), bytes);
        }
    }
}

// A month-13 file of another producer keeps its "_13": the start tag and the end tag still match.
TEST(ValidaXml, MonthThirteenOfAnotherProducer) {
    for (const QByteArray& sistema : {balancete13(), le(golden("contascorrentes/expected/completo-13.xml"))}) {
        Caso c;
        const auto copia = c.copia(deOutroProdutor(sistema, true));
        ASSERT_TRUE(copia);
        EXPECT_TRUE(copia->normalizada());
        // The kind is read from the system's form, not the rewritten one, because tipoDe depends
        // on how the start tag is spelled.
        EXPECT_EQ(Valida_xml(*copia, pedido(tipoDe(sistema))), Validacao::Valido)
            << c.sink.texts().join('\n').toStdString();
    }
}

// An ISO-8859-1 file with "ç" is valid and keeps its bytes: the normalisation edits ASCII only.
// The same bytes under a UTF-8 declaration are refused.
TEST(ValidaXml, EncodingKeptTrueToTheBytes) {
    QByteArray latin = le(golden("cadastros/expected/isolado-03.xml"));
    // 6 is the length of "<Nome>", so the text lands just inside the element. The escapes are
    // single ISO-8859-1 bytes; the characters after them, "O" and a space, are not hex digits,
    // otherwise they would be read as part of the escape.
    latin.insert(latin.indexOf("<Nome>") + 6, "CONSTRU\xC7\xC3O \xE7 ");
    const QByteArray estrangeiro = deOutroProdutor(latin, false);
    // Compares from <Descritor> onwards, leaving out the declaration and the root's start tag,
    // which normalisation may rewrite.
    const auto depoisDaRaiz = [](const QByteArray& b) { return b.mid(b.indexOf("<Descritor>")); };
    {
        Caso c;
        const auto copia = c.copia(estrangeiro);
        ASSERT_TRUE(copia);
        const QByteArray feito = le(copia->caminho());
        EXPECT_EQ(depoisDaRaiz(feito), depoisDaRaiz(estrangeiro));
        EXPECT_TRUE(feito.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Cadastros)), Validacao::Valido)
            << c.sink.texts().join('\n').toStdString();
    }
    {
        Caso c;
        QByteArray utf8 = estrangeiro;
        // Only the declaration changes. Byte C7 then opens a two-byte UTF-8 sequence whose second
        // byte must lie in 80 to BF, and the C3 that follows does not, so the content cannot be
        // decoded. Preparing the copy still succeeds; the refusal comes at validation.
        utf8.replace("encoding=\"ISO-8859-1\"", "encoding=\"UTF-8\"");
        const auto copia = c.copia(utf8);
        ASSERT_TRUE(copia);
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Cadastros)), Validacao::Invalido);
        ASSERT_EQ(c.sink.messages().size(), 1u);
        EXPECT_TRUE(c.sink.texts().first().startsWith(QStringLiteral("Arquivo inválido! \rLINHA:")));
        EXPECT_EQ(c.sink.messages().front().caption, QStringLiteral("Atenção"));
    }
}

TEST(ValidaXml, RefusalsAndTheSchemaPick) {
    const QByteArray valido = le(golden("monthly/expected/isolado-03.xml"));
    QTemporaryDir vazia;  // a schema folder without the schemas
    const QString esquema = kXsd + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD";
    const QString faltando = vazia.path() + "/dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD";

    // Not valid: the editor's box with the line.
    {
        Caso c;
        QByteArray b = valido;
        // 17 is the length of "<MovimentoDebito>", so i points at the first character of the
        // value. The next line replaces everything up to the following "<" with a number using a
        // decimal comma.
        const qsizetype i = b.indexOf("<MovimentoDebito>") + 17;
        b.replace(i, b.indexOf('<', i) - i, "1,50");
        const int linha = int(b.left(i).count('\n')) + 1;
        const auto copia = c.copia(b);
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Contabeis)), Validacao::Invalido);
        ASSERT_EQ(c.sink.messages().size(), 1u);
        EXPECT_EQ(c.sink.messages().front().icon, msg::Icon::Warning);
        EXPECT_EQ(c.sink.messages().front().caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(c.sink.texts().first().startsWith(QStringLiteral("Arquivo inválido! \rLINHA:%1\r").arg(linha)))
            << c.sink.texts().first().toStdString();
        EXPECT_TRUE(c.sink.texts().first().contains(QStringLiteral("1,50")));
    }
    // Schema missing from the folder: asked for; the pick validates (its imports are its siblings).
    for (const QString& pick : {esquema, QString()}) {
        // Runs once with the real schema as the pick and once with an empty string, which stands
        // for nothing picked.
        Caso c;
        const auto copia = c.copia(valido);
        PedidoValidacao p = pedido(TipoArquivo::Contabeis);
        p.pastaXsd = vazia.path();
        int perguntas = 0;
        p.localizaXsd = [&] {
            ++perguntas;
            return pick;
        };
        EXPECT_EQ(Valida_xml(*copia, p), pick.isEmpty() ? Validacao::Invalido : Validacao::Valido);
        // The picker is asked exactly once, even when it returns nothing, and the box naming the
        // missing path is the only message in both runs.
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(c.sink.texts(), QStringList({QStringLiteral("Localize o arquivo ") + faltando}));
        // No folder at all and nothing to pick: refused too.
        if (pick.isEmpty()) {
            // The earlier box must be cleared for the count below to hold. With a null callback,
            // validation has to refuse without calling it.
            c.sink.clear();
            p.pastaXsd.clear();
            p.localizaXsd = nullptr;
            EXPECT_EQ(Valida_xml(*copia, p), Validacao::Invalido);
            ASSERT_EQ(c.sink.texts().size(), 1);
            EXPECT_TRUE(c.sink.texts().first().startsWith(QStringLiteral("Localize o arquivo ")));
        }
    }
    // A picked schema that does not compile: its error in an error box.
    {
        Caso c;
        // Well-formed XML, but the type "nada" is declared nowhere, so the failure comes from
        // compiling the schema and not from parsing it.
        const QString ruim = grava(c.dir, "RUIM.XSD",
                                   "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" "
                                   "type=\"nada\"/></xs:schema>");
        const auto copia = c.copia(valido);
        PedidoValidacao p = pedido(TipoArquivo::Contabeis);
        p.pastaXsd = vazia.path();
        p.localizaXsd = [ruim] { return ruim; };
        EXPECT_EQ(Valida_xml(*copia, p), Validacao::Invalido);
        // The first box asks for the missing schema; the second carries the compile error. Its
        // wording comes from the validator, so only its presence is checked.
        ASSERT_EQ(c.sink.messages().size(), 2u);
        EXPECT_EQ(c.sink.messages().back().icon, msg::Icon::Error);
        EXPECT_EQ(c.sink.messages().back().caption, QStringLiteral("Atenção"));
        EXPECT_FALSE(c.sink.messages().back().text.isEmpty());
    }
    // Another kind's file.
    {
        Caso c;
        const auto copia = c.copia(valido);
        // The file is valid for its own kind, so the mismatch must yield OutroArquivo rather than
        // Invalido, with a single box.
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Correntes)), Validacao::OutroArquivo);
        EXPECT_EQ(c.sink.texts(),
                  QStringList({QStringLiteral("Arquivo XML não é referente ao Arquivo Selecionado!!!")}));
    }
    // A DOCTYPE with an external entity: refused unread, the entity never asked for.
    {
        Caso c;
        const QByteArray doctype =
            "<?xml version=\"1.0\"?>\r\n"
            "<!DOCTYPE BalanceteContabilGeral [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\r\n"
            "<BalanceteContabilGeral>&e;</BalanceteContabilGeral>\r\n";
        // Read before the copy is prepared, so the comparison covers both preparation and
        // validation. Comparing with this value instead of zero keeps the check independent of
        // requests made by earlier tests.
        const int pedidos = xmlsafe::detail::loaderRequests();
        const auto copia = c.copia(doctype);
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Contabeis)), Validacao::Invalido);
        EXPECT_EQ(xmlsafe::detail::loaderRequests(), pedidos);
        ASSERT_EQ(c.sink.texts().size(), 1);
        // The DOCTYPE stands on the second line, and that is the line reported.
        EXPECT_TRUE(c.sink.texts().first().startsWith(QStringLiteral("Arquivo inválido! \rLINHA:2\r")))
            << c.sink.texts().first().toStdString();
    }
    // Not well formed before its root.
    {
        Caso c;
        // XML forbids "--" inside a comment, so parsing fails before the root is reached. The kind
        // cannot be judged then, and the result is Invalido, not OutroArquivo.
        const auto copia = c.copia("<?xml version=\"1.0\"?>\r\n<!-- -- -->\r\n<BalanceteContabilGeral/>");
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Contabeis)), Validacao::Invalido);
        ASSERT_EQ(c.sink.texts().size(), 1);
        EXPECT_TRUE(c.sink.texts().first().startsWith(QStringLiteral("Arquivo inválido! ")));
    }
    // The copy gone.
    {
        Caso c;
        const auto copia = c.copia(valido);
        // Removes the working copy and not the user's file, between preparation and validation:
        // validation reads the copy and must report its absence itself.
        QFile::remove(copia->caminho());
        EXPECT_EQ(Valida_xml(*copia, pedido(TipoArquivo::Contabeis)), Validacao::Invalido);
        EXPECT_EQ(c.sink.texts(), QStringList({QStringLiteral("Arquivo Xml não Encontrado!")}));
    }
}
