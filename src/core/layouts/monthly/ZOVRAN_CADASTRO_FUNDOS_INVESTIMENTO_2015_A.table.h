// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the investment-fund register file (unit ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A):
// one entry per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_DescritorContabil_t_gen
#define ZX_GEN_CNPJ_t_gen
#define ZX_GEN_CPF_t_gen
#include "core/layouts/node/TiposGenericos.table.h"

// Six party types start here, and both fund records hold each of them as an optional child. All
// six end with an unsigned TempoAtuacao count, but only Custodiante, Gestor and Administradora
// also carry a TotalPatrimonio, which is kept as text. The shared record list further down has two
// independent choices that both number from Alt1: the asset class (Alt1 to Alt3) and the
// redemption term (Alt1 to Alt4), kept apart by the One members between them. A fund with
// RendaFixa and PrazoResgateData therefore takes Alt1 of the first and Alt3 of the second. An edit
// to that list changes new and changed funds alike.
ZX_TYPE(Custodiante_t, Node)
  ZX_NODE(CNPJCustodiante, "CNPJCustodiante", CNPJ_t_gen, One)
  ZX_TEXT(NomeCustodiante, "NomeCustodiante", One)
  ZX_TEXT(TotalPatrimonioCustodiante, "TotalPatrimonioCustodiante", One)
  ZX_UINT(TempoAtuacaoCustodiante, "TempoAtuacaoCustodiante", One)
ZX_END

ZX_TYPE(Corretora_t, Node)
  ZX_NODE(CNPJCorretora, "CNPJCorretora", CNPJ_t_gen, One)
  ZX_TEXT(NomeCorretora, "NomeCorretora", One)
  ZX_UINT(TempoAtuacaoCorretora, "TempoAtuacaoCorretora", One)
ZX_END

ZX_TYPE(Consultoria_t, Node)
  ZX_NODE(CNPJConsultoria, "CNPJConsultoria", CNPJ_t_gen, One)
  ZX_TEXT(NomeConsultoria, "NomeConsultoria", One)
  ZX_UINT(TempoAtuacaoConsultoria, "TempoAtuacaoConsultoria", One)
ZX_END

// The manager is identified by a CPF or a CNPJ.
ZX_TYPE(Gestor_t, Node)
  ZX_NODE(CPFGestor, "CPFGestor", CPF_t_gen, Alt1)
  ZX_NODE(CNPJGestor, "CNPJGestor", CNPJ_t_gen, Alt2)
  ZX_TEXT(NomeGestor, "NomeGestor", One)
  ZX_TEXT(TotalPatrimonioGestor, "TotalPatrimonioGestor", One)
  ZX_UINT(TempoAtuacaoGestor, "TempoAtuacaoGestor", One)
ZX_END

ZX_TYPE(Administradora_t, Node)
  ZX_NODE(CNPJAdministradora, "CNPJAdministradora", CNPJ_t_gen, One)
  ZX_TEXT(NomeAdministradora, "NomeAdministradora", One)
  ZX_TEXT(TotalPatrimonioAdministradora, "TotalPatrimonioAdministradora", One)
  ZX_UINT(TempoAtuacaoAdministradora, "TempoAtuacaoAdministradora", One)
ZX_END

ZX_TYPE(Distribuidor_t, Node)
  ZX_NODE(CNPJDistribuidor, "CNPJDistribuidor", CNPJ_t_gen, One)
  ZX_TEXT(NomeDistribuidor, "NomeDistribuidor", One)
  ZX_UINT(TempoAtuacaoDistribuidor, "TempoAtuacaoDistribuidor", One)
ZX_END

// The fund is identified by its CNPJ, its SELIC code or as real estate.
ZX_TYPE(Fundo_t, Node)
  ZX_NODE(CNPJFundo, "CNPJFundo", CNPJ_t_gen, Alt1)
  ZX_INT(SELIC, "SELIC", Alt2)
  ZX_TEXT(Imovel, "Imovel", Alt3)
  ZX_TEXT(NomeFundo, "NomeFundo", One)
ZX_END

// A new fund and a changed fund have the same 25 children.
#define ZX_FUND_RECORD_MEMBERS                                                             \
  ZX_UINT(Codigo, "Codigo", One)                                                           \
  ZX_NODE(Custodiante, "Custodiante", Custodiante_t, Optional)                             \
  ZX_NODE(Corretora, "Corretora", Corretora_t, Optional)                                   \
  ZX_NODE(Consultoria, "Consultoria", Consultoria_t, Optional)                             \
  ZX_NODE(Gestor, "Gestor", Gestor_t, Optional)                                            \
  ZX_NODE(Administradora, "Administradora", Administradora_t, Optional)                    \
  ZX_NODE(Distribuidor, "Distribuidor", Distribuidor_t, Optional)                          \
  ZX_NODE(Fundo, "Fundo", Fundo_t, One)                                                    \
  ZX_INT(RendaFixa, "RendaFixa", Alt1)                                                     \
  ZX_INT(RendaVariavel, "RendaVariavel", Alt2)                                             \
  ZX_INT(Imoveis, "Imoveis", Alt3)                                                         \
  ZX_TEXT(LimitePercentualCMN, "LimitePercentualCMN", One)                                 \
  ZX_TEXT(PercentualInvestido, "PercentualInvestido", One)                                 \
  ZX_TEXT(PercentualAutorizado, "PercentualAutorizado", One)                               \
  ZX_TEXT(PatrimonioLiquido, "PatrimonioLiquido", One)                                     \
  ZX_UINT(QuantidadeCotistas, "QuantidadeCotistas", One)                                   \
  ZX_INT(PrazoResgateDias, "PrazoResgateDias", Alt1)                                       \
  ZX_INT(PrazoResgateAnos, "PrazoResgateAnos", Alt2)                                       \
  ZX_TEXT(PrazoResgateData, "PrazoResgateData", Alt3)                                      \
  ZX_TEXT(PrazoResgateIndefinido, "PrazoResgateIndefinido", Alt4)                          \
  ZX_TEXT(DataAplicacaoInicial, "DataAplicacaoInicial", One)                               \
  ZX_TEXT(ValorAplicacaoInicial, "ValorAplicacaoInicial", One)                             \
  ZX_TEXT(QuantidadeInicialCotas, "QuantidadeInicialCotas", One)                           \
  ZX_TEXT(ValorInicialUnitarioCota, "ValorInicialUnitarioCota", One)                       \
  ZX_TEXT(Observacao, "Observacao", Optional)

ZX_TYPE(CadastroFundoInvestimento_t, Node)
  ZX_FUND_RECORD_MEMBERS
ZX_END
ZX_LIST_CLASS(CadastroFundoInvestimento_tList, CadastroFundoInvestimento_t)

ZX_TYPE(AlteracaoCadastroFundoInvestimento_t, Node)
  ZX_FUND_RECORD_MEMBERS
ZX_END
ZX_LIST_CLASS(AlteracaoCadastroFundoInvestimento_tList, AlteracaoCadastroFundoInvestimento_t)

#undef ZX_FUND_RECORD_MEMBERS

ZX_TYPE(CadastrosFundosInvestimento_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorContabil_t_gen, One)
  ZX_LIST(CadastroFundoInvestimento, "CadastroFundoInvestimento", CadastroFundoInvestimento_tList)
  ZX_LIST(AlteracaoCadastroFundoInvestimento, "AlteracaoCadastroFundoInvestimento", AlteracaoCadastroFundoInvestimento_tList)
ZX_END
// clang-format on
