// Settings folders and path codes: TULK.INI written into a temporary folder that stands for the
// executable's folder, the real files read back.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestIni.h"
#include "core/data/UPath.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"

using namespace zovran::data;
using zovran::testing::Chaves;
using zovran::testing::PastaPrograma;

TEST(PastaConfiguracao, ModeOffGivesTheExecutableFolder) {
    PastaPrograma p;
    p.tulk({{"Ano", "2015"}});
    // The INI has no TERMINAL_SERVICES key, and that counts as off. The next check shows that the
    // folder is returned even for a file that was never written there.
    EXPECT_EQ(PASTA_CONFIGURACAO("TULK.INI"), p.exe());
    EXPECT_EQ(PASTA_CONFIGURACAO("ZOVRAN.INI"), p.exe());
}

TEST(PastaConfiguracao, TerminalServicesValues) {
    struct Caso {
        const char* valor;
        // Expected outcome: spaces around the value are ignored, but only a capital "S" switches
        // the mode on, so "s" and "SIM" leave it off.
        bool porUsuario;
    } casos[] = {{"S", true}, {" S ", true}, {"s", false}, {"N", false}, {"", false}, {"SIM", false}};
    for (const auto& c : casos) {
        PastaPrograma p;
        p.tulk({{"TERMINAL_SERVICES", c.valor}});
        // Asked again for each case, because each new PastaPrograma points APPDATA into its own
        // temporary folder.
        const QString usuario = pastaUsuario();
        EXPECT_EQ(PASTA_CONFIGURACAO("TULK.INI"), c.porUsuario ? usuario : p.exe()) << c.valor;
    }
}

TEST(PastaConfiguracao, PerUserCopyIsMadeOnceAndNeverRefreshed) {
    PastaPrograma p;
    p.tulk({{"TERMINAL_SERVICES", "S"}, {"Ano", "2015"}});
    const QString usuario = pastaUsuario();
    EXPECT_EQ(usuario, p.raiz() + "/appdata/BARVENTA/TULK_8/");
    // Asking for the user's folder only builds its name. The copy is made by the
    // PASTA_CONFIGURACAO call below, so this check must come before it.
    ASSERT_FALSE(QFileInfo::exists(usuario + "TULK.INI"));

    EXPECT_EQ(PASTA_CONFIGURACAO("TULK.INI"), usuario);
    ASSERT_TRUE(QFileInfo::exists(usuario + "TULK.INI"));
    // The key is read after the copy exists, so the value shows that the content was copied and
    // not just an empty file created.
    EXPECT_EQ(lerTulkIni("Ano"), "2015");

    // A later change beside the executable does not reach the user who has a copy.
    p.tulk({{"TERMINAL_SERVICES", "S"}, {"Ano", "2016"}});
    // The user's copy still holds 2015 while the executable's file now says 2016. Refreshing the
    // copy here would overwrite settings the user may have changed.
    EXPECT_EQ(PASTA_CONFIGURACAO("TULK.INI"), usuario);
    EXPECT_EQ(lerTulkIni("Ano"), "2015");

    // A file that does not exist beside the executable stays beside the executable.
    EXPECT_EQ(PASTA_CONFIGURACAO("ZOVRAN.INI"), p.exe());
}

TEST(PastaConfiguracao, WithoutAppdataTheXdgConfigurationFolder) {
    PastaPrograma p;
    // This has to follow the construction of PastaPrograma, which sets APPDATA itself. Its
    // destructor puts the earlier value back.
    qunsetenv("APPDATA");
    // PastaPrograma looks after APPDATA only, so this variable is saved and put back by the test,
    // or later tests in the same process would see the temporary folder.
    const QByteArray xdgAntigo = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (p.raiz() + "/xdg").toUtf8());
    p.tulk({{"TERMINAL_SERVICES", "S"}});
    EXPECT_EQ(pastaUsuario(), p.raiz() + "/xdg/BARVENTA/TULK_8/");
    EXPECT_EQ(PASTA_CONFIGURACAO("TULK.INI"), p.raiz() + "/xdg/BARVENTA/TULK_8/");
    qputenv("XDG_CONFIG_HOME", xdgAntigo);
}

