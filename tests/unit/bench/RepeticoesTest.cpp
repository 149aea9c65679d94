// The benchmark's rule for short measurements: the median of repeated runs, and how many runs it
// takes before the median is known to within the spread it asks for.
#include "Repeticoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zovran::bench;

namespace {

Serie serieDe(const std::vector<double>& valores) {
    Serie s;
    for (double v : valores) s.soma(v);
    return s;
}

TEST(Serie, MedianAndTheWidthOfItsInterval) {
    struct Caso {
        std::vector<double> valores;
        double mediana;
        double dispersao;
    };
    const Caso casos[] = {
        {{0.2}, 0.2, 1.0},                                  // one run says nothing of the next
        {{0.3, 0.1}, 0.2, 1.0},                             // an even count: the mean of the middle two
        {{5, 1, 4, 2, 3}, 3, 4.0 / 3},                      // five runs: the interval spans all of them
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6, 8.0 / 6},  // eleven: the 2nd to the 10th
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.9}, 0.1, 0.0},  // one outlier is outvoted
    };
    for (const Caso& c : casos) {
        const Serie s = serieDe(c.valores);
        EXPECT_DOUBLE_EQ(s.mediana(), c.mediana) << c.valores.size() << " runs";
        EXPECT_NEAR(s.dispersao(), c.dispersao, 1e-12) << c.valores.size() << " runs";
    }
    EXPECT_EQ(Serie().mediana(), 0);
    EXPECT_TRUE(serieDe({0.2}).texto().isEmpty());
    EXPECT_EQ(serieDe({5, 1, 4, 2, 3}).texto(), QStringLiteral(" (median of 5 runs, spread 133 %)"));
}

// A scripted measurement: run k takes tempos[k], then the last one ever after or, cyclic, the
// times over again.
struct Roteiro {
    std::vector<double> tempos;
    bool ciclico = false;
    Serie serie;
    int vezes = 0;
    int falha = -1;
    bool operator()() {
        if (vezes == falha) return false;
        const size_t k = size_t(vezes);
        serie.soma(tempos[ciclico ? k % tempos.size() : std::min(k, tempos.size() - 1)]);
        ++vezes;
        return true;
    }
};

TEST(Repete, RunsUntilTheMedianIsKnownToTenPerCent) {
    struct Caso {
        const char* nome;
        std::vector<double> tempos;
        bool ciclico;
        int vezes;
    };
    const Caso casos[] = {
        {"a run of a second or more is not repeated", {1.5, 0.1}, false, 1},
        {"steady short runs: the minimum of five", {0.1}, false, kMinimoVezes},
        {"within 10 % after five", {0.100, 0.104, 0.102, 0.101, 0.103}, false, kMinimoVezes},
        {"one slow run among the first five: outvoted at eleven", {0.1, 0.5, 0.1}, false, 11},
        {"runs that never settle: the cap", {0.1, 0.2}, true, kMaximoVezes},
    };
    for (const Caso& c : casos) {
        Roteiro r{c.tempos, c.ciclico};
        EXPECT_TRUE(repete([&] { return r(); }, {&r.serie})) << c.nome;
        EXPECT_EQ(r.vezes, c.vezes) << c.nome;
    }
}

TEST(Repete, EverySeriesMustSettleAndAFailedRunEndsIt) {
    // The floor is steady, the measured run is not: both go on until the unsteady one settles.
    Roteiro run{{0.1, 0.5, 0.1}}, piso{{0.05}};
    EXPECT_TRUE(repete(
        [&] {
            piso();
            return run();
        },
        {&run.serie, &piso.serie}));
    EXPECT_EQ(run.vezes, 11);
    EXPECT_EQ(piso.vezes, 11);

    // A measurement's own minimum (a planning file: five) holds even when one run was enough.
    Roteiro minimo{{0.2}};
    EXPECT_TRUE(repete([&] { return minimo(); }, {&minimo.serie}, 7));
    EXPECT_EQ(minimo.vezes, 7);

    Roteiro falha{{0.1, 0.2}, true};
    falha.falha = 3;
    EXPECT_FALSE(repete([&] { return falha(); }, {&falha.serie}));
    EXPECT_EQ(falha.vezes, 3);
    Roteiro primeira{{0.1}};
    primeira.falha = 0;
    EXPECT_FALSE(repete([&] { return primeira(); }, {&primeira.serie}));
    EXPECT_EQ(primeira.serie.vezes(), 0);
}

}  // namespace
