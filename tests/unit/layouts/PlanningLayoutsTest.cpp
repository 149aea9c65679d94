// The node models of the initial and updated PPA and LDO: small documents built through the typed
// accessors in the order the generators touch them give the exact text expected (element order,
// prefixes, namespaces, schema location) and validate against the fixture schemas; the schemas
// refuse the forms the files must not carry; the list of prioritized programs keeps its items
// inside its own wrapper element.
#include <gtest/gtest.h>

#include <functional>

#include "LayoutTestSupport.h"
#include "core/layouts/planning/ZOVRAN_LDO_ATUALIZADA_2011_A.h"
#include "core/layouts/planning/ZOVRAN_LDO_INICIAL_2011_A.h"
#include "core/layouts/planning/ZOVRAN_PPA_ATUALIZADO_2011_A.h"
#include "core/layouts/planning/ZOVRAN_PPA_INICIAL_2014_A.h"

namespace zovran::layouts::test {
namespace {

namespace PPAI = ZOVRAN_PPA_INICIAL_2014_A;
namespace PPAA = ZOVRAN_PPA_ATUALIZADO_2011_A;
namespace LDOI = ZOVRAN_LDO_INICIAL_2011_A;
namespace LDOA = ZOVRAN_LDO_ATUALIZADA_2011_A;

// The four units have separate descriptor classes, so a template is used that needs only these
// five setters. Elements keep the order in which they are first set, so callers set AnoInicioPPA
// and MesExercicio after this call; headerText expects those lines behind DataCriacaoXML.
template <class Header>
void header(const Header& d, const char* tipo) {
    d.setAnoExercicio(2015);
    d.setTipoDocumento(tipo);
    d.setEntidade(7);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-09-10");
}

// Shared by programs and actions, whose EntidadeOrcamentaria classes differ. The order Orgao, UO,
// UE is the order ppaContentText spells out, and the gen: prefix there comes from the accessors,
// not from this helper.
template <class Entidade>
void entidade(const Entidade& e, int orgao, int uo, int ue) {
    e.setOrgao(orgao);
    e.setUO(uo);
    e.setUE(ue);
}

// The PPA content as both PPA generators fill it: one law, the summary, a program with one
// indicator and one action, a second program with the placeholder indicator and no action, one
// revenue and the deduction.
template <class Conteudo>
void ppaContent(const Conteudo& c, const QString& placeholderIndex) {
    // Add puts the new element behind whatever the content already holds, so the law has to be
    // written before the summary is touched. The variant "law added after the summary" shows the
    // schema refusing the other order.
    auto lei = c.Legislacao().Add();
    // Tipo becomes an attribute of Legislacao, while Numero becomes a child element in the aux:
    // namespace.
    lei.setTipo("03");
    lei.setNumero("1234/2013");
    auto s = c.SumarioPPA();
    s.setQuantidadeProgramas(2);
    s.setPrevisaoTotalReceitas("1000.00");
    s.setDespesaTotalProgramas("800.50");
    s.setDespesaTotalAcoes("800.50");

    auto p = c.ProgramaContinuado().Add();
    p.setCodigoPrograma("0010");
    entidade(p.EntidadeOrcamentaria(), 1, 2, 3);
    p.setCustoTotalPrograma("800.50");
    // The indicator goes in before the action because the expected text has IndicadorPlurianual
    // ahead of AcaoDoProgramaPPA inside a program.
    auto ind = p.IndicadorPlurianual().Add();
    ind.setCodigoIndicador("101");
    ind.setIndiceRecente("12.5");
    ind.setIndiceFuturo("20");
    ind.setQuantidadeAno1("1");
    ind.setQuantidadeAno2("2");
    ind.setQuantidadeAno3("3");
    ind.setQuantidadeAno4("0");
    auto a = p.AcaoDoProgramaPPA().Add();
    entidade(a.EntidadeOrcamentaria(), 1, 2, 3);
    a.setCodigoAcao("2001");
    // A braced list evaluates its items from left to right, so the four year nodes are reached in
    // year order before the loop body first runs. Each year gets the same pair of values, which
    // lets ppaContentText produce the four blocks with one template.
    for (const auto& m : {a.MFCFAno1(), a.MFCFAno2(), a.MFCFAno3(), a.MFCFAno4()}) {
        m.setQuantidadeMetaFisica("30");
        m.setValorCustoFinanceiro("200.13");
    }

    // Only the indicator is added here. AcaoDoProgramaPPA is never reached for this program, and
    // the expected text has no action element for it.
    auto vazio = c.ProgramaContinuado().Add();
    vazio.setCodigoPrograma("0020");
    entidade(vazio.EntidadeOrcamentaria(), 0, 0, 0);
    vazio.setCustoTotalPrograma("0.00");
    auto ph = vazio.IndicadorPlurianual().Add();
    // Setting an empty text still writes the element, as <CodigoIndicador/>; it isn't left out.
    ph.setCodigoIndicador("");
    // The initial PPA passes a null string and gets <IndiceRecente/>; the updated PPA passes "0",
    // because its schema refuses the empty form.
    ph.setIndiceRecente(placeholderIndex);
    ph.setIndiceFuturo("0");
    ph.setQuantidadeAno1("0");
    ph.setQuantidadeAno2("0");
    ph.setQuantidadeAno3("0");
    ph.setQuantidadeAno4("0");

    struct Rec {
        const char* tipo;
        const char* codigo;
        const char* deducao;
        const char* valor;
    };
    // Receita() is called twice for each entry and reaches the same element both times, so the
    // Tipo attribute and the Codigo child end up in one Receita. ppaContentText repeats these two
    // rows, so a value changed here must be changed there too.
    for (const Rec& r : {Rec{"DIRETA", "11000000", "1", "250.00"}, Rec{"INDIRETA", "17000000", "2", "40.00"}}) {
        auto e = c.EstimativaReceitasPPA().Add();
        e.Receita().setTipo(r.tipo);
        e.Receita().setCodigo(r.codigo);
        e.setReceitaDeducao(r.deducao);
        e.setValorAno1(r.valor);
        e.setValorAno2(r.valor);
        e.setValorAno3(r.valor);
        e.setValorAno4(r.valor);
    }
}

// The text ppaContent gives inside the content element (two levels deep).
QString ppaContentText(const QString& placeholderIndex) {
    // isEmpty() holds for a null string as well as for an empty one, and both serialize as a
    // self-closing element. With "0" the line becomes <IndiceRecente>0</IndiceRecente>.
    const QString recente = placeholderIndex.isEmpty()
                                ? QStringLiteral("        <IndiceRecente/>")
                                : "        <IndiceRecente>" + placeholderIndex + "</IndiceRecente>";
    QString mfcf;
    // One arg() call replaces all occurrences of %1, so the opening and closing tags get the same
    // year: ano 3 gives <MFCFAno3> and </MFCFAno3>.
    for (int ano = 1; ano <= 4; ++ano)
        mfcf += QStringLiteral(
                    "        <MFCFAno%1>\n"
                    "          <QuantidadeMetaFisica>30</QuantidadeMetaFisica>\n"
                    "          <ValorCustoFinanceiro>200.13</ValorCustoFinanceiro>\n"
                    "        </MFCFAno%1>\n")
                    .arg(ano);
    QString receitas;
    // The string literals decay to const char* inside std::tuple, so both tuples have one type and
    // can share the braced list even though their texts differ in length.
    for (const auto& [tipo, codigo, deducao, valor] :
         {std::tuple{"DIRETA", "11000000", "1", "250.00"}, std::tuple{"INDIRETA", "17000000", "2", "40.00"}}) {
        // The three values are filled in by a single arg() call, which substitutes them in one
        // pass.
        receitas += QStringLiteral(
                        "    <EstimativaReceitasPPA>\n"
                        "      <Receita Tipo=\"%1\">\n"
                        "        <Codigo>%2</Codigo>\n"
                        "      </Receita>\n"
                        "      <ReceitaDeducao>%3</ReceitaDeducao>\n")
                        .arg(tipo, codigo, deducao);
        // Chained arg() calls fill the lowest marker number still present: the year takes both %1
        // places, then the amount takes %2. For the first row and ano 1 the line is
        // <ValorAno1>250.00</ValorAno1>.
        for (int ano = 1; ano <= 4; ++ano)
            receitas += QStringLiteral("      <ValorAno%1>%2</ValorAno%1>\n").arg(ano).arg(valor);
        receitas += QStringLiteral("    </EstimativaReceitasPPA>\n");
    }
    // The fixed parts are written out by hand, not derived from the node model, so that a wrong
    // order, prefix or indentation in the accessors shows up as a difference. Direct children of
    // the content element are indented by four spaces.
    return QStringLiteral(
               "    <Legislacao Tipo=\"03\">\n"
               "      <aux:Numero>1234/2013</aux:Numero>\n"
               "    </Legislacao>\n"
               "    <SumarioPPA>\n"
               "      <QuantidadeProgramas>2</QuantidadeProgramas>\n"
               "      <PrevisaoTotalReceitas>1000.00</PrevisaoTotalReceitas>\n"
               "      <DespesaTotalProgramas>800.50</DespesaTotalProgramas>\n"
               "      <DespesaTotalAcoes>800.50</DespesaTotalAcoes>\n"
               "    </SumarioPPA>\n"
               "    <ProgramaContinuado>\n"
               "      <CodigoPrograma>0010</CodigoPrograma>\n"
               "      <EntidadeOrcamentaria>\n"
               "        <gen:Orgao>1</gen:Orgao>\n"
               "        <gen:UO>2</gen:UO>\n"
               "        <gen:UE>3</gen:UE>\n"
               "      </EntidadeOrcamentaria>\n"
               "      <CustoTotalPrograma>800.50</CustoTotalPrograma>\n"
               "      <IndicadorPlurianual>\n"
               "        <CodigoIndicador>101</CodigoIndicador>\n"
               "        <IndiceRecente>12.5</IndiceRecente>\n"
               "        <IndiceFuturo>20</IndiceFuturo>\n"
               "        <QuantidadeAno1>1</QuantidadeAno1>\n"
               "        <QuantidadeAno2>2</QuantidadeAno2>\n"
               "        <QuantidadeAno3>3</QuantidadeAno3>\n"
               "        <QuantidadeAno4>0</QuantidadeAno4>\n"
               "      </IndicadorPlurianual>\n"
               "      <AcaoDoProgramaPPA>\n"
               "        <EntidadeOrcamentaria>\n"
               "          <gen:Orgao>1</gen:Orgao>\n"
               "          <gen:UO>2</gen:UO>\n"
               "          <gen:UE>3</gen:UE>\n"
               "        </EntidadeOrcamentaria>\n"
               "        <CodigoAcao>2001</CodigoAcao>\n") +
           mfcf +
           QStringLiteral(
               "      </AcaoDoProgramaPPA>\n"
               "    </ProgramaContinuado>\n"
               "    <ProgramaContinuado>\n"
               "      <CodigoPrograma>0020</CodigoPrograma>\n"
               "      <EntidadeOrcamentaria>\n"
               "        <gen:Orgao>0</gen:Orgao>\n"
               "        <gen:UO>0</gen:UO>\n"
               "        <gen:UE>0</gen:UE>\n"
               "      </EntidadeOrcamentaria>\n"
               "      <CustoTotalPrograma>0.00</CustoTotalPrograma>\n"
               "      <IndicadorPlurianual>\n"
               "        <CodigoIndicador/>\n") +
           recente + "\n" +
           QStringLiteral(
               "        <IndiceFuturo>0</IndiceFuturo>\n"
               "        <QuantidadeAno1>0</QuantidadeAno1>\n"
               "        <QuantidadeAno2>0</QuantidadeAno2>\n"
               "        <QuantidadeAno3>0</QuantidadeAno3>\n"
               "        <QuantidadeAno4>0</QuantidadeAno4>\n"
               "      </IndicadorPlurianual>\n"
               "    </ProgramaContinuado>\n") +
           receitas;
}

// The LDO content as both LDO generators fill it; the initial file leaves a zero debt out.
template <class Conteudo>
void ldoContent(const Conteudo& c, bool withDebts, const QStringList& laws, const QStringList& programs) {
    // The laws come first, for the same reason as in ppaContent. An empty list leaves no
    // Legislacao element at all, which both the initial LDO text and its schema accept.
    for (const QString& n : laws) {
        auto lei = c.Legislacao().Add();
        lei.setTipo("03");
        lei.setNumero(n);
    }
    // The count is written even when it is zero. {"0010", "0020"} gives 2 and an empty list gives
    // 0, matching the number of CodigoPrograma items below.
    c.SumarioLDO().setQuantidadeProgramas(int(programs.size()));
    auto m = c.MetasFiscais();
    m.setMetasReceitasAnuais("1234.50");
    m.setMetasDespesasAnuais("1200.00");
    m.setResultadoPrimario("0.00");
    m.setResultadoNominal("-34.50");
    // Both debts follow the four results or are both absent. The initial schema accepts their
    // absence, whereas the updated one refuses a document without the funded debt, even though its
    // value here is 0.00.
    if (withDebts) {
        m.setMontanteDaDividaFlutuante("10.00");
        m.setMontanteDaDividaFundada("0.00");
    }
    // The guard matters because merely calling ListaProgramasPriorizados() creates the wrapper
    // element. Without it, a document with no programs would carry an empty wrapper, which the
    // schema refuses.
    if (!programs.isEmpty()) {
        auto lista = c.ListaProgramasPriorizados();
        for (const QString& p : programs) lista.Add(p);
    }
}

// The text counterpart of ldoContent. A case has to pass the same three arguments to both, since
// nothing links them apart from the comparison in the test.
QString ldoContentText(bool withDebts, const QStringList& laws, const QStringList& programs) {
    QString t;
    for (const QString& n : laws)
        t += "    <Legislacao Tipo=\"03\">\n      <aux:Numero>" + n + "</aux:Numero>\n    </Legislacao>\n";
    // The summary line is present with 0 as well, so it stands outside the check for programs.
    t += QStringLiteral("    <SumarioLDO>\n      <QuantidadeProgramas>%1</QuantidadeProgramas>\n    </SumarioLDO>\n")
             .arg(programs.size());
    t += QStringLiteral(
        "    <MetasFiscais>\n"
        "      <MetasReceitasAnuais>1234.50</MetasReceitasAnuais>\n"
        "      <MetasDespesasAnuais>1200.00</MetasDespesasAnuais>\n"
        "      <ResultadoPrimario>0.00</ResultadoPrimario>\n"
        "      <ResultadoNominal>-34.50</ResultadoNominal>\n");
    if (withDebts)
        t += QStringLiteral(
            "      <MontanteDaDividaFlutuante>10.00</MontanteDaDividaFlutuante>\n"
            "      <MontanteDaDividaFundada>0.00</MontanteDaDividaFundada>\n");
    t += QStringLiteral("    </MetasFiscais>\n");
    // This mirrors the guard in ldoContent: without programs the text has no wrapper lines.
    if (!programs.isEmpty()) {
        t += QStringLiteral("    <ListaProgramasPriorizados>\n");
        for (const QString& p : programs) t += "      <CodigoPrograma>" + p + "</CodigoPrograma>\n";
        t += QStringLiteral("    </ListaProgramasPriorizados>\n");
    }
    return t;
}

// Gives the XML declaration and the root start tag. The layout name appears only in the schema
// location: "LDOInicial" with "ZOVRAN_LDO_INICIAL_2015_A" gives a tag <LDOInicial ...> pointing to
// ../pecasplanejamento/ZOVRAN_LDO_INICIAL_2015_A.XSD. The cases pass a 2015 layout to units named
// 2011 or 2014, so the layout in the file is the argument of newDocument, not the namespace name.
QString rootOpening(const char* root, const char* layout) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
               "<%1 xmlns=\"http://tribunal.example/zovran/xml/planejamento\""
               " xmlns:aux=\"http://tribunal.example/zovran/xml/auxiliar\""
               " xmlns:gen=\"http://tribunal.example/zovran/xml/generico\""
               " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
               " xsi:schemaLocation=\"http://tribunal.example/zovran/xml/planejamento ../pecasplanejamento/%2.XSD\">\n")
        .arg(QLatin1String(root), QLatin1String(layout));
}

