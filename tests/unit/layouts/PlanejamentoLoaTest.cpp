// The two budget-law layouts (initial and updated LOA): element order, prefixes, the two program
// lists on one owner, the annex-18 statements between the percentage and the totals, and small
// documents built as the generators build them, validated against the fixture schemas.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "LayoutTestSupport.h"
#include "core/layouts/planning/ZOVRAN_LOA_ATUALIZADA_2011_A.h"
#include "core/layouts/planning/ZOVRAN_LOA_INICIAL_2011_A.h"
#include "core/xml/GravaXml.h"

namespace zovran::layouts::test {
namespace {

namespace INI = ZOVRAN_LOA_INICIAL_2011_A;
namespace ATU = ZOVRAN_LOA_ATUALIZADA_2011_A;

// The layout name is passed at run time and ends up in the document's schema location, where
// RootsNamespacesAndSchemaLocation expects it. It is independent of the C++ namespace alias, so
// the accessors of the 2011 headers here build files named for 2015.
const QString kLayoutIni = QStringLiteral("ZOVRAN_LOA_INICIAL_2015_A");
const QString kLayoutAtu = QStringLiteral("ZOVRAN_LOA_ATUALIZADA_2015_A");
// The schema's file name repeats the layout name above. A change to one has to be made in the
// other, or the documents would be checked against a schema other than the one they announce.
const QString kXsdIni = QStringLiteral("pecasplanejamento/ZOVRAN_LOA_INICIAL_2015_A.XSD");
const QString kXsdAtu = QStringLiteral("pecasplanejamento/ZOVRAN_LOA_ATUALIZADA_2015_A.XSD");

// The value forms the generators write into these layouts, by local name; the other texts keep the
// filler's sample.
void giveTheWrittenForms(Document& doc) {
    // pugixml's name() gives the qualified name, prefix included, so these entries match
    // unprefixed elements, while the month is compared further down as gen:MesExercicio. An amount
    // element missing from this set keeps the filler's sample text.
    static const std::set<std::string> amounts = {"DespesaTotalProgramas",     "DespesaTotalAcoes",
                                                  "CustoAnualPrograma",        "ValorCustoFinanceiro",
                                                  "ReceitaPrevista",           "SuplementacaoAnulacao",
                                                  "SuplementacaoExcesso",      "SuplementacaoSuperavit",
                                                  "EspecialAnulacao",          "EspecialExcesso",
                                                  "EspecialSuperavit",         "TotalSuplementacaoAnulacao",
                                                  "TotalSuplementacaoExcesso", "TotalSuplementacaoSuperavit",
                                                  "TotalEspecialAnulacao",     "TotalEspecialExcesso",
                                                  "TotalEspecialSuperavit"};
    // Plain numbers rather than amounts: they get 12.5, with a single decimal, where the amounts
    // get two. The two sets share no name, so the order of the tests in the loop does not matter.
    static const std::set<std::string> numbers = {"QuantidadeMetaFisica", "IndiceRecente", "IndiceFuturo",
                                                  "PercentualAutorizadoSuplementacao"};
    // The XPath takes in elements at any depth of the whole document, so the replacement also
    // reaches nodes that were given values before this call. Their texts change but the structure
    // does not, which keeps the element order a test has set up.
    for (pugi::xpath_node x : doc.dom().select_nodes("//*")) {
        pugi::xml_node e = x.node();
        const std::string name = e.name();
        if (amounts.count(name))
            e.text().set("-1234.50");
        else if (numbers.count(name))
            e.text().set("12.5");
        else if (name == "gen:MesExercicio")
            e.text().set("04");
    }
}

// One layout as the shared validation test sees it. alternatives is the number of rounds needed to
// visit both sides of a choice in the schema: 1 where there is none, 2 for the updated file, whose
// body is either the content or a negative declaration.
struct LayoutCase {
    const char* label;
    // The two layouts return root classes of their own. The lambdas declare TXMLNode as their
    // return type so that both fit this one signature, which is enough for a filler that needs no
    // typed accessors.
    std::function<TXMLNode(Document&)> newDocument;
    QString xsd;
    int alternatives;
};

// The table is built on the first call and handed out by reference afterwards. A further layout
// joins the validation test by gaining a row here.
const std::vector<LayoutCase>& cases() {
    static const std::vector<LayoutCase> all = {
        {"LOA inicial", [](Document& d) -> TXMLNode { return INI::newDocument(d, kLayoutIni); }, kXsdIni, 1},
        {"LOA atualizada", [](Document& d) -> TXMLNode { return ATU::newDocument(d, kLayoutAtu); }, kXsdAtu, 2},
    };
    return all;
}

TEST(LoaLayouts, EveryTypeFilledOnceValidatesThroughTheWriter) {
    // Every member once (each side of the updated file's choice in its own round), delivered by the
    // XML file writer: banner, declaration with its encoding, code page.
    for (const LayoutCase& c : cases()) {
        // The round number picks the side of the choice that fillEveryMember fills. The sides
        // exclude one another, so a round needs a new Document; filling both into one would give a
        // file the schema refuses.
        for (int round = 0; round < c.alternatives; ++round) {
            SCOPED_TRACE(std::string(c.label) + " round " + std::to_string(round));
            Document doc;
            fillEveryMember(c.newDocument(doc), round);
            // This has to follow the filling, because it overwrites the texts of elements that
            // already exist. Negative amounts go in on purpose: the schemas must accept -1234.50
            // wherever an amount stands.
            giveTheWrittenForms(doc);
            EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(documentLines(doc), QString()), c.xsd));
        }
    }
}

