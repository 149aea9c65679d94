#pragma once
// The sections of an incoming file: which record elements the walk accepts, the table that
// receives each record's row, the caption shown while it is handled, and the rules by which the
// value mapping fills the row's columns from the record's elements.
//
// A rule matches a text element (exactly one child, a text node) whose qualified name, upper-cased
// with its prefix, equals the rule's element; some rules also test the element's parent. Rules
// that recur across kinds are blocks, named once and listed by the sections that use them; the
// common tail of the contas-correntes sections applies to every one of them.
#include <QString>

#include <span>

namespace zovran::incorporation {

enum class Parte { Cadastros, Balancete, Correntes };

// Where a rule applies besides the element's own name.
enum class Contexto {
    Qualquer, // any parent
    PaiE,     // the parent's upper-cased name is `pai`
    PaiNao,   // the parent's upper-cased name is not `pai`
};

enum class Conversao {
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
};

struct Regra {
    const char* elemento; // upper-cased qualified name
    const char* coluna;   // column of the row (for the MOVEMENT SWAP: its own column)
    Conversao conversao = Conversao::Texto;
    Contexto contexto = Contexto::Qualquer;
    const char* pai = nullptr;
};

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

struct Secao {
    Parte parte;
    int tipo;                 // contas-correntes kind (0 for the other parts)
    const char* elemento;     // the record element, upper-cased, without "_14"
    const char* tabela;
    const char* legenda;      // caption of the wait window; nullptr leaves it unchanged
    bool blocoOrgao = false;  // the kind has the organ block (so no "ENTIDADE" rule)
    const char* atributos = nullptr; // ATTRIBUTE LOOP: every attribute of the record goes to this column
    std::span<const Regra> regras[6] = {}; // the kind's own rules and blocks; the common tail is implied
};

// The sections, in the order the walk tests them.
inline const Secao SECOES[] = {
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
};

// The section of a part whose record element (upper-cased, without "_14") is `elemento`.
inline const Secao* secaoDe(Parte parte, const QString& elemento)
{
    for (const Secao& s : SECOES)
        if (s.parte == parte && elemento == QLatin1String(s.elemento))
            return &s;
    return nullptr;
}

} // namespace zovran::incorporation
