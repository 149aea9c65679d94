// The table keeps its hand layout: one indented line per field.
// clang-format off
// The generic and auxiliary types of the court's generic schemas that several layouts take in the
// same form, written once. A layout table takes the ones it uses by defining ZX_GEN_<type> before it
// includes this file, at the place where those types stand in its own order; this file forgets the
// choices at its end. A layout whose copy of one of these types differs (another kind of member, an
// element without prefix) keeps its own copy in its table and does not take this one. Expanded with
// the layout's table by core/layouts/node/LayoutTable.h; no include guard.

// The header; the year and the entity are integers.
#ifdef ZX_GEN_Descritor_t_gen
ZX_TYPE(Descritor_t_gen, Node)
  ZX_INT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END
#endif

// The monthly header: the month as an integer.
#ifdef ZX_GEN_DescritorContabil_t_gen
ZX_TYPE(DescritorContabil_t_gen, Descritor_t_gen)
  ZX_INT(MesExercicio, "gen:MesExercicio", One)
ZX_END
#endif

// The header of an updated planning file: the closing month of the quadrimestre, as text ("04",
// "08", "12").
#ifdef ZX_GEN_DescritorPlanejamentoAtualizacao_t_gen
ZX_TYPE(DescritorPlanejamentoAtualizacao_t_gen, Descritor_t_gen)
  ZX_TEXT(MesExercicio, "gen:MesExercicio", One)
ZX_END
#endif

// The PPA header adds the first year of the plan's cycle, as text.
#ifdef ZX_GEN_DescritorPPA_t_gen
ZX_TYPE(DescritorPPA_t_gen, Descritor_t_gen)
  ZX_TEXT(AnoInicioPPA, "gen:AnoInicioPPA", One)
ZX_END
#endif

#ifdef ZX_GEN_EntidadeOrcamentaria_t_gen
ZX_TYPE(EntidadeOrcamentaria_t_gen, Node)
  ZX_INT(Orgao, "gen:Orgao", One)
  ZX_INT(UO, "gen:UO", One)
  ZX_INT(UE, "gen:UE", One)
ZX_END
#endif

// The identification leaves that address their number as "gen:Numero".
#ifdef ZX_GEN_CNPJ_t_gen
ZX_TYPE(CNPJ_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END
#endif

#ifdef ZX_GEN_CPF_t_gen
ZX_TYPE(CPF_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END
#endif

#ifdef ZX_GEN_LegislacaoMunicipal_t_aux
ZX_TYPE(LegislacaoMunicipal_t_aux, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END
#endif

#ifdef ZX_GEN_DespesaComLicitacao_t_aux
ZX_TYPE(DespesaComLicitacao_t_aux, Node)
  ZX_TEXT(CodigoComLicitacao, "aux:CodigoComLicitacao", One)
  ZX_TEXT(NumeroLicitacao, "aux:NumeroLicitacao", One)
ZX_END
#endif

#undef ZX_GEN_Descritor_t_gen
#undef ZX_GEN_DescritorContabil_t_gen
#undef ZX_GEN_DescritorPlanejamentoAtualizacao_t_gen
#undef ZX_GEN_DescritorPPA_t_gen
#undef ZX_GEN_EntidadeOrcamentaria_t_gen
#undef ZX_GEN_CNPJ_t_gen
#undef ZX_GEN_CPF_t_gen
#undef ZX_GEN_LegislacaoMunicipal_t_aux
#undef ZX_GEN_DespesaComLicitacao_t_aux
// clang-format on