// The fixed values are the ones header() sets. The extra argument must hold whole lines, indented
// by four spaces and ending in a newline, because it is placed as it is before the closing tag; an
// empty string adds nothing.
QString headerText(const char* tipo, const QString& extra) {
    return QStringLiteral(
               "  <Descritor>\n"
               "    <gen:AnoExercicio>2015</gen:AnoExercicio>\n"
               "    <gen:TipoDocumento>%1</gen:TipoDocumento>\n"
               "    <gen:Entidade>7</gen:Entidade>\n"
               "    <gen:Municipio>3550308</gen:Municipio>\n"
               "    <gen:DataCriacaoXML>2015-09-10</gen:DataCriacaoXML>\n")
               .arg(QLatin1String(tipo)) +
           extra + QStringLiteral("  </Descritor>\n");
}

// The join puts newlines only between lines, so one more is added at the end to match the expected
// strings, which all end with a newline after the root's closing tag.
QString documentText(const Document& doc) { return documentLines(doc).join(QLatin1Char('\n')) + QLatin1Char('\n'); }

// One document with its expected outcome. The label is printed on failure and is also the key by
// which the schema variants pick their base, so it has to be unique and renaming it means changing
// the variants too.
struct PlanningCase {
    const char* label;
    const char* xsd;  // below pecasplanejamento/
    // Kept as a function and not as a finished document, so each test can build its own copy and
    // change it without touching the others.
    std::function<void(Document&)> build;
    QString expected;
};

