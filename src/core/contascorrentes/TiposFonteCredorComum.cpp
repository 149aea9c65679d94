// What the rows of kinds 18 to 35 share (TiposFonteCredorComum.h).
#include "core/contascorrentes/TiposFonteCredorComum.h"

namespace zovran::contascorrentes {

namespace fontecredor {

// The empty braces start each member at its default, so a caller sets only what its kind adds: the
// checks, the key, the staged columns and the elements.
Tipo linha(const Identidade& id) {
    Tipo t{};
    identifica(t, id);
    t.palavrasSolucao = nullptr;
    t.rotulosIE = rotulosDeLancamento();
    t.ordemVerificacao = "ORDER BY 1 ";
    // The opposite of linhaBase and tipo09, which set it to true; kinds built from here cannot
    // count on their period rows coming in key order.
    t.ordenado = false;
    t.comSaldo = "COM SALDO DE ";
    t.modoB = true;
    t.rotuloSemBranco = true;
    return t;
}

// Changes to linha reach these kinds as well, since only the two flags are added on top.
Tipo linhaCalculada(const Identidade& id) {
    Tipo t = linha(id);
    t.soCalculaDiario = true;
    t.continuaPorLinha = true;
    return t;
}

// The texts for these three fields also stand in kObrigatorioFonte, obrigatoriosAplicacao and
// obrigatorios09, so a new wording has to be carried to each.
std::vector<Obrigatorio> obrigatoriosVinculo() {
    return {{"FONGRUPO", "**Campo Fonte de Recurso (FONGRUPO) não pode ser vazio"},
            {"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio"},
            {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio"}};
}

std::vector<Obrigatorio> obrigatoriosCredor() {
    return {{"FORN_TIPO", "**Campo Tipo do Fornecedor (FORN_TIPO) não pode ser vazio"},
            {"FORN_IDENT", "**Campo Número do Fornecedor (FORN_IDENT) não pode ser vazio"}};
}

std::vector<Obrigatorio> obrigatoriosConta() {
    return {{"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
            {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}};
}

// Copies the entries, as the elements of an initializer_list are const and cannot be moved from.
// Empty lists add nothing and repeated fields are kept twice.
std::vector<Obrigatorio> junta(std::initializer_list<std::vector<Obrigatorio>> partes) {
    std::vector<Obrigatorio> r;
    for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

const char* campoVazio(const char* coluna) {
    // The joined text is a temporary, so it passes through guarda; a pointer taken directly from
    // it would dangle once the function returned.
    return guarda(QStringLiteral("CAMPO \"") + QString::fromUtf8(coluna) +
                  QStringLiteral("\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"));
}

// The flag changes only the order of the two columns; source, conversion and empty-field line are
// the same either way.
std::vector<ColunaPropria> colunasCredor(bool tipoPrimeiro) {
    const ColunaPropria tipo{"TIPOCREDOR", "FORN_TIPO", Conversao::DoisDigitos, campoVazio("FORN_TIPO")};
    const ColunaPropria numero{"NUMEROCREDOR", "FORN_IDENT", Conversao::Texto, campoVazio("FORN_IDENT")};
    if (tipoPrimeiro) return {tipo, numero};
    return {numero, tipo};
}

// VINGRUPO and VINCODIGO; with `soLinha` a null of theirs alone does not list the entry.
std::vector<Obrigatorio> obrigatoriosAplicacao(bool soLinha) {
    // The null in third place stands where other lists put an SQL expression; it is needed to
    // reach soLinha, the fourth member.
    return {{"VINGRUPO", "**Campo Grupo do Código de Aplicação (VINGRUPO) não pode ser vazio", nullptr, soLinha},
            {"VINCODIGO", "**Campo Desdobro do Código de Aplicação (VINCODIGO) não pode ser vazio", nullptr, soLinha}};
}

ColunaPropria colunaFonte(bool semAparar) {
    return {.coluna = "FONTERECURSOS",
            .origem = "FONGRUPO",
            .conversao = Conversao::DoisDigitos,
            .vazio = campoVazio("FONGRUPO"),
            .semAparar = semAparar};
}

// The record as the balance warnings name it ("<subject> >= <pieces>"), put into the
// inverted / not-found description and the tail of the differs line ("PARA O" or "PARA A").
void descreve(Tipo& t, const QString& sujeito, const QString& pecas, const char* artigo) {
    // `pecas` must not end in a comma, because the account is appended with its own ", ". Subject
    // "CREDOR" with pieces "TIPO: {TIPOCREDOR}" gives "CREDOR >= TIPO: {TIPOCREDOR}, CONTA
    // CONTABIL: ...". The same text then serves both fields, ending in a blank in one and in "!"
    // in the other.
    const QString registro = sujeito + QStringLiteral(" >= ") + pecas +
                             QStringLiteral(", CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}");
    t.descricao = guarda(registro + u' ');
    t.caudaDiferenca = guarda(QStringLiteral(") PARA ") + QString::fromUtf8(artigo) + u' ' + registro + u'!');
}

}  // namespace fontecredor

}  // namespace zovran::contascorrentes
