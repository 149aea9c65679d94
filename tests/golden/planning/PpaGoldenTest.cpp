// The delivered bytes of the PPA files on the fixture plan of 2015 with its revenue estimates: the
// initial file written by its generator (dated 2016-02-01), and the updated file of the second
// quadrimestre written by zovran-cli as a user runs it (dated 2015-09-10), against the files under
// expected/ (a missing expected file fails: it is never written by the test), each valid against
// the fixture schema.
#include "db/planning_data/ExecucaoPpa.h"

#include "platform/xmlsafe/XmlSafe.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

QString esperado(const char* arquivo) {
    return test::golden(QStringLiteral("planning/expected/") + QLatin1String(arquivo));
}

QString validaPpa(const QByteArray& bytes, const char* xsd) {
    const QString pasta = test::fixturePath(QStringLiteral("xsd"));
    auto schema = xmlsafe::Schema::load(pasta + QStringLiteral("/pecasplanejamento/") + QLatin1String(xsd), pasta);
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace

TEST(PpaGolden, InitialFile) {
    const char* nome = "ZOVRAN_PPA_INICIAL_2015_A.XML";
    test::ExecucaoPpa e;
    ASSERT_EQ(e.inicial(), e.caminho(QString::fromLatin1(nome))) << e.run->logErros().join('\n').toStdString();
    test::confereGolden(e.caminho(QString::fromLatin1(nome)), esperado(nome));
    const QByteArray bytes = test::leArquivo(e.caminho(QString::fromLatin1(nome)));
    EXPECT_EQ(validaPpa(bytes, "ZOVRAN_PPA_INICIAL_2015_A.XSD"), QString());
}

#ifdef ZOVRAN_CLI_PATH

TEST(PpaGolden, UpdatedFileOfTheSecondQuadrimestreThroughTheCli) {
    const char* nome = "ZOVRAN_PPA_ATUALIZADO_2015_02QUAD_A.XML";
    auto db = test::TestDatabase::withSchema(QString::fromUtf8(test::kPlanejamentoSql) +
                                             QString::fromUtf8(test::kReceitasPpaSql));
    QTemporaryDir config, saida;
    QFile ini(config.path() + QStringLiteral("/ZOVRAN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + saida.path().toUtf8() + "\r\nSIAFI_CODIGO=" +
              QStringLiteral("MUNICIPIO EXEMPLO - SP").leftJustified(29, u' ').toUtf8() + "1234\r\n");
    ini.close();
    const test::SaidaCli s =
        test::executaPrograma(ZOVRAN_CLI_PATH, *db,
                              {"--config", config.path(), "planning", "--type", "atualizado", "--quad", "2", "--items",
                               "ppa", "--date", "2015-09-10", "--database", db->path()});
    EXPECT_TRUE(s.erros.isEmpty());
    // Program 0005 has no indicator, 0008 neither an indicator nor a unit: the run ends with errors.
    EXPECT_EQ(s.status, 1) << s.texto();
    const QString arquivo = saida.path() + u'/' + QLatin1String(nome);
    EXPECT_TRUE(s.linhas.contains(QStringLiteral("FILE ") + arquivo)) << s.texto();
    test::confereGolden(arquivo, esperado(nome));
    const QByteArray bytes = test::leArquivo(arquivo);
    EXPECT_TRUE(bytes.contains("<gen:MesExercicio>08</gen:MesExercicio>"));
    EXPECT_EQ(validaPpa(bytes, "ZOVRAN_PPA_ATUALIZADO_2015_A.XSD"), QString());
}

#endif
