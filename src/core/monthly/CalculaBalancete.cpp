/*
 * Rebuilds one month's rows of CONPLA_TCE_MES for a scope of entities. The month gives two ranges
 * of dates and entry types, opening and movement; tipo and the group flag give the scope, which
 * steers the delete, the journal restriction and the UG written. One grouped query feeds a hash of
 * rows in memory, where each journal group is added to its own account and its level accounts, and
 * the hash is inserted at the end. The refusals return before the transaction starts, so they
 * leave the table as it was. The caller's extra statements run last, just before the commit.
 */
#include "core/monthly/CalculaBalancete.h"

#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace zovran::monthly {

namespace {

// One chart account as the roll-up needs it. When TIPO is neither S nor A both flags stay false:
// such an account keeps the entry's indicator in its rows and does not count in the analytic
// totals.
struct Conta {
    bool sintetica = false;
    bool analitica = false;
    QString isfPadrao;              // IDENTIFICADOR_SUP_FINAN
    std::array<QString, 7> niveis;  // N1..N7
};

// Identity of an output row within the month. An analytic account can have several rows, one per
// indicator; groups equal in all three parts are added into one row.
struct Chave {
    QString balco;
    int ug = 0;
    QString isf;
    bool operator==(const Chave& o) const { return ug == o.ug && balco == o.balco && isf == o.isf; }
};
// QHash finds this function by argument-dependent lookup, so it must stay in the namespace of
// Chave. A field hashed here must also be compared in operator==, or equal keys could get
// different hashes.
size_t qHash(const Chave& k, size_t seed = 0) { return qHashMulti(seed, k.balco, k.ug, k.isf); }

// Sums of one output row, with debit as the positive side. The final balance is not kept: the
// insert derives it as saldoInicial + debit - credi.
struct Valores {
    Decimal saldoInicial{0, 4};
    Decimal debit{0, 4};
    Decimal credi{0, 4};
};

// One pass over the journal: dates and the range of entry types.
struct Passo {
    QDate de;              // invalid: no lower bound
    QDate ate;             // inclusive
    bool antesDe = false;  // true: DATAE < ate (the opening pass)
    // The default bounds leave the entry type open, yet the SQL comparison still drops journal
    // rows whose IE is NULL.
    int ieMin = INT_MIN + 1;
    int ieMax = INT_MAX;
};

// Whose rows are deleted and written again. UG 0 is kept for the consolidated rows, which is why
// Todas deletes UG <> 0 and Consolidado UG = 0: recalculating one leaves the other's rows in
// place.
enum class Escopo { Entidade, Grupo, Todas, Consolidado };

// NULL and blank both become an empty text, and padding goes. Codes from the chart and from the
// journal are compared as hash keys, so both sides have to pass through here.
QString trimmed(const db::Row& r, int i) { return r.value(i).isNull() ? QString() : r.value(i).toTrimmed(); }

}  // namespace

