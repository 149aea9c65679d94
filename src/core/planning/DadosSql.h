#pragma once
// SQL pieces the planning loaders share (internal to the Dados*.cpp files).
#include "core/planning/Dados.h"
#include "platform/db/Row.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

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

// The texts of a load numbered in the order they are first read: an equal text read again gets the
// number it got the first time, so rows and grouping keys hold small integers in place of strings.
// Two numbers are equal exactly when their texts are equal; a null column is kNulo, distinct from
// every text (the empty one too).
class TextosNumerados {
public:
    static constexpr int kNulo = -1;
    int operator()(const QString& t);
    int operator()(const db::Field& f);
    // The number of a text already read, kNulo for one never read (nothing is added).
    int numeroDe(const QString& t) const { return numeros_.value(t, kNulo); }
    const QString& texto(int numero) const { return textos_[size_t(numero)]; }
    size_t quantidade() const { return textos_.size(); }
    // The text, or an empty one for kNulo.
    QString textoOuVazio(int numero) const { return numero == kNulo ? QString() : texto(numero); }
    // Per number, its text's place in ascending text order (QString's order) among the texts read so
    // far: comparing places compares the texts.
    std::vector<int> ordem() const;
    // Releases the lookup by text once no more texts are numbered nor looked up; the texts stay.
    void liberaBusca() { numeros_ = {}; }

private:
    QHash<QString, int> numeros_;
    std::vector<QString> textos_;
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
