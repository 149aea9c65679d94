#pragma once
// SQL pieces the planning loaders share (internal to the Dados*.cpp files).
#include "core/planning/Dados.h"
#include "platform/db/Row.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace zovran::planning::sql {

// The texts that many rows repeat (codes of programs, functions, actions, kinds) held once: an equal
// text read again shares the string kept the first time, so a large budget holds each code once.
class TextosRepetidos {
public:
    QString operator()(const QString& t);
    // A text column; null stays null.
    std::optional<QString> operator()(const db::Field& f);

private:
    QSet<QString> vistos_;
};

// A date parameter; a null date binds NULL (comparisons with it select nothing).
db::Value data(const QDate& d);
// An integer column that may be null.
std::optional<int> inteiro(const db::Field& f);
// "The item whose <chave> is <coluna> is excluded as of ?": an 'EX' row of the alteration table
// under a law dated on or before the parameter.
QString excluido(const QString& tabela, const QString& chave, const QString& coluna);
// "<alias>.PPA = 'S'" or "<alias>.LDO = 'S'"; throws std::invalid_argument for any other module.
QString colunaDocumento(const QString& alias, const QString& modulo);
// The goals of every program as in force on the limit date: enacted, or included by a law dated up
// to it, not excluded as of it, each plus the sums of its alterations under laws dated up to it.
// fn gets each goal with its program's CODPROG and number, by CODPROG then CODMETA. Two statements.
void metasEmVigor(db::Transaction& tx, const QDate& limite,
                  const std::function<void(int codprog, const QString& programa, LinhaMeta&& meta)>& fn);

}  // namespace zovran::planning::sql
