/*
 * Gathers the values of a planning document's set-up without touching a document; setUpDocument
 * applies them when newDocument passes the result on.
 */
#include "core/layouts/planning/LayoutPlanejamento.h"

namespace zovran::layouts::planejamento {

LayoutSetup documentSetup(const char* rootName, const TypeInfo& rootClass, const QString& layoutName) {
    const QString planejamento = courtNamespace(QStringLiteral("planejamento"));
    LayoutSetup s;
    // Name and class are held as pointers, so both must outlive the returned set-up.
    s.rootName = rootName;
    s.rootClass = &rootClass;
    s.declarations = {
        NamespaceDecl{QString(), planejamento},
        NamespaceDecl{QStringLiteral("aux"), courtNamespace(QStringLiteral("auxiliar"))},
        NamespaceDecl{QStringLiteral("gen"), courtNamespace(QStringLiteral("generico"))},
    };
    // Reuses the default namespace's string, so schemaLocation and the root's declaration cannot
    // differ.
    s.schemaLocationURI = planejamento;
    s.schemaFolder = QString::fromLatin1(kSchemaFolder);
    s.layoutName = layoutName;
    return s;
}

}  // namespace zovran::layouts::planejamento
