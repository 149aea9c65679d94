// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the updated LDO (unit ZOVRAN_LDO_ATUALIZADA_2011_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard. The content types have the initial LDO's shape under this unit's own classes.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorPlanejamentoAtualizacao_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Element "Legislacao": the LDO's law and the laws that altered it.
ZX_TYPE(LegislacaoMunicipal_t_auxLDOAT, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipal_t_auxLDOATList, LegislacaoMunicipal_t_auxLDOAT)

ZX_TYPE(SumarioLDO_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
ZX_END

// The six fiscal targets, amounts as text.
ZX_TYPE(MetasFiscais_t, Node)
  ZX_TEXT(MetasReceitasAnuais, "MetasReceitasAnuais", One)
  ZX_TEXT(MetasDespesasAnuais, "MetasDespesasAnuais", One)
  ZX_TEXT(ResultadoPrimario, "ResultadoPrimario", One)
  ZX_TEXT(ResultadoNominal, "ResultadoNominal", One)
  ZX_TEXT(MontanteDaDividaFlutuante, "MontanteDaDividaFlutuante", One)
  ZX_TEXT(MontanteDaDividaFundada, "MontanteDaDividaFundada", One)
ZX_END

// The programs given priority: one "CodigoPrograma" per program inside the wrapper element.
ZX_VALUE_LIST(ListaProgramasPriorizados_t, "CodigoPrograma")

ZX_TYPE(LDOConteudoAtualizado_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxLDOATList)
  ZX_NODE(SumarioLDO, "SumarioLDO", SumarioLDO_t, One)
  ZX_NODE(MetasFiscais, "MetasFiscais", MetasFiscais_t, One)
  ZX_NODE(ListaProgramasPriorizados, "ListaProgramasPriorizados", ListaProgramasPriorizados_t, Optional)
ZX_END

// "DeclaracaoNegativa" (unprefixed text) is never written by the generator.
ZX_TYPE(LDOAtualizada_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorPlanejamentoAtualizacao_t_gen, One)
  ZX_TEXT(DeclaracaoNegativa, "DeclaracaoNegativa", Optional)
  ZX_NODE(LDOConteudoAtualizado, "LDOConteudoAtualizado", LDOConteudoAtualizado_t, One)
ZX_END
// clang-format on
