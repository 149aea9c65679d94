// The data of the LDO files: the fiscal targets and debts (from their tables, or from the PPA/LDO
// module's data files when a table is empty), the laws of the updated file and its first day.
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"
#include "core/planning/Ldo.h"

#include "platform/datapacket/DataPacket.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace zovran::planning {

const QString ARQUIVO_LDO_METAS = QStringLiteral("LDOMETAS.XML");
const QString ARQUIVO_LDO_DIVIDAS = QStringLiteral("LDOZOVRAN.XML");

// Tells a code that is absent (nothing) from one whose amount is zero.
std::optional<Decimal> ValoresLdo::valor(int codigo) const {
    const auto it = porCodigo.constFind(codigo);
    if (it == porCodigo.constEnd()) return std::nullopt;
    return *it;
}

namespace {

// The whole number a key field holds; nothing for a null or for anything else.
std::optional<int> chaveInteira(const datapacket::Value& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
        // Checked before narrowing, since a larger value would otherwise turn into a different
        // key.
        if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
        return int(*n);
    }
    if (const auto* s = std::get_if<QString>(&v)) return text::tryStrToInt(s->trimmed());
    if (const auto* d = std::get_if<double>(&v)) {
        // Accepts 12.0 as 12 and refuses 12.5; the bound of 2.0e9 lies inside the range of int, so
        // the conversion below is always defined.
        if (!std::isfinite(*d) || *d != std::floor(*d) || std::fabs(*d) > 2.0e9) return std::nullopt;
        return int(*d);
    }
    if (const auto* x = std::get_if<Decimal>(&v)) {
        // Dropping the decimals changes a value with a fraction, such as 7.50, which then fails
        // the comparison.
        const Decimal inteiro = x->rescaled(0);
        if (inteiro != *x) return std::nullopt;
        const std::int64_t u = inteiro.units();
        if (u < std::numeric_limits<int>::min() || u > std::numeric_limits<int>::max()) return std::nullopt;
        return int(u);
    }
    return std::nullopt;
}

// An amount as the dataset's currency reading gives it (four decimals); a null is zero.
Decimal valorMonetario(const datapacket::Value& v, const QString& arquivo, const QString& coluna) {
    if (datapacket::isNull(v)) return Decimal();
    // Only a finer scale is reduced to four decimals; an amount with fewer keeps its own scale.
    if (const auto* x = std::get_if<Decimal>(&v)) return x->scale() > 4 ? x->rescaled(4) : *x;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return Decimal::fromInt(*n);
    if (const auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d))
            throw datapacket::PacketError(arquivo + QStringLiteral(": valor inválido em ") + coluna);
        return Decimal::fromDouble(*d, 4);
    }
    if (const auto* s = std::get_if<QString>(&v)) {
        const auto lido = Decimal::tryParse(s->trimmed());
        // Unreadable text stops the load, whereas an unreadable key only makes its row be skipped.
        if (!lido) throw datapacket::PacketError(arquivo + QStringLiteral(": valor inválido em ") + coluna);
        return lido->scale() > 4 ? lido->rescaled(4) : *lido;
    }
    throw datapacket::PacketError(arquivo + QStringLiteral(": Field '") + coluna +
                                  QStringLiteral("' is not of the expected type"));
}

// The amounts of a table keyed by an integer column, first row of each key; linhas: how many rows
// the table gave (rows with a null key count: the table is not empty).
QHash<int, Decimal> leTabela(db::Transaction& tx, const QString& consulta, int& linhas) {
    QHash<int, Decimal> r;
    linhas = 0;
    db::forEachRow(tx, consulta, {}, [&](const db::Row& row) {
        // Counted before the null test, because carrega decides by this number, and not by the
        // size of the hash, whether to turn to the file.
        ++linhas;
        if (row.value(0).isNull()) return;
        // Columns are read by position: the query must select the key first and the amount second.
        const int chave = row.value(0).toInt();
        if (!r.contains(chave)) r.insert(chave, row.value(1).isNull() ? Decimal() : row.value(1).toDecimal());
    });
    return r;
}

// The table wins as soon as it has one row, even if no row has a usable key; table and file are
// never mixed. With neither, the result has no codes and origem keeps its initial value.
ValoresLdo carrega(db::Transaction& tx, const QString& consulta, const QString& pastaDados, const QString& arquivo,
                   const QString& chave, const QString& valor) {
    ValoresLdo v;
    int linhas = 0;
    v.porCodigo = leTabela(tx, consulta, linhas);
    if (linhas > 0) {
        v.origem = ValoresLdo::Origem::Tabela;
        return v;
    }
    // Nothing is put between the two parts, so pastaDados must end with its separator.
    const QString caminho = pastaDados + arquivo;
    // A missing file is a normal case here, while leArquivoLdo throws for it; a file that exists
    // but cannot be read still ends in an exception.
    if (!QFileInfo(caminho).isFile()) return v;
    v.origem = ValoresLdo::Origem::Arquivo;
    v.porCodigo = leArquivoLdo(caminho, chave, valor);
    return v;
}

}  // namespace

