/*
 * Turns a closing month and year into period dates, reads the exercise's first day, and supplies
 * the small SQL and value helpers that loaders build their statements with. The dates become bound
 * parameters through `data`, while `excluido` and `colunaDocumento` return condition text to
 * splice into a statement.
 */
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

namespace zovran::planning {

Periodo PERIODO_QUADRIMESTRE(const QString& mes, const QString& ano) {
    Periodo p;
    if (mes.isEmpty() || ano.isEmpty()) return p;
    const int m = text::strToInt(mes);
    const int a = text::strToInt(ano);
    switch (m) {
        case 4:
            p.inicio = QDate(a, 1, 1);
            break;
        case 8:
            p.inicio = QDate(a, 5, 1);
            break;
        case 12:
            p.inicio = QDate(a, 9, 1);
            break;
        default:
            break;
    }
    // Runs for an unlisted month too: "05" of 2021 leaves inicio null but sets fim to 31 May.
    p.fim = QDate(a, m, comum::ULTIMO_DIA_MES(quint16(m), quint16(a)));
    return p;
}

QDate PRIMEIRO_DIA_EXERCICIO(db::Transaction& tx) {
    const db::Value mexer = db::scalar(tx, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
    return QDate(text::strToInt(mexer.toString().trimmed()), 1, 1);
}

namespace sql {

// Returns the copy stored first, so equal texts share one QString buffer instead of each row
// holding its own.
QString TextosRepetidos::operator()(const QString& t) {
    const auto it = vistos_.constFind(t);
    if (it != vistos_.cend()) return *it;
    vistos_.insert(t);
    return t;
}

std::optional<QString> TextosRepetidos::operator()(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return (*this)(f.toString());
}

// An invalid date binds as NULL, and a comparison with NULL matches no row.
db::Value data(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(); }

std::optional<int> inteiro(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.toInt();
}

// The arguments become SQL text, so pass only identifiers; the caller must bind the limit date at
// the fragment's single placeholder.
QString excluido(const QString& tabela, const QString& chave, const QString& coluna) {
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM %1 XA JOIN PPA_CADASTRO XL ON XL.CODLEI = XA.CODLEI "
               "WHERE XA.%2 = %3 AND XA.SITUACAO = 'EX' AND XL.DTINIALT <= ?)")
        .arg(tabela, chave, coluna);
}

QString colunaDocumento(const QString& alias, const QString& modulo) {
    // The document's flag column is one of two names, never the caller's text.
    if (modulo == QLatin1String("PPA")) return alias + QStringLiteral(".PPA = 'S'");
    if (modulo == QLatin1String("LDO")) return alias + QStringLiteral(".LDO = 'S'");
    throw std::invalid_argument("planning module must be CADASTRO, PPA or LDO");
}

}  // namespace sql

}  // namespace zovran::planning
