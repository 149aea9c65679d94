#pragma once
// The monthly tests' municipality for the annual run: the run's settings over its ZOVRAN.INI, the
// closing entries of 31 December, a recorder for the boxes, and the balances file's path.
#include "core/reports/ContasAnuais.h"
#include "support/Municipio.h"
#include "support/Golden.h"

#include <QFile>
#include <memory>

namespace zovran::test {

struct Anual {
    explicit Anual(const QString& sql = {}) : m(sql) {}

    reports::ConfigAnual config() {
        reports::ConfigAnual c;
        c.ini = m.config().ini;
        c.hoje = QDate(2016, 1, 15);
        return c;
    }
    // A run as the window leaves it after the choices: the type (the isolated type proposes the
    // client's entity, the city hall) and the items ticked.
    std::unique_ptr<reports::AnnualRun> run(int tipo, const QList<int>& itens = {0}) {
        auto r = std::make_unique<reports::AnnualRun>(m.cn(), config());
        r->abre();
        r->escolheTipo(tipo);
        for (int k : itens) r->marcaItem(k, true);
        return r;
    }
    QString arquivo(const QString& tipo) const {
        return m.pastaXml() + QStringLiteral("/ZOVRAN_BALANCO_") + tipo + QStringLiteral("_2015.XML");
    }
    QByteArray bytes(const QString& caminho) const { return leArquivo(caminho); }
    void grava(const QString& caminho, const QByteArray& b) const {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(b);
    }

    Municipio m;
    msg::RecordingSink rec;
    msg::ScopedSink guard{rec};
};

}  // namespace zovran::test
