// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the initial PPA (unit ZOVRAN_PPA_INICIAL_2014_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorPPA_t_gen
#define ZX_GEN_EntidadeOrcamentaria_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Element "Legislacao": the PPA law.
ZX_TYPE(LegislacaoMunicipalPPAInicial_t_aux, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipalPPAInicial_t_auxList, LegislacaoMunicipalPPAInicial_t_aux)

ZX_TYPE(SumarioPPA_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
  ZX_TEXT(PrevisaoTotalReceitas, "PrevisaoTotalReceitas", One)
  ZX_TEXT(DespesaTotalProgramas, "DespesaTotalProgramas", One)
  ZX_TEXT(DespesaTotalAcoes, "DespesaTotalAcoes", One)
ZX_END

// No element of its own here: the base of the multi-year indicator.
ZX_TYPE(IndicadorAnual_t, Node)
  ZX_TEXT(CodigoIndicador, "CodigoIndicador", One)
  ZX_TEXT(IndiceRecente, "IndiceRecente", One)
  ZX_TEXT(IndiceFuturo, "IndiceFuturo", One)
ZX_END

ZX_TYPE(IndicadorPlurianual_t, IndicadorAnual_t)
  ZX_TEXT(QuantidadeAno1, "QuantidadeAno1", One)
  ZX_TEXT(QuantidadeAno2, "QuantidadeAno2", One)
  ZX_TEXT(QuantidadeAno3, "QuantidadeAno3", One)
  ZX_TEXT(QuantidadeAno4, "QuantidadeAno4", One)
ZX_END
ZX_LIST_CLASS(IndicadorPlurianual_tList, IndicadorPlurianual_t)

// Goal and cost of one plan year (elements "MFCFAno1" to "MFCFAno4").
ZX_TYPE(MFCF_t, Node)
  ZX_TEXT(QuantidadeMetaFisica, "QuantidadeMetaFisica", One)
  ZX_TEXT(ValorCustoFinanceiro, "ValorCustoFinanceiro", One)
ZX_END

ZX_TYPE(AcaoDoProgramaPPAInicial_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CodigoAcao, "CodigoAcao", One)
  ZX_NODE(MFCFAno1, "MFCFAno1", MFCF_t, One)
  ZX_NODE(MFCFAno2, "MFCFAno2", MFCF_t, One)
  ZX_NODE(MFCFAno3, "MFCFAno3", MFCF_t, One)
  ZX_NODE(MFCFAno4, "MFCFAno4", MFCF_t, One)
ZX_END
ZX_LIST_CLASS(AcaoDoProgramaPPAInicial_tList, AcaoDoProgramaPPAInicial_t)

ZX_TYPE(ProgramaContinuadoPPAInicial_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CustoTotalPrograma, "CustoTotalPrograma", One)
  ZX_LIST(IndicadorPlurianual, "IndicadorPlurianual", IndicadorPlurianual_tList)
  ZX_LIST(AcaoDoProgramaPPA, "AcaoDoProgramaPPA", AcaoDoProgramaPPAInicial_tList)
ZX_END
ZX_LIST_CLASS(ProgramaContinuadoPPAInicial_tList, ProgramaContinuadoPPAInicial_t)

ZX_TYPE(Receita_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Codigo, "Codigo", One)
ZX_END

ZX_TYPE(EstimativaReceitasPPAInicial_t, Node)
  ZX_NODE(Receita, "Receita", Receita_t, One)
  ZX_TEXT(ReceitaDeducao, "ReceitaDeducao", One)
  ZX_TEXT(ValorAno1, "ValorAno1", One)
  ZX_TEXT(ValorAno2, "ValorAno2", One)
  ZX_TEXT(ValorAno3, "ValorAno3", One)
  ZX_TEXT(ValorAno4, "ValorAno4", One)
ZX_END
ZX_LIST_CLASS(EstimativaReceitasPPAInicial_tList, EstimativaReceitasPPAInicial_t)

ZX_TYPE(PPAConteudo_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipalPPAInicial_t_auxList)
  ZX_NODE(SumarioPPA, "SumarioPPA", SumarioPPA_t, One)
  ZX_LIST(ProgramaContinuado, "ProgramaContinuado", ProgramaContinuadoPPAInicial_tList)
  ZX_LIST(EstimativaReceitasPPA, "EstimativaReceitasPPA", EstimativaReceitasPPAInicial_tList)
ZX_END

ZX_TYPE(PPAInicial_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorPPA_t_gen, One)
  ZX_NODE(PPAConteudo, "PPAConteudo", PPAConteudo_t, One)
ZX_END
// clang-format on
