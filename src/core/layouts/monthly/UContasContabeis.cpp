/*
 * Prepares a trial-balance document: documentSetup fills a LayoutSetup from constants and the
 * layout name, and newDocument feeds it to setUpDocument and returns the typed root.
 */
#include "core/layouts/monthly/UContasContabeis.h"

namespace zovran::layouts::UContasContabeis {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    // newDocument casts the root to this same type, so the two must change together.
    s.rootClass = &TXMLBalanceteContabilGeral_t::typeInfo();
    s.declarations = {
        NamespaceDecl{QString(), courtNamespace(QStringLiteral("dadoscontabeis"))},
        NamespaceDecl{QStringLiteral("aux"), courtNamespace(QStringLiteral("auxiliar"))},
        NamespaceDecl{QStringLiteral("cadc"), courtNamespace(QStringLiteral("cadcontabeis"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
    };
    // Repeats the URI of the empty-prefix declaration, because xsi:schemaLocation pairs a
    // namespace with its schema.
    s.schemaLocationURI = courtNamespace(QStringLiteral("dadoscontabeis"));
    s.schemaFolder = QStringLiteral("../dadoscontabeis/");
    s.layoutName = layoutName;
    return s;
}

TXMLBalanceteContabilGeral_t newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLBalanceteContabilGeral_t>();
}

}  // namespace zovran::layouts::UContasContabeis
