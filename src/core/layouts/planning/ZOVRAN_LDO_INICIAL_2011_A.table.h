// Layout table of the initial LDO (unit ZOVRAN_LDO_INICIAL_2011_A): one entry per complex type,
// members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h; no include
// guard.

// The plain header; the year and the entity are integers in the planning copies.
ZX_TYPE(Descritor_t_gen, Node)
  ZX_INT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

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
