/*
 * Keeps typed rows in memory and converts them to and from DATAPACKET XML. A cell is a Value whose
 * kind must fit its field's type; kindFits decides that both when a cell is stored and when it is
 * formatted. Reading parses the document, defines the table from its FIELD elements and only then
 * fills rows through parseValue and setValue; writing walks the same fields and rows through
 * formatValue. The file functions wrap these two with opening, saving and error texts that name
 * the path. Bad names, kinds, rows and values are reported as PacketError.
 */
#include "platform/datapacket/DataPacket.h"

#include "platform/datapacket/PacketXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <libxml/tree.h>

#include <cmath>
#include <limits>

namespace zovran::datapacket {

namespace {

// Goes by the position of the alternative inside Value, so reordering or inserting a type in that
// variant means renumbering these cases.
const char* kindName(const Value& v) {
    switch (v.index()) {
        case 0:
            return "null";
        case 1:
            return "text";
        case 2:
            return "boolean";
        case 3:
            return "integer";
        case 4:
            return "date";
        case 5:
            return "time";
        case 6:
            return "date-time";
        case 7:
            return "decimal";
        case 8:
            return "float";
        default:
            return "bytes";
    }
}

// Null fits every type. Otherwise the match is exact, with no widening: an integer is refused by a
// Currency field and a plain date by a DateTime field. The std::get calls in formatValue rely on
// this strictness.
bool kindFits(FieldType type, const Value& v) {
    if (datapacket::isNull(v)) return true;
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            return std::holds_alternative<QString>(v);
        case FieldType::Boolean:
            return std::holds_alternative<bool>(v);
        case FieldType::Integer:
        case FieldType::Int64:
            return std::holds_alternative<std::int64_t>(v);
        case FieldType::Date:
            return std::holds_alternative<QDate>(v);
        case FieldType::Time:
            return std::holds_alternative<QTime>(v);
        case FieldType::DateTime:
            return std::holds_alternative<QDateTime>(v);
        case FieldType::Currency:
            return std::holds_alternative<zovran::Decimal>(v);
        case FieldType::Float:
            return std::holds_alternative<double>(v);
        case FieldType::Blob:
            return std::holds_alternative<QByteArray>(v);
    }
    return false;
}

// Values of different kinds are never equal, so integer 1 does not match decimal 1. Two nulls are
// equal, which lets searches and the filter pick out empty cells.
bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* d = std::get_if<zovran::Decimal>(&a)) return *d == std::get<zovran::Decimal>(b);
    return a == b;
}

// XML 1.0 cannot carry control characters other than tab, LF and CR, even as references.
QString escapeAttribute(const QString& s) {
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            // Tab, LF and CR go out as references because an XML parser turns the literal
            // characters into spaces inside an attribute value, and a multi-line memo would come
            // back on one line.
            case '\t':
                out += QLatin1String("&#9;");
                break;
            case '\n':
                out += QLatin1String("&#10;");
                break;
            case '\r':
                out += QLatin1String("&#13;");
                break;
            default:
                // The character is dropped and the rest of the text kept. Surrogate halves pass
                // through one by one, so a pair stays whole.
                if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) break;
                out += c;
        }
    }
    return out;
}

// Names are compared without regard to case and the first match wins. An absent attribute and an
// empty one both come back as empty text; callers that must tell them apart ask hasAttr first.
QString attr(xmlNodePtr node, const char* name) {
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (qstricmp(reinterpret_cast<const char*>(a->name), name) == 0) {
            // libxml2 allocates this string for the caller, so it is copied into the QString
            // before being freed.
            xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
            QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
            xmlFree(v);
            return s;
        }
    }
    return {};
}

bool hasAttr(xmlNodePtr node, const char* name) {
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (qstricmp(reinterpret_cast<const char*>(a->name), name) == 0) return true;
    return false;
}

