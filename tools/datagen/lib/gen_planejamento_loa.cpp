/*
 * Gives the DESORC rows of the chosen entities a classification borrowed from the plan's actions,
 * then adds new rows for each action. The actions are loaded first, in plan order, and an index by
 * unit finds the one an unclassified row borrows. One counter, shared by the old rows and the new,
 * picks those that fall outside the plan. A single transaction holds all the writes.
 */
#include "gen_planejamento_loa.h"

#include "platform/db/Statement.h"

#include <QHash>

namespace zovran::datagen {

namespace {

// Filled by position from the SELECT in geraOrcamentoLoa, so the field order and the column order
// must change together.
struct Classificacao {
    int empresa = 0;
    QString poder, orgao, unidade, codlo, funcao, subfuncao, programa, projativ;
};

// Builds the key both for filling the unit index and for searching it. The separator keeps codes
// apart: without it, 1 and 12 would read the same as 11 and 2.
QString chaveUnidade(int empresa, const QString& poder, const QString& orgao, const QString& unidade) {
    return QStringLiteral("%1|%2|%3|%4").arg(empresa).arg(poder, orgao, unidade);
}

// The economic categories of the new appropriations: element of expense and its category code.
const char* const kElementos[][2] = {{"3.1.90.11.00", "31901100"},
                                     {"3.3.90.30.00", "33903000"},
                                     {"3.3.90.39.00", "33903900"},
                                     {"4.4.90.51.00", "44905100"},
                                     {"4.4.90.52.00", "44905200"}};

// Keeps at most eight digits, so 3.3.90.30.00 becomes 33903000. A shorter code stays short, with
// no padding.
QString categoria(const QString& balco) {
    QString c;
    for (QChar ch : balco)
        if (ch.isDigit()) c += ch;
    return c.left(8);
}

}  // namespace

ResumoOrcamentoLoa geraOrcamentoLoa(db::Connection& cn, const OpcoesOrcamentoLoa& op) {
    ResumoOrcamentoLoa r;
    Rng rng(op.semente ^ 0x6c6f61ULL);
    db::Transaction tx(cn);
    QStringList marcas;
    db::Params ents;
    for (int e : op.entidades) {
        marcas << QStringLiteral("?");
        ents.emplace_back(e);
    }
    const QString emEntidades = QStringLiteral(" IN (%1)").arg(marcas.join(u','));

    // The plan actions of the entities, and the first of each unit.
    std::vector<Classificacao> acoes;
    QHash<QString, size_t> primeiraDaUnidade;
    db::forEachRow(
        tx,
        QStringLiteral("SELECT A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE, A.CODLO, A.FUNCAO, A.SUBFUNCAO, "
                       "P.PROGRAMA, A.PROJATIV FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
                       "WHERE A.EMPRESA") +
            emEntidades + QStringLiteral(" ORDER BY A.CODACAO, A.ID"),
        ents, [&](const db::Row& a) {
            Classificacao c{a.value(0).toInt(),    a.value(1).toString(), a.value(2).toString(),
                            a.value(3).toString(), a.value(4).toString(), a.value(5).toString(),
                            a.value(6).toString(), a.value(7).toString(), a.value(8).toString()};
            acoes.push_back(std::move(c));
        });
    // Nothing has been written yet, and the fallback to acoes[0] below needs at least one action.
    if (acoes.empty()) return r;
    // Runs backwards because insert replaces an earlier value: if actions 0 and 2 share a unit, 2
    // goes in first and 0 overwrites it.
    for (size_t k = acoes.size(); k-- > 0;)
        primeiraDaUnidade.insert(chaveUnidade(acoes[k].empresa, acoes[k].poder, acoes[k].orgao, acoes[k].unidade), k);

    int n = 0;
    // Each call counts one appropriation, so call it exactly once per row. With 40, rows 40, 80
    // and so on return true; after 25 classified rows, the first hit is the 15th new one. Zero
    // turns it off.
    const auto foraDoPlano = [&] {
        const bool fora = op.foraDoPlano > 0 && ++n % op.foraDoPlano == 0;
        r.foraDoPlano += fora;
        return fora;
    };
    // Takes the subfunction separately so that a row outside the plan carries 999 here as well as
    // in SUBFUNCAO.
    const auto cfpro = [](const Classificacao& c, const QString& subfuncao) {
        return c.funcao + u'.' + subfuncao + u'.' + c.programa + u'.' + c.projativ;
    };

    // The appropriations without a classification: the classification of their unit's first action (of the first
    // action of all when the unit has none: outside the plan).
    {
        struct Existente {
            int id;
            QString chave, balco;
            Decimal valor;
        };
        // The rows are collected before any update, since the update fills PROGRAMA, the column
        // this query filters on.
        std::vector<Existente> existentes;
        db::forEachRow(
            tx,
            QStringLiteral("SELECT ID, EMPRESA, PODER, ORGAO, UNIDADE, BALCO, VALOR FROM DESORC WHERE EMPRESA") +
                emEntidades + QStringLiteral(" AND PROGRAMA IS NULL ORDER BY ID"),
            ents, [&](const db::Row& d) {
                existentes.push_back({d.value(0).toInt(),
                                      chaveUnidade(d.value(1).toInt(), d.value(2).toString(), d.value(3).toString(),
                                                   d.value(4).toString()),
                                      d.value(5).toString(), d.value(6).toDecimal()});
            });
        db::Statement up(tx,
                         "UPDATE DESORC SET FUNCAO = ?, SUBFUNCAO = ?, PROGRAMA = ?, PROJATIV = ?, DOTAC = ?, "
                         "FICHA = ?, CFPRO = ?, CATEC = ? WHERE ID = ?");
        for (const Existente& e : existentes) {
            const Classificacao& c = acoes[primeiraDaUnidade.value(e.chave, 0)];
            const QString sub = foraDoPlano() ? QStringLiteral("999") : c.subfuncao;
            up.execute({c.funcao, sub, c.programa, c.projativ, e.valor, e.id, cfpro(c, sub), categoria(e.balco), e.id});
            ++r.classificadas;
        }
    }

    // New appropriations of every action.
    int id = db::scalar(tx, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM DESORC")).toInt();
    db::Statement ins(tx,
                      "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, VALOR, FUNCAO, SUBFUNCAO, "
                      "PROGRAMA, PROJATIV, DOTAC, FICHA, CFPRO, CATEC) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Classificacao& c : acoes)
        for (int k = 0; k < op.dotacoesPorAcao; ++k) {
            // The bound 4 is the last index of kElementos and must follow the table's size.
            const auto& el = kElementos[size_t(rng.entre(0, 4))];
            // Counted in cents: 1000 * 10 gives 100.00 and 5000000 * 10 gives 500000.00.
            const Decimal dotac(std::int64_t(rng.entre(1000, 5000000)) * 10, 2);
            const QString sub = foraDoPlano() ? QStringLiteral("999") : c.subfuncao;
            ++id;
            ins.execute({id, c.empresa, c.poder, c.orgao, c.unidade, c.codlo, QString::fromLatin1(el[0]), dotac,
                         c.funcao, sub, c.programa, c.projativ, dotac, id, cfpro(c, sub), QString::fromLatin1(el[1])});
            ++r.dotacoes;
        }
    tx.commit();
    return r;
}

}  // namespace zovran::datagen
