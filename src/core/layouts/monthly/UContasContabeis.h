#pragma once
// Node model of the conta-contábil file (the month's trial balance): root "BalanceteContabilGeral", the flat
// monthly header and one "MovimentoMensal" per line.
// The classes are generated from UContasContabeis.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::UContasContabeis {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/UContasContabeis.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "BalanceteContabilGeral";

// The document set-up every generator of this file performs: root "BalanceteContabilGeral" bound in no
// namespace, version "1.0", encoding "ISO-8859-1", the namespace declarations in the layout's order
// and "xsi:schemaLocation". layoutName is "ZOVRAN_CONTASCONTABEIS_" + layout year + "_A" (months 1 to 12), or its
// "_13_" / "_14_" forms.
TXMLBalanceteContabilGeral_t newDocument(Document& doc, const QString& layoutName);
// The same declarations, for callers that set the document up themselves.
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::UContasContabeis
