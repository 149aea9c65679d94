#include "gen_balancos.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QHash>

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
    {"111110100", "237110100", 1, 1, nullptr},      // opening cash against accumulated results
    {"114110100", "237110100", 1, 1, nullptr},      // opening receivables
    {"531700000", "631100000", 2, 1, "3.1.90.11"},  // restos a pagar inscribed
    {"532700000", "632100000", 2, 1, "3.3.90.39"},
    {"521100000", "621100000", 2, 1, nullptr},  // revenue forecast
    {"522110000", "622110000", 2, 1, nullptr},  // appropriation
    // Revenue collected. Its budget side (6212, 6213) is the revenue stage's: the monthly run checks
    // it against the revenue entries.
    {"111110100", "411110100", 4, 0, nullptr},
    {"622110000", "622130000", 4, 0, "3.1.90.11"},  // commitments
    {"311110100", "211110100", 4, 0, nullptr},      // payroll accrued
    {"211110100", "111110100", 4, 0, nullptr},      // and paid
    {"111110100", "451120000", 4, 0, nullptr},      // transfers received
    {"351120100", "111110100", 4, 0, nullptr},      // transfers granted
    {"351120200", "111110100", 4, 0, nullptr},
    {"111110100", "218810100", 4, 0, nullptr},      // withholdings received
    {"218810100", "111110100", 4, 0, nullptr},      // and paid over
    {"631100000", "891210200", 4, 0, "3.1.90.11"},  // restos a pagar paid
    {"632100000", "891220300", 4, 0, "3.3.90.39"},
    {"121110100", "222110100", 4, 0, nullptr},  // permanent assets against permanent liabilities
    {"114110100", "411110100", 4, 0, nullptr},  // receivables recognised
    {"821110000", "822110302", 4, 0, nullptr},  // control of available resources
    {"792000000", "892000000", 4, 0, nullptr},
    {"111110100", "631700000", 4, 0, nullptr},
    {"411110100", "237110100", 34, 365, nullptr},  // closing of the result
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
                     analitica ? QStringLiteral("A") : QStringLiteral("S"), balco.left(1), nivel(0), nivel(1), nivel(2),
                     nivel(3), nivel(4), nivel(5),
                     analitica && !indicador(conta).isEmpty() ? db::Value(indicador(conta)) : db::Value(), balco});
        if (analitica) return;
    }
}

