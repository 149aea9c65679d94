#pragma once
// Node model of the cadastros contábeis file: root "CadastrosContabeis", the header without month and
// "ListaCadastros" with the nine register kinds.
// The classes are generated from ZOVRAN_CADASTROSCONTABEIS_2014_A.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::ZOVRAN_CADASTROSCONTABEIS_2014_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "CadastrosContabeis";

// The document set-up every generator of this file performs: root "CadastrosContabeis" bound in no
// namespace, version "1.0", encoding "ISO-8859-1", the namespace declarations in the layout's order
// and "xsi:schemaLocation". layoutName is "ZOVRAN_CADASTROSCONTABEIS_" + layout year + "_A".
TXMLCadastrosContabeis_t newDocument(Document& doc, const QString& layoutName);
// The same declarations, for callers that set the document up themselves.
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::ZOVRAN_CADASTROSCONTABEIS_2014_A
