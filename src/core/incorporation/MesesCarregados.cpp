/*
 * Runs the queries behind the months panel: which entities can be picked, whether a typed code is
 * one of them, and which months are recorded for it. The pick list and the typed-code check build
 * on the same two mode conditions, so both admit the same entities. exercicioDosMeses supplies the
 * exercise that mesesCarregados takes as a parameter. Nothing is kept between calls.
 */
#include "core/incorporation/MesesCarregados.h"
#include "core/comum/TipoEntidade.h"

#include "core/incorporation/Estado.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::incorporation {

namespace {

// The entities that report through this institution (previous-year mode).
const QString kCondicaoAnterior = QStringLiteral("((") +
                                  comum::sqlEntidadeDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura) +
                                  QStringLiteral(
                                      " AND EMPRESA IN (SELECT CADCLI.EMPRESA FROM CADCLI)) OR (GERA_ZOVRAN = 'S') OR "
                                      "(EMPRESA IN (SELECT CADCLI.EMPRESA FROM CADCLI)) )");

// Any entity but the city hall (free mode).
QString condicaoOutraEntidade() { return comum::sqlEntidadeForaDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura); }

}  // namespace

QString sqlPesquisaEntidades(bool anterior) {
    return anterior ? QStringLiteral("select EMPRESA, NOME,INCORPORADO from TABEMPRESA WHERE ") + kCondicaoAnterior +
                          QStringLiteral(" order by NOME")
                    : QStringLiteral("select EMPRESA, NOME,INCORPORADO from TABEMPRESA WHERE ") +
                          condicaoOutraEntidade() + QStringLiteral(" order by NOME");
}

EntidadeDigitada verificaEntidade(db::Connection& cn, const QString& codigo, bool anterior) {
    EntidadeDigitada r;
    bool ok = false;
    // Trimmed and parsed as decimal, so " 02 " looks up entity 2, while "" or "2a" returns not
    // found without a query.
    const int empresa = codigo.trimmed().toInt(&ok);
    if (!ok) return r;
    // The previous-year condition is a chain of ORs inside its own outer parentheses, so the AND
    // ties the code to the whole of it. Without them, any row with GERA_ZOVRAN = 'S' would match
    // whatever code was typed.
    const auto linhas =
        anterior
            ? db::query(
                  cn, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ? AND ") + kCondicaoAnterior,
                  {empresa})
            : db::query(cn, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ? AND ") + condicaoOutraEntidade(),
                        {empresa});
    if (linhas.empty()) return r;
    r.encontrada = true;
    r.nome = linhas.front()["NOME"].toTrimmed();
    if (anterior) {
        const auto cli = db::query(cn, QStringLiteral("SELECT EMPRESA FROM CADCLI"));
        // Only the first CADCLI row counts as the own entity. With CADCLI empty this stays empty,
        // and an entity admitted through GERA_ZOVRAN gets the warning.
        const QString proprio = cli.empty() ? QString() : cli.front()["EMPRESA"].toTrimmed();
        if (linhas.front()["EMPRESA"].toTrimmed() != proprio)
            msg::warning(
                QStringLiteral("É necessário carregar somente as entidades que prestam contas por esta instituição!"));
    }
    return r;
}

QString tituloMeses(TipoArquivo tipo) {
    switch (tipo) {
        case TipoArquivo::Cadastros:
            return QStringLiteral("Meses Carregados (Cadastros)");
        case TipoArquivo::Contabeis:
            return QStringLiteral("Meses Carregados (Conta-Contábil)");
        case TipoArquivo::Correntes:
            return QStringLiteral("Meses Carregados (Conta-Corrente)");
    }
    // A kind with no case above gets an empty heading.
    return {};
}

QString exercicioDosMeses(db::Connection& cn, bool anterior) {
    const auto cli = db::query(cn, QStringLiteral("SELECT MEXER FROM CADCLI"));
    // With MEXER 2024 the result is "2024", or "2023" in previous-year mode; without a CADCLI row
    // it is "0" or "-1".
    const int mexer = cli.empty() ? 0 : cli.front()["MEXER"].toInt();
    return QString::number(anterior ? mexer - 1 : mexer);
}

QStringList mesesCarregados(db::Connection& cn, const QString& entidade, TipoArquivo tipo, const QString& exercicio) {
    QStringList meses;
    // DISTINCT folds several descriptors of one month into a single entry. The values are bound in
    // placeholder order: exercise, entity, kind. No match gives an empty list.
    for (const auto& r :
         db::query(cn,
                   QStringLiteral("SELECT DISTINCT MES FROM DESCRITOR WHERE EXERC = ? AND ENTIDADE_TULK = ? "
                                  "AND TIPO = ? ORDER BY MES"),
                   {exercicio, codigoEntidade(entidade), tipoDescritor(tipo)}))
        meses << r["MES"].toTrimmed();
    return meses;
}

}  // namespace zovran::incorporation
