/*
 * Fills HandOffSettings from two TULK.INI files. The design permission comes only from the copy in
 * the executable's folder, and the key, text, socket name and waiting time come from the one in
 * the settings folder.
 */
#include <QDir>

#include "core/signon/HandOff.h"
#include "platform/ini/IniFile.h"

namespace zovran::signon {
namespace {
const QString kSection = QStringLiteral("TULK");
QString tulkIni(const QString& dir) { return QDir(dir).filePath(QStringLiteral("TULK.INI")); }
}  // namespace

bool designAllowed(const QString& exeDir) {
    const ini::IniFile f(tulkIni(exeDir));
    // Case matters: " S " allows design mode, "s" does not.
    return f.readString(kSection, QStringLiteral("PERMITE_DESIGN")).trimmed() == QLatin1String("S");
}

HandOffSettings readHandOffSettings(const QString& exeDir, const QString& settingsDir, const QString& secondParameter,
                                    const QString& executableFileName) {
    HandOffSettings s;
    s.secondParameter = secondParameter;
    s.executableFileName = executableFileName;
    s.designAllowed = designAllowed(exeDir);
    const ini::IniFile f(tulkIni(settingsDir));
    // Empty values are not rejected here; MODULO_LIBERADO checks them when it builds the request.
    s.cipherKey = f.readString(kSection, QStringLiteral("CHAVE_MODULO_PRINCIPAL"));
    s.authText = f.readString(kSection, QStringLiteral("AUTENTICACAO_MODULO_PRINCIPAL"));
    s.socketName = f.readString(kSection, QStringLiteral("SOCKET_MODULO_PRINCIPAL"));
    const int wait = f.readInteger(kSection, QStringLiteral("ESPERA_MODULO_PRINCIPAL"), 5000);
    // Zero and negative waits fall back to the default: -1 gives 5000, while 250 is kept.
    s.timeoutMs = wait > 0 ? wait : 5000;
    return s;
}

}  // namespace zovran::signon
