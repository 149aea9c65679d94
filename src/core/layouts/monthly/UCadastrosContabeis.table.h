// The table keeps its hand layout: one indented line per field.
// clang-format off
// Layout table of the older cadastros contábeis file (unit UCadastrosContabeis), written only by the
// re-send file of other entities' registers: one entry per complex type, members in the layout's
// element order. Every record declares OperacaoCadastro first, the FUNDEB codes are spelled
// "...Fundeb", the bank domicile has NomeBanco and each register kind is a single node under
// ListaCadastros (a writer adds one element per record with addChild). Expanded by
// core/layouts/node/LayoutTable.h; no include guard.

// ---- header and shared pieces ----

// Flat header: the year is text, the entity an integer, no month.
ZX_TYPE(Descritor_t, Node)
  ZX_TEXT(AnoExercicio, "gen:AnoExercicio", One)
  ZX_TEXT(TipoDocumento, "gen:TipoDocumento", One)
  ZX_INT(Entidade, "gen:Entidade", One)
  ZX_TEXT(Municipio, "gen:Municipio", One)
  ZX_TEXT(DataCriacaoXML, "gen:DataCriacaoXML", One)
ZX_END

// The five identification leaves share one shape: the "Tipo" attribute and the number.
ZX_TYPE(CNPJ_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(CPF_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(IdentificacaoEspecial_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(InscricaoGenericaDoc_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(IdentificacaoInscricaoGenerica_t, Node)
  ZX_ATTR(Tipo, "Tipo")
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

// A choice of one document.
ZX_TYPE(IdentificacaoCadastral_t, Node)
  ZX_NODE(CNPJ, "gen:CNPJ", CNPJ_t, Alt1)
  ZX_NODE(CPF, "gen:CPF", CPF_t, Alt2)
  ZX_NODE(IdentificacaoEspecial, "gen:IdentificacaoEspecial", IdentificacaoEspecial_t, Alt3)
  ZX_NODE(InscricaoGenerica, "gen:InscricaoGenerica", InscricaoGenericaDoc_t, Alt4)
ZX_END

ZX_TYPE(Endereco_t, Node)
  ZX_TEXT(Logradouro, "gen:Logradouro", One)
  ZX_TEXT(Bairro, "gen:Bairro", One)
  ZX_TEXT(Cidade, "gen:Cidade", One)
  ZX_TEXT(UF, "gen:UF", One)
  ZX_TEXT(CEP, "gen:CEP", One)
ZX_END

ZX_TYPE(Telefone_t, Node)
  ZX_TEXT(DDD, "gen:DDD", One)
  ZX_TEXT(Numero, "gen:Numero", One)
ZX_END

ZX_TYPE(ContaCorrenteBancaria_t, Node)
  ZX_TEXT(Banco, "gen:Banco", One)
  ZX_TEXT(Agencia, "gen:Agencia", One)
  ZX_TEXT(DVAgencia, "gen:DVAgencia", One)
  ZX_TEXT(ContaCorrente, "gen:ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "gen:DVContaCorrente", One)
ZX_END
ZX_LIST_CLASS(ContaCorrenteBancaria_tList, ContaCorrenteBancaria_t)

// Numbers with their year, the year as text.
ZX_TYPE(NumeroEmpenho_t, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroContrato_t, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

ZX_TYPE(NumeroConvenio_t, Node)
  ZX_TEXT(Numero, "gen:Numero", One)
  ZX_TEXT(Ano, "gen:Ano", One)
ZX_END

// The act that authorises an agreement: its kind is an integer attribute.
ZX_TYPE(Legislacao_t, Node)
  ZX_ATTR_INT(Tipo, "Tipo")
  ZX_TEXT(Numero, "aux:Numero", One)
ZX_END

// ---- the nine register kinds ----

// Either the plain pair or the FUNDEB pair.
ZX_TYPE(CodigoAplicacao_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_INT(CodigoAplicacaoFixo, "CodigoAplicacaoFixo", Alt1)
  ZX_INT(CodigoAplicacaoVariavel, "CodigoAplicacaoVariavel", Alt1)
  ZX_INT(CodigoAplicacaoFixoFundeb, "CodigoAplicacaoFixoFundeb", Alt2)
  ZX_INT(CodigoAplicacaoVariavelFundeb, "CodigoAplicacaoVariavelFundeb", Alt2)
  ZX_TEXT(NomeCodigoAplicacao, "NomeCodigoAplicacao", One)
ZX_END

ZX_TYPE(DomicilioBancario_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_TEXT(CodigoBanco, "CodigoBanco", One)
  ZX_TEXT(NomeBanco, "NomeBanco", One)
  ZX_TEXT(CodigoAgencia, "CodigoAgencia", One)
  ZX_TEXT(DVCodigoAgencia, "DVCodigoAgencia", One)
  ZX_TEXT(NomeAgencia, "NomeAgencia", One)
  ZX_TEXT(ContaCorrente, "ContaCorrente", One)
  ZX_TEXT(DVContaCorrente, "DVContaCorrente", One)
  ZX_INT(TipoContaCorrente, "TipoContaCorrente", One)
  ZX_TEXT(NomeContaCorrente, "NomeContaCorrente", One)
  ZX_TEXT(CodigoFonteRecursos, "CodigoFonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", One)
ZX_END

ZX_TYPE(CredorFornecedorDevedor_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_NODE(Identificacao, "Identificacao", IdentificacaoCadastral_t, One)
  ZX_NODE(InscricaoGenerica, "InscricaoGenerica", IdentificacaoInscricaoGenerica_t, One)
  ZX_TEXT(Nome, "Nome", One)
  ZX_NODE(Endereco, "Endereco", Endereco_t, One)
  ZX_NODE(Telefone, "Telefone", Telefone_t, One)
  ZX_TEXT(Fornecimento, "Fornecimento", One)
  ZX_LIST(ContaCorrente, "ContaCorrente", ContaCorrenteBancaria_tList)
ZX_END

// The record and its first node child have the same name.
ZX_TYPE(InscricaoGenerica_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_NODE(InscricaoGenerica, "InscricaoGenerica", IdentificacaoInscricaoGenerica_t, One)
  ZX_TEXT(Nome, "Nome", One)
ZX_END

ZX_TYPE(HistoricoEmpenho_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_NODE(NumeroEmpenho, "NumeroEmpenho", NumeroEmpenho_t, One)
  ZX_INT(UnidadeOrcamentaria, "UnidadeOrcamentaria", One)
  ZX_INT(UnidadeExecutora, "UnidadeExecutora", One)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t, One)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(Historico, "Historico", One)
ZX_END

ZX_TYPE(ConvenioInicial_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_NODE(Numero, "Numero", NumeroConvenio_t, One)
  ZX_TEXT(TipoConvenio, "TipoConvenio", One)
  ZX_TEXT(OrgaoConcedente, "OrgaoConcedente", One)
  ZX_TEXT(FonteRecursos, "FonteRecursos", One)
  ZX_TEXT(CodigoAplicacao, "CodigoAplicacao", One)
  ZX_NODE(IdentificacaoFavorecido, "IdentificacaoFavorecido", IdentificacaoCadastral_t, One)
  ZX_NODE(InscricaoGenerica, "InscricaoGenerica", IdentificacaoInscricaoGenerica_t, One)
  ZX_NODE(Legislacao, "Legislacao", Legislacao_t, One)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(DataTermino, "DataTermino", One)
  ZX_TEXT(Objeto, "Objeto", One)
ZX_END

ZX_TYPE(TermosAditivosConvenio_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_TEXT(NumeroTermo, "NumeroTermo", One)
  ZX_TEXT(AnoEmissao, "AnoEmissao", One)
  ZX_NODE(NumeroConvenio, "NumeroConvenio", NumeroConvenio_t, One)
  ZX_TEXT(DescricaoAlteracao, "DescricaoAlteracao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
ZX_END

ZX_TYPE(ContratoInicial_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_NODE(Numero, "Numero", NumeroContrato_t, One)
  ZX_INT(TipoContratacao, "TipoContratacao", One)
  ZX_NODE(IdentificacaoContratado, "IdentificacaoContratado", IdentificacaoCadastral_t, One)
  ZX_TEXT(NumeroProcessoNoOrgao, "NumeroProcessoNoOrgao", One)
  ZX_TEXT(Objeto, "Objeto", One)
  ZX_TEXT(ValorGarantia, "ValorGarantia", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
  ZX_TEXT(DataTermino, "DataTermino", One)
ZX_END

ZX_TYPE(TermosAditivosContrato_t, Node)
  ZX_TEXT(OperacaoCadastro, "OperacaoCadastro", One)
  ZX_TEXT(NumeroTermo, "NumeroTermo", One)
  ZX_TEXT(AnoEmissao, "AnoEmissao", One)
  ZX_NODE(NumeroContrato, "NumeroContrato", NumeroContrato_t, One)
  ZX_TEXT(DescricaoAlteracao, "DescricaoAlteracao", One)
  ZX_TEXT(DataAssinatura, "DataAssinatura", One)
ZX_END

// ---- the register list and the root ----

// One node of each kind, no lists.
ZX_TYPE(ListaCadastros_t, Node)
  ZX_NODE(CodigoAplicacao, "CodigoAplicacao", CodigoAplicacao_t, Many)
  ZX_NODE(DomicilioBancario, "DomicilioBancario", DomicilioBancario_t, Many)
  ZX_NODE(CredorFornecedorDevedor, "CredorFornecedorDevedor", CredorFornecedorDevedor_t, Many)
  ZX_NODE(InscricaoGenerica, "InscricaoGenerica", InscricaoGenerica_t, Many)
  ZX_NODE(HistoricoEmpenho, "HistoricoEmpenho", HistoricoEmpenho_t, Many)
  ZX_NODE(ConvenioInicial, "ConvenioInicial", ConvenioInicial_t, Many)
  ZX_NODE(TermosAditivosConvenio, "TermosAditivosConvenio", TermosAditivosConvenio_t, Many)
  ZX_NODE(ContratoInicial, "ContratoInicial", ContratoInicial_t, Many)
  ZX_NODE(TermosAditivosContrato, "TermosAditivosContrato", TermosAditivosContrato_t, Many)
ZX_END

ZX_TYPE(CadastrosContabeis_t, Node)
  ZX_NODE(Descritor, "Descritor", Descritor_t, One)
  ZX_NODE(ListaCadastros, "ListaCadastros", ListaCadastros_t, Optional)
ZX_END
// clang-format on
