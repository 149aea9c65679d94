// zovran-cli annual as a user runs it: a separate process over the fixture municipality (the test
// lets go of the database file meanwhile: the embedded engine holds it for one process).
#include "Anual.h"
#include "support/DiscoCheio.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;
using zovran::test::Anual;

namespace {

using Saida = test::SaidaCli;

// The settings the command reads: the output folder and the SIAFI code of the fixture.
void gravaIni(Anual& a) {
    // Truncating drops whatever an earlier call left, so the file holds this one section with the
    // folder and code the fixture has at the moment of the call. A test that changes a.m.ini must
    // do so before running the command.
    QFile ini(a.m.pasta.path() + "/ZOVRAN.INI");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2015=" + a.m.pastaXml().toUtf8() +
              "\r\nSIAFI_CODIGO=" + a.m.ini.value("SIAFI_CODIGO").toUtf8() + "\r\n");
}

// Hands back the lines and status without judging the status; each test does that. The global
// options stand before the word annual, the command's own after it.
Saida roda(Anual& a, const QStringList& args, const QString& respostas = {}) {
    gravaIni(a);
    QStringList lista{"--config", a.m.pasta.path()};
    if (!respostas.isEmpty()) lista << "--answers" << respostas;
    const Saida s = test::executaPrograma(
        ZOVRAN_CLI_PATH, a.m.db, lista + QStringList{"annual"} + args + QStringList{"--database", a.m.db.path()});
    // Refusals and failures are expected as ERR or MSG lines in s.linhas, so anything in s.erros
    // fails the test whatever the exit status.
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    return s;
}

// The final "-" makes pdftotext write to its standard output, which is read after the process ends
// or 30 seconds pass. If the tool cannot start, the result is an empty string, and a caller
// comparing lines fails on the difference instead of passing.
QString pdfTexto(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QStringList kIsolado{"--type", "isolado", "--entity", "1", "--items", "0", "--date", "2016-01-15"};

}  // namespace

