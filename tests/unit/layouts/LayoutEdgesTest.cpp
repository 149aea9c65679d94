// What each layout's tables fix: names, prefixes, order, value kinds, and the copies of the generic
// types that differ between layouts.
#include <gtest/gtest.h>

#include <set>

#include "LayoutTestSupport.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::test {
namespace {

namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;
namespace CAD = ZOVRAN_CADASTROSCONTABEIS_2014_A;
namespace CONC = ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A;
namespace FCAD = ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A;
namespace FMOV = ZOVRAN_FUNDOS_INVESTIMENTO_2015_A;

// Writes the members of a record in table order, leaving out the ones named.
void fillInTableOrder(const TXMLNode& rec, const std::set<std::string>& skip) {
    // The walk covers the table of the record's own class and does not follow its base pointer,
    // unlike fillEveryMember, which starts at the root of the class chain. Members listed by a
    // base class would therefore not be written here.
    const TypeInfo& t = rec.nodeClass();
    for (int i = 0; i < t.memberCount; ++i) {
        const MemberInfo& m = t.members[i];
        // The name must match the table's spelling exactly, prefix included. A skipped member is
        // never touched, so no element is created for it, not even an empty one.
        if (skip.count(m.name)) continue;
        switch (m.kind) {
            case MemberKind::Text:
                // Any text will do, because the caller compares element names and not values.
                rec.writeText(m.name, "1");
                break;
            case MemberKind::Int:
                rec.writeInt(m.name, 1);
                break;
            case MemberKind::Node:
                // childNode creates the child at this point, which fixes its place among its
                // siblings. Round 0 picks the first alternative of a choice inside it: with two
                // alternatives, 0 % 2 + 1 gives 1.
                fillEveryMember(rec.childNode(m.name), 0);
                break;
            // Unsigned members, attributes and lists are passed over, so a record that has them
            // gets no element or attribute for them from this helper.
            default:
                break;
        }
    }
}

// Each case adds one record to a fresh document, writes its members in table order and compares
// the resulting children with the expected list. Since children stand in the order of first touch,
// a reordered, renamed, added or dropped table entry shows up as a difference.
TEST(ContasCorrentesLayout, RecordsFilledInTableOrderHaveTheLayoutsChildren) {
    struct Case {
        // Serves both as the element name of the record and as the key under which its class is
        // registered.
        const char* kind;
        // Members left out of this case, such as optional ones or the other side of a choice. With
        // DespesaComLicitacao skipped, EmissaoEmpenho is expected to hold DespesaSemLicitacao.
        std::set<std::string> skipped;
        // The expected children, order included. This is the table order minus the skipped names.
        QStringList children;
    };
    // DomicilioBancario appears twice to cover its optional check digit: once DVContaCorrente is
    // no longer skipped, it must stand between ContaCorrente and ContaContabil.
    const std::vector<Case> cases = {
        {"DisponibilidadeFinanceira",
         {"CodigoAplicacao"},
         {"Entidade", "FonteRecursos", "ContaContabil", "MovimentoContabil"}},
        {"DomicilioBancario",
         {"DVAgencia", "DVContaCorrente"},
         {"Entidade", "Banco", "Agencia", "ContaCorrente", "ContaContabil", "MovimentoContabil"}},
        {"DomicilioBancario",
         {"DVAgencia"},
         {"Entidade", "Banco", "Agencia", "ContaCorrente", "DVContaCorrente", "ContaContabil", "MovimentoContabil"}},
        {"DotacaoOrcamentaria",
         {"CodigoAplicacao"},
         {"EntidadeOrcamentaria", "Funcao", "SubFuncao", "Programa", "Acao", "ClassificacaoEconomicaDespesa",
          "FonteRecursos", "ContaContabil", "MovimentoContabil"}},
        {"AlteracaoDotacaoOrcamentaria",
         {},
         {"EntidadeOrcamentaria", "Funcao", "SubFuncao", "Programa", "Acao", "ClassificacaoEconomicaDespesa",
          "FonteRecursos", "CodigoAplicacao", "Ato", "DataPublicacaoAto", "ContaContabil", "MovimentoContabil"}},
        {"EmissaoEmpenho",
         {"CodigoAplicacao", "DespesaComLicitacao"},
         {"EntidadeOrcamentaria", "Funcao", "SubFuncao", "Programa", "Acao", "ClassificacaoDespesa", "FonteRecursos",
          "NumeroEmpenho", "TipoEmpenho", "Credor", "RegimeDespesa", "DespesaSemLicitacao", "DataEmissao",
          "ContaContabil", "MovimentoContabil"}},
        {"ReforcoEmpenho",
         {},
         {"EntidadeOrcamentaria", "NumeroEmpenho", "DataEmissaoReforco", "ContaContabil", "MovimentoContabil"}},
        {"AnulacaoEmpenho",
         {},
         {"EntidadeOrcamentaria", "NumeroEmpenho", "DataEmissaoAnulacao", "ContaContabil", "MovimentoContabil"}},
        {"CronogramaDesembolsoMensal",
         {"CodigoAplicacao"},
         {"Entidade", "GrupoDespesa", "FonteRecursos", "Mes", "ContaContabil", "MovimentoContabil"}},
        {"ConcessaoAdiantamentos",
         {},
         {"EntidadeOrcamentaria", "NumeroEmpenho", "PeriodoAplicacao", "DataPagamento", "Credor", "ContaContabil",
          "MovimentoContabil"}},
        {"UtilizadoAdiantamentos",
         {},
         {"EntidadeOrcamentaria", "NumeroEmpenho", "DataPrestacaoContas", "Credor", "ContaContabil",
          "MovimentoContabil"}},
        {"ConcessaoConvenios",
         {},
         {"Entidade", "Credor", "NumeroConvenio", "DataConcessao", "ContaContabil", "MovimentoContabil"}},
        {"PreEmpenho",
         {"CodigoAplicacao"},
         {"EntidadeOrcamentaria", "Funcao", "SubFuncao", "Programa", "Acao", "ClassificacaoEconomicaDespesa",
          "FonteRecursos", "NumeroProcessoNoOrgao", "DataEmissao", "ContaContabil", "MovimentoContabil"}},
        {"CronogramaTransferenciasFinanceiras",
         {"CodigoAplicacao"},
         {"Entidade", "OrgaoConcessor", "OrgaoRecebedor", "FonteRecursos", "Mes", "ContaContabil",
          "MovimentoContabil"}},
        {"CronogramaTransferenciasPrevidenciarias",
         {},
         {"Entidade", "OrgaoConcessor", "OrgaoRecebedor", "FonteRecursos", "CodigoAplicacao", "CodigoContribuicao",
          "ExercicioCompetencia", "Mes", "ContaContabil", "MovimentoContabil"}},
        {"AntecipacaoReceitaOrcamentaria",
         {},
         {"Entidade", "Credor", "FonteRecursos", "CodigoAplicacao", "NumeroContrato", "Data", "ContaContabil",
          "MovimentoContabil"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Document doc;
        auto cc = CC::newDocument(doc, "ZOVRAN_CONTASCORRENTES_2015_A").ContasCorrentes().Add();
        // The class is looked up at run time from the element name, so a kind that the owner does
        // not register comes back as null.
        const TypeInfo* cls = cc.nodeClass().registeredClass(c.kind);
        // The assertion has to stop the test here because the next line dereferences the pointer.
        // It leaves the whole test function, so the cases after a missing kind do not run.
        ASSERT_NE(cls, nullptr);
        // The list is built by hand from owner, name and class, since the kind is a string here
        // and no typed accessor can be chosen from it.
        TXMLNode rec = NodeList(cc, c.kind, *cls).addItem();
        fillInTableOrder(rec, c.skipped);
        EXPECT_EQ(childNames(rec), c.children);
    }
}

TEST(ContasCorrentesLayout, HeaderAndDocumentShape) {
    Document doc;
    // The document name goes into the schema location and leaves the element names alone: the root
    // is still DetalheMovimentoMensal below, without a "_14" suffix.
    auto root = CC::newDocument(doc, "ZOVRAN_CONTASCORRENTES_14_2015_A");
    auto d = root.Descritor();  // a fresh document: the read creates the header as first child
    EXPECT_EQ(childNames(root), QStringList({"Descritor"}));
    d.setAnoExercicio("2015");
    d.setTipoDocumento("BALANCETE-ISOLADO-ENCERRAMENTO-14-CONTA-CORRENTE");
    d.setEntidade(12);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2016-01-31");
    d.setMesExercicio(14);
    // The order is that of the setter calls above, not one imposed by the table. Code that fills
    // this header must therefore call the setters in the order the file needs.
    EXPECT_EQ(childNames(d), QStringList({"gen:AnoExercicio", "gen:TipoDocumento", "gen:Entidade", "gen:Municipio",
                                          "gen:DataCriacaoXML", "gen:MesExercicio"}));
    // The integer setter stores plain decimal text, so the same member can be read back as a
    // string.
    EXPECT_EQ(d.readText("gen:MesExercicio"), "14");
    EXPECT_EQ(d.AnoExercicio(), "2015");  // text in this layout
    root.ContasCorrentes().Add();
    // Touching ContasCorrentes and adding an item without members leaves one empty element, which
    // is written self-closed with a two-space indent just before the closing tag of the root.
    const QStringList lines = documentLines(doc);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"  <ContasCorrentes/>", "</DetalheMovimentoMensal>"}));
    // Every element of the header is in the generic namespace.
    EXPECT_EQ(d.childNode("gen:Entidade").namespaceURI(), courtNamespace("generico"));
}

