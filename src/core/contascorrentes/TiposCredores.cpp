// Kind 3: creditors and suppliers, by document type and number.
#include "core/contascorrentes/Comum.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace {

// Emits the Credor element of kind 3. TIPO and NUMERO are the staging names that proprias below
// fills from FORN_TIPO and FORN_IDENT, so renaming either one there breaks this lookup. The
// context stays unnamed because the two row values are enough.
void credor03(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    credor(item, r["TIPO"].toString(), r["NUMERO"].toString());
}

}  // namespace

// Describes kind 3 as data: the row is built once, on the first call, and later calls return the
// same constant object. Two sets of names run through it. Texts about journal entries, such as
// linhaDetalhe, use source columns like {FORN_IDENT}, while descricao and caudaDiferenca use
// staging columns like {NUMERO}; proprias is the bridge between them. The initialisers must follow
// the declaration order of Tipo. Credor has no source column in emissao, since credor03 writes it
// from two columns at once.
const Tipo& tipo03() {
    static const Tipo t{
        .numero = 3,
        .classeItem = &cc::TXMLCC_CredorFornecedor_t::typeInfo,
        .LABEL_TAG = "(3)CREDORFORNECEDOR",
        .LABEL_LOG = "(3)Credor/Fornecedor",
        .PREFIX_ROW = "(3)CREDORFORNECEDOR - ERRO: ",
        .PREFIX_MSG = "CREDOR/FORNECEDOR(3): ",
        .palavrasTabela = "CREDOR/FORNECEDOR",
        .palavrasSolucao = "CREDOR/FORNECEDOR",
        .rotulosIE = rotulosDeLancamento(),
        .obrigatorios = {{"FORN_TIPO", "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio"},
                         {"FORN_IDENT", "**Campo Documento do Fornecedor (FORN_IDENT) não pode ser vazio"},
                         {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                         {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}},
        .ordemVerificacao = "ORDER BY 1 ",
        .chave = {{nullptr, "UG"},
                  {"CONDIA_TCE.BALCO", "BALCO"},
                  {"CONDIA_TCE.FORN_IDENT", "FORN_IDENT"},
                  {"CONDIA_TCE.FORN_TIPO", "FORN_TIPO"}},
        .ordenado = true,
        .linhaDetalhe =
            "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; DOCUMENTO: {FORN_IDENT}; TIPO DOCUMENTO: "
            "{FORN_TIPO} == SALDO: {SALDO}",
        .proprias = {{"TIPO", "FORN_TIPO", Conversao::DoisDigitos, "CAMPO \"FORN_TIPO\" DO DIÁRIO NÃO PODE SER VAZIO"},
                     {"NUMERO", "FORN_IDENT", Conversao::Texto, "CAMPO \"FORN_IDENT\" DO DIÁRIO NÃO PODE SER VAZIO"}},
        .chaveAnterior = {"TIPO", "NUMERO"},
        .descricao =
            "CREDOR/FORNECEDOR >= NUMERO: {NUMERO}, TIPO: {TIPO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE "
            "TULK: {ENTIDADE_TULK} ",
        .caudaDiferenca =
            ") PARA O CREDOR/FORNECEDOR >= NUMERO: {NUMERO}, TIPO: {TIPO}, CONTA CONTABIL: "
            "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!",
        .comSaldo = "COM SALDO DE ",
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"Credor", nullptr, Saida::Texto, false, &credor03},
                    {"ContaContabil", "CONTACONTABIL"}},
    };
    return t;
}

}  // namespace zovran::contascorrentes