TEST(LoaLayouts, RootsNamespacesAndSchemaLocation) {
    // Adds to the builder the root element's name and the layout name expected in the schema
    // location. Nothing is filled in, so what gets compared is the output of newDocument alone.
    struct Case {
        const char* label;
        std::function<TXMLNode(Document&)> newDocument;
        QString root;
        QString layout;
    };
    const std::vector<Case> roots = {
        {"inicial", [](Document& d) -> TXMLNode { return INI::newDocument(d, kLayoutIni); }, "LOAInicial", kLayoutIni},
        {"atualizada", [](Document& d) -> TXMLNode { return ATU::newDocument(d, kLayoutAtu); }, "LOAAtualizada",
         kLayoutAtu},
    };
    // The planning namespace is expected twice on the root: as the default namespace, which is why
    // layout elements carry no prefix, and as the first half of the schemaLocation pair. In the
    // template below both places are %2.
    const QString plan = courtNamespace(QStringLiteral("planejamento"));
    for (const Case& c : roots) {
        SCOPED_TRACE(c.label);
        Document doc;
        // The returned root handle can be dropped, because the tree belongs to the Document and is
        // read back from there.
        c.newDocument(doc);
        const QStringList lines = documentLines(doc);
        // An assertion rather than an expectation, since the next checks index both lines. An
        // empty root is written as one self-closing tag, so the declaration and the root make
        // exactly two lines.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        // The multi-argument form of arg() replaces the markers in a single pass, so a repeated %2
        // is filled in both places and a percent sign inside a value would not be taken for a
        // marker.
        EXPECT_EQ(lines[1],
                  QStringLiteral("<%1 xmlns=\"%2\" xmlns:aux=\"%3\" xmlns:gen=\"%4\" xmlns:xsi=\"%5\" "
                                 "xsi:schemaLocation=\"%2 ../pecasplanejamento/%6.XSD\"/>")
                      .arg(c.root, plan, courtNamespace(QStringLiteral("auxiliar")),
                           courtNamespace(QStringLiteral("generico")), QString::fromLatin1(kXsiNamespace), c.layout));
    }
}

