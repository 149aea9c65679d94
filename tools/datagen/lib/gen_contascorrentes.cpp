/*
 * Completes an existing journal in place, mostly by UPDATE, and reads its results back from the
 * same transaction. Cash accounts are tagged and their entries given sources, application codes
 * and bank data; after a further generator has run, entries still lacking a source get the first
 * one. Only then are balances accumulated by detail to decide INVERTE_SALDO, so steps that change
 * sources or tags for that decision belong before it. The other generators follow on the same
 * transaction, while the revenue table is written and committed on a second database. Choices come
 * from entry IDs and account positions, not from random draws.
 */
#include "gen_contascorrentes.h"

#include "gen_cadastros.h"
#include "gen_cc_parte34.h"
#include "gen_cc_parte5.h"
#include "gen_cc_parte12.h"
#include "gen_cc_parte67.h"
#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// The cash accounts and the detail kinds they carry; fontes: how many combinations of source of
// funds and application code share the account's entries (by the number of the entry's pair,
// (ID + 1) / 2, so that debits and credits are spread alike).
struct Marcacao {
    // Matched with STARTING WITH against the analytic accounts, so one row of the table can tag
    // several accounts.
    const char* prefixo;
    const char* especific;
    int fontes;
    bool bancaria;
};
constexpr Marcacao kMarcacoes[] = {
    {"11101", "(1)(2)", 1, true},
    {"11102", "(1)", 2, false},
};

// The court's revenue codes: "S" a summary code, "A" an analytic one (those the journal uses).
struct Receita {
    const char* codre;
    const char* tipo;
};
constexpr Receita kReceitas[] = {{"11120000", "S"}, {"11125001", "A"}, {"11125002", "A"},
                                 {"17210000", "S"}, {"17210102", "A"}, {"17240101", "A"}};
// Class and group of the accounts that receive a revenue code.
constexpr const char* kPrefixoReceita = "41";

// The bank domicile of a bank account of an entity: made-up agency and account numbers.
struct Domicilio {
    QString banco, agencia, dvAgencia, conta, dvConta;
};
// A pure function of the account's place and the entity, so repeated runs give the same data.
// Place 2 and entity 1 give n = 69: agency 1069 with digit 9, account "100003" with digit 6.
Domicilio domicilio(int conta, int ug) {
    const int n = conta * 31 + ug * 7;
    return {QString::fromLatin1(kBancos[size_t(n) % std::size(kBancos)][0]), QString::number(1000 + n % 9000),
            QString::number(n % 10), QStringLiteral("%1%2").arg(ug).arg(conta + 1, 5, 10, QLatin1Char('0')),
            QString::number((n / 10) % 10)};
}

}  // namespace

