/*
 * Fills the exercise database with a synthetic chart of accounts and a journal of balanced debit
 * and credit pairs, then logs the opening of the year. The chart is built and committed first,
 * since the journal draws its accounts from the analytic codes it returns. One seeded random
 * generator serves the chart and then the journal, so a draw added or removed early on shifts the
 * values after it. The entry type (IE) tells the phase of a pair: 1 opens the year, 2 to 31 are
 * ordinary, 32 to 34 close it.
 */
#include "gen_chart_journal.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QSet>

namespace zovran::datagen {

namespace {

// The first three levels take one digit each and the last three two digits, so codigo(1, 2, 1, 3,
// 1, 2) gives 121030102. The nine-digit width holds while the first three stay below 10 and the
// others below 100.
QString codigo(int c, int g, int s, int t, int st, int it) {
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(c)
        .arg(g)
        .arg(s)
        .arg(t, 2, 10, QLatin1Char('0'))
        .arg(st, 2, 10, QLatin1Char('0'))
        .arg(it, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Returns the analytic codes alone, in ascending order. With ramos 3 a class gets 3 * 2 * 3 * 2 *
// 3 = 108 of them, 864 over the eight classes. ramos must be at least 1, or the journal has no
// account to draw.
QStringList geraPlanoContas(db::Connection& cn, Rng& rng, int ramos) {
    db::Transaction tx(cn);
    db::Statement ins(tx,
                      "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, "
                      "IDENTIFICADOR_SUP_FINAN, TAG, DETALHA_14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSet<QString> feitas;
    QStringList analiticas;
    auto conta = [&](const QString& balco, const QString& nat, bool analitica, const QStringList& niveis) {
        // Sibling accounts ask for the same parents again; the set keeps each code to one insert.
        if (feitas.contains(balco)) return;
        feitas.insert(balco);
        ins.bind(0, balco);
        ins.bind(1, QStringLiteral("CONTA %1").arg(balco));
        ins.bind(2, nat);
        ins.bind(3, analitica ? QStringLiteral("A") : QStringLiteral("S"));
        ins.bind(4, balco.left(1));
        // N1 to N6 hold the path down to and including the account itself; the levels below a
        // synthetic account are null.
        for (int k = 0; k < 6; ++k) ins.bind(5 + k, k < niveis.size() ? db::Value(niveis[k]) : db::Value());
        if (analitica) {
            ins.bind(11, balco.startsWith(u'1') || balco.startsWith(u'2') ? (rng.chance(70) ? "F" : "P") : db::Value());
            int tag = rng.chance(40) ? rng.entre(1, 35) : 0;
            // Tag 13 is not used; its share goes to 14, which comes up twice as often as another
            // tag.
            if (tag == 13) tag = 14;
            ins.bind(12, tag ? db::Value(tag) : db::Value());
            ins.bind(13, rng.chance(50) ? "S" : "N");
        } else {
            // The insert statement is shared with the analytic accounts, so their three extra
            // columns are set to null explicitly.
            ins.bind(11, db::Value());
            ins.bind(12, db::Value());
            ins.bind(13, db::Value());
        }
        ins.execute();
    };
    for (int c = 1; c <= 8; ++c) {
        const QString nat = (c % 2) ? QStringLiteral("D") : QStringLiteral("C");
        for (int g = 1; g <= ramos; ++g)
            for (int s = 1; s <= std::max(1, ramos - 1); ++s)
                for (int t = 1; t <= ramos; ++t)
                    for (int st = 1; st <= std::max(1, ramos - 1); ++st)
                        for (int it = 1; it <= ramos; ++it) {
                            const QStringList n{codigo(c, 0, 0, 0, 0, 0),  codigo(c, g, 0, 0, 0, 0),
                                                codigo(c, g, s, 0, 0, 0),  codigo(c, g, s, t, 0, 0),
                                                codigo(c, g, s, t, st, 0), codigo(c, g, s, t, st, it)};
                            for (int k = 0; k < 5; ++k) conta(n[k], nat, false, n.mid(0, k + 1));
                            conta(n[5], nat, true, n);
                            analiticas << n[5];
                        }
    }
    tx.commit();
    return analiticas;
}

ResumoDiario geraPlanoEDiario(db::Connection& cn, const OpcoesDiario& op) {
    Rng rng(op.semente ^ 0x9e3779b97f4a7c15ULL);
    ResumoDiario res;
    const QStringList analiticas = geraPlanoContas(cn, rng, op.ramos);
    res.contasAnaliticas = int(analiticas.size());
    res.contasSinteticas = db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE WHERE TIPO = 'S'").toInt();

    // Accounts by class: opening balances move assets against liabilities, the year moves every class.
    QList<QStringList> porClasse(9);
    for (const QString& a : analiticas) porClasse[a.at(0).digitValue()] << a;
    // The returned reference points into porClasse, which must not change once the journal starts
    // drawing.
    auto escolhe = [&](int classe) -> const QString& {
        const QStringList& l = porClasse[classe];
        return l[rng.entre(0, int(l.size()) - 1)];
    };

    db::Transaction tx(cn);
    db::Statement ins(tx,
                      "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, ISF, "
                      "HISTORICO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    long long id = db::scalar(cn, "SELECT COALESCE(MAX(ID), 0) FROM CONDIA_TCE").toInt64();
    // Writes the debit row and then the credit row under consecutive IDs, with the same entity,
    // date, type and amount, so every pair balances by itself. In a journal that starts empty the
    // debits get odd IDs and (ID + 1) / 2 numbers the pair.
    auto par = [&](int ug, const QDate& d, int ie, const QString& evento, const QString& deb, const QString& cred,
                   const Decimal& valor) {
        for (int lado = 0; lado < 2; ++lado) {
            ++id;
            ins.bind(0, id);
            ins.bind(1, id);
            ins.bind(2, ug);
            ins.bind(3, d);
            ins.bind(4, lado == 0 ? deb : cred);
            ins.bind(5, ie);
            ins.bind(6, evento);
            ins.bind(7, lado == 0 ? valor : Decimal(0, 2));
            ins.bind(8, lado == 0 ? Decimal(0, 2) : valor);
            ins.bind(9, rng.chance(10) ? db::Value(rng.chance(50) ? "F" : "P") : db::Value());
            ins.bind(10, QStringLiteral("LANCAMENTO %1").arg(id));
            ins.execute();
            ++res.linhas;
        }
    };

    // The requested rows are split evenly among the entities, with a floor of 20 for each.
    const long long porEntidade = std::max<long long>(20, op.linhas / std::max<qsizetype>(1, op.entidades.size()));
    const QDate jan1(op.ano, 1, 1), dez31(op.ano, 12, 31);
    static const int pares[][2] = {{1, 2}, {3, 1}, {1, 4}, {5, 6}, {7, 8}, {3, 2}, {1, 1}, {2, 4}};
    for (int ug : op.entidades) {
        const int abertura = std::max(1, int(porEntidade / 50));
        for (int k = 0; k < abertura; ++k)
            par(ug, jan1, 1, QStringLiteral("1.0.0.1"), escolhe(1), escolhe(2), Decimal(rng.entre(100, 5000000), 2));
        // Two rows make a pair: 2000 rows give 40 opening, 1000 - 40 - 3 = 957 ordinary and 3
        // closing pairs.
        const long long ordinarios = std::max<long long>(1, porEntidade / 2 - abertura - 3);
        for (long long k = 0; k < ordinarios; ++k) {
            // Debit and credit classes stay together within 1 to 4, 5 and 6, or 7 and 8, so each
            // of these groups balances too.
            const auto& pc = pares[rng.entre(0, 7)];
            // The offset runs from 2 January to 31 December, leaving 1 January to the opening
            // pairs.
            const QDate d = QDate(op.ano, 1, 2).addDays(rng.entre(0, jan1.daysInYear() - 2));
            par(ug, d, rng.entre(2, 31), QStringLiteral("5.%1.0.%2").arg(rng.entre(1, 9)).arg(rng.entre(1, 99)),
                escolhe(pc[0]), escolhe(pc[1]), Decimal(rng.entre(1, 2000000), 2));
        }
        par(ug, dez31, 32, QStringLiteral("8.0.0.32"), escolhe(4), escolhe(3), Decimal(rng.entre(100, 100000), 2));
        par(ug, dez31, 33, QStringLiteral("8.0.0.33"), escolhe(6), escolhe(5), Decimal(rng.entre(100, 100000), 2));
        par(ug, dez31, 34, QStringLiteral("8.0.0.34"), escolhe(8), escolhe(7), Decimal(rng.entre(100, 100000), 2));
    }
    tx.commit();
    return res;
}

void registraAbertura(db::Connection& cn) {
    // The suite's opening of the exercise and its budget entry, each logged with the versions of the
    // journal events and of the journal program it ran with (a January run checks both).
    db::Transaction tx(cn);
    db::Statement st(tx,
                     "INSERT INTO PCASP_LOG (SEQ, REF, VRS_EVENTO, VRS_EXE, USUARIO, TIPO_LANC) "
                     "VALUES (0, '00', ?, ?, 'MASTER', ?)");
    // The two rows differ only in TIPO_LANC.
    for (const char* tipo : {"LANCAMENTO INICIAL", "ORCAMENTO"}) {
        st.bindAll({kVersaoEventosAbertura, QString::fromLatin1(kVersaoDiarioAbertura), QString::fromLatin1(tipo)});
        st.execute();
    }
    tx.commit();
}

Etapa etapaPlanoDiario() {
    return {QStringLiteral("plano-diario"), [](Contexto& ctx) {
                OpcoesDiario op;
                op.ano = ctx.opcoes.ano;
                op.semente = ctx.opcoes.semente;
                op.entidades.clear();
                for (const auto& e : ctx.municipio.entidades) op.entidades << e.empresa;
                // An explicit row count wins; otherwise scale 2 with 3 entities gives 2000 * 2 * 3
                // = 12000 rows in total.
                op.linhas = ctx.opcoes.linhasDiario > 0
                                ? ctx.opcoes.linhasDiario
                                : 2000LL * std::max(1, ctx.opcoes.escala) * std::max<qsizetype>(1, op.entidades.size());
                geraPlanoEDiario(ctx.exercicio, op);
                registraAbertura(ctx.exercicio);
            }};
}

}  // namespace zovran::datagen
