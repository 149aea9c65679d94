#pragma once
// Paths as the suite stores them (settings, path codes, recent-files lists) use "\" as the
// separator. This is the one place where such a path becomes one the file system takes.
#include <QString>

namespace zovran::text {

// A database location "host:path" (a colon after the second character): the server reads it.
bool ehLocalizacaoRemota(const QString& location);

// A stored path as the file system takes it: "\" becomes the platform separator. A database
// location "host:path" is left as it is. Applying it twice changes nothing.
QString caminhoSistema(const QString& path);

}  // namespace zovran::text