TEST(ContasCorrentesLayout, IdentificationHoldsOnlyWhatWasTouched) {
    Document doc;
    auto rec = CC::newDocument(doc, "ZOVRAN_CONTASCORRENTES_2015_A").ContasCorrentes().Add().CredorFornecedor().Add();
    auto credor = rec.Credor();
    auto cpf = credor.CPF();
    cpf.setTipo("02");
    cpf.setNumero("12345678901");
    EXPECT_EQ(childNames(credor), QStringList({"gen:CPF"}));
    // Tipo was set first but is stored as an attribute, so it does not appear among the element
    // children.
    EXPECT_EQ(childNames(cpf), QStringList({"gen:Numero"}));
    EXPECT_EQ(cpf.attribute("Tipo"), "02");
    (void)credor.CNPJ();
    // Reading a node member is enough to create it: the discarded CNPJ() call leaves an empty
    // element behind. Code that just wants to know whether a child exists should use findChild
    // instead.
    EXPECT_EQ(childNames(credor), QStringList({"gen:CPF", "gen:CNPJ"}));
    // A number written with leading zeros and an amount with a decimal comma are kept as they are.
    auto mov = rec.MovimentoContabil();
    mov.setSaldoInicial("1234,50");
    EXPECT_EQ(mov.SaldoInicial(), "1234,50");
    // The year of a number is text in this layout.
    Document other;
    auto emp = CC::newDocument(other, "ZOVRAN_CONTASCORRENTES_2015_A")
                   .ContasCorrentes()
                   .Add()
                   .EmissaoEmpenho()
                   .Add()
                   .NumeroEmpenho();
    // The setter takes a string here, while the class of the same purpose in the cadastros layout
    // takes an integer. The two copies cannot be swapped without changing the callers.
    emp.setAno("2014");
    EXPECT_EQ(emp.Ano(), "2014");
}