// Accepts a null node, so a document without a root simply fails the name test. The element check
// skips the text nodes that line breaks between elements produce.
bool named(xmlNodePtr node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && qstricmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only. A null parent gives null, so lookups can be nested and tested
// once at the end.
xmlNodePtr child(xmlNodePtr parent, const char* name) {
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
        if (named(c, name)) return c;
    return nullptr;
}

// Several packet types collapse into one field type, so a table may be written back with another
// type name: i2 and ui4 both become Integer, which is written as i4. An unknown type stops the
// read instead of passing as text.
FieldType typeFromPacket(const QString& fieldtype, const QString& subtype) {
    const QString t = fieldtype.toLower();
    const QString st = subtype.toLower();
    if (t == "string" || t == "string.uni") return FieldType::String;
    if (t == "boolean") return FieldType::Boolean;
    if (t == "i4" || t == "i2" || t == "i1" || t == "ui1" || t == "ui2" || t == "ui4") return FieldType::Integer;
    if (t == "i8") return FieldType::Int64;
    if (t == "date") return FieldType::Date;
    if (t == "time") return FieldType::Time;
    if (t == "datetime" || t == "sqldatetime") return FieldType::DateTime;
    // Must come before the plain r8 test: r8 with subtype Money is Currency, r8 with any other
    // subtype or none is Float.
    if (t == "r8" && st == "money") return FieldType::Currency;
    if (t == "r8") return FieldType::Float;
    if (t == "fixed" || t == "fixedfmt" || t == "bcd") return FieldType::Currency;
    if (t == "bin.hex") {
        if (st == "text" || st == "widetext" || st == "formatted") return FieldType::Memo;
        return FieldType::Blob;
    }
    throw PacketError(QStringLiteral("Tipo de campo desconhecido no pacote: \"%1\"").arg(fieldtype));
}

}  // namespace

// Not reversible by itself: Currency and Float share r8, Memo and Blob share bin.hex. The SUBTYPE
// that write adds is what lets typeFromPacket separate them again.
QString fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::String:
            return QStringLiteral("string");
        case FieldType::Boolean:
            return QStringLiteral("boolean");
        case FieldType::Integer:
            return QStringLiteral("i4");
        case FieldType::Int64:
            return QStringLiteral("i8");
        case FieldType::Date:
            return QStringLiteral("date");
        case FieldType::Time:
            return QStringLiteral("time");
        case FieldType::DateTime:
            return QStringLiteral("dateTime");
        case FieldType::Currency:
        case FieldType::Float:
            return QStringLiteral("r8");
        case FieldType::Memo:
        case FieldType::Blob:
            return QStringLiteral("bin.hex");
    }
    return {};
}

// Null gives empty text, just as an empty string does, so a caller that needs the difference must
// test for null first. The kind check ahead of the switch keeps every std::get below from
// throwing.
QString formatValue(FieldType type, const Value& v) {
    if (datapacket::isNull(v)) return {};
    if (!kindFits(type, v))
        throw PacketError(QStringLiteral("Valor do tipo %1 não cabe num campo %2")
                              .arg(QLatin1String(kindName(v)), fieldTypeName(type)));
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            return std::get<QString>(v);
        case FieldType::Boolean:
            return std::get<bool>(v) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Integer:
        case FieldType::Int64:
            return QString::number(std::get<std::int64_t>(v));
        case FieldType::Date:
            return std::get<QDate>(v).toString(QStringLiteral("yyyyMMdd"));
        case FieldType::Time:
            // Milliseconds follow the seconds with no separator: 14:05:09.007 becomes
            // "14:05:09007". parseValue takes the first eight characters as the clock time and the
            // rest as milliseconds.
            return std::get<QTime>(v).toString(QStringLiteral("hh:mm:sszzz"));
        case FieldType::DateTime: {
            const QDateTime& dt = std::get<QDateTime>(v);
            return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') +
                   dt.time().toString(QStringLiteral("hh:mm:sszzz"));
        }
        case FieldType::Currency:
            return std::get<zovran::Decimal>(v).toString();
        case FieldType::Float:
            // 17 significant digits are enough for any double to read back as the same number.
            return QString::number(std::get<double>(v), 'g', 17);
        case FieldType::Blob:
            return QString::fromLatin1(std::get<QByteArray>(v).toBase64());
    }
    return {};
}

