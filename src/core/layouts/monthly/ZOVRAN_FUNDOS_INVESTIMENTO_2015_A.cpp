/*
 * Describes the investment-fund layout's root, namespaces and schema location, then has
 * setUpDocument build the root element from that description.
 */
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::ZOVRAN_FUNDOS_INVESTIMENTO_2015_A {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLFundosInvestimento_t::typeInfo();
    // Order matters: declareNamespace skips a URI already declared, so the default entry takes it
    // and "fi" adds no attribute.
    s.declarations = {
        NamespaceDecl{QString(), courtNamespace(QStringLiteral("fundosinvestimento"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
        NamespaceDecl{QStringLiteral("fi"), courtNamespace(QStringLiteral("fundosinvestimento"))},
    };
    s.schemaLocationURI = courtNamespace(QStringLiteral("fundosinvestimento"));
    s.schemaFolder = QStringLiteral("./fundosinvestimento/");
    s.layoutName = layoutName;
    return s;
}

// Whatever doc held is discarded by bindRoot, so nodes obtained from it earlier must not be used
// afterwards.
TXMLFundosInvestimento_t newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLFundosInvestimento_t>();
}

}  // namespace zovran::layouts::ZOVRAN_FUNDOS_INVESTIMENTO_2015_A
