/*
 * Supplies the namespace and schema settings of the contas-correntes file and creates its document
 * from them. Callers either take the settings from documentSetup or let newDocument apply them and
 * return the typed root.
 */
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"

namespace zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLDetalheMovimentoMensal_t::typeInfo();
    s.declarations = {
        NamespaceDecl{QString(), courtNamespace(QStringLiteral("dadoscontabeis"))},
        NamespaceDecl{QStringLiteral("aux"), courtNamespace(QStringLiteral("auxiliar"))},
        NamespaceDecl{QStringLiteral("cadc"), courtNamespace(QStringLiteral("cadastroscontabeis"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
    };
    s.schemaLocationURI = courtNamespace(QStringLiteral("dadoscontabeis"));
    s.schemaFolder = QStringLiteral("../dadoscontabeis/");
    // Only this field varies between calls, so the "_13_" and "_14_" layouts get the same root,
    // namespaces and schema folder as months 1 to 12.
    s.layoutName = layoutName;
    return s;
}

TXMLDetalheMovimentoMensal_t newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLDetalheMovimentoMensal_t>();
}

}  // namespace zovran::layouts::ZOVRAN_CONTASCORRENTES_2014_A
