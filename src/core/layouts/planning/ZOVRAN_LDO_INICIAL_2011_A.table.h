// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the initial LDO (unit ZOVRAN_LDO_INICIAL_2011_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Element "Legislacao": the law that enacts the LDO.
ZX_TYPE(LegislacaoMunicipal_t_auxLDO, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipal_t_auxListLDO, LegislacaoMunicipal_t_auxLDO)

ZX_TYPE(SumarioLDO_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
ZX_END

// The six fiscal targets, amounts as text; the initial file leaves a missing or zero debt out.
ZX_TYPE(MetasFiscais_t, Node)
  ZX_TEXT(MetasReceitasAnuais, "MetasReceitasAnuais", One)
  ZX_TEXT(MetasDespesasAnuais, "MetasDespesasAnuais", One)
  ZX_TEXT(ResultadoPrimario, "ResultadoPrimario", One)
  ZX_TEXT(ResultadoNominal, "ResultadoNominal", One)
  ZX_TEXT(MontanteDaDividaFlutuante, "MontanteDaDividaFlutuante", Optional)
  ZX_TEXT(MontanteDaDividaFundada, "MontanteDaDividaFundada", Optional)
ZX_END

// The programs given priority: one "CodigoPrograma" per program inside the wrapper element.
ZX_VALUE_LIST(ListaProgramasPriorizados_t, "CodigoPrograma")

ZX_TYPE(LDOConteudo_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxListLDO)
  ZX_NODE(SumarioLDO, "SumarioLDO", SumarioLDO_t, One)
  ZX_NODE(MetasFiscais, "MetasFiscais", MetasFiscais_t, One)
  ZX_NODE(ListaProgramasPriorizados, "ListaProgramasPriorizados", ListaProgramasPriorizados_t, Optional)
ZX_END

ZX_TYPE(LDOInicial_t, Node)
  ZX_NODE(Descritor, "Descritor", Descritor_t_gen, One)
  ZX_NODE(LDOConteudo, "LDOConteudo", LDOConteudo_t, One)
ZX_END
// clang-format on
