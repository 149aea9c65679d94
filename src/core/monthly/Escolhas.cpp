#include "core/monthly/Mensal.h"

namespace zovran::monthly {

std::vector<std::pair<QString, QString>> MonthlyRun::entidadesRelatorio() {
    std::vector<std::pair<QString, QString>> r;
    for (const auto& row : db::query(cn_,
                                     "SELECT TABEMPRESA.EMPRESA, TABEMPRESA.NOME FROM TABEMPRESA WHERE (GERA_ZOVRAN = 'S' "
                                     "OR EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)) ORDER BY EMPRESA"))
        r.emplace_back(row["EMPRESA"].toString(), row["NOME"].toTrimmed());
    return r;
}

bool MonthlyRun::escolheTipo(int tipo) {
    tipoPacote = tipo;
    TIPO_CONJUNTO = false;
    CALCULA_DIARIO = false;
    PULA_TAGS_EXECUCAO = false;
    gravatabela = true;
    marcados = {};
    ENTIDADE_SELECIONADA.clear();
    if (tipo != 0 && tipo != 1) return false;
    CALCULA_DIARIO = true;
    TIPO_CONJUNTO = tipo == 1;
    const auto proprio = db::query(cn_,
                                   "SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA INNER JOIN CADCLI ON "
                                   "CADCLI.EMPRESA = TABEMPRESA.EMPRESA");
    if (proprio.empty()) return false;
    ENTIDADE_SELECIONADA = proprio.front()["EMPRESA"].toString();
    return true;
}

bool MonthlyRun::escolheEntidade(const QString& codigo) {
    const QString c = codigo.trimmed();
    bool ok = false;
    const int empresa = c.toInt(&ok);
    if (c.isEmpty() || !ok) {
        ENTIDADE_SELECIONADA.clear();
        return false;
    }
    const auto rows = db::query(cn_,
                                "SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ? AND (GERA_ZOVRAN = 'S' OR EMPRESA = "
                                "(SELECT CADCLI.EMPRESA FROM CADCLI))",
                                {empresa});
    if (rows.empty()) {
        ENTIDADE_SELECIONADA.clear();
        return false;
    }
    ENTIDADE_SELECIONADA = rows.front()["EMPRESA"].toString();
    return true;
}

}  // namespace zovran::monthly
