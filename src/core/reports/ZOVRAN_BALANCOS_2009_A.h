#pragma once
// Node model of the annual balances file: root "bal:Balancos", the balances header and one block
// per accounting entity with its four statements (budget balance, financial balance, balance sheet,
// changes in net assets).
//
// The default namespace is declared with the balances URI followed by one blank, so that it is not
// taken for the "bal" declaration that follows with the same URI; the XML file writer removes the
// blank. The classes are generated from ZOVRAN_BALANCOS_2009_A.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::ZOVRAN_BALANCOS_2009_A {

#define ZOVRAN_LAYOUT_TABLE "core/reports/ZOVRAN_BALANCOS_2009_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "bal:Balancos";

// The document set-up of the balances file: root "bal:Balancos", version "1.0", encoding
// "ISO-8859-1", the four declarations (default with the trailing blank, gen, bal, xs) and
// "xsi:schemaLocation" = balances URI + " ../balancos/" + layoutName + ".XSD".
TXMLBalancosType newDocument(Document& doc, const QString& layoutName);
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::ZOVRAN_BALANCOS_2009_A
