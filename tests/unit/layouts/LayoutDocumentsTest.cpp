// Every monthly layout: a document with every type filled once validates against its fixture schema,
// for each alternative of the choices, and for the closing months of the two files that have them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "LayoutTestSupport.h"
#include "core/xml/GravaXml.h"
#include "core/layouts/monthly/UContasContabeis.h"
#include "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::test {
namespace {

using NewDocument = TXMLNode (*)(Document&, const QString&);

struct LayoutCase {
    const char* label;
    NewDocument newDocument;
    QString layoutName;  // as the schema location names it
    QString xsd;         // fixture, relative to tests/fixtures/xsd
    int month;           // 13 and 14 get the closing names of the delivered file
    int alternatives;    // rounds needed to write every alternative of every choice once
};

TXMLNode newCC(Document& d, const QString& n) { return ZOVRAN_CONTASCORRENTES_2014_A::newDocument(d, n); }
TXMLNode newCB(Document& d, const QString& n) { return UContasContabeis::newDocument(d, n); }
TXMLNode newCad(Document& d, const QString& n) { return ZOVRAN_CADASTROSCONTABEIS_2014_A::newDocument(d, n); }
TXMLNode newConc(Document& d, const QString& n) {
    return ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A::newDocument(d, n);
}
TXMLNode newFundCad(Document& d, const QString& n) {
    return ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A::newDocument(d, n);
}
TXMLNode newFundMov(Document& d, const QString& n) { return ZOVRAN_FUNDOS_INVESTIMENTO_2015_A::newDocument(d, n); }

const std::vector<LayoutCase>& cases() {
    static const std::vector<LayoutCase> all = {
        {"contas correntes", newCC, "ZOVRAN_CONTASCORRENTES_2015_A", "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD",
         5, 4},
        {"contas correntes 13", newCC, "ZOVRAN_CONTASCORRENTES_13_2015_A",
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_13_2015_A.XSD", 13, 4},
        {"contas correntes 14", newCC, "ZOVRAN_CONTASCORRENTES_14_2015_A",
         "dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD", 14, 4},
        {"conta contabil", newCB, "ZOVRAN_CONTASCONTABEIS_2015_A", "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD",
         12, 1},
        {"conta contabil 13", newCB, "ZOVRAN_CONTASCONTABEIS_13_2015_A",
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_13_2015_A.XSD", 13, 1},
        {"conta contabil 14", newCB, "ZOVRAN_CONTASCONTABEIS_14_2015_A",
         "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_14_2015_A.XSD", 14, 1},
        {"cadastros contabeis", newCad, "ZOVRAN_CADASTROSCONTABEIS_2015_A",
         "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD", 3, 4},
        {"conciliacoes", newConc, "ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A",
         "conciliacoes/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A.XSD", 3, 1},
        {"cadastro de fundos", newFundCad, "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A",
         "fundosinvestimento/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.XSD", 3, 4},
        {"movimento de fundos", newFundMov, "ZOVRAN_FUNDOS_INVESTIMENTO_2015_A",
         "fundosinvestimento/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.XSD", 3, 1},
    };
    return all;
}

QByteArray deliveredText(Document& doc) {
    // The bank-reconciliation generator writes its default namespace with a trailing blank, which
    // the XML file writer removes before saving; that one substitution is applied here as well.
    QStringList lines = documentLines(doc);
    const QString conc = courtNamespace(QStringLiteral("conciliacoes"));
    for (QString& l : lines)
        l.replace(QLatin1Char('"') + conc + QStringLiteral(" \""), QLatin1Char('"') + conc + QLatin1Char('"'));
    return joinLines(lines);
}

TEST(LayoutDocuments, EveryTypeFilledOnceValidatesAgainstItsSchema) {
    for (const LayoutCase& c : cases()) {
        for (int round = 0; round < c.alternatives; ++round) {
            SCOPED_TRACE(std::string(c.label) + " round " + std::to_string(round));
            Document doc;
            TXMLNode root = c.newDocument(doc, c.layoutName);
            fillEveryMember(root, round);
            applyClosingNames(doc, c.month);
            EXPECT_TRUE(validatesAgainst(deliveredText(doc), c.xsd));
        }
    }
}

TEST(LayoutDocuments, TheSchemasRejectWhatTheLayoutForbids) {
    // The fixtures are strict enough to catch a wrong order, a wrong name and both sides of a choice.
    struct Broken {
        const char* label;
        std::function<void(Document&)> build;
        const char* layoutName;
        const char* xsd;
    };
    using namespace ZOVRAN_CONTASCORRENTES_2014_A;
    const std::vector<Broken> broken = {
        {"children out of order",
         [](Document& d) {
             auto root = newDocument(d, "ZOVRAN_CONTASCORRENTES_2015_A");
             fillEveryMember(root.Descritor(), 0);
             auto rec = root.ContasCorrentes().Add().OrgaoConcessor().Add();
             rec.setOrgao(1);  // before Entidade
             rec.setEntidade(1);
             rec.setContaContabil("1");
             fillEveryMember(rec.MovimentoContabil(), 0);
         },
         "ZOVRAN_CONTASCORRENTES_2015_A", "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD"},
        {"both sides of the bidding choice",
         [](Document& d) {
             auto root = newDocument(d, "ZOVRAN_CONTASCORRENTES_2015_A");
             fillEveryMember(root, 0);
             auto rec = root.ContasCorrentes().Items(0).EmissaoEmpenho().Items(0);
             rec.DespesaComLicitacao();
             rec.setDespesaSemLicitacao("x");
         },
         "ZOVRAN_CONTASCORRENTES_2015_A", "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD"},
        {"month-14 names against the plain schema",
         [](Document& d) {
             fillEveryMember(newDocument(d, "ZOVRAN_CONTASCORRENTES_14_2015_A"), 0);
             applyClosingNames(d, 14);
         },
         "", "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD"},
        {"a record child renamed with _14",
         [](Document& d) {
             auto root = newDocument(d, "ZOVRAN_CONTASCORRENTES_14_2015_A");
             fillEveryMember(root, 0);
             applyClosingNames(d, 14);
             pugi::xml_node list = d.dom().document_element().child("ContasCorrentes_14");
             list.child("CronogramaTransferenciasFinanceiras_14").child("OrgaoConcessor").set_name("OrgaoConcessor_14");
         },
         "", "dadoscontabeis/ZOVRAN_CONTASCORRENTES_14_2015_A.XSD"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.label);
        Document doc;
        b.build(doc);
        EXPECT_FALSE(validatesAgainst(deliveredText(doc), b.xsd));
    }
}

QString closingSuffix(int month) {
    return month == 13 ? QStringLiteral("_13") : month == 14 ? QStringLiteral("_14") : QString();
}

TEST(LayoutDocuments, FilesDeliveredByTheWriterValidate) {
    // The whole road: the model's lines through the XML file writer (declaration, banner, closing
    // names, namespace repairs, code page) to the bytes of the file, checked against the schema.
    for (const LayoutCase& c : cases()) {
        for (int round = 0; round < c.alternatives; ++round) {
            SCOPED_TRACE(std::string(c.label) + " round " + std::to_string(round));
            Document doc;
            fillEveryMember(c.newDocument(doc, c.layoutName), round);
            EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(documentLines(doc), closingSuffix(c.month)), c.xsd));
        }
    }
}

// Writes the amounts and quotas the filler made with a decimal comma instead of the point, as the
// generators do under a number format whose decimal separator is the comma. Returns how many.
int withDecimalComma(Document& doc) {
    int changed = 0;
    for (pugi::xpath_node x : doc.dom().select_nodes("//text()")) {
        pugi::xml_node t = x.node();
        const QString v = QString::fromUtf8(t.value());
        if (v == QLatin1String("-1234567.05") || v == QLatin1String("0.00") || v == QLatin1String("12.345600")) {
            t.set_value(QString(v).replace(QLatin1Char('.'), QLatin1Char(',')).toUtf8().constData());
            ++changed;
        }
    }
    return changed;
}

TEST(LayoutDocuments, AmountsWrittenWithACommaValidateOnlyOnceTheWriterRepairedThem) {
    // The schema refuses the comma in the document's own text and accepts the delivered file, where
    // the writer turned every comma before a digit into a point.
    for (const LayoutCase& c : cases()) {
        SCOPED_TRACE(c.label);
        Document doc;
        fillEveryMember(c.newDocument(doc, c.layoutName), 0);
        ASSERT_GT(withDecimalComma(doc), 0);
        const QStringList lines = documentLines(doc);
        EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(lines, closingSuffix(c.month)), c.xsd));
        applyClosingNames(doc, c.month);
        EXPECT_FALSE(validatesAgainst(deliveredText(doc), c.xsd));
    }
}

