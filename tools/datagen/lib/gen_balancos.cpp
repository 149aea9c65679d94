#include "gen_balancos.h"

#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// A balanced pair of the annual accounts: debit account, credit account, entry type and the day
// it falls on (0: any ordinary day of the year; 1: 1 January; 365: 31 December).
struct Par {
    const char* debito;
    const char* credito;
    int tipo;
    int dia;
    const char* categoria;  // CDCATEC of the pair (the expense group is its third character), or null
};

const Par kPares[] = {
    {"111110100", "237110100", 1, 1, nullptr},        // opening cash against accumulated results
    {"114110100", "237110100", 1, 1, nullptr},        // opening receivables
    {"531700000", "631100000", 2, 1, "3.1.90.11"},    // restos a pagar inscribed
    {"532700000", "632100000", 2, 1, "3.3.90.39"},
    {"521100000", "621100000", 2, 1, nullptr},        // revenue forecast
    {"522110000", "622110000", 2, 1, nullptr},        // appropriation
    {"111110100", "411110100", 4, 0, nullptr},        // revenue collected
    {"621100000", "621200000", 4, 0, nullptr},
    {"621300000", "621100000", 4, 0, nullptr},        // revenue deductions
    {"622110000", "622130000", 4, 0, "3.1.90.11"},    // commitments
    {"311110100", "211110100", 4, 0, nullptr},        // payroll accrued
    {"211110100", "111110100", 4, 0, nullptr},        // and paid
    {"111110100", "451120000", 4, 0, nullptr},        // transfers received
    {"351120100", "111110100", 4, 0, nullptr},        // transfers granted
    {"351120200", "111110100", 4, 0, nullptr},
    {"111110100", "218810100", 4, 0, nullptr},        // withholdings received
    {"218810100", "111110100", 4, 0, nullptr},        // and paid over
    {"631100000", "891210200", 4, 0, "3.1.90.11"},    // restos a pagar paid
    {"632100000", "891220300", 4, 0, "3.3.90.39"},
    {"121110100", "222110100", 4, 0, nullptr},        // permanent assets against permanent liabilities
    {"114110100", "411110100", 4, 0, nullptr},        // receivables recognised
    {"821110000", "822110302", 4, 0, nullptr},        // control of available resources
    {"792000000", "892000000", 4, 0, nullptr},
    {"111110100", "631700000", 4, 0, nullptr},
    {"411110100", "237110100", 34, 365, nullptr},     // closing of the result
    {"237110100", "311110100", 34, 365, nullptr},
};

// The other accounts the court's rules name (levels of the budget and control classes).
const char* const kOutras[] = {
    "111000000", "114000000", "218919903", "510000000", "520000000", "521000000", "522000000", "522100000",
    "522910000", "522920000", "530000000", "531000000", "531100000", "531200000", "532000000", "532200000",
    "610000000", "620000000", "621000000", "622000000", "622100000", "622910000", "622920000", "630000000",
    "631000000", "631200000", "631300000", "631400000", "631900000", "632000000", "632700000", "632900000",
    "700000000", "710000000", "720000000", "730000000", "740000000", "790000000", "791100000", "791200000",
    "800000000", "810000000", "820000000", "830000000", "840000000", "890000000", "891100000", "891200000",
};

// The level codes of an account under the mask 9.9.9.99.99.99.
QStringList niveis(const QString& conta) {
    QStringList n;
    for (int digitos : {1, 2, 3, 5, 7, 9}) n << conta.left(digitos) + QString(9 - digitos, QLatin1Char('0'));
    return n;
}

// Financial (F) or permanent (P) indicator of the accounts of classes 1 and 2.
QString indicador(const QString& conta) {
    if (conta.startsWith(QLatin1String("111")) || conta.startsWith(QLatin1String("21")) ||
        conta.startsWith(QLatin1String("218")))
        return QStringLiteral("F");
    if (conta.startsWith(QLatin1Char('1')) || conta.startsWith(QLatin1Char('2'))) return QStringLiteral("P");
    return {};
}

