#pragma once
// The program's title: the application's display name and the caption of its own boxes.
#include <QString>

namespace zovran::comum {

inline const QString TITULO_APLICACAO = QStringLiteral("Zovran (Layout 2015)");

}  // namespace zovran::comum
