// Kinds 3 (creditor or supplier by document type and number) and 4 (revenue identifier by
// revenue code, whose journal codes are normalised first), and what kinds 3 to 9 share.
#include "core/contascorrentes/Tipos03a09.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/monthly/TransacaoExecucao.h"

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace tipos {

// Starts from a zeroed row, so whatever is not set here stays null, empty or at its default, and
// the caller still has to fill the key, the templates, the own columns and the emission. With
// palavrasSolucao null, an inverted balance gets no guidance line unless the kind sets
// solucaoInvertido.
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

// CATEC and FONGRUPO go after the programme columns because the vector's order is the select,
// grouping and sort order of the journal queries. The catec pointer is stored, not copied, so it
// must outlive the row; a string literal does.
std::vector<ColunaDiario> classificacaoOrcamentaria(const char* catec) {
    std::vector<ColunaDiario> chave = classificacaoProgramatica();
    chave.insert(chave.end(), {{catec, "CATEC"}, {"CONDIA_TCE.FONGRUPO", "FONGRUPO"}});
    return chave;
}

// The third member of each entry is what is tested for null, selected under the first member's
// name. FUNCAO, for example, is listed when CONDIA_TCE.CDFUNCAO is null. The entity's own lines
// come first, which fixes the order of the tests.
std::vector<Obrigatorio> obrigatoriosOrcamento() {
    std::vector<Obrigatorio> r = obrigatoriosEntidadeOrcamentaria();
    r.insert(r.end(),
           {{"FUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio", "CONDIA_TCE.CDFUNCAO"},
            {"SUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio", "CONDIA_TCE.CDSUBFUNCAO"},
            {"PROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio", "CONDIA_TCE.CDPROGRAMA"},
            {"PROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio", "CONDIA_TCE.CDPROJATIV"},
            {"CATEC", "**Campo Categoria Econômica (CDCATEC) não pode ser vazio", "CONDIA_TCE.CDCATEC"}});
    return r;
}

// The staging name and the period row's name differ for the last column: ACAO is filled from
// PROJATIV. The two line arguments are kept as pointers, so they must live as long as the row, and
// a null one would leave the blank column empty without a row error.
std::vector<ColunaPropria> propriasOrcamento(const char* linhaFuncao, const char* linhaSubfuncao) {
    std::vector<ColunaPropria> r = colunasOrcamentarias();
    r.insert(r.end(),
           {{"FUNCAO", "FUNCAO", Conversao::Texto, linhaFuncao},
            {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, linhaSubfuncao},
            {"PROGRAMA", "PROGRAMA", Conversao::Texto, "CAMPO \"PROGRAMA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
            {"ACAO", "PROJATIV", Conversao::Texto, "CAMPO \"PROJATIV\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}});
    return r;
}

// Only the template is assembled here; the braces stay in the text and are filled in for each
// record when a message is written. None of the pointers may be null, since each is appended to a
// std::string.
const char* identificacao(const char* cabeca, const std::vector<Peca>& pecas, const char* fim) {
    std::string t = cabeca;
    for (const auto& [rotulo, coluna] : pecas) t += std::string(rotulo) + '{' + coluna + '}';
    // The local string dies on return while the row keeps a plain pointer, hence the copy that
    // guarda holds.
    return guarda(t + fim);
}

// With the separator " - " and a refused code 99999999, the line reads PREFIX_ROW, then "FICHA DA
// RECEITA - CODIGO DE RECEITA 99999999 INVÁLIDO PARA ZOVRAN".
db::Value receita(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* separador) {
    const QString codigo = periodo["CODRE"].toString();
    // The lookup runs for every code; "19909900" is merely let through when the lookup refuses it.
    if (!ctx.codigos->DEVOLVE_CODRE(ctx.run, codigo) && codigo != QLatin1String("19909900")) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("FICHA DA RECEITA") +
                     QString::fromUtf8(separador) + QStringLiteral("CODIGO DE RECEITA ") + codigo +
                     QStringLiteral(" INVÁLIDO PARA ZOVRAN"));
        // Marks the error for the builder; the rule itself does not stop the row.
        ctx.ERRO_TAG = true;
    }
    // A refused code is returned too, so the staging column holds what the journal has and the
    // error line can be matched to it.
    return codigo;
}

}  // namespace tipos

namespace {

using namespace tipos;

// Works on the stored row, where TIPO already has two digits: a journal type of 1 was staged as
// "01" and so selects the CNPJ node. Without that conversion it would fall to the generic
// registration.
void credor03(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    credor(item, r["TIPO"].toString(), r["NUMERO"].toString());
}

// RegraColuna is a plain function pointer with no room for a separator, so the kind binds its own
// here.
db::Value receita04(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    return receita(ctx, tipo, periodo, " - ");
}

// The journal's dotted or over-long revenue codes (every entity's entries of any account up to the
// period's end) rewritten to their first eight digits: one bound UPDATE per distinct code, with the
// client's journal lock lifted for the rewrite and put back on every path. The codes are found by
// the walk over the revenue-code index (a scan of the year's journal for them would cost more than
// the rest of the kind).
void normalizaReceitas(Contexto& ctx, const Tipo&) {
    // The codes are gathered first and updated afterwards, so the walk is over before the rewrite
    // changes the column it reads.
    QStringList codigos;
    // A code without a dot and with nine characters or fewer is left alone. Rewritten codes have
    // at most eight digits and no dot, so a later run does not pick them up again.
    percorreCodigosReceita(ctx, [&](const QString& codigo) {
        // A tenth character that is not a blank (trailing blanks do not count in a comparison).
        if (codigo.contains(u'.') || (codigo.size() >= 10 && codigo[9] != u' ')) codigos << codigo;
    });
    // With nothing to rewrite, the journal lock is not touched at all.
    if (codigos.isEmpty()) return;
    ctx.run.reparaDiario([&](monthly::TransacaoExecucao& t) {
        // For example "1112.04.31.01" becomes "1112043101" and then "11120431". Distinct codes may
        // end up the same, and their entries are then grouped as one revenue. Entries dated after
        // DATA_FIM keep their code until a run whose period reaches them.
        for (const QString& codigo : codigos)
            t.exec(QStringLiteral("UPDATE CONDIA_TCE SET CODRE = ? WHERE DATAE <= ? AND CODRE = ?"),
                   {comum::SOMENTE_DIGITOS(codigo).left(8), ctx.DATA_FIM, codigo});
    });
}

}  // namespace

// The journal's FORN_TIPO and FORN_IDENT become TIPO and NUMERO in the staging row, and from there
// on only the new names are used: in the previous-month key, the messages and the emission. The
// Credor element names no column because its hook reads both. The row is built on the first call
// and shared afterwards, so it must stay free of anything that depends on a run.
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
        .linhaDetalhe = "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; DOCUMENTO: {FORN_IDENT}; TIPO DOCUMENTO: "
                        "{FORN_TIPO} == SALDO: {SALDO}",
        .proprias = {{"TIPO", "FORN_TIPO", Conversao::DoisDigitos, "CAMPO \"FORN_TIPO\" DO DIÁRIO NÃO PODE SER VAZIO"},
                     {"NUMERO", "FORN_IDENT", Conversao::Texto, "CAMPO \"FORN_IDENT\" DO DIÁRIO NÃO PODE SER VAZIO"}},
        .chaveAnterior = {"TIPO", "NUMERO"},
        .descricao = "CREDOR/FORNECEDOR >= NUMERO: {NUMERO}, TIPO: {TIPO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE "
                     "TULK: {ENTIDADE_TULK} ",
        .caudaDiferenca = ") PARA O CREDOR/FORNECEDOR >= NUMERO: {NUMERO}, TIPO: {TIPO}, CONTA CONTABIL: "
                          "{CONTACONTABIL}, ENTIDADE TULK: {ENTIDADE_TULK}!",
        .comSaldo = "COM SALDO DE ",
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"Credor", nullptr, Saida::Texto, false, &credor03},
                    {"ContaContabil", "CONTACONTABIL"}},
    };
    return t;
}