TEST(ContaContabilLayout, LinesAndTheFlatHeader) {
    Document doc;
    auto root = UContasContabeis::newDocument(doc, "ZOVRAN_CONTASCONTABEIS_2015_A");
    root.Descritor().setMesExercicio(13);
    EXPECT_EQ(childNames(root), QStringList({"Descritor"}));  // no line: only the header
    auto line = root.MovimentoMensal().Add();
    // addChild creates the element and gives it the class registered for that name; as<> then
    // checks that class and throws a LayoutError if it does not fit.
    auto codigo = line.addChild("CodigoContabil").as<UContasContabeis::TXMLCodigoContabil_t>();
    auto mov = line.addChild("MovimentoContabil").as<UContasContabeis::TXMLMovimentoContabil_t>();
    // The amounts are written before the account code on purpose. Both elements already exist, so
    // the order of these calls no longer affects the order of the line's children.
    mov.setSaldoInicial("10.00");
    codigo.setContaContabil("111110100");
    codigo.setEntidadeCtb(7);
    EXPECT_EQ(childNames(line), QStringList({"CodigoContabil", "MovimentoContabil"}));
    // The typed accessor finds the child that was added by name instead of creating a second one.
    EXPECT_EQ(line.CodigoContabil().EntidadeCtb(), 7);
    EXPECT_EQ(root.MovimentoMensal().Count(), 1);
    // The flat header: the six members in one class, no base.
    EXPECT_EQ(UContasContabeis::TXMLDescritorContabil_t::typeInfo().memberCount, 6);
    // The addresses are compared, so typeInfo() has to hand out the same object for a class on
    // each call.
    EXPECT_EQ(UContasContabeis::TXMLDescritorContabil_t::typeInfo().base, &TXMLNode::typeInfo());
}