// Sets the members in the order the file needs and compares the result line by line, so a changed
// prefix, indentation, order or number format shows up as a differing line.
TEST(LoaInicialLayout, ADocumentAsTheGeneratorFillsItHasTheseLines) {
    Document doc;
    auto root = INI::newDocument(doc, kLayoutIni);
    auto d = root.Descritor();
    d.setAnoExercicio(2015);
    d.setTipoDocumento("PLAN-LOA-INICIAL");
    d.setEntidade(7);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-01-20");
    auto conteudo = root.LOAConteudo();
    // Add() appends a new element and returns it for filling. The two setters below land in
    // different places: the type becomes an attribute of Legislacao, the number a child element
    // with the aux prefix.
    auto lei = conteudo.Legislacao().Add();
    lei.setTipo("03");
    lei.setNumero("1200/2014");
    auto s = conteudo.SumarioLOA();
    // The summary is typed in by hand to agree with the programs below: one continued and one
    // non-continued make 2, and 1234.50 + 265.50 = 1500.00. The setters do no adding up, so a
    // changed program cost needs a changed summary.
    s.setQuantidadeProgramas(2);
    s.setDespesaTotalProgramas("1500.00");
    s.setDespesaTotalAcoes("1500.00");
    auto p = conteudo.ProgramaContinuadoAnual().Add();
    p.setCodigoPrograma("0001");
    // The first access makes the EntidadeOrcamentaria element at this position, after the code and
    // before the cost; the two following calls reach the same element. Moving the cost above this
    // line would swap the two in the file.
    p.EntidadeOrcamentaria().setOrgao(1);
    // A negative and a zero unit are kept as they are: the expected lines show -2 and 0, and the
    // schema check at the end accepts them.
    p.EntidadeOrcamentaria().setUO(-2);
    p.EntidadeOrcamentaria().setUE(0);
    p.setCustoAnualPrograma("1234.50");
    auto ind = p.IndicadorAnual().Add();
    ind.setCodigoIndicador("10");
    ind.setIndiceRecente("0");
    ind.setIndiceFuturo("12.5");
    auto a = p.AcaoDoProgramaLOA().Add();
    a.EntidadeOrcamentaria().setOrgao(1);
    a.EntidadeOrcamentaria().setUO(2);
    a.EntidadeOrcamentaria().setUE(3);
    a.setFuncaoGoverno("04");
    a.setSubfuncaoGoverno("122");
    a.setCodigoAcao("2001");
    a.MFCFAno().setQuantidadeMetaFisica("20");
    a.MFCFAno().setValorCustoFinanceiro("1234.50");
    auto n = conteudo.ProgramaNaoContinuado().Add();
    n.setCodigoPrograma("0900");
    n.EntidadeOrcamentaria().setOrgao(1);
    n.EntidadeOrcamentaria().setUO(2);
    n.EntidadeOrcamentaria().setUE(3);
    n.setCustoAnualPrograma("265.50");

    // Nesting is written with two spaces a level. For the root line, value(1) gives an empty
    // string when the index is out of range, so a document that came out too short fails in the
    // comparison instead of stopping the run.
    const QStringList expected = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        documentLines(doc).value(1),  // the root's declarations: RootsNamespacesAndSchemaLocation
        "  <Descritor>",
        "    <gen:AnoExercicio>2015</gen:AnoExercicio>",
        "    <gen:TipoDocumento>PLAN-LOA-INICIAL</gen:TipoDocumento>",
        "    <gen:Entidade>7</gen:Entidade>",
        "    <gen:Municipio>3550308</gen:Municipio>",
        "    <gen:DataCriacaoXML>2015-01-20</gen:DataCriacaoXML>",
        "  </Descritor>",
        "  <LOAConteudo>",
        "    <Legislacao Tipo=\"03\">",
        "      <aux:Numero>1200/2014</aux:Numero>",
        "    </Legislacao>",
        "    <SumarioLOA>",
        "      <QuantidadeProgramas>2</QuantidadeProgramas>",
        "      <DespesaTotalProgramas>1500.00</DespesaTotalProgramas>",
        "      <DespesaTotalAcoes>1500.00</DespesaTotalAcoes>",
        "    </SumarioLOA>",
        "    <ProgramaContinuadoAnual>",
        "      <CodigoPrograma>0001</CodigoPrograma>",
        "      <EntidadeOrcamentaria>",
        "        <gen:Orgao>1</gen:Orgao>",
        "        <gen:UO>-2</gen:UO>",
        "        <gen:UE>0</gen:UE>",
        "      </EntidadeOrcamentaria>",
        "      <CustoAnualPrograma>1234.50</CustoAnualPrograma>",
        "      <IndicadorAnual>",
        "        <CodigoIndicador>10</CodigoIndicador>",
        "        <IndiceRecente>0</IndiceRecente>",
        "        <IndiceFuturo>12.5</IndiceFuturo>",
        "      </IndicadorAnual>",
        "      <AcaoDoProgramaLOA>",
        "        <EntidadeOrcamentaria>",
        "          <gen:Orgao>1</gen:Orgao>",
        "          <gen:UO>2</gen:UO>",
        "          <gen:UE>3</gen:UE>",
        "        </EntidadeOrcamentaria>",
        "        <FuncaoGoverno>04</FuncaoGoverno>",
        "        <SubfuncaoGoverno>122</SubfuncaoGoverno>",
        "        <CodigoAcao>2001</CodigoAcao>",
        "        <MFCFAno>",
        "          <QuantidadeMetaFisica>20</QuantidadeMetaFisica>",
        "          <ValorCustoFinanceiro>1234.50</ValorCustoFinanceiro>",
        "        </MFCFAno>",
        "      </AcaoDoProgramaLOA>",
        "    </ProgramaContinuadoAnual>",
        "    <ProgramaNaoContinuado>",
        "      <CodigoPrograma>0900</CodigoPrograma>",
        "      <EntidadeOrcamentaria>",
        "        <gen:Orgao>1</gen:Orgao>",
        "        <gen:UO>2</gen:UO>",
        "        <gen:UE>3</gen:UE>",
        "      </EntidadeOrcamentaria>",
        "      <CustoAnualPrograma>265.50</CustoAnualPrograma>",
        "    </ProgramaNaoContinuado>",
        "  </LOAConteudo>",
        "</LOAInicial>",
    };
    EXPECT_EQ(documentLines(doc), expected);
    // Here the joined lines go straight to the schema, without the file writer that
    // EveryTypeFilledOnceValidatesThroughTheWriter uses.
    EXPECT_TRUE(validatesAgainst(joinLines(documentLines(doc)), kXsdIni));
    // The action's budget entity is its own element, separate from its program's.
    EXPECT_FALSE(a.EntidadeOrcamentaria() == p.EntidadeOrcamentaria());
    // The header's children are in the generic namespace, the act's number in the auxiliary one.
    EXPECT_EQ(d.childNode("gen:Entidade").namespaceURI(), courtNamespace(QStringLiteral("generico")));
    EXPECT_EQ(lei.childNode("aux:Numero").namespaceURI(), courtNamespace(QStringLiteral("auxiliar")));
}

