#pragma once
// A measurement under a second is repeated and its median counts: single runs of a few tens of
// milliseconds vary from run to run by more than a target's margin. The runs go on until the
// median is known to within 10 % (its spread, below) or a cap is reached.
#include <QString>
#include <functional>
#include <vector>

namespace zovran::bench {

inline constexpr double kCurta = 1.0;           // seconds: a shorter measurement is repeated
inline constexpr int kMinimoVezes = 5;          // runs of a repeated measurement, at least
inline constexpr int kMaximoVezes = 41;         // and at most
inline constexpr double kDispersaoAlvo = 0.10;  // the spread the runs go on for

// The seconds of a measurement's runs.
class Serie {
public:
    void soma(double segundos) { valores_.push_back(segundos); }
    int vezes() const { return int(valores_.size()); }
    double mediana() const;
    // The width of the median's 95 % confidence interval over the median. The interval is
    // distribution-free: the order statistics around the median that enclose it with that
    // confidence. It narrows as the runs grow, so it says how far apart the medians of two sets of
    // runs may fall (a single run's: 1).
    double dispersao() const;
    // " (median of N runs, spread S %)"; empty for a single run.
    QString texto() const;

private:
    std::vector<double> valores_;
};

// --quick proves that the measurements run, not their figures: from this call on, a repeated
// measurement runs kMinimoVezes times and no more (the measurement's child calls it).
void repeticoesRapidas();

// Runs one run of a measurement (vez, which adds to the series and returns false when it failed),
// once; when any series' first run took under kCurta seconds, again until every series has at
// least `minimo` runs and a spread under kDispersaoAlvo, or kMaximoVezes runs (after
// repeticoesRapidas: `minimo` runs); otherwise until it has `minimoLongas` runs (after
// repeticoesRapidas: one). False when a run failed.
bool repete(const std::function<bool()>& vez, const std::vector<const Serie*>& series, int minimo = kMinimoVezes,
            int minimoLongas = 1);

}  // namespace zovran::bench
