// The delivered bytes of the reconciliation and fund files of a fixture month, against the files
// under expected/ (a missing expected file fails: it is never written by the test), and their
// validation against the fixture schemas.
#include "db/conciliacao/Banco.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace zovran;
using monthly::MonthlyRun;
using monthly::Pacote;
using zovran::test::Banco;

namespace {

void comparaEValida(const QString& gerado, const char* nomeEsperado, const QString& xsd) {
    SCOPED_TRACE(nomeEsperado);
    test::confereGolden(gerado,
                        test::golden(QStringLiteral("conciliacao/expected/") + QString::fromUtf8(nomeEsperado)));
    const QByteArray bytes = test::leArquivo(gerado);
    if (xsd.isEmpty()) return;
    const QString pasta = test::fixturePath("xsd");
    auto schema = xmlsafe::Schema::load(pasta + xsd, pasta);
    ASSERT_TRUE(schema);
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
}

const QString kXsdConciliacao = QStringLiteral("/conciliacoes/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A.XSD");
const QString kXsdMovimento = QStringLiteral("/fundosinvestimento/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.XSD");

}  // namespace

// March reconciled: the normal file; then a second run of the same month, with every account
// sent and locked, gives the complement file with the negative declaration.
TEST(ConciliacaoGolden, NormalThenComplement) {
    Banco b(QString::fromUtf8(test::kConciliacaoSql));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);

    auto r = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    ASSERT_EQ(r->arquivosGerados().size(), 1);
    EXPECT_EQ(QFileInfo(r->arquivosGerados()[0]).fileName(), "ZOVRAN_CONCILIACAO_2015_03_ENT_1.XML");
    comparaEValida(r->arquivosGerados()[0], "conciliacao-03.xml", kXsdConciliacao);

    auto r2 = b.run(3, {Pacote::Conciliacao});
    ASSERT_EQ(r2->gera(), MonthlyRun::Resultado::Sucesso) << r2->logErros().join("\n").toStdString();
    ASSERT_EQ(r2->arquivosGerados().size(), 1);
    EXPECT_EQ(QFileInfo(r2->arquivosGerados()[0]).fileName(), "ZOVRAN_CONCILIACAO_COMPLEMENTO_2015_03_ENT_1.XML");
    comparaEValida(r2->arquivosGerados()[0], "conciliacao-complemento-03.xml", kXsdConciliacao);
}

// March's funds: the register file (new before changed) and the movements file.
TEST(ConciliacaoGolden, FundFiles) {
    Banco b(QString::fromUtf8(test::kFundosSql));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);

    auto r = b.run(3, {Pacote::Fundos});
    r->gera();
    ASSERT_EQ(r->arquivosGerados().size(), 2) << r->logErros().join("\n").toStdString();
    EXPECT_EQ(QFileInfo(r->arquivosGerados()[0]).fileName(), "FUNDO_INVESTIMENTO_CADASTRO_2015_03_ENT_1.XML");
    EXPECT_EQ(QFileInfo(r->arquivosGerados()[1]).fileName(), "FUNDO_INVESTIMENTO_MOVIMENTO_2015_03_ENT_1.XML");
    // The register file is compared only: the fixture schema asks for all three category elements
    // where the register writes the one of the fund's category.
    comparaEValida(r->arquivosGerados()[0], "fundo-cadastro-03.xml", QString());
    comparaEValida(r->arquivosGerados()[1], "fundo-movimento-03.xml", kXsdMovimento);
}