// The counterpart of formatValue. Text is kept exactly as given, blanks included, while the other
// types except Blob are trimmed first. Empty text does not mean null here: it is an error for
// numbers, booleans and dates, and midnight for a Time.
Value parseValue(FieldType type, const QString& text) {
    auto bad = [&]() {
        return PacketError(QStringLiteral("Valor inválido para um campo %1: \"%2\"").arg(fieldTypeName(type), text));
    };
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            return text;
        case FieldType::Boolean: {
            const QString t = text.trimmed().toUpper();
            if (t == "TRUE" || t == "1") return true;
            if (t == "FALSE" || t == "0") return false;
            throw bad();
        }
        case FieldType::Integer:
        case FieldType::Int64: {
            bool ok = false;
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (!ok) throw bad();
            return std::int64_t(n);
        }
        case FieldType::Date: {
            const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
            if (!d.isValid()) throw bad();
            return d;
        }
        case FieldType::Time:
        case FieldType::DateTime: {
            QString t = text.trimmed();
            QDate d(1899, 12, 30);
            if (type == FieldType::DateTime) {
                // A DateTime sheds its date part and then shares the clock parsing with Time.
                // "20240131T14:05:09" leaves "14:05:09"; "20240131" alone leaves nothing and so
                // means midnight.
                const int sep = t.indexOf(QLatin1Char('T'));
                d = QDate::fromString(sep < 0 ? t : t.left(sep), QStringLiteral("yyyyMMdd"));
                if (!d.isValid()) throw bad();
                t = sep < 0 ? QString() : t.mid(sep + 1);
            }
            QTime tm(0, 0);
            if (!t.isEmpty()) {
                // "hh:mm:ss" optionally followed by the milliseconds, with or without a separator.
                if (t.size() < 8) throw bad();
                tm = QTime::fromString(t.left(8), QStringLiteral("hh:mm:ss"));
                if (!tm.isValid()) throw bad();
                QString ms = t.mid(8);
                if (ms.startsWith(QLatin1Char('.')) || ms.startsWith(QLatin1Char(','))) ms = ms.mid(1);
                if (!ms.isEmpty()) {
                    bool ok = false;
                    // The digits are read as a fraction of a second, so they are padded on the
                    // right: ".5" becomes "500", half a second, while "007" stays 7 ms. Digits
                    // past the third are cut, not rounded.
                    const int n = ms.left(3).leftJustified(3, QLatin1Char('0')).toInt(&ok);
                    if (!ok) throw bad();
                    tm = tm.addMSecs(n);
                }
            }
            if (type == FieldType::Time) return tm;
            return QDateTime(d, tm);
        }
        case FieldType::Currency: {
            // The decimal reading comes first so that ordinary amounts never pass through binary
            // floating point.
            auto dec = zovran::Decimal::tryParse(text.trimmed());
            if (!dec) {
                // Exponent forms written by a floating-point writer.
                bool ok = false;
                const double dv = text.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(dv)) throw bad();
                return zovran::Decimal::fromDouble(dv, 4);
            }
            return *dec;
        }
        case FieldType::Float: {
            bool ok = false;
            const double dv = text.trimmed().toDouble(&ok);
            if (!ok) throw bad();
            return dv;
        }
        case FieldType::Blob: {
            // With this option one stray character rejects the whole value; the default would skip
            // it and return altered bytes.
            auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!r) throw bad();
            return r.decoded;
        }
    }
    throw bad();
}

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(QList<FieldDef> fields) { define(std::move(fields)); }

namespace {
// A field's name is the name of its ROW attribute: it must be an XML name, and not the change-log
// marker.
bool nomeValido(const QString& name) {
    // RowState is reserved because read takes that attribute as the row's change flags; a field of
    // that name would be mistaken for them.
    if (name.isEmpty() || name.compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0) return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = c.isLetter() || c == QLatin1Char('_');
        const bool other = c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
        // Digits, hyphen and dot are allowed only after the first character: "A1" passes, "1A"
        // does not. write puts names into the XML unescaped and depends on this check.
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}
}  // namespace

// Every check runs before anything is assigned, so a refused list leaves the table as it was.
// Names differing only in case count as repeated, since fieldIndex could never reach the second
// one.
void Table::define(QList<FieldDef> fields) {
    for (const FieldDef& f : fields)
        if (!nomeValido(f.name)) throw PacketError(QStringLiteral("Nome de campo inválido: \"%1\"").arg(f.name));
    for (int i = 0; i < fields.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (fields[i].name.compare(fields[j].name, Qt::CaseInsensitive) == 0)
                throw PacketError(QStringLiteral("Campo repetido: %1").arg(fields[i].name));
    fields_ = std::move(fields);
    // Old rows have one cell per old field and the filter holds a field position, so neither may
    // outlive the old definition.
    rows_.clear();
    clearFilter();
}

int Table::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Table::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw PacketError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

void Table::checkKind(int field, const Value& v) const {
    if (!kindFits(fields_[field].type, v))
        throw PacketError(
            QStringLiteral("Valor do tipo %1 não cabe no campo %2 (%3)")
                .arg(QLatin1String(kindName(v)), fields_[field].name, fieldTypeName(fields_[field].type)));
}

void Table::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) throw PacketError(QStringLiteral("Linha %1 fora da tabela").arg(row));
}

