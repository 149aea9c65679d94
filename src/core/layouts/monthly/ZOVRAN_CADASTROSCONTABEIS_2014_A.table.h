// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the cadastros contábeis file (unit ZOVRAN_CADASTROSCONTABEIS_2014_A): one entry
// per complex type, members in the layout's element order. Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// ---- this unit's copies of the header and the generic and auxiliary types ----

// The generic and auxiliary types this layout shares with the others, from the one table of them.
#define ZX_GEN_Descritor_t_gen
#define ZX_GEN_CNPJ_t_gen
#define ZX_GEN_CPF_t_gen
#define ZX_GEN_DespesaComLicitacao_t_aux
#include "core/layouts/node/TiposGenericos.table.h"

// In this unit the identification leaves address their number as "gen:Numero".
ZX_TYPE(IdentificacaoEspecial_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(IdentificacaoInscricaoGenerica_t_gen, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

// Identification of a creditor, supplier or debtor: a choice of three, registered under the
// prefixed names.
ZX_TYPE(IdentificacaoIndividual_t_gen, Node)
  ZX_NODE(CNPJ, "gen:CNPJ", CNPJ_t_gen, Alt1)
  ZX_NODE(CPF, "gen:CPF", CPF_t_gen, Alt2)
  ZX_NODE(IdentificacaoEspecial, "gen:IdentificacaoEspecial", IdentificacaoEspecial_t_gen, Alt3)
ZX_END

// Identification of a beneficiary or contracted party: a choice of four, registered under the
// local names.
ZX_TYPE(Identificacao_t_gen, Node)
  ZX_NODE_REG(CNPJ, "gen:CNPJ", "CNPJ", CNPJ_t_gen, Alt1)
  ZX_NODE_REG(CPF, "gen:CPF", "CPF", CPF_t_gen, Alt2)
  ZX_NODE_REG(IdentificacaoEspecial, "gen:IdentificacaoEspecial", "IdentificacaoEspecial", IdentificacaoEspecial_t_gen, Alt3)
  ZX_NODE_REG(InscricaoGenerica, "gen:InscricaoGenerica", "InscricaoGenerica", IdentificacaoInscricaoGenerica_t_gen, Alt4)
ZX_END

ZX_TYPE(Endereco_t_gen, Node)
  ZX_TEXT(Logradouro, "gen:Logradouro", One)
  ZX_TEXT(Bairro, "gen:Bairro", One)
  ZX_TEXT(Cidade, "gen:Cidade", One)
  ZX_TEXT(UF, "gen:UF", One)
  ZX_TEXT(CEP, "gen:CEP", One)
ZX_END

// Members without prefix, unlike the address's.
ZX_TYPE(Telefone_t_gen, Node)
  ZX_TEXT(DDD, "DDD", One)
  ZX_TEXT(Numero, "Numero", One)
ZX_END

ZX_TYPE(ContaCorrenteBancaria_t_gen, Node)
  ZX_TEXT(Banco, "Banco", One)
  ZX_TEXT(Agencia, "Agencia", One)
  ZX_TEXT(DVAgencia, "DVAgencia", One)
  ZX_TEXT(ContaCorrente, "ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "DVContaCorrente", One)
ZX_END
ZX_LIST_CLASS(ContaCorrenteBancaria_t_genList, ContaCorrenteBancaria_t_gen)

// The act that authorises an agreement: its kind is an integer attribute.
ZX_TYPE(Legislacao_t_aux, Node)
  ZX_ATTR_INT(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END

// In this unit the year of the numbers is an integer.
ZX_TYPE(NumeroEmpenho_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_INT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroContrato_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_INT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroConvenio_t_gen, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_INT(Ano, "gen:Ano", One)
ZX_END

// ---- the nine register kinds; every record ends with OperacaoCadastro ----

// Either the plain pair or the FUNDEB pair.
ZX_TYPE(CodigoAplicacao_t, Node)
  ZX_INT(CodigoAplicacaoFixo, "CodigoAplicacaoFixo", Alt1)
  ZX_INT(CodigoAplicacaoVariavel, "CodigoAplicacaoVariavel", Alt1)
  ZX_INT(CodigoAplicacaoFixoFUNDEB, "CodigoAplicacaoFixoFUNDEB", Alt2)
  ZX_INT(CodigoAplicacaoVariavelFUNDEB, "CodigoAplicacaoVariavelFUNDEB", Alt2)
  ZX_TEXT(NomeCodigoAplicacao, "NomeCodigoAplicacao", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(CodigoAplicacao_tList, CodigoAplicacao_t)

ZX_TYPE(DomicilioBancario_t, Node)
  ZX_TEXT(CodigoBanco, "CodigoBanco", One)
  ZX_TEXT(CodigoAgencia, "CodigoAgencia", One)
  ZX_TEXT(DVCodigoAgencia, "DVCodigoAgencia", One)
  ZX_TEXT(NomeAgencia, "NomeAgencia", One)
  ZX_TEXT(ContaCorrente, "ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "DVContaCorrente", One)
  ZX_INT(TipoContaCorrente, "TipoContaCorrente", One)
  ZX_TEXT(NomeContaCorrente, "NomeContaCorrente", One)
  ZX_TEXT(CodigoFonteRecursos, "CodigoFonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(DomicilioBancario_tList, DomicilioBancario_t)

// element "CredorFornecedorDevedor"
ZX_TYPE(Credor_t, Node)
  ZX_NODE(Identificacao, "Identificacao", IdentificacaoIndividual_t_gen, One)
  ZX_TEXT(Nome, "Nome", One)
  ZX_NODE(Endereco, "Endereco", Endereco_t_gen, One)
  ZX_NODE(Telefone, "Telefone", Telefone_t_gen, Optional)
  ZX_TEXT(Fornecimento, "Fornecimento", One)
  ZX_LIST(ContaCorrente, "ContaCorrente", ContaCorrenteBancaria_t_genList)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(Credor_tList, Credor_t)

// The record and its first child have the same name.
ZX_TYPE(InscricaoGenerica_t, Node)
  ZX_NODE(InscricaoGenerica, "InscricaoGenerica", IdentificacaoInscricaoGenerica_t_gen, One)
  ZX_TEXT(Nome, "Nome", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(InscricaoGenerica_tList, InscricaoGenerica_t)

ZX_TYPE(HistoricoEmpenho_t, Node)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t_gen, One)
  ZX_INT(UnidadeOrcamentaria, "UnidadeOrcamentaria", One)
  ZX_INT(UnidadeExecutora, "UnidadeExecutora", One)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t_gen, Optional)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", Optional)
  ZX_TEXT(Historico, "Historico", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(HistoricoEmpenho_tList, HistoricoEmpenho_t)

ZX_TYPE(ConvenioInicial_t, Node)
  ZX_NODE(Numero, "Numero", NumeroConvenio_t_gen, One)
  ZX_TEXT(TipoConvenio, "TipoConvenio", One)
  ZX_TEXT(OrgaoConcedente, "OrgaoConcedente", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", One)
  ZX_NODE(IdentificacaoFavorecido, "IdentificacaoFavorecido", Identificacao_t_gen, One)
  ZX_NODE(Legislacao, "Legislacao", Legislacao_t_aux, One)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(DataTermino, "DataTermino", One)
  ZX_TEXT(Objeto, "Objeto", One)
  ZX_TEXT(ValorConvenioInicial, "ValorConvenioInicial", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(ConvenioInicial_tList, ConvenioInicial_t)

ZX_TYPE(TermosAditivosConvenio_t, Node)
  ZX_TEXT(NumeroTermo, "NumeroTermo", One)
  ZX_INT(AnoEmissao, "AnoEmissao", One)
  ZX_NODE(NumeroConvenio, "NumeroConvenio", NumeroConvenio_t_gen, One)
  ZX_TEXT(DescricaoAlteracao, "DescricaoAlteracao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(ValorTermoAditivoConvenio, "ValorTermoAditivoConvenio", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(TermosAditivosConvenio_tList, TermosAditivosConvenio_t)

// Either DespesaComLicitacao or DespesaSemLicitacao.
ZX_TYPE(ContratoInicial_t, Node)
  ZX_NODE(Numero, "Numero", NumeroContrato_t_gen, One)
  ZX_INT(TipoContratacao, "TipoContratacao", One)
  ZX_NODE(IdentificacaoContratado, "IdentificacaoContratado", Identificacao_t_gen, One)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(Objeto, "Objeto", One)
  ZX_TEXT(ValorGarantia, "ValorGarantia", Optional)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(DataTermino, "DataTermino", One)
  ZX_TEXT(ValorContratoInicial, "ValorContratoInicial", One)
  ZX_NODE(DespesaComLicitacao, "DespesaComLicitacao", DespesaComLicitacao_t_aux, Alt1)
  ZX_TEXT(DespesaSemLicitacao, "DespesaSemLicitacao", Alt2)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(ContratoInicial_tList, ContratoInicial_t)

ZX_TYPE(TermosAditivosContrato_t, Node)
  ZX_TEXT(NumeroTermo, "NumeroTermo", One)
  ZX_INT(AnoEmissao, "AnoEmissao", One)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t_gen, One)
  ZX_TEXT(DescricaoAlteracao, "DescricaoAlteracao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(ValorTermoAditivoContrato, "ValorTermoAditivoContrato", One)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
ZX_END
ZX_LIST_CLASS(TermosAditivosContrato_tList, TermosAditivosContrato_t)

// ---- the register list and the root ----

ZX_TYPE(ListaCadastros_t, Node)
  ZX_LIST(CodigoAplicacao, "CodigoAplicacao", CodigoAplicacao_tList)
  ZX_LIST(DomicilioBancario, "DomicilioBancario", DomicilioBancario_tList)
  ZX_LIST(CredorFornecedorDevedor, "CredorFornecedorDevedor", Credor_tList)
  ZX_LIST(InscricaoGenerica, "InscricaoGenerica", InscricaoGenerica_tList)
  ZX_LIST(HistoricoEmpenho, "HistoricoEmpenho", HistoricoEmpenho_tList)
  ZX_LIST(ConvenioInicial, "ConvenioInicial", ConvenioInicial_tList)
  ZX_LIST(TermosAditivosConvenio, "TermosAditivosConvenio", TermosAditivosConvenio_tList)
  ZX_LIST(ContratoInicial, "ContratoInicial", ContratoInicial_tList)
  ZX_LIST(TermosAditivosContrato, "TermosAditivosContrato", TermosAditivosContrato_tList)
ZX_END

ZX_TYPE(CadastrosContabeis_t, Node)
  ZX_NODE(Descritor, "Descritor", Descritor_t_gen, One)
  ZX_NODE(ListaCadastros, "ListaCadastros", ListaCadastros_t, Optional)
ZX_END
// clang-format on
