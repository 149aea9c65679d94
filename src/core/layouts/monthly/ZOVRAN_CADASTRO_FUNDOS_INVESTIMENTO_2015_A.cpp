/*
 * Builds the set-up record for the investment-fund register and opens a document with it.
 * newDocument passes documentSetup's result straight to setUpDocument, so both entry points share
 * one set of declarations.
 */
#include "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.h"

namespace zovran::layouts::ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A {

LayoutSetup documentSetup(const QString& layoutName) {
    LayoutSetup s;
    s.rootName = kRootName;
    s.rootClass = &TXMLCadastrosFundosInvestimento_t::typeInfo();
    // The default namespace has to stay ahead of "fi": both carry the same URI, and the one
    // declared first is the one that reaches the text.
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

TXMLCadastrosFundosInvestimento_t newDocument(Document& doc, const QString& layoutName) {
    // The type in as<> must match the rootClass set in documentSetup; change both together.
    return setUpDocument(doc, documentSetup(layoutName)).as<TXMLCadastrosFundosInvestimento_t>();
}

}  // namespace zovran::layouts::ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A
