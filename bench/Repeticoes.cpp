/*
 * Decides how often a measurement runs and reduces its times to a median and a spread. The
 * callback given to repete adds to the same Serie objects that repete reads between runs to see
 * whether to go on.
 */
#include "Repeticoes.h"

#include <algorithm>
#include <cmath>

namespace zovran::bench {

namespace {
bool rapidas = false;
}  // namespace

void repeticoesRapidas() { rapidas = true; }

double Serie::mediana() const {
    if (valores_.empty()) return 0;
    std::vector<double> v = valores_;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Serie::dispersao() const {
    const int n = vezes();
    const double m = mediana();
    // A spread of 1 stands above kDispersaoAlvo, so an undecided series keeps the runs going.
    if (n < 2 || m <= 0) return 1;
    std::vector<double> v = valores_;
    std::sort(v.begin(), v.end());
    // Ranks (1-based) of the interval's ends: n/2 -/+ 1.96 * sqrt(n)/2, the binomial's normal
    // approximation, widened to whole ranks.
    const double meia = 1.96 * std::sqrt(double(n)) / 2;
    // With 5 runs meia is about 2.19, and the clamped ranks 1 and 5 span the whole series; with 41
    // they are 14 and 28.
    const int inferior = std::clamp(int(std::floor(n / 2.0 - meia)), 1, n);
    const int superior = std::clamp(int(std::ceil(n / 2.0 + 1 + meia)), 1, n);
    return (v[size_t(superior - 1)] - v[size_t(inferior - 1)]) / m;
}

QString Serie::texto() const {
    if (vezes() < 2) return {};
    return QStringLiteral(" (median of %1 runs, spread %2 %)").arg(vezes()).arg(dispersao() * 100, 0, 'f', 0);
}

bool repete(const std::function<bool()>& vez, const std::vector<const Serie*>& series, int minimo, int minimoLongas) {
    if (!vez()) return false;
    const bool curta = std::any_of(series.begin(), series.end(),
                                   [](const Serie* s) { return s->vezes() > 0 && s->mediana() < kCurta; });
    // Only the first run decides this; later times don't change the path.
    if (!curta) {
        for (int k = 1; k < (rapidas ? 1 : minimoLongas); ++k)
            if (!vez()) return false;
        return true;
    }
    const auto basta = [&] {
        return std::all_of(series.begin(), series.end(), [&](const Serie* s) {
            return s->vezes() >= minimo && (rapidas || s->dispersao() < kDispersaoAlvo);
        });
    };
    // Reaching the cap still counts as success, however wide the spread.
    for (int k = 1; k < kMaximoVezes && !basta(); ++k)
        if (!vez()) return false;
    return true;
}

}  // namespace zovran::bench