// The two lists are views on the children of one LOAConteudo, told apart by element name. Adding
// to them in turn shows that a list counts and indexes its own elements even when the other's
// stand in between.
TEST(LoaInicialLayout, TheTwoProgramListsShareTheirOwnerAndKeepTheOrderOfAdding) {
    Document doc;
    auto conteudo = INI::newDocument(doc, kLayoutIni).LOAConteudo();
    // The call is made for its effect: the accessor creates the empty summary element, and the
    // returned handle is not needed.
    conteudo.SumarioLOA();  // no law added: the content begins with the summary
    conteudo.ProgramaContinuadoAnual().Add().setCodigoPrograma("1");
    conteudo.ProgramaNaoContinuado().Add().setCodigoPrograma("2");
    conteudo.ProgramaContinuadoAnual().Add().setCodigoPrograma("3");
    conteudo.ProgramaNaoContinuado().Add().setCodigoPrograma("4");
    // Only the tree is examined in this test, not a schema. The same alternation in the updated
    // file is refused, as TheSchemasRefuseWhatTheLayoutsForbid shows.
    EXPECT_EQ(childNames(conteudo), QStringList({"SumarioLOA", "ProgramaContinuadoAnual", "ProgramaNaoContinuado",
                                                 "ProgramaContinuadoAnual", "ProgramaNaoContinuado"}));
    EXPECT_EQ(conteudo.ProgramaContinuadoAnual().Count(), 2);
    EXPECT_EQ(conteudo.ProgramaNaoContinuado().Count(), 2);
    // Items counts from zero within its own list. The continued programs are the second and fourth
    // children of the content, so index 1 is the one with code 3.
    EXPECT_EQ(conteudo.ProgramaContinuadoAnual().Items(1).CodigoPrograma(), "3");
    EXPECT_EQ(conteudo.ProgramaNaoContinuado().Items(1).CodigoPrograma(), "4");
    EXPECT_EQ(conteudo.Legislacao().Count(), 0);
}