// Each case starts with a balances file holding "anterior", so a refused run can be seen to leave
// it alone and a written one to replace it. The cases pair exit status 0 with "OK gerado" and 2
// with "OK recusado".
TEST(CliAnnual, OutcomesAndExitCodes) {
    struct Caso {
        const char* nome;
        QString sql;
        QStringList args;
        int status;
        QStringList esperadas;  // lines printed, in their order among the others
        bool arquivo;           // the balances file written (FILE line)
    };
    const QString arquivo = QStringLiteral("ZOVRAN_BALANCO_ISOLADO_2015.XML");
    const Caso casos[] = {
        {"written",
         test::kEncerramentoSql,
         kIsolado,
         0,
         {"MSG Atenção|info|Arquivos gerados com sucesso!", "LOG Dados de Balanço|1|Descritor|1", "OK gerado"},
         true},
        {"journal not closed",
         {},
         kIsolado,
         2,
         {"MSG Zovran (Layout 2015)|info|Diário não Finalizado em 31/12/2015!!!", "OK recusado"},
         false},
        {"site item only",
         test::kEncerramentoSql,
         {"--type", "conjunto", "--items", "2"},
         2,
         {"MSG Zovran (Layout 2015)|info|Esta opção deve ser efetuada via Interação Direta efetuando Login no site do "
          "Zovran!",
          "MSG Atenção|warning|Nenhuma opção foi selecionada para Geração do XML!!!", "OK recusado"},
         false},
        {"entity that does not generate",
         test::kEncerramentoSql,
         {"--type", "isolado", "--entity", "7", "--items", "0"},
         2,
         {"ERR Entidade 7 não encontrada entre as entidades que geram arquivos.",
          "MSG Atenção|warning|Selecione a Entidade para Gerar o Movimento Isolado!!!", "OK recusado"},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Anual a(c.sql);
        const QString alvo = a.arquivo("ISOLADO");
        a.grava(alvo, "anterior");
        const Saida s = roda(a, c.args);
        EXPECT_EQ(s.status, c.status) << s.texto();
        // desde moves past each line found, so the expected lines must come in this order, though
        // others may stand between them. If one is at index 4, the search for the next starts at
        // 5. A missing line leaves desde where it was, so the remaining ones are still looked for.
        qsizetype desde = 0;
        for (const QString& e : c.esperadas) {
            const qsizetype k = s.linhas.indexOf(e, desde);
            EXPECT_GE(k, 0) << e.toStdString() << "\n" << s.texto();
            if (k >= 0) desde = k + 1;
        }
        EXPECT_EQ(s.linhas.last(), c.esperadas.last());
        EXPECT_EQ(s.linhas.filter(QRegularExpression("^FILE .*" + arquivo + "$")).size(), c.arquivo ? 1 : 0);
        EXPECT_EQ(s.linhas.filter("Arquivos gerados com sucesso!").size(), c.arquivo ? 1 : 0);
        if (!c.arquivo)
            EXPECT_EQ(a.bytes(alvo), "anterior");
        else
            EXPECT_NE(a.bytes(alvo), "anterior");
    }
}

// None of these argument lists reaches a run: the unknown type, the item 4, the zero poll number
// and month 13 each give a single ERR line. A refused run also exits with 2 but ends in an OK
// line, so the line count is what tells the two apart.
TEST(CliAnnual, UsageErrors) {
    Anual a(test::kEncerramentoSql);
    for (const QStringList& args : {QStringList{"--type", "anual"}, QStringList{"--type", "isolado", "--items", "0,4"},
                                    QStringList{"--type", "isolado", "--cancel-at", "0"},
                                    QStringList{"--type", "isolado", "--date", "2016-13-01"}}) {
        const Saida s = roda(a, args);
        EXPECT_EQ(s.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(s.linhas.size() == 1 && s.linhas.front().startsWith("ERR ")) << s.texto();
    }
}

// Rebuilds from the LOG lines the text the PDF should hold, then compares it with what pdftotext
// reads back, so a value printed under the wrong entity shows as a difference in order.
TEST(CliAnnual, PrintLogShowsEachEntityLineFollowedByItsValueLines) {
    Anual a(test::kEncerramentoSql);
    const QString pdf = a.m.pasta.path() + "/log.pdf";
    const Saida s = roda(a, QStringList{"--type", "conjunto", "--items", "0", "--print-log", pdf});
    ASSERT_EQ(s.status, 0) << s.texto();
    EXPECT_EQ(s.linhas.at(s.linhas.size() - 2), "FILE " + pdf);
    // The log's value lines under the entity line before them; the printout orders the groups by
    // entity.
    QMap<QString, QStringList> grupos;
    QSet<QString> linhasLog;
    QString entidade;
    for (const QString& l : s.linhas) {
        if (!l.startsWith("LOG ")) continue;
        // pdftotext gives a run of blanks inside a line as one.
        const QString d = l.section('|', 2, -2).simplified();
        // The section call drops the first two fields and the last: "LOG Dados de
        // Balanço|1|Descritor|1" leaves "Descritor". That line stands before any entity, so
        // grouping it would create the empty key the test forbids below.
        if (d == "Descritor") continue;
        linhasLog << d;
        if (d.startsWith("Entidade: "))
            entidade = d;
        else
            grupos[entidade] << d;
    }
    ASSERT_EQ(grupos.size(), 2) << s.texto();  // the joint package's two entities
    EXPECT_FALSE(grupos.contains(QString())) << "a value line before any entity line";
    QStringList esperado;
    // QMap walks its keys in ascending order, which gives the entity order of the printout; within
    // a group the values keep the order in which they were logged.
    for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) esperado << g.key() << g.value();
    // The printout's lines that are log lines (page headers and footers left out), in its order.
    QStringList impresso;
    // -layout pads columns with blanks, so both the test for membership and the stored line use
    // the simplified form, the same one linhasLog was filled with.
    for (const QString& l : pdfTexto(pdf).split('\n'))
        if (linhasLog.contains(l.simplified())) impresso << l.simplified();
    EXPECT_EQ(impresso, esperado);
}

// The log's PDF on a full disk: the balances file is written, the PDF is not, the earlier PDF stays
// and no temporary file is left; the command ends "OK falha" with status 1.
TEST(CliAnnual, APrintLogOnAFullDiskEndsOkFalhaAndKeepsTheEarlierPdf) {
    // This run does not go through roda, so the test writes the settings and releases and reopens
    // the database around the call itself. Only the PDF is aimed at disco; the balances file goes
    // to the DIR2015 folder, which is why it is still written when the PDF fails.
    Anual a(test::kEncerramentoSql);
    gravaIni(a);
    const QString disco = a.m.pasta.path() + "/disco";
    ASSERT_TRUE(QDir().mkpath(disco));
    a.m.db.disconnect();
    const test::SaidaDiscoCheio s =
        test::executaEmDiscoCheio(ZOVRAN_CLI_PATH,
                                  QStringList{"--config", a.m.pasta.path(), "annual", "--type", "conjunto", "--items",
                                              "0", "--print-log", disco + "/log.pdf", "--database", a.m.db.path()},
                                  disco, "log.pdf", "%PDF-1.4 anterior");
    a.m.db.reconnect();
    const QString texto = s.linhas.join('\n');
    EXPECT_EQ(s.status, 1) << texto.toStdString() << s.erros.toStdString();
    ASSERT_GE(s.linhas.size(), 2) << texto.toStdString();
    EXPECT_EQ(s.linhas.at(s.linhas.size() - 2), "ERR Não foi possível gravar o arquivo " + disco +
                                                    "/log.pdf. Espaço em disco insuficiente em " + disco + ".");
    EXPECT_EQ(s.linhas.last(), "OK falha");
    EXPECT_FALSE(s.linhas.contains("FILE " + disco + "/log.pdf"));
    EXPECT_EQ(s.linhas.filter(QRegularExpression("^FILE .*ZOVRAN_BALANCO_CONJUNTO_2015.XML$")).size(), 1)
        << texto.toStdString();
    EXPECT_EQ(s.anterior, "%PDF-1.4 anterior");
    // The full listing is compared, so a temporary file left beside the earlier PDF would appear
    // as a third name.
    EXPECT_EQ(s.arquivos, (QStringList{"enchimento", "log.pdf"}));
}

// A cancelled run exits with 2 just as a refused one does, so a caller has to read the last line
// to tell them apart.
TEST(CliAnnual, ACancelAtAPollKeepsTheEarlierFile) {
    Anual a(test::kEncerramentoSql);
    const QString alvo = a.arquivo("ISOLADO");
    a.grava(alvo, "anterior");
    const Saida s = roda(a, kIsolado + QStringList{"--cancel-at", "3"});
    EXPECT_EQ(s.status, 2) << s.texto();
    EXPECT_TRUE(s.linhas.contains("MSG Atenção|warning|Operação Cancelada!!!")) << s.texto();
    EXPECT_EQ(s.linhas.last(), "OK cancelado");
    EXPECT_TRUE(s.linhas.filter("FILE ").isEmpty());
    EXPECT_TRUE(s.linhas.filter("sucesso").isEmpty());
    EXPECT_EQ(a.bytes(alvo), "anterior");
}

// GERA_ZOVRAN 'N' keeps entity 3 from generating files of its own, yet the joint package still
// needs its code, so the missing CODZOVRAN stops the whole run.
TEST(CliAnnual, AJointCourtCodeRunWithAnEntityLackingItsCodeWritesNothing) {
    // Entity 3 has no budget rows (the run's own check passes it) and no court code.
    Anual a(QString::fromUtf8(test::kEncerramentoSql) +
            "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 'N');");
    const Saida s = roda(a, {"--type", "conjunto", "--items", "0"});
    EXPECT_EQ(s.status, 2) << s.texto();
    EXPECT_EQ(s.linhas.filter("MSG Atenção|warning|Existem empresas sem especificação do codigo zovran").size(), 1)
        << s.texto();
    EXPECT_TRUE(s.linhas.filter("FILE ").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a.arquivo("CONJUNTO")));
}

