/*
 * Builds and runs the statements that set, clear and list re-send marks for four registers, all
 * driven by the descriptor table in cadastros(). A selected list row goes through chaveDaLinha()
 * to chave(), which returns the bound key values, and these go to marca() or desmarca(). Both
 * compare the number of values with the register's key columns before composing an UPDATE from
 * atribui() and onde(). Between calls nothing is kept but constant tables.
 */
#include "core/planning/Marcas.h"

#include <array>

namespace zovran::planning {
namespace {

struct Cadastro {
    const char* item;          // the type combo's text
    const char* tabela;        // the register's table
    QStringList chaves;        // its key columns
    // Differs from chaves only for acts, where the list query returns NUMERO under the alias
    // LEGISLACAO.
    QStringList colunasLista;  // the list's key columns, in the order of chaves
    bool comStatus;            // TIPOREENVIO beside REENVIO
    bool chaveTexto;           // text key columns (goals: the integer CODMETA)
    // Has to end in a blank, because marcados() appends ordem directly behind it.
    const char* lista;         // the marked records, without the order
    const char* ordem;
    const char* pergunta;  // before marking every record; %1 the status text
};

// The position of a row is the numeric value of its TipoCadastro, so a new or moved row must keep
// step with the enum, kTiposCadastro and the array in colunasMarcados().
const std::array<Cadastro, kTiposCadastro>& cadastros() {
    static const std::array<Cadastro, kTiposCadastro> t{{
        {"CADASTRO DE PROGRAMAS",
         "TABPROGRAMA",
         {"PROGRAMA"},
         {"PROGRAMA"},
         true,
         true,
         "SELECT distinct A.PROGRAMA, A.NOME, A.TIPOREENVIO AS STATUS FROM TABPROGRAMA A INNER JOIN PPA_PROGRAMA B "
         "ON B.PROGRAMA = A.PROGRAMA WHERE A.REENVIO = 'S' ",
         "ORDER BY A.PROGRAMA",
         "Deseja adicionar todo o cadastro de Programas com o status %1?"},
        {"CADASTRO DE AÇÕES",
         "TABPROJATIV",
         {"PROJATIV"},
         {"PROJATIV"},
         true,
         true,
         "SELECT distinct A.PROJATIV, A.NOME, A.TIPOREENVIO AS STATUS FROM TABPROJATIV A INNER JOIN PPA_ACOES B "
         "ON B.PROJATIV = A.PROJATIV WHERE A.REENVIO = 'S' ",
         "ORDER BY A.PROJATIV",
         "Deseja adicionar todo o cadastro de Ações com o status %1?"},
        {"CADASTRO DE LEGISLAÇÃO",
         "LEGIS_ZOVRAN",
         {"NUMERO", "ANO", "TIPO"},
         {"LEGISLACAO", "ANO", "TIPO"},
         true,
         true,
         "SELECT A.NUMERO AS LEGISLACAO, a.ANO, A.TIPO, A.DTPUBL, A.DTVIGE, A.TIPOREENVIO AS STATUS FROM LEGIS_ZOVRAN "
         "A "
         "WHERE A.REENVIO = 'S' ",
         "ORDER BY A.NUMERO, A.ANO, A.TIPO",
         "Deseja adicionar todo o cadastro de Legislação com o status %1?"},
        {"CADASTRO DE INDICADORES",
         "PPA_METAS",
         {"CODMETA"},
         {"CODMETA"},
         false,
         false,
         "SELECT A.CODMETA, B.PROGRAMA, A.DESCRICAO, A.UNIDADE FROM PPA_METAS A INNER JOIN PPA_PROGRAMA B "
         "ON B.CODPROG = A.CODPROG WHERE A.REENVIO = 'S' ",
         "ORDER BY A.CODMETA",
         "Deseja adicionar todo o cadastro de Indicadores?"},
    }};
    return t;
}

// A value outside the enum makes at() throw instead of reading past the table.
const Cadastro& de(TipoCadastro tipo) { return cadastros().at(size_t(tipo)); }

// One marker per key column, in the order of chaves, which is also the order in which chave()
// yields the values. Acts get three conditions joined by AND.
QString onde(const Cadastro& c) {
    QStringList partes;
    // A text key is bound wider than its column: a key longer than the column names no record
    // instead of raising a truncation.
    for (const QString& k : c.chaves)
        partes << k + (c.chaveTexto ? QStringLiteral(" = CAST(? AS VARCHAR(1000))") : QStringLiteral(" = ?"));
    return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

// The result has no WHERE, so alone it reaches the whole table; the single-record calls must
// append onde(). Marking a register with a status adds one marker, and it comes before those of
// the key. Unmarking writes NULL to both columns and needs no value of its own.
QString atribui(const Cadastro& c, bool marcar) {
    QString s = QStringLiteral("UPDATE ") + QLatin1String(c.tabela) + QStringLiteral(" SET REENVIO = ");
    s += marcar ? QStringLiteral("'S'") : QStringLiteral("NULL");
    if (c.comStatus) s += marcar ? QStringLiteral(", TIPOREENVIO = ?") : QStringLiteral(", TIPOREENVIO = NULL");
    return s;
}

}  // namespace

QStringList itensTipoCadastro() {
    QStringList l;
    for (const Cadastro& c : cadastros()) l << QString::fromUtf8(c.item);
    return l;
}

QStringList itensStatusReenvio() { return {QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO")}; }

// Every index but 1 gives "I", a negative one included.
QString letraStatus(int status) { return status == 1 ? QStringLiteral("A") : QStringLiteral("I"); }

// These names have to match the column names and aliases of lista in cadastros(); STATUS, for
// example, is the alias of TIPOREENVIO.
QStringList colunasMarcados(TipoCadastro tipo) {
    static const std::array<QStringList, kTiposCadastro> colunas{{
        {"PROGRAMA", "NOME", "STATUS"},
        {"PROJATIV", "NOME", "STATUS"},
        {"LEGISLACAO", "ANO", "TIPO", "DTPUBL", "DTVIGE", "STATUS"},
        {"CODMETA", "PROGRAMA", "DESCRICAO", "UNIDADE"},
    }};
    return colunas.at(size_t(tipo));
}

std::vector<db::Row> marcados(db::Connection& cn, TipoCadastro tipo) {
    const Cadastro& c = de(tipo);
    return db::query(cn, QString::fromUtf8(c.lista) + QLatin1String(c.ordem));
}

QString textoMarcados(int n) {
    if (n == 0) return QStringLiteral("Nenhum Registro Selecionado pra Reenvio");
    if (n == 1) return QStringLiteral("1 Registro Selecionado para Reenvio");
    return QString::number(n) + QStringLiteral(" Registros Selecionados para Reenvio");
}

// An empty result means that the key is unusable: a wrong number of values, a blank part, or a
// goal code that is no integer. marca() and desmarca() then change nothing and return 0.
db::Params chave(TipoCadastro tipo, const QStringList& valores) {
    const Cadastro& c = de(tipo);
    if (valores.size() != c.chaves.size()) return {};
    db::Params p;
    for (const QString& v : valores) {
        if (v.trimmed().isEmpty()) return {};
        // " 12 " is bound as the integer 12 and "12a" refuses the key. The other registers bind
        // their text untrimmed.
        if (tipo == TipoCadastro::Indicadores) {
            bool ok = false;
            const int codigo = v.trimmed().toInt(&ok);
            if (!ok) return {};
            p.emplace_back(codigo);
        } else {
            p.emplace_back(v);
        }
    }
    return p;
}

db::Params chaveDaLinha(TipoCadastro tipo, const db::Row& linha) {
    QStringList valores;
    for (const QString& coluna : de(tipo).colunasLista) valores << linha[coluna].toString();
    return chave(tipo, valores);
}

QString perguntaMarcaTodos(TipoCadastro tipo, const QString& textoStatus) {
    QString p = QString::fromUtf8(de(tipo).pergunta);
    // The goals' question has no %1, and calling arg() on it would only raise a Qt warning.
    return p.contains(QLatin1String("%1")) ? p.arg(textoStatus) : p;
}

std::int64_t marca(db::Connection& cn, TipoCadastro tipo, const db::Params& chave, const QString& letra) {
    const Cadastro& c = de(tipo);
    // Without this check an empty key would leave the markers of the WHERE without values.
    if (chave.size() != size_t(c.chaves.size())) return 0;
    db::Params p;
    // The status goes first because SET stands before WHERE: an act binds letra, NUMERO, ANO,
    // TIPO.
    if (c.comStatus) p.emplace_back(letra);
    p.insert(p.end(), chave.begin(), chave.end());
    return db::exec(cn, atribui(c, true) + onde(c), p);
}

std::int64_t marcaTodos(db::Connection& cn, TipoCadastro tipo, const QString& letra) {
    const Cadastro& c = de(tipo);
    // For goals letra is ignored, as their statement has no marker.
    return db::exec(cn, atribui(c, true), c.comStatus ? db::Params{letra} : db::Params{});
}

std::int64_t desmarca(db::Connection& cn, TipoCadastro tipo, const db::Params& chave) {
    const Cadastro& c = de(tipo);
    if (chave.size() != size_t(c.chaves.size())) return 0;
    return db::exec(cn, atribui(c, false) + onde(c), chave);
}

std::int64_t desmarcaTodos(db::Connection& cn, TipoCadastro tipo) { return db::exec(cn, atribui(de(tipo), false)); }

}  // namespace zovran::planning
