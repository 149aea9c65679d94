/*
 * Moves existing balanced journal pairs onto the accounts of the detailed kinds and fills in the
 * columns those kinds read. For each entity and month it picks up to seven pairs, gives the first
 * the month's commitments and hands the others to the remaining kinds by position. One lambda does
 * the rewriting, setting both rows of a pair together so that debit and credit stay equal. The
 * journal, the commitments and the allocations must be there beforehand, since pairs and amounts
 * are read from them.
 */
#include "gen_cc_parte12.h"

#include "gen_conta.h"
#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// The kinds' accounts: code, nature, ESPECIFIC.
struct Conta {
    const char* balco;
    // Decides which row of a pair gets the account: "D" the debit row, "C" the credit row.
    const char* dc;
    const char* especific;
};
constexpr Conta kCredor{"213910101", "C", "(3)"};
constexpr Conta kIdentReceita{"112910101", "D", "(4)"};
constexpr Conta kArrecadar{"521920101", "D", "(5)"};
constexpr Conta kPrevisao{"521910101", "D", "(6)"};
constexpr Conta kDotacao{"522910101", "D", "(7)"};
constexpr Conta kAlteracao{"522930101", "D", "(8)"};
constexpr Conta kEmpenho{"522920101", "D", "(9)"};
// Takes the other side of every moved pair. It has no ESPECIFIC of its own, so the pair query
// leaves it out by its code.
constexpr Conta kContrapartida{"699990101", "C", nullptr};

constexpr const char* kReceita = "11125001";  // an analytic code of the court's revenue table
// The same category in two forms, dotted for the journal and digits only for the category table; a
// change to one needs the same change to the other.
constexpr const char* kCategoria = "3.3.90.39.00";
constexpr const char* kCategoriaTribunal = "33903900";

}  // namespace

