#pragma once
// Node model of the investment-fund register file: root "CadastrosFundosInvestimento", the monthly header
// and the new and changed funds.
//
// The "fi" prefix names the same URI as the default namespace, so by the declaration rule (a URI
// already in scope is not declared again) it does not reach the text.
// The classes are generated from ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.table.h.
#include "core/layouts/node/LayoutNode.h"

namespace zovran::layouts::ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A {

#define ZOVRAN_LAYOUT_TABLE "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.table.h"
#include "core/layouts/node/LayoutTable.h"
#undef ZOVRAN_LAYOUT_TABLE

inline constexpr const char* kRootName = "CadastrosFundosInvestimento";

// The document set-up every generator of this file performs: root "CadastrosFundosInvestimento" bound in no
// namespace, version "1.0", encoding "ISO-8859-1", the namespace declarations in the layout's order
// and "xsi:schemaLocation". layoutName is "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_" + layout year + "_A".
TXMLCadastrosFundosInvestimento_t newDocument(Document& doc, const QString& layoutName);
// The same declarations, for callers that set the document up themselves.
LayoutSetup documentSetup(const QString& layoutName);

}  // namespace zovran::layouts::ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A
