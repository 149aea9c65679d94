// The table keeps its hand layout: one indented line per field.
// clang-format off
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
#include "core/tiposcc/TiposContasCorrentes.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <vector>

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

// The register sections and the trial balance's, in the order the walk tests them.
inline const Secao SECOES_FIXAS[] = {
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
};

// The contas-correntes sections by kind number: what the incorporation adds to the kind's identity
// (its record element and staging table, from the kind registry).
struct SecaoCorrente {
    int tipo;
    const char* legenda;      // caption of the wait window; nullptr leaves it unchanged
    bool blocoOrgao;          // the kind has the organ block (so no "ENTIDADE" rule)
    const char* atributos;    // ATTRIBUTE LOOP: every attribute of the record goes to this column
    std::span<const Regra> regras[8]; // the kind's own rules and blocks; the common tail is implied
};
inline constexpr SecaoCorrente SECOES_CORRENTES[] = {
    {1, "Disponib. Financeira...", false, nullptr, {BLOCO_FONTE, BLOCO_APLICACAO}},
    {2, nullptr, false, nullptr, {REGRAS_TIPO2}},
    {3, "Credor/Fornecedor...", false, "TIPO", {REGRAS_TIPO3}},
    {4, "Identif. Receitas...", false, nullptr, {REGRAS_RECEITA}},
    {5, "Receita Arrecadar...", false, nullptr, {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO}},
    {6, "Prev. Rec. Orçamentária...", false, nullptr, {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO6}},
    {7, "Dotação Orçamentária...", true, nullptr, {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE,
     BLOCO_APLICACAO}},
    {8, "Alteração de Dotação...", true, nullptr, {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE,
     BLOCO_APLICACAO, REGRAS_TIPO8}},
    {9, "Emissão de Empenho...", true, "TIPOCREDOR", {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_DESPESA, BLOCO_FONTE,
     BLOCO_APLICACAO, BLOCO_EMPENHO, REGRAS_TIPO9, BLOCO_CREDOR_EMPENHO}},
    {10, "Reforço do Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO10}},
    {11, "Anulação do Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO11}},
    {12, "Cron.Desembolso Mensal...", false, nullptr, {REGRAS_TIPO12, BLOCO_FONTE, BLOCO_APLICACAO}},
    {14, "Vencimento de Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO14}},
    {15, "Restos à Pagar...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO15}},
    {16, "Pagamento de Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO16}},
    {17, "Cancelamento de Restos à Pagar...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO17}},
    {18, "Arrecadação Diária...", false, nullptr, {REGRAS_RECEITA, BLOCO_FONTE, BLOCO_APLICACAO, REGRAS_TIPO18}},
    {19, "Concessão de Adiantamentos...", true, "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO19, BLOCO_EMPENHO,
     BLOCO_CREDOR_EMPENHO}},
    {20, "Utiliz.Adiantamento...", true, "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO20, BLOCO_EMPENHO,
     BLOCO_CREDOR_EMPENHO}},
    {21, "Devolução de Adiantamento...", true, "TIPOCREDOR", {BLOCO_ORGAO, REGRAS_TIPO21, BLOCO_EMPENHO,
     BLOCO_CREDOR_EMPENHO}},
    {22, "Concessão Convênios...", false, "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO22}},
    {23, "Recebimento Convênios...", false, "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO23}},
    {24, "Quitação Convênios...", false, "TIPOCREDOR", {BLOCO_CONVENIO, REGRAS_TIPO24}},
    {25, "Contratos...", false, "TIPOCREDOR", {BLOCO_CONTRATO}},
    {26, "Pré-Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_TIPO7, BLOCO_FONTE, BLOCO_APLICACAO,
     REGRAS_TIPO26}},
    {27, "Dotação Utilizada...", true, nullptr, {BLOCO_ORGAO, BLOCO_PROGRAMA, REGRAS_DESPESA, BLOCO_FONTE,
     BLOCO_APLICACAO}},
    {28, "Empenho Emitido...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO}},
    {29, "Liquidação Empenho...", true, nullptr, {BLOCO_ORGAO, BLOCO_EMPENHO, REGRAS_TIPO29}},
    {30, "Orgão Recebedor...", false, nullptr, {REGRAS_ORGAO_TRANSFERENCIA}},
    {31, "Transf. Previdênciaria...", false, nullptr, {BLOCO_PROGRAMA, BLOCO_FONTE, BLOCO_APLICACAO}},
    {32, "Orgão Concessor...", false, nullptr, {REGRAS_ORGAO_TRANSFERENCIA}},
    {33, "Cron. Transf. Financeira...", false, nullptr, {REGRAS_CRONOGRAMA_TRANSFERENCIAS, BLOCO_FONTE,
     BLOCO_APLICACAO, REGRAS_TIPO33}},
    {34, "Cron. Transf. Previdênciaria...", false, nullptr, {REGRAS_CRONOGRAMA_TRANSFERENCIAS, BLOCO_FONTE,
     BLOCO_APLICACAO, REGRAS_TIPO34}},
    {35, "Antec.Rec.Orçamentária...", false, "TIPOCREDOR", {BLOCO_CONTRATO, BLOCO_FONTE, BLOCO_APLICACAO,
     REGRAS_TIPO35}},
};

// Every section, in the order the walk tests them: the fixed ones, then the contas-correntes kinds
// in the incorporation's order, each named by its record element upper-cased.
inline std::vector<Secao> montaSecoes()
{
    static std::deque<QByteArray> elementos;
    std::vector<Secao> v(std::begin(SECOES_FIXAS), std::end(SECOES_FIXAS));
    for (int numero : tiposcc::ORDEM_SECOES_INCORPORACAO) {
        const tiposcc::TipoContaCorrente& id = *tiposcc::tipoContaCorrente(numero);
        const SecaoCorrente& c = *std::find_if(std::begin(SECOES_CORRENTES), std::end(SECOES_CORRENTES),
                                               [numero](const SecaoCorrente& k) { return k.tipo == numero; });
        Secao s{Parte::Correntes, numero, elementos.emplace_back(QByteArray(id.elemento).toUpper()).constData(),
                id.tabela, c.legenda, c.blocoOrgao, c.atributos};
        std::copy(std::begin(c.regras), std::end(c.regras), std::begin(s.regras));
        v.push_back(s);
    }
    return v;
}
inline const std::vector<Secao> SECOES = montaSecoes();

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
// clang-format on
