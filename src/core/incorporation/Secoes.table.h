#pragma once
// The sections of an incoming file: which record elements the walk accepts, the table that
// receives each record's row, the caption shown while it is handled, and the rules by which the
// value mapping fills the row's columns from the record's elements.
//
// A rule matches a text element (exactly one child, a text node) whose qualified name, upper-cased
// with its prefix, equals the rule's element; some rules also test the element's parent. A few
// register sections map every element of a matching name, text element or not, and attribute
// copies are tested on every element of a record. Rules that recur across kinds are blocks, named
// once and listed by the sections that use them; the common tail of the contas-correntes sections
// applies to every one of them.
#include <QHash>
#include <QString>

#include <array>
#include <span>

namespace zovran::incorporation {

enum class Parte { Cadastros, Balancete, Correntes };

// Where a rule applies besides the element's own name.
enum class Contexto {
    Exato,    // the element's own name, exactly as written (letter case and prefix), is `elemento`
    PaiExato, // the parent's name, exactly as written, is `pai`
    Qualquer, // any parent
    PaiE,     // the parent's upper-cased name is `pai`
    PaiNao,   // the parent's upper-cased name is not `pai`
};

enum class Conversao {
    Atributos,        // every attribute of the element, in order, into the column (the last wins);
                      // tested on every element, before the text gate
    Primeiros255,     // the first 255 characters of the text
    MarcaN,           // the column takes "N" (the text itself goes to another rule's column)
    MarcaS,           // the column takes "S"
    Texto,            // the text as it is; the column's type converts it
    Valor,            // an amount with "." as the decimal point, read exactly
    Aplicacao,        // RETORNA_APLICACAO
    Mascara0000,      // a whole number written with at least four digits
    Mascara00,        // a whole number written with at least two digits
    Conta,            // ACCOUNT RULE: CONTACONTABIL, CONTA_ANTERIOR in previous-year mode
    Natureza,         // NATURE RULE: exchanged for an inverted account of the previous-year mode
    MovimentoCredito, // MOVEMENT SWAP: the credit movement, into the debit column when inverted
    MovimentoDebito,  // MOVEMENT SWAP: the debit movement, into the credit column when inverted
    Orgao,            // the organ, copied to ENTIDADE_ZOVRAN
    // Trial-balance section: form fields and its own account rule.
    CampoEntidade,    // ENTIDADEZOVRAN := the text as a whole number
    ContaBalancete,   // BALCO (and BALCO_ANTERIOR in previous-year mode)
    NaturezaInicial,  // NATI
    NaturezaFinal,    // NATF
    Inteiro,          // the text read as a whole number, written as an integer ("07" is 7)
};

struct Regra {
    const char* elemento; // upper-cased qualified name (as written under Contexto::Exato); nullptr: any element
    const char* coluna;   // column of the row (for the MOVEMENT SWAP: its own column)
    Conversao conversao = Conversao::Texto;
    Contexto contexto = Contexto::Qualquer;
    const char* pai = nullptr;
    int desde = 0;        // applies only when the client's exercise (MEXER) is this year or later
};

// The register sections of a cadastros file, one block per section.
inline constexpr Regra REGRAS_APLICACAO[] = {
    {"CODIGOAPLICACAOFIXO", "FIXO"},
    {"CODIGOAPLICACAOFIXO", "FUNDEB", Conversao::MarcaN},
    {"CODIGOAPLICACAOVARIAVEL", "VARIAVEL"},
    {"CODIGOAPLICACAOFIXOFUNDEB", "FIXO"},
    {"CODIGOAPLICACAOFIXOFUNDEB", "FUNDEB", Conversao::MarcaS},
    {"CODIGOAPLICACAOVARIAVELFUNDEB", "VARIAVEL"},
    {"NOMECODIGOAPLICACAO", "NOME"},
};
inline constexpr Regra REGRAS_BANCARIO[] = {
    {"CODIGOBANCO", "CODIGOBANCO"},
    {"CODIGOAGENCIA", "CODIGOAGENCIA"},
    {"DVCODIGOAGENCIA", "DVCODIGOAGENCIA"},
    {"NOMEAGENCIA", "NOMEAGENCIA"},
    {"CONTACORRENTE", "CONTACORRENTE"},
    {"DVCONTACORRENTE", "DVCONTACORRENTE"},
    {"TIPOCONTACORRENTE", "TIPOCONTACORRENTE"},
    {"NOMECONTACORRENTE", "NOMECONTACORRENTE"},
    {"CODIGOFONTERECURSOS", "CODFONTEREC"},
    {"CODIGOAPLICACAO", "CODIGOAPLICACAO"},
};
// The number of a party's identification counts under one of the four kinds of document only.
inline constexpr Regra REGRAS_FORNECEDOR[] = {
    {"GEN:NUMERO", "NUMERO", Conversao::Texto, Contexto::PaiE, "GEN:CNPJ"},
    {"GEN:NUMERO", "NUMERO", Conversao::Texto, Contexto::PaiE, "GEN:CPF"},
    {"GEN:NUMERO", "NUMERO", Conversao::Texto, Contexto::PaiE, "GEN:IDENTIFICACAOESPECIAL"},
    {"GEN:NUMERO", "NUMERO", Conversao::Texto, Contexto::PaiE, "GEN:INSCRICAOGENERICA"},
    {"NOME", "NOME"},
    {"GEN:LOGRADOURO", "LOGRADOURO"},
    {"GEN:BAIRRO", "BAIRRO"},
    {"GEN:CIDADE", "CIDADE"},
    {"GEN:UF", "UF"},
    {"GEN:CEP", "CEP"},
    {"FORNECIMENTO", "FORNECIMENTO"},
};
inline constexpr Regra REGRAS_GENERICA[] = {
    {"GEN:NUMERO", "NUMERO"},
    {"NOME", "NOME"},
};
inline constexpr Regra REGRAS_HISTORICO[] = {
    {"GEN:NUMERO", "NUMERO", Conversao::Texto, Contexto::PaiE, "NUMEROEMPENHO"},
    {"GEN:ANO", "ANO", Conversao::Texto, Contexto::PaiE, "NUMEROEMPENHO"},
    {"GEN:NUMERO", "NUMEROCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMEROCONTRATO"},
    {"GEN:ANO", "ANOCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMEROCONTRATO"},
    {"UNIDADEORCAMENTARIA", "UO"},
    {"UNIDADEEXECUTORA", "UE"},
    {"HISTORICO", "HISTORICO"},
};
inline constexpr Regra REGRAS_CONTRATO[] = {
    {"GEN:NUMERO", "NUMEROCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMERO"},
    {"GEN:ANO", "ANOCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMERO"},
    {"GEN:NUMERO", "NUMERODOCUMENTO", Conversao::Texto, Contexto::PaiE, "GEN:CNPJ"},
    {"GEN:NUMERO", "NUMERODOCUMENTO", Conversao::Texto, Contexto::PaiE, "GEN:CPF"},
    {"GEN:NUMERO", "NUMERODOCUMENTO", Conversao::Texto, Contexto::PaiE, "GEN:IDENTIFICACAOESPECIAL"},
    {"GEN:NUMERO", "NUMERODOCUMENTO", Conversao::Texto, Contexto::PaiE, "GEN:INSCRICAOGENERICA"},
    {"NUMEROPROCESSONOORGAO", "NUMEROPROCESSOORGAO"},
    {"TIPOCONTRATACAO", "TIPOCONTRATACAO"},
    {"OBJETO", "OBJETO"},
    {"DATAASSINATURA", "DATAASSINATURA"},
    {"DATATERMINO", "DATATERMINO"},
    // The newer layout's value, where the joint run reads it.
    {"VALORCONTRATOINICIAL", "VALCON"},
};
inline constexpr Regra REGRAS_CONVENIO[] = {
    {nullptr, "TIPODOCUMENTO", Conversao::Atributos, Contexto::PaiExato, "IdentificacaoFavorecido"},
    {"Legislacao", "TIPOLEGISLACAO", Conversao::Atributos, Contexto::Exato},
    {"GEN:NUMERO", "NUMEROCONVENIO", Conversao::Texto, Contexto::PaiE, "NUMERO"},
    {"GEN:ANO", "ANOCONVENIO", Conversao::Texto, Contexto::PaiE, "NUMERO"},
    {"GEN:NUMERO", "NUMERODOCUMENTO", Conversao::Texto, Contexto::PaiNao, "NUMERO"},
    {"AUX:NUMERO", "NUMEROLEGISLACAO"},
    {"TIPOCONVENIO", "TIPOCONVENIO"},
    {"ORGAOCONCEDENTE", "ORGAOCONCEDENTE"},
    {"FONTERECURSOS", "FONTERECURSO"},
    {"CODIGOAPLICACAO", "CODIGOAPLICACAO"},
    {"NUMEROPROCESSONOORGAO", "NUMEROPROCESSOORGAO"},
    {"OBJETO", "OBJETO"},
    {"DATAASSINATURA", "DATAASSINATURA"},
    {"DATATERMINO", "DATATERMINO"},
    {"VALORCONVENIOINICIAL", "VALOR", Conversao::Valor},
};
// The additive terms of agreements and of contracts: one set of columns for both.
inline constexpr Regra REGRAS_ADITIVO[] = {
    {"NUMEROTERMO", "NUMEROTERMO"},
    {"ANOEMISSAO", "ANOEMISSAO"},
    {"GEN:NUMERO", "NUMEROCONVENIO"},
    {"GEN:ANO", "ANOCONVENIO"},
    {"DESCRICAOALTERACAO", "DESCRICAOALTERACAO", Conversao::Primeiros255},
    {"DATAASSINATURA", "DATAASSINATURA"},
};
inline constexpr Regra REGRAS_VALOR_ADCONVENIO[] = {{"VALORTERMOADITIVOCONVENIO", "VALOR", Conversao::Valor}};
inline constexpr Regra REGRAS_VALOR_ADCONTRATO[] = {{"VALORTERMOADITIVOCONTRATO", "VALOR", Conversao::Valor}};
inline constexpr Regra REGRA_OPERACAO[] = {{"OPERACAOCADASTRO", "OPERACAO"}};

// Value blocks used by several contas-correntes kinds.
inline constexpr Regra BLOCO_ORGAO[] = {
    {"GEN:ORGAO", "ORGAO", Conversao::Orgao},
    {"GEN:UO", "UO"},
    {"GEN:UE", "UE"},
};
inline constexpr Regra BLOCO_PROGRAMA[] = {
    {"FUNCAO", "FUNCAO"},
    {"SUBFUNCAO", "SUBFUNCAO"},
    {"PROGRAMA", "PROGRAMA", Conversao::Mascara0000},
    {"ACAO", "ACAO"},
};
inline constexpr Regra BLOCO_FONTE[] = {{"FONTERECURSOS", "FONTERECURSOS"}};
inline constexpr Regra BLOCO_APLICACAO[] = {{"CODIGOAPLICACAO", "CODIGOAPLICACAO", Conversao::Aplicacao}};

// The common tail of every contas-correntes section; its "ENTIDADE" rule only for the kinds
// without the organ block.
inline constexpr Regra CAUDA_COMUM[] = {
    {"CONTACONTABIL", "CONTACONTABIL", Conversao::Conta},
    {"SALDOINICIAL", "SALDOINICIAL", Conversao::Valor},
    {"NATINICIAL", "NATINICIAL", Conversao::Natureza},
    {"MOVIMENTOCREDITO", "MOVIMENTOCREDITO", Conversao::MovimentoCredito},
    {"MOVIMENTODEBITO", "MOVIMENTODEBITO", Conversao::MovimentoDebito},
    {"SALDOFINAL", "SALDOFINAL", Conversao::Valor},
    {"NATFINAL", "NATFINAL", Conversao::Natureza},
};
inline constexpr Regra REGRA_ENTIDADE[] = {{"ENTIDADE", "ENTIDADE_ZOVRAN"}};

// The trial-balance section: the children of one MovimentoMensal make one row.
inline constexpr Regra REGRAS_BALANCETE[] = {
    {"ENTIDADECTB", "", Conversao::CampoEntidade},
    {"CONTACONTABIL", "BALCO", Conversao::ContaBalancete},
    {"SALDOINICIAL", "SALDO_INICIAL", Conversao::Valor},
    {"MOVIMENTOCREDITO", "CREDI", Conversao::MovimentoCredito},
    {"MOVIMENTODEBITO", "DEBIT", Conversao::MovimentoDebito},
    {"SALDOFINAL", "SALDO_FINAL", Conversao::Valor},
    {"NATINICIAL", "", Conversao::NaturezaInicial},
    {"NATFINAL", "", Conversao::NaturezaFinal},
};

// Kinds' own rules.
inline constexpr Regra REGRAS_TIPO2[] = {
    {"BANCO", "CODIGOBANCO"},
    {"AGENCIA", "CODIGOAGENCIA"},
    {"DVAGENCIA", "DVAGENCIA"},
    {"CONTACORRENTE", "CONTACORRENTE"},
    {"DVCONTACORRENTE", "DVCONTACORRENTE"},
};
inline constexpr Regra REGRAS_TIPO3[] = {{"GEN:NUMERO", "NUMERO"}};
inline constexpr Regra REGRAS_RECEITA[] = {{"CLASSIFICACAOECONOMICARECEITA", "CLASSIFICACAO"}};
inline constexpr Regra REGRAS_TIPO6[] = {{"MES", "MESPREV", Conversao::Mascara00}};
inline constexpr Regra REGRAS_TIPO7[] = {{"CLASSIFICACAOECONOMICADESPESA", "CLASSIFICACAO"}};

// The empenho kinds: the empenho's number and year, and the creditor's number (a "GEN:NUMERO"
// outside the empenho's number).
inline constexpr Regra BLOCO_EMPENHO[] = {
    {"GEN:NUMERO", "NUMEROEMPENHO", Conversao::Texto, Contexto::PaiE, "NUMEROEMPENHO"},
    {"GEN:ANO", "ANOEMPENHO", Conversao::Texto, Contexto::PaiE, "NUMEROEMPENHO"},
};
inline constexpr Regra BLOCO_CREDOR_EMPENHO[] = {
    {"GEN:NUMERO", "NUMEROCREDOR", Conversao::Texto, Contexto::PaiNao, "NUMEROEMPENHO"},
};
// A convênio's or contract's number and year, and the creditor's number outside them.
inline constexpr Regra BLOCO_CONVENIO[] = {
    {"GEN:NUMERO", "NUMEROCREDOR", Conversao::Texto, Contexto::PaiNao, "NUMEROCONVENIO"},
    {"GEN:NUMERO", "NUMEROCONVENIO", Conversao::Texto, Contexto::PaiE, "NUMEROCONVENIO"},
    {"GEN:ANO", "ANOCONVENIO", Conversao::Texto, Contexto::PaiE, "NUMEROCONVENIO"},
};
inline constexpr Regra BLOCO_CONTRATO[] = {
    {"GEN:NUMERO", "NUMEROCREDOR", Conversao::Texto, Contexto::PaiNao, "NUMEROCONTRATO"},
    {"GEN:NUMERO", "NUMEROCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMEROCONTRATO"},
    {"GEN:ANO", "ANOCONTRATO", Conversao::Texto, Contexto::PaiE, "NUMEROCONTRATO"},
};
// The expense classification of kinds 9 and 27 (kinds 8 and 26 name it as kind 7 does).
inline constexpr Regra REGRAS_DESPESA[] = {{"CLASSIFICACAODESPESA", "CLASSIFICACAO"}};
// The act of a change of appropriation, only from 2014 on: its type is the ATTRIBUTE LOOP (every
// attribute of the record), its number "AUX:NUMERO".
inline constexpr Regra REGRAS_TIPO8[] = {
    {nullptr, "TIPOATO", Conversao::Atributos, Contexto::Qualquer, nullptr, 2014},
    {"AUX:NUMERO", "NUMEROATO", Conversao::Texto, Contexto::Qualquer, nullptr, 2014},
    {"DATAPUBLICACAOATO", "DATAPUBLICACAOATO"},
};
inline constexpr Regra REGRAS_TIPO9[] = {
    {"TIPOEMPENHO", "TIPOEMPENHO"},
    {"REGIMEDESPESA", "REGIMEDESPESA"},
    {"DESPESASEMLICITACAO", "DESPESASEMLICITACAO"},
    {"AUX:CODIGOCOMLICITACAO", "DESPESACOMLICITACAO"},
    {"AUX:NUMEROLICITACAO", "NUMEROLICITACAO"},
    {"DATAEMISSAO", "DATAEMISSAO"},
};
inline constexpr Regra REGRAS_TIPO10[] = {{"DATAEMISSAOREFORCO", "DATAEMISSAOREFORCO"}};
inline constexpr Regra REGRAS_TIPO11[] = {{"DATAEMISSAOANULACAO", "DATAEMISSAOANULACAO"}};
inline constexpr Regra REGRAS_TIPO12[] = {
    {"GRUPODESPESA", "GRUPODESPESA"},
    {"MES", "MESCRODES", Conversao::Inteiro},
};
inline constexpr Regra REGRAS_TIPO14[] = {{"DATAVENCIMENTO", "DATAVENCIMENTO"}};
inline constexpr Regra REGRAS_TIPO15[] = {{"DATAINSCRICAO", "DATAINSCRICAO"}};
inline constexpr Regra REGRAS_TIPO16[] = {{"DATAPAGAMENTO", "DATAPAGAMENTO"}};
inline constexpr Regra REGRAS_TIPO17[] = {{"DATACANCELAMENTO", "DATACANCELAMENTO"}};
inline constexpr Regra REGRAS_TIPO18[] = {{"MESDIA", "MESDIA"}};
inline constexpr Regra REGRAS_TIPO19[] = {
    {"PERIODOAPLICACAO", "PERIODOAPLICACAO"},
    {"DATAPAGAMENTO", "DATAPAGAMENTO"},
};
inline constexpr Regra REGRAS_TIPO20[] = {{"DATAPRESTACAOCONTAS", "DATAPRESTACAOCONTAS"}};
inline constexpr Regra REGRAS_TIPO21[] = {{"DATADEVOLUCAO", "DATADEVOLUCAO"}};
inline constexpr Regra REGRAS_TIPO22[] = {{"DATACONCESSAO", "DATACONCESSAO"}};
inline constexpr Regra REGRAS_TIPO23[] = {{"DATARECEBIMENTO", "DATARECEBIMENTO"}};
inline constexpr Regra REGRAS_TIPO24[] = {{"DATAQUITACAO", "DATAQUITACAO"}};
inline constexpr Regra REGRAS_TIPO26[] = {
    {"NUMEROPROCESSONOORGAO", "NUMPROCORGAO"},
    {"DATAEMISSAO", "DATAEMISSAO"},
};
inline constexpr Regra REGRAS_TIPO29[] = {{"DATALIQUIDACAO", "DATALIQUIDACAO"}};
// The organ of kinds 30 and 32: unprefixed, the organ alone (the entity is the "ENTIDADE" rule).
inline constexpr Regra REGRAS_ORGAO_TRANSFERENCIA[] = {{"ORGAO", "ORGAO"}};
inline constexpr Regra REGRAS_CRONOGRAMA_TRANSFERENCIAS[] = {
    {"ORGAOCONCESSOR", "ORGAOCONCESSOR"},
    {"ORGAORECEBEDOR", "ORGAORECEBEDOR"},
};
inline constexpr Regra REGRAS_TIPO33[] = {{"MES", "MESCROTRANFIN", Conversao::Inteiro}};
inline constexpr Regra REGRAS_TIPO34[] = {
    {"CODIGOCONTRIBUICAO", "CODIGOCONTRIBUICAO"},
    {"EXERCICIOCOMPETENCIA", "EXERCICIOCOMPETENCIA"},
    {"MES", "MESCROTRANPREV", Conversao::Inteiro},
};
inline constexpr Regra REGRAS_TIPO35[] = {{"DATA", "DATA"}};

struct Secao {
    Parte parte;
    int tipo;                 // contas-correntes kind (0 for the other parts)
    const char* elemento;     // the record element, upper-cased, without "_14"
    const char* tabela;
    const char* legenda;      // caption of the wait window; nullptr leaves it unchanged
    bool blocoOrgao = false;  // the kind has the organ block (so no "ENTIDADE" rule)
    const char* atributos = nullptr; // ATTRIBUTE LOOP: every attribute of the record goes to this column
    std::span<const Regra> regras[8] = {}; // the kind's own rules and blocks; the common tail is implied
    // Registers: false maps every element whose name matches (an element with element children
    // then has no readable value and ends the load); true only text elements.
    bool portao = true;
    // Registers: an element of exactly this name has this section's rules run on it in any
    // section of the file.
    const char* gatilho = nullptr;
};

// The sections, in the order the walk tests them.
inline const Secao SECOES[] = {
    {Parte::Cadastros, 0, "CODIGOAPLICACAO", "QVL_CAD_APLICACAO", "Código de Aplicação...", false, nullptr,
     {REGRAS_APLICACAO, REGRA_OPERACAO}},
    {Parte::Cadastros, 0, "DOMICILIOBANCARIO", "QVL_CAD_BANCARIO", "Domicilio Bancario...", false, nullptr,
     {REGRAS_BANCARIO, REGRA_OPERACAO}, false},
    {Parte::Cadastros, 0, "CREDORFORNECEDORDEVEDOR", "QVL_CAD_FORNECEDOR", "Credor/Fornecedor...", false, "TIPO",
     {REGRAS_FORNECEDOR, REGRA_OPERACAO}, true, "Identificacao"},
    {Parte::Cadastros, 0, "INSCRICAOGENERICA", "QVL_CAD_GENERICA", "Inscrição Genérica...", false, "TIPO",
     {REGRAS_GENERICA, REGRA_OPERACAO}, true, "InscricaoGenerica"},
    {Parte::Cadastros, 0, "HISTORICOEMPENHO", "QVL_CAD_HISTORICO", "Histórico do Empenho...", false, nullptr,
     {REGRAS_HISTORICO, REGRA_OPERACAO}},
    {Parte::Cadastros, 0, "CONTRATOINICIAL", "QVL_CAD_CONTRATOINICIAL", "Contrato Inicial...", false, "TIPODOCUMENTO",
     {REGRAS_CONTRATO, REGRA_OPERACAO}, true, "IdentificacaoContratado"},
    {Parte::Cadastros, 0, "CONVENIOINICIAL", "QVL_CAD_CONVENIOINICIAL", "Convênio Inicial...", false, nullptr,
     {REGRAS_CONVENIO, REGRA_OPERACAO}},
    {Parte::Cadastros, 0, "TERMOSADITIVOSCONVENIO", "QVL_CAD_ADCONVENIO", "Aditivo Convênio...", false, nullptr,
     {REGRAS_ADITIVO, REGRAS_VALOR_ADCONVENIO, REGRA_OPERACAO}, false},
    {Parte::Cadastros, 0, "TERMOSADITIVOSCONTRATO", "QVL_CAD_ADCONTRATO", "Aditivo Contrato...", false, nullptr,
     {REGRAS_ADITIVO, REGRAS_VALOR_ADCONTRATO, REGRA_OPERACAO}, false},
    {Parte::Balancete, 0, "MOVIMENTOMENSAL", "CONPLA_TCE_MES", "Movimento Mensal...", false, nullptr,
     {REGRAS_BALANCETE}},
    {Parte::Correntes, 1, "DISPONIBILIDADEFINANCEIRA", "QVL_CCR_DISPONIBILIDADE", "Disponib. Financeira...", false,
     nullptr, {BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 2, "DOMICILIOBANCARIO", "QVL_CCR_BANCARIO", nullptr, false, nullptr, {REGRAS_TIPO2}},
    {Parte::Correntes, 3, "CREDORFORNECEDOR", "QVL_CCR_FORNECEDOR", "Credor/Fornecedor...", false, "TIPO",
     {REGRAS_TIPO3}},
    {Parte::Correntes, 4, "IDENTIFICADORRECEITAS", "QVL_CCR_IDENTRECEITA", "Identif. Receitas...", false, nullptr,
     {REGRAS_RECEITA}},
    {Parte::Correntes, 5, "RECEITAARRECADAR", "QVL_CCR_ARRECRECEITA", "Receita Arrecadar...", false, nullptr,
     {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 6, "PREVISAORECEITAORCAMENTARIA", "QVL_CCR_PREVRECORC", "Prev. Rec. Orçamentária...", false,
     nullptr, {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO6}},
    {Parte::Correntes, 7, "DOTACAOORCAMENTARIA", "QVL_CCR_DOTACAOORC", "Dotação Orçamentária...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 9, "EMISSAOEMPENHO", "QVL_CCR_EMISSAOEMPENHO", "Emissão de Empenho...", true, "TIPOCREDOR",
     {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_DESPESA, BLOCO_FONTE, BLOCO_APLICACAO, BLOCO_EMPENHO, REGRAS_TIPO9,
      BLOCO_CREDOR_EMPENHO}},
    {Parte::Correntes, 10, "REFORCOEMPENHO", "QVL_CCR_REFORCOEMPENHO", "Reforço do Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO10}},
    {Parte::Correntes, 11, "ANULACAOEMPENHO", "QVL_CCR_ANULACAOEMPENHO", "Anulação do Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO11}},
    {Parte::Correntes, 8, "ALTERACAODOTACAOORCAMENTARIA", "QVL_CCR_ALTERACAODOTACAO", "Alteração de Dotação...", true,
     nullptr, {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO8}},
    {Parte::Correntes, 12, "CRONOGRAMADESEMBOLSOMENSAL", "QVL_CCR_CRODES", "Cron.Desembolso Mensal...", false, nullptr,
     {REGRAS_TIPO12, BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 14, "VENCIMENTOEMPENHO", "QVL_CCR_VENCIMENTOEMPENHO", "Vencimento de Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO14}},
    {Parte::Correntes, 15, "INSCRICAORPNAOPROCESSADO", "QVL_CCR_RPNPROCESSADO", "Restos à Pagar...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO15}},
    {Parte::Correntes, 16, "PAGAMENTOEMPENHO", "QVL_CCR_PAGEMPENHO", "Pagamento de Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO16}},
    {Parte::Correntes, 17, "CANCELAMENTORP", "QVL_CCR_CANCELRP", "Cancelamento de Restos à Pagar...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO17}},
    {Parte::Correntes, 19, "CONCESSAOADIANTAMENTOS", "QVL_CCR_CONCADIANTAMENTO", "Concessão de Adiantamentos...", true,
     "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO19, BLOCO_EMPENHO, BLOCO_CREDOR_EMPENHO}},
    {Parte::Correntes, 20, "UTILIZADOADIANTAMENTOS", "QVL_CCR_UTILADIANTAMENTO", "Utiliz.Adiantamento...", true,
     "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO20, BLOCO_EMPENHO, BLOCO_CREDOR_EMPENHO}},
    {Parte::Correntes, 21, "DEVOLUCAOADIANTAMENTOS", "QVL_CCR_DEVOLADIANTAMENTO", "Devolução de Adiantamento...", true,
     "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO21, BLOCO_EMPENHO, BLOCO_CREDOR_EMPENHO}},
    {Parte::Correntes, 25, "CONTRATOS", "QVL_CCR_CONTRATOS", "Contratos...", false, "TIPOCREDOR", {BLOCO_CONTRATO}},
    {Parte::Correntes, 27, "DOTACAOUTILIZADA", "QVL_CCR_DOTACAOUTILIZADA", "Dotação Utilizada...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_DESPESA, BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 28, "EMPENHOEMITIDO", "QVL_CCR_EMPENHOEMITIDO", "Empenho Emitido...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO}},
    {Parte::Correntes, 29, "LIQUIDACAOEMPENHO", "QVL_CCR_LIQUIDACAOEMPENHO", "Liquidação Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO29}},
    {Parte::Correntes, 30, "ORGAORECEBEDOR", "QVL_CCR_ORGAORECEBEDOR", "Orgão Recebedor...", false, nullptr,
     {REGRAS_ORGAO_TRANSFERENCIA}},
    {Parte::Correntes, 31, "TRANSFERENCIAPREVIDENCIARIA", "QVL_CCR_TRANSFPREVIDENC", "Transf. Previdênciaria...", false,
     nullptr, {BLOCO_PROGRAMA, BLOCO_FONTE, BLOCO_APLICACAO}},
    {Parte::Correntes, 33, "CRONOGRAMATRANSFERENCIASFINANCEIRAS", "QVL_CCR_CROTRANFIN", "Cron. Transf. Financeira...",
     false, nullptr, {REGRAS_CRONOGRAMA_TRANSFERENCIAS, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO33}},
    {Parte::Correntes, 34, "CRONOGRAMATRANSFERENCIASPREVIDENCIARIAS", "QVL_CCR_CROTRANPREV",
     "Cron. Transf. Previdênciaria...", false, nullptr,
     {REGRAS_CRONOGRAMA_TRANSFERENCIAS, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO34}},
    {Parte::Correntes, 18, "ARRECADACAODIARIA", "QVL_CCR_ARRECADACAODIARIA", "Arrecadação Diária...", false, nullptr,
     {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO18}},
    {Parte::Correntes, 22, "CONCESSAOCONVENIOS", "QVL_CCR_CONCESSAOCONVENIO", "Concessão Convênios...", false,
     "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO22}},
    {Parte::Correntes, 23, "RECEBIMENTOCONVENIOS", "QVL_CCR_RECEBCONVENIO", "Recebimento Convênios...", false,
     "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO23}},
    {Parte::Correntes, 24, "QUITACAOCONVENIOS", "QVL_CCR_QUITACAOCONVENIO", "Quitação Convênios...", false,
     "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO24}},
    {Parte::Correntes, 26, "PREEMPENHO", "QVL_CCR_PREEMPENHO", "Pré-Empenho...", true, nullptr,
     {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO26}},
    {Parte::Correntes, 32, "ORGAOCONCESSOR", "QVL_CCR_ORGAOCONCESSOR", "Orgão Concessor...", false, nullptr,
     {REGRAS_ORGAO_TRANSFERENCIA}},
    {Parte::Correntes, 35, "ANTECIPACAORECEITAORCAMENTARIA", "QVL_CCR_ANTECRECEITA", "Antec.Rec.Orçamentária...", false,
     "TIPOCREDOR", {BLOCO_CONTRATO, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO35}},
};

// The section of a part whose record element (upper-cased, without "_14") is `elemento`.
inline const Secao* secaoDe(Parte parte, const QString& elemento)
{
    // Looked up for every record: the table indexed once, by part and element.
    static const std::array<QHash<QString, const Secao*>, 3> indice = [] {
        std::array<QHash<QString, const Secao*>, 3> h;
        for (const Secao& s : SECOES)
            h[size_t(s.parte)].insert(QString::fromLatin1(s.elemento), &s);
        return h;
    }();
    return indice[size_t(parte)].value(elemento);
}

} // namespace zovran::incorporation