// The accessors append and do not sort, so keeping the schema's sequence is up to the calling
// code. This matters to anyone reordering setter calls in a generator.
TEST(LoaInicialLayout, ProgramChildrenStandInTheOrderTheyWereMade) {
    Document doc;
    auto conteudo = INI::newDocument(doc, kLayoutIni).LOAConteudo();
    // A program with no indicator and no action holds its three members only.
    auto bare = conteudo.ProgramaNaoContinuado().Add();
    bare.setCodigoPrograma("1");
    // A bare access is enough to put the empty element in its place between code and cost.
    bare.EntidadeOrcamentaria();
    bare.setCustoAnualPrograma("0.00");
    EXPECT_EQ(childNames(bare), QStringList({"CodigoPrograma", "EntidadeOrcamentaria", "CustoAnualPrograma"}));
    // An indicator added after an action stands after it.
    auto p = conteudo.ProgramaContinuadoAnual().Add();
    p.setCodigoPrograma("2");
    p.AcaoDoProgramaLOA().Add();
    p.IndicadorAnual().Add();
    EXPECT_EQ(childNames(p), QStringList({"CodigoPrograma", "AcaoDoProgramaLOA", "IndicadorAnual"}));
    // MFCFAno occurs once: a second access returns the node the first made.
    auto a = p.AcaoDoProgramaLOA().Items(0);
    a.MFCFAno().setQuantidadeMetaFisica("1");
    a.MFCFAno().setQuantidadeMetaFisica("2");
    EXPECT_EQ(childNames(a), QStringList({"MFCFAno"}));
    EXPECT_EQ(a.MFCFAno().QuantidadeMetaFisica(), "2");
}

