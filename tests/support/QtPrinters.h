/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup when it prints a failed
 * assertion, so each one stands in the namespace of the type it takes.
 */
#pragma once
// Readable GoogleTest output for Qt and data-access values.
#include "platform/db/Value.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
// The size is the whole array's but the hex stops at 64 bytes: 100 bytes print as bytes(100) and
// 128 digits.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "bytes(" << b.size() << ") " << b.left(64).toHex().toStdString();
}
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE

namespace zovran {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
namespace db {
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << "Value(" << int(v.kind()) << ", " << v.toString().toStdString() << ')';
}
}  // namespace db
}  // namespace zovran
