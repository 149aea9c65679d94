/*
 * Lists the accounts that can be or already are detailed, narrows such lists in memory, and adds
 * or removes their rows. The kinds given by tiposDetalhaveis are meant to be passed to the
 * queries, and the accounts these return can go through filtra and on to the bulk insert or
 * delete.
 */
#include "core/reports/BalanceteDetalha.h"

#include "core/reports/UAuxiliar.h"
#include "platform/db/Statement.h"

namespace zovran::reports {

namespace {

// "?, ?, ?" for the kinds, and their values.
QString marcadores(const QList<int>& tipos, db::Params& p) {
    // Values and marks are produced together so that their number and order agree. Three kinds
    // give "?, ?, ?, ", and the chop drops the last two characters. Callers turn away an empty
    // list first, as "IN ()" is not valid SQL.
    for (int t : tipos) p.emplace_back(t);
    QString m = QStringLiteral("?, ").repeated(tipos.size());
    m.chop(2);
    return m;
}

std::vector<ContaDetalha> leContas(db::Connection& cn, const QString& sql, const db::Params& p) {
    std::vector<ContaDetalha> out;
    for (const auto& r : db::query(cn, sql, p))
        out.push_back({r["BALCO"].toTrimmed(), r["TITCO"].toTrimmed(), r["ESPECIFIC"].toTrimmed()});
    return out;
}

void executaCada(db::Connection& cn, const QString& sql, const std::vector<ContaDetalha>& contas) {
    if (contas.empty()) return;
    db::Transaction tx(cn);
    db::Statement st(tx, sql);
    try {
        // If the third of five accounts fails, the first two are committed, the last two are not
        // tried, and the error goes on to the caller.
        for (const ContaDetalha& c : contas) st.execute({c.balco});
    } catch (...) {
        // The rows already written stay, as they would with one statement committed at a time.
        tx.commit();
        throw;
    }
    tx.commit();
}

// Both statements take BALCO as their single parameter, which is what lets executaCada run either.
const QString kInsere = QStringLiteral("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES (?)");
const QString kRetira = QStringLiteral("DELETE FROM BALANCETE_DETALHA WHERE BALCO = ?");

}  // namespace

QList<int> tiposDetalhaveis(db::Connection& cn) {
    if (ESTADO_AM(cn)) return {2, 3, 6, 11, 13, 22, 23, 25, 99};
    if (ESTADO_BA(cn)) return {2, 3, 6, 22, 23, 25, 99};
    return {2, 3, 22, 23, 25, 99};
}

bool FiltroDetalha::passa(const ContaDetalha& c) const {
    if (texto.isEmpty()) return true;
    switch (campo) {
        case Campo::Nenhum:
            return true;
        case Campo::Conta:
            return c.balco.startsWith(texto);
        case Campo::Nome:
            // The comparison is case-sensitive and the queries return titco in upper case, so the
            // text must be upper case too: "caixa" does not find "CAIXA".
            return c.titco.contains(texto);
        case Campo::Especific:
            return c.especific == texto;
    }
    return true;
}

std::vector<ContaDetalha> filtra(const std::vector<ContaDetalha>& contas, const FiltroDetalha& f) {
    std::vector<ContaDetalha> out;
    for (const ContaDetalha& c : contas)
        if (f.passa(c)) out.push_back(c);
    return out;
}

std::vector<ContaDetalha> contasDisponiveis(db::Connection& cn, const QList<int>& tipos) {
    if (tipos.isEmpty()) return {};
    db::Params p;
    // Building the text also fills p, so it must be finished before p is handed to the query.
    const QString sql =
        QStringLiteral("SELECT C.BALCO, UPPER(C.TITCO) AS TITCO, C.ESPECIFIC FROM CONPLA_TCE C WHERE C.TAG IN (") +
        marcadores(tipos, p) +
        QStringLiteral(
            ") AND NOT EXISTS (SELECT 1 FROM BALANCETE_DETALHA D WHERE D.BALCO = C.BALCO) "
            "ORDER BY C.BALCO");
    return leContas(cn, sql, p);
}

std::vector<ContaDetalha> contasDetalhadas(db::Connection& cn) {
    // Reads from CONPLA_TCE, so a detail row whose account is not there does not appear.
    return leContas(
        cn,
        QStringLiteral("SELECT C.BALCO, UPPER(C.TITCO) AS TITCO, C.ESPECIFIC FROM CONPLA_TCE C WHERE EXISTS "
                       "(SELECT 1 FROM BALANCETE_DETALHA D WHERE D.BALCO = C.BALCO) ORDER BY C.BALCO"),
        {});
}

QStringList especificosDetalhaveis(db::Connection& cn, const QList<int>& tipos) {
    if (tipos.isEmpty()) return {};
    db::Params p;
    const QString sql = QStringLiteral("SELECT DISTINCT ESPECIFIC FROM CONPLA_TCE WHERE TAG IN (") +
                        marcadores(tipos, p) + QStringLiteral(")");
    QStringList out;
    for (const auto& r : db::query(cn, sql, p)) out << r[0].toTrimmed();
    return out;
}

void adicionaDetalha(db::Connection& cn, const QString& balco) { db::exec(cn, kInsere, {balco}); }
// Removing an account that has no row deletes nothing and is no error.
void retiraDetalha(db::Connection& cn, const QString& balco) { db::exec(cn, kRetira, {balco}); }
void adicionaDetalha(db::Connection& cn, const std::vector<ContaDetalha>& contas) { executaCada(cn, kInsere, contas); }
void retiraDetalha(db::Connection& cn, const std::vector<ContaDetalha>& contas) { executaCada(cn, kRetira, contas); }

}  // namespace zovran::reports