void escreveContasTribunal(Contexto& c) {
    db::Transaction tx(c.exercicio);
    {
        db::Statement ins(tx,
                          "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, "
                          "IDENTIFICADOR_SUP_FINAN) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM RDB$DATABASE "
                          "WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE WHERE BALCO = ?)");
        for (const Par& p : kPares) {
            adicionaConta(ins, QString::fromLatin1(p.debito));
            adicionaConta(ins, QString::fromLatin1(p.credito));
        }
        for (const char* o : kOutras) adicionaConta(ins, QString::fromLatin1(o));
    }
    // An account that an earlier stage made a level of its own analytic accounts (as the revenue
    // accounts of the contas-correntes stage) is posted on the first of those, so that every entry
    // stands on an analytic account and the month's trial balance still balances.
    QHash<QString, QString> lancavel;
    auto analitica = [&](const char* codigo) -> const QString& {
        const QString conta = QString::fromLatin1(codigo);
        auto it = lancavel.find(conta);
        if (it != lancavel.end()) return *it;
        QString alvo = conta;
        if (db::scalar(tx, "SELECT TIPO FROM CONPLA_TCE WHERE BALCO = ?", {conta}).toTrimmed() == QLatin1String("S")) {
            QString prefixo = conta;
            while (prefixo.endsWith(QLatin1Char('0'))) prefixo.chop(1);
            const db::Value v = db::scalar(tx,
                                           "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO "
                                           "STARTING WITH ? ORDER BY BALCO",
                                           {prefixo});
            if (!v.isNull()) alvo = v.toTrimmed();
        }
        return *lancavel.insert(conta, alvo);
    };
    // The journal keeps the size asked for: the court's pairs take the place of ordinary pairs of
    // the year's journal (a debit row and the credit row after it, same entity, date and amount),
    // on accounts without contas-correntes detail, so the other stages' entries stay as they are.
    const int ano = c.opcoes.ano;
    const QDate jan1(ano, 1, 1), dez31(ano, 12, 31);
    // An ordinary pair (day 0) keeps its date and type.
    db::Statement muda(tx,
                       "UPDATE CONDIA_TCE SET BALCO = ?, IE = COALESCE(CAST(? AS INTEGER), IE), "
                       "DATAE = COALESCE(CAST(? AS DATE), DATAE), CDCATEC = ? WHERE ID = ?");
    for (const auto& e : c.municipio.entidades) {
        std::vector<long long> livres;
        db::forEachRow(tx,
                       "SELECT D.ID FROM CONDIA_TCE D JOIN CONDIA_TCE C ON C.ID = D.ID + 1 "
                       "JOIN CONPLA_TCE PD ON PD.BALCO = D.BALCO JOIN CONPLA_TCE PC ON PC.BALCO = C.BALCO "
                       "WHERE D.UG = ? AND C.UG = D.UG AND C.DATAE = D.DATAE AND D.DEBIT > 0 AND C.CREDI = D.DEBIT "
                       "AND D.EVENTO STARTING WITH '5.' AND C.EVENTO = D.EVENTO "
                       "AND PD.ESPECIFIC IS NULL AND PC.ESPECIFIC IS NULL ORDER BY D.ID",
                       {e.empresa}, [&](const db::Row& r) { livres.push_back(r.value(0).toInt64()); });
        // At most a quarter of them, every fourth pair, so the ordinary journal keeps its spread.
        size_t k = 0;
        for (int volta = 0; volta < 4 && k * 4 < livres.size(); ++volta) {
            for (const Par& p : kPares) {
                if (k * 4 >= livres.size()) break;
                const long long id = livres[k++ * 4];
                const db::Value data = p.dia == 1 ? db::Value(jan1) : p.dia == 365 ? db::Value(dez31) : db::Value();
                const db::Value categoria = p.categoria ? db::Value(QString::fromLatin1(p.categoria)) : db::Value();
                for (int lado = 0; lado < 2; ++lado) {
                    muda.execute({analitica(lado == 0 ? p.debito : p.credito),
                                  p.dia == 0 ? db::Value() : db::Value(p.tipo), data, categoria, id + lado});
                }
            }
        }
    }
    tx.commit();
}

// Set-based, from what the earlier stages wrote: deterministic without drawing numbers.
void escreveOrcamentoAnual(Contexto& c) {
    db::Transaction tx(c.exercicio);
    db::exec(tx,
             "UPDATE RECDIS R SET TOTOR = COALESCE((SELECT SUM(V.VAREC) FROM RECEIT V WHERE V.FICHA = R.FICHA), 0) "
             "* 1.05 + 1000 WHERE R.TOTOR IS NULL");
    db::exec(tx, "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) SELECT R.ID, R.FICHA, ?, R.TOTOR * 0.02 FROM RECDIS R",
             {QDate(c.opcoes.ano, 5, 1)});
    db::exec(tx,
             "UPDATE DESDIS S SET DOTAC = COALESCE((SELECT SUM(P.VADEM) FROM DESPES P WHERE P.FICHA = S.FICHA), 0) "
             "* 1.2 + 5000 WHERE S.DOTAC IS NULL");
    db::exec(tx, "INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) SELECT S.ID, S.FICHA, ?, S.DOTAC * 0.03 FROM DESDIS S",
             {QDate(c.opcoes.ano, 6, 1)});
    tx.commit();
}

}  // namespace

Etapa etapaOrcamentoAnual() { return {QStringLiteral("orcamento-anual"), escreveOrcamentoAnual}; }
Etapa etapaContasTribunal() { return {QStringLiteral("contas-tribunal"), escreveContasTribunal}; }

}  // namespace zovran::datagen
