// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the planning register (unit ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A): one entry per
// complex type, members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h;
// no include guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_LegislacaoMunicipal_t_aux
#include "core/layouts/node/TiposGenericos.table.h"

ZX_TYPE(DescritorPlanejamento_t_gen, Descritor_t_gen)
  ZX_TEXT(CicloOrcamento, "gen:CicloOrcamento", Optional)
ZX_END

ZX_TYPE(LegislacaoMunicipalComDatas_t_aux, LegislacaoMunicipal_t_aux)
  ZX_TEXT(DataPublicacao, "aux:DataPublicacao", One)
  ZX_TEXT(DataVigencia, "aux:DataVigencia", One)
ZX_END

ZX_TYPE(LeisDecretos_t, Node)
  ZX_NODE(Legislacao, "Legislacao", LegislacaoMunicipalComDatas_t_aux, One)
  ZX_TEXT(Descricao, "Descricao", One)
ZX_END
ZX_LIST_CLASS(LeisDecretos_tList, LeisDecretos_t)

// One type serves the indicators of a program and those of the indicator register.
ZX_TYPE(Indicador_t, Node)
  ZX_TEXT(CodigoIndicador, "CodigoIndicador", Optional)
  ZX_TEXT(NomeIndicador, "NomeIndicador", One)
  ZX_TEXT(UnidadeMedida, "UnidadeMedida", One)
ZX_END
ZX_LIST_CLASS(Indicador_tList, Indicador_t)

ZX_TYPE(Programa_t, Node)
  ZX_TEXT(NumeroPrograma, "NumeroPrograma", One)
  ZX_TEXT(TipoPrograma, "TipoPrograma", Optional)
  ZX_TEXT(ClassificacaoPrograma, "ClassificacaoPrograma", Optional)
  ZX_TEXT(NomePrograma, "NomePrograma", One)
  ZX_TEXT(ObjetivoPrograma, "ObjetivoPrograma", One)
  ZX_TEXT(JustificativaPrograma, "JustificativaPrograma", One)
  ZX_LIST(Indicador, "Indicador", Indicador_tList)
ZX_END
ZX_LIST_CLASS(Programa_tList, Programa_t)

ZX_TYPE(AcaoGoverno_t_gen, Node)
  ZX_TEXT(NumeroAcao, "gen:NumeroAcao", One)
  ZX_TEXT(TipoAcao, "gen:TipoAcao", One)
ZX_END

// Element "Acao".
ZX_TYPE(AcaoCad_t, Node)
  ZX_NODE(AcaoGoverno, "AcaoGoverno", AcaoGoverno_t_gen, One)
  ZX_TEXT(NomeAcao, "NomeAcao", One)
  ZX_TEXT(MetaAcao, "MetaAcao", One)
  ZX_TEXT(UnidadeMedidaAcao, "UnidadeMedidaAcao", One)
ZX_END
ZX_LIST_CLASS(AcaoCad_tList, AcaoCad_t)

ZX_TYPE(CadastroIndicadores_t, Node)
  ZX_TEXT(NumeroPrograma, "NumeroPrograma", One)
  ZX_LIST(Indicador, "Indicador", Indicador_tList)
ZX_END
ZX_LIST_CLASS(CadastroIndicadores_tList, CadastroIndicadores_t)

ZX_TYPE(CadastroPlanejamento, Node)
  ZX_NODE(Descritor, "Descritor", DescritorPlanejamento_t_gen, One)
  ZX_LIST(LeisDecretos, "LeisDecretos", LeisDecretos_tList)
  ZX_LIST(Programa, "Programa", Programa_tList)
  ZX_LIST(Acao, "Acao", AcaoCad_tList)
  ZX_LIST(CadastroIndicadores, "CadastroIndicadores", CadastroIndicadores_tList)
ZX_END
// clang-format on
