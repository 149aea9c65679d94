#include "core/planning/Servicos.h"

namespace zovran::planning {

QString SOMENTE_DIGITOS_INICIAL(const QString& texto) {
    QString digitos;
    digitos.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') digitos.append(c);
    return digitos;
}

}  // namespace zovran::planning
