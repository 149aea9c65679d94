#pragma once
// An account that a contas-correntes stage adds to the generated chart, with its synthetic parents,
// each inserted into CONPLA_TCE only where it is missing.
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>

namespace zovran::datagen {

// The levels of an account under the mask 9.9.9.99.99.99: its first 1, 2, 3, 5 and 7 digits
// zero-filled, then the account.
inline QStringList niveisDaMascara(const QString& b) {
    return {b.left(1) + QString(8, u'0'), b.left(2) + QString(7, u'0'), b.left(3) + QString(6, u'0'),
            b.left(5) + QString(4, u'0'), b.left(7) + QString(2, u'0'), b};
}

struct NovaConta {
    QStringList niveis;  // the parents from the class down (N1...), the analytic account last
    QString dc;          // nature, of the parents too
    QString especific;   // the analytic account's detail kinds ("(28)"); empty: none
    int tag = 0;         // the analytic account's TAG; with one, the accounts are written as the chart
                         // generator writes its own: the class in GRUPO on every level and
                         // DETALHA_14 "S" on the analytic account
};

inline void criaConta(db::Transaction& tx, const NovaConta& c) {
    const QStringList& niveis = c.niveis;
    db::Statement conta(tx,
                        "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, TAG, "
                        "ESPECIFIC, DETALHA_14) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM RDB$DATABASE "
                        "WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE WHERE BALCO = ?)");
    const auto se = [](bool sim, const db::Value& v) { return sim ? v : db::Value(); };
    for (qsizetype k = 0; k < niveis.size(); ++k) {
        const bool analitica = k == niveis.size() - 1;
        db::Params p{niveis[k], QStringLiteral("CONTA %1").arg(niveis[k]), c.dc,
                     analitica ? QStringLiteral("A") : QStringLiteral("S"), se(c.tag != 0, niveis[k].left(1))};
        for (qsizetype n = 0; n < niveis.size(); ++n) p.push_back(se(n <= k, niveis[n]));
        p.push_back(se(analitica && c.tag != 0, c.tag));
        p.push_back(se(analitica && !c.especific.isEmpty(), c.especific));
        p.push_back(se(analitica && c.tag != 0, QStringLiteral("S")));
        p.push_back(niveis[k]);
        conta.bindAll(p);
        conta.execute();
    }
}

}  // namespace zovran::datagen