// The table is built once, on the first call, and lives until the program ends. That is why
// caseNamed can hand out references into it.
const std::vector<PlanningCase>& cases() {
    static const std::vector<PlanningCase> all = [] {
        std::vector<PlanningCase> v;
        // Shared by the PPA headers. In the updated PPA the month line is appended behind it, in
        // the order the builder sets the two fields.
        const QString inicio = QStringLiteral("    <gen:AnoInicioPPA>2014</gen:AnoInicioPPA>\n");
        v.push_back({"initial PPA", "ZOVRAN_PPA_INICIAL_2015_A.XSD",
                     [](Document& d) {
                         auto root = PPAI::newDocument(d, "ZOVRAN_PPA_INICIAL_2015_A");
                         header(root.Descritor(), "PLAN-PPA-INICIAL");
                         root.Descritor().setAnoInicioPPA("2014");
                         ppaContent(root.PPAConteudo(), QString());
                     },
                     rootOpening("PPAInicial", "ZOVRAN_PPA_INICIAL_2015_A") + headerText("PLAN-PPA-INICIAL", inicio) +
                         "  <PPAConteudo>\n" + ppaContentText(QString()) + "  </PPAConteudo>\n</PPAInicial>\n"});
        // The month follows the first PPA year in the header, and the content element has a
        // different name from the initial PPA, though its inner text is the same except for the
        // placeholder index.
        v.push_back({"updated PPA of a quadrimestre", "ZOVRAN_PPA_ATUALIZADO_2015_A.XSD",
                     [](Document& d) {
                         auto root = PPAA::newDocument(d, "ZOVRAN_PPA_ATUALIZADO_2015_A");
                         header(root.Descritor(), "PLAN-PPA-ATUALIZADO");
                         root.Descritor().setAnoInicioPPA("2014");
                         root.Descritor().setMesExercicio("08");
                         ppaContent(root.PPAConteudoAtualizado(), "0");
                     },
                     rootOpening("PPAAtualizado", "ZOVRAN_PPA_ATUALIZADO_2015_A") +
                         headerText("PLAN-PPA-ATUALIZADO", inicio + "    <gen:MesExercicio>08</gen:MesExercicio>\n") +
                         "  <PPAConteudoAtualizado>\n" + ppaContentText("0") +
                         "  </PPAConteudoAtualizado>\n</PPAAtualizado>\n"});
        // The smallest updated PPA: no month, law, program or revenue, only a summary of zeros. It
        // has to validate as well, so the schema must treat those parts as optional.
        v.push_back({"updated PPA without a quadrimestre", "ZOVRAN_PPA_ATUALIZADO_2015_A.XSD",
                     [](Document& d) {
                         auto root = PPAA::newDocument(d, "ZOVRAN_PPA_ATUALIZADO_2015_A");
                         header(root.Descritor(), "PLAN-PPA-ATUALIZADO");
                         root.Descritor().setAnoInicioPPA("2014");
                         root.PPAConteudoAtualizado().SumarioPPA().setQuantidadeProgramas(0);
                         // The summary is reached a second time on purpose. The expected text has
                         // a single SumarioPPA holding all four values, so the second call must
                         // return the existing element and not add another.
                         auto s = root.PPAConteudoAtualizado().SumarioPPA();
                         s.setPrevisaoTotalReceitas("0.00");
                         s.setDespesaTotalProgramas("0.00");
                         s.setDespesaTotalAcoes("0.00");
                     },
                     rootOpening("PPAAtualizado", "ZOVRAN_PPA_ATUALIZADO_2015_A") +
                         headerText("PLAN-PPA-ATUALIZADO", inicio) +
                         "  <PPAConteudoAtualizado>\n"
                         "    <SumarioPPA>\n"
                         "      <QuantidadeProgramas>0</QuantidadeProgramas>\n"
                         "      <PrevisaoTotalReceitas>0.00</PrevisaoTotalReceitas>\n"
                         "      <DespesaTotalProgramas>0.00</DespesaTotalProgramas>\n"
                         "      <DespesaTotalAcoes>0.00</DespesaTotalAcoes>\n"
                         "    </SumarioPPA>\n"
                         "  </PPAConteudoAtualizado>\n</PPAAtualizado>\n"});
        // The law number "12.345-A/2014", with a dot and a letter, has to pass through unchanged
        // and satisfy the schema.
        v.push_back({"initial LDO without debts", "ZOVRAN_LDO_INICIAL_2015_A.XSD",
                     [](Document& d) {
                         auto root = LDOI::newDocument(d, "ZOVRAN_LDO_INICIAL_2015_A");
                         header(root.Descritor(), "PLAN-LDO-INICIAL");
                         ldoContent(root.LDOConteudo(), false, {"12.345-A/2014"}, {"0010", "0020"});
                     },
                     rootOpening("LDOInicial", "ZOVRAN_LDO_INICIAL_2015_A") +
                         headerText("PLAN-LDO-INICIAL", QString()) + "  <LDOConteudo>\n" +
                         ldoContentText(false, {"12.345-A/2014"}, {"0010", "0020"}) +
                         "  </LDOConteudo>\n</LDOInicial>\n"});
        // The reverse of the case before it: debts present, but neither Legislacao nor
        // ListaProgramasPriorizados. The variant that drops only the floating debt starts from
        // here because both debts are written.
        v.push_back({"initial LDO without a law or programs", "ZOVRAN_LDO_INICIAL_2015_A.XSD",
                     [](Document& d) {
                         auto root = LDOI::newDocument(d, "ZOVRAN_LDO_INICIAL_2015_A");
                         header(root.Descritor(), "PLAN-LDO-INICIAL");
                         ldoContent(root.LDOConteudo(), true, {}, {});
                     },
                     rootOpening("LDOInicial", "ZOVRAN_LDO_INICIAL_2015_A") +
                         headerText("PLAN-LDO-INICIAL", QString()) + "  <LDOConteudo>\n" +
                         ldoContentText(true, {}, {}) + "  </LDOConteudo>\n</LDOInicial>\n"});
        // Three laws in one document are valid for the updated LDO, including the numbers "0/2015"
        // and "/2015", which have a zero or nothing before the slash.
        v.push_back({"updated LDO with alterations", "ZOVRAN_LDO_ATUALIZADA_2015_A.XSD",
                     [](Document& d) {
                         auto root = LDOA::newDocument(d, "ZOVRAN_LDO_ATUALIZADA_2015_A");
                         header(root.Descritor(), "PLAN-LDO-ATUALIZADA");
                         root.Descritor().setMesExercicio("04");
                         ldoContent(root.LDOConteudoAtualizado(), true, {"12345/2014", "0/2015", "/2015"}, {"0030"});
                     },
                     rootOpening("LDOAtualizada", "ZOVRAN_LDO_ATUALIZADA_2015_A") +
                         headerText("PLAN-LDO-ATUALIZADA", "    <gen:MesExercicio>04</gen:MesExercicio>\n") +
                         "  <LDOConteudoAtualizado>\n" +
                         ldoContentText(true, {"12345/2014", "0/2015", "/2015"}, {"0030"}) +
                         "  </LDOConteudoAtualizado>\n</LDOAtualizada>\n"});
        return v;
    }();
    return all;
}

