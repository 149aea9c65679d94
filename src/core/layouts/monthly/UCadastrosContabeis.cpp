/*
 * Builds the set-up record for a register document and applies it: newDocument passes
 * documentSetup's result to setUpDocument and hands back the root as its typed node.
 */
#include "core/layouts/monthly/UCadastrosContabeis.h"

namespace zovran::layouts::UCadastrosContabeis {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLCadastrosContabeis_t::typeInfo();
    // The table writes the aux and gen prefixes into its element names, so both must be declared
    // under exactly these spellings.
    s.declarations = {
        NamespaceDecl{QString(), courtNamespace(QStringLiteral("cadastroscontabeis"))},
        NamespaceDecl{QStringLiteral("aux"), courtNamespace(QStringLiteral("auxiliar"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
    };
    s.schemaLocationURI = courtNamespace(QStringLiteral("cadastroscontabeis"));
    s.schemaFolder = QStringLiteral("../cadcontabeis/");
    s.layoutName = layoutName;
    return s;
}

TXMLCadastrosContabeis_t newDocument(Document& doc, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLCadastrosContabeis_t>();
}

}  // namespace zovran::layouts::UCadastrosContabeis
