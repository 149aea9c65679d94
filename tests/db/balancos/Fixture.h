#pragma once
// The annual balances fixture (balancos.sql beside this file) and a run of GERA_BALANCOS on it.
#include "core/data/BaseDados.h"
#include "core/reports/Balancos.h"
#include "platform/messages/MessageSink.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"
#include "support/Municipio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace zovran::test {

inline QString sqlBalancos() {
    return readTextFile(QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/db/balancos/balancos.sql"));
}

inline void escreve(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The fixture's municipality and its output folder, with the step's input of an isolated (tipo 0)
// or joint (tipo 1) package.
struct MunicipioBalancos : Municipio {
    reports::EntradaBalancos entrada;
    msg::RecordingSink caixas;
    QStringList log;

    explicit MunicipioBalancos(int tipo, const QString& extra = {})
        : Municipio(MontagemMunicipio().base(sqlBalancos()).sql(extra)) {
        data::calculaNomesLayout(QStringLiteral("2015"));
        entrada.tipoPacote = tipo;
        entrada.textoTipo = tipo == 0 ? QStringLiteral("ISOLADO") : QStringLiteral("CONJUNTO");
        entrada.ENTIDADE = tipo == 0 ? QStringLiteral("1") : QString();
        entrada.TCE = tipo == 0 ? QStringLiteral("101") : QStringLiteral("0");
        entrada.SIAFI = QStringLiteral("1234");
        entrada.DIRETORIO_ANUAL = pasta.path() + QLatin1Char('/');
        entrada.hoje = QDate(2016, 1, 15);
    }

    reports::SaidaBalancos gera(std::function<bool()> cancelado = {}) {
        run::LogExecucao registro;
        registro.aoInserir = [this](const QString& d) { log << d; };
        reports::AmbienteBalancos a;
        a.log = &registro;
        a.cancelado = std::move(cancelado);
        a.sink = &caixas;
        return reports::GERA_BALANCOS(cn(), entrada, a);
    }
    QString arquivo() const { return entrada.DIRETORIO_ANUAL + "ZOVRAN_BALANCO_" + entrada.textoTipo + "_2015.XML"; }
};

// The text of every "bal:<name>" element of the file, in file order.
inline QStringList valores(const QByteArray& bytes, const QString& nome) {
    QStringList out;
    const QRegularExpression re(QStringLiteral("<bal:%1>([^<]*)</bal:%1>").arg(nome));
    for (auto it = re.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) out << it.next().captured(1);
    return out;
}

// "" when the bytes are valid against the fixture schema of the balances file.
inline QString validaBalancos(const QByteArray& bytes) {
    const QString pasta = fixturePath("xsd");
    QString erro;
    auto schema = xmlsafe::Schema::load(pasta + "/balancos/ZOVRAN_BALANCOS_2016_A.XSD", pasta, &erro);
    if (!schema) return QStringLiteral("schema not loaded: ") + erro;
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace zovran::test
