#pragma once
// The months' names as every month list of the program shows them; each list adds its own
// entries for the opening, the closing months or the whole year.
#include <QStringList>

namespace zovran::comum {

inline const QStringList& nomesDosMeses() {
    static const QStringList nomes{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return nomes;
}

}  // namespace zovran::comum
