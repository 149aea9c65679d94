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
    db::exec(tx, QStringLiteral("UPDATE DESDIS D SET FUNCAO = COALESCE(%1, '04'), SUBFUNCAO = COALESCE(%2, '122'), "
                                "PROGRAMA = COALESCE(%3, '9999'), PROJATIV = COALESCE(%4, '2999'), CREDITO = 'OR' "
                                "WHERE D.EXTRA = 'N' AND D.PROGRAMA IS NULL")
                     .arg(acao.arg("A.FUNCAO"), acao.arg("A.SUBFUNCAO"), acao.arg("P.PROGRAMA"), acao.arg("A.PROJATIV")));
    db::exec(tx, "UPDATE PARAMORC SET PERCE = 20 WHERE PERCE IS NULL");

    std::vector<int> fichas;
    db::forEachRow(tx, "SELECT FICHA FROM DESDIS WHERE EXTRA = 'N' AND FICHA IS NOT NULL ORDER BY FICHA", {},
                   [&](const db::Row& row) { fichas.push_back(row.value(0).toInt()); });
    r.dotacoes = int(fichas.size());
    struct Decreto {
        QString numero;
        QDate data;
    };
    std::vector<Decreto> decretos;
    db::forEachRow(tx, "SELECT DECRETO, DTLAN FROM CADDECRETO WHERE DECRETO IS NOT NULL ORDER BY ID", {},
                   [&](const db::Row& row) { decretos.push_back({row.value(0).toString(), row.value(1).toDate()}); });

    int id = kPrimeiroIdLoaAtual;
    if (!fichas.empty()) {
        db::Statement alt(tx, "INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR, DECRETO, IE, NLANC) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const Decreto& d : decretos) {
            for (int k = 0; k < op.alteracoesPorDecreto; ++k) {
                const int ficha = fichas[size_t(rng.entre(0, int(fichas.size()) - 1))];
                const Decimal v(std::int64_t(rng.entre(1000, 500000)) * 100 + rng.entre(0, 99), 2);
                const int ie = 1 + k % 3;
                alt.execute({++id, ficha, d.data, v, d.numero, ie, id - kPrimeiroIdLoaAtual});
                ++r.alteracoes;
                // A supplement by annulment takes the amount from another line of the budget.
                if (ie == 1) {
                    const int outra = fichas[size_t(rng.entre(0, int(fichas.size()) - 1))];
                    alt.execute({++id, outra, d.data, -v, d.numero, ie, id - kPrimeiroIdLoaAtual});
                    ++r.alteracoes;
                }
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
            rec.execute({++id, ficha, QDate(op.ano, 4 * q + 3, 20),
                         Decimal(std::int64_t(rng.entre(-2000, 30000)) * 100 + rng.entre(0, 99), 2)});
            ++r.alteracoesReceita;
        }
    tx.commit();
    return r;
}

}  // namespace zovran::datagen