TEST(PlanningLayouts, DocumentsInTheGeneratorsOrderGiveTheirTextAndValidate) {
    for (const PlanningCase& c : cases()) {
        SCOPED_TRACE(c.label);
        Document doc;
        c.build(doc);
        // The exact text and the schema are checked separately and neither check stops the loop,
        // so a difference in the text doesn't hide a schema error in the same case or in later
        // ones.
        EXPECT_EQ(documentText(doc).toStdString(), c.expected.toStdString());
        EXPECT_TRUE(validatesAgainst(joinLines(documentLines(doc)), QStringLiteral("pecasplanejamento/") + c.xsd));
    }
}

// The labels are compared by content, since two equal literals need not share an address. An
// unknown label throws, so a mistyped base fails the test instead of quietly picking another
// document.
const PlanningCase& caseNamed(const char* label) {
    for (const PlanningCase& c : cases())
        if (QByteArray(c.label) == label) return c;
    throw std::logic_error(label);
}

// Gives the typed view of a document that is already built. Root has to be the root class of the
// unit that built it; the accessors then work on the existing elements, so a setter changes a
// value in place.
template <class Root>
Root rootOf(Document& d) {
    return d.documentElement().as<Root>();
}
// Removes a child by its name as written in the file, prefix included: "gen:MesExercicio" for a
// header field, but plain "MFCFAno4" inside an action. The callers name elements that their base
// document does contain.
template <class T>
void drop(const T& parent, const char* name) {
    parent.removeChild(parent.findChild(name));
}

