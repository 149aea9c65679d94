// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the investment-fund movements file (unit ZOVRAN_FUNDOS_INVESTIMENTO_2015_A): one
// entry per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorContabil_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

ZX_TYPE(FundoInvestimento_t, Node)
  ZX_UINT(Codigo, "Codigo", One)
  ZX_TEXT(PercentualInvestido, "PercentualInvestido", One)
  ZX_TEXT(Resgate, "Resgate", One)
  ZX_TEXT(Reinvestimento, "Reinvestimento", One)
  ZX_TEXT(RendimentonoPeriodo, "RendimentonoPeriodo", One)
  ZX_TEXT(RendimentoTotal, "RendimentoTotal", One)
  ZX_TEXT(Saldo, "Saldo", One)
  ZX_TEXT(NumeroDocumentoAPR, "NumeroDocumentoAPR", One)
  ZX_TEXT(ValueatRisk, "ValueatRisk", Optional)
  ZX_TEXT(Volatilidade, "Volatilidade", Optional)
  ZX_TEXT(FatoRelevante, "FatoRelevante", One)
  ZX_TEXT(Provisionamento, "Provisionamento", One)
  ZX_TEXT(QuantidadeCotas, "QuantidadeCotas", One)
  ZX_TEXT(ValorUnitarioCota, "ValorUnitarioCota", One)
  ZX_UINT(QuantidadeCotistas, "QuantidadeCotistas", One)
  ZX_TEXT(PatrimonioLiquido, "PatrimonioLiquido", One)
  ZX_TEXT(Observacao, "Observacao", Optional)
ZX_END
ZX_LIST_CLASS(FundoInvestimento_tList, FundoInvestimento_t)

ZX_TYPE(FundosInvestimento_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorContabil_t_gen, One)
  ZX_TEXT(DeclaracaoNegativa, "DeclaracaoNegativa", Optional)
  ZX_LIST(FundoInvestimento, "FundoInvestimento", FundoInvestimento_tList)
ZX_END
// clang-format on