// Needs the chart and the journal already in place, with the two entries of a pair numbered odd
// then even. Work on cn is committed only at the end.
ResumoContasCorrentes geraContasCorrentes(db::Connection& cn, db::Connection* pcasp, int ano, const QString& uf) {
    ResumoContasCorrentes r;
    db::Transaction tx(cn);
    for (const auto& f : kFontes)
        db::exec(tx, "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES (?, ?)",
                 {QString::fromLatin1(f[0]), QString::fromLatin1(f[1])});

    db::Statement tag(tx, "UPDATE CONPLA_TCE SET ESPECIFIC = ? WHERE BALCO = ?");
    // Integer division puts IDs 1 and 2 in pair 1, 3 and 4 in pair 2. With two sources, pair 1
    // takes k = 1 and pair 2 takes k = 0; with one source the remainder is 0 for every pair, so
    // all entries match.
    db::Statement fonte(tx,
                        "UPDATE CONDIA_TCE SET FONGRUPO = ?, GRUPO = CAST(IE AS VARCHAR(10)), DISCRI = HISTORICO "
                        "WHERE BALCO = ? AND MOD((ID + 1) / 2, ?) = ?");
    // The test on VINGRUPO keeps application codes that entries already have.
    db::Statement vinculo(tx,
                          "UPDATE CONDIA_TCE SET VINGRUPO = ?, VINCODIGO = ? WHERE BALCO = ? "
                          "AND MOD((ID + 1) / 2, ?) = ? AND VINGRUPO IS NULL");
    db::Statement banco(tx,
                        "UPDATE CONDIA_TCE SET BANCO = ?, AGENCIA = ?, DVAGENCIA = ?, CONTA_XML = ?, "
                        "DVCONTA_XML = ? WHERE BALCO = ? AND UG = ?");
    // Entities are read from the journal itself, so bank data is written only for those that have
    // entries.
    QList<int> entidades;
    for (const auto& row : db::query(tx, "SELECT DISTINCT UG FROM CONDIA_TCE ORDER BY UG"))
        entidades << row["UG"].toInt();
    int indice = 0;  // the account's place among the tagged ones: picks its sources and its bank
    for (const Marcacao& m : kMarcacoes) {
        const auto contas = db::query(tx,
                                      "SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO STARTING WITH ? "
                                      "ORDER BY BALCO",
                                      {QString::fromLatin1(m.prefixo)});
        for (const auto& c : contas) {
            const QString balco = c["BALCO"].toTrimmed();
            tag.execute({QString::fromLatin1(m.especific), balco});
            for (int k = 0; k < m.fontes; ++k) {
                // A stride of 3 is wider than the two sources an account can have, so neighbouring
                // accounts start at different places. Account 1 with k = 0 gives 3, the source
                // "05"; account 2 with k = 1 gives 7, which wraps to 2, the source "03".
                const int n = indice * 3 + k;
                const Vinculo& v = kVinculos[size_t(n) % std::size(kVinculos)];
                fonte.execute({QString::fromLatin1(kFontes[size_t(n) % std::size(kFontes)][0]), balco, m.fontes, k});
                vinculo.execute({QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), balco, m.fontes, k});
            }
            if (m.bancaria)
                for (int ug : entidades) {
                    const Domicilio d = domicilio(indice, ug);
                    banco.execute({d.banco, d.agencia, d.dvAgencia, d.conta, d.dvConta, balco, ug});
                }
            ++indice;
            ++r.contas;
        }
    }
    // Runs before the fill below, which touches only entries whose source is still null, and
    // before the count and the balance check, which cover the accounts tagged by then.
    geraContasCorrentesParte12(tx, pcasp, ano, uf);
    // Every other entry in the source of group 1, as the journal module writes it.
    db::exec(tx, "UPDATE CONDIA_TCE SET FONGRUPO = ? WHERE FONGRUPO IS NULL", {QString::fromLatin1(kFontes[0][0])});
    r.lancamentos = db::scalar(tx,
                               "SELECT COUNT(*) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO "
                               "WHERE P.ESPECIFIC IS NOT NULL")
                        .toInt64();

    // An account may not invert when none of its details (entity, source, application code)
    // closes a month of the year against the account's nature.
    {
        QString chaveAnterior, contaAnterior, natureza;
        Decimal saldo(0, 2);
        bool inverte = false;
        db::Statement marca(tx, "UPDATE CONPLA_TCE SET INVERTE_SALDO = ? WHERE BALCO = ?");
        // Writes the verdict on the account just finished. The empty name means no account has
        // been read yet, which also covers a query without rows.
        auto fechaConta = [&] {
            if (contaAnterior.isEmpty()) return;
            marca.execute({inverte ? "S" : "N", contaAnterior});
            if (!inverte) ++r.contasSemInversao;
        };
        // The callback compares neighbouring rows only, so the order by account, detail and month
        // is essential. Types from 32 up are the closing entries, left out because they empty the
        // accounts at the year's end.
        db::forEachRow(
            tx,
            "SELECT C.BALCO, P.D_C, C.UG, C.FONGRUPO, C.VINGRUPO, C.VINCODIGO, EXTRACT(MONTH FROM C.DATAE) AS MES, "
            "SUM(C.DEBIT) - SUM(C.CREDI) AS SALDO FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO "
            "WHERE P.ESPECIFIC IS NOT NULL AND C.IE < 32 GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 3, 4, 5, 6, 7",
            {}, [&](const db::Row& row) {
                const QString conta = row["BALCO"].toTrimmed();
                const QString chave = conta + u'|' + row["UG"].toString() + u'|' + row["FONGRUPO"].toString() + u'|' +
                                      row["VINGRUPO"].toString() + u'|' + row["VINCODIGO"].toString();
                // The previous account must be closed before its name, nature and flag are
                // replaced.
                if (conta != contaAnterior) {
                    fechaConta();
                    contaAnterior = conta;
                    natureza = row["D_C"].toTrimmed();
                    inverte = false;
                }
                // The balance restarts with a new detail but not with a new month, so the monthly
                // sums add up to month-end balances.
                if (chave != chaveAnterior) {
                    chaveAnterior = chave;
                    saldo = Decimal(0, 2);
                }
                saldo += row["SALDO"].toDecimal();
                // On a "D" account, months of +100.00 and -150.00 leave -50.00, a "C" balance, and
                // the flag stays set for the whole account even if later months recover. A zero
                // balance counts for neither side.
                if (!saldo.isZero() && (saldo.isNegative() ? "C" : "D") != natureza) inverte = true;
            });
        // No further row announces the end of the last account, so it is closed here.
        fechaConta();
    }

    r.contas += geraContasCorrentesPartes34(tx, ano);
    db::exec(tx, "UPDATE TABEMPRESA SET TRAVA = ?", {QDate(ano, 12, 31)});

    // Revenue codes on the revenue accounts, only where the court's table can be filled.
    if (pcasp) {
        QStringList analiticos;
        // The second database has its own transaction, committed before the main one.
        db::Transaction tp(*pcasp);
        for (const Receita& rc : kReceitas) {
            db::exec(tp, "INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES (?, ?, ?, ?, 'S')",
                     {QString::fromLatin1(rc.codre), QString::fromLatin1(rc.tipo), uf, QString::number(ano)});
            if (QLatin1String(rc.tipo) == QLatin1String("A")) analiticos << QString::fromLatin1(rc.codre);
        }
        tp.commit();
        db::Statement receita(tx,
                              "UPDATE CONDIA_TCE SET CODRE = ? WHERE BALCO STARTING WITH ? "
                              "AND MOD((ID + 1) / 2, ?) = ?");
        // The four analytic codes take the pairs in turn: pair 1 gets the code at index 1, pair 4
        // the one at index 0. Summary codes are not in the list and so reach no entry.
        for (int k = 0; k < analiticos.size(); ++k)
            receita.execute({analiticos[k], QString::fromLatin1(kPrefixoReceita), int(analiticos.size()), k});
    }
    geraContasCorrentesParte5(tx, pcasp, ano, uf);
    geraContasCorrentesPartes67(tx, ano);
    tx.commit();
    return r;
}

Etapa etapaContasCorrentes() {
    return {QStringLiteral("contas-correntes"), [](Contexto& ctx) {
                geraContasCorrentes(ctx.exercicio, ctx.pcasp, ctx.opcoes.ano, ctx.municipio.cliente.est);
            }};
}

}  // namespace zovran::datagen