void Table::clearRows() { rows_.clear(); }

int Table::append() {
    // The new row gets one null cell per field. Its index holds until rows are removed.
    rows_.emplace_back(fields_.size());
    return rowCount() - 1;
}

// Row numbers count all rows, whatever the filter. The reference points into the row itself, so do
// not keep it across clearRows, removeWhere or define.
const Value& Table::value(int row, const QString& field) const {
    const int f = requireField(field);
    checkRow(row);
    return rows_[row][f];
}

// All checks come before the assignment, so a refused value leaves the cell unchanged.
void Table::setValue(int row, const QString& field, Value v) {
    const int f = requireField(field);
    checkRow(row);
    checkKind(f, v);
    rows_[row][f] = std::move(v);
}

QString Table::text(int row, const QString& field) const {
    const int f = requireField(field);
    checkRow(row);
    return formatValue(fields_[f].type, rows_[row][f]);
}

// Like the typed readers below, gives a neutral value for null, here false. Use value() where an
// empty cell must be told from a stored false or zero.
bool Table::boolean(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return false;
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

std::int64_t Table::integer(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return 0;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

QDateTime Table::dateTime(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return {};
    if (const auto* dt = std::get_if<QDateTime>(&v)) return *dt;
    // A plain date is widened to midnight of that day; date() does the reverse and drops the time.
    if (const auto* d = std::get_if<QDate>(&v)) return QDateTime(*d, QTime(0, 0));
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

QDate Table::date(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return {};
    if (const auto* d = std::get_if<QDate>(&v)) return *d;
    if (const auto* dt = std::get_if<QDateTime>(&v)) return dt->date();
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

// Integers are converted, but a Float cell throws, so a binary fraction never turns into an amount
// unnoticed.
zovran::Decimal Table::decimal(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return {};
    if (const auto* d = std::get_if<zovran::Decimal>(&v)) return *d;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return zovran::Decimal::fromInt(*n);
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

QByteArray Table::bytes(int row, const QString& field) const {
    const Value& v = value(row, field);
    if (datapacket::isNull(v)) return {};
    if (const auto* b = std::get_if<QByteArray>(&v)) return *b;
    // Text cells are given as UTF-8 bytes.
    if (const auto* s = std::get_if<QString>(&v)) return s->toUtf8();
    throw PacketError(QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

// Searches all rows, ignoring the filter, and returns their indexes in ascending order.
std::vector<int> Table::rowsWhere(const QString& field, const Value& v) const {
    const int f = requireField(field);
    std::vector<int> out;
    for (int r = 0; r < rowCount(); ++r)
        if (sameValue(rows_[r][f], v)) out.push_back(r);
    return out;
}

// Later rows move up, so row indexes obtained before the call no longer hold. The value must not
// be a reference to a cell of this table, because rows are moved while it is still being compared.
int Table::removeWhere(const QString& field, const Value& v) {
    const int f = requireField(field);
    const auto before = rows_.size();
    std::erase_if(rows_, [&](const std::vector<Value>& row) { return sameValue(row[f], v); });
    return int(before - rows_.size());
}

// Replaces the previous filter, and only rows() obeys it; searches, removal and write still see
// every row. An unknown field throws before anything changes, leaving the old filter in force.
void Table::setFilter(const QString& field, const Value& v) {
    filterField_ = requireField(field);
    filterValue_ = v;
}

void Table::clearFilter() {
    // The position, not the value, marks the absence of a filter, since a null value is itself a
    // usable filter that selects empty cells.
    filterField_ = -1;
    filterValue_ = Value{};
}

std::vector<int> Table::rows() const {
    std::vector<int> out;
    for (int r = 0; r < rowCount(); ++r)
        if (filterField_ < 0 || sameValue(rows_[r][filterField_], filterValue_)) out.push_back(r);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing

QByteArray write(const Table& table) {
    // Writes every row, filtered out or not. The text is encoded as UTF-8 at the end, matching the
    // declaration on its first line.
    QString out;
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    out += QLatin1String("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (const FieldDef& f : table.fields()) {
        out += QLatin1String("<FIELD attrname=\"") + escapeAttribute(f.name) + QLatin1String("\" fieldtype=\"") +
               fieldTypeName(f.type) + QLatin1Char('"');
        if (f.required) out += QLatin1String(" required=\"true\"");
        if (f.type == FieldType::Currency) out += QLatin1String(" SUBTYPE=\"Money\"");
        if (f.type == FieldType::Memo) out += QLatin1String(" SUBTYPE=\"Text\"");
        if (f.type == FieldType::Blob) out += QLatin1String(" SUBTYPE=\"Binary\"");
        if (f.type == FieldType::String)
            out += QLatin1String(" WIDTH=\"") + QString::number(f.width) + QLatin1Char('"');
        out += QLatin1String("/>");
    }
    out += QLatin1String("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (int r = 0; r < table.rowCount(); ++r) {
        out += QLatin1String("<ROW");
        for (const FieldDef& f : table.fields()) {
            const Value& v = table.value(r, f.name);
            // A null cell is written as no attribute at all and an empty string as an empty
            // attribute; read uses that to restore the difference.
            if (isNull(v)) continue;
            out += QLatin1Char(' ') + f.name + QLatin1String("=\"") + escapeAttribute(formatValue(f.type, v)) +
                   QLatin1Char('"');
        }
        out += QLatin1String("/>");
    }
    out += QLatin1String("</ROWDATA></DATAPACKET>\r\n");
    return out.toUtf8();
}

// ---------------------------------------------------------------------------------------------
// Reading

Table read(const QByteArray& xml) {
    // The document owns every node used below, so it must live until the last row is read. It is
    // also released when an error is thrown midway.
    XmlDocPtr doc = parsePacketXml(xml);
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!named(root, "DATAPACKET"))
        throw PacketError(QStringLiteral("O arquivo não é um pacote de dados (DATAPACKET)"));
    xmlNodePtr fieldsNode = child(child(root, "METADATA"), "FIELDS");
    if (!fieldsNode) throw PacketError(QStringLiteral("Pacote de dados sem METADATA/FIELDS"));

    QList<FieldDef> defs;
    for (xmlNodePtr f = fieldsNode->children; f; f = f->next) {
        if (!named(f, "FIELD")) continue;
        FieldDef def;
        def.name = attr(f, "attrname");
        if (def.name.isEmpty()) throw PacketError(QStringLiteral("Campo sem nome no pacote de dados"));
        def.type = typeFromPacket(attr(f, "fieldtype"), attr(f, "SUBTYPE"));
        // A missing or non-numeric WIDTH gives 0.
        def.width = attr(f, "WIDTH").toInt();
        def.required = attr(f, "required").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        defs.push_back(def);
    }
    // The constructor applies the checks of define, so an invalid or repeated field name in the
    // packet stops the read here.
    Table table(defs);

    xmlNodePtr rowData = child(root, "ROWDATA");
    int lastKept = -1;
    // A packet without ROWDATA gives a table with fields and no rows.
    for (xmlNodePtr r = rowData ? rowData->children : nullptr; r; r = r->next) {
        if (!named(r, "ROW")) continue;
        const int state = hasAttr(r, "RowState") ? attr(r, "RowState").toInt() : 0;
        if (state & 2) continue;  // deleted in the change log
        // Bit 8 lays the ROW over the last row kept instead of adding one. After a ROW with A="1"
        // B="2", a ROW with RowState="8" B="3" leaves a single row with A 1 and B 3. With no row
        // kept yet it is appended as usual. State 10 (8 + 2) never gets here, because bit 2 has
        // already skipped it.
        const bool overlay = (state & 8) && lastKept >= 0;
        const int row = overlay ? lastKept : table.append();
        for (const FieldDef& def : defs) {
            const QByteArray name = def.name.toUtf8();
            // An absent attribute leaves the cell alone: null in a new row, the earlier value in
            // an overlaid one. Parsing its empty text instead would throw for a number.
            if (!hasAttr(r, name.constData())) continue;
            table.setValue(row, def.name, parseValue(def.type, attr(r, name.constData())));
        }
        lastKept = row;
    }
    return table;
}

Table loadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PacketError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    const QByteArray data = f.readAll();
    try {
        return read(data);
    } catch (const PacketError& e) {
        // read knows only the bytes, so the path is added to its message here.
        throw PacketError(path + QLatin1String(": ") + e.text());
    }
}

void saveToFile(const Table& table, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit. If formatting
    // or writing fails, the object is destroyed uncommitted and the previous file stays as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw PacketError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
    const QByteArray data = write(table);
    // The order matters: a short write ends the test before commit can put an incomplete file in
    // place.
    if (f.write(data) != data.size() || !f.commit())
        throw PacketError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

}  // namespace zovran::datapacket
