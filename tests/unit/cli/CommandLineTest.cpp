// zovran-cli's command line: what it refuses before any command runs (by name, exit 64), the
// usage on --help, the escaping of FILE lines, and a terminal without stray lines.
#include <gtest/gtest.h>

#include "support/ExecutaCli.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using zovran::test::SaidaCli;

// Runs the front in an environment without XDG_RUNTIME_DIR (a service, a container): no line
// of Qt's may reach the terminal all the same.
SaidaCli roda(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    return zovran::test::executaPrograma(ZOVRAN_CLI, args, env, 30000);
}

}  // namespace

TEST(CommandLine, RefusesWhatNoCommandDeclaresByName) {
    const QTemporaryDir cfg;  // no settings at all: nothing may get as far as reading them
    const struct {
        QStringList args;
        const char* err;  // the ERR line on stdout
    } casos[] = {
        {{"monthly", "--packges", "contabil", "--type", "isolado", "--month", "3"},
         "ERR opção desconhecida: --packges"},
        {{"monthly", "--packages", "contabil", "--month", "3"}, "ERR falta a opção --type isolado|conjunto"},
        {{"monthly", "--type", "isolado", "--month", "3"},
         "ERR falta a opção --packages cadastros,contabil,correntes,conciliacao,fundos"},
        {{"monthly", "--type", "isolado", "--packages", "contabil", "marco"}, "ERR argumento inesperado: marco"},
        {{"monthly", "--type", "isolado", "--packages", "contabil", "--month"}, "ERR falta o valor de --month (M)"},
        {{"monthly", "--type", "isolado", "--packages", "correntes", "--partes"},
         "ERR falta o valor de --partes (1,...,7)"},
        {{"balancete", "--month", "3", "--entity", "1", "--tipo"}, "ERR falta o valor de --tipo (0|1|2)"},
        {{"path"}, "ERR faltam argumentos: CODE"},
        {{"path", "D", "B"}, "ERR argumento inesperado: B"},
        {{"config", "show", "--cnpj"}, "ERR falta o valor de --cnpj (CNPJ)"},
        {{"planning", "--type", "inicial", "--items", "cadastro", "--cancel-at"},
         "ERR falta o valor de --cancel-at (DESCRIÇÃO)"},
        {{"validate", "a.xml", "--xsdd", "x"}, "ERR opção desconhecida: --xsdd"},
        {{"view", "a.xml"}, "ERR falta a opção --pdf OUT"},
        {{"--verbose", "path", "D"}, "ERR opção desconhecida: --verbose"},
        {{"--config"}, "ERR falta o valor de --config (DIR)"},
        {{"mensal"}, "ERR comando desconhecido: mensal"},
        {{}, "ERR falta o comando"},
    };
    for (const auto& c : casos) {
        const SaidaCli s = roda(QStringList{"--config", cfg.path()} + c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(s.status, 64);
        EXPECT_EQ(s.saida, QString::fromUtf8(c.err) + "\n");
        EXPECT_TRUE(s.erros.startsWith("usage: zovran-cli")) << s.erros.toStdString();
    }
}

TEST(CommandLine, MonthlyRefusesAPartListOutsideOneToSeven) {
    // Refused before any database is opened (the one named does not exist).
    const QTemporaryDir cfg;
    for (const char* partes : {"0", "8", "1,x", "", "1,,2", "3;4", "-1"}) {
        SCOPED_TRACE(partes);
        const SaidaCli s = roda({"--config", cfg.path(), "monthly", "--month", "3", "--type", "isolado", "--packages",
                                 "correntes", "--partes", partes, "--database", cfg.filePath("nenhuma.fdb")});
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.saida, "ERR parte inválida: " + QString::fromUtf8(partes) + " (lista de 1 a 7)\n");
        EXPECT_EQ(s.erros, QString());
    }
}

TEST(CommandLine, HelpPrintsTheUsageOnStdout) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"monthly", "--help"}}) {
        const SaidaCli s = roda(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.erros, QString());
        EXPECT_TRUE(s.saida.startsWith("usage: zovran-cli [--config DIR] [--answers y,n,...]"))
            << s.saida.toStdString();
        EXPECT_TRUE(
            s.saida.contains("monthly --type isolado|conjunto --packages "
                             "cadastros,contabil,correntes,conciliacao,fundos [--month M] [--entity E] "
                             "[--partes 1,...,7] [--database FDB] [--pcasp FDB]"))
            << s.saida.toStdString();
    }
    EXPECT_TRUE(roda({"--help"}).saida.contains("\n  write-xml LINES_FILE OUT_FILE [SUFFIX]\n"));
}

namespace {

// UTF-8 read as Latin-1 and encoded again: every non-ASCII character becomes "Ã" or "Â" followed
// by a character of U+0080..U+00BF.
bool codificadoDuasVezes(const QString& texto) {
    for (qsizetype k = 0; k + 1 < texto.size(); ++k)
        if ((texto[k] == u'Ã' || texto[k] == u'Â') && texto[k + 1] >= QChar(0x80) && texto[k + 1] <= QChar(0xBF))
            return true;
    return false;
}

}  // namespace

// Every command's usage, as --help lists it and as the command's own --help prints it, carries
// the texts of its table as they are written (planning's "DESCRIÇÃO" among them).
TEST(CommandLine, EveryUsageKeepsItsAccents) {
    const SaidaCli todos = roda({"--help"});
    ASSERT_EQ(todos.status, 0);
    EXPECT_FALSE(codificadoDuasVezes(todos.saida)) << todos.saida.toStdString();
    QStringList comandos;
    for (const QString& l : todos.saida.section(QStringLiteral("commands:\n"), 1).split(u'\n', Qt::SkipEmptyParts))
        comandos << l.trimmed().section(u' ', 0, 0);
    EXPECT_GT(comandos.size(), 20) << todos.saida.toStdString();
    for (const QString& c : comandos) {
        const SaidaCli s = roda({c, "--help"});
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(s.saida.startsWith("usage: zovran-cli [--config DIR] [--answers y,n,...] " + c))
            << s.saida.toStdString();
        EXPECT_FALSE(codificadoDuasVezes(s.saida)) << s.saida.toStdString();
    }
    EXPECT_TRUE(roda({"planning", "--help"}).saida.contains("[--cancel-at DESCRIÇÃO]"));
    EXPECT_TRUE(
        roda({"planning-legis", "--help"}).saida.contains("[--add \"TIPO|NUMERO|ANO|DTPUBL|DTVIGE|DESCRIÇÃO\"]"));
}

TEST(CommandLine, FileLinesEscapeLineBreaksAndNothingStrayReachesTheTerminal) {
    QTemporaryDir dir;
    const QString linhas = dir.filePath("doc.lines");
    QFile f(linhas);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\n</a>\n");
    f.close();
    const QString saida = dir.filePath("um\nDOIS\r.xml");
    const SaidaCli s = roda({"write-xml", linhas, saida});
    EXPECT_EQ(s.status, 0) << s.saida.toStdString();
    EXPECT_TRUE(QFile::exists(saida));
    EXPECT_EQ(s.saida, "FILE " + dir.path() + "/um\\nDOIS\\r.xml\n");
    EXPECT_EQ(s.erros, QString());
}
