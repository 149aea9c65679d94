#pragma once
// The value a read of a column gives once a bound value has been stored in it, for a caller that
// keeps what it wrote instead of reading it back; the column as a statement of the connection
// describes it (text in the connection's character set). Only the conversions whose result is
// certain are made: a text of code page 1252 or a whole number into a CHAR or VARCHAR read in a
// single-byte character set (trailing blanks beyond the column's length dropped, as the engine
// drops them; a CHAR filled with blanks to its length, as it is read); a whole number, or a text
// that is one, into an integer column; a Decimal of no more places, or a whole number, into a
// NUMERIC/DECIMAL (the column's places); a date into a DATE; a null anywhere. Anything else gives
// none: the engine converts it its own way (or refuses it), and only a read tells.
#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

#include <QStringList>
#include <optional>

namespace zovran::db {

std::optional<Value> storedForm(const Column& column, const Value& value);

// The columns of a table that a row stored without them gets a value in all the same: a default
// (the column's or its domain's) or a computed value. The names as the table's metadata keeps them.
QStringList columnsFilledByTheTable(Transaction& tx, const QString& table);

}  // namespace zovran::db
