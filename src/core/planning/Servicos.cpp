#include "core/planning/Servicos.h"

#include "core/data/UPath.h"

namespace zovran::planning {

QString ServicosPlanejamento::pastaDados() { return data::caminhoSistema(data::CAMINHO_POR_CODIGO(QStringLiteral("D"))); }

QString SOMENTE_DIGITOS_INICIAL(const QString& texto) {
    QString digitos;
    digitos.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') digitos.append(c);
    return digitos;
}

}  // namespace zovran::planning