// normalizaReceitas runs before the checks, so the grouped queries already see the rewritten
// codes; the key then takes the first ten characters of CODRE. CLASSIFICACAO has neither a source
// nor an empty-value text because receita04 reads CODRE from the period row and writes its own
// error. Both guidance fields are null, so an inverted balance gives just the kind's own text,
// with the closing balance in it. Renaming CLASSIFICACAO means changing the previous-month key,
// both templates and the emission along with it.
const Tipo& tipo04() {
    static const Tipo t{
        .numero = 4,
        .classeItem = &cc::TXMLCC_IdentificadorReceitas_t::typeInfo,
        .LABEL_TAG = "(4)IDENTIFICADORRECEITAS",
        .LABEL_LOG = "(4)IdentificadorReceitas",
        .PREFIX_ROW = "(4)IDENTIFICADORRECEITAS - ERRO: ",
        .PREFIX_MSG = "IDENTIFICADORRECEITAS(4): ",
        .palavrasTabela = "IDENTIFICADOR DE RECEITAS",
        .palavrasSolucao = nullptr,
        .rotulosIE = rotulosDeLancamento(),
        .obrigatorios = {{"CODRE", "**Campo Código da Receita (CODRE) não pode ser vazio"},
                         {"BALCO", "**Campo Código do Plano de Contas (BALCO) não pode ser vazio"},
                         {"UG", "**Campo Unidade Gestora (UG) não pode ser vazio"}},
        .ordemVerificacao = "ORDER BY 1 ",
        .chave = {{nullptr, "UG"},
                  {"CONDIA_TCE.BALCO", "BALCO"},
                  {"SUBSTRING(CONDIA_TCE.CODRE FROM 1 FOR 10)", "CODRE"}},
        .ordenado = true,
        .linhaDetalhe = "CONTA CORRENTE: UG: {UG}; CONTA CONTÁBIL: {BALCO}; RECEITA: {CODRE} == SALDO: {SALDO}",
        .proprias = {{"CLASSIFICACAO", nullptr, Conversao::Texto, nullptr, &receita04}},
        .chaveAnterior = {"CLASSIFICACAO"},
        .descricao = "RECEITA >=  CLASSIFICAÇÃO: {CLASSIFICACAO}, CONTA CONTABIL: {CONTACONTABIL}, ENTIDADE TULK: "
                     "{ENTIDADE_TULK} ",
        .caudaDiferenca = ") PARA A RECEITA >= CLASSIFICAÇÃO: {CLASSIFICACAO}, CONTA CONTABIL: {CONTACONTABIL}, "
                          "ENTIDADE TULK: {ENTIDADE_TULK}!",
        .comSaldo = "COM SALDO DE ",
        .emissao = {{"Entidade", "ENTIDADE_ZOVRAN", Saida::Inteiro},
                    {"ClassificacaoEconomicaReceita", "CLASSIFICACAO"},
                    {"ContaContabil", "CONTACONTABIL"}},
        .antesDasFases = &normalizaReceitas,
        .invertido = "COM SALDO FINAL INVERTIDO DE {SALDOFINAL} EM RELAÇÃO A SUA NATUREZA!",
    };
    return t;
}

}  // namespace zovran::contascorrentes
