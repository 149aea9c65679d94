// zovran-cli incorporar as a separate process: its output lines and exit codes.
#include "Base.h"
#include "support/ExecutaCli.h"

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Puts --config and --answers before the subcommand, then the test's own arguments, then the
// database and schema paths. Each call gets a new temporary configuration folder, so no setting
// passes from one run to the next; the folder lives until the function returns, after the run has
// given its status.
Saida cli(test::TestDatabase& base, const QStringList& args, const QString& respostas) {
    QTemporaryDir config;
    const Saida s =
        test::executaPrograma(ZOVRAN_CLI_PATH, base,
                              QStringList{"--config", config.path(), "--answers", respostas, "incorporar"} + args +
                                  QStringList{"--database", base.path(), "--xsd", test::fixturePath("xsd")});
    // Checked in every run, also those that end with 1 or 2: a refusal or a failed load must show
    // in linhas, with erros left empty.
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    return s;
}

}  // namespace

TEST(CliIncorporar, ALoadAnotherExercisesFileAndADeletion) {
    auto base = test::baseMunicipio();
    const QStringList carga{"--tipo", "correntes", "--month", "3", "--entity", "2"};
    const Saida ok = cli(*base, carga + QStringList{test::arquivoCorrentes()}, "y");
    EXPECT_EQ(ok.status, 0) << ok.linhas.join("\n").toStdString();
    EXPECT_EQ(ok.linhas.last(), "OK gravado");
    EXPECT_TRUE(ok.linhas.contains("LOG QVL_CCR_FORNECEDOR|4|0")) << ok.linhas.join("\n").toStdString();
    EXPECT_TRUE(ok.linhas.contains("MSG Atenção|info|Registros do XML Gravados com Sucesso!!!"));
    // The baseline for the refused file and the deletion answered No; with 0 rows, "unchanged"
    // would prove nothing, hence the ASSERT.
    const int linhas = test::conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR");
    ASSERT_EQ(linhas, 4);

    // A file of the exercise before: one box, exit 2, the earlier rows intact.
    QTemporaryDir pasta;
    QByteArray b = test::leArquivo(test::arquivoCorrentes());
    // The closing "<" in the pattern makes it match the whole year. Month, entity and records stay
    // as they were, so the year is the one cause of refusal.
    b.replace("<gen:AnoExercicio>2015<", "<gen:AnoExercicio>2014<");
    const QString outro = pasta.filePath("anterior-03.xml");
    {
        // The block closes the file, and so flushes it, before the separate process opens it.
        QFile f(outro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    const Saida recusa = cli(*base, carga + QStringList{outro}, "y");
    EXPECT_EQ(recusa.status, 2);
    EXPECT_EQ(recusa.linhas.filter("MSG ").filter("Exercício").size(), 1);
    EXPECT_TRUE(recusa.linhas.contains("MSG Atenção|warning|Arquivo XML não é referente ao Exercício de 2015!!!"))
        << recusa.linhas.join("\n").toStdString();
    EXPECT_EQ(recusa.linhas.last(), "OK recusado");
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR"), linhas);

    // A deletion answered No, then Yes.
    const QStringList exclui{"--excluir", "--tipo", "correntes", "--month", "3", "--entity", "2"};
    // Declining ends with 2, the same status as a refused file, and keeps the rows.
    const Saida nao = cli(*base, exclui, "n");
    EXPECT_EQ(nao.status, 2);
    EXPECT_TRUE(nao.linhas.contains("ANS no"));
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR"), linhas);
    const Saida sim = cli(*base, exclui, "y");
    EXPECT_EQ(sim.status, 0);
    EXPECT_TRUE(sim.linhas.contains("MSG Atenção|info|Registros do Excluídos com Sucesso!!!"));
    EXPECT_EQ(sim.linhas.last(), "OK excluido");
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR"), 0);
    // The deletion clears DESCRITOR too, not just the table of one kind.
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR"), 0);
}

TEST(CliIncorporar, ARefusedRowIsAnErrLineAndTheLoadFails) {
    auto base = test::baseMunicipio();
    QByteArray b = test::leArquivo(test::arquivoCorrentes());
    const qsizetype fim = b.lastIndexOf("</DotacaoOrcamentaria>");
    // Searches backwards from the last closing tag, so the value changed belongs to the last
    // DotacaoOrcamentaria record.
    const qsizetype i = b.lastIndexOf("<FonteRecursos>01</FonteRecursos>", fim);
    ASSERT_GT(i, 0);
    // 33 is the length of the replaced element: 15 for the opening tag, 2 for "01" and 16 for the
    // closing tag.
    b.replace(i, 33, "<FonteRecursos>12345</FonteRecursos>");
    const int linha = int(b.left(i).count('\n')) + 1;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("entidade-03.xml");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    const Saida s = cli(*base, {"--tipo", "correntes", "--month", "3", "--entity", "2", arquivo}, "y");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.linhas.last(), "OK falha");
    const QStringList err = s.linhas.filter("ERR QVL_CCR_DOTACAOORC|");
    ASSERT_EQ(err.size(), 1) << s.linhas.join("\n").toStdString();
    // The record's line: the record starts a few lines above its source of funds.
    const int linhaRegistro = err[0].section('|', 1, 1).toInt();
    EXPECT_GT(linhaRegistro, 0);
    EXPECT_LT(linhaRegistro, linha);
    EXPECT_TRUE(s.linhas.contains("MSG Atenção|error|Erro ao Gravar os Registros do XML!!!"));
    EXPECT_EQ(test::conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR"), 0);
    // The table's line counts the refused row out of those written.
    const int dotacoes = int(b.count("<DotacaoOrcamentaria>"));
    // With 3 records in the file the expected line ends in "|2|0"; at least one is needed to have
    // a row to refuse.
    ASSERT_GE(dotacoes, 1);
    EXPECT_TRUE(s.linhas.contains(QStringLiteral("LOG QVL_CCR_DOTACAOORC|%1|0").arg(dotacoes - 1)))
        << s.linhas.join("\n").toStdString();
}

#endif
