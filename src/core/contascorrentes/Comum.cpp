// What the kinds' rows share (see Comum.h).
#include "core/contascorrentes/Comum.h"

#include <QByteArray>
#include <deque>

namespace zovran::contascorrentes {

namespace {

// Adding to the end of a deque leaves its elements in place and nothing is removed here, so
// earlier pointers stay valid. Each call adds an entry, even for a text already kept, so it suits
// rows built once and not work done per journal entry.
const char* guardaBytes(QByteArray texto) {
    static std::deque<QByteArray> textos;
    return textos.emplace_back(std::move(texto)).constData();
}

}  // namespace

const char* guarda(const QString& texto) { return guardaBytes(texto.toUtf8()); }
// The bytes are taken as they are, so the string must already be UTF-8, the encoding in which the
// kinds' texts are read back.
const char* guarda(const std::string& texto) { return guardaBytes(QByteArray::fromStdString(texto)); }

// Pointers are copied, not the texts behind them: they must be literals or come from guarda. The
// other fields of the row are left as they were.
void identifica(Tipo& t, const Identidade& id) {
    t.numero = id.numero;
    t.classeItem = id.classeItem;
    t.LABEL_TAG = id.LABEL_TAG;
    t.LABEL_LOG = id.LABEL_LOG;
    t.PREFIX_ROW = id.PREFIX_ROW;
    t.PREFIX_MSG = id.PREFIX_MSG;
    t.palavrasTabela = id.palavrasTabela;
}

// Consultas::verificacao builds one branch from each pair, such as WHEN CONDIA_TCE.IE = 1 THEN
// 'SALDO DE BALANÇO'. The label goes between single quotes unescaped, so it must hold no
// apostrophe. An IE missing from the list comes out as null, because that CASE has no ELSE.
std::vector<std::pair<int, const char*>> rotulosDeLancamento() {
    return {{1, "SALDO DE BALANÇO"},
            {2, "LANÇAMENTO INICIAL ORÇAMENTARIO"},
            {4, "LANÇAMENTO DE ROTINA MENSAL"},
            {10, "INDEPENDENTE DA EXECUÇÃO (MENSAL)"},
            {32, "INDEPENDENTE DA EXECUÇÃO (13º)"},
            {33, "LANÇAMENTO DE ROTINA 13º"},
            {34, "LANÇAMENTO DE ROTINA 14º"}};
}

// A CODLO starting with "0203" looks for PODER "02" and ORGAO "03". Both joins are outer, so an
// entry without an organ or unit row stays in the result with a null code, which the empty-field
// check can then find. kUO and kUE name these two tables, so a kind that uses them needs this text
// among its joins.
const char* const kJuncoesOrcamento =
    "LEFT JOIN TABORGAO ON TABORGAO.PODER = SUBSTRING(CONDIA_TCE.CODLO FROM 1 FOR 2) AND TABORGAO.ORGAO = "
    "SUBSTRING(CONDIA_TCE.CODLO FROM 3 FOR 2) LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO ";

// Consultas::lista makes the SELECT and GROUP BY lists from these, for example
// "CONDIA_TCE.CDFUNCAO AS FUNCAO". The order here is also the sort order of the kinds that ask for
// one.
std::vector<ColunaDiario> classificacaoProgramatica() {
    return {kOrgao,
            kUO,
            kUE,
            {"CONDIA_TCE.CDFUNCAO", "FUNCAO"},
            {"CONDIA_TCE.CDSUBFUNCAO", "SUBFUNCAO"},
            {"CONDIA_TCE.CDPROGRAMA", "PROGRAMA"},
            {"CONDIA_TCE.CDPROJATIV", "PROJATIV"}};
}

std::vector<Obrigatorio> obrigatoriosEntidadeOrcamentaria(const char* orgao) {
    return {{"ORGAO", "**Campo Orgão (UG) não pode ser vazio", orgao},
            {"UO", "**Campo Unidade Orçamentária (UO) não pode ser vazio", kUO.expressao},
            {"UE", "**Campo Unidade Executora (UE) não pode ser vazio", kUE.expressao}};
}

// The source names are the aliases that kOrgao, kUO and kUE give in the journal query, so both
// sides must change together. The organ line does not take prefixoUnidades.
std::vector<ColunaPropria> colunasOrcamentarias(const char* prefixoUnidades) {
    return {{"ORGAO", "ORGAO", Conversao::Inteiro,
             "CAMPO \"COD. ZOVRAN\" DA ENTIDADE {UG} NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!"},
            {.coluna = "UO",
             .origem = "UO",
             .conversao = Conversao::Inteiro,
             .vazio = "CAMPO \"COD. ZOVRAN\" DA UNIDADE ORÇAMENTÁRIA NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!",
             .prefixo = prefixoUnidades},
            {.coluna = "UE",
             .origem = "UE",
             .conversao = Conversao::Inteiro,
             .vazio = "CAMPO \"COD. ZOVRAN\" DA UNIDADE EXECUTORA NÃO INFORMADO NAS CLASSIFICAÇÕES INICIAIS!!!",
             .prefixo = prefixoUnidades}};
}

db::Value codigoAplicacao(Contexto& ctx, const Tipo& tipo, const QString& grupo, const QString& desdobro,
                          const QString& lido, bool neutros) {
    const QString junto = grupo.trimmed() + desdobro.trimmed();
    // Group "999" with breakdown "999" joins to "999999" and returns here, before either check can
    // set ERRO_TAG. Without neutros the same pair is checked like any other.
    if (neutros && (junto == QLatin1String("999999") || junto == QLatin1String("000000"))) return {};
    const QString prefixo = QString::fromUtf8(tipo.PREFIX_ROW);
    if (!ctx.run.VERIFICA_CODIGO_APLICACAO(grupo, prefixo)) ctx.ERRO_TAG = true;
    // Runs even when the group check has failed, so both are made for the same row. A failed check
    // does not stop the code from being returned; only ERRO_TAG tells of it.
    if (!ctx.run.VERIFICA_DESDOBRO_CODIGO_APLICACAO(grupo, desdobro, prefixo)) ctx.ERRO_TAG = true;
    if (grupo == QLatin1String("001")) return QString::fromLatin1(monthly::CODIGO_APLICACAO_GRUPO_001);
    return lido;
}

db::Value codigoAplicacaoDoDiario(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    return codigoAplicacaoComVazio(ctx, tipo, periodo, nullptr);
}

// Has no test for a blank pair, unlike codigoAplicacaoComVazio: blanks go on to the two checks.
db::Value codigoAplicacaoSemNeutros(Contexto& ctx, const Tipo& tipo, const db::Row& periodo) {
    const QString grupo = periodo["VINGRUPO"].toString();
    const QString desdobro = periodo["VINCODIGO"].toString();
    return codigoAplicacao(ctx, tipo, grupo, desdobro, grupo + desdobro.trimmed(), true);
}

db::Value codigoAplicacaoComVazio(Contexto& ctx, const Tipo& tipo, const db::Row& periodo, const char* prefixoVazio) {
    const QString grupo = periodo["VINGRUPO"].toString();
    const QString desdobro = periodo["VINCODIGO"].toString();
    // Only a pair blank on both sides stops here, which spares it the two checks; with one side
    // filled it goes on to them. VINGRUPO "110" with VINCODIGO "001 " is passed on as "110001".
    if ((grupo.trimmed() + desdobro.trimmed()).isEmpty()) {
        ctx.run.erro(QString::fromUtf8(prefixoVazio ? prefixoVazio : tipo.PREFIX_ROW) +
                     QStringLiteral("CAMPO \"VINGRUPO\" E/OU \"VINCODIGO\" DO DIÁRIO RAZÃO NÃO PODE SER VAZIO"));
        ctx.ERRO_TAG = true;
        return {};
    }
    return codigoAplicacao(ctx, tipo, grupo, desdobro, grupo + desdobro.trimmed(), false);
}

void emiteEntidadeOrcamentaria(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const layouts::TXMLNode e = item.childNode("EntidadeOrcamentaria");
    // The null test comes first so that the three elements are written in every case, with 0 for a
    // missing code.
    const auto inteiro = [&](const char* c) { return r[c].isNull() ? 0 : r[c].toInt(); };
    e.writeInt("gen:Orgao", inteiro("ORGAO"));
    e.writeInt("gen:UO", inteiro("UO"));
    e.writeInt("gen:UE", inteiro("UE"));
}

void emiteNumeroEmpenho(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    const layouts::TXMLNode n = item.childNode("NumeroEmpenho");
    // Number and year are written as text, so leading zeros held in the row are kept.
    n.writeText("gen:Numero", r["NUMEROEMPENHO"].toString());
    n.writeText("gen:Ano", r["ANOEMPENHO"].toString());
}

void credor(const layouts::TXMLNode& item, const QString& tipo, const QString& numero) {
    // The type is compared as the whole two-character text: "1" or an empty type falls to
    // gen:InscricaoGenerica, and the Tipo attribute still carries it as received.
    const char* no = tipo == QLatin1String("01")   ? "gen:CNPJ"
                     : tipo == QLatin1String("02") ? "gen:CPF"
                     : tipo == QLatin1String("03") ? "gen:IdentificacaoEspecial"
                                                   : "gen:InscricaoGenerica";
    const layouts::TXMLNode id = item.childNode("Credor").childNode(no);
    id.setAttribute("Tipo", tipo);
    // Under a "gen:" element the number is created as gen:Numero.
    id.writeText("Numero", numero);
}

void emiteCredor(Contexto&, const layouts::TXMLNode& item, const db::Row& r) {
    credor(item, r["TIPOCREDOR"].toString(), r["NUMEROCREDOR"].toString());
}

}  // namespace zovran::contascorrentes
