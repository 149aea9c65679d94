// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the updated budget law of a quadrimestre (unit ZOVRAN_LOA_ATUALIZADA_2011_A): one
// entry per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorPlanejamentoAtualizacao_t_gen
#define ZX_GEN_EntidadeOrcamentaria_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Element "Legislacao": a law ("03") or a decree ("06"); also the act of an alteration statement.
ZX_TYPE(LegislacaoMunicipal_t_auxLOAAT, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
ZX_LIST_CLASS(LegislacaoMunicipal_t_auxLOAATList, LegislacaoMunicipal_t_auxLOAAT)

ZX_TYPE(SumarioLOA_t, Node)
  ZX_INT(QuantidadeProgramas, "QuantidadeProgramas", One)
  ZX_TEXT(DespesaTotalProgramas, "DespesaTotalProgramas", One)
  ZX_TEXT(DespesaTotalAcoes, "DespesaTotalAcoes", One)
ZX_END

ZX_TYPE(IndicadorAnualLOAAT_t, Node)
  ZX_TEXT(CodigoIndicador, "CodigoIndicador", One)
  ZX_TEXT(IndiceRecente, "IndiceRecente", One)
  ZX_TEXT(IndiceFuturo, "IndiceFuturo", One)
ZX_END
ZX_LIST_CLASS(IndicadorAnualLOAAT_tList, IndicadorAnualLOAAT_t)

// Element "MFCFAno": one node, not one per year.
ZX_TYPE(MFCFLOAAT_t, Node)
  ZX_TEXT(QuantidadeMetaFisica, "QuantidadeMetaFisica", One)
  ZX_TEXT(ValorCustoFinanceiro, "ValorCustoFinanceiro", One)
ZX_END

ZX_TYPE(AcaoDoProgramaLOA_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(FuncaoGoverno, "FuncaoGoverno", One)
  ZX_TEXT(SubfuncaoGoverno, "SubfuncaoGoverno", One)
  ZX_TEXT(CodigoAcao, "CodigoAcao", One)
  ZX_NODE(MFCFAno, "MFCFAno", MFCFLOAAT_t, One)
ZX_END
ZX_LIST_CLASS(AcaoDoProgramaLOA_tList, AcaoDoProgramaLOA_t)

// The two kinds of program have the same content and share the indicator, action and budget-entity
// classes.
ZX_TYPE(ProgramaContinuadoAnualLOAAT_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CustoAnualPrograma, "CustoAnualPrograma", One)
  ZX_LIST(IndicadorAnual, "IndicadorAnual", IndicadorAnualLOAAT_tList)
  ZX_LIST(AcaoDoProgramaLOA, "AcaoDoProgramaLOA", AcaoDoProgramaLOA_tList)
ZX_END
ZX_LIST_CLASS(ProgramaContinuadoAnualLOAAT_tList, ProgramaContinuadoAnualLOAAT_t)

ZX_TYPE(ProgramaNaoContinuadoLOAAT_t, Node)
  ZX_TEXT(CodigoPrograma, "CodigoPrograma", One)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(CustoAnualPrograma, "CustoAnualPrograma", One)
  ZX_LIST(IndicadorAnual, "IndicadorAnual", IndicadorAnualLOAAT_tList)
  ZX_LIST(AcaoDoProgramaLOA, "AcaoDoProgramaLOA", AcaoDoProgramaLOA_tList)
ZX_END
ZX_LIST_CLASS(ProgramaNaoContinuadoLOAAT_tList, ProgramaNaoContinuadoLOAAT_t)

// One budget alteration (one decree): its act, its purpose and the six parts of its amount.
ZX_TYPE(DemonstrativoAltOrcam_t, Node)
  ZX_NODE(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxLOAAT, One)
  ZX_TEXT(Finalidade, "Finalidade", One)
  ZX_TEXT(SuplementacaoAnulacao, "SuplementacaoAnulacao", One)
  ZX_TEXT(SuplementacaoExcesso, "SuplementacaoExcesso", One)
  ZX_TEXT(SuplementacaoSuperavit, "SuplementacaoSuperavit", One)
  ZX_TEXT(EspecialAnulacao, "EspecialAnulacao", One)
  ZX_TEXT(EspecialExcesso, "EspecialExcesso", One)
  ZX_TEXT(EspecialSuperavit, "EspecialSuperavit", One)
ZX_END
ZX_LIST_CLASS(DemonstrativoAltOrcam_tList, DemonstrativoAltOrcam_t)

// The annex-18 table: the statements stand between the percentage and the six totals.
ZX_TYPE(QuadroAnexo18_t, Node)
  ZX_TEXT(ReceitaPrevista, "ReceitaPrevista", One)
  ZX_TEXT(PercentualAutorizadoSuplementacao, "PercentualAutorizadoSuplementacao", One)
  ZX_LIST(DemonstrativoAltOrcam, "DemonstrativoAltOrcam", DemonstrativoAltOrcam_tList)
  ZX_TEXT(TotalSuplementacaoAnulacao, "TotalSuplementacaoAnulacao", One)
  ZX_TEXT(TotalSuplementacaoExcesso, "TotalSuplementacaoExcesso", One)
  ZX_TEXT(TotalSuplementacaoSuperavit, "TotalSuplementacaoSuperavit", One)
  ZX_TEXT(TotalEspecialAnulacao, "TotalEspecialAnulacao", One)
  ZX_TEXT(TotalEspecialExcesso, "TotalEspecialExcesso", One)
  ZX_TEXT(TotalEspecialSuperavit, "TotalEspecialSuperavit", One)
ZX_END

// The two program lists live on this one element; the annex-18 table is left out when the period
// has no alteration.
ZX_TYPE(LOAConteudoAtualizado_t, Node)
  ZX_LIST(Legislacao, "Legislacao", LegislacaoMunicipal_t_auxLOAATList)
  ZX_NODE(SumarioLOA, "SumarioLOA", SumarioLOA_t, One)
  ZX_LIST(ProgramaContinuadoAnual, "ProgramaContinuadoAnual", ProgramaContinuadoAnualLOAAT_tList)
  ZX_LIST(ProgramaNaoContinuado, "ProgramaNaoContinuado", ProgramaNaoContinuadoLOAAT_tList)
  ZX_NODE(QuadroAnexo18, "QuadroAnexo18", QuadroAnexo18_t, Optional)
ZX_END

// After the header a file holds either the negative declaration or the content, never both.
ZX_TYPE(LOAAtualizada_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorPlanejamentoAtualizacao_t_gen, One)
  ZX_TEXT(DeclaracaoNegativa, "DeclaracaoNegativa", Alt1)
  ZX_NODE(LOAConteudoAtualizado, "LOAConteudoAtualizado", LOAConteudoAtualizado_t, Alt2)
ZX_END
// clang-format on