TEST(LayoutDocuments, FundRecordsWithWhatTheGeneratorLeavesOutValidate) {
    // A changed fund known by its SELIC code carries no name; a category above 22 goes into none of
    // the three category elements; an empty unit value of the quotas is written empty, others in
    // their shortest general text.
    namespace FCAD = ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A;
    struct Case {
        const char* label;
        int category;  // -1: none of the three elements
        const char* categoryElement;
        const char* unitValue;  // general text of a floating value, either exponent letter
    };
    const Case table[] = {{"fixed income", 1, "RendaFixa", ""},
                          {"variable income", 15, "RendaVariavel", "1.5"},
                          {"real estate", 22, "Imoveis", "1e-05"},
                          {"above 22", -1, nullptr, "1.23456789012345E+20"}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.label);
        Document doc;
        auto root = FCAD::newDocument(doc, "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A");
        fillEveryMember(root.Descritor(), 0);
        auto rec = root.AlteracaoCadastroFundoInvestimento().Add();
        rec.setCodigo(7);
        rec.Fundo().setSELIC(210100);
        if (c.categoryElement) rec.writeInt(c.categoryElement, c.category);
        rec.setLimitePercentualCMN("100.00");
        rec.setPercentualInvestido("0.00");
        rec.setPercentualAutorizado("100.00");
        rec.setPatrimonioLiquido("0.00");
        rec.setQuantidadeCotistas(0);
        rec.setPrazoResgateIndefinido("Prazo indefinido");
        rec.setDataAplicacaoInicial("2015-01-02");
        rec.setValorAplicacaoInicial("1000.00");
        rec.setQuantidadeInicialCotas("1.000000");
        rec.setValorInicialUnitarioCota(c.unitValue);
        EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(documentLines(doc), {}),
                                     "fundosinvestimento/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.XSD"));
    }
}

