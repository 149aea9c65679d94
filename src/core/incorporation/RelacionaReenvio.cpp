/*
 * Builds the SQL behind the choosing, listing and marking of staged rows. One constant table pairs
 * each register caption with its staging table, so the item lists, the index lookup and the name
 * check cannot drift apart. The functions that take a table name pass it through that check before
 * it is joined into SQL text, since an identifier cannot be bound as a parameter. The queries only
 * read; marking opens its own transaction and commits it when one row was hit.
 */
#include "core/incorporation/RelacionaReenvio.h"

#include "core/incorporation/ReenvioEntidade.h"
#include "platform/db/Statement.h"

#include <stdexcept>

namespace zovran::incorporation {

namespace {

struct Tipo {
    const char* item;
    const char* tabela;
};

// The order is the item index: item 2 is "CADASTRO DE CONTRATOS" and gives
// QVL_CAD_CONTRATOINICIAL. Moving an entry moves its caption and table together.
constexpr Tipo kTipos[] = {
    {"CADASTRO DE FORNECEDORES", "QVL_CAD_FORNECEDOR"},   {"CADASTRO DE INSCRIÇÃO GENÉRICA", "QVL_CAD_GENERICA"},
    {"CADASTRO DE CONTRATOS", "QVL_CAD_CONTRATOINICIAL"}, {"CADASTRO DE CONVÊNIOS", "QVL_CAD_CONVENIOINICIAL"},
    {"CÓDIGOS DE APLICAÇÃO", "QVL_CAD_APLICACAO"},        {"DOMÍCILIO BANCÁRIO", "QVL_CAD_BANCARIO"},
    {"HISTÓRICO DE EMPENHOS", "QVL_CAD_HISTORICO"},       {"ADITAMENTOS DE CONTRATO", "QVL_CAD_ADCONTRATO"},
    {"ADITAMENTOS DE CONVÊNIO", "QVL_CAD_ADCONVENIO"},
};

// Returns its argument so that the check can sit inside the SQL expression; an empty name, as
// tabelaTipoReenvio(-1) gives, throws before any statement runs.
const QString& exigeTabela(const QString& tabela) {
    if (!tabelaReenvioValida(tabela))
        throw std::invalid_argument("not a staging table of registers: " + tabela.toStdString());
    return tabela;
}

}  // namespace

const QStringList& itensTipoReenvio() {
    static const QStringList itens = [] {
        QStringList l;
        for (const Tipo& t : kTipos) l << QString::fromUtf8(t.item);
        return l;
    }();
    return itens;
}

QString tabelaTipoReenvio(int tipo) {
    if (tipo < 0 || tipo >= int(std::size(kTipos))) return {};
    return QLatin1String(kTipos[tipo].tabela);
}

bool tabelaReenvioValida(const QString& tabela) {
    for (const Tipo& t : kTipos)
        if (tabela == QLatin1String(t.tabela)) return true;
    return false;
}

const QStringList& itensMesSelecao() {
    // The re-send window's twelve months, then the closing month's own word.
    static const QStringList itens = itensMesReenvio().mid(0, 12) << QStringLiteral("Encerramento");
    return itens;
}

std::vector<db::Row> registrosMarcados(db::Connection& cn, const QString& tabela, const QString& mes) {
    return db::query(cn,
                     QStringLiteral("SELECT * FROM ") + exigeTabela(tabela) +
                         QStringLiteral(" WHERE REENVIO = ? ORDER BY EXERC, MES"),
                     {mes});
}

// The names are trimmed because localizaRegistros compares them exactly with the column it is
// given.
QStringList camposPesquisa(db::Connection& cn, const QString& tabela) {
    QStringList campos;
    for (const db::Row& r :
         db::query(cn,
                   QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NOMECAMPO FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$RELATION_NAME = ? AND TRIM(RDB$FIELD_NAME) NOT IN "
                                  "('REENVIO', 'MES', 'EXERC', 'ENTIDADE_ZOVRAN', 'OPERACAO') ORDER BY 1"),
                   {exigeTabela(tabela)}))
        campos << r["NOMECAMPO"].toTrimmed();
    return campos;
}

std::vector<db::Row> localizaRegistros(db::Connection& cn, const QString& tabela, const QString& campo,
                                       const QString& texto) {
    const QString de = QStringLiteral("SELECT * FROM ") + exigeTabela(tabela);
    const QString ordem = QStringLiteral(" ORDER BY EXERC, MES");
    // Tested before the column check, so a blank text lists the whole table whatever column is
    // named.
    if (campo.isEmpty() || texto.trimmed().isEmpty()) return db::query(cn, de + ordem);
    // The excluded columns are refused too: searching by MES throws although the table has it.
    if (!camposPesquisa(cn, tabela).contains(campo))
        throw std::invalid_argument("not a search column of " + tabela.toStdString() + ": " + campo.toStdString());
    // The column is one of the catalogue's, quoted as an identifier; the text is bound.
    const QString coluna = u'"' + campo + u'"';
    // The cast keeps the pattern from taking the column's own length, which the two added "%"
    // could exceed. The text is not escaped, so "%" and "_" typed in it act as wildcards.
    return db::query(cn,
                     de + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" LIKE CAST(? AS VARCHAR(2000))") + ordem,
                     {u'%' + texto + u'%'});
}

bool marcaReenvio(db::Connection& cn, const QString& tabela, int codigo, const QString& mes) {
    db::Transaction tx(cn);
    // An empty month is bound as NULL, which takes the row out of every month's list.
    const db::Value valor = mes.isEmpty() ? db::Value() : db::Value(mes);
    const std::int64_t n = db::exec(
        tx, QStringLiteral("UPDATE ") + exigeTabela(tabela) + QStringLiteral(" SET REENVIO = ? WHERE CODIGO = ?"),
        {valor, codigo});
    if (n != 1) return false;  // the transaction rolls back: nothing changed
    tx.commit();
    return true;
}

}  // namespace zovran::incorporation
