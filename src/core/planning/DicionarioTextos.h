#pragma once
// The texts of one load, each numbered once: equal texts get the same number, so keys made of
// numbers hash and compare as integers, and a text that many rows repeat is held once.
#include "platform/db/Row.h"

#include <QHash>
#include <QString>
#include <vector>

namespace zovran::planning {

// A text as the database compares it: trailing blanks do not count.
QString semBrancos(const QString& s);

class DicionarioTextos {
public:
    static constexpr int kNulo = -1;  // a null text, apart from the empty one

    // The number of a text as written (a null QString is the empty text); of a text column, where
    // null gives kNulo.
    int numero(const QString& t);
    int numero(const db::Field& f);
    // The number of a text already numbered, as written; kNulo for one never numbered (nothing is
    // added).
    int numeroSeHouver(const QString& t) const { return numeros_.value(t, kNulo); }
    // The number of the same text without trailing blanks; kNulo stays kNulo.
    int semBrancos(int n) const { return n == kNulo ? kNulo : semBrancos_[size_t(n)]; }
    // The text of a number; kNulo reads as the null text.
    const QString& texto(int n) const;
    // The rank of each number in the texts' order: texto(a) < texto(b) exactly when
    // ordem[a] < ordem[b].
    std::vector<int> ordem() const;
    // The texts by number, the numbering itself left behind (for those who keep only the texts).
    std::vector<QString> textos() &&;

private:
    QHash<QString, int> numeros_;
    std::vector<QString> textos_;
    std::vector<int> semBrancos_;
};

}  // namespace zovran::planning
