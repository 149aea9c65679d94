#pragma once
// Node model of the older cadastros contábeis file (root "CadastrosContabeis"), in which the
// re-send file of other entities' registers is written. It shares the newer layout's type names but
// none of its classes: its element names and orders differ.
// The classes are generated from UCadastrosContabeis.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::UCadastrosContabeis {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/UCadastrosContabeis.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "CadastrosContabeis";

// The document set-up of the file: root "CadastrosContabeis" bound in no namespace, version "1.0",
// encoding "ISO-8859-1", the default, "aux" and "gen" namespaces and "xsi:schemaLocation" with the
// folder "../cadcontabeis/". layoutName is the exercise's cadastros schema name.
TXMLCadastrosContabeis_t newDocument(Document& doc, const QString& layoutName);
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::UCadastrosContabeis
