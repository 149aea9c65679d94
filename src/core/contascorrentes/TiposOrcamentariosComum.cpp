// What the rows of kinds 3 to 9 share (TiposOrcamentariosComum.h).
#include "core/contascorrentes/TiposOrcamentariosComum.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

namespace tipos {

// Unlike fontecredor::linha, this leaves modoB and rotuloSemBranco at their defaults; a kind that
// needs them sets them itself.
Tipo linhaBase(const Identidade& id) {
    Tipo t{};
    identifica(t, id);
    t.palavrasSolucao = nullptr;
    t.rotulosIE = rotulosDeLancamento();
    t.ordemVerificacao = "ORDER BY 1 ";
    t.ordenado = true;
    t.comSaldo = "COM SALDO DE ";
    return t;
}

// Adds to the programme columns the category and then the source of funds. `catec` is an SQL
// expression, and whatever its form the result is named CATEC, so readers of the row need not know
// which one was used.
std::vector<ColunaDiario> classificacaoOrcamentaria(const char* catec) {
    std::vector<ColunaDiario> chave = classificacaoProgramatica();
    chave.insert(chave.end(), {{catec, "CATEC"}, {"CONDIA_TCE.FONGRUPO", "FONGRUPO"}});
    return chave;
}

std::vector<Obrigatorio> obrigatoriosOrcamento() {
    std::vector<Obrigatorio> r = obrigatoriosEntidadeOrcamentaria();
    // The third member is needed because the field name is not the journal column: FUNCAO is read
    // from CONDIA_TCE.CDFUNCAO, and the message shows the column name.
    r.insert(r.end(), {{"FUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio", "CONDIA_TCE.CDFUNCAO"},
                       {"SUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio", "CONDIA_TCE.CDSUBFUNCAO"},
                       {"PROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio", "CONDIA_TCE.CDPROGRAMA"},
                       {"PROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio", "CONDIA_TCE.CDPROJATIV"},
                       {"CATEC", "**Campo Categoria Econômica (CDCATEC) não pode ser vazio", "CONDIA_TCE.CDCATEC"}});
    return r;
}

// The caller supplies two of the empty-field lines because their wording varies by kind; those of
// PROGRAMA and PROJATIV are fixed. PROJATIV changes its name here and is staged as ACAO.
std::vector<ColunaPropria> propriasOrcamento(const char* linhaFuncao, const char* linhaSubfuncao) {
    std::vector<ColunaPropria> r = colunasOrcamentarias();
    r.insert(r.end(),
             {{"FUNCAO", "FUNCAO", Conversao::Texto, linhaFuncao},
              {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, linhaSubfuncao},
              {"PROGRAMA", "PROGRAMA", Conversao::Texto, "CAMPO \"PROGRAMA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
              {"ACAO", "PROJATIV", Conversao::Texto, "CAMPO \"PROJATIV\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}});
    return r;
}

const char* identificacao(const char* cabeca, const std::vector<Peca>& pecas, const char* fim) {
    std::string t = cabeca;
    // No separator is added between pairs, so each label has to bring its own, such as ", UO: ".
    // With no pairs the result is just the head followed by the tail.
    for (const auto& [rotulo, coluna] : pecas) t += std::string(rotulo) + '{' + coluna + '}';
    return guarda(t + fim);
}

db::Value receita(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* separador) {
    const QString codigo = periodo["CODRE"].toString();
    // The lookup runs first, even for "19909900", which is then let through whatever the answer.
    // That comparison is exact: the same code with dots or blanks gets no exemption.
    if (!ctx.codigos->DEVOLVE_CODRE(ctx.run, codigo) && codigo != QLatin1String("19909900")) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("FICHA DA RECEITA") +
                     QString::fromUtf8(separador) + QStringLiteral("CODIGO DE RECEITA ") + codigo +
                     QStringLiteral(" INVÁLIDO PARA ZOVRAN"));
        ctx.ERRO_TAG = true;
    }
    // A refused code is returned all the same, so the row is still filled in and ERRO_TAG alone
    // carries the failure.
    return codigo;
}

}  // namespace tipos

}  // namespace zovran::contascorrentes
