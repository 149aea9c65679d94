// The texts of one load, numbered once.
#include "core/planning/DicionarioTextos.h"

#include <algorithm>
#include <numeric>

namespace zovran::planning {

// Numbers texts from 0 in order of arrival and links each to the number of its form without
// trailing spaces. The texts and those links sit in two parallel vectors indexed by number, which
// must grow together.
QString semBrancos(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return n == s.size() ? s : s.left(n);
}

int DicionarioTextos::numero(const QString& t) {
    if (const auto it = numeros_.constFind(t); it != numeros_.cend()) return *it;
    const QString curto = planning::semBrancos(t);
    // The text without its blanks is numbered first (it has none to strip: it is its own).
    const int semBrancos = curto.size() == t.size() ? int(textos_.size()) : numero(curto);
    // Taken after the recursion, which may itself have added a text. In an empty dictionary "AB "
    // first stores "AB" as 0, then itself as 1, and both link to 0.
    const int n = int(textos_.size());
    numeros_.insert(t, n);
    textos_.push_back(t);
    semBrancos_.push_back(semBrancos);
    return n;
}

int DicionarioTextos::numero(const db::Field& f) { return f.isNull() ? kNulo : numero(f.toString()); }

const QString& DicionarioTextos::texto(int n) const {
    static const QString nulo;
    return n == kNulo ? nulo : textos_[size_t(n)];
}

std::vector<int> DicionarioTextos::ordem() const {
    std::vector<int> porTexto(textos_.size());
    std::iota(porTexto.begin(), porTexto.end(), 0);
    std::sort(porTexto.begin(), porTexto.end(),
              [this](int l, int r) { return textos_[size_t(l)] < textos_[size_t(r)]; });
    // Inverts the sorted list: for "C", "A", "B" porTexto is {1, 2, 0} and posicao becomes {2, 0,
    // 1}.
    std::vector<int> posicao(textos_.size());
    for (size_t k = 0; k < porTexto.size(); ++k) posicao[size_t(porTexto[k])] = int(k);
    return posicao;
}

std::vector<QString> DicionarioTextos::textos() && {
    numeros_ = QHash<QString, int>();
    semBrancos_ = std::vector<int>();
    return std::move(textos_);
}

}  // namespace zovran::planning
