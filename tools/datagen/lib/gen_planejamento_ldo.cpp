#include "gen_planejamento_ldo.h"

#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zovran::datagen {

void geraPlanejamentoLdo(db::Connection& cn, const OpcoesPlanejamento& op) {
    Rng rng(op.semente ^ 0x6c646f6d657461ULL);
    // Amounts in cents, scaled with the plan's size so the targets look like a municipality's.
    const int escala = qMax(1, op.programas / 20);
    auto valor = [&](int lo, int hi) {
        const std::int64_t reais = rng.entre(lo, hi);
        const int centavos = rng.entre(0, 99);
        return Decimal(reais * 100 * escala + centavos, 2);
    };
    db::Transaction tx(cn);
    db::exec(tx, "UPDATE PPA_CADASTRO SET CODIGO = CODLEI WHERE CODIGO IS NULL");
    db::Statement meta(tx, "INSERT INTO LDO_META (COD, VCRRA) VALUES (?, ?)");
    const Decimal receita = valor(40000000, 60000000);
    meta.execute({1, receita});                      // annual revenue
    meta.execute({2, valor(1000000, 3000000)});      // kept by the module, not in the files
    meta.execute({3, receita - valor(0, 2000000)});  // annual expenditure
    meta.execute({4, valor(1000000, 3000000)});      // kept by the module, not in the files
    meta.execute({5, valor(500000, 2000000)});       // primary result
    meta.execute({6, -valor(100000, 900000)});       // nominal result
    db::Statement divida(tx, "INSERT INTO LDO_ZOVRAN (CODIGO, VALOR) VALUES (?, ?)");
    divida.execute({1, valor(5000000, 20000000)});  // funded debt
    divida.execute({2, valor(500000, 3000000)});    // floating debt
    tx.commit();
}

void instalaModuloPpaLdo(const QString& raiz, const QString& zovranIni) {
    QFile modulo(QDir(raiz).filePath(QString::fromLatin1(kModuloPpaLdoDemo)));
    if (!modulo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("datagen: cannot write the companion module's stand-in");
    modulo.close();
    if (!ini::IniFile(zovranIni).writeString("PATH", "MODULO_PPA_LDO", QString::fromLatin1(kModuloPpaLdoDemo)))
        throw std::runtime_error("datagen: cannot write ZOVRAN.INI");
}

}  // namespace zovran::datagen
