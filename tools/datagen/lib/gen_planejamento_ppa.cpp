#include "gen_planejamento_ppa.h"

#include "platform/db/Statement.h"

namespace zovran::datagen {

namespace {

// The plan's heading numbers the court's map knows (59 the deduction), then three it does not.
constexpr int kRubricas[] = {2,  6,  9,  14, 15, 16, 17, 39, 45, 49, 50, 51, 58, 59, 68, 69,
                             70, 71, 72, 73, 74, 75, 76, 78, 79, 80, 81, 82, 1,  3,  60};
constexpr int kForaDoMapa = 3;

Decimal reais(Rng& rng, int lo, int hi) { return Decimal(std::int64_t(rng.entre(lo, hi)) * 100 + rng.entre(0, 99), 2); }

}  // namespace

int geraReceitasPpa(db::Connection& cn, const OpcoesPlanejamento& op) {
    Rng rng(op.semente ^ 0x7070617265636569ULL);
    db::Transaction tx(cn);
    db::Statement cadrec(tx, "INSERT INTO PPA_CADREC (CODIGO, DESCRICAO, NIVEL) VALUES (?, ?, ?)");
    db::Statement receita(tx,
                          "INSERT INTO PPA_RECEITA (ID, CODIGO, ADM, TIPO, ANO1, ANO2, ANO3, ANO4) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const int n = int(std::size(kRubricas));
    // More revenue lines with the scale of the plan: one per heading and administration, and
    // one more per heading for every twenty programs.
    const int porRubrica = 2 + op.programas / 20;
    int id = 0;
    for (int k = 0; k < n; ++k) {
        const QString codigo = QString::number(kRubricas[k]);
        cadrec.execute({codigo, QStringLiteral("RUBRICA ") + codigo, k < n - kForaDoMapa ? 1 : 2});
        for (int j = 0; j < porRubrica; ++j) {
            // One estimate in fifty is negative; one in ten is not an estimate row ('P').
            const int sinal = rng.chance(2) ? -1 : 1;
            const Decimal base = reais(rng, 1000, 5000000);
            receita.execute({++id, codigo, j % 2 == 0 ? "D" : "I", rng.chance(10) ? "P" : "C", sinal < 0 ? -base : base,
                             reais(rng, 1000, 5000000), reais(rng, 1000, 5000000),
                             rng.chance(5) ? db::Value() : db::Value(reais(rng, 1000, 5000000))});
        }
    }
    tx.commit();
    return id;
}

}  // namespace zovran::datagen
