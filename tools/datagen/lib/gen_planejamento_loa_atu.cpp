/*
 * Completes the expenditure lines in DESDIS and generates the changes made to the budget during
 * the year. Optional lines and decrees go in first, because the alterations then draw on whatever
 * DESDIS and CADDECRETO hold, earlier rows included. Revenue alterations follow, for the lines in
 * RECDIS. One id counter runs through the decrees and both kinds of alteration, and a single
 * transaction covers it all.
 */
#include "gen_planejamento_loa_atu.h"

#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

ResumoLoaAtual geraLoaAtual(db::Connection& cn, const OpcoesLoaAtual& op) {
    ResumoLoaAtual r;
    Rng rng(op.semente ^ 0x6c6f6161747561ULL);
    db::Transaction tx(cn);

    // The classification of the plan's lowest action of the line's unit; the program outside the
    // plan "9999" for a line whose unit has none.
    const QString acao = QStringLiteral(
        "(SELECT FIRST 1 %1 FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG WHERE A.EMPRESA = D.EMPRESA "
        "AND A.PODER = D.PODER AND A.ORGAO = D.ORGAO AND A.UNIDADE = D.UNIDADE ORDER BY A.CODACAO)");
    // Covers the lines of every entity. The PROGRAMA test leaves classified lines as they are; a
    // line whose unit has no action gets 04, 122, 9999 and 2999.
    db::exec(tx,
             QStringLiteral("UPDATE DESDIS D SET FUNCAO = COALESCE(%1, '04'), SUBFUNCAO = COALESCE(%2, '122'), "
                            "PROGRAMA = COALESCE(%3, '9999'), PROJATIV = COALESCE(%4, '2999'), CREDITO = 'OR' "
                            "WHERE D.EXTRA = 'N' AND D.PROGRAMA IS NULL")
                 .arg(acao.arg("A.FUNCAO"), acao.arg("A.SUBFUNCAO"), acao.arg("P.PROGRAMA"), acao.arg("A.PROJATIV")));
    db::exec(tx, "UPDATE PARAMORC SET PERCE = 20 WHERE PERCE IS NULL");
    // The register's kinds of program: "P" continued, "A" not continued.
    db::exec(tx, "UPDATE TABPROGRAMA SET TIPO = 'P' WHERE TIPO = 'C'");

    // Raised before each use, so the first row written takes the constant plus one.
    int id = kPrimeiroIdLoaAtual;
    if (op.dotacoesPorAcao > 0) {
        // Lines of the plan's classifications: an ordinary credit with its amount, one in ten a
        // special credit opened during the year (no initial amount).
        const int base = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM DESDIS").toInt() + 1;
        // Each action owns a block of dotacoesPorAcao numbers, used as both ID and FICHA: with 3,
        // action 5 gets base + 15 to base + 17 and action 6 starts at base + 18. The two IIF tests
        // must stay equal, so that a zero amount goes with 'ES'. Action 5 with N = 0 gets 1000 +
        // 39595 = 40595.
        db::exec(tx,
                 QStringLiteral(
                     "INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, EXTRA, FICHA, FUNCAO, "
                     "SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO) "
                     "SELECT CAST(? AS INTEGER) + A.ID * %1 + K.N, A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE, A.CODLO, "
                     "'339039000', 'N', "
                     "CAST(? AS INTEGER) + A.ID * %1 + K.N, A.FUNCAO, A.SUBFUNCAO, P.PROGRAMA, A.PROJATIV, "
                     "IIF(MOD(A.ID + K.N, 10) = 0, 0, 1000 + MOD(A.ID * 7919 + K.N * 104729, 900000)), "
                     "IIF(MOD(A.ID + K.N, 10) = 0, 'ES', 'OR') "
                     "FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
                     "CROSS JOIN (SELECT 0 AS N FROM RDB$DATABASE%2) K")
                     .arg(op.dotacoesPorAcao)
                     .arg([&] {
                         // RDB$DATABASE has one row, so each SELECT adds one value of N: for 3
                         // lines per action, 1 and 2 join the fixed 0.
                         QString u;
                         for (int k = 1; k < op.dotacoesPorAcao; ++k)
                             u += QStringLiteral(" UNION ALL SELECT %1 FROM RDB$DATABASE").arg(k);
                         return u;
                     }()),
                 {base, base});
    }
    if (op.decretosExtras > 0) {
        db::Statement dec(tx,
                          "INSERT INTO CADDECRETO (ID, LEI, DTLEI, DECRETO, DTLAN, DATAPUB, HISTORICO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int k = 0; k < op.decretosExtras; ++k) {
            // Spreads the decrees evenly: with 12, one every 30 days. The offset stays below 360,
            // which keeps the last date inside the year.
            const QDate d = QDate(op.ano, 1, 2).addDays(k * 360 / op.decretosExtras);
            dec.execute({++id, QString::number(1700 + k % 20), QDate(op.ano, 1, 2), QString::number(5000 + k), d, d,
                         QStringLiteral("CREDITO ADICIONAL %1").arg(5000 + k)});
            ++r.decretos;
        }
    }

    std::vector<int> fichas;
    db::forEachRow(tx, "SELECT FICHA FROM DESDIS WHERE EXTRA = 'N' AND FICHA IS NOT NULL ORDER BY FICHA", {},
                   [&](const db::Row& row) { fichas.push_back(row.value(0).toInt()); });
    // Counts all the lines read, not just those added above.
    r.dotacoes = int(fichas.size());
    struct Decreto {
        QString numero;
        QDate data;
    };
    std::vector<Decreto> decretos;
    db::forEachRow(tx, "SELECT DECRETO, DTLAN FROM CADDECRETO WHERE DECRETO IS NOT NULL ORDER BY ID", {},
                   [&](const db::Row& row) {
                       decretos.push_back({row.value(0).toString(), row.value(1).toDate()});
                   });

    // With no line to draw from, the random index below would have no valid range.
    if (!fichas.empty()) {
        db::Statement alt(
            tx, "INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR, DECRETO, IE, NLANC) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const Decreto& d : decretos) {
            // In fours: a supplement by annulment and the annulled amount on another line, one by
            // revenue excess, one by surplus.
            Decimal v;
            for (int k = 0; k < op.alteracoesPorDecreto; ++k) {
                const int ficha = fichas[size_t(rng.entre(0, int(fichas.size()) - 1))];
                const int tipo = k % 4;
                // Kind 1 reuses the amount drawn for kind 0 with its sign reversed, 1500.00 then
                // -1500.00, so the pair nets to zero; v lives outside the loop for this. Both
                // store IE 1, while kinds 2 and 3 store their own number.
                if (tipo != 1) v = Decimal(std::int64_t(rng.entre(1000, 500000)) * 100 + rng.entre(0, 99), 2);
                // A braced list is evaluated left to right, so NLANC sees the id already raised:
                // after 10 extra decrees the first alteration gets 11.
                alt.execute({++id, ficha, d.data, tipo == 1 ? -v : v, d.numero, tipo <= 1 ? 1 : tipo,
                             id - kPrimeiroIdLoaAtual});
                ++r.alteracoes;
            }
        }
    }
    // The revenue forecast's alterations, one per line and quadrimestre.
    std::vector<int> receitas;
    db::forEachRow(tx, "SELECT FICHA FROM RECDIS WHERE EXTRA = 'N' AND FICHA IS NOT NULL ORDER BY FICHA", {},
                   [&](const db::Row& row) { receitas.push_back(row.value(0).toInt()); });
    db::Statement rec(tx, "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (?, ?, ?, ?)");
    for (int ficha : receitas)
        for (int q = 0; q < 3; ++q) {
            // The month comes out as 3, 7 and 11, one in each quadrimestre. A negative amount
            // lowers the forecast.
            rec.execute({++id, ficha, QDate(op.ano, 4 * q + 3, 20),
                         Decimal(std::int64_t(rng.entre(-2000, 30000)) * 100 + rng.entre(0, 99), 2)});
            ++r.alteracoesReceita;
        }
    tx.commit();
    return r;
}

}  // namespace zovran::datagen