// The bases are the documents the previous test proves valid, so when a variant is refused, the
// one change is the cause.
TEST(PlanningLayouts, TheSchemasHoldTheWrittenForms) {
    // Each case changes one thing in a valid document; the schema accepts or refuses the result.
    struct Variant {
        const char* label;
        const char* base;  // the document of cases() it starts from
        std::function<void(Document&)> change;
        // The verdict expected from the schema after the change. Some variants expect acceptance,
        // which guards against a schema that is stricter than the files need.
        bool valid;
    };
    // The month and year variants keep the element in its place and alter only its text: "08"
    // becomes "8", "04" becomes "05" and "2014" becomes "14". Refusal therefore concerns the value
    // and not the order.
    const std::vector<Variant> variants = {
        {"month as a number", "updated PPA of a quadrimestre",
         [](Document& d) { rootOf<PPAA::TXMLPPAAtualizado_t>(d).Descritor().setMesExercicio("8"); }, false},
        {"month outside the quadrimestres", "updated LDO with alterations",
         [](Document& d) { rootOf<LDOA::TXMLLDOAtualizada_t>(d).Descritor().setMesExercicio("05"); }, false},
        {"updated LDO without the month", "updated LDO with alterations",
         [](Document& d) { drop(rootOf<LDOA::TXMLLDOAtualizada_t>(d).Descritor(), "gen:MesExercicio"); }, false},
        {"first PPA year of two digits", "initial PPA",
         [](Document& d) { rootOf<PPAI::TXMLPPAInicial_t>(d).Descritor().setAnoInicioPPA("14"); }, false},
        {"amount with one decimal", "initial PPA",
         [](Document& d) {
             // Item 0 is the DIRETA revenue. Its amount "250.00" is valid in the base, so "250.5"
             // fails for having one decimal instead of two.
             rootOf<PPAI::TXMLPPAInicial_t>(d).PPAConteudo().EstimativaReceitasPPA().Items(0).setValorAno1("250.5");
         },
         false},
        {"fiscal target with a decimal comma", "initial LDO without debts",
         [](Document& d) {
             // The same value with a point, "-34.50", is valid in the base, so the minus sign is
             // allowed and only the comma is refused.
             rootOf<LDOI::TXMLLDOInicial_t>(d).LDOConteudo().MetasFiscais().setResultadoNominal("-34,50");
         },
         false},
        {"goal left empty", "updated PPA of a quadrimestre",
         [](Document& d) {
             // The path leads to the second year of the only action. The element stays but loses
             // its text "30", so this tests an empty value, not a missing element.
             rootOf<PPAA::TXMLPPAAtualizado_t>(d)
                 .PPAConteudoAtualizado()
                 .ProgramaContinuado()
                 .Items(0)
                 .AcaoDoProgramaPPA()
                 .Items(0)
                 .MFCFAno2()
                 .setQuantidadeMetaFisica("");
         },
         false},
        {"index with a decimal comma", "updated PPA of a quadrimestre",
         [](Document& d) {
             // Item 0 is the program with the real indicator, whose "12.5" is accepted in the
             // base.
             rootOf<PPAA::TXMLPPAAtualizado_t>(d)
                 .PPAConteudoAtualizado()
                 .ProgramaContinuado()
                 .Items(0)
                 .IndicadorPlurianual()
                 .Items(0)
                 .setIndiceRecente("12,5");
         },
         false},
        {"index in exponent form", "updated PPA of a quadrimestre",
         [](Document& d) {
             // An accepted form: an index may be written with an exponent, so a very large value
             // in that notation doesn't make the file invalid.
             rootOf<PPAA::TXMLPPAAtualizado_t>(d)
                 .PPAConteudoAtualizado()
                 .ProgramaContinuado()
                 .Items(0)
                 .IndicadorPlurianual()
                 .Items(0)
                 .setIndiceFuturo("1.5E+20");
         },
         true},
        {"empty recent index of the updated placeholder", "updated PPA of a quadrimestre",
         [](Document& d) {
             // Item 1 is the program with the placeholder indicator. The initial PPA validates
             // with this element empty and the updated one doesn't, which is why ppaContent takes
             // the placeholder index as a parameter.
             rootOf<PPAA::TXMLPPAAtualizado_t>(d)
                 .PPAConteudoAtualizado()
                 .ProgramaContinuado()
                 .Items(1)
                 .IndicadorPlurianual()
                 .Items(0)
                 .setIndiceRecente("");
         },
         false},
        {"program without an indicator", "initial PPA",
         [](Document& d) {
             // The second program has just one indicator, so Clear leaves it with none. The
             // refusal is the reason a program without real indicators still needs the
             // placeholder.
             rootOf<PPAI::TXMLPPAInicial_t>(d)
                 .PPAConteudo()
                 .ProgramaContinuado()
                 .Items(1)
                 .IndicadorPlurianual()
                 .Clear();
         },
         false},
        {"action without its fourth year", "initial PPA",
         [](Document& d) {
             // The whole MFCFAno4 element goes, not just its values: an action must carry all four
             // years, even those with nothing to report.
             drop(rootOf<PPAI::TXMLPPAInicial_t>(d)
                      .PPAConteudo()
                      .ProgramaContinuado()
                      .Items(0)
                      .AcaoDoProgramaPPA()
                      .Items(0),
                  "MFCFAno4");
         },
         false},
        {"second law in the initial PPA", "initial PPA",
         [](Document& d) {
             auto c = rootOf<PPAI::TXMLPPAInicial_t>(d).PPAConteudo();
             // Insert(1) makes this the second item of the law list, where Add would place it
             // behind the rest of the content. Several laws are fine in the updated LDO, but the
             // initial PPA takes only one.
             auto lei = c.Legislacao().Insert(1);
             lei.setTipo("03");
             lei.setNumero("1/2014");
         },
         false},
        {"law added after the summary", "updated LDO with alterations",
         [](Document& d) {
             // The base already holds three laws and is valid, so another law isn't the problem;
             // its position after the summary, targets and program list is.
             auto lei = rootOf<LDOA::TXMLLDOAtualizada_t>(d).LDOConteudoAtualizado().Legislacao().Add();
             lei.setTipo("03");
             lei.setNumero("9/2015");
         },
         false},
        {"revenue code of seven digits", "initial PPA",
         [](Document& d) {
             // The code loses its last digit: "11000000" in the base has eight, this one seven.
             rootOf<PPAI::TXMLPPAInicial_t>(d).PPAConteudo().EstimativaReceitasPPA().Items(0).Receita().setCodigo(
                 "1100000");
         },
         false},
        {"revenue kind in lower case", "initial PPA",
         [](Document& d) {
             rootOf<PPAI::TXMLPPAInicial_t>(d).PPAConteudo().EstimativaReceitasPPA().Items(0).Receita().setTipo(
                 "direta");
         },
         false},
        {"deduction flag 3", "initial PPA",
         [](Document& d) {
             // Item 1 is the INDIRETA row. The base uses "1" and "2" as flags, and both are
             // accepted.
             rootOf<PPAI::TXMLPPAInicial_t>(d).PPAConteudo().EstimativaReceitasPPA().Items(1).setReceitaDeducao("3");
         },
         false},
        {"updated LDO without the funded debt", "updated LDO with alterations",
         [](Document& d) {
             // In the updated LDO the funded debt is required even when it is zero; the base
             // writes it as "0.00".
             drop(rootOf<LDOA::TXMLLDOAtualizada_t>(d).LDOConteudoAtualizado().MetasFiscais(),
                  "MontanteDaDividaFundada");
         },
         false},
        {"initial LDO without the floating debt only", "initial LDO without a law or programs",
         [](Document& d) {
             // Only the funded debt remains. Together with the two initial LDO cases this shows
             // that the initial schema accepts both debts, neither, or the funded one alone.
             drop(rootOf<LDOI::TXMLLDOInicial_t>(d).LDOConteudo().MetasFiscais(), "MontanteDaDividaFlutuante");
         },
         true},
        {"empty list of prioritized programs", "initial LDO without debts",
         [](Document& d) { rootOf<LDOI::TXMLLDOInicial_t>(d).LDOConteudo().ListaProgramasPriorizados().Clear(); },
         false},
        {"programs straight in the content", "initial LDO without a law or programs",
         [](Document& d) { rootOf<LDOI::TXMLLDOInicial_t>(d).LDOConteudo().writeText("CodigoPrograma", "0010"); },
         false},
        {"negative declaration of the updated LDO after its header", "updated LDO with alterations",
         [](Document& d) {
             auto root = rootOf<LDOA::TXMLLDOAtualizada_t>(d);
             // Index 1 is the place between Descritor at 0 and the content element. The setter on
             // the next line then finds this element and only fills in its text.
             root.addChild("DeclaracaoNegativa", 1);
             root.setDeclaracaoNegativa("Nada a declarar");
         },
         true},
        {"prefixed negative declaration of the updated PPA", "updated PPA of a quadrimestre",
         [](Document& d) { rootOf<PPAA::TXMLPPAAtualizado_t>(d).setDeclaracaoNegativa("Nada a declarar"); }, false},
    };
    // Each variant builds its base anew in its own Document, so changes don't add up from one
    // variant to the next.
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.label);
        const PlanningCase& c = caseNamed(v.base);
        Document doc;
        c.build(doc);
        v.change(doc);
        const auto r = validatesAgainst(joinLines(documentLines(doc)), QStringLiteral("pecasplanejamento/") + c.xsd);
        if (v.valid)
            EXPECT_TRUE(r);
        else
            EXPECT_FALSE(r);
    }
}

