// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the updated PPA (unit ZOVRAN_PPA_ATUALIZADO_2011_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard. Below the header the types have the initial PPA's shape under this unit's class names.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorPPA_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// The closing month of the quadrimestre is text ("04"), left out when no quadrimestre is chosen.
ZX_TYPE(DescritorPPAAtualizacao_t_gen, DescritorPPA_t_gen)
  ZX_TEXT(MesExercicio, "gen:MesExercicio", Optional)
ZX_END

// Element "Legislacao": the PPA law and its amending acts.
ZX_TYPE(LegislacaoMunicipal_t_auxPPAAT, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipal_t_auxPPAATList, LegislacaoMunicipal_t_auxPPAAT)

ZX_TYPE(SumarioPPAAT_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
  ZX_TEXT(PrevisaoTotalReceitas, "PrevisaoTotalReceitas", One)
  ZX_TEXT(DespesaTotalProgramas, "DespesaTotalProgramas", One)
  ZX_TEXT(DespesaTotalAcoes, "DespesaTotalAcoes", One)
ZX_END

ZX_TYPE(EntidadeOrcamentaria_t_genPPAAT, Node)
  ZX_INT(Orgao, "gen:Orgao", One)
  ZX_INT(UO, "gen:UO", One)
  ZX_INT(UE, "gen:UE", One)
ZX_END

// No element of its own: the base of the multi-year indicator.
ZX_TYPE(IndicadorAnualPPAAT_t, Node)
  ZX_TEXT(CodigoIndicador, "CodigoIndicador", One)
  ZX_TEXT(IndiceRecente, "IndiceRecente", One)
  ZX_TEXT(IndiceFuturo, "IndiceFuturo", One)
ZX_END

ZX_TYPE(IndicadorPlurianualPPAAT_t, IndicadorAnualPPAAT_t)
  ZX_TEXT(QuantidadeAno1, "QuantidadeAno1", One)
  ZX_TEXT(QuantidadeAno2, "QuantidadeAno2", One)
  ZX_TEXT(QuantidadeAno3, "QuantidadeAno3", One)
  ZX_TEXT(QuantidadeAno4, "QuantidadeAno4", One)
ZX_END
ZX_LIST_CLASS(IndicadorPlurianualPPAAT_tList, IndicadorPlurianualPPAAT_t)

// Goal and cost of one plan year (elements "MFCFAno1" to "MFCFAno4").
ZX_TYPE(MFCF_t, Node)
  ZX_TEXT(QuantidadeMetaFisica, "QuantidadeMetaFisica", One)
  ZX_TEXT(ValorCustoFinanceiro, "ValorCustoFinanceiro", One)
ZX_END

ZX_TYPE(AcaoDoProgramaPPAAt_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_genPPAAT, One)
  ZX_TEXT(CodigoAcao, "CodigoAcao", One)
  ZX_NODE(MFCFAno1, "MFCFAno1", MFCF_t, One)
  ZX_NODE(MFCFAno2, "MFCFAno2", MFCF_t, One)
  ZX_NODE(MFCFAno3, "MFCFAno3", MFCF_t, One)
  ZX_NODE(MFCFAno4, "MFCFAno4", MFCF_t, One)
ZX_END
ZX_LIST_CLASS(AcaoDoProgramaPPAAt_tList, AcaoDoProgramaPPAAt_t)

ZX_TYPE(ProgramaContinuadoPPAAT_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_genPPAAT, One)
  ZX_TEXT(CustoTotalPrograma, "CustoTotalPrograma", One)
  ZX_LIST(IndicadorPlurianual, "IndicadorPlurianual", IndicadorPlurianualPPAAT_tList)
  ZX_LIST(AcaoDoProgramaPPA, "AcaoDoProgramaPPA", AcaoDoProgramaPPAAt_tList)
ZX_END
ZX_LIST_CLASS(ProgramaContinuadoPPAAT_tList, ProgramaContinuadoPPAAT_t)

ZX_TYPE(ReceitaPPAAT_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Codigo, "Codigo", One)
ZX_END

ZX_TYPE(EstimativaReceitasPPA_t, Node)
  ZX_NODE(Receita, "Receita", ReceitaPPAAT_t, One)
  ZX_TEXT(ReceitaDeducao, "ReceitaDeducao", One)
  ZX_TEXT(ValorAno1, "ValorAno1", One)
  ZX_TEXT(ValorAno2, "ValorAno2", One)
  ZX_TEXT(ValorAno3, "ValorAno3", One)
  ZX_TEXT(ValorAno4, "ValorAno4", One)
ZX_END
ZX_LIST_CLASS(EstimativaReceitasPPA_tList, EstimativaReceitasPPA_t)

ZX_TYPE(PPAConteudoAtualizado_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxPPAATList)
  ZX_NODE(SumarioPPA, "SumarioPPA", SumarioPPAAT_t, One)
  ZX_LIST(ProgramaContinuado, "ProgramaContinuado", ProgramaContinuadoPPAAT_tList)
  ZX_LIST(EstimativaReceitasPPA, "EstimativaReceitasPPA", EstimativaReceitasPPA_tList)
ZX_END

// "ppl:DeclaracaoNegativa" is a text member: no element declares the prefix "ppl", so the element
// is made in no namespace under its prefixed name. The generator never writes it.
ZX_TYPE(PPAAtualizado_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorPPAAtualizacao_t_gen, One)
  ZX_TEXT(DeclaracaoNegativa, "ppl:DeclaracaoNegativa", Optional)
  ZX_NODE(PPAConteudoAtualizado, "PPAConteudoAtualizado", PPAConteudoAtualizado_t, One)
ZX_END
// clang-format on
