/*
 * Describes the annual balances document and creates it: newDocument hands the set-up from
 * documentSetup to setUpDocument and returns the resulting root as TXMLBalancosType, the same
 * class the set-up names as rootClass.
 */
#include "core/reports/ZOVRAN_BALANCOS_2009_A.h"

namespace zovran::layouts::ZOVRAN_BALANCOS_2009_A {

LayoutSetup documentSetup(const QString& layoutName) {
    const QString balancos = courtNamespace(QStringLiteral("balancos"));
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLBalancosType::typeInfo();
    s.declarations = {
        NamespaceDecl{QString(), balancos + QLatin1Char(' ')},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
        NamespaceDecl{QStringLiteral("bal"), balancos},
        NamespaceDecl{QStringLiteral("xs"), QString::fromLatin1(kXsdNamespace)},
    };
    // Uses the URI without the blank that the default declaration carries.
    s.schemaLocationURI = balancos;
    s.schemaFolder = QStringLiteral("../balancos/");
    s.layoutName = layoutName;
    return s;
}

TXMLBalancosType newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLBalancosType>();
}

}  // namespace zovran::layouts::ZOVRAN_BALANCOS_2009_A