TEST(CadastrosLayout, DocumentAndRegisters) {
    Document doc;
    auto root = CAD::newDocument(doc, "ZOVRAN_CADASTROSCONTABEIS_2015_A");
    root.Descritor().setAnoExercicio(2015);  // an integer in this layout
    EXPECT_EQ(root.Descritor().readText("gen:AnoExercicio"), "2015");
    EXPECT_EQ(childNames(root), QStringList({"Descritor"}));  // no record: no ListaCadastros

    // This first touch creates the ListaCadastros element; the header check above had to come
    // before it.
    auto lista = root.ListaCadastros();
    // Records added as children by name are typed records and items of their kind's list.
    auto c1 = lista.addChild("CredorFornecedorDevedor").as<CAD::TXMLCredor_t>();
    auto g1 = lista.addChild("InscricaoGenerica").as<CAD::TXMLInscricaoGenerica_t>();
    // A record added through the list joins the one added by name. The owner now holds a creditor,
    // a registration and another creditor, yet the creditor list counts 2 and the registration
    // list 1.
    auto c2 = lista.CredorFornecedorDevedor().Add();
    c1.setNome("a");
    c2.setNome("b");
    g1.InscricaoGenerica().setTipo("05");
    g1.InscricaoGenerica().setNumero("987");
    EXPECT_EQ(lista.CredorFornecedorDevedor().Count(), 2);
    // The index counts items of this kind, not child nodes: Items(1) is the third child of the
    // owner.
    EXPECT_EQ(lista.CredorFornecedorDevedor().Items(1).Nome(), "b");
    EXPECT_EQ(lista.InscricaoGenerica().Count(), 1);
    // The registration's child is the unprefixed "InscricaoGenerica" holding "gen:Numero".
    auto reg = lista.InscricaoGenerica().Items(0).InscricaoGenerica();
    EXPECT_EQ(reg.nodeName(), "InscricaoGenerica");
    EXPECT_EQ(reg.attribute("Tipo"), "05");
    EXPECT_EQ(childNames(reg), QStringList({"gen:Numero"}));

    // A party's identification is registered under prefixed names; a telephone's number is unprefixed.
    c1.Identificacao().CPF().setTipo("02");
    c1.Telefone().setNumero("5555");
    EXPECT_EQ(childNames(c1.Identificacao()), QStringList({"gen:CPF"}));
    EXPECT_EQ(childNames(c1.Telefone()), QStringList({"Numero"}));

    // The FUNDEB pair stands alone, followed by the name and the operation.
    auto ca = lista.CodigoAplicacao().Add();
    ca.setCodigoAplicacaoFixoFUNDEB(264);
    ca.setCodigoAplicacaoVariavelFUNDEB(1);
    ca.setNomeCodigoAplicacao("FUNDEB");
    ca.setOperacaoCadastro("INCLUSAO");
    EXPECT_EQ(childNames(ca), QStringList({"CodigoAplicacaoFixoFUNDEB", "CodigoAplicacaoVariavelFUNDEB",
                                           "NomeCodigoAplicacao", "OperacaoCadastro"}));

    // A commitment history without contract has five children.
    auto h = lista.HistoricoEmpenho().Add();
    // Each call of NumeroEmpenho() returns the same child, so number and year end up in one
    // element, placed first because it is touched first.
    h.NumeroEmpenho().setNumero("10");
    h.NumeroEmpenho().setAno(2015);
    h.setUnidadeOrcamentaria(1);
    h.setUnidadeExecutora(2);
    h.setHistorico("x");
    h.setOperacaoCadastro("INCLUSAO");
    EXPECT_EQ(childNames(h), QStringList({"NumeroEmpenho", "UnidadeOrcamentaria", "UnidadeExecutora", "Historico",
                                          "OperacaoCadastro"}));
    EXPECT_EQ(h.NumeroEmpenho().Ano(), 2015);  // an integer in this layout
    // Writing the member as text bypasses the integer setter. The bad value is accepted here and
    // fails later, when the typed getter converts it.
    h.NumeroEmpenho().writeText("gen:Ano", "2015a");
    EXPECT_THROW((void)h.NumeroEmpenho().Ano(), LayoutError);

    // The act's kind is an integer attribute.
    auto leg = lista.ConvenioInicial().Add().Legislacao();
    leg.setTipo(3);
    EXPECT_EQ(leg.attribute("Tipo"), "3");
    EXPECT_EQ(leg.Tipo(), 3);
    // Attributes behave the same way: a raw write replaces the "3" with text that the integer
    // getter cannot convert.
    leg.setAttribute("Tipo", "Lei");
    EXPECT_THROW((void)leg.Tipo(), LayoutError);

    // A contract without tender has no DespesaComLicitacao element.
    auto ct = lista.ContratoInicial().Add();
    ct.setValorContratoInicial("1.00");
    ct.setDespesaSemLicitacao("7");
    ct.setOperacaoCadastro("INCLUSAO");
    EXPECT_EQ(childNames(ct), QStringList({"ValorContratoInicial", "DespesaSemLicitacao", "OperacaoCadastro"}));
}