// The updated file as the generator fills it when the period has decrees; annex 18 optional.
ATU::TXMLLOAAtualizada_t fillUpdated(Document& doc, bool anexo18) {
    // The tree lives in the caller's Document; the root returned at the end is a handle into it,
    // so the Document must outlive whatever is reached through that handle.
    auto root = ATU::newDocument(doc, kLayoutAtu);
    auto d = root.Descritor();
    d.setAnoExercicio(2015);
    d.setTipoDocumento("PLAN-LOA-ATUALIZADA");
    d.setEntidade(7);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-05-02");
    d.setMesExercicio("04");
    auto c = root.LOAConteudoAtualizado();
    // std::pair deduces const char* for both members, so entries whose literals differ in length
    // still have one type and can share the braced list.
    for (const auto& [tipo, numero] : {std::pair{"03", "1200/2014"}, std::pair{"06", "12/2015"}}) {
        auto l = c.Legislacao().Add();
        l.setTipo(tipo);
        l.setNumero(numero);
    }
    auto s = c.SumarioLOA();
    s.setQuantidadeProgramas(1);
    s.setDespesaTotalProgramas("100.00");
    s.setDespesaTotalAcoes("100.00");
    auto p = c.ProgramaContinuadoAnual().Add();
    p.setCodigoPrograma("0001");
    auto e = p.EntidadeOrcamentaria();
    e.setOrgao(1);
    e.setUO(2);
    e.setUE(3);
    p.setCustoAnualPrograma("100.00");
    auto i = p.IndicadorAnual().Add();
    i.setCodigoIndicador("");
    i.setIndiceRecente("0");
    i.setIndiceFuturo("0");
    // The type is spelled out, so this line compiles only while the list's Add() yields something
    // that converts to the updated layout's own action type.
    ATU::IXMLAcaoDoProgramaLOAAtual_t a = p.AcaoDoProgramaLOA().Add();
    a.EntidadeOrcamentaria().setOrgao(1);
    a.EntidadeOrcamentaria().setUO(2);
    a.EntidadeOrcamentaria().setUE(3);
    a.setFuncaoGoverno("04");
    a.setSubfuncaoGoverno("122");
    a.setCodigoAcao("2001");
    a.MFCFAno().setQuantidadeMetaFisica("0.00");
    a.MFCFAno().setValorCustoFinanceiro("100.00");
    // Without the annex QuadroAnexo18() must not be called at all, because the access alone would
    // create the element and leave an empty annex in the file.
    if (anexo18) {
        auto q = c.QuadroAnexo18();
        q.setReceitaPrevista("5000.00");
        q.setPercentualAutorizadoSuplementacao("0");
        // Two statements, so that tests can tell the second from the first: Items(1) is the one
        // with act 13/2015.
        for (const char* numero : {"12/2015", "13/2015"}) {
            auto st = q.DemonstrativoAltOrcam().Add();
            st.Legislacao().setTipo("06");
            st.Legislacao().setNumero(numero);
            st.setFinalidade("Credito suplementar");
            st.setSuplementacaoAnulacao("10.00");
            st.setSuplementacaoExcesso("0.00");
            st.setSuplementacaoSuperavit("0.00");
            st.setEspecialAnulacao("0.00");
            st.setEspecialExcesso("0.00");
            st.setEspecialSuperavit("0.00");
        }
        // The totals are set after the loop because they must stand behind the last statement.
        // They are literals matching it: two statements of 10.00 make 20.00 for this column, and
        // the remaining columns stay at 0.00.
        q.setTotalSuplementacaoAnulacao("20.00");
        q.setTotalSuplementacaoExcesso("0.00");
        q.setTotalSuplementacaoSuperavit("0.00");
        q.setTotalEspecialAnulacao("0.00");
        q.setTotalEspecialExcesso("0.00");
        q.setTotalEspecialSuperavit("0.00");
    }
    return root;
}

// Proves that what fillUpdated builds is valid both with and without the annex. The refusal tests
// depend on this, since they start from the same document and spoil one thing.
TEST(LoaAtualizadaLayout, AFileWithAndWithoutTheAnnexValidates) {
    for (const bool anexo18 : {true, false}) {
        SCOPED_TRACE(anexo18 ? "with annex 18" : "without annex 18");
        Document doc;
        auto root = fillUpdated(doc, anexo18);
        EXPECT_EQ(childNames(root), QStringList({"Descritor", "LOAConteudoAtualizado"}));
        // The two acts repeat the Legislacao name, one entry per element. The annex comes last,
        // and when it is left out no placeholder remains.
        const QStringList content =
            anexo18
                ? QStringList({"Legislacao", "Legislacao", "SumarioLOA", "ProgramaContinuadoAnual", "QuadroAnexo18"})
                : QStringList({"Legislacao", "Legislacao", "SumarioLOA", "ProgramaContinuadoAnual"});
        EXPECT_EQ(childNames(root.LOAConteudoAtualizado()), content);
        EXPECT_EQ(childNames(root.Descritor()).last(), "gen:MesExercicio");
        EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(documentLines(doc), QString()), kXsdAtu));
    }
}