TEST(PastaConfiguracao, AppdataSeparatorFollowsItsValue) {
    PastaPrograma p;
    // The separator comes from the value and not from the platform running the test: a value with
    // "\" is continued with "\", one with "/" with "/". Nothing is created, so the folders need
    // not exist.
    qputenv("APPDATA", "C:\\Users\\ana\\AppData\\Roaming");
    EXPECT_EQ(pastaUsuario(), "C:\\Users\\ana\\AppData\\Roaming\\BARVENTA\\TULK_8\\");
    qputenv("APPDATA", "/home/ana/appdata");
    EXPECT_EQ(pastaUsuario(), "/home/ana/appdata/BARVENTA/TULK_8/");
}

TEST(RaizTulk8, FirstOccurrenceAnyCaseWrittenUpper) {
    // The text is cut right after the first match, so "DADOS\" and the final separator go, and
    // "tulk_8" comes out in capitals. Without a match the text comes back unchanged, its final "\"
    // included.
    EXPECT_EQ(raizTulk8("C:\\BARVENTA\\tulk_8\\DADOS\\"), "C:\\BARVENTA\\TULK_8");
    EXPECT_EQ(raizTulk8("/dados/Tulk_8/x/TULK_8/"), "/dados/TULK_8");
    EXPECT_EQ(raizTulk8("D:\\DADOS\\"), "D:\\DADOS\\");
}

namespace {
struct CasoCaminho {
    const char* codigo;
    const char* esperado;
};

// One INI serves the whole list of codes, so a code's result must not depend on the codes asked
// before it.
void verificaCodigos(const Chaves& ini, const std::vector<CasoCaminho>& casos) {
    PastaPrograma p;
    p.tulk(ini);
    for (const auto& c : casos) EXPECT_EQ(CAMINHO_POR_CODIGO(c.codigo), QString(c.esperado)) << c.codigo;
}
}  // namespace

TEST(CaminhoPorCodigo, ServerMode) {
    // With Servidor set, "B" codes give "srv1:" plus Caminho_Base_Dados, "BK" codes give the same
    // folder without the server, and "D" codes start from Diretorio_Servidor. "A" means an earlier
    // year: alone it takes one off 2015, and with a number that many, so "ba3" gives 2012 and
    // "B2A" gives 2013. Case is ignored, and an unknown code gives an empty text.
    verificaCodigos({{"Ano", "2015"},
                     {"Servidor", "srv1"},
                     {"SO_Servidor", "LINUX"},
                     {"Caminho_Base_Dados", "/dados/TULK_8/"},
                     {"Diretorio_Servidor", "\\\\srv1\\dados\\TULK_8\\"}},
                    {
                        {"B", "srv1:/dados/TULK_8/ARQ2015/"},
                        {"D", "\\\\srv1\\dados\\TULK_8\\ARQ2015\\"},
                        {"DA", "\\\\srv1\\dados\\TULK_8\\ARQ2014\\"},
                        {"DA2", "\\\\srv1\\dados\\TULK_8\\ARQ2013\\"},
                        {"BA", "srv1:/dados/TULK_8/ARQ2014/"},
                        {"ba3", "srv1:/dados/TULK_8/ARQ2012/"},
                        {"B2A", "srv1:/dados/TULK_8/ARQ2013/"},
                        {"B4A", "srv1:/dados/TULK_8/ARQ2011/"},
                        {"TD", "\\\\srv1\\dados\\TULK_8\\NIVOLE\\"},
                        {"TB", "srv1:/dados/TULK_8/NIVOLE/"},
                        {"BK", "/dados/TULK_8/ARQ2015/"},
                        {"BKA", "/dados/TULK_8/ARQ2014/"},
                        {"BKT", "/dados/TULK_8/ARQ2015/TEMP/"},
                        {"AP", "\\\\srv1\\dados\\TULK_8\\"},
                        {"EXE", "\\\\srv1\\dados\\TULK_8\\"},
                        {"XYZ", ""},
                    });
}

