#pragma once
// The client-dataset data packet in its XML form, and the small in-memory table it carries.
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA><FIELDS>
//       <FIELD attrname="ARQUIVO" fieldtype="string" WIDTH="255"/>
//       <FIELD attrname="DATAHORA" fieldtype="dateTime"/>
//     </FIELDS><PARAMS/></METADATA>
//     <ROWDATA><ROW ARQUIVO="C:\x.xml" DATAHORA="20150612T14:30:05000"/></ROWDATA>
//   </DATAPACKET>
//
// Value forms inside ROW attributes: string and memo as the text itself; boolean "TRUE"/"FALSE";
// integers in decimal; date "yyyyMMdd"; time "hh:mm:sszzz"; date-time "yyyyMMddThh:mm:sszzz";
// currency (r8 SUBTYPE="Money") and float (r8) with a decimal point; binary blobs in base64.
// A null value is an absent attribute. Field names are matched without regard to case, as the
// platform's datasets do.
//
// Reading goes through the hardened XML parse (no DTD, no entities, no network; a document with a
// DOCTYPE is refused). A packet without an encoding declaration that is not valid UTF-8 is read as
// Windows-1252, the form single-byte programs write it in. A packet that still carries a change
// log is read as its current content: rows flagged deleted are dropped and a row flagged modified
// overlays the row it follows.
#include "platform/text/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace zovran::datapacket {

// A packet that cannot be read (not XML, not a data packet, unknown field type, bad value), a file
// that cannot be read or written, or a misuse of a table (unknown field, wrong value kind).
class PacketError : public std::runtime_error {
public:
    explicit PacketError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

enum class FieldType {
    String,    // "string", WIDTH
    Boolean,   // "boolean"
    Integer,   // "i4" (also read: "i2", "i1", "ui1", "ui2", "ui4")
    Int64,     // "i8"
    Date,      // "date"
    Time,      // "time"
    DateTime,  // "dateTime"
    Currency,  // "r8" SUBTYPE="Money", held as a Decimal
    Float,     // "r8"
    Memo,      // "bin.hex" SUBTYPE="Text"
    Blob,      // "bin.hex" SUBTYPE="Binary" (base64)
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int width = 0;  // String: the declared width
    bool required = false;
};

// A field's value; std::monostate is null.
using Value = std::variant<std::monostate, QString, bool, std::int64_t, QDate, QTime, QDateTime, zovran::Decimal,
                           double, QByteArray>;

inline bool isNull(const Value& v) { return v.index() == 0; }

class Table {
public:
    Table() = default;
    explicit Table(QList<FieldDef> fields);

    // Replaces the field definitions and empties the table (filter cleared).
    void define(QList<FieldDef> fields);
    const QList<FieldDef>& fields() const { return fields_; }
    // Index of a field (case-insensitive), -1 when missing.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // All rows, in order, whatever the filter.
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // Removes every row; keeps the fields and the filter.
    void clearRows();

    // Appends a row of nulls; returns its index.
    int append();

    // Typed access by field name. Unknown fields and values of the wrong kind throw PacketError.
    const Value& value(int row, const QString& field) const;
    void setValue(int row, const QString& field, Value v);
    bool isNull(int row, const QString& field) const { return datapacket::isNull(value(row, field)); }
    // Text of a string/memo field; other kinds in their packet form; null gives empty text.
    QString text(int row, const QString& field) const;
    bool boolean(int row, const QString& field) const;          // null: false
    std::int64_t integer(int row, const QString& field) const;  // null: 0
    QDateTime dateTime(int row, const QString& field) const;    // null: invalid
    QDate date(int row, const QString& field) const;
    zovran::Decimal decimal(int row, const QString& field) const;
    QByteArray bytes(int row, const QString& field) const;

    // Rows whose field equals the value exactly (same kind and value), in order.
    std::vector<int> rowsWhere(const QString& field, const Value& v) const;
    // Removes those rows; returns how many.
    int removeWhere(const QString& field, const Value& v);

    // A filter on one field's exact value; rows() then lists only the rows that pass.
    void setFilter(const QString& field, const Value& v);
    void clearFilter();
    bool filtered() const { return filterField_ >= 0; }
    std::vector<int> rows() const;

private:
    int requireField(const QString& name) const;
    void checkKind(int field, const Value& v) const;
    void checkRow(int row) const;

    QList<FieldDef> fields_;
    std::vector<std::vector<Value>> rows_;
    int filterField_ = -1;
    Value filterValue_;
};

// The packet's XML text of a table: every row, in order, no change log.
QByteArray write(const Table& table);
// Reads a packet. Throws PacketError.
Table read(const QByteArray& xml);

// Files. saveToFile writes a temporary file beside the target and renames it over the target, so a
// failed save leaves the previous file whole. Both throw PacketError.
Table loadFromFile(const QString& path);
void saveToFile(const Table& table, const QString& path);

// The packet form of a value of a field type, and back (for tests and diagnostics).
QString formatValue(FieldType type, const Value& v);
Value parseValue(FieldType type, const QString& text);  // throws PacketError
QString fieldTypeName(FieldType type);

}  // namespace zovran::datapacket