TEST(LoaAtualizadaLayout, TheStatementsStandBetweenThePercentageAndTheTotals) {
    Document doc;
    // The chained accessors find the elements fillUpdated made and create nothing new. The
    // intermediate handles may go away, as q refers to a node held by doc.
    auto q = fillUpdated(doc, true).LOAConteudoAtualizado().QuadroAnexo18();
    EXPECT_EQ(childNames(q),
              QStringList({"ReceitaPrevista", "PercentualAutorizadoSuplementacao", "DemonstrativoAltOrcam",
                           "DemonstrativoAltOrcam", "TotalSuplementacaoAnulacao", "TotalSuplementacaoExcesso",
                           "TotalSuplementacaoSuperavit", "TotalEspecialAnulacao", "TotalEspecialExcesso",
                           "TotalEspecialSuperavit"}));
    auto st = q.DemonstrativoAltOrcam().Items(1);
    EXPECT_EQ(childNames(st),
              QStringList({"Legislacao", "Finalidade", "SuplementacaoAnulacao", "SuplementacaoExcesso",
                           "SuplementacaoSuperavit", "EspecialAnulacao", "EspecialExcesso", "EspecialSuperavit"}));
    // One act per statement: reaching it twice returns the same element; its kind is an attribute.
    EXPECT_TRUE(st.Legislacao() == st.Legislacao());
    EXPECT_EQ(st.Legislacao().Numero(), "13/2015");
    EXPECT_EQ(st.Legislacao().Tipo(), "06");
    EXPECT_EQ(childNames(st.Legislacao()), QStringList({"aux:Numero"}));
    EXPECT_TRUE(st.Legislacao().hasAttribute("Tipo"));
}

TEST(LoaAtualizadaLayout, TheNegativeDeclarationStandsAloneAfterTheHeader) {
    Document doc;
    auto root = ATU::newDocument(doc, kLayoutAtu);
    auto d = root.Descritor();
    d.setAnoExercicio(2015);
    d.setTipoDocumento("PLAN-LOA-ATUALIZADA");
    d.setEntidade(7);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-05-02");
    d.setMesExercicio("04");
    // LOAConteudoAtualizado() is deliberately not touched before or after this: the access would
    // create the content element, and the schema allows either the content or this declaration.
    root.setDeclaracaoNegativa("Nenhum dado a declarar");
    EXPECT_EQ(childNames(root), QStringList({"Descritor", "DeclaracaoNegativa"}));
    const QStringList lines = documentLines(doc);
    // The last three lines are enough to show that the declaration directly follows the header and
    // is the last thing inside the root.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({"  </Descritor>", "  <DeclaracaoNegativa>Nenhum dado a declarar</DeclaracaoNegativa>",
                           "</LOAAtualizada>"}));
    EXPECT_TRUE(validatesAgainst(joinLines(lines), kXsdAtu));
}

TEST(LoaAtualizadaLayout, AnActionsBudgetEntityIsMadeEmptyOnFirstRead) {
    Document doc;
    auto a = ATU::newDocument(doc, kLayoutAtu)
                 .LOAConteudoAtualizado()
                 .ProgramaNaoContinuado()
                 .Add()
                 .AcaoDoProgramaLOA()
                 .Add();
    // This is the first access to the entity, so it creates the element; a caller that merely
    // wants to look at it changes the document.
    auto e = a.EntidadeOrcamentaria();
    EXPECT_EQ(childNames(a), QStringList({"EntidadeOrcamentaria"}));
    EXPECT_EQ(e.childElementCount(), 0);
    // A setter makes just its own child. Orgao and UO are not supplied along with UE, so a
    // generator has to set the three itself.
    e.setUE(5);
    EXPECT_EQ(childNames(e), QStringList({"gen:UE"}));
}

