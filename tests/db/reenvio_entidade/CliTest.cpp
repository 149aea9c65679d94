// zovran-cli reenvio-entidade as a separate process over the fixture database: the marks of one
// row and the list of a month, and the re-send file's refusals.
#include "db/reenvio_entidade/Fixture.h"

#include "platform/db/Statement.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Lets go of the database (the embedded engine holds a file for one process) and runs the command.
Saida roda(test::ReenvioFixture& f, const QStringList& args) {
    // The ini file is written again on each call because the child process takes its settings from
    // the --config folder and can't see the fixture's map in memory. A setting changed in f.ini
    // before a call therefore reaches that call.
    f.escreveIni();
    const Saida s = test::executaPrograma(
        ZOVRAN_CLI_PATH, f.db,
        QStringList{"--config", f.pasta.path(), "reenvio-entidade"} + args + QStringList{"--database", f.db.path()},
        120000);
    // This must hold for refused runs too: tests look for the refusal text in linhas, not here.
    // EXPECT lets the caller still get s and check its status.
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    return s;
}

// Gives each row as code=mark, so a row without a mark reads "17=". The query has no entity
// filter: row 17 belongs to entity 3 and row 81 to entity 7, which shows whether a command touched
// a neighbouring row.
QStringList marcas(test::ReenvioFixture& f) {
    QStringList l;
    for (const db::Row& r :
         db::query(f.db.connection(), "SELECT CODIGO, REENVIO FROM QVL_CAD_ADCONVENIO ORDER BY CODIGO"))
        l << r["CODIGO"].toString() + u'=' + r["REENVIO"].toString();
    return l;
}

}  // namespace

TEST(ReenvioEntidadeCli, MarkListAndClearARow) {
    test::ReenvioFixture f;
    Saida s = roda(f, {"marcar", "--month", "13", "--tipo", "8", "--codigo", "17"});
    EXPECT_EQ(s.status, 0) << s.linhas.join('\n').toStdString();
    // Row 17 starts with no mark and takes "13"; row 81 had "13" from the fixture.
    EXPECT_EQ(marcas(f), (QStringList{"17=13", "81=13"}));
    s = roda(f, {"listar", "--month", "13", "--tipo", "8"});
    EXPECT_EQ(s.status, 0);
    // The list crosses entities (3 and 7) and goes by the mark, the last field, not by the row's
    // own month "06".
    EXPECT_EQ(s.linhas, (QStringList{"LOG 17|3|2015|06|13", "LOG 81|7|2015|06|13", "OK listado"}));
    s = roda(f, {"marcar", "--month", "3", "--tipo", "8", "--codigo", "17"});
    EXPECT_EQ(s.status, 0);
    // A typed 3 is stored as "03", the two-digit form of the fixture's marks, and replaces the
    // "13": a row holds one mark at a time.
    EXPECT_EQ(marcas(f), (QStringList{"17=03", "81=13"}));
    // Remover acts on a row of the month's list only.
    s = roda(f, {"remover", "--month", "13", "--tipo", "8", "--codigo", "17"});
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(marcas(f), (QStringList{"17=03", "81=13"}));
    s = roda(f, {"remover", "--month", "3", "--tipo", "8", "--codigo", "17"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(marcas(f), (QStringList{"17=", "81=13"}));
    // No row has this code. That ends with status 2, as does removing a row that is not on the
    // month's list; the out-of-range month 14 and type 9 below end with 64.
    s = roda(f, {"marcar", "--month", "13", "--tipo", "8", "--codigo", "4711"});
    EXPECT_EQ(s.status, 2);
    s = roda(f, {"marcar", "--month", "14", "--tipo", "8", "--codigo", "17"});
    EXPECT_EQ(s.status, 64);
    s = roda(f, {"marcar", "--month", "13", "--tipo", "9", "--codigo", "17"});
    EXPECT_EQ(s.status, 64);
    // None of the three refused commands above changed a mark.
    EXPECT_EQ(marcas(f), (QStringList{"17=", "81=13"}));
}

TEST(ReenvioEntidadeCli, RefusedEntities) {
    struct Caso {
        const char* entidade;
        const char* mensagem;
    } casos[] = {
        {"5", "MSG Atenção|warning|Informe a Entidade a ser Gerada!!!"},
        {"8", "MSG Atenção|warning|Informe o Código do Zovran para a Entidade 8 !!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        test::ReenvioFixture f;
        const Saida s = roda(f, {"gerar", "--month", "13", "--entity", c.entidade, "--date", "2016-01-20"});
        EXPECT_EQ(s.status, 2);
        EXPECT_TRUE(s.linhas.contains(QString::fromUtf8(c.mensagem))) << s.linhas.join('\n').toStdString();
        // A refusal also closes with an OK line, so the word after OK and the status tell it from
        // a written file.
        EXPECT_EQ(s.linhas.last(), QStringLiteral("OK recusado"));
        EXPECT_TRUE(QDir(f.pastaXml()).isEmpty());
    }
}

TEST(ReenvioEntidadeCli, AnIncorporatedEntityWithACourtCodeAndNoBudgetRowsWritesItsFile) {
    test::ReenvioFixture f(QStringLiteral(
        "INSERT INTO QVL_CAD_HISTORICO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMERO, ANO, UO, UE, "
        "HISTORICO, OPERACAO, REENVIO) VALUES (53, '03', '9', 9009, '2015', '300', 2015, 1, 10, 'AGUA TRATADA', 'I', "
        "'13');"));
    const Saida s = roda(f, {"gerar", "--month", "13", "--entity", "9", "--date", "2016-01-20"});
    EXPECT_EQ(s.status, 0) << s.linhas.join('\n').toStdString();
    EXPECT_EQ(s.linhas.last(), QStringLiteral("OK gerado"));
    EXPECT_TRUE(s.linhas.contains("FILE " + f.arquivo(QStringLiteral("9")))) << s.linhas.join('\n').toStdString();
    EXPECT_TRUE(test::leArquivo(f.arquivo(QStringLiteral("9"))).contains("<gen:Entidade>9009</gen:Entidade>"));
}
