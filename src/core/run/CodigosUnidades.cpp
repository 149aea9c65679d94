/*
 * Runs two existence queries in turn, first over TABORGAO and then over TABUNIDADE, and turns the
 * first hit into a finished refusal text. Each query fetches a single row, because only the
 * presence of an offender matters, not which one it is. The second query runs only when the first
 * finds nothing.
 */
#include "core/run/CodigosUnidades.h"

#include "platform/db/Statement.h"

namespace zovran::run {

namespace {

// The plural name goes in twice, at the start and before "existentes".
QString recusaUnidades(const QString& unidades) {
    return QStringLiteral("Existem ") + unidades +
           QStringLiteral(
               " sem especificação do codigo zovran fornecido pelo TCE. Entre na opção "
               "\"Configurações Iniciais\" e informe o codigo Zovran de cada uma das ") +
           unidades + QStringLiteral(" existentes!");
}

}  // namespace

QString unidadesSemCodigoZovran(db::Connection& cn) {
    // A record without a code counts only when DESORC, or DESDIS with EXTRA = 'N', refers to it,
    // so one with no such expenditure does not stop a run.
    if (!db::query(cn,
                   "SELECT FIRST 1 O.PODER FROM TABORGAO O WHERE O.CODZOVRAN IS NULL AND ("
                   "EXISTS (SELECT 1 FROM DESORC D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO) OR "
                   "EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO AND D.EXTRA = 'N'))")
             .empty())
        return recusaUnidades(QStringLiteral("Unidades Orçamentárias"));
    if (!db::query(cn,
                   "SELECT FIRST 1 U.CODLO FROM TABUNIDADE U WHERE U.CODZOVRAN IS NULL AND ("
                   "EXISTS (SELECT 1 FROM DESORC D WHERE D.CODLO = U.CODLO) OR "
                   "EXISTS (SELECT 1 FROM DESDIS D WHERE D.CODLO = U.CODLO AND D.EXTRA = 'N'))")
             .empty())
        return recusaUnidades(QStringLiteral("Unidades Executoras"));
    return {};
}

}  // namespace zovran::run
