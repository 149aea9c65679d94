// The delivered bytes of part 5 of the contas-correntes file (kinds 18 to 27) of the fixture's
// city hall, months 1 to 3 run in order (March compares its opening balances with January's
// records), against the files under expected/ (a missing expected file fails: it is never
// written by the test), and each file valid against the court's schema. No kind of this part
// reads the disbursement-schedule switch, so the files are the same with it on or off.
#include "db/contascorrentes/MunicipioParte5.h"
#include "core/monthly/ContaCorrente.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zovran;

namespace {

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

TEST(ContasCorrentesGolden, PartFiveMonthAfterMonth) {
    test::MunicipioParte5 m;
    const QString pasta = test::fixturePath("xsd");
    struct Caso {
        int mes;
        const char* esperado;  // nullptr: a month run only for the ones after it
    };
    const Caso casos[] = {{1, "parte5-01.xml"}, {2, nullptr}, {3, "parte5-03.xml"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE("month " + std::to_string(c.mes));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.run(c.mes);
        r->setPacote(std::make_unique<monthly::PacoteContaCorrente>(
            std::make_unique<contascorrentes::DriverContasCorrentes>(m.acesso()), std::function<void()>()));
        r->marcados[size_t(monthly::Pacote::Correntes)] = true;
        r->partesContasCorrentes = {false, false, false, false, true, false, false};
        ASSERT_EQ(r->btngerarClick(), monthly::MonthlyRun::Resultado::Sucesso)
            << r->logErros().join("\n").toStdString();
        const QString gerado = r->arquivosGerados().value(0);
        ASSERT_TRUE(gerado.endsWith("_CONTAS-CORRENTES_A.XML_Parte5")) << gerado.toStdString();
        if (!c.esperado) continue;
        const QString esperado = QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/contascorrentes/expected/") + c.esperado;
        ASSERT_TRUE(QFile::exists(esperado)) << "missing golden file " << esperado.toStdString()
                                             << " (generated: " << gerado.toStdString() << ")";
        const QByteArray bytes = le(gerado);
        EXPECT_EQ(bytes, le(esperado)) << "generated: " << gerado.toStdString();

        auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD", pasta);
        ASSERT_TRUE(schema);
        const auto v = xmlsafe::validateMemory(bytes, *schema);
        EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
    }
}
