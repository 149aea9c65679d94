// Layout table of the investment-fund movements file (unit ZOVRAN_FUNDOS_INVESTIMENTO_2015_A): one
// entry per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// The year is an integer in this unit.
ZX_TYPE(Descritor_t_gen, Node)
  ZX_INT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

ZX_TYPE(DescritorContabil_t_gen, Descritor_t_gen)
  ZX_INT(MesExercicio, "gen:MesExercicio", One)
ZX_END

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