// The list of simple values behaves alike in both LDO units.
template <class Conteudo>
void checkPrioritizedPrograms(const Conteudo& content) {
    // The content must be new, because the checks below count from an empty list and later expect
    // the wrapper to be the content's only child.
    auto lista = content.ListaProgramasPriorizados();
    EXPECT_EQ(lista.Count(), 0);
    // Add and Insert return the new node, while Items returns the text of an entry, which is why
    // the checks below compare it directly with a string.
    TXMLNode first = lista.Add("0010");
    EXPECT_EQ(first.nodeName(), "CodigoPrograma");
    EXPECT_EQ(first.text(), "0010");
    lista.Add("0020");
    EXPECT_EQ(lista.Items(1), "0020");
    // Inserting at 0 moves the others up: the list is now 0005, 0010, 0020.
    EXPECT_EQ(lista.Insert(0, "0005").text(), "0005");
    // An index equal to the count, here 3, is allowed and appends. Inserting "0015" at 2 then
    // pushes 0020 and 0030 back, giving 0005, 0010, 0015, 0020, 0030.
    lista.Insert(3, "0030");  // at the end
    lista.Insert(2, "0015");
    // A wrong count ends this helper at once, as the loops and index checks below assume five
    // entries. The calling test goes on to its next block.
    ASSERT_EQ(lista.Count(), 5);
    QStringList items;
    for (int i = 0; i < lista.Count(); ++i) items << lista.Items(i);
    EXPECT_EQ(items, QStringList({"0005", "0010", "0015", "0020", "0030"}));
    EXPECT_EQ(childNames(lista), QStringList(5, "CodigoPrograma"));
    EXPECT_STREQ(first.nodeClass().className, "TXMLNode");  // items are plain elements

    // With five entries the valid positions for Items are 0 to 4, so 5 is the first one past the
    // end. The lambdas have different types; wrapping them in std::function lets them share one
    // list.
    for (const auto& badIndex :
         {std::function<void()>([&] { (void)lista.Items(5); }), std::function<void()>([&] { (void)lista.Items(-1); }),
          std::function<void()>([&] { lista.Insert(7, "x"); })}) {
        try {
            badIndex();
            // Reached only when the call didn't throw. The handler then checks the kind too, so a
            // LayoutError raised for another reason doesn't count as an index error.
            ADD_FAILURE() << "no index error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.kind(), LayoutError::Kind::ListIndex);
        }
    }
    // The wrapper is one node child of the content; reaching it again reuses it.
    EXPECT_EQ(content.ListaProgramasPriorizados().Count(), 5);
    // The program codes are children of the wrapper and not of the content itself, so the content
    // shows a single child name despite the five entries.
    EXPECT_EQ(childNames(content), QStringList({"ListaProgramasPriorizados"}));
    // Deleting the first entry, 0005, moves the rest down by one, so index 0 now gives 0010.
    lista.Delete(0);
    EXPECT_EQ(lista.Items(0), "0010");
}

