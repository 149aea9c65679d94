/*
 * Lists, sets and clears the marks that select register rows for re-sending: a month in REENVIO
 * and a status in TIPOREENVIO. A type number indexes two parallel tables, one with the SQL parts
 * and key kinds, the other with the titles, questions and column names. The public functions check
 * the type, then build their statement from its definition. Key texts first pass through
 * chaveReenvio, whose typed values marcaRegistro and removeRegistro bind in the same order. No
 * transaction is opened here, so grouping several changes is up to the caller.
 */
#include "core/cadastros/Reenvio.h"

#include <QDate>

namespace zovran::cadastros {

namespace {

// How converte must read one part of a key before it is bound.
enum class Chave { Numero, Texto, Data };

// The statements of a type. "?" in the list is the month; in the key condition the key values.
struct Definicao {
    // Placed directly into the UPDATE texts, so it must be a plain table name without an alias;
    // atualiza adds its own.
    const char* tabela;
    const char* lista;          // SELECT ... WHERE <month column> = ? ORDER BY ...
    // Used only by atualiza, where the table has the alias A, so its columns may be written as
    // A.VADEM.
    const char* todos;          // the whole-register condition of marking (empty: every row)
    // Used only by limpa, which sets no alias; a condition naming A would not work here.
    const char* limpaTodos;     // the whole-register condition of removal (empty: every row)
    // Shared by marking and removal, so its columns are written without an alias.
    const char* condicaoChave;  // the row of the key
    // One entry for each "?" of condicaoChave, in the same order; chaveReenvio takes both the
    // expected number of texts and their conversion from it.
    std::vector<Chave> chave;
};

// The position in this array is the type number: 0 suppliers, 1 contracts, up to 7 for convention
// amendments. tiposReenvio() follows the same order, so an entry inserted or moved here must be
// moved there as well, otherwise titles and key columns would describe another table.
const Definicao kDefinicoes[kTiposReenvio] = {
    {"DESFOR",
     "SELECT CODIF AS CODIGO, INSMF AS CPF_CNPJ, NOME, REENVIO AS REF, TIPOREENVIO AS STATUS FROM DESFOR "
     "WHERE REENVIO = ? ORDER BY CODIF",
     "",
     "REENVIO IS NOT NULL",
     "CODIF = ?",
     {Chave::Numero}},
    {"CONTRATOS",
     "SELECT CODIGO, OBJETO, VALCON, REENVIO, TIPOREENVIO AS STATUS FROM CONTRATOS WHERE CONTRATOS.REENVIO = ? "
     "ORDER BY CONTRATOS.CODIGO",
     "",
     "",
     "CODIGO = ?",
     {Chave::Texto}},
    {"CADCONV",
     "SELECT CONVENIO, CAST(SUBSTRING(ESPECIF FROM 1 FOR 60) AS VARCHAR(60)) AS ESPECIF, VALOR, REENVIO, "
     "TIPOREENVIO AS STATUS FROM CADCONV WHERE CADCONV.REENVIO = ? ORDER BY CADCONV.CONVENIO",
     "",
     "",
     "CONVENIO = ?",
     {Chave::Texto}},
    {"VINCODIGO",
     "SELECT VINCODIGO.VINGRUPO AS GRUPO, VINGRUPO.VINGRUPONOME AS NOME_GRUPO, VINCODIGO.VINCODIGO AS CODIGO, "
     "VINCODIGO.VINCODIGONOME AS NOME_CODIGO, VINCODIGO.TIPOREENVIO AS STATUS FROM VINCODIGO LEFT JOIN VINGRUPO ON "
     "VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO WHERE VINCODIGO.REENVIO = ? ORDER BY VINCODIGO.VINGRUPO, "
     "VINCODIGO.VINCODIGO",
     "",
     "",
     "VINGRUPO = ? AND VINCODIGO = ?",
     {Chave::Texto, Chave::Texto}},
    {"DESCON",
     "SELECT DESCON.CONTA, DESCON.RECUR, DESCON.BALCO_TCE, CONPLA_TCE.TITCO, DESCON.TIPOREENVIO AS STATUS FROM "
     "DESCON LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = DESCON.BALCO_TCE WHERE DESCON.REENVIO = ? ORDER BY "
     "DESCON.CONTA",
     "",
     "",
     "CONTA = ?",
     {Chave::Texto}},
    {"DESPES",
     "SELECT NEMPG AS EMPENHO, PKEMP, TPEM, CAST(SUBSTRING(PRODU FROM 1 FOR 60) AS VARCHAR(60)) AS HISTORICO, "
     "DATAE AS DATA, VADEM AS VALOR, TIPOREENVIO AS STATUS FROM DESPES WHERE DESPES.REENVIO = ? ORDER BY "
     "DESPES.NEMPG",
     // The commitments the monthly file may carry: a positive value, an allocation that is
     // budgetary or of carried-over payables, and no reduction.
     "A.VADEM > 0 AND EXISTS (SELECT Z.FICHA FROM DESDIS Z WHERE Z.FICHA = A.FICHA AND (Z.EXTRA = 'N' OR "
     "Z.BALCO LIKE '3211%')) AND A.TPEM <> 'RD'",
     "",
     "PKEMP = ?",
     {Chave::Texto}},
    {"CONTRATOSADITAMENTO",
     "SELECT CONTRATO, DTLAN, CAST(SUBSTRING(DESCRICAO FROM 1 FOR 60) AS VARCHAR(60)) AS DESCRICAO, VALOR, "
     "REENVIO, TIPOREENVIO AS STATUS FROM CONTRATOSADITAMENTO WHERE REENVIO = ? ORDER BY CONTRATO",
     "",
     "",
     "CONTRATO = ? AND DTLAN = ?",
     {Chave::Texto, Chave::Data}},
    {"CADCONVADITAMENTO",
     "SELECT CONVENIO, DTLAN, CAST(SUBSTRING(DESCRICAO FROM 1 FOR 60) AS VARCHAR(60)) AS DESCRICAO, VALOR, "
     "REENVIO, TIPOREENVIO AS STATUS FROM CADCONVADITAMENTO WHERE REENVIO = ? ORDER BY CONVENIO",
     "",
     "",
     "CONVENIO = ? AND DTLAN = ?",
     {Chave::Texto, Chave::Data}},
};

// Does no range check of its own; callers must have passed tipoValido first, as an index outside
// the array would be undefined behaviour.
const Definicao& definicao(int tipo) { return kDefinicoes[tipo]; }

// The two SET marks precede those of the condition, so parameters go month, status, then key. For
// type 3 the text ends in "WHERE VINGRUPO = ? AND VINCODIGO = ?" and needs four values. An empty
// condition leaves out WHERE and reaches every row.
QString atualiza(const Definicao& d, const QString& condicao) {
    // The alias A is the one the commitments' whole-register condition names.
    return QStringLiteral("UPDATE %1 A SET REENVIO = ?, TIPOREENVIO = ?").arg(QLatin1String(d.tabela)) +
           (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao);
}

// Writes the NULLs as literals, so the only parameters are those of the condition: the key for one
// row, none for a whole register.
QString limpa(const Definicao& d, const QString& condicao) {
    return QStringLiteral("UPDATE %1 SET REENVIO = NULL, TIPOREENVIO = NULL").arg(QLatin1String(d.tabela)) +
           (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao);
}

// The return value tells whether v may be used: a failed number or date still assigns v, and
// chaveReenvio then drops it. A text part is accepted whatever it contains, even when empty.
bool converte(Chave k, const QString& texto, db::Value& v) {
    const QString t = texto.trimmed();
    switch (k) {
        case Chave::Numero: {
            bool ok = false;
            const int n = t.toInt(&ok);
            v = n;
            return ok;
        }
        case Chave::Data: {
            // The ISO form is tried first, then day before month: "2014-03-05" and "05/03/2014"
            // both give 5 March 2014.
            QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            v = d;
            return d.isValid();
        }
        case Chave::Texto:
            v = t;
            return true;
    }
    // Every enumerator returns inside the switch; this covers a value outside them.
    return false;
}

}  // namespace

// Built on the first call and returned by reference afterwards. In each entry the third member
// names the key columns as the listing's SELECT calls them, in the order chaveReenvio expects, and
// the fourth has one heading per selected column, in SELECT order. "CODIGO" of the suppliers, for
// example, is the alias of CODIF.
const std::array<DescricaoReenvio, kTiposReenvio>& tiposReenvio() {
    static const std::array<DescricaoReenvio, kTiposReenvio> t = {{
        {QStringLiteral("CADASTRO DE FORNECEDORES"),
         QStringLiteral("Deseja adicionar todo o cadastro de Fornecedor com o status "),
         {QStringLiteral("CODIGO")},
         {"CODIGO", "CPF_CNPJ", "NOME", "REF", "STATUS"}},
        {QStringLiteral("CADASTRO DE CONTRATOS"),
         QStringLiteral("Deseja adicionar todo o cadastro de Contratos com o status "),
         {QStringLiteral("CODIGO")},
         {"CODIGO", "OBJETO", "VALCON", "REENVIO", "STATUS"}},
        {QStringLiteral("CADASTRO DE CONVÊNIOS"),
         QStringLiteral("Deseja adicionar todo o cadastro de Convênios com o status "),
         {QStringLiteral("CONVENIO")},
         {QStringLiteral("CONVENIO"), QStringLiteral("ESPECIFICAÇÃO"), QStringLiteral("VALOR"),
          QStringLiteral("REENVIO"), QStringLiteral("STATUS")}},
        {QStringLiteral("CÓDIGOS DE APLICAÇÃO"),
         QStringLiteral("Deseja adicionar todo o cadastro de Código de Aplicação com o status "),
         {QStringLiteral("GRUPO"), QStringLiteral("CODIGO")},
         {"GRUPO", "NOME_GRUPO", "CODIGO", "NOME_CODIGO", "STATUS"}},
        {QStringLiteral("DOMÍCILIO BANCÁRIO"),
         QStringLiteral("Deseja adicionar todo o cadastro das Contas Bancárias com o status "),
         {QStringLiteral("CONTA")},
         {"CONTA", "RECUR", "BALCO_TCE", "TITCO", "STATUS"}},
        {QStringLiteral("HISTÓRICO DE EMPENHOS"),
         QStringLiteral("Deseja adicionar todo o cadastro de Histórico de Empenho com o status "),
         {QStringLiteral("PKEMP")},
         {"EMPENHO", "PKEMP", "TPEM", "HISTORICO", "DATA", "VALOR", "STATUS"}},
        {QStringLiteral("ADITAMENTOS DE CONTRATO"),
         QStringLiteral("Deseja adicionar todo o cadastro de Aditamento de Contratos com o status "),
         {QStringLiteral("CONTRATO"), QStringLiteral("DTLAN")},
         {"CONTRATO", "DTLAN", "DESCRICAO", "VALOR", "REENVIO", "STATUS"}},
        {QStringLiteral("ADITAMENTOS DE CONVÊNIO"),
         QStringLiteral("Deseja adicionar todo o cadastro de Aditamento de Convênios com o status "),
         {QStringLiteral("CONVENIO"), QStringLiteral("DTLAN")},
         {"CONVENIO", "DTLAN", "DESCRICAO", "VALOR", "REENVIO", "STATUS"}},
    }};
    return t;
}

bool tipoValido(int tipo) { return tipo >= 0 && tipo < kTiposReenvio; }

// Unaccented form of the status. An index other than 0 or 1, such as a choice not made, gives an
// empty text, which marcaTodos and marcaRegistro refuse.
QString statusReenvio(int indice) {
    if (indice == 0) return QStringLiteral("INCLUSAO");
    if (indice == 1) return QStringLiteral("ALTERACAO");
    return {};
}

// Accented counterpart of statusReenvio for the same index; the two must keep the same numbering.
QString textoStatusReenvio(int indice) {
    if (indice == 0) return QStringLiteral("INCLUSÃO");
    if (indice == 1) return QStringLiteral("ALTERAÇÃO");
    return {};
}

// Unpadded text, so March is "3", matching the comparison in temReenvio. Anything outside 1 to 12
// gives an empty text, which the marking functions treat as no month.
QString mesReenvio(int mes) { return mes >= 1 && mes <= 12 ? QString::number(mes) : QString(); }

// Only prepares the statement and its single parameter; nothing is executed here. An unknown type
// gives an empty query.
ConsultaReenvio listaReenvio(int tipo, int mes) {
    if (!tipoValido(tipo)) return {};
    return {QString::fromLatin1(definicao(tipo).lista), {mesReenvio(mes)}};
}

QString textoContagemReenvio(int n) {
    if (n == 0) return QStringLiteral("Nenhum Registro Selecionado pra Reenvio");
    if (n == 1) return QStringLiteral("1 Registro Selecionado para Reenvio");
    return QString::number(n) + QStringLiteral(" Registros Selecionados para Reenvio");
}

// Succeeds completely or leaves chave empty, so a partial key can never be bound. For type 6 the
// texts "12" and "05/03/2014" become a text and a date; a missing date fails on the count, an
// unreadable one in converte.
bool chaveReenvio(int tipo, const QStringList& textos, db::Params& chave) {
    chave.clear();
    if (!tipoValido(tipo)) return false;
    const auto& tipos = definicao(tipo).chave;
    if (textos.size() != qsizetype(tipos.size())) return false;
    for (size_t i = 0; i < tipos.size(); ++i) {
        db::Value v;
        if (!converte(tipos[i], textos[qsizetype(i)], v)) {
            chave.clear();
            return false;
        }
        chave.push_back(v);
    }
    return true;
}

// Overwrites marks already present, including those of another month, because the condition does
// not look at REENVIO and a row holds only one month. A refused argument returns 0 without running
// a statement.
std::int64_t marcaTodos(db::Connection& cn, int tipo, int mes, const QString& status) {
    if (!tipoValido(tipo) || mesReenvio(mes).isEmpty() || status.isEmpty()) return 0;
    const Definicao& d = definicao(tipo);
    return db::exec(cn, atualiza(d, QString::fromLatin1(d.todos)), {mesReenvio(mes), status});
}

// Expects chave from chaveReenvio for the same type. The key values are appended after month and
// status to match the order of marks in atualiza.
std::int64_t marcaRegistro(db::Connection& cn, int tipo, int mes, const QString& status, const db::Params& chave) {
    if (!tipoValido(tipo) || mesReenvio(mes).isEmpty() || status.isEmpty()) return 0;
    const Definicao& d = definicao(tipo);
    db::Params p{mesReenvio(mes), status};
    p.insert(p.end(), chave.begin(), chave.end());
    return db::exec(cn, atualiza(d, QString::fromLatin1(d.condicaoChave)), p);
}

// Takes no month: the row loses its mark whichever month it carries.
std::int64_t removeRegistro(db::Connection& cn, int tipo, const db::Params& chave) {
    if (!tipoValido(tipo)) return 0;
    const Definicao& d = definicao(tipo);
    return db::exec(cn, limpa(d, QString::fromLatin1(d.condicaoChave)), chave);
}

// Clears the marks of every month, not just the one being listed. For commitments this also covers
// rows that the marking condition would leave out, since their removal condition is empty; only
// the suppliers' statement is limited to rows that carry a mark.
std::int64_t removeTodos(db::Connection& cn, int tipo) {
    if (!tipoValido(tipo)) return 0;
    const Definicao& d = definicao(tipo);
    return db::exec(cn, limpa(d, QString::fromLatin1(d.limpaTodos)), {});
}

}  // namespace zovran::cadastros
