// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the initial budget law (unit ZOVRAN_LOA_INICIAL_2011_A): one entry per complex
// type, members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no
// include guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_EntidadeOrcamentaria_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Element "Legislacao": the law that enacts the budget.
ZX_TYPE(LegislacaoMunicipal_t_auxLOA, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipal_t_auxListLOA, LegislacaoMunicipal_t_auxLOA)

ZX_TYPE(SumarioLOA_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
  ZX_TEXT(DespesaTotalProgramas, "DespesaTotalProgramas", One)
  ZX_TEXT(DespesaTotalAcoes, "DespesaTotalAcoes", One)
ZX_END

ZX_TYPE(IndicadorAnualLoaIni_t, Node)
  ZX_TEXT(CodigoIndicador, "CodigoIndicador", One)
  ZX_TEXT(IndiceRecente, "IndiceRecente", One)
  ZX_TEXT(IndiceFuturo, "IndiceFuturo", One)
ZX_END
ZX_LIST_CLASS(IndicadorAnualLoaIni_tList, IndicadorAnualLoaIni_t)

// Element "MFCFAno": the physical goal and the financial cost of the exercise.
ZX_TYPE(MFCF_t, Node)
  ZX_TEXT(QuantidadeMetaFisica, "QuantidadeMetaFisica", One)
  ZX_TEXT(ValorCustoFinanceiro, "ValorCustoFinanceiro", One)
ZX_END

ZX_TYPE(AcaoDoProgramaLOA_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(FuncaoGoverno, "FuncaoGoverno", One)
  ZX_TEXT(SubfuncaoGoverno, "SubfuncaoGoverno", One)
  ZX_TEXT(CodigoAcao, "CodigoAcao", One)
  ZX_NODE(MFCFAno, "MFCFAno", MFCF_t, One)
ZX_END
ZX_LIST_CLASS(AcaoDoProgramaLOA_tList, AcaoDoProgramaLOA_t)

// The two kinds of program have the same content, each under its own class; neither derives from
// the other.
ZX_TYPE(ProgramaContinuadoAnual_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CustoAnualPrograma, "CustoAnualPrograma", One)
  ZX_LIST(IndicadorAnual, "IndicadorAnual", IndicadorAnualLoaIni_tList)
  ZX_LIST(AcaoDoProgramaLOA, "AcaoDoProgramaLOA", AcaoDoProgramaLOA_tList)
ZX_END
ZX_LIST_CLASS(ProgramaContinuadoAnual_tList, ProgramaContinuadoAnual_t)

ZX_TYPE(ProgramaNaoContinuado_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CustoAnualPrograma, "CustoAnualPrograma", One)
  ZX_LIST(IndicadorAnual, "IndicadorAnual", IndicadorAnualLoaIni_tList)
  ZX_LIST(AcaoDoProgramaLOA, "AcaoDoProgramaLOA", AcaoDoProgramaLOA_tList)
ZX_END
ZX_LIST_CLASS(ProgramaNaoContinuado_tList, ProgramaNaoContinuado_t)

// The two program lists live on this one element: their items stand in the order they were added.
ZX_TYPE(LOAConteudo_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxListLOA)
  ZX_NODE(SumarioLOA, "SumarioLOA", SumarioLOA_t, One)
  ZX_LIST(ProgramaContinuadoAnual, "ProgramaContinuadoAnual", ProgramaContinuadoAnual_tList)
  ZX_LIST(ProgramaNaoContinuado, "ProgramaNaoContinuado", ProgramaNaoContinuado_tList)
ZX_END

ZX_TYPE(LOAInicial_t, Node)
  ZX_NODE(Descritor, "Descritor", Descritor_t_gen, One)
  ZX_NODE(LOAConteudo, "LOAConteudo", LOAConteudo_t, One)
ZX_END
// clang-format on