// The counterpart of the validating tests: each entry builds a document with one departure from a
// valid one, and the schema must refuse it.
TEST(LoaLayouts, TheSchemasRefuseWhatTheLayoutsForbid) {
    // build receives an empty Document and leaves the finished, faulty tree in it; the label names
    // the departure in the trace when a refusal does not come.
    struct Broken {
        const char* label;
        std::function<void(Document&)> build;
        QString xsd;
    };
    const std::vector<Broken> broken = {
        {"negative declaration beside the content",
         [](Document& d) { fillUpdated(d, false).setDeclaracaoNegativa("Nenhum dado a declarar"); }, kXsdAtu},
        {"a statement after the totals",
         [](Document& d) {
             // fillUpdated has already written the totals, so this third statement is appended
             // behind TotalEspecialSuperavit. Its members are then filled with valid forms, which
             // leaves the position as the reason for the refusal.
             auto q = fillUpdated(d, true).LOAConteudoAtualizado().QuadroAnexo18();
             auto st = q.DemonstrativoAltOrcam().Add();  // appended after the six totals
             fillEveryMember(st, 0);
             giveTheWrittenForms(d);
         },
         kXsdAtu},
        {"a continued program after a non-continued one in the updated file",
         [](Document& d) {
             // The document already holds one continued program. After the two additions the
             // programs read continued, non-continued, continued, and the last one breaks the
             // grouping.
             auto c = fillUpdated(d, false).LOAConteudoAtualizado();
             c.ProgramaNaoContinuado().Add();
             // Items(0) is the element added on the line before, since fillUpdated makes no
             // non-continued program.
             fillEveryMember(c.ProgramaNaoContinuado().Items(0), 0);
             fillEveryMember(c.ProgramaContinuadoAnual().Add(), 0);
             giveTheWrittenForms(d);
         },
         kXsdAtu},
        {"an amount with a decimal comma",
         [](Document& d) {
             // Setting a member that exists replaces its text in place, so 5000.00 becomes 5000,00
             // while the order stays valid.
             fillUpdated(d, true).LOAConteudoAtualizado().QuadroAnexo18().setReceitaPrevista("5000,00");
         },
         kXsdAtu},
        {"an amount without its two decimals",
         [](Document& d) { fillUpdated(d, false).LOAConteudoAtualizado().SumarioLOA().setDespesaTotalAcoes("100"); },
         kXsdAtu},
        {"a goal that is no number",
         [](Document& d) {
             // Goes down to the action that fillUpdated made and overwrites its goal with a word.
             fillUpdated(d, false)
                 .LOAConteudoAtualizado()
                 .ProgramaContinuadoAnual()
                 .Items(0)
                 .AcaoDoProgramaLOA()
                 .Items(0)
                 .MFCFAno()
                 .setQuantidadeMetaFisica("doze");
         },
         kXsdAtu},
        {"a month that closes no quadrimestre",
         [](Document& d) { fillUpdated(d, false).Descritor().setMesExercicio("05"); }, kXsdAtu},
        {"the month without its leading zero",
         [](Document& d) { fillUpdated(d, false).Descritor().setMesExercicio("4"); }, kXsdAtu},
        {"the updated header without its month",
         [](Document& d) {
             auto root = fillUpdated(d, false);
             // Both calls to Descritor() reach the same header element, so the child looked up by
             // the inner call belongs to the node it is removed from.
             root.Descritor().removeChild(root.Descritor().childNode("gen:MesExercicio"));
         },
         kXsdAtu},
        {"the initial file without its summary",
         [](Document& d) {
             // The header and one program are filled with valid forms, but SumarioLOA() is never
             // called, so the content begins with the program.
             auto root = INI::newDocument(d, kLayoutIni);
             fillEveryMember(root.Descritor(), 0);
             auto p = root.LOAConteudo().ProgramaContinuadoAnual().Add();
             fillEveryMember(p, 0);
             giveTheWrittenForms(d);
         },
         kXsdIni},
    };
    // A Document per entry keeps one departure from showing up in the next, and the expectation
    // lets the remaining entries run after a failure.
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.label);
        Document doc;
        b.build(doc);
        EXPECT_FALSE(validatesAgainst(joinLines(documentLines(doc)), b.xsd));
    }
}

}  // namespace
}  // namespace zovran::layouts::test