// Reads the whole dataset, then keeps the first row of each key, as leTabela does for a table. It
// can be called without carrega, so it tests for the file itself.
QHash<int, Decimal> leArquivoLdo(const QString& caminho, const QString& chave, const QString& valor) {
    const QFileInfo info(caminho);
    if (!info.isFile())
        throw datapacket::PacketError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(caminho));
    // Tested before loading, so an oversized file is never read into memory.
    if (info.size() > kTamanhoMaximoArquivoLdo)
        throw datapacket::PacketError(QStringLiteral("%1: o arquivo tem %2 bytes, mais do que os %3 aceitos")
                                          .arg(caminho)
                                          .arg(info.size())
                                          .arg(kTamanhoMaximoArquivoLdo));
    const datapacket::Table t = datapacket::loadFromFile(caminho);
    // Both columns are required up front, so a dataset with no rows but the wrong fields is
    // refused too.
    for (const QString& c : {chave, valor})
        if (!t.hasField(c))
            throw datapacket::PacketError(caminho + QStringLiteral(": Field '") + c + QStringLiteral("' not found"));
    QHash<int, Decimal> r;
    for (int row = 0; row < t.rowCount(); ++row) {
        const std::optional<int> k = chaveInteira(t.value(row, chave));
        // The skip comes before the amount is read: a bad amount in a row without a whole key, or
        // in a repeated one, raises no error.
        if (!k || r.contains(*k)) continue;
        r.insert(*k, valorMonetario(t.value(row, valor), caminho, valor));
    }
    return r;
}

ValoresLdo CARREGA_METAS_FISCAIS_LDO(db::Transaction& tx, const QString& pastaDados) {
    // The column names serve twice, in the query and as the field names looked up in the file, so
    // both sources must agree on them.
    return carrega(tx, QStringLiteral("SELECT COD, VCRRA FROM LDO_META ORDER BY COD"), pastaDados, ARQUIVO_LDO_METAS,
                   QStringLiteral("COD"), QStringLiteral("VCRRA"));
}

ValoresLdo CARREGA_DIVIDAS_LDO(db::Transaction& tx, const QString& pastaDados) {
    return carrega(tx, QStringLiteral("SELECT CODIGO, VALOR FROM LDO_ZOVRAN ORDER BY CODIGO"), pastaDados,
                   ARQUIVO_LDO_DIVIDAS, QStringLiteral("CODIGO"), QStringLiteral("VALOR"));
}

// The dates limit only the 'ALT' laws, with both ends included; the 'LDO' laws come whatever their
// date.
std::vector<LeiLdo> CARREGA_LEIS_LDO(db::Transaction& tx, const QDate& inicio, const QDate& fim) {
    // The union drops rows that are equal in every column, as the union of whole rows does; its
    // order is the laws' codes.
    const QString q = QStringLiteral(
        "SELECT CODLEI, MODULO, LEI, DTLEI, CODIGO FROM PPA_CADASTRO "
        "WHERE MODULO = 'ALT' AND DTINIALT >= ? AND DTINIALT <= ? "
        "UNION "
        "SELECT CODLEI, MODULO, LEI, DTLEI, CODIGO FROM PPA_CADASTRO WHERE MODULO = 'LDO' "
        "ORDER BY 1");
    std::vector<LeiLdo> leis;
    db::forEachRow(tx, q, {sql::data(inicio), sql::data(fim)}, [&](const db::Row& r) {
        LeiLdo l;
        l.CODLEI = r["CODLEI"].toInt();
        l.MODULO = r["MODULO"].toTrimmed();
        l.LEI = r["LEI"].toString();
        // A null date leaves DTLEI at its initial value.
        if (!r["DTLEI"].isNull()) l.DTLEI = r["DTLEI"].toDate();
        l.CODIGO = r["CODIGO"].toString();
        leis.push_back(std::move(l));
    });
    return leis;
}

// Gives the period's own first day except for mes "04", where the start of validity of the LDO
// with the lowest CODLEI replaces it. The month is compared as text, so "4" does not match.
QDate inicioQuadrimestreLdo(db::Transaction& tx, const QString& mes, const QString& ano) {
    const Periodo p = PERIODO_QUADRIMESTRE(mes, ano);
    if (mes != QLatin1String("04")) return p.inicio;
    const auto ldo = db::query(tx, QStringLiteral("SELECT FIRST 1 VIGINI FROM PPA_CADASTRO WHERE MODULO = 'LDO' "
                                                  "ORDER BY CODLEI"));
    // Without an LDO, or with one whose VIGINI is null, the period's first day stands.
    if (ldo.empty() || ldo.front()["VIGINI"].isNull()) return p.inicio;
    return ldo.front()["VIGINI"].toDate();
}

// Joins the number taken from lei to the year of data, not to any year written in lei. A date in
// 2024 ends the text in "/2024", and an invalid date in "/1899".
QString numeroLeiAtualizada(const QString& lei, const QDate& data) {
    const int ano = data.isValid() ? data.year() : 1899;
    // The year is padded with zeros to four digits, so 987 would give "0987".
    return SOMENTE_DIGITOS_INICIAL(lei) + u'/' + QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'));
}

}  // namespace zovran::planning
