#include "gen_cc_parte5.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// The branch of each kind: the tagged account and its counterpart, their parent levels.
struct Ramo {
    int tipo;
    QString conta, contrapartida;
    QStringList niveis;  // N1 to N5 of both
    QString natureza;
};

Ramo ramo(int tipo) {
    if (tipo == 18)
        return {18, QStringLiteral("621200101"), QStringLiteral("621100101"),
                {QStringLiteral("600000000"), QStringLiteral("620000000"), QStringLiteral("621000000")},
                QStringLiteral("C")};
    const QString kk = QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'));
    return {tipo, QStringLiteral("89550%101").arg(kk), QStringLiteral("89550%102").arg(kk),
            {QStringLiteral("800000000"), QStringLiteral("890000000"), QStringLiteral("895000000"),
             QStringLiteral("895500000"), QStringLiteral("89550%100").arg(kk)},
            QStringLiteral("C")};
}

// The revenue account's branch below 621: its own fourth and fifth levels per account.
QStringList niveisDe(const Ramo& r, const QString& conta) {
    if (r.tipo != 18) return r.niveis;
    return r.niveis + QStringList{conta.left(5) + QStringLiteral("0000"), conta.left(7) + QStringLiteral("00")};
}

// The expense category of the budget kinds and the revenue's application code.
constexpr const char* kCategoria = "33903096";
constexpr const char* kCategoriaDiario = "3.3.90.30.96";

}  // namespace

