/*
 * Turns stored paths into ones the file system takes; the first colon's index tells host:path (4)
 * from C:\dir (1).
 */
#include "platform/text/Caminho.h"

#include <QDir>

namespace zovran::text {

bool ehLocalizacaoRemota(const QString& location) { return location.indexOf(u':') >= 2; }

QString caminhoSistema(const QString& path) {
    if (ehLocalizacaoRemota(path)) return path;
    QString p = path;
    if (QDir::separator() == u'/') p.replace(u'\\', u'/');
    return p;
}

}  // namespace zovran::text