// Returns the number of journal rows inserted; moved rows are not counted. Committing tx is left
// to the caller.
long long geraContasCorrentesParte12(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf) {
    for (const Conta& c :
         {kCredor, kIdentReceita, kArrecadar, kPrevisao, kDotacao, kAlteracao, kEmpenho, kContrapartida})
        criaConta(tx, {niveisDaMascara(QString::fromLatin1(c.balco)), QString::fromLatin1(c.dc),
                       c.especific ? QString::fromLatin1(c.especific) : QString()});
    // Optional: with a null connection the category is not registered. This second database has
    // its own transaction, committed here, so the row stays even if the caller later abandons tx.
    if (pcasp) {
        db::Transaction tp(*pcasp);
        db::exec(tp, "INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES (?, 'A', ?, ?)",
                 {QString::fromLatin1(kCategoriaTribunal), uf, QString::number(ano)});
        tp.commit();
    }

    // New rows are numbered above the highest ID, which keeps the two rows of an added pair next
    // to each other, as the lambda expects.
    long long id = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM CONDIA_TCE").toInt64();
    long long linhas = 0;
    // The kind's side of a pair: every column the kinds read (those a kind does not read stay null).
    db::Statement lado(
        tx,
        "UPDATE CONDIA_TCE SET BALCO = ?, DEBIT = ?, CREDI = ?, DISCRI = HISTORICO, GRUPO = "
        "CAST(IE AS VARCHAR(10)), FORN_TIPO = ?, FORN_IDENT = ?, CODRE = ?, FONGRUPO = ?, VINGRUPO = ?, "
        "VINCODIGO = ?, MES = ?, CODLO = ?, CDFUNCAO = ?, CDSUBFUNCAO = ?, CDPROGRAMA = ?, CDPROJATIV = ?, "
        "CDCATEC = ?, DATA_XML = ?, NUMEROATO = ?, TIPOATO = ?, NDOC = ?, ANO_DOC = ?, TPEM_NDOC = ?, "
        "REGIMEDESPESA = ?, LICIT = ?, NUMLIC = ? WHERE ID = ?");
    db::Statement contrapartida(tx, "UPDATE CONDIA_TCE SET BALCO = ?, DEBIT = ?, CREDI = ? WHERE ID = ?");
    // Entry type 4 lies within the 2 to 31 range that the pair query treats as ordinary.
    db::Statement novo(tx,
                       "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, "
                       "HISTORICO) VALUES (?, ?, ?, ?, ?, 4, '6.2.0.1', ?, ?, ?)");
    // The details of one move. Members left unset are written as null and clear what the row held
    // in those columns. The flags stand for groups of fixed values: vinculo for source and
    // application code, orcamento for the budget classification, empenho for the document's year,
    // type and regime.
    struct Detalhe {
        db::Value fornTipo, fornIdent, codre, mes, codlo, catec, dataXml, numeroAto, tipoAto, ndoc, licit, numlic;
        bool vinculo = false;
        bool orcamento = false;  // the budget classification and the source
        bool empenho = false;
    };
    // A balanced pair of the journal (debit row `debito`, credit row debito + 1) moved to the kind's
    // account on its nature's side and to the counterpart on the other, with the amount given.
    const auto passa = [&](long long debito, const Conta& c, const Decimal& valor, const Detalhe& x) {
        // With the pair 501/502 and 100.00, a debit account goes to row 501 and the counterpart is
        // credited in 502; for a credit account the kind goes to 502 and the counterpart is
        // debited in 501.
        const bool devedora = QLatin1String(c.dc) == QLatin1String("D");
        const long long doTipo = devedora ? debito : debito + 1, outro = devedora ? debito + 1 : debito;
        const auto orc = [&](const char* v) { return x.orcamento ? db::Value(QString::fromLatin1(v)) : db::Value(); };
        const auto sim = [&](bool b, const QString& v) { return b ? db::Value(v) : db::Value(); };
        // The values follow the placeholders of the UPDATE one by one, so a column added there
        // needs its value at the same place here.
        lado.execute({QString::fromLatin1(c.balco),
                      devedora ? valor : Decimal(0, 2),
                      devedora ? Decimal(0, 2) : valor,
                      x.fornTipo,
                      x.fornIdent,
                      x.codre,
                      sim(x.orcamento || x.vinculo, QStringLiteral("01")),
                      sim(x.vinculo, QStringLiteral("110")),
                      sim(x.vinculo, QStringLiteral("000")),
                      x.mes,
                      x.codlo,
                      orc("04"),
                      orc("122"),
                      orc("0001"),
                      orc("2001"),
                      x.catec,
                      x.dataXml,
                      x.numeroAto,
                      x.tipoAto,
                      x.ndoc,
                      sim(x.empenho, QString::number(ano)),
                      sim(x.empenho, QStringLiteral("1")),
                      sim(x.empenho, QStringLiteral("1")),
                      x.licit,
                      x.numlic,
                      doTipo});
        contrapartida.execute({QString::fromLatin1(kContrapartida.balco), devedora ? Decimal(0, 2) : valor,
                               devedora ? valor : Decimal(0, 2), outro});
    };

    // Per entity and month, the latest ordinary pairs between untagged accounts outside the cash and
    // revenue classes carry the kinds' details (the journal keeps its size); the commitments account
    // takes the month's total of the register.
    const auto entidades = db::query(tx, "SELECT DISTINCT UG FROM CONDIA_TCE ORDER BY UG");
    for (const db::Row& e : entidades) {
        const int ug = e["UG"].toInt();
        const db::Value codlo =
            db::scalar(tx, "SELECT FIRST 1 CODLO FROM DESDIS WHERE EMPRESA = ? AND EXTRA = 'N' ORDER BY ID", {ug});
        // Fourteen digits that differ per entity: entity 1 gives 10000000007919. No check digits
        // are worked out.
        const QString cnpj = QStringLiteral("%1").arg(10000000000000LL + ug * 7919LL);
        for (int mes = 1; mes <= 12; ++mes) {
            // The month as the run checks it: January from the 2nd (a commitment of the 1st is
            // outside every month's check, so the journal does not carry it either).
            const QDate inicio(ano, mes, mes == 1 ? 2 : 1), fim(ano, mes, inicio.daysInMonth());
            // A pair is a debit row and the next ID with the same entity, date and amount on the
            // credit side, so no row can belong to two pairs. Newest come first, while
            // geraCadastros tags from the lowest ID up, so the two work from opposite ends of the
            // month.
            const auto pares = db::query(
                tx,
                "SELECT FIRST 7 D.ID, D.DATAE, D.DEBIT FROM CONDIA_TCE D INNER JOIN CONDIA_TCE C ON C.ID = D.ID + 1 "
                "AND C.UG = D.UG AND C.DATAE = D.DATAE AND C.CREDI = D.DEBIT AND C.DEBIT = 0 INNER JOIN CONPLA_TCE PD "
                "ON "
                "PD.BALCO = D.BALCO INNER JOIN CONPLA_TCE PC ON PC.BALCO = C.BALCO WHERE D.UG = ? AND D.DATAE >= ? AND "
                "D.DATAE <= ? AND D.IE BETWEEN 2 AND 31 AND D.CREDI = 0 AND D.DEBIT > 0 AND PD.ESPECIFIC IS NULL AND "
                "PC.ESPECIFIC IS NULL AND D.BALCO NOT STARTING WITH '1' AND C.BALCO NOT STARTING WITH '1' AND D.BALCO "
                "NOT STARTING WITH '4' AND C.BALCO NOT STARTING WITH '4' AND D.BALCO <> ? AND C.BALCO <> ? "
                "ORDER BY D.ID DESC",
                {ug, inicio, fim, QString::fromLatin1(kContrapartida.balco),
                 QString::fromLatin1(kContrapartida.balco)});
            // Reductions ("RD") are not among the types, so the total is before reductions. The
            // null test on REFORCO is needed because a comparison with null is not true and would
            // drop those rows.
            const Decimal total =
                db::scalar(tx,
                           "SELECT COALESCE(SUM(DESPES.VADEM), 0) FROM DESPES INNER JOIN DESDIS ON "
                           "DESDIS.FICHA = DESPES.FICHA WHERE DESPES.DATAE >= ? AND DESPES.DATAE <= ? "
                           "AND DESPES.EXTRA = 'N' AND DESDIS.EMPRESA = ? AND DESPES.TPEM IN ('OR', "
                           "'GL', 'ES', 'AD') AND DESPES.VADEM > 0 AND (DESPES.REFORCO <> 'S' OR "
                           "DESPES.REFORCO IS NULL)",
                           {inicio, fim, ug})
                    .toDecimal();
            // Position 0 stays reserved even when the total is zero; that pair is then left as it
            // was, and the other kinds keep their positions.
            size_t k = 1;  // the first pair is the commitments'
            if (!total.isZero()) {
                Detalhe empenho;
                empenho.orcamento = empenho.vinculo = empenho.empenho = true;
                empenho.codlo = codlo;
                empenho.catec = QString::fromLatin1(kCategoria);
                empenho.ndoc = QString::number(mes);
                empenho.fornTipo = QStringLiteral("1");
                empenho.fornIdent = cnpj;
                // Odd months have modality "5" and no bidding number; even ones have "1" with a
                // number, such as "2/2015" for February 2015.
                empenho.licit = mes % 2 ? QStringLiteral("5") : QStringLiteral("1");
                empenho.numlic = mes % 2 ? db::Value() : db::Value(QStringLiteral("%1/%2").arg(mes).arg(ano));
                long long debito;
                QDate data;
                if (pares.empty()) {
                    // A month without an ordinary pair: one more.
                    data = QDate(ano, mes, 10);
                    // With a highest ID of 5000 the pair is 5001 and 5002, and id ends at 5002,
                    // ready for the next one.
                    debito = ++id;
                    ++id;
                    // Both rows start on the counterpart with zero amounts; the call after this
                    // block sets the real account and the total.
                    for (long long r : {debito, debito + 1}) {
                        novo.execute({r, r, ug, data, QString::fromLatin1(kContrapartida.balco), Decimal(0, 2),
                                      Decimal(0, 2), QStringLiteral("LANCAMENTO %1").arg(r)});
                        ++linhas;
                    }
                } else {
                    debito = pares[0]["ID"].toInt64();
                    data = pares[0]["DATAE"].toDate();
                }
                empenho.dataXml = data;
                // The month's total replaces the pair's own amount on both sides, so the account
                // agrees with the register and the pair still balances.
                passa(debito, kEmpenho, total, empenho);
            }
            // Months with few pairs fill only the first kinds: with four pairs, positions 1 to 3
            // are used and the forecast, appropriation and alteration accounts get nothing. With
            // none, the loop does not run.
            for (; k < pares.size(); ++k) {
                const long long debito = pares[k]["ID"].toInt64();
                const Decimal valor = pares[k]["DEBIT"].toDecimal();
                Detalhe x;
                switch (k) {
                    case 1:
                        // The type and the identification must switch together: odd months give
                        // type 2 with eleven digits, even months type 1 with the fourteen-digit
                        // number.
                        x.fornTipo = QString::number(1 + mes % 2);
                        x.fornIdent = mes % 2 ? QStringLiteral("%1").arg(10000000000LL + ug) : cnpj;
                        passa(debito, kCredor, valor, x);
                        break;
                    case 2:
                        x.codre = QString::fromLatin1(kReceita);
                        passa(debito, kIdentReceita, valor, x);
                        break;
                    case 3:
                    case 4:
                        x.codre = QString::fromLatin1(kReceita);
                        x.vinculo = true;
                        // Only the forecast account carries the month, as two digits: March is
                        // "03".
                        if (k == 4) x.mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
                        passa(debito, k == 3 ? kArrecadar : kPrevisao, valor, x);
                        break;
                    default:
                        x.orcamento = x.vinculo = true;
                        x.codlo = codlo;
                        x.catec = QString::fromLatin1(kCategoria);
                        // Only the alteration names an act: March gives number "103", dated as the
                        // entry itself.
                        if (k == 6) {
                            x.dataXml = pares[k]["DATAE"].value();
                            x.numeroAto = QString::number(100 + mes);
                            x.tipoAto = QStringLiteral("1");
                        }
                        passa(debito, k == 5 ? kDotacao : kAlteracao, valor, x);
                        break;
                }
            }
        }
    }
    return linhas;
}

}  // namespace zovran::datagen
