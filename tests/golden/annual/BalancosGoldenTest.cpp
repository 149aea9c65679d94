// The delivered bytes of the annual balances file of the fixture (exercise 2015, created on
// 2016-01-15), isolated for the city hall and joint, against the files under expected/ (a missing
// expected file fails: it is never written by the test), each valid against the fixture schema.
#include "db/balancos/Fixture.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;

TEST(BalancosGolden, DeliveredBytes) {
    for (int tipo : {0, 1}) {
        test::MunicipioBalancos m(tipo);
        const QString nome = QFileInfo(m.arquivo()).fileName();
        SCOPED_TRACE(nome.toStdString());
        ASSERT_EQ(m.gera().resultado, reports::ResultadoBalancos::Gravado) << m.caixas.texts().join("\n").toStdString();
        test::confereGolden(m.arquivo(), test::golden("annual/expected/" + nome));
        EXPECT_EQ(test::validaBalancos(test::leArquivo(m.arquivo())), QString());
    }
}
