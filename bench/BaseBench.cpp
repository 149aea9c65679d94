#include "BaseBench.h"

#include "platform/db/Statement.h"

#include <QFile>
#include <stdexcept>

namespace zovran::bench {

long long linhasDiario(const Options& opt) {
    return opt.scale > 0 ? opt.scale * 1000LL : (opt.quick ? 20000 : 1000000);
}

void criaBaseFixture(db::Connection& cn, const QString& path) {
    QFile::remove(path);
    db::CreateParams cp;
    cp.database = path;
    cp.forcedWrites = false;
    cn.create(cp);
    QFile schema(QStringLiteral(ZOVRAN_FIXTURES_DIR "/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture schema not found");
    db::executeScript(cn, QString::fromUtf8(schema.readAll()));
}

}  // namespace zovran::bench
