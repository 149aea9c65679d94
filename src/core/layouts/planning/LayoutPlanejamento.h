#pragma once
// What every planning layout shares: the court's planning, auxiliary and generic namespaces
// declared on the root in that order, the schema folder "../pecasplanejamento/", and the document
// set-up (version "1.0", encoding "ISO-8859-1", the root bound under its bare name in no
// namespace, "xsi:schemaLocation" = planning URI + " ../pecasplanejamento/" + layout + ".XSD").
// Each planning unit (ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A, ...) declares its own node classes and
// binds its root through this set-up.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::planejamento {

inline constexpr const char* kSchemaFolder = "../pecasplanejamento/";

// The set-up of a planning document with the given root; layoutName is the schema name
// (LAYOUT_CADASTRO_PLANEJAMENTO, LAYOUT_PPA_INICIAL, ...).
LayoutSetup documentSetup(const char* rootName, const TypeInfo& rootClass, const QString& layoutName);

// Sets the new document up and returns its root as the layout's root class.
template <class Root>
Root newDocument(Document& doc, const char* rootName, const QString& layoutName) {
    return setUpDocument(doc, documentSetup(rootName, Root::typeInfo(), layoutName)).template as<Root>();
}

}  // namespace zovran::layouts::planejamento
