/*
 * Settles the journal size of a measurement and builds its database from the fixture schema. The
 * municipality's rows go into tables that the schema script creates, so criaBaseFixture has to run
 * before insereMunicipioDuasEntidades on the same connection.
 */
#include "BaseBench.h"

#include "platform/db/Statement.h"

#include <QFile>
#include <stdexcept>

namespace zovran::bench {

long long linhasDiario(const Options& opt) {
    // A positive scale wins over quick: scale 50 gives 50 000 rows in either mode.
    return opt.scale > 0 ? opt.scale * 1000LL : (opt.quick ? 20000 : 1000000);
}

void criaBaseFixture(db::Connection& cn, const QString& path) {
    QFile::remove(path);
    db::CreateParams cp;
    cp.database = path;
    cp.forcedWrites = false;
    cn.create(cp);
    QFile schema(QStringLiteral(ZOVRAN_FIXTURES_DIR "/schema.sql"));
    // The database file has been created by now, so a missing schema leaves one without tables at
    // path.
    if (!schema.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture schema not found");
    db::executeScript(cn, QString::fromUtf8(schema.readAll()));
}

void insereMunicipioDuasEntidades(db::Connection& cn) {
    db::executeScript(
        cn, QStringLiteral(
                "INSERT INTO CADCLI (CGC, MEXER, EST, EMPRESA, QVL_TIPOBALANC) VALUES ('00.000.000/0001-91', 2015, "
                "'SP', 1, 'I');\n"
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA', "
                "'1', 101, 'S');\n"
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (2, 'CAMARA', '2', "
                "202, 'S');\n"));
}

}  // namespace zovran::bench