TEST(LayoutDocuments, BankDomicileRegistersWithBlanksLeftOutValidate) {
    // The register generator leaves out a blank check digit of the branch or of the account, and the
    // blank application code of a staged row.
    namespace CAD = ZOVRAN_CADASTROSCONTABEIS_2014_A;
    struct Case {
        bool dvAgencia, dvConta, codigoAplicacao;
    };
    const Case table[] = {{true, true, true}, {false, true, true}, {true, false, true}, {false, false, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << c.dvAgencia << c.dvConta << c.codigoAplicacao);
        Document doc;
        auto root = CAD::newDocument(doc, "ZOVRAN_CADASTROSCONTABEIS_2015_A");
        fillEveryMember(root.Descritor(), 0);
        auto rec = root.ListaCadastros().DomicilioBancario().Add();
        rec.setCodigoBanco("001");
        rec.setCodigoAgencia("01234");
        if (c.dvAgencia) rec.setDVCodigoAgencia("5");
        rec.setNomeAgencia("CENTRO");
        rec.setContaCorrente("12345");
        if (c.dvConta) rec.setDVContaCorrente("X");
        rec.setTipoContaCorrente(1);
        rec.setNomeContaCorrente("MOVIMENTO");
        rec.setCodigoFonteRecursos("01");
        if (c.codigoAplicacao) rec.setCodigoAplicacao("11000");
        rec.setOperacaoCadastro("INCLUSAO");
        EXPECT_TRUE(validatesAgainst(xml::textoArquivoXml(documentLines(doc), {}),
                                     "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"));
    }
}