TEST(PlanningLayouts, PrioritizedProgramsAreValuesInsideTheirWrapper) {
    {
        SCOPED_TRACE("initial LDO");
        Document doc;
        checkPrioritizedPrograms(LDOI::newDocument(doc, "ZOVRAN_LDO_INICIAL_2015_A").LDOConteudo());
    }
    {
        SCOPED_TRACE("updated LDO");
        Document doc;
        checkPrioritizedPrograms(LDOA::newDocument(doc, "ZOVRAN_LDO_ATUALIZADA_2015_A").LDOConteudoAtualizado());
    }
    // Reached and left without programs, the wrapper is an empty element.
    Document doc;
    // The accessor is called for its side effect alone, and the returned list is dropped.
    // ldoContent avoids exactly this call when it has no programs.
    LDOI::newDocument(doc, "ZOVRAN_LDO_INICIAL_2015_A").LDOConteudo().ListaProgramasPriorizados();
    EXPECT_TRUE(documentText(doc).contains("    <ListaProgramasPriorizados/>\n"));
}

TEST(PlanningLayouts, ChildrenAreRegisteredWithTheUnitsOwnClasses) {
    struct Registration {
        const TypeInfo& owner;
        const char* tag;
        const char* className;  // nullptr: a plain element
    };
    // Tags are listed as they appear in the file, so the negative declaration has its ppl: prefix
    // in the updated PPA and none in the updated LDO. The class names are those of each unit:
    // AcaoDoProgramaPPA, for example, maps to a class with its own name in the updated PPA.
    const std::vector<Registration> table = {
        {PPAI::TXMLPPAInicial_t::typeInfo(), "Descritor", "TXMLDescritorPPA_t_gen"},
        {PPAI::TXMLPPAInicial_t::typeInfo(), "PPAConteudo", "TXMLPPAConteudo_t"},
        {PPAI::TXMLPPAConteudo_t::typeInfo(), "Legislacao", "TXMLLegislacaoMunicipalPPAInicial_t_aux"},
        {PPAI::TXMLProgramaContinuadoPPAInicial_t::typeInfo(), "IndicadorPlurianual", "TXMLIndicadorPlurianual_t"},
        {PPAI::TXMLAcaoDoProgramaPPAInicial_t::typeInfo(), "MFCFAno4", "TXMLMFCF_t"},
        {PPAA::TXMLPPAAtualizado_t::typeInfo(), "Descritor", "TXMLDescritorPPAAtualizacao_t_gen"},
        {PPAA::TXMLPPAAtualizado_t::typeInfo(), "ppl:DeclaracaoNegativa", nullptr},
        {PPAA::TXMLPPAConteudoAtualizado_t::typeInfo(), "SumarioPPA", "TXMLSumarioPPAAT_t"},
        {PPAA::TXMLPPAConteudoAtualizado_t::typeInfo(), "EstimativaReceitasPPA", "TXMLEstimativaReceitasPPA_t"},
        {PPAA::TXMLProgramaContinuadoPPAAT_t::typeInfo(), "EntidadeOrcamentaria",
         "TXMLEntidadeOrcamentaria_t_genPPAAT"},
        {PPAA::TXMLProgramaContinuadoPPAAT_t::typeInfo(), "AcaoDoProgramaPPA", "TXMLAcaoDoProgramaPPAAt_t"},
        {PPAA::TXMLEstimativaReceitasPPA_t::typeInfo(), "Receita", "TXMLReceitaPPAAT_t"},
        {LDOI::TXMLLDOInicial_t::typeInfo(), "Descritor", "TXMLDescritor_t_gen"},
        {LDOI::TXMLLDOConteudo_t::typeInfo(), "Legislacao", "TXMLLegislacaoMunicipal_t_auxLDO"},
        {LDOI::TXMLLDOConteudo_t::typeInfo(), "ListaProgramasPriorizados", "TXMLListaProgramasPriorizados_t"},
        {LDOI::TXMLListaProgramasPriorizados_t::typeInfo(), "CodigoPrograma", nullptr},
        {LDOA::TXMLLDOAtualizada_t::typeInfo(), "Descritor", "TXMLDescritorPlanejamentoAtualizacao_t_gen"},
        {LDOA::TXMLLDOAtualizada_t::typeInfo(), "DeclaracaoNegativa", nullptr},
        {LDOA::TXMLLDOConteudoAtualizado_t::typeInfo(), "Legislacao", "TXMLLegislacaoMunicipal_t_auxLDOAT"},
        {LDOA::TXMLLDOConteudoAtualizado_t::typeInfo(), "MetasFiscais", "TXMLMetasFiscais_t"},
    };
    for (const Registration& r : table) {
        SCOPED_TRACE(std::string(r.owner.className) + " " + r.tag);
        // A tag without a class of its own gives a null pointer here. EXPECT_STREQ treats two null
        // pointers as equal and a null pointer and a string as different, so the plain elements
        // need no separate branch.
        const TypeInfo* cls = r.owner.registeredClass(r.tag);
        EXPECT_STREQ(cls ? cls->className : nullptr, r.className);
    }
    // Same-named classes of two units are two classes.
    EXPECT_NE(&LDOI::TXMLMetasFiscais_t::typeInfo(), &LDOA::TXMLMetasFiscais_t::typeInfo());
    // isA also accepts a base class: the updated header descends from the plain descriptor of its
    // own unit. The descriptor of the same name in the initial PPA unit is unrelated, so the last
    // check must be false.
    EXPECT_TRUE(PPAA::TXMLDescritorPPAAtualizacao_t_gen::typeInfo().isA(PPAA::TXMLDescritor_t_gen::typeInfo()));
    EXPECT_TRUE(PPAA::TXMLIndicadorPlurianualPPAAT_t::typeInfo().isA(PPAA::TXMLIndicadorAnualPPAAT_t::typeInfo()));
    EXPECT_FALSE(PPAA::TXMLDescritor_t_gen::typeInfo().isA(PPAI::TXMLDescritor_t_gen::typeInfo()));
}

