// The balances layout's node model: prefixes, first-touch order, integers, the entity-block list
// and the document's text as the XML file writer delivers it.
#include "core/reports/ZOVRAN_BALANCOS_2009_A.h"
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>

using namespace zovran::layouts;
namespace bal = zovran::layouts::ZOVRAN_BALANCOS_2009_A;

namespace {

// Sends the document through the same writer call that yields the file's bytes, so the checks
// below see its CRLF line ends and indentation.
QString texto(const Document& doc) {
    return QString::fromLatin1(zovran::xml::textoArquivoXml(documentLines(doc), QString()));
}

}  // namespace

TEST(LayoutBalancos, RootDeclarationsAndHeader) {
    Document doc;
    bal::TXMLBalancosType raiz = bal::newDocument(doc, "ZOVRAN_BALANCOS_2016_A");
    // Two calls must return the same node: the first creates the header and later ones find it
    // again, which is what lets the setters below fill one single element.
    EXPECT_EQ(raiz.Descritor(), raiz.Descritor());
    raiz.Descritor().setEntidade(12);
    raiz.Descritor().setAnoReferencia(2015);
    const QStringList linhas = documentLines(doc);
    // Stops the test here if the document is too short, because index 1 is read next.
    ASSERT_GE(linhas.size(), 2);
    // Handed over with the default namespace's trailing blank; the writer removes it.
    EXPECT_TRUE(
        linhas[1].startsWith("<bal:Balancos xmlns=\"http://tribunal.example/zovran/xml/balancos \" "
                             "xmlns:gen=\"http://tribunal.example/zovran/xml/generico\" "
                             "xmlns:bal=\"http://tribunal.example/zovran/xml/balancos\" "
                             "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "))
        << linhas[1].toStdString();
    const QString t = texto(doc);
    EXPECT_TRUE(t.contains("<bal:Balancos xmlns=\"http://tribunal.example/zovran/xml/balancos\" xmlns:gen="));
    // The file name at the end of the location is the schema name handed to newDocument, with .XSD
    // added.
    EXPECT_TRUE(t.contains(
        "xsi:schemaLocation=\"http://tribunal.example/zovran/xml/balancos ../balancos/ZOVRAN_BALANCOS_2016_A.XSD\""));
    // The header's closing tag is followed at once by the root's, so a second Descritor or an
    // empty block would break the match.
    EXPECT_TRUE(
        t.contains("<bal:Descritor>\r\n    <gen:Entidade>12</gen:Entidade>\r\n    "
                   "<gen:AnoReferencia>2015</gen:AnoReferencia>\r\n  </bal:Descritor>\r\n</bal:Balancos>"))
        << t.toStdString();
}

TEST(LayoutBalancos, EntityBlocks) {
    Document doc;
    bal::TXMLBalancosType raiz = bal::newDocument(doc, "ZOVRAN_BALANCOS_2016_A");
    // Touching the header first makes it the root's first child; the Insert at the end relies on
    // that position.
    raiz.Descritor();
    bal::TXMLBalancosEntidadeTypeList lista = raiz.BalancosEntidade();
    EXPECT_EQ(lista.Count(), 0);
    bal::TXMLBalancosEntidadeType a = lista.Add();
    // The code is an integer in the model, so 007 comes out as 7 without its zeros.
    a.setEntidadeCtb(QStringLiteral("007").toInt());
    bal::TXMLBalancosEntidadeType b = lista.Add();
    b.setEntidadeCtb(12);
    b.BalancoFinanceiro().setSaldoExercAtual("1.00");
    b.BalancoFinanceiro().setSaldoExercAnterior("2.00");
    EXPECT_EQ(b.BalancoFinanceiro(), b.BalancoFinanceiro());
    EXPECT_EQ(lista.Count(), 2);
    // Items counts from zero and over the entity blocks alone: the header is not among them.
    EXPECT_EQ(lista.Items(1).EntidadeCtb(), 12);
    EXPECT_EQ(lista.Items(0), a);
    const QString t = texto(doc);
    EXPECT_TRUE(t.contains(
        "  <bal:BalancosEntidade>\r\n    <bal:EntidadeCtb>7</bal:EntidadeCtb>\r\n  </bal:BalancosEntidade>"));
    // Children in the order they were first touched, every one with the bal: prefix.
    EXPECT_TRUE(
        t.contains("    <bal:BalancoFinanceiro>\r\n      <bal:SaldoExercAtual>1.00</bal:SaldoExercAtual>\r\n"
                   "      <bal:SaldoExercAnterior>2.00</bal:SaldoExercAnterior>\r\n    </bal:BalancoFinanceiro>"))
        << t.toStdString();
    // Insert counts the header among the root's children.
    lista.Insert(1).setEntidadeCtb(5);
    // Child 0 of the root is the header, so inserting at 1 puts the new block before the first
    // one: the codes now run 5, 7, 12.
    EXPECT_EQ(lista.Items(0).EntidadeCtb(), 5);
    EXPECT_EQ(lista.Count(), 3);
}
