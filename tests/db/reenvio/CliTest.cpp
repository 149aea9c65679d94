// zovran-cli reenvio as a user runs it: a separate process over the fixture database (the test lets
// go of the file meanwhile: the embedded engine holds it for one process).
#include "Registros.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Global options go before the subcommand and the database after its arguments. Without answers
// the --answers option is left out altogether, rather than passed empty.
Saida roda(test::TestDatabase& b, const QStringList& args, const QString& respostas = {}) {
    QStringList a{"--config", b.folder()};
    if (!respostas.isEmpty()) a << "--answers" << respostas;
    return test::executaPrograma(ZOVRAN_CLI_PATH, b,
                                 a + QStringList{"reenvio"} + args + QStringList{"--database", b.path()});
}

// Gives "month|status" of one contract, so an unmarked one reads as "|" because both columns are
// null. The contract must exist, since the first row is taken unchecked.
QString marcaContrato(test::TestDatabase& b, const char* codigo) {
    const auto r = db::query(b.connection(), "SELECT REENVIO, TIPOREENVIO FROM CONTRATOS WHERE CODIGO = ?", {codigo});
    return r.front()[0].toString() + u'|' + r.front()[1].toString();
}

}  // namespace

// The steps build on each other: every run is a new process, and what one marks the next finds in
// the database.
TEST(CliReenvio, MarcaListaERemove) {
    auto b = test::baseRegistros();
    auto s = roda(*b, {"marcar", "--month", "3", "--tipo", "1", "--status", "alteracao", "--chave", "0001/15"});
    EXPECT_EQ(s.status, 0) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(s.linhas, QStringList{"OK marcados 1"});
    EXPECT_EQ(s.erros, QString());  // a clean terminal
    // The status is typed in lower case and stored in upper case.
    EXPECT_EQ(marcaContrato(*b, "0001/15"), "3|ALTERACAO");

    s = roda(*b, {"listar", "--month", "3", "--tipo", "1"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.linhas, (QStringList{"LOG 0001/15|MERENDA ESCOLAR|15000.00|3|ALTERACAO",
                                     "OK 1 Registro Selecionado para Reenvio"}));
    s = roda(*b, {"listar", "--month", "4", "--tipo", "1"});
    EXPECT_EQ(s.linhas, QStringList{"OK Nenhum Registro Selecionado pra Reenvio"});

    // The whole register asks first: No changes nothing, Yes marks every contract.
    s = roda(*b, {"marcar", "--month", "5", "--tipo", "1", "--status", "inclusao", "--todos"}, "n");
    EXPECT_EQ(s.status, 2);
    EXPECT_TRUE(
        s.linhas.contains("MSG Atenção|question|Deseja adicionar todo o cadastro de Contratos com o status "
                          "INCLUSÃO?"))
        << s.linhas.join("\n").toStdString();
    EXPECT_EQ(marcaContrato(*b, "0002/15"), "|");
    // Marking the whole register also replaces earlier marks: 0001/15 moves from month 3 to month
    // 5.
    s = roda(*b, {"marcar", "--month", "5", "--tipo", "1", "--status", "inclusao", "--todos"}, "y");
    EXPECT_TRUE(s.linhas.contains("OK marcados 3"));
    EXPECT_EQ(marcaContrato(*b, "0002/15"), "5|INCLUSAO");

    // Without --todos or --chave nothing is removed; --todos clears every month.
    s = roda(*b, {"remover", "--month", "3", "--tipo", "1"});
    EXPECT_EQ(s.linhas, QStringList{"OK removidos 0"});
    EXPECT_EQ(marcaContrato(*b, "0003/15"), "5|INCLUSAO");
    s = roda(*b, {"remover", "--month", "3", "--tipo", "1", "--todos"});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(db::scalar(b->connection(), "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO IS NOT NULL").toInt(), 0);
}

TEST(CliReenvio, Recusas) {
    auto b = test::baseRegistros();
    const QStringList casos[] = {
        {"marcar", "--month", "13", "--tipo", "1", "--status", "alteracao", "--chave", "0001/15"},
        {"marcar", "--month", "3", "--tipo", "8", "--status", "alteracao", "--chave", "0001/15"},
        {"marcar", "--month", "3", "--tipo", "1", "--chave", "0001/15"},
        {"marcar", "--month", "3", "--tipo", "1", "--status", "alteracao"},
        {"marcar", "--month", "3", "--tipo", "0", "--status", "alteracao", "--chave", "abc"},
        {"marcar", "--month", "3", "--tipo", "6", "--status", "alteracao", "--chave", "0001/15"},
        {"apagar", "--month", "3", "--tipo", "1"},
    };
    for (const QStringList& c : casos) {
        const auto s = roda(*b, c);
        EXPECT_EQ(s.status, 2) << c.join(' ').toStdString();
    }
    // The accepted month in these calls is 3, so a contract marked with it would mean a refused
    // call had written first.
    EXPECT_EQ(db::scalar(b->connection(), "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO = '3'").toInt(), 0);
}

#endif
