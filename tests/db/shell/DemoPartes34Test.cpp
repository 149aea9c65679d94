// The generated municipality through zovran-cli, parts 3 and 4 of the contas-correntes file (the
// commitment kinds and the disbursement schedule): the city hall's January to March in order, each
// run clean and its file valid; the quarter's files of each part hold its records.
#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Instalacao.h"

TEST(Demo, ContasCorrentesPartsThreeAndFourOfTheFirstQuarterRunCleanAndValidate) {
    zovran::datagen::Opcoes op;
    op.entidades = 2;
    zovran::testing::InstalacaoTeste inst({.xsd = true}, op);
    struct Parte {
        const char* numero;
        std::vector<const char*> elementos;
    };
    const Parte partes[] = {
        {"3",
         {"<ReforcoEmpenho>", "<AnulacaoEmpenho>", "<CronogramaDesembolsoMensal>", "<VencimentoEmpenho>",
          "<InscricaoRPNaoProcessado>"}},
        {"4", {"<PagamentoEmpenho>", "<CancelamentoRP>"}},
    };
    QByteArray trimestre[std::size(partes)];
    for (int mes = 1; mes <= 3; ++mes)
        for (size_t k = 0; k < std::size(partes); ++k) {
            const Parte& p = partes[k];
            const zovran::testing::Saida s =
                inst.cli({"monthly", "--month", QString::number(mes), "--type", "isolado", "--entity", "1",
                          "--packages", "correntes", "--partes", p.numero, "--date", "2016-01-20"});
            const std::string caso = "month " + std::to_string(mes) + " part " + p.numero + "\n" +
                                     s.linhas.join('\n').toStdString();
            EXPECT_EQ(s.status, 0) << caso;
            EXPECT_TRUE(s.linhas.filter(QRegularExpression("^ERR ")).isEmpty()) << caso;
            // No warning box of the kinds (a payable without number would show one).
            EXPECT_EQ(s.linhas.filter(QRegularExpression("^MSG (?!SEGURANÇA ZOVRAN\\|)")),
                      QStringList{"MSG Atenção|warning|Arquivos gerados com sucesso!"})
                << caso;
            const QStringList f = s.linhas.filter(QRegularExpression("^FILE "));
            ASSERT_EQ(f.size(), 1) << caso;
            const QString arquivo = f.front().mid(5);
            const zovran::testing::Saida v = inst.cli({"validate", arquivo});
            EXPECT_EQ(v.status, 0) << caso << v.linhas.join('\n').toStdString() << v.erro.toStdString();
            QFile xml(arquivo);
            ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
            trimestre[k] += xml.readAll();
        }
    for (size_t k = 0; k < std::size(partes); ++k)
        EXPECT_TRUE(std::any_of(partes[k].elementos.begin(), partes[k].elementos.end(),
                                [&](const char* e) { return trimestre[k].contains(e); }))
            << "part " << partes[k].numero << " without records";
}