// GERA_ZOVRAN 'S' is what lets --entity 3 be chosen, so the refusal comes from the missing code
// and not from the entity choice.
TEST(CliAnnual, AnIsolatedCourtCodeRunOfAnEntityLackingItsCodeWritesNothing) {
    // The same fund generating its own files: refused as the joint run is, no header-only file.
    Anual a(QString::fromUtf8(test::kEncerramentoSql) +
            "UPDATE CADCLI SET QVL_TIPOBALANC = 'G';"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, GERA_ZOVRAN) VALUES (3, 'FUNDO', '3', 'S');");
    const Saida s = roda(a, {"--type", "isolado", "--entity", "3", "--items", "0"});
    EXPECT_EQ(s.status, 2) << s.texto();
    EXPECT_EQ(s.linhas.filter("MSG Atenção|warning|Existem empresas sem especificação do codigo zovran").size(), 1)
        << s.texto();
    EXPECT_TRUE(s.linhas.filter("sucesso").isEmpty());
    EXPECT_TRUE(s.linhas.filter("FILE ").isEmpty());
    EXPECT_EQ(s.linhas.last(), "OK recusado");
    EXPECT_FALSE(QFileInfo::exists(a.arquivo("ISOLADO")));
}

TEST(CliAnnual, TheBalancesFixtureGivesTheGoldenFilesAndTheyValidate) {
    // The balances fixture and its client's section of ZOVRAN.INI.
    for (const QString tipo : {"ISOLADO", "CONJUNTO"}) {
        SCOPED_TRACE(tipo.toStdString());
        auto db = test::TestDatabase::withSchema(
            test::readTextFile(QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/db/balancos/balancos.sql")));
        QTemporaryDir pasta;
        QDir().mkpath(pasta.path() + "/xml");
        QFile ini(pasta.path() + "/ZOVRAN.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The 29 'X' characters alone are what the run's checks refuse as an undefined SIAFI code,
        // so the digits after them are needed for the run to start.
        ini.write("[00.000.000/0001-00]\r\nDIR2015=" + pasta.path().toUtf8() +
                  "/xml\r\nSIAFI_CODIGO=" + QByteArray(29, 'X') + "1234\r\n");
        ini.close();
        db->disconnect();
        QStringList args{"--config", pasta.path(), "annual",     "--type",     tipo.toLower(), "--items",
                         "0",        "--date",     "2016-01-15", "--database", db->path()};
        if (tipo == "ISOLADO")
            args << "--entity"
                 << "1";
        const Saida s = test::executaPrograma(ZOVRAN_CLI_PATH, args);
        const QStringList& linhas = s.linhas;
        EXPECT_EQ(s.status, 0) << s.texto();
        const QString arquivo = pasta.path() + "/xml/ZOVRAN_BALANCO_" + tipo + "_2015.XML";
        EXPECT_TRUE(linhas.contains("FILE " + arquivo)) << linhas.join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(arquivo));
        test::confereGolden(arquivo, test::golden("annual/expected/ZOVRAN_BALANCO_" + tipo + "_2015.XML"));

        // The exercise's layout year given, and found from the file (the balances schema carries
        // the year after the exercise's).
        for (const QStringList& ano : {QStringList{"--year", "2015"}, QStringList{}}) {
            const Saida v = test::executaPrograma(
                ZOVRAN_CLI_PATH,
                QStringList{"--config", pasta.path(), "validate", arquivo, "--xsd", test::fixturePath("xsd")} + ano);
            EXPECT_EQ(v.status, 0) << ano.join(' ').toStdString() << v.texto();
        }
    }
}

#endif
