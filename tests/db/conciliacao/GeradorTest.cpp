// The generated reconciliations and funds make a clean month whose files validate.
#include "db/conciliacao/Banco.h"
#include "gen_conciliacao.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zovran;
using monthly::MonthlyRun;
using monthly::Pacote;
using zovran::test::Banco;

TEST(GeradorConciliacao, GeneratedMonthIsCleanAndValid) {
    Banco b;
    datagen::OpcoesConciliacao op;
    // Two entities are filled here, giving 6 accounts and 48 movements in all, an average of 8
    // movements for each account.
    op.entidades = {1, 2};
    const auto resumo = datagen::geraConciliacao(b.cn(), op);
    EXPECT_EQ(resumo.contas, 6);
    EXPECT_EQ(resumo.movimentos, 48);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = b.run(5, {Pacote::Conciliacao});
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    auto r2 = b.run(5, {Pacote::Fundos});
    r2->gera();
    ASSERT_FALSE(r2->arquivosGerados().isEmpty());
    const QString pasta = test::fixturePath("xsd");
    // The reconciliation run is checked through its first file. The funds run is checked through
    // its last, because the movements file comes after the register file, and is the sole entry
    // when no register file is written.
    const std::pair<QString, QString> arquivos[] = {
        {r->arquivosGerados()[0], "/conciliacoes/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2015_A.XSD"},
        {r2->arquivosGerados().last(), "/fundosinvestimento/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.XSD"}};
    for (const auto& [arquivo, xsd] : arquivos) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        auto schema = xmlsafe::Schema::load(pasta + xsd, pasta);
        ASSERT_TRUE(schema);
        const auto v = xmlsafe::validateMemory(f.readAll(), *schema);
        EXPECT_TRUE(v.ok()) << arquivo.toStdString() << ": " << v.firstMessage().toStdString();
    }
    // The count has no entity filter, so it covers both generated entities: of the 6 accounts, 3
    // rows for month 05 carry SIT 'E' after the two runs.
    EXPECT_EQ(db::scalar(b.cn(), "SELECT COUNT(*) FROM DESCON_CONCILIA WHERE MES = '05' AND SIT = 'E'").toInt(), 3);
}
