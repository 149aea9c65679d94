// The conventions every layout follows: lookup and first-touch creation of children, prefixes and
// namespaces, value conversion and its failures, lists over repeated children, and document set-up.
#include <cstring>
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::test {
namespace {

namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;
namespace CAD = ZOVRAN_CADASTROSCONTABEIS_2014_A;

CC::TXMLDetalheMovimentoMensal_t newCC(Document& d) { return CC::newDocument(d, "ZOVRAN_CONTASCORRENTES_2015_A"); }

// Expects the call to fail with the model's error of that kind and text.
template <class F>
void expectLayoutError(F&& f, LayoutError::Kind kind, const QString& text) {
    try {
        f();
        ADD_FAILURE() << "no error; expected " << text.toStdString();
    } catch (const LayoutError& e) {
        EXPECT_EQ(int(e.kind()), int(kind));
        EXPECT_EQ(e.message(), text);
    }
}

TEST(NodeModel, OrderOfFirstTouchDecidesOrderOfChildren) {
    Document doc;
    auto cc = newCC(doc).ContasCorrentes().Add();
    auto k22 = cc.ConcessaoConvenios().Add();
    k22.Credor().CPF().setNumero("1");  // before Entidade
    k22.setEntidade(3);
    k22.setDataConcessao("2015-01-02");
    EXPECT_EQ(childNames(k22), QStringList({"Credor", "Entidade", "DataConcessao"}));

    // A read touches too: the empty element stands where it was first read.
    auto k5 = cc.ReceitaArrecadar().Add();
    k5.setEntidade(1);
    EXPECT_EQ(k5.CodigoAplicacao(), QString());
    k5.setFonteRecursos("01");
    EXPECT_EQ(childNames(k5), QStringList({"Entidade", "CodigoAplicacao", "FonteRecursos"}));
}

TEST(NodeModel, WritingTwiceKeepsOneElementWithTheLastValue) {
    Document doc;
    auto d = newCC(doc).Descritor();
    d.setMunicipio("3550308");
    d.setMunicipio("0001");
    d.setMesExercicio(1);
    d.setMesExercicio(14);
    EXPECT_EQ(childNames(d), QStringList({"gen:Municipio", "gen:MesExercicio"}));
    EXPECT_EQ(d.Municipio(), "0001");
    EXPECT_EQ(d.MesExercicio(), 14);
}

TEST(NodeModel, IntegersConvertBothWaysAndFailOnWhatIsNoWholeNumber) {
    Document doc;
    auto rec = newCC(doc).ContasCorrentes().Add().PrevisaoReceitaOrcamentaria().Add();
    struct Case {
        std::int32_t written;
        const char* text;
    } writes[] = {{0, "0"}, {-5, "-5"}, {12, "12"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : writes) {
        rec.setMes(c.written);
        EXPECT_EQ(rec.element().child("Mes").text().as_string(), std::string(c.text));
        EXPECT_EQ(rec.Mes(), c.written);
    }
    // Texts put into the element directly (as in a document that does not follow the layout).
    const QString null = QStringLiteral("Could not convert variant of type (Null) into type (Integer)");
    const QString str = QStringLiteral("Could not convert variant of type (UnicodeString) into type (Integer)");
    struct Bad {
        const char* text;
        QString error;
    } bad[] = {{"", null}, {"abc", str}, {"12a", str}, {"1.5", str}, {"2147483648", str}, {"-", str}, {"0x10", str}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        rec.writeText("Mes", QString::fromUtf8(b.text));
        expectLayoutError([&] { (void)rec.Mes(); }, LayoutError::Kind::Conversion, b.error);
    }
    rec.writeText("Mes", " 7");
    EXPECT_EQ(rec.Mes(), 7);
}

TEST(NodeModel, ReadingAMissingIntegerCreatesItEmptyAndFails) {
    Document doc;
    auto rec = newCC(doc).ContasCorrentes().Add().DisponibilidadeFinanceira().Add();
    rec.setFonteRecursos("01");
    expectLayoutError([&] { (void)rec.Entidade(); }, LayoutError::Kind::Conversion,
                      "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_EQ(childNames(rec), QStringList({"FonteRecursos", "Entidade"}));
}

TEST(NodeModel, UnsignedMembersReadThroughSixtyFourBitsKeepingTheLowHalf) {
    Document doc;
    auto mov = ZOVRAN_FUNDOS_INVESTIMENTO_2015_A::newDocument(doc, "ZOVRAN_FUNDOS_INVESTIMENTO_2015_A")
                   .FundoInvestimento()
                   .Add();
    for (std::uint32_t v : {0u, 7u, 2147483647u, 4294967295u}) {
        mov.setCodigo(v);
        EXPECT_EQ(QString::fromUtf8(mov.element().child("Codigo").text().as_string()), QString::number(v));
        EXPECT_EQ(mov.Codigo(), v);
    }
    struct Case {
        const char* text;
        std::uint32_t read;
    } cases[] = {{"-1", 4294967295u}, {"4294967296", 0u}, {"4294967298", 2u}};
    for (const Case& c : cases) {
        mov.writeText("Codigo", QString::fromUtf8(c.text));
        EXPECT_EQ(mov.Codigo(), c.read) << c.text;
    }
    mov.writeText("Codigo", "x");
    expectLayoutError([&] { (void)mov.Codigo(); }, LayoutError::Kind::Conversion,
                      "Could not convert variant of type (UnicodeString) into type (Int64)");
}

TEST(NodeModel, TextOfAnElementWithChildElementsFails) {
    Document doc;
    auto rec = newCC(doc).ContasCorrentes().Add().CredorFornecedor().Add();
    rec.Credor().CNPJ().setNumero("1");
    const QString msg = QStringLiteral("Element \"Credor\" does not contain a single text node");
    expectLayoutError([&] { (void)rec.readText("Credor"); }, LayoutError::Kind::NotSingleText, msg);
    expectLayoutError([&] { rec.writeText("Credor", "x"); }, LayoutError::Kind::NotSingleText, msg);
}

TEST(NodeModel, ChildLookupByQualifiedOrLocalNameWithinTheParentsNamespace) {
    Document doc;
    auto root = newCC(doc);
    auto cnpj = root.ContasCorrentes().Add().CredorFornecedor().Add().Credor().CNPJ();
    cnpj.setNumero("123");
    // An unprefixed name under a "gen:" element becomes "gen:Numero", in the generic namespace.
    EXPECT_EQ(childNames(cnpj), QStringList({"gen:Numero"}));
    EXPECT_EQ(cnpj.childNode("Numero").namespaceURI(), courtNamespace("generico"));
    // "Numero" finds "gen:Numero"; "gen:Numero" finds it by its qualified name; "aux:Numero" does not.
    EXPECT_EQ(cnpj.findChild("Numero").nodeName(), "gen:Numero");
    EXPECT_EQ(cnpj.findChild("gen:Numero").nodeName(), "gen:Numero");
    EXPECT_TRUE(cnpj.findChild("aux:Numero").isNull());
    // Under a namespaced parent a child of another namespace is not a match even by local name.
    cnpj.addChild("aux:Tipo");
    EXPECT_TRUE(cnpj.findChild("Tipo").isNull());
    // Under an unprefixed parent (no namespace) any child qualifies.
    auto d = root.Descritor();
    d.setEntidade(5);
    EXPECT_EQ(d.findChild("Entidade").nodeName(), "gen:Entidade");
    EXPECT_EQ(d.readInt("Entidade"), 5);
}

TEST(NodeModel, AddChildByNameAlwaysCreatesAndTheMemberReadsTheFirst) {
    Document doc;
    auto root = newCC(doc);
    root.Descritor().setMunicipio("1");
    auto second = root.addChild("Descritor");
    EXPECT_EQ(childNames(root), QStringList({"Descritor", "Descritor"}));
    EXPECT_EQ(root.Descritor().Municipio(), "1");
    // Typed by the registration: the added child is a header node.
    second.as<CC::TXMLDescritorContabil_t_gen>().setMesExercicio(2);
    // At a position among the child nodes.
    root.addChild("ContasCorrentes", 0);
    EXPECT_EQ(childNames(root), QStringList({"ContasCorrentes", "Descritor", "Descritor"}));
    EXPECT_EQ(root.ContasCorrentes().Count(), 1);
    expectLayoutError([&] { root.addChild("X", 4); }, LayoutError::Kind::ListIndex, "List index out of bounds (4)");
}

TEST(NodeModel, ATouchedChildIsFoundAgainAfterTheTreeChanged) {
    Document doc;
    auto root = newCC(doc);
    auto d = root.Descritor();
    // Sets in mixed order, and again: one element each, in the order of first touch, last values.
    d.setMunicipio("1");
    d.setEntidade(2);
    d.setMunicipio("3");
    d.setAnoExercicio("2015");
    d.setEntidade(4);
    EXPECT_EQ(childNames(d), QStringList({"gen:Municipio", "gen:Entidade", "gen:AnoExercicio"}));
    EXPECT_EQ(d.Municipio(), "3");
    EXPECT_EQ(d.readInt("gen:Entidade"), 4);
    // Touched by the other spelling of its name, the same child.
    EXPECT_EQ(d.findChild("gen:Municipio"), d.findChild("Municipio"));

    // A child of the same name inserted before a touched one is the member from then on.
    auto first = root.addChild("Descritor", 0);
    EXPECT_EQ(root.Descritor().element(), first.element());
    EXPECT_EQ(root.Descritor().Municipio(), "");
    // Removed again, the earlier one is found, with its values.
    root.removeChild(first);
    EXPECT_EQ(root.Descritor().Municipio(), "3");
    EXPECT_EQ(childNames(root), QStringList({"Descritor"}));

    // A child of another namespace is found by its local name once its prefix is bound to the
    // parent's namespace.
    auto cnpj = root.ContasCorrentes().Add().CredorFornecedor().Add().Credor().CNPJ();
    cnpj.setNumero("123");
    cnpj.addChild("aux:Tipo");
    EXPECT_TRUE(cnpj.findChild("Tipo").isNull());
    cnpj.setAttribute("xmlns:aux", courtNamespace("generico"));
    EXPECT_EQ(cnpj.findChild("Tipo").nodeName(), "aux:Tipo");
    cnpj.removeAttribute("xmlns:aux");
    EXPECT_TRUE(cnpj.findChild("Tipo").isNull());

    // Items inserted among the children of a record's list owner do not hide its touched members.
    auto cc = root.ContasCorrentes()[0];
    auto k = cc.EmissaoEmpenho().Add();
    k.setFuncao("07");
    cc.EmissaoEmpenho().Insert(0).setFuncao("08");
    EXPECT_EQ(cc.EmissaoEmpenho()[0].Funcao(), "08");
    EXPECT_EQ(k.Funcao(), "07");
    EXPECT_EQ(childNames(k), QStringList({"Funcao"}));
}

TEST(NodeModel, ANameBuiltAtRunTimeInTheSameBufferFindsItsOwnChild) {
    Document doc;
    auto root = newCC(doc);
    auto d = root.Descritor();
    // One buffer holds one name after another, as a name built at run time may.
    char nome[32];
    std::strcpy(nome, "gen:Municipio");
    d.writeText(nome, "1");
    std::strcpy(nome, "gen:Entidade");
    d.writeText(nome, "2");
    std::strcpy(nome, "gen:Municipio");
    EXPECT_EQ(d.readText(nome), "1");
    std::strcpy(nome, "gen:Entidade");
    EXPECT_EQ(d.readText(nome), "2");
    EXPECT_EQ(childNames(d), QStringList({"gen:Municipio", "gen:Entidade"}));
}

TEST(NodeModel, ATypedViewOfAnotherClassFailsWithTheInterfaceError) {
    Document doc;
    auto root = newCC(doc);
    auto descritor = root.childNode("Descritor");
    expectLayoutError([&] { (void)descritor.as<CC::TXMLMovimentoContabil_t>(); }, LayoutError::Kind::InterfaceMismatch,
                      "Interface not supported");
    // A derived class is a base class; a plain node is nothing but a node.
    EXPECT_NO_THROW((void)descritor.as<CC::TXMLDescritor_t_gen>());
    expectLayoutError([&] { (void)root.childNode("Outro").as<CC::TXMLDescritor_t_gen>(); },
                      LayoutError::Kind::InterfaceMismatch, "Interface not supported");
}

TEST(NodeModel, ListsShareOneOwnerAndCountOnlyTheirOwnItems) {
    Document doc;
    auto cc = newCC(doc).ContasCorrentes().Add();
    auto k32 = cc.OrgaoConcessor();
    auto k30 = cc.OrgaoRecebedor();
    EXPECT_EQ(k32.Count(), 0);
    EXPECT_TRUE(childNames(cc).isEmpty());  // an empty list writes nothing
    // Kinds added alternately stand in the order of the calls.
    k32.Add().setOrgao(1);
    k30.Add().setOrgao(2);
    k32.Add().setOrgao(3);
    EXPECT_EQ(childNames(cc), QStringList({"OrgaoConcessor", "OrgaoRecebedor", "OrgaoConcessor"}));
    EXPECT_EQ(k32.Count(), 2);
    EXPECT_EQ(k30.Count(), 1);
    EXPECT_EQ(k32.Items(1).Orgao(), 3);
    // A kind-33 record's OrgaoConcessor child is no item of the kind-32 list.
    cc.CronogramaTransferenciasFinanceiras().Add().setOrgaoConcessor(9);
    EXPECT_EQ(k32.Count(), 2);
    // Insert places the item at that position of the owner's child nodes.
    k30.Insert(0).setOrgao(4);
    EXPECT_EQ(k30.Count(), 2);
    EXPECT_EQ(k30.Items(0).Orgao(), 4);
    EXPECT_EQ(childNames(cc).first(), "OrgaoRecebedor");
    // Delete, Remove and Clear keep the counts right, and items added afterwards are counted.
    k32.Delete(0);
    EXPECT_EQ(k32.Count(), 1);
    EXPECT_EQ(k32.Items(0).Orgao(), 3);
    EXPECT_EQ(k30.Remove(k30.Items(1)), 1);
    EXPECT_EQ(k30.Count(), 1);
    k30.Clear();
    EXPECT_EQ(k30.Count(), 0);
    k30.Add().setOrgao(5);
    EXPECT_EQ(k30.Count(), 1);
    EXPECT_EQ(childNames(cc), QStringList({"OrgaoConcessor", "CronogramaTransferenciasFinanceiras", "OrgaoRecebedor"}));
    // Out of range.
    for (int bad : {-1, 1, 100})
        expectLayoutError([&] { (void)k30.Items(bad); }, LayoutError::Kind::ListIndex,
                          QStringLiteral("List index out of bounds (%1)").arg(bad));
    // A record added by name to the owner is an item too.
    cc.addChild("OrgaoRecebedor");
    EXPECT_EQ(k30.Count(), 2);
}

TEST(NodeModel, ListItemsAreAddedAfterEveryChildTouchedBefore) {
    Document doc;
    auto cad = CAD::newDocument(doc, "ZOVRAN_CADASTROSCONTABEIS_2015_A");
    auto credor = cad.ListaCadastros().CredorFornecedorDevedor().Add();
    credor.Identificacao().CNPJ().setTipo("01");
    credor.setNome("N");
    credor.Endereco().setLogradouro("R");
    credor.setFornecimento("N");
    credor.ContaCorrente().Add().setBanco("001");
    credor.ContaCorrente().Add().setBanco("237");
    credor.setOperacaoCadastro("INCLUSAO");
    EXPECT_EQ(childNames(credor), QStringList({"Identificacao", "Nome", "Endereco", "Fornecimento", "ContaCorrente",
                                               "ContaCorrente", "OperacaoCadastro"}));
    EXPECT_EQ(credor.ContaCorrente().Count(), 2);
    EXPECT_EQ(credor.ContaCorrente().Items(1).Banco(), "237");
}

TEST(NodeModel, DocumentSetUpDeclaresTheLayoutsNamespacesInOrderSkippingAURIInScope) {
    struct Case {
        const char* label;
        std::function<TXMLNode(Document&)> make;
        QStringList attributes;  // name=value of the root, in order
    };
    const QString base = courtAddress() + "/zovran/xml/";
    const QString xsi = "xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance";
    const std::vector<Case> cases = {
        {"contas correntes",
         [](Document& d) { return TXMLNode(CC::newDocument(d, "ZOVRAN_CONTASCORRENTES_14_2015_A")); },
         {"xmlns=" + base + "dadoscontabeis", "xmlns:aux=" + base + "auxiliar",
          "xmlns:cadc=" + base + "cadastroscontabeis", "xmlns:gen=" + base + "generico", xsi,
          "xsi:schemaLocation=" + base + "dadoscontabeis ../dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD"}},
        {"conta contabil",
         [](Document& d) { return TXMLNode(UContasContabeis::newDocument(d, "ZOVRAN_CONTASCONTABEIS_2015_A")); },
         {"xmlns=" + base + "dadoscontabeis", "xmlns:aux=" + base + "auxiliar", "xmlns:cadc=" + base + "cadcontabeis",
          "xmlns:gen=" + base + "generico", xsi,
          "xsi:schemaLocation=" + base + "dadoscontabeis ../dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD"}},
        {"cadastros",
         [](Document& d) { return TXMLNode(CAD::newDocument(d, "ZOVRAN_CADASTROSCONTABEIS_2015_A")); },
         {"xmlns=" + base + "cadastroscontabeis", "xmlns:aux=" + base + "auxiliar", "xmlns:gen=" + base + "generico",
          xsi,
          "xsi:schemaLocation=" + base + "cadastroscontabeis ../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"}},
        // "fi" names the default namespace's URI again, so it is not declared.
        {"fund register",
         [](Document& d) {
             return TXMLNode(ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A::newDocument(
                 d, "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A"));
         },
         {"xmlns=" + base + "fundosinvestimento", "xmlns:gen=" + base + "generico", xsi,
          "xsi:schemaLocation=" + base +
              "fundosinvestimento ./fundosinvestimento/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.XSD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc;
        TXMLNode root = c.make(doc);
        QStringList attrs;
        for (pugi::xml_attribute a = root.element().first_attribute(); a; a = a.next_attribute())
            attrs << QString::fromUtf8(a.name()) + "=" + QString::fromUtf8(a.value());
        EXPECT_EQ(attrs, c.attributes);
        EXPECT_EQ(documentLines(doc).first(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        EXPECT_TRUE(root.namespaceURI().isEmpty());  // the root is bound in no namespace
    }
    // Declaring a URI already declared higher up adds nothing.
    Document doc;
    auto root = newCC(doc);
    auto d = root.Descritor();
    EXPECT_FALSE(d.declareNamespace("g2", base + "generico"));
    EXPECT_FALSE(root.declareNamespace("", base + "dadoscontabeis"));
    EXPECT_TRUE(d.declareNamespace("x", "urn:x"));
    EXPECT_EQ(d.element().first_attribute().name(), std::string("xmlns:x"));
}

TEST(NodeModel, TheCourtsAddressIsASetting) {
    const QString saved = courtAddress();
    setCourtAddress("https://homologa.example.org");
    Document doc;
    auto root = newCC(doc);
    EXPECT_EQ(root.attribute("xmlns"), "https://homologa.example.org/zovran/xml/dadoscontabeis");
    EXPECT_EQ(root.attribute("xmlns:gen"), "https://homologa.example.org/zovran/xml/generico");
    setCourtAddress(saved);
    EXPECT_EQ(courtNamespace("generico"), "http://tribunal.example/zovran/xml/generico");
}

}  // namespace
}  // namespace zovran::layouts::test