ResultadoBalancete CALCULA_BALANCETE(db::Connection& cn, int mes, int tipo, const QString& entidade,
                                     const OpcoesBalancete& opcoes) {
    ResultadoBalancete res;
    res.calculaMesmoCodzovran = opcoes.calculaMesmoCodzovran;
    res.codzovran = opcoes.codzovran;

    const auto clientes = db::query(cn, "SELECT FIRST 1 MEXER, EST, QVL_TIPOBALANC, EMPRESA FROM CADCLI");
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();
    const int ano = cli["MEXER"].toInt();
    const int empresaCliente = cli["EMPRESA"].toInt();
    // Matters for tipo 0 alone. Text that is not a whole number gives 0.
    const int ugEntidade = entidade.trimmed().toInt();

    // Group flag of the calculation-only instance.
    if (opcoes.instanciaCalculo) {
        // The caller's flag is discarded here and becomes true again only for a client in SP with
        // balance type G, tipo 0 and a matching court code.
        res.calculaMesmoCodzovran = false;
        if (cli["EST"].toTrimmed() == QLatin1String("SP") && tipo == 0 &&
            cli["QVL_TIPOBALANC"].toTrimmed() == QLatin1String("G")) {
            const int cod = db::scalar(cn, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {ugEntidade}).toInt();
            res.codzovran = cod;
            int comparacao = 0;
            // With an empty editempresa this branch runs: the entity is grouped when it has the
            // client's own court code. If entity 3 and client 1 both have code 50, the group is 50
            // and its sums are written under UG 1.
            if (opcoes.editempresa.trimmed() != QString::number(empresaCliente)) {
                comparacao =
                    db::scalar(cn, "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {empresaCliente}).toInt();
            } else {
                // The window shows the client itself, so comparing it with its own code would
                // prove nothing. It is grouped only if some other entity has the same code.
                const bool outra = !db::query(cn,
                                              "SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ? AND "
                                              "EMPRESA <> ?",
                                              {cod, ugEntidade})
                                        .empty();
                comparacao = outra ? cod : 0;
            }
            // An entity without court code is never merged with others.
            res.calculaMesmoCodzovran = cod != 0 && cod == comparacao;
        }
    }

    // Chart not updated: nothing is touched.
    if (!db::query(cn, "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE N1 IS NULL OR TRIM(N1) = ''").empty()) {
        msg::warning(
            QStringLiteral("É necessário atualizar o plano de contas! Entre no módulo de prestação de contas "
                           "Zovran, no menu plano de contas, opção atualizar plano, e efetue a atualização! "));
        return res;
    }

    // The closing months need the final-closing date (the earliest final-closing entry's, so that
    // the choice does not depend on the engine's row order); without it the month's rows stay as
    // they are.
    QDate d;
    if (mes >= 13) {
        const db::Value v = db::scalar(cn, "SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34");
        if (v.isNull()) {
            msg::warning(mes == 13
                             ? QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! Portanto não "
                                              "será possível calcular o balancete!")
                             : QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não "
                                              "será possível calcular o balancete!"));
            return res;
        }
        d = v.toDate();
    }

    // The opening takes what is dated before its ate, the movement what lies from de to ate
    // inclusive. For March 2015 that is before 1 March, and 1 to 31 March. Month 0 shows 1 January
    // as movement; month 1 starts on the 2nd, so the 1st belongs to its opening.
    Passo abertura, movimento;
    abertura.antesDe = true;
    const QDate jan1(ano, 1, 1), jan2(ano, 1, 2);
    if (mes == 0) {
        abertura.ate = jan1;
        abertura.ieMax = 31;
        movimento = {jan1, jan1, false, INT_MIN + 1, 31};
    } else if (mes == 1) {
        abertura.ate = jan2;
        abertura.ieMax = 31;
        movimento = {jan2, QDate(ano, 1, 31), false, INT_MIN + 1, 31};
    } else if (mes <= 12) {
        const QDate ini(ano, mes, 1);
        abertura.ate = ini;
        abertura.ieMax = 31;
        movimento = {ini, QDate(ano, mes, ini.daysInMonth()), false, INT_MIN + 1, 31};
    } else if (mes == 13) {
        // The opening compares with a strict less-than, so the added day brings in day d itself.
        // On that day entry types up to 31 are opening and 32 to 33 movement; month 14 moves one
        // step on, with types up to 33 as opening and 34 as movement.
        abertura.ate = d.addDays(1);
        abertura.ieMax = 31;
        movimento = {d, d, false, 32, 33};
    } else if (mes == 14) {
        abertura.ate = d.addDays(1);
        abertura.ieMax = 33;
        movimento = {d, d, false, 34, 34};
    } else {
        // Months above 14 take the whole year as one movement, from 2 January to the closing date,
        // with the type 34 entries included.
        abertura.ate = jan2;
        abertura.ieMax = 33;
        movimento = {jan2, d, false, INT_MIN + 1, 34};
    }

    Escopo escopo = Escopo::Todas;
    if (tipo == 0)
        escopo = res.calculaMesmoCodzovran ? Escopo::Grupo : Escopo::Entidade;
    else if (tipo == 2)
        escopo = Escopo::Consolidado;

    // The chart in memory: level codes and kind of every account.
    QHash<QString, Conta> plano;
    db::Transaction tx(cn);
    db::forEachRow(tx, "SELECT BALCO, TIPO, N1, N2, N3, N4, N5, N6, N7, IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE", {},
                   [&](const db::Row& r) {
                       Conta c;
                       c.sintetica = trimmed(r, 1) == QLatin1String("S");
                       c.analitica = trimmed(r, 1) == QLatin1String("A");
                       for (int k = 0; k < 7; ++k) c.niveis[size_t(k)] = trimmed(r, 2 + k);
                       c.isfPadrao = trimmed(r, 9);
                       plano.insert(trimmed(r, 0), std::move(c));
                   });
    // niveis has seven places, so the clamp keeps the roll-up loop inside the array. With the
    // default of 6, N7 gets no share of the sums unless it is the entry's own account.
    const int niveis = std::clamp(opcoes.niveisConta, 1, 7);

    // Delete the month's rows of the scope.
    QString restricaoDiario;
    db::Params paramsEscopo;
    switch (escopo) {
        case Escopo::Entidade:
            db::exec(tx, "DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG = ?", {mes, ugEntidade});
            restricaoDiario = QStringLiteral(" AND B.UG = ?");
            paramsEscopo = {ugEntidade};
            break;
        case Escopo::Grupo:
            // The rows of every entity of the code go, because the group's sums are written back
            // under the client's entity number alone; rows left under another entity would be
            // counted again.
            db::exec(tx,
                     "DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE "
                     "CODZOVRAN = ?)",
                     {mes, res.codzovran});
            restricaoDiario = QStringLiteral(" AND B.UG IN (SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ?)");
            paramsEscopo = {res.codzovran};
            break;
        case Escopo::Todas:
            db::exec(tx, "DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG <> 0", {mes});
            break;
        case Escopo::Consolidado:
            db::exec(tx, "DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG = 0", {mes});
            break;
    }

    // One pass over the journal alone, grouped by account, entity and the entry's own indicator:
    // the sums of the rows of both periods and, conditionally, those of the movement period; the
    // two periods never share a row, so the opening balance is the difference. Where they are one
    // range of dates with the same entry types (the ordinary months) the range alone selects the
    // rows and the date alone tells the movement. The account's default indicator and the level
    // accounts come from the chart in memory.
    const auto condicao = [](const Passo& p, db::Params& params) {
        QString c;
        if (p.antesDe) {
            c = QStringLiteral("B.DATAE < ?");
            params.emplace_back(p.ate);
        } else {
            c = QStringLiteral("B.DATAE >= ? AND B.DATAE <= ?");
            params.emplace_back(p.de);
            params.emplace_back(p.ate);
        }
        c += QStringLiteral(" AND B.IE >= ? AND B.IE <= ?");
        params.emplace_back(p.ieMin);
        params.emplace_back(p.ieMax);
        return c;
    };
    // March is contiguous: the opening ends before 1 March, the movement starts there, and both
    // stop at type 31. Month 15 meets at 2 January but differs in type (33 against 34), so it
    // needs the two full conditions.
    const bool contiguos =
        abertura.ate == movimento.de && abertura.ieMin == movimento.ieMin && abertura.ieMax == movimento.ieMax;
    db::Params paramsMovimento, paramsWhere;
    QString noMovimento, where;
    if (contiguos) {
        noMovimento = QStringLiteral("B.DATAE >= ?");
        paramsMovimento = {movimento.de};
        where = QStringLiteral("B.DATAE <= ? AND B.IE >= ? AND B.IE <= ?");
        paramsWhere = {movimento.ate, movimento.ieMin, movimento.ieMax};
    } else {
        // condicao also appends its parameters, so the opening's condition is built in a statement
        // of its own: its values must enter paramsWhere ahead of the movement's, as in the SQL
        // text.
        noMovimento = condicao(movimento, paramsMovimento);
        const QString naAbertura = condicao(abertura, paramsWhere);
        where = QStringLiteral("((") + naAbertura + QStringLiteral(") OR (") + condicao(movimento, paramsWhere) +
                QStringLiteral("))");
    }
    // The parameters follow the question marks from left to right: the movement condition once for
    // the debit CASE and once for the credit CASE, then the WHERE, then the scope.
    db::Params params = paramsMovimento;
    params.insert(params.end(), paramsMovimento.begin(), paramsMovimento.end());
    params.insert(params.end(), paramsWhere.begin(), paramsWhere.end());
    params.insert(params.end(), paramsEscopo.begin(), paramsEscopo.end());
    const QString sql = QStringLiteral("SELECT B.BALCO, B.UG, B.ISF, SUM(B.DEBIT), SUM(B.CREDI), SUM(CASE WHEN ") +
                        noMovimento + QStringLiteral(" THEN B.DEBIT END), SUM(CASE WHEN ") + noMovimento +
                        QStringLiteral(" THEN B.CREDI END) FROM CONDIA_TCE B WHERE ") + where + restricaoDiario +
                        QStringLiteral(" GROUP BY 1, 2, 3");
    // The CASE has no ELSE, so a group without movement sums to NULL; that counts as zero.
    const auto soma = [](const db::Row& r, int i) {
        return r.value(i).isNull() ? Decimal(0, 2) : r.value(i).toDecimal();
    };

    QHash<Chave, Valores> linhas;
    res.lancamentos = db::forEachRow(tx, sql, params, [&](const db::Row& r) {
        const QString balco = trimmed(r, 0);
        if (balco.isEmpty()) return;
        int ug = r.value(1).isNull() ? 0 : r.value(1).toInt();
        if (escopo == Escopo::Grupo)
            ug = empresaCliente;
        else if (escopo == Escopo::Consolidado)
            ug = 0;
        const Decimal deb = soma(r, 5);
        const Decimal cred = soma(r, 6);
        // Sums 3 and 4 cover both periods. With debits of 500, 200 of them in the month, and
        // credits of 150, 50 of them in the month, the opening is 300 - 100 = 200 and the final
        // balance 200 + 200 - 50 = 350.
        const Decimal saldo = (soma(r, 3) - deb) - (soma(r, 4) - cred);

        // The entry's own account and each of its level accounts, once each.
        std::array<QString, 8> alvos;
        int n = 0;
        const auto it = plano.constFind(balco);
        QString isfLancamento = trimmed(r, 2);
        if (it != plano.constEnd()) {
            if (isfLancamento.isEmpty()) isfLancamento = it->isfPadrao;
            for (int k = 0; k < niveis; ++k) {
                const QString& c = it->niveis[size_t(k)];
                if (c.isEmpty() || std::find(alvos.begin(), alvos.begin() + n, c) != alvos.begin() + n) continue;
                alvos[size_t(n++)] = c;
            }
        }
        // The own account is often one of its level codes already; adding it twice would double
        // its amounts. An account missing from the chart gets this one row and no roll-up.
        if (std::find(alvos.begin(), alvos.begin() + n, balco) == alvos.begin() + n) alvos[size_t(n++)] = balco;

        for (int k = 0; k < n; ++k) {
            const QString& conta = alvos[size_t(k)];
            const auto c = plano.constFind(conta);
            // Synthetic accounts get one row whatever the indicators of the entries below them, so
            // these are merged under a dash. The dash also stands for an indicator found neither
            // in the entry nor in the chart.
            QString isf = (c != plano.constEnd() && c->sintetica) ? QStringLiteral("-") : isfLancamento;
            if (isf.isEmpty()) isf = QStringLiteral("-");
            Valores& v = linhas[Chave{conta, ug, isf}];
            v.saldoInicial += saldo;
            v.debit += deb;
            v.credi += cred;
        }
    });

    db::Statement ins(tx,
                      "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (auto it = linhas.constBegin(); it != linhas.constEnd(); ++it) {
        const Valores& v = it.value();
        ins.bind(0, mes);
        ins.bind(1, it.key().ug);
        ins.bind(2, it.key().balco);
        ins.bind(3, it.key().isf);
        ins.bind(4, v.saldoInicial.rescaled(4));
        ins.bind(5, v.debit.rescaled(4));
        ins.bind(6, v.credi.rescaled(4));
        ins.bind(7, (v.saldoInicial + v.debit - v.credi).rescaled(4));
        ins.execute();
        ++res.linhas;
        const auto c = plano.constFind(it.key().balco);
        // Synthetic rows repeat the amounts of the accounts below them, so adding them would count
        // the same entry several times.
        if (c != plano.constEnd() && c->analitica) {
            res.totaisAnaliticas.saldoInicial += v.saldoInicial;
            res.totaisAnaliticas.movimento += v.credi - v.debit;
            res.totaisAnaliticas.saldoFinal += v.saldoInicial + v.debit - v.credi;
        }
    }
    if (opcoes.comAsLinhas) opcoes.comAsLinhas(tx);
    tx.commit();
    res.calculado = true;
    return res;
}

}  // namespace zovran::monthly
