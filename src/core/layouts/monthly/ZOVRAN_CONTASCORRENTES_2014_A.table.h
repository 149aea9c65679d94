// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the contas-correntes file (unit ZOVRAN_CONTASCORRENTES_2014_A): one entry per
// complex type, members in the layout's element order. Expanded by core/layouts/node/LayoutTable.h.
// No include guard: the expansion includes this file twice.

// ---- this unit's copies of the header and the generic and auxiliary types ----

ZX_TYPE(Descritor_t_gen, Node)
  ZX_TEXT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_DescritorContabil_t_gen
#define ZX_GEN_EntidadeOrcamentaria_t_gen
#define ZX_GEN_LegislacaoMunicipal_t_aux
#define ZX_GEN_DespesaComLicitacao_t_aux
#include "core/layouts/node/TiposGenericos.table.h"

ZX_TYPE(MovimentoContabil_t, Node)
  ZX_TEXT(SaldoInicial, "SaldoInicial", One)
  ZX_TEXT(NatInicial, "NatInicial", One)
  ZX_TEXT(MovimentoCredito, "MovimentoCredito", One)
  ZX_TEXT(MovimentoDebito, "MovimentoDebito", One)
  ZX_TEXT(SaldoFinal, "SaldoFinal", One)
  ZX_TEXT(NatFinal, "NatFinal", One)
ZX_END

// The identification leaves address their number unprefixed: under a "gen:" element it is created
// as "gen:Numero".
ZX_TYPE(CNPJ_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "Numero", One)
ZX_END

ZX_TYPE(CPF_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "Numero", One)
ZX_END

ZX_TYPE(IdentificacaoEspecial_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "Numero", One)
ZX_END

ZX_TYPE(IdentificacaoInscricaoGenerica_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "Numero", One)
ZX_END

// A choice: a file holds exactly one of the four. Registered under the local names.
ZX_TYPE(Identificacao_t_gen, Node)
  ZX_NODE_REG(CNPJ, "gen:CNPJ", "CNPJ", CNPJ_t_gen, Alt1)
  ZX_NODE_REG(CPF, "gen:CPF", "CPF", CPF_t_gen, Alt2)
  ZX_NODE_REG(IdentificacaoEspecial, "gen:IdentificacaoEspecial", "IdentificacaoEspecial", IdentificacaoEspecial_t_gen, Alt3)
  ZX_NODE_REG(InscricaoGenerica, "gen:InscricaoGenerica", "InscricaoGenerica", IdentificacaoInscricaoGenerica_t_gen, Alt4)
ZX_END

