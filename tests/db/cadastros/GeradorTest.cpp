// The data generator's registers feed a cadastros file: a generated municipality with its chart
// and journal gives, for the city hall in January, a file with every own list and no data error.
#include "db/cadastros/Fixture.h"
#include "gen_cadastros.h"
#include "gen_chart_journal.h"

#include <gtest/gtest.h>

using namespace zovran;

TEST(CadastrosGerador, GeneratedMonthGivesACleanValidFile) {
    test::TestDatabase db(test::esquemasCadastros());
    datagen::Opcoes op;
    op.semente = 5;
    op.entidades = 2;
    op.somenteEtapas = {QStringLiteral("cadastros")};  // chart, journal and registers come below
    datagen::preencheExercicio(db.connection(), op);
    datagen::OpcoesDiario od;
    od.entidades = {1, 2};
    od.linhas = 3000;
    datagen::geraPlanoEDiario(db.connection(), od);
    datagen::OpcoesCadastros oc;
    oc.entidades = {1, 2};
    const auto resumo = datagen::geraCadastros(db.connection(), oc);
    EXPECT_EQ(resumo.lancamentosMarcados, 24);

    QTemporaryDir pasta;
    monthly::RunConfig cfg;
    cfg.ini = [&](const QString&, const QString& chave) {
        if (chave == QLatin1String("DIR2015")) return pasta.path();
        if (chave == QLatin1String("SIAFI_CODIGO")) return QString(29, u'X') + QStringLiteral("6291");
        return QString();
    };
    cfg.hoje = QDate(2015, 4, 2);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    monthly::MonthlyRun run(db.connection(), cfg);
    run.escolheTipo(0);
    run.mes = 1;
    ASSERT_TRUE(run.escolheEntidade(QStringLiteral("1")));
    run.setPacote(std::make_unique<cadastros::PacoteCadastros>());
    run.marcados[size_t(monthly::Pacote::Cadastros)] = true;
    EXPECT_EQ(run.gera(), monthly::MonthlyRun::Resultado::Sucesso)
        << run.logErros().join("\n").toStdString() << rec.texts().join("\n").toStdString();
    const QByteArray bytes = test::leArquivo(run.arquivosGerados().value(0));
    EXPECT_EQ(test::validaCadastros(bytes), QString());
    for (const char* lista : {"<HistoricoEmpenho>", "<ContratoInicial>", "<CredorFornecedorDevedor>",
                              "<NomeCodigoAplicacao>", "<DomicilioBancario>"})
        EXPECT_TRUE(bytes.contains(lista)) << lista;
}