// The first element below the root whose local name is the one asked, or an empty node.
pugi::xml_node firstByLocalName(pugi::xml_node root, const char* local) {
    return root.find_node([local](pugi::xml_node n) {
        if (n.type() != pugi::node_element) return false;
        const char* name = n.name();
        const char* colon = std::strchr(name, ':');
        return std::strcmp(colon ? colon + 1 : name, local) == 0;
    });
}

TEST(LayoutDocuments, ValuesOutsideTheirWrittenFormAreRefused) {
    // Each layout filled in full validates (test above); one value changed to a form the generators
    // never write must make the same document fail: the writer's comma repair missed, a date in the
    // display form, a count that is no whole number.
    struct Bad {
        const char* layout;   // label of the layout case
        const char* element;  // local name of the first element of that name
        const char* text;
    };
    const std::vector<Bad> bad = {
        {"contas correntes", "MovimentoCredito", "1,50"},
        {"contas correntes", "MovimentoDebito", "1.5"},
        {"contas correntes", "MovimentoDebito", "1.234,50"},
        {"contas correntes", "MovimentoDebito", "1,234.50"},
        {"contas correntes", "SaldoInicial", "-10.00"},
        {"contas correntes", "SaldoFinal", ""},
        {"contas correntes", "NatFinal", "X"},
        {"contas correntes", "DataEmissao", "28/02/2015"},
        {"contas correntes", "DataEmissao", "2015-02-30"},
        {"contas correntes", "MesDia", "0228"},
        {"contas correntes", "DataCriacaoXML", "2015-02-28T10:00:00"},
        {"contas correntes", "Entidade", "1.0"},
        {"contas correntes", "Mes", "doze"},
        {"contas correntes", "Ano", "2014/15"},
        {"contas correntes 14", "MovimentoCredito", "1,50"},
        {"contas correntes 14", "DataVencimento", "2015-02-28Z"},
        {"cadastros contabeis", "ValorContratoInicial", "1,50"},
        {"conta contabil", "SaldoFinal", "12,00"},
        {"conta contabil", "EntidadeCtb", ""},
        {"cadastros contabeis", "ValorConvenioInicial", "100"},
        {"cadastros contabeis", "DataAssinatura", "2015-2-8"},
        {"conciliacoes", "SaldoBanco", "1,50"},
        {"conciliacoes", "Data", "2015/02/28"},
        {"cadastro de fundos", "QuantidadeInicialCotas", "12.35"},
        {"cadastro de fundos", "PercentualInvestido", "12,5"},
        {"cadastro de fundos", "ValorInicialUnitarioCota", "1,5"},
        {"cadastro de fundos", "DataAplicacaoInicial", "31.12.2015"},
        {"cadastro de fundos", "QuantidadeCotistas", "-1"},
        {"movimento de fundos", "Saldo", "1.000,00"},
        {"movimento de fundos", "QuantidadeCotas", "12,345600"},
        {"movimento de fundos", "ValorUnitarioCota", "NaN"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(std::string(b.layout) + ": " + b.element + " = \"" + b.text + "\"");
        const auto c = std::find_if(cases().begin(), cases().end(),
                                    [&](const LayoutCase& x) { return std::strcmp(x.label, b.layout) == 0; });
        ASSERT_NE(c, cases().end());
        Document doc;
        TXMLNode root = c->newDocument(doc, c->layoutName);
        fillEveryMember(root, 0);
        applyClosingNames(doc, c->month);
        ASSERT_TRUE(validatesAgainst(deliveredText(doc), c->xsd));
        pugi::xml_node e = firstByLocalName(doc.dom().document_element(), b.element);
        ASSERT_TRUE(e) << "no element " << b.element;
        e.text().set(b.text);
        EXPECT_FALSE(validatesAgainst(deliveredText(doc), c->xsd));
    }
}

}  // namespace
}  // namespace zovran::layouts::test