// In this unit the year of the numbers is text.
ZX_TYPE(NumeroEmpenho_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroConvenio_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroContrato_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

// ---- the 34 record kinds (there is no kind 13) ----

// kind 1
ZX_TYPE(CC_DisponibilidadeFinanceira_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_DisponibilidadeFinanceira_tList, CC_DisponibilidadeFinanceira_t)

// kind 2
ZX_TYPE(CC_DomicilioBancario_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(Banco, "Banco", One)
  ZX_TEXT(Agencia, "Agencia", One)
  ZX_TEXT(DVAgencia, "DVAgencia", Optional)
  ZX_TEXT(ContaCorrente, "ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "DVContaCorrente", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_DomicilioBancario_tList, CC_DomicilioBancario_t)

// kind 3
ZX_TYPE(CC_CredorFornecedor_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_CredorFornecedor_tList, CC_CredorFornecedor_t)

// kind 4
ZX_TYPE(CC_IdentificadorReceitas_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(ClassificacaoEconomicaReceita, "ClassificacaoEconomicaReceita", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_IdentificadorReceitas_tList, CC_IdentificadorReceitas_t)

// kind 5
ZX_TYPE(CC_ReceitaArrecadar_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(ClassificacaoEconomicaReceita, "ClassificacaoEconomicaReceita", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_ReceitaArrecadar_tList, CC_ReceitaArrecadar_t)

// kind 6
ZX_TYPE(CC_PrevisaoReceitaOrcamentaria_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(ClassificacaoEconomicaReceita, "ClassificacaoEconomicaReceita", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_INT(Mes, "Mes", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_PrevisaoReceitaOrcamentaria_tList, CC_PrevisaoReceitaOrcamentaria_t)

// kind 7
ZX_TYPE(CC_DotacaoOrcamentaria_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(ClassificacaoEconomicaDespesa, "ClassificacaoEconomicaDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_DotacaoOrcamentaria_tList, CC_DotacaoOrcamentaria_t)

// kind 8
ZX_TYPE(CC_AlteracaoDotacaoOrcamentaria_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(ClassificacaoEconomicaDespesa, "ClassificacaoEconomicaDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_NODE(Ato, "Ato", LegislacaoMunicipal_t_aux, One)
  ZX_TEXT(DataPublicacaoAto, "DataPublicacaoAto", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_AlteracaoDotacaoOrcamentaria_tList, CC_AlteracaoDotacaoOrcamentaria_t)

// kind 9
ZX_TYPE(CC_EmissaoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(ClassificacaoDespesa, "ClassificacaoDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(TipoEmpenho, "TipoEmpenho", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(RegimeDespesa, "RegimeDespesa", One)
  ZX_NODE(DespesaComLicitacao, "DespesaComLicitacao", DespesaComLicitacao_t_aux, Alt1)
  ZX_TEXT(DespesaSemLicitacao, "DespesaSemLicitacao", Alt2)
  ZX_TEXT(DataEmissao, "DataEmissao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_EmissaoEmpenho_tList, CC_EmissaoEmpenho_t)

// kind 10
ZX_TYPE(CC_ReforcoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataEmissaoReforco, "DataEmissaoReforco", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_ReforcoEmpenho_tList, CC_ReforcoEmpenho_t)

// kind 11
ZX_TYPE(CC_AnulacaoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataEmissaoAnulacao, "DataEmissaoAnulacao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_AnulacaoEmpenho_tList, CC_AnulacaoEmpenho_t)

// kind 12
ZX_TYPE(CC_CronogramaDesembolsoMensal_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_INT(GrupoDespesa, "GrupoDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_INT(Mes, "Mes", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_CronogramaDesembolsoMensal_tList, CC_CronogramaDesembolsoMensal_t)

// kind 14
ZX_TYPE(CC_VencimentoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataVencimento, "DataVencimento", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_VencimentoEmpenho_tList, CC_VencimentoEmpenho_t)

// kind 15
ZX_TYPE(CC_InscricaoRPNaoProcessado_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataInscricao, "DataInscricao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_InscricaoRPNaoProcessado_tList, CC_InscricaoRPNaoProcessado_t)

// kind 16
ZX_TYPE(CC_PagamentoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataPagamento, "DataPagamento", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_PagamentoEmpenho_tList, CC_PagamentoEmpenho_t)

// kind 17
ZX_TYPE(CC_CancelamentoRP_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataCancelamento, "DataCancelamento", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_CancelamentoRP_tList, CC_CancelamentoRP_t)

// kind 18
ZX_TYPE(CC_ArrecadacaoDiaria_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(ClassificacaoEconomicaReceita, "ClassificacaoEconomicaReceita", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(MesDia, "MesDia", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_ArrecadacaoDiaria_tList, CC_ArrecadacaoDiaria_t)

// kind 19
ZX_TYPE(CC_ConcessaoAdiantamentos_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_INT(PeriodoAplicacao, "PeriodoAplicacao", One)
  ZX_TEXT(DataPagamento, "DataPagamento", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_ConcessaoAdiantamentos_tList, CC_ConcessaoAdiantamentos_t)

// kind 20
ZX_TYPE(CC_UtilizadoAdiantamentos_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataPrestacaoContas, "DataPrestacaoContas", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_UtilizadoAdiantamentos_tList, CC_UtilizadoAdiantamentos_t)

// kind 21
ZX_TYPE(CC_DevolucaoAdiantamentos_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataDevolucao, "DataDevolucao", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_DevolucaoAdiantamentos_tList, CC_DevolucaoAdiantamentos_t)

// kind 22
ZX_TYPE(CC_ConcessaoConvenios_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_NODE(NumeroConvenio, "NumeroConvenio", NumeroConvenio_t_gen, One)
  ZX_TEXT(DataConcessao, "DataConcessao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_ConcessaoConvenios_tList, CC_ConcessaoConvenios_t)

// kind 23
ZX_TYPE(CC_RecebimentoConvenios_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_NODE(NumeroConvenio, "NumeroConvenio", NumeroConvenio_t_gen, One)
  ZX_TEXT(DataRecebimento, "DataRecebimento", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_RecebimentoConvenios_tList, CC_RecebimentoConvenios_t)

// kind 24
ZX_TYPE(CC_QuitacaoConvenios_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_NODE(NumeroConvenio, "NumeroConvenio", NumeroConvenio_t_gen, One)
  ZX_TEXT(DataQuitacao, "DataQuitacao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_QuitacaoConvenios_tList, CC_QuitacaoConvenios_t)

// kind 25
ZX_TYPE(CC_Contratos_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_Contratos_tList, CC_Contratos_t)

// kind 26
ZX_TYPE(CC_PreEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(ClassificacaoEconomicaDespesa, "ClassificacaoEconomicaDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(DataEmissao, "DataEmissao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_PreEmpenho_tList, CC_PreEmpenho_t)

// kind 27
ZX_TYPE(CC_DotacaoUtilizada_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(ClassificacaoDespesa, "ClassificacaoDespesa", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_DotacaoUtilizada_tList, CC_DotacaoUtilizada_t)

// kind 28
ZX_TYPE(CC_EmpenhoEmitido_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_EmpenhoEmitido_tList, CC_EmpenhoEmitido_t)

// kind 29
ZX_TYPE(CC_LiquidacaoEmpenho_t, Node)
  ZX_NODE(EntidadeOrcamentaria, "EntidadeOrcamentaria", EntidadeOrcamentaria_t_gen, One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_TEXT(DataLiquidacao, "DataLiquidacao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_LiquidacaoEmpenho_tList, CC_LiquidacaoEmpenho_t)

// kind 30
ZX_TYPE(CC_OrgaoRecebedor_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_INT(Orgao, "Orgao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_OrgaoRecebedor_tList, CC_OrgaoRecebedor_t)

// kind 31
ZX_TYPE(CC_TransferenciaPrevidenciaria_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_TEXT(Funcao, "Funcao", One)
  ZX_TEXT(SubFuncao, "SubFuncao", One)
  ZX_TEXT(Programa, "Programa", One)
  ZX_TEXT(Acao, "Acao", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_TransferenciaPrevidenciaria_tList, CC_TransferenciaPrevidenciaria_t)

// kind 32
ZX_TYPE(CC_OrgaoConcessor_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_INT(Orgao, "Orgao", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_OrgaoConcessor_tList, CC_OrgaoConcessor_t)

// kind 33
ZX_TYPE(CC_CronogramaTransferenciasFinanceiras_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_INT(OrgaoConcessor, "OrgaoConcessor", One)
  ZX_INT(OrgaoRecebedor, "OrgaoRecebedor", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_INT(Mes, "Mes", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_CronogramaTransferenciasFinanceiras_tList, CC_CronogramaTransferenciasFinanceiras_t)

// kind 34
ZX_TYPE(CC_CronogramaTransferenciasPrevidenciarias_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_INT(OrgaoConcessor, "OrgaoConcessor", One)
  ZX_INT(OrgaoRecebedor, "OrgaoRecebedor", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_INT(CodigoContribuicao, "CodigoContribuicao", One)
  ZX_TEXT(ExercicioCompetencia, "ExercicioCompetencia", One)
  ZX_INT(Mes, "Mes", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_CronogramaTransferenciasPrevidenciarias_tList, CC_CronogramaTransferenciasPrevidenciarias_t)

// kind 35
ZX_TYPE(CC_AntecipacaoReceitaOrcamentaria_t, Node)
  ZX_INT(Entidade, "Entidade", One)
  ZX_NODE(Credor, "Credor", Identificacao_t_gen, One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", Optional)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t_gen, One)
  ZX_TEXT(Data, "Data", One)
  ZX_TEXT(ContaContabil, "ContaContabil", One)
  ZX_NODE(MovimentoContabil, "MovimentoContabil", MovimentoContabil_t, One)
ZX_END
ZX_LIST_CLASS(CC_AntecipacaoReceitaOrcamentaria_tList, CC_AntecipacaoReceitaOrcamentaria_t)

// the ContasCorrentes element: one list per kind, in this order
ZX_TYPE(ListaContasCorrentes_t, Node)
  ZX_LIST(DisponibilidadeFinanceira, "DisponibilidadeFinanceira", CC_DisponibilidadeFinanceira_tList)
  ZX_LIST(DomicilioBancario, "DomicilioBancario", CC_DomicilioBancario_tList)
  ZX_LIST(CredorFornecedor, "CredorFornecedor", CC_CredorFornecedor_tList)
  ZX_LIST(IdentificadorReceitas, "IdentificadorReceitas", CC_IdentificadorReceitas_tList)
  ZX_LIST(ReceitaArrecadar, "ReceitaArrecadar", CC_ReceitaArrecadar_tList)
  ZX_LIST(PrevisaoReceitaOrcamentaria, "PrevisaoReceitaOrcamentaria", CC_PrevisaoReceitaOrcamentaria_tList)
  ZX_LIST(DotacaoOrcamentaria, "DotacaoOrcamentaria", CC_DotacaoOrcamentaria_tList)
  ZX_LIST(AlteracaoDotacaoOrcamentaria, "AlteracaoDotacaoOrcamentaria", CC_AlteracaoDotacaoOrcamentaria_tList)
  ZX_LIST(EmissaoEmpenho, "EmissaoEmpenho", CC_EmissaoEmpenho_tList)
  ZX_LIST(ReforcoEmpenho, "ReforcoEmpenho", CC_ReforcoEmpenho_tList)
  ZX_LIST(AnulacaoEmpenho, "AnulacaoEmpenho", CC_AnulacaoEmpenho_tList)
  ZX_LIST(CronogramaDesembolsoMensal, "CronogramaDesembolsoMensal", CC_CronogramaDesembolsoMensal_tList)
  ZX_LIST(VencimentoEmpenho, "VencimentoEmpenho", CC_VencimentoEmpenho_tList)
  ZX_LIST(InscricaoRPNaoProcessado, "InscricaoRPNaoProcessado", CC_InscricaoRPNaoProcessado_tList)
  ZX_LIST(PagamentoEmpenho, "PagamentoEmpenho", CC_PagamentoEmpenho_tList)
  ZX_LIST(CancelamentoRP, "CancelamentoRP", CC_CancelamentoRP_tList)
  ZX_LIST(ArrecadacaoDiaria, "ArrecadacaoDiaria", CC_ArrecadacaoDiaria_tList)
  ZX_LIST(ConcessaoAdiantamentos, "ConcessaoAdiantamentos", CC_ConcessaoAdiantamentos_tList)
  ZX_LIST(UtilizadoAdiantamentos, "UtilizadoAdiantamentos", CC_UtilizadoAdiantamentos_tList)
  ZX_LIST(DevolucaoAdiantamentos, "DevolucaoAdiantamentos", CC_DevolucaoAdiantamentos_tList)
  ZX_LIST(ConcessaoConvenios, "ConcessaoConvenios", CC_ConcessaoConvenios_tList)
  ZX_LIST(RecebimentoConvenios, "RecebimentoConvenios", CC_RecebimentoConvenios_tList)
  ZX_LIST(QuitacaoConvenios, "QuitacaoConvenios", CC_QuitacaoConvenios_tList)
  ZX_LIST(Contratos, "Contratos", CC_Contratos_tList)
  ZX_LIST(PreEmpenho, "PreEmpenho", CC_PreEmpenho_tList)
  ZX_LIST(DotacaoUtilizada, "DotacaoUtilizada", CC_DotacaoUtilizada_tList)
  ZX_LIST(EmpenhoEmitido, "EmpenhoEmitido", CC_EmpenhoEmitido_tList)
  ZX_LIST(LiquidacaoEmpenho, "LiquidacaoEmpenho", CC_LiquidacaoEmpenho_tList)
  ZX_LIST(OrgaoRecebedor, "OrgaoRecebedor", CC_OrgaoRecebedor_tList)
  ZX_LIST(TransferenciaPrevidenciaria, "TransferenciaPrevidenciaria", CC_TransferenciaPrevidenciaria_tList)
  ZX_LIST(OrgaoConcessor, "OrgaoConcessor", CC_OrgaoConcessor_tList)
  ZX_LIST(CronogramaTransferenciasFinanceiras, "CronogramaTransferenciasFinanceiras", CC_CronogramaTransferenciasFinanceiras_tList)
  ZX_LIST(CronogramaTransferenciasPrevidenciarias, "CronogramaTransferenciasPrevidenciarias", CC_CronogramaTransferenciasPrevidenciarias_tList)
  ZX_LIST(AntecipacaoReceitaOrcamentaria, "AntecipacaoReceitaOrcamentaria", CC_AntecipacaoReceitaOrcamentaria_tList)
ZX_END
ZX_LIST_CLASS(ListaContasCorrentes_tList, ListaContasCorrentes_t)

// ---- the root ----

ZX_TYPE(DetalheMovimentoMensal_t, Node)
  ZX_NODE(Descritor, "Descritor", DescritorContabil_t_gen, One)
  ZX_LIST(ContasCorrentes, "ContasCorrentes", ListaContasCorrentes_tList)
ZX_END
// clang-format on
