/*
 * Describes the bank-reconciliation document's root, namespaces and schema location, and creates
 * the document from that description. documentSetup only fills a record; newDocument hands it to
 * setUpDocument and returns the root as its typed class.
 */
#include "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.h"

namespace zovran::layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLConciliacoesBancarias_t::typeInfo();
    s.declarations = {
        NamespaceDecl{QString(), courtNamespace(QStringLiteral("conciliacoes")) + QLatin1Char(' ')},
        NamespaceDecl{QStringLiteral("cb"), courtNamespace(QStringLiteral("conciliacoes"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
        NamespaceDecl{QStringLiteral("xs"), QString::fromLatin1(kXsdNamespace)},
    };
    // This is the bare URI, equal to the one bound to "cb"; the blank appended above belongs to
    // the default declaration alone.
    s.schemaLocationURI = courtNamespace(QStringLiteral("conciliacoes"));
    s.schemaFolder = QStringLiteral("../conciliacoes/");
    s.layoutName = layoutName;
    return s;
}

TXMLConciliacoesBancarias_t newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLConciliacoesBancarias_t>();
}

}  // namespace zovran::layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A
