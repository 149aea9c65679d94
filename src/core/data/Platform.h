#pragma once
// The few platform services the data module's own routines use, in one place.
#include <QString>

#include "core/data/UPath.h"

namespace zovran::data {

// One key of an INI file (sections and keys without regard to case); def when missing.
QString lerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& def);
// A whole number as the platform reads it; throws db::ConvertError "'x' is not a valid integer value".
int strToInt(const QString& text);
// The folder of the running executable.
QString aplicacaoPasta();
// Opens and closes a throw-away connection; true when the open succeeded. Never throws.
bool testaAbertura(const QString& localizacao, const Credenciais& credenciais);

}  // namespace zovran::data