TEST(PlanningLayouts, ThePrefixedNegativeDeclarationHasNoNamespace) {
    Document doc;
    auto root = PPAA::newDocument(doc, "ZOVRAN_PPA_ATUALIZADO_2015_A");
    root.Descritor().setMesExercicio("04");
    // Called only to create the content element before the declaration is set. The order of
    // children checked below depends on it.
    root.PPAConteudoAtualizado();
    root.setDeclaracaoNegativa("Nada a declarar");
    EXPECT_EQ(childNames(root), QStringList({"Descritor", "PPAConteudoAtualizado", "ppl:DeclaracaoNegativa"}));
    // The child is looked up by its full written name. The root start tag binds aux, gen and xsi
    // but not ppl, so the element has a prefix and yet no namespace, and the variant with this
    // declaration is refused by the schema.
    const TXMLNode declaracao = root.findChild("ppl:DeclaracaoNegativa");
    EXPECT_EQ(declaracao.prefix(), "ppl");
    EXPECT_EQ(declaracao.namespaceURI(), "");
    // The getter has to look under the same prefixed name as the setter to find this text.
    EXPECT_EQ(root.DeclaracaoNegativa(), "Nada a declarar");
    EXPECT_EQ(root.Descritor().MesExercicio(), "04");
    // The right side is a std::string so that the class names are compared as text and not as
    // pointers.
    EXPECT_EQ(root.Descritor().nodeClass().className, std::string("TXMLDescritorPPAAtualizacao_t_gen"));
}

}  // namespace
}  // namespace zovran::layouts::test
