#include "core/data/Platform.h"

#include <QCoreApplication>
#include <QFile>

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ini/IniFile.h"

namespace zovran::data {

QString lerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& def) {
    ini::IniFile f(caminhoSistema(arquivo));
    return f.readString(secao, chave, def);
}

int strToInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) throw db::ConvertError::notInteger(text);
    return v;
}

QString aplicacaoPasta() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QStringLiteral(".");
}

bool testaAbertura(const QString& localizacao, const Credenciais& credenciais) {
    try {
        db::ConnectParams p;
        p.database = caminhoSistema(localizacao);
        p.user = credenciais.usuario;
        p.password = credenciais.senha;
        db::Connection c;
        c.open(p);
        c.close();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace zovran::data
