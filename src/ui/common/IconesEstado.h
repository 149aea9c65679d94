#pragma once
// The state pictures of the generation windows' file logs (xml::EstadoArquivo).
#include <QIcon>

namespace zovran::ui {

QIcon iconeEstadoArquivo(int estado);

}  // namespace zovran::ui
