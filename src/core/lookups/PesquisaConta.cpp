/*
 * Turns the account filters into one SELECT on DESCON and opens the list's dataset on it, and
 * looks up the names shown beside typed entity, group and link codes. Conditions and their values
 * are gathered first in a separate fragment, so WHERE is written only if at least one filter is
 * set. The name lookups share primeiro, which reduces a result to its first row or to nothing.
 */
#include "core/lookups/PesquisaConta.h"

namespace zovran::lookups {

namespace {

const QString kLike = QStringLiteral(" LIKE CAST(? AS VARCHAR(1000))");

// Merges a condition and its values in one step, which keeps the values in the order of the "?"
// marks. An empty fragment is skipped, so a filter that yields no SQL leaves no stray AND behind.
void acrescenta(comum::SqlFragment& alvo, const comum::SqlFragment& f) {
    if (f.sql.isEmpty()) return;
    if (!alvo.sql.isEmpty()) alvo.sql += QStringLiteral(" AND ");
    alvo.sql += f.sql;
    alvo.params.insert(alvo.params.end(), f.params.begin(), f.params.end());
}

bool preenchido(const QString& t) { return !t.trimmed().isEmpty(); }

// An absent row gives nullopt, while a row that exists gives a value even if its text is empty.
std::optional<QString> primeiro(db::Connection& cn, const QString& sql, const db::Params& p) {
    const auto linhas = db::query(cn, sql, p);
    if (linhas.empty()) return std::nullopt;
    return linhas.front()[0].toString();
}

}  // namespace

comum::SqlFragment consultaContas(const FiltroConta& f) {
    comum::SqlFragment cond;
    // The entity code is a number: compared as its text, like the other words.
    if (preenchido(f.empresa))
        acrescenta(cond, comum::FILTRO_LIKE(QStringLiteral("CAST(DESCON.EMPRESA AS VARCHAR(11))"), f.empresa));
    if (preenchido(f.conta)) acrescenta(cond, comum::FILTRO_LIKE(QStringLiteral("DESCON.CONTA"), f.conta));
    if (preenchido(f.contac)) acrescenta(cond, comum::FILTRO_LIKE(QStringLiteral("DESCON.CONTAC"), f.contac));
    if (preenchido(f.recur)) acrescenta(cond, comum::FILTRO_LIKE(QStringLiteral("DESCON.RECUR"), f.recur));
    if (preenchido(f.banco))
        acrescenta(cond, {QStringLiteral("DESCON.BANCO = CAST(? AS VARCHAR(1000))"), {f.banco.trimmed()}});
    acrescenta(cond, comum::FILTRO_CHECKLIST(f.tipos, QStringLiteral("DESCON.TIPO")));
    // Group and code are passed on untrimmed, unlike banco and balco, because a blank here stands
    // for a character position and trimming would shift the pattern.
    if (preenchido(f.vingrupo))
        acrescenta(cond, {QStringLiteral("DESCON.VINGRUPO") + kLike, {comum::TROCA_ESPACOS(f.vingrupo) + u'%'}});
    if (preenchido(f.vincodigo))
        acrescenta(cond, {QStringLiteral("DESCON.VINCODIGO") + kLike, {comum::TROCA_ESPACOS(f.vincodigo) + u'%'}});
    if (preenchido(f.balco)) acrescenta(cond, {QStringLiteral("DESCON.BALCO") + kLike, {f.balco.trimmed() + u'%'}});
    // CONTAS_TODAS, or a value outside the enum, matches neither test and leaves open and closed
    // accounts together.
    if (f.situacao == CONTAS_ABERTAS) acrescenta(cond, {QStringLiteral("DESCON.DATA_ENCERRA IS NULL"), {}});
    if (f.situacao == CONTAS_ENCERRADAS) acrescenta(cond, {QStringLiteral("DESCON.DATA_ENCERRA IS NOT NULL"), {}});

    comum::SqlFragment r;
    r.sql = QStringLiteral("SELECT * FROM DESCON ");
    if (!cond.sql.isEmpty()) r.sql += QStringLiteral(" WHERE ") + cond.sql;
    r.sql += QStringLiteral(" ORDER BY DESCON.RECUR");
    r.params = std::move(cond.params);
    return r;
}

void abreContas(db::RowSet& cdsLocDescon, db::Connection& cn, const FiltroConta& f) {
    const comum::SqlFragment c = consultaContas(f);
    // The dataset may still be open from an earlier search, so it is closed before the new
    // statement is opened.
    cdsLocDescon.close();
    cdsLocDescon.open(cn, c.sql, c.params);
}

QStringList tiposConta(db::Connection& cn) {
    QStringList tipos;
    for (const db::Row& r : db::query(cn, QStringLiteral("SELECT DISTINCT TIPO FROM DESCON"))) tipos << r[0].toString();
    return tipos;
}

QString perguntaContaEncerrada(const QDate& encerramento) {
    return QStringLiteral("Conta Encerrada na data de ") + encerramento.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("!!!\rDeseja continuar assim mesmo?");
}

std::optional<QString> nomeEmpresa(db::Connection& cn, const QString& codigo) {
    bool ok = false;
    // EMPRESA is compared as an integer here, so a blank text or one such as "12a" returns before
    // the database is queried.
    const int empresa = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return primeiro(cn, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa});
}

std::optional<QString> nomeGrupoVinculo(db::Connection& cn, const QString& grupo) {
    // The text is used as typed, with "%" added. An empty one becomes "%" alone and finds the
    // first group the engine returns, since no order is given.
    return primeiro(cn, QStringLiteral("SELECT FIRST 1 VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO") + kLike,
                    {grupo + u'%'});
}

std::optional<QString> nomeVinculo(db::Connection& cn, const QString& grupo, const QString& codigo) {
    return primeiro(cn,
                    QStringLiteral("SELECT FIRST 1 VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO") + kLike +
                        QStringLiteral(" AND VINCODIGO") + kLike,
                    {grupo + u'%', codigo + u'%'});
}

}  // namespace zovran::lookups
