#pragma once
// The planning file viewer's transformation files (data/auxiliares/*.xtr of the repository),
// installed in the auxiliary-files folder of a demo installation.
#include <QString>

namespace zovran::datagen {

// Copies the transformation files into the folder (made when missing).
void instalaTransformacoes(const QString& pastaAuxiliar);

}  // namespace zovran::datagen
