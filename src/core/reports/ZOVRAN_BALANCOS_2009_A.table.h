// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the annual balances file (unit ZOVRAN_BALANCOS_2009_A): one entry per complex
// type, members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no
// include guard.
//
// Every element below the root is written with the prefix "bal:": a member reached by its bare
// name takes its parent's prefix. The header's six values are addressed "gen:...".

// The balances header: the generic five with the year as an integer, and the reference year.
ZX_TYPE(DescritorType, Node)
  ZX_INT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
  ZX_INT(AnoReferencia, "gen:AnoReferencia", One)
ZX_END

ZX_TYPE(BalancoOrcamentarioType, Node)
  ZX_TEXT(ReceitaPrevistaAtualizada, "ReceitaPrevistaAtualizada", One)
  ZX_TEXT(TotalReceitaArrecadada, "TotalReceitaArrecadada", One)
  ZX_TEXT(DotacaoAtualizada, "DotacaoAtualizada", One)
  ZX_TEXT(TotalDespesaEmpenhada, "TotalDespesaEmpenhada", One)
ZX_END

ZX_TYPE(BalancoFinanceiroType, Node)
  ZX_TEXT(SaldoExercAnterior, "SaldoExercAnterior", One)
  ZX_TEXT(TotalReceitaOrcamentaria, "TotalReceitaOrcamentaria", One)
  ZX_TEXT(TotalReceitaExtraOrcamentaria, "TotalReceitaExtraOrcamentaria", One)
  ZX_TEXT(TotalDespesaOrcamentaria, "TotalDespesaOrcamentaria", One)
  ZX_TEXT(TotalDespesaExtraOrcamentaria, "TotalDespesaExtraOrcamentaria", One)
  ZX_TEXT(SaldoExercAtual, "SaldoExercAtual", One)
ZX_END

ZX_TYPE(BalancoPatrimonialType, Node)
  ZX_TEXT(TotalAtivoFinanceiro, "TotalAtivoFinanceiro", One)
  ZX_TEXT(TotalAtivoPermanente, "TotalAtivoPermanente", One)
  ZX_TEXT(TotalPassivoFinanceiro, "TotalPassivoFinanceiro", One)
  ZX_TEXT(TotalPassivoPermanente, "TotalPassivoPermanente", One)
ZX_END

ZX_TYPE(DemVariacoesPatrimoniaisType, Node)
  ZX_TEXT(TotalVariacoesAtivas, "TotalVariacoesAtivas", One)
  ZX_TEXT(TotalVariacoesPassivas, "TotalVariacoesPassivas", One)
  ZX_TEXT(ResultadoEconomico, "ResultadoEconomico", One)
ZX_END

// The four groups are addressed qualified and registered under their local names.
ZX_TYPE(BalancosEntidadeType, Node)
  ZX_INT(EntidadeCtb, "EntidadeCtb", One)
  ZX_NODE_REG(BalancoOrcamentario, "bal:BalancoOrcamentario", "BalancoOrcamentario", BalancoOrcamentarioType, One)
  ZX_NODE_REG(BalancoFinanceiro, "bal:BalancoFinanceiro", "BalancoFinanceiro", BalancoFinanceiroType, One)
  ZX_NODE_REG(BalancoPatrimonial, "bal:BalancoPatrimonial", "BalancoPatrimonial", BalancoPatrimonialType, One)
  ZX_NODE_REG(DemVariacoesPatrimoniais, "bal:DemVariacoesPatrimoniais", "DemVariacoesPatrimoniais",
              DemVariacoesPatrimoniaisType, One)
ZX_END
ZX_LIST_CLASS(BalancosEntidadeTypeList, BalancosEntidadeType)

ZX_TYPE(BalancosType, Node)
  ZX_NODE(Descritor, "Descritor", DescritorType, One)
  ZX_LIST(BalancosEntidade, "bal:BalancosEntidade", BalancosEntidadeTypeList)
ZX_END
// clang-format on
