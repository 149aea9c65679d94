// Documents built through the typed accessors in the order the generators use them validate
// against the fixture schemas (the generic filler of the other test writes every member; these
// write what a generator writes, optional members left out).
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"

namespace zovran::layouts::test {
namespace {

namespace CC = ZOVRAN_CONTASCORRENTES_2014_A;
namespace CB = UContasContabeis;
namespace CAD = ZOVRAN_CADASTROSCONTABEIS_2014_A;

template <class Mov>
void movimento(const Mov& m) {
    m.setSaldoInicial("1500.00");
    m.setNatInicial("D");
    m.setMovimentoCredito("0.00");
    m.setMovimentoDebito("250.50");
    m.setSaldoFinal("1750.50");
    m.setNatFinal("D");
}

// A template because each layout has its own header type. The register test fills its header
// itself: there the year is set as a number and no month is written.
template <class Header>
void header(const Header& d, const QString& tipo, int month) {
    d.setAnoExercicio("2015");
    d.setTipoDocumento(tipo);
    d.setEntidade(12345);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2016-01-31");
    d.setMesExercicio(month);
}

TEST(GeneratorBuilds, ContasCorrentesOfEachMonthKind) {
    // Month 6 stands for the ordinary months; 13 and 14 have layouts and schemas of their own.
    for (int month : {6, 13, 14}) {
        SCOPED_TRACE(month);
        // Month 13 gives "ZOVRAN_CONTASCORRENTES_13_2015_A" and month 6 gives the name without an
        // infix.
        const QString infix = month == 13 ? "13_" : month == 14 ? "14_" : "";
        Document doc;
        auto root = CC::newDocument(doc, "ZOVRAN_CONTASCORRENTES_" + infix + "2015_A");
        // The header is added by name first, and Descritor() must then return that same element; a
        // second one would not pass the schema.
        root.addChild("Descritor");
        header(root.Descritor(), "BALANCETE-ISOLADO-CONTA-CORRENTE", month);
        auto cc = root.ContasCorrentes().Add();

        auto k1 = cc.DisponibilidadeFinanceira().Add();  // without application code
        k1.setEntidade(12345);
        k1.setFonteRecursos("01");
        k1.setContaContabil("111110100");
        movimento(k1.MovimentoContabil());

        auto k9 = cc.EmissaoEmpenho().Add();  // with bidding, creditor by CNPJ
        // Such an accessor creates its child on the first call and returns the same one
        // afterwards, so the three calls fill one element. Merely calling it is enough to create
        // the element, so it must not be touched for a part that is to be left out.
        k9.EntidadeOrcamentaria().setOrgao(1);
        k9.EntidadeOrcamentaria().setUO(2);
        k9.EntidadeOrcamentaria().setUE(3);
        k9.setFuncao("04");
        k9.setSubFuncao("122");
        k9.setPrograma("0001");
        k9.setAcao("2001");
        k9.setClassificacaoDespesa("33903900");
        k9.setFonteRecursos("01");
        k9.setCodigoAplicacao("1100000");
        k9.NumeroEmpenho().setNumero("123");
        k9.NumeroEmpenho().setAno("2015");
        k9.setTipoEmpenho("1");
        // Going through CNPJ() chooses that form of creditor; the record k35 below goes through
        // InscricaoGenerica() instead.
        k9.Credor().CNPJ().setTipo("01");
        k9.Credor().CNPJ().setNumero("11222333000144");
        k9.setRegimeDespesa("1");
        // Only this side of the bidding choice is written. The schema refuses a record that also
        // carries DespesaSemLicitacao.
        k9.DespesaComLicitacao().setCodigoComLicitacao("3");
        k9.DespesaComLicitacao().setNumeroLicitacao("12/2015");
        k9.setDataEmissao("2015-06-02");
        k9.setContaContabil("622130100");
        movimento(k9.MovimentoContabil());

        auto k33 = cc.CronogramaTransferenciasFinanceiras().Add();  // month 0 when the row has none
        k33.setEntidade(12345);
        k33.setOrgaoConcessor(1);
        k33.setOrgaoRecebedor(2);
        k33.setFonteRecursos("01");
        // The zero is written as an element of its own and has to be accepted by the schema.
        k33.setMes(0);
        k33.setContaContabil("711110100");
        movimento(k33.MovimentoContabil());

        auto k35 = cc.AntecipacaoReceitaOrcamentaria().Add();
        k35.setEntidade(12345);
        k35.Credor().InscricaoGenerica().setTipo("05");
        k35.Credor().InscricaoGenerica().setNumero("777");
        k35.setFonteRecursos("01");
        k35.NumeroContrato().setNumero("9");
        k35.NumeroContrato().setAno("2015");
        k35.setData("2015-06-03");
        k35.setContaContabil("212110100");
        movimento(k35.MovimentoContabil());

        // This comes after the last typed call because it renames elements, for example
        // ContasCorrentes to ContasCorrentes_14, and the accessors work with the plain names.
        applyClosingNames(doc, month);
        EXPECT_TRUE(validatesAgainst(joinLines(documentLines(doc)),
                                     "dadoscontabeis/ZOVRAN_CONTASCORRENTES_" + infix + "2015_A.XSD"));
    }
}

TEST(GeneratorBuilds, TrialBalanceLinesAddTheirTwoChildrenExplicitly) {
    for (int month : {1, 13, 14}) {
        SCOPED_TRACE(month);
        const QString infix = month == 13 ? "13_" : month == 14 ? "14_" : "";
        Document doc;
        auto root = CB::newDocument(doc, "ZOVRAN_CONTASCONTABEIS_" + infix + "2015_A");
        header(root.Descritor(), "BALANCETE-CONJUNTO-CONTA-CONTABIL", month);
        for (int i = 0; i < 3; ++i) {
            auto line = root.MovimentoMensal().Add();
            // addChild makes the element from its name, and as<> gives the typed view needed for
            // the setters. CodigoContabil is added first, so it stands before MovimentoContabil in
            // the line.
            auto codigo = line.addChild("CodigoContabil").as<CB::TXMLCodigoContabil_t>();
            // The index becomes the last digit, so the three lines carry 111110100, 111110101 and
            // 111110102.
            codigo.setContaContabil(QStringLiteral("11111010%1").arg(i));
            codigo.setEntidadeCtb(12345);
            movimento(line.addChild("MovimentoContabil").as<CB::TXMLMovimentoContabil_t>());
        }
        // Each Add() must make a new line and not return the previous one. The count is taken
        // before the closing names are applied.
        EXPECT_EQ(root.MovimentoMensal().Count(), 3);
        applyClosingNames(doc, month);
        EXPECT_TRUE(validatesAgainst(joinLines(documentLines(doc)),
                                     "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_" + infix + "2015_A.XSD"));
    }
}

TEST(GeneratorBuilds, CadastrosWithRecordsAddedByName) {
    Document doc;
    auto root = CAD::newDocument(doc, "ZOVRAN_CADASTROSCONTABEIS_2015_A");
    auto d = root.Descritor();
    d.setAnoExercicio(2015);
    d.setTipoDocumento("CADASTROS-CONTABEIS");
    d.setEntidade(12345);
    d.setMunicipio("3550308");
    d.setDataCriacaoXML("2015-07-01");
    auto lista = root.ListaCadastros();

    // Records of different kinds go into one list by element name, in the order of these calls.
    auto ca = lista.addChild("CodigoAplicacao").as<CAD::TXMLCodigoAplicacao_t>();
    ca.setCodigoAplicacaoFixo(110);
    ca.setCodigoAplicacaoVariavel(0);
    ca.setNomeCodigoAplicacao("GERAL");
    ca.setOperacaoCadastro("INCLUSAO");

    // The element name and the type are given separately and differ here, CredorFornecedorDevedor
    // against TXMLCredor_t. The compiler cannot check that they belong together; a wrong pair
    // shows up only in the validation at the end.
    auto credor = lista.addChild("CredorFornecedorDevedor").as<CAD::TXMLCredor_t>();
    credor.Identificacao().CNPJ().setTipo("01");
    credor.Identificacao().CNPJ().setNumero("11222333000144");
    credor.setNome(QString::fromUtf8("Comércio São José Ltda."));
    auto e = credor.Endereco();
    e.setLogradouro("Rua A, 1");
    e.setBairro("Centro");
    e.setCidade(QString::fromUtf8("São Paulo"));
    e.setUF("SP");
    e.setCEP("01001-000");
    credor.setFornecimento(QString::fromUtf8("Comércio São José Ltda."));
    credor.setOperacaoCadastro("INCLUSAO");

    auto generica = lista.addChild("InscricaoGenerica").as<CAD::TXMLInscricaoGenerica_t>();
    // The record holds an inner element with the record's own name, and type and number belong to
    // the inner one.
    generica.InscricaoGenerica().setTipo("05");
    generica.InscricaoGenerica().setNumero("123456");
    generica.setNome("Fulano");
    generica.setOperacaoCadastro("ALTERACAO");

    auto contrato = lista.addChild("ContratoInicial").as<CAD::TXMLContratoInicial_t>();
    contrato.Numero().setNumero("15");
    contrato.Numero().setAno(2015);
    contrato.setTipoContratacao(1);
    // The contractor is identified by CPF here, so together with the two records above three forms
    // of identification are covered.
    contrato.IdentificacaoContratado().CPF().setTipo("02");
    contrato.IdentificacaoContratado().CPF().setNumero("12345678901");
    contrato.setNumeroProcessoNoOrgao("100/2015");
    contrato.setObjeto("Obra");
    contrato.setDataAssinatura("2015-02-01");
    contrato.setDataTermino("2015-12-31");
    contrato.setValorContratoInicial("100000.00");
    // The side of the bidding choice that the record with EmissaoEmpenho above does not use.
    contrato.setDespesaSemLicitacao("1");
    contrato.setOperacaoCadastro("INCLUSAO");

    // One validation covers all four records, so a failure here may come from any of them. No
    // closing names are applied, as this document has no month.
    EXPECT_TRUE(validatesAgainst(joinLines(documentLines(doc)), "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"));
}

TEST(GeneratorBuilds, AnUndeclaredPrefixDoesNotFail) {
    Document doc;
    // The root is bound with the general node type and no namespace is declared for the prefix "p"
    // used below.
    TXMLNode root = doc.bindRoot("R", TXMLNode::typeInfo());
    TXMLNode x = root.childNode("p:X");
    EXPECT_EQ(x.nodeName(), "p:X");
    // The prefix stays in the name, but with no declaration to resolve it the namespace is empty,
    // and this must not raise an error.
    EXPECT_TRUE(x.namespaceURI().isEmpty());
    x.writeText("Y", "1");  // takes the parent's prefix
    EXPECT_EQ(childNames(x), QStringList({"p:Y"}));
}

}  // namespace
}  // namespace zovran::layouts::test
