// Kinds 3 (creditor or supplier by document type and number) and 4 (revenue identifier by
// revenue code, whose journal codes are normalised first), and what kinds 3 to 9 share.
#include "core/contascorrentes/Tipos03a09.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/monthly/TransacaoExecucao.h"

#include <deque>

namespace zovran::contascorrentes {

namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

namespace tipos {

std::vector<std::pair<int, const char*>> rotulosLongos() {
    return {{1, "SALDO DE BALANÇO"},
            {2, "LANÇAMENTO INICIAL ORÇAMENTARIO"},
            {4, "LANÇAMENTO DE ROTINA MENSAL"},
            {10, "INDEPENDENTE DA EXECUÇÃO (MENSAL)"},
            {32, "INDEPENDENTE DA EXECUÇÃO (13º)"},
            {33, "LANÇAMENTO DE ROTINA 13º"},
            {34, "LANÇAMENTO DE ROTINA 14º"}};
}

Tipo linhaBase(const Rotulos& r) {
    Tipo t{};
    t.numero = r.numero;
    t.tabela = r.tabela;
    t.elemento = r.elemento;
    t.classeItem = r.classeItem;
    t.LABEL_TAG = r.LABEL_TAG;
    t.LABEL_LOG = r.LABEL_LOG;
    t.PREFIX_ROW = r.PREFIX_ROW;
    t.PREFIX_MSG = r.PREFIX_MSG;
    t.palavrasTabela = r.palavrasTabela;
    t.palavrasSolucao = nullptr;
    t.rotulosIE = rotulosLongos();
    t.ordemVerificacao = "ORDER BY 1 ";
    t.ordenado = true;
    t.comSaldo = "COM SALDO DE ";
    return t;
}

std::vector<ColunaDiario> classificacaoOrcamentaria(const char* catec) {
    return {kOrgao,
            kUO,
            kUE,
            {"CONDIA_TCE.CDFUNCAO", "FUNCAO"},
            {"CONDIA_TCE.CDSUBFUNCAO", "SUBFUNCAO"},
            {"CONDIA_TCE.CDPROGRAMA", "PROGRAMA"},
            {"CONDIA_TCE.CDPROJATIV", "PROJATIV"},
            {catec, "CATEC"},
            {"CONDIA_TCE.FONGRUPO", "FONGRUPO"}};
}

std::vector<Obrigatorio> obrigatoriosOrcamento() {
    return {{"ORGAO", "**Campo Orgão (UG) não pode ser vazio", kOrgaoVerificacao},
            {"UO", "**Campo Unidade Orçamentária (UO) não pode ser vazio", kUO.expressao},
            {"UE", "**Campo Unidade Executora (UE) não pode ser vazio", kUE.expressao},
            {"FUNCAO", "**Campo Função (CDFUNCAO) não pode ser vazio", "CONDIA_TCE.CDFUNCAO"},
            {"SUBFUNCAO", "**Campo SubFunção (CDSUBFUNCAO) não pode ser vazio", "CONDIA_TCE.CDSUBFUNCAO"},
            {"PROGRAMA", "**Campo Programa (CDPROGRAMA) não pode ser vazio", "CONDIA_TCE.CDPROGRAMA"},
            {"PROJATIV", "**Campo Programa (CDPROJATIV) não pode ser vazio", "CONDIA_TCE.CDPROJATIV"},
            {"CATEC", "**Campo Categoria Econômica (CDCATEC) não pode ser vazio", "CONDIA_TCE.CDCATEC"}};
}

std::vector<ColunaPropria> propriasOrcamento(const char* linhaFuncao, const char* linhaSubfuncao) {
    return {{"ORGAO", "ORGAO", Conversao::Inteiro,
             "CAMPO \"COD. ZOVRAN\" DA ENTIDADE {UG} NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!"},
            {"UO", "UO", Conversao::Inteiro,
             "CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!"},
            {"UE", "UE", Conversao::Inteiro,
             "CAMPO \"COD. ZOVRAN\" DA UNIDADE EXECUTORA NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!"},
            {"FUNCAO", "FUNCAO", Conversao::Texto, linhaFuncao},
            {"SUBFUNCAO", "SUBFUNCAO", Conversao::Texto, linhaSubfuncao},
            {"PROGRAMA", "PROGRAMA", Conversao::Texto, "CAMPO \"PROGRAMA\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"},
            {"ACAO", "PROJATIV", Conversao::Texto, "CAMPO \"PROJATIV\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO!!!"}};
}

const char* guarda(std::string texto) {
    static std::deque<std::string> textos;
    return textos.emplace_back(std::move(texto)).c_str();
}

const char* identificacao(const char* cabeca, const std::vector<Peca>& pecas, const char* fim) {
    std::string t = cabeca;
    for (const auto& [rotulo, coluna] : pecas) t += std::string(rotulo) + '{' + coluna + '}';
    return guarda(t + fim);
}

const char* const kJuncoesOrcamento =
    "LEFT JOIN TABORGAO ON TABORGAO.PODER = SUBSTRING(CONDIA_TCE.CODLO FROM 1 FOR 2) AND TABORGAO.ORGAO = "
    "SUBSTRING(CONDIA_TCE.CODLO FROM 3 FOR 2) LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO ";

db::Value codigoAplicacao(Contexto& ctx, const Tipo& tipo, const QString& grupo, const QString& desdobro,
                          const QString& lido, bool neutros) {
    const QString junto = grupo.trimmed() + desdobro.trimmed();
    if (neutros && (junto == QLatin1String("999999") || junto == QLatin1String("000000"))) return {};
    const QString prefixo = QString::fromUtf8(tipo.PREFIX_ROW);
    if (!ctx.run.VERIFICA_CODIGO_APLICACAO(grupo, prefixo)) ctx.ERRO_TAG = true;
    if (!ctx.run.VERIFICA_DESDOBRO_CODIGO_APLICACAO(grupo, desdobro, prefixo)) ctx.ERRO_TAG = true;
    if (grupo == QLatin1String("001")) return QStringLiteral("11000");
    return lido;
}

db::Value receita(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* separador) {
    const QString codigo = periodo["CODRE"].toString();
    if (!ctx.codigos->DEVOLVE_CODRE(ctx.run, codigo) && codigo != QLatin1String("19909900")) {
        ctx.run.erro(QString::fromUtf8(tipo.PREFIX_ROW) + QStringLiteral("FICHA DA RECEITA") +
                     QString::fromUtf8(separador) + QStringLiteral("CODIGO DE RECEITA ") + codigo +
                     QStringLiteral(" INVÁLIDO PARA ZOVRAN"));
        ctx.ERRO_TAG = true;
    }
    return codigo;
}

void credor(const layouts::TXMLNode& item, const QString& tipo, const QString& numero) {
    const char* no = tipo == QLatin1String("01")   ? "gen:CNPJ"
                     : tipo == QLatin1String("02") ? "gen:CPF"
                     : tipo == QLatin1String("03") ? "gen:IdentificacaoEspecial"
                                                   : "gen:InscricaoGenerica";
    const layouts::TXMLNode id = item.childNode("Credor").childNode(no);
    id.setAttribute("Tipo", tipo);
    // Under a "gen:" element the number is created as gen:Numero.
    id.writeText("Numero", numero);
}

void entidadeOrcamentaria(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const layouts::TXMLNode e = item.childNode("EntidadeOrcamentaria");
    const auto inteiro = [&](const char* c) { return r[c].isNull() ? 0 : r[c].toInt(); };
    e.writeInt("gen:Orgao", inteiro("ORGAO"));
    e.writeInt("gen:UO", inteiro("UO"));
    e.writeInt("gen:UE", inteiro("UE"));
}

}  // namespace tipos

namespace {

using namespace tipos;

void credor03(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    credor(item, r["TIPO"].toString(), r["NUMERO"].toString());
}

db::Value receita04(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    return receita(ctx, tipo, periodo, " - ");
}

// The journal's dotted or over-long revenue codes (every entity's entries of any account up to the
// period's end) rewritten to their first eight digits: one bound UPDATE per distinct code, with the
// client's journal lock lifted for the rewrite and put back on every path. The codes are found by
// the walk over the revenue-code index (a scan of the year's journal for them would cost more than
// the rest of the kind).
void normalizaReceitas(Contexto& ctx, const Tipo&) {
    QStringList codigos;
    percorreCodigosReceita(ctx, [&](const QString& codigo) {
        // A tenth character that is not a blank (trailing blanks do not count in a comparison).
        if (codigo.contains(u'.') || (codigo.size() >= 10 && codigo[9] != u' ')) codigos << codigo;
    });
    if (codigos.isEmpty()) return;
    ctx.run.reparaDiario([&](monthly::TransacaoExecucao& t) {
        for (const QString& codigo : codigos)
            t.exec(QStringLiteral("UPDATE CONDIA_TCE SET CODRE = ? WHERE DATAE <= ? AND CODRE = ?"),
                   {xml::SOMENTE_DIGITOS(codigo).left(8), ctx.DATA_FIM, codigo});
    });
}

}  // namespace

const Tipo& tipo03() {
    static const Tipo t{
        .numero = 3,
        .tabela = "QVL_CCR_FORNECEDOR",
        .elemento = "CredorFornecedor",
        .classeItem = &cc::TXMLCC_CredorFornecedor_t::typeInfo,
        .LABEL_TAG = "(3)CREDORFORNECEDOR",
        .LABEL_LOG = "(3)Credor/Fornecedor",
        .PREFIX_ROW = "(3)CREDORFORNECEDOR - ERRO: ",
        .PREFIX_MSG = "CREDOR/FORNECEDOR(3): ",
        .palavrasTabela = "CREDOR/FORNECEDOR",
        .palavrasSolucao = "CREDOR/FORNECEDOR",
        .rotulosIE = rotulosLongos(),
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

const Tipo& tipo04() {
    static const Tipo t{
        .numero = 4,
        .tabela = "QVL_CCR_IDENTRECEITA",
        .elemento = "IdentificadorReceitas",
        .classeItem = &cc::TXMLCC_IdentificadorReceitas_t::typeInfo,
        .LABEL_TAG = "(4)IDENTIFICADORRECEITAS",
        .LABEL_LOG = "(4)IdentificadorReceitas",
        .PREFIX_ROW = "(4)IDENTIFICADORRECEITAS - ERRO: ",
        .PREFIX_MSG = "IDENTIFICADORRECEITAS(4): ",
        .palavrasTabela = "IDENTIFICADOR DE RECEITAS",
        .palavrasSolucao = nullptr,
        .rotulosIE = rotulosLongos(),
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
