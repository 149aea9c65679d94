// Layout table of the updated LDO (unit ZOVRAN_LDO_ATUALIZADA_2011_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard. The content types have the initial LDO's shape under this unit's own classes.

// The header; the year and the entity are integers in the planning copies.
ZX_TYPE(Descritor_t_gen, Node)
  ZX_INT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

// The closing month of the quadrimestre, as text ("04").
ZX_TYPE(DescritorPlanejamentoAtualizacao_t_gen, Descritor_t_gen)
  ZX_TEXT(MesExercicio, "gen:MesExercicio", One)
ZX_END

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