TEST(ConciliacoesLayout, OnlyWhatWasWrittenAndEventsInTheirOrder) {
    Document doc;
    auto root = CONC::newDocument(doc, "ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A");
    root.Descritor().setMesExercicio(3);
    root.setDeclaracaoNegativa("Nenhum dado a declarar");
    EXPECT_EQ(childNames(root), QStringList({"Descritor", "DeclaracaoNegativa"}));
    auto c = root.Conciliacao().Add();
    c.DomicilioBancario().setBanco("001");
    c.DomicilioBancario().setAgencia("1234");
    c.DomicilioBancario().setContaCorrente("99");
    c.setSaldoBanco("1.00");
    c.setSaldoContabil("2.00");
    c.ValoresDebBancoNaoContab().Add().setValor("0.50");
    c.ValoresCredContabNaoBanco().Add().setValor("0.25");
    // Going back to the first kind appends after the credit event instead of grouping with the
    // earlier debit event, so the file keeps the order in which the events were added.
    c.ValoresDebBancoNaoContab().Add().setValor("0.25");
    EXPECT_EQ(childNames(c.DomicilioBancario()), QStringList({"gen:Banco", "gen:Agencia", "gen:ContaCorrente"}));
    EXPECT_EQ(childNames(c),
              QStringList({"DomicilioBancario", "SaldoBanco", "SaldoContabil", "ValoresDebBancoNaoContab",
                           "ValoresCredContabNaoBanco", "ValoresDebBancoNaoContab"}));
    // Of the three events added, two have this name; the list skips the sibling of the other kind.
    EXPECT_EQ(c.ValoresDebBancoNaoContab().Count(), 2);
    EXPECT_EQ(c.ValoresDebBancoNaoContab().Items(1).Valor(), "0.25");
}

TEST(FundLayouts, RegisterAndMovements) {
    Document doc;
    auto root = FCAD::newDocument(doc, "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A");
    root.Descritor().setAnoExercicio(2015);
    auto fundo = root.CadastroFundoInvestimento().Add().Fundo();
    fundo.CNPJFundo().setTipo("01");
    fundo.CNPJFundo().setNumero("11222333000144");
    // Setting the attribute again after the number overwrites it and adds no element, as the two
    // checks below confirm.
    fundo.CNPJFundo().setTipo("01");
    EXPECT_EQ(childNames(fundo), QStringList({"CNPJFundo"}));
    EXPECT_EQ(childNames(fundo.CNPJFundo()), QStringList({"gen:Numero"}));
    // A second view of the record that already holds Fundo; what is written through it lands in
    // the same element.
    auto rec = root.CadastroFundoInvestimento().Items(0);
    rec.setRendaFixa(-1);
    EXPECT_EQ(rec.readText("RendaFixa"), "-1");
    // The largest signed 32-bit value, passed to an unsigned member, must come out as the same
    // digits.
    rec.setQuantidadeCotistas(2147483647u);
    EXPECT_EQ(rec.readText("QuantidadeCotistas"), "2147483647");
    // A new fund and a changed fund are two classes with the same members.
    EXPECT_EQ(FCAD::TXMLCadastroFundoInvestimento_t::typeInfo().memberCount,
              FCAD::TXMLAlteracaoCadastroFundoInvestimento_t::typeInfo().memberCount);
    // Comparing the two counts alone would still pass if both classes lost a member, so the number
    // itself is fixed as well.
    EXPECT_EQ(FCAD::TXMLCadastroFundoInvestimento_t::typeInfo().memberCount, 25);

    Document mov;
    auto mroot = FMOV::newDocument(mov, "ZOVRAN_FUNDOS_INVESTIMENTO_2015_A");
    mroot.Descritor().setAnoExercicio(2015);
    mroot.setDeclaracaoNegativa("Nenhum dado a declarar");
    EXPECT_EQ(childNames(mroot), QStringList({"Descritor", "DeclaracaoNegativa"}));
    // Asking a list without items for its count gives 0 and raises no error, so a declaration with
    // no records can be read like any other document.
    EXPECT_EQ(mroot.FundoInvestimento().Count(), 0);
    auto f = mroot.FundoInvestimento().Add();
    f.setSaldo("");  // written empty: present and empty
    EXPECT_EQ(childNames(f), QStringList({"Saldo"}));
}

}  // namespace
}  // namespace zovran::layouts::test