// The account (analytic, every level filled, so its level-6 account is itself) and its levels
// above it (synthetic), each where the chart lacks it.
void adicionaConta(db::Statement& ins, const QString& conta) {
    const QStringList n = niveis(conta);
    for (int k = 0; k < n.size(); ++k) {
        const QString& balco = n[k];
        const bool analitica = balco == conta;
        if (!analitica && k > 0 && balco == n[k - 1]) continue;
        auto nivel = [&](int j) { return analitica || j <= k ? db::Value(n[j]) : db::Value(); };
        ins.execute({balco, QStringLiteral("CONTA DO TRIBUNAL %1").arg(balco),
                     (balco.at(0).digitValue() % 2) ? QStringLiteral("D") : QStringLiteral("C"),
                     analitica ? QStringLiteral("A") : QStringLiteral("S"), balco.left(1), nivel(0), nivel(1),
                     nivel(2), nivel(3), nivel(4), nivel(5),
                     analitica && !indicador(conta).isEmpty() ? db::Value(indicador(conta)) : db::Value(), balco});
        if (analitica) return;
    }
}

void escreveContasTribunal(Contexto& c) {
    db::Transaction tx(c.exercicio);
    {
        db::Statement ins(tx, "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, "
                              "IDENTIFICADOR_SUP_FINAN) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM RDB$DATABASE "
                              "WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE WHERE BALCO = ?)");
        for (const Par& p : kPares) {
            adicionaConta(ins, QString::fromLatin1(p.debito));
            adicionaConta(ins, QString::fromLatin1(p.credito));
        }
        for (const char* o : kOutras) adicionaConta(ins, QString::fromLatin1(o));
    }
    // The entries carry the first source of funds, as the contas-correntes stage gives every entry.
    const db::Value fonte = db::scalar(tx, "SELECT FIRST 1 FONGRUPO FROM FONGRUPO ORDER BY FONGRUPO");
    long long id = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM CONDIA_TCE").toInt64();
    db::Statement ins(tx, "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, "
                          "HISTORICO, CDCATEC, FONGRUPO, GRUPO, DISCRI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int ano = c.opcoes.ano;
    const QDate jan1(ano, 1, 1);
    const int repeticoes = 4 * std::max(1, c.opcoes.escala);
    for (const auto& e : c.municipio.entidades) {
        for (const Par& p : kPares) {
            const int vezes = p.dia == 0 ? repeticoes : 1;
            for (int k = 0; k < vezes; ++k) {
                const QDate d = p.dia == 1     ? jan1
                                : p.dia == 365 ? QDate(ano, 12, 31)
                                               : QDate(ano, 1, 2).addDays(c.rng.entre(0, jan1.daysInYear() - 2));
                const Decimal valor(c.rng.entre(1000, 5000000), 2);
                for (int lado = 0; lado < 2; ++lado) {
                    ++id;
                    const QString historico = QStringLiteral("LANCAMENTO DO TRIBUNAL %1").arg(id);
                    ins.execute({id, id, e.empresa, d, QString::fromLatin1(lado == 0 ? p.debito : p.credito), p.tipo,
                                 QStringLiteral("9.0.0.%1").arg(p.tipo), lado == 0 ? valor : Decimal(0, 2),
                                 lado == 0 ? Decimal(0, 2) : valor, historico,
                                 p.categoria ? db::Value(QString::fromLatin1(p.categoria)) : db::Value(), fonte,
                                 QString::number(p.tipo), historico});
                }
            }
        }
    }
    tx.commit();
}

// Set-based, from what the earlier stages wrote: deterministic without drawing numbers.
void escreveOrcamentoAnual(Contexto& c) {
    db::Transaction tx(c.exercicio);
    db::exec(tx, "UPDATE RECDIS R SET TOTOR = COALESCE((SELECT SUM(V.VAREC) FROM RECEIT V WHERE V.FICHA = R.FICHA), 0) "
                 "* 1.05 + 1000 WHERE R.TOTOR IS NULL");
    db::exec(tx, "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) SELECT R.ID, R.FICHA, ?, R.TOTOR * 0.02 FROM RECDIS R",
             {QDate(c.opcoes.ano, 5, 1)});
    db::exec(tx, "UPDATE DESDIS S SET DOTAC = COALESCE((SELECT SUM(P.VADEM) FROM DESPES P WHERE P.FICHA = S.FICHA), 0) "
                 "* 1.2 + 5000 WHERE S.DOTAC IS NULL");
    db::exec(tx, "INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) SELECT S.ID, S.FICHA, ?, S.DOTAC * 0.03 FROM DESDIS S",
             {QDate(c.opcoes.ano, 6, 1)});
    tx.commit();
}

}  // namespace

Etapa etapaOrcamentoAnual() { return {QStringLiteral("orcamento-anual"), escreveOrcamentoAnual}; }
Etapa etapaContasTribunal() { return {QStringLiteral("contas-tribunal"), escreveContasTribunal}; }

}  // namespace zovran::datagen