TEST(CaminhoPorCodigo, ServerModeWindowsSeparatorAndNivoleSettings) {
    // Without SO_Servidor the added folders end in "\". NIVOLE has its own server and base path,
    // so "TB" names srv2 while "B" still names srv1.
    verificaCodigos({{"Ano", "2016"},
                     {"Servidor", "srv1"},
                     {"ServidorNIVOLE", "srv2"},
                     {"Caminho_Base_Dados", "D:\\DADOS\\TULK_8\\"},
                     {"Caminho_Base_Dados_NIVOLE", "E:\\NIV"},
                     {"Diretorio_Servidor", "\\\\srv1\\D\\TULK_8\\"},
                     {"Diretorio_Servidor_NIVOLE", "   "}},
                    {
                        {"B", "srv1:D:\\DADOS\\TULK_8\\ARQ2016\\"},
                        // CBN without a trailing "\": the separator goes in front of NIVOLE.
                        {"TB", "srv2:E:\\NIV\\NIVOLE\\"},
                        // Diretorio_Servidor_NIVOLE blank: the root of Diretorio_Servidor.
                        {"TD", "\\\\srv1\\D\\TULK_8\\NIVOLE\\"},
                    });
}

TEST(CaminhoPorCodigo, LocalMode) {
    // Without Servidor the "B", "D" and "BK" codes agree and carry no server prefix. "EXE", "TD"
    // and "TB" start from the path cut at TULK_8, so DADOS disappears, while "AP" keeps the base
    // path as stored. An unknown code falls through to the NIVOLE folder here, unlike server mode,
    // where it gives an empty text.
    verificaCodigos({{"Ano", "2015"}, {"Caminho_Base_Dados", "C:\\BARVENTA\\tulk_8\\DADOS\\"}},
                    {
                        {"D", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2015\\"},
                        {"B", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2015\\"},
                        {"BK", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2015\\"},
                        {"BA3", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2012\\"},
                        {"DA", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2014\\"},
                        {"B3A", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2012\\"},
                        {"BKA", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2014\\"},
                        {"BKT", "C:\\BARVENTA\\tulk_8\\DADOS\\ARQ2015\\TEMP\\"},
                        {"AP", "C:\\BARVENTA\\tulk_8\\DADOS\\"},
                        {"EXE", "C:\\BARVENTA\\TULK_8\\"},
                        {"TD", "C:\\BARVENTA\\TULK_8\\NIVOLE\\"},
                        {"TB", "C:\\BARVENTA\\TULK_8\\NIVOLE\\"},
                        {"XYZ", "C:\\BARVENTA\\TULK_8\\NIVOLE\\"},
                    });
}

TEST(CaminhoPorCodigo, CreatedFoldersAreMadeOnTheFileSystem) {
    PastaPrograma p;
    const QString cb = p.raiz() + "\\TULK_8\\";  // as the suite writes it: "\" separators
    // The year folder must exist beforehand, because the codes below create one level only.
    QDir().mkpath(p.raiz() + "/TULK_8/ARQ2015");
    p.tulk({{"Ano", "2015"}, {"Caminho_Base_Dados", cb}});
    for (const char* codigo : {"BKAD", "TPD", "DE", "DI", "RTM"}) {
        const QString r = CAMINHO_POR_CODIGO(codigo);
        EXPECT_TRUE(r.startsWith(cb)) << codigo;  // the result keeps the stored separators
        // The returned text still has "\" in it, which is an ordinary character in a file name on
        // Linux, so it has to be converted before the disk is asked.
        EXPECT_TRUE(QFileInfo(caminhoSistema(r)).isDir()) << codigo << " " << r.toStdString();
    }
}

TEST(CaminhoPorCodigo, FolderThatCannotBeCreated) {
    PastaPrograma p;
    // The parent ARQ2015 does not exist: one level only is created.
    p.tulk({{"Ano", "2015"}, {"Caminho_Base_Dados", p.raiz() + "/nada/"}});
    // The error is caught by hand, not with EXPECT_THROW, because its text is checked too.
    try {
        CAMINHO_POR_CODIGO("TPD");
        FAIL() << "no error";
    } catch (const PathError& e) {
        // The message shows the path as built, with "/" from the setting and "\" from the added
        // folders, not the converted form used on disk.
        EXPECT_EQ(e.text(), "Não é possível criar o diretório: " + p.raiz() + "/nada/ARQ2015\\TEMP\\");
    }
}

TEST(CaminhoPorCodigo, NonNumericYearOrSuffixIsAConversionError) {
    struct Caso {
        const char* ano;
        const char* codigo;
    } casos[] = {{"", "BA"}, {"20x5", "DA"}, {"2015", "DAX"}, {"2015", "BA1Z"}};
    for (const auto& c : casos) {
        PastaPrograma p;
        // The year is subtracted from only by the earlier-year codes, so an empty or broken year
        // fails there. With a good year, letters left where the number belongs, as the "X" of
        // "DAX", fail in the same way.
        p.tulk({{"Ano", c.ano}, {"Caminho_Base_Dados", "/d/"}});
        EXPECT_THROW(CAMINHO_POR_CODIGO(c.codigo), zovran::db::ConvertError) << c.codigo;
    }
}

TEST(CaminhoPorCodigo, MissingTulkIniReadsAsDefaults) {
    PastaPrograma p;
    // Without the file both the base path and the year read as empty, leaving just "ARQ" and the
    // separator. "D" does no arithmetic on the year, so the empty value raises no conversion
    // error.
    EXPECT_EQ(CAMINHO_POR_CODIGO("D"), "ARQ\\");
    EXPECT_EQ(CAMINHO_POR_CODIGO("TD"), "\\NIVOLE\\");
}

TEST(CaminhoSistema, BackslashesOnlyAtTheFileSystemBoundary) {
    // Separators are converted in a local path, but the server and drive form below must stay as
    // it is, since its "\" belongs to the remote machine's path.
    EXPECT_EQ(caminhoSistema("/a/TULK_8\\ARQ2015\\TULK2015.FDB"), "/a/TULK_8/ARQ2015/TULK2015.FDB");
    EXPECT_EQ(caminhoSistema("srv1:D:\\DADOS\\X.FDB"), "srv1:D:\\DADOS\\X.FDB");
}

// The folder of code "D" as the suite stores it ("...\ARQ2015\"): the folder test, the writer and
// the recent-files hook all work on the folder it names, never on a name with a backslash.
TEST(CaminhoSistema, StoredFoldersReachTheFileSystemConverted) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "\\ARQ2015\\";
    // With false the function only reports. Had it created the folder, the next call could not
    // show that true is what makes it.
    EXPECT_FALSE(zovran::xml::VERIFICA_DIRETORIO(pasta, false));
    EXPECT_TRUE(zovran::xml::VERIFICA_DIRETORIO(pasta, true));
    EXPECT_TRUE(QFileInfo(dir.filePath("ARQ2015")).isDir());
    QStringList gravados;
    // The hook keeps a reference to the local list, so it is cleared below before the list goes
    // out of scope. Otherwise a later write could reach a destroyed object.
    zovran::xml::setRecentFilesHook([&](const QString& f) { gravados << f; });
    zovran::xml::GRAVA_XML({"<?xml version=\"1.0\"?>", "<a>", "</a>"}, pasta + "A.XML", QString());
    zovran::xml::setRecentFilesHook({});
    EXPECT_EQ(gravados, QStringList{dir.filePath("ARQ2015/A.XML")});
    EXPECT_TRUE(QFileInfo(dir.filePath("ARQ2015/A.XML")).isFile());
    // Exactly one entry proves that no file or folder with a "\" in its name was left beside the
    // real one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ARQ2015"});
}
