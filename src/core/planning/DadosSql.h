#pragma once
// SQL pieces the planning loaders share (internal to the Dados*.cpp files).
#include "platform/db/Row.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zovran::planning::sql {

// A date parameter; a null date binds NULL (comparisons with it select nothing).
db::Value data(const QDate& d);
// An integer column that may be null.
std::optional<int> inteiro(const db::Field& f);
// "The item whose <chave> is <coluna> is excluded as of ?": an 'EX' row of the alteration table
// under a law dated on or before the parameter.
QString excluido(const QString& tabela, const QString& chave, const QString& coluna);
// "<alias>.PPA = 'S'" or "<alias>.LDO = 'S'"; throws std::invalid_argument for any other module.
QString colunaDocumento(const QString& alias, const QString& modulo);

}  // namespace zovran::planning::sql