long long geraContasCorrentesParte5(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf) {
    if (!pcasp) return 0;
    const QString codre = db::scalar(*pcasp,
                                     "SELECT FIRST 1 CODRE FROM TABRECEITA WHERE UF = ? AND ANO = ? AND UTILIZA = 'S' "
                                     "AND TIPO <> 'S' ORDER BY CODRE",
                                     {uf, QString::number(ano)})
                              .toTrimmed();
    if (codre.isEmpty()) return 0;
    {
        db::Transaction tp(*pcasp);
        db::exec(tp, "UPDATE OR INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES (?, 'A', ?, ?) MATCHING (UF, ANO, CATEC)",
                 {QString::fromLatin1(kCategoria), uf, QString::number(ano)});
        tp.commit();
    }

    // The chart: every level that is missing, then the two analytic accounts of each kind.
    db::Statement conta(tx, "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, TAG, "
                            "ESPECIFIC, DETALHA_14) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM RDB$DATABASE "
                            "WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE WHERE BALCO = ?)");
    auto insereConta = [&](const QString& balco, const QString& nat, bool analitica, const QStringList& niveis,
                           int tipo) {
        conta.bind(0, balco);
        conta.bind(1, QStringLiteral("CONTA %1").arg(balco));
        conta.bind(2, nat);
        conta.bind(3, analitica ? QStringLiteral("A") : QStringLiteral("S"));
        conta.bind(4, balco.left(1));
        for (int k = 0; k < 6; ++k) conta.bind(5 + k, k < niveis.size() ? db::Value(niveis[k]) : db::Value());
        conta.bind(11, tipo ? db::Value(tipo) : db::Value());
        conta.bind(12, tipo ? db::Value(QStringLiteral("(%1)").arg(tipo)) : db::Value());
        conta.bind(13, analitica ? db::Value(QStringLiteral("S")) : db::Value());
        conta.bind(14, balco);
        conta.execute();
    };
    std::vector<Ramo> ramos;
    for (int tipo = 18; tipo <= 27; ++tipo) {
        const Ramo r = ramo(tipo);
        for (const QString& c : {r.conta, r.contrapartida}) {
            const QStringList n = niveisDe(r, c);
            for (qsizetype k = 0; k < n.size(); ++k) insereConta(n[k], r.natureza, false, n.mid(0, k + 1), 0);
            insereConta(c, r.natureza, true, n + QStringList{c}, c == r.conta ? tipo : 0);
        }
        ramos.push_back(r);
    }

    // The entries: pairs of the tagged account and its counterpart with the kind's columns.
    long long id = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM CONDIA_TCE").toInt64();
    long long escritos = 0;
    db::Statement lanc(tx, "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, GRUPO, DISCRI, "
                           "HISTORICO, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, CODRE, DATA_XML, UO, UE, NDOC, "
                           "ANO_DOC, FORN_TIPO, FORN_IDENT, AD_PERIODO, NUMCONV, ANO_CONV, NUMCONTRATO, ANO_CONTRATO, "
                           "CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, PROCESSO) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Statement receita(tx, "INSERT INTO RECEIT (ID, DTLAN, VALOR, VAREC, EXTRA, FICHA) VALUES (?, ?, ?, ?, 'N', ?)");
    db::Statement distribuicao(tx, "INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (?, ?, ?)");
    int ficha = db::scalar(tx, "SELECT COALESCE(MAX(FICHA), 0) FROM RECEIT").toInt();
    int idDistribuicao = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM RECDIS").toInt();

    // One pair: the tagged account is debited (a positive amount) or credited (a negative one).
    auto par = [&](const Ramo& r, int ug, const QDate& dia, int ie, const QDate& data, const Decimal& valor) {
        const QString ano4 = QString::number(ano);
        const int n = r.tipo;
        for (int lado = 0; lado < 2; ++lado) {
            ++id;
            const bool debito = (lado == 0) != valor.isNegative();
            const Decimal v = valor.abs();
            // The kind's columns, on both sides: the counterpart's entries read like any other.
            const bool orcamento = n == 26 || n == 27;
            const bool adiantamento = n >= 19 && n <= 21;
            const bool credor = n >= 19 && n <= 25;
            const db::Value nada;
            lanc.execute({id, id, ug, dia, lado == 0 ? r.conta : r.contrapartida, ie,
                          QStringLiteral("9.%1.0.%2").arg(n).arg(ie), QString::number(ie),
                          QStringLiteral("PARTE 5 TIPO %1").arg(n), QStringLiteral("LANCAMENTO %1").arg(id),
                          debito ? v : Decimal(0, 2), debito ? Decimal(0, 2) : v, QStringLiteral("01"),
                          QStringLiteral("110"), QStringLiteral("000"), n == 18 ? db::Value(codre) : nada,
                          n == 25 ? nada : db::Value(data), adiantamento || orcamento ? db::Value("01") : nada,
                          adiantamento || orcamento ? db::Value("001") : nada,
                          adiantamento ? db::Value(QStringLiteral("%1").arg(100 + ug)) : nada,
                          adiantamento ? db::Value(ano4) : nada, credor ? db::Value(QString::number(1 + n % 3)) : nada,
                          credor ? db::Value(QStringLiteral("%1%2").arg(ug).arg(n, 9, 10, QLatin1Char('0'))) : nada,
                          n == 19 ? db::Value(QString::number(data.month())) : nada,
                          n >= 22 && n <= 24 ? db::Value(QString::number(10 + ug)) : nada,
                          n >= 22 && n <= 24 ? db::Value(ano4) : nada,
                          n == 25 ? db::Value(QString::number(20 + ug)) : nada, n == 25 ? db::Value(ano4) : nada,
                          orcamento ? db::Value("04") : nada, orcamento ? db::Value("122") : nada,
                          orcamento ? db::Value("0001") : nada, orcamento ? db::Value("2001") : nada,
                          orcamento ? db::Value(kCategoriaDiario) : nada,
                          n == 26 ? db::Value(QStringLiteral("%1/%2").arg(data.day() * 100 + ug).arg(ano)) : nada});
            ++escritos;
        }
    };

    QList<int> entidades;
    for (const auto& row : db::query(tx, "SELECT DISTINCT UG FROM CONDIA_TCE WHERE UG IS NOT NULL ORDER BY UG"))
        entidades << row["UG"].toInt();
    const QDate jan1(ano, 1, 1);
    for (int ug : entidades) {
        // Opening balances: the advance granted, the agreement granted, the contract, the
        // appropriation.
        for (const auto& [tipo, valor] : {std::pair{19, 100000}, {22, 500000}, {25, 1200000}, {27, -1000000}})
            par(ramos[size_t(tipo - 18)], ug, jan1, tipo == 27 ? 2 : 1, jan1, Decimal(valor * 100LL, 2));
        for (int mes = 1; mes <= 12; ++mes) {
            const auto dia = [&](int d) { return QDate(ano, mes, std::min(d, QDate(ano, mes, 1).daysInMonth())); };
            // Two collection days of the revenue, the register alike.
            for (int d : {10, 20}) {
                const Decimal valor(100LL * (100 * mes + d + ug), 2);
                par(ramos[0], ug, dia(d), 4, dia(d), -valor);
                ++ficha;
                receita.execute({ficha, dia(d), valor, valor, ficha});
                distribuicao.execute({++idDistribuicao, ug, ficha});
            }
            const QDate pagamento(ano - 1, 12, 20);
            par(ramos[1], ug, dia(12), 4, pagamento, -Decimal(5000LL + mes, 2));       // advance paid back in part
            par(ramos[2], ug, dia(15), 4, dia(15), -Decimal(3000LL + mes, 2));         // used
            par(ramos[3], ug, dia(16), 4, dia(16), -Decimal(2000LL + mes, 2));         // returned
            par(ramos[4], ug, dia(25), 4, jan1, -Decimal(10000LL + mes, 2));           // agreement granted, paid out
            par(ramos[5], ug, dia(5), 4, dia(5), -Decimal(8000LL + mes, 2));           // received
            par(ramos[6], ug, dia(25), 4, dia(25), Decimal(4000LL + mes, 2));          // settled
            par(ramos[7], ug, dia(28), 4, jan1, -Decimal(20000LL + mes, 2));           // contract executed
            par(ramos[8], ug, dia(2), 4, dia(2), -Decimal(7000LL + mes, 2));           // pre-commitment
            par(ramos[9], ug, dia(2), 4, dia(2), Decimal(6000LL + mes, 2));            // appropriation used
        }
    }
    return escritos;
}

}  // namespace zovran::datagen
