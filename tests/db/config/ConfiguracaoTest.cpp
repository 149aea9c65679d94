// ZOVRAN.INI as the configuration window reads and writes it, and the SIAFI list it offers.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/config/ConfiguracaoZovran.h"
#include "db/config/Instalacao.h"
#include "platform/db/Errors.h"

using namespace zovran;
using namespace zovran::config;

namespace {
// The CNPJ doubles as the ZOVRAN.INI section holding a client's own keys, so readString(kCnpj,
// "DIR2018") looks up this client's output folder. The fixture puts the same value in
// CNPJ_CLIENTE.
const QString kCnpj = QStringLiteral("12.345.678/0001-90");
const QString kOutroCnpj = QStringLiteral("98.765.432/0001-10");
}  // namespace

TEST(SiafiList, HoldsTheStatesMunicipalitiesInTheFixedForm) {
    const QStringList& l = listaSiafi();
    ASSERT_EQ(l.size(), 645);
    EXPECT_EQ(l.first(), "ADAMANTINA                   6101");
    EXPECT_EQ(l.last(), "ZACARIAS                     2973");
    // The name is padded with blanks to 29 characters and four digits follow, 33 in total.
    // Apostrophe and hyphen are allowed because of names such as APARECIDA D'OESTE.
    const QRegularExpression forma(QStringLiteral("^[A-Z' -]{29}[0-9]{4}$"));
    QStringList codigos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_TRUE(forma.match(l[i]).hasMatch()) << l[i].toStdString();
        // The comparison is strict, so two equal neighbours fail as well as two swapped ones.
        // QString's operator < compares character codes, not locale order, and the list must be
        // sorted that way.
        if (i > 0) EXPECT_LT(l[i - 1], l[i]) << "out of order at " << i;
        codigos << codigoMunicipio(l[i]);
    }
    // The ordering check proves that whole entries differ, but two different names could still
    // carry the same code. The count stays at 645 only if no code repeats.
    codigos.removeDuplicates();
    EXPECT_EQ(codigos.size(), 645);
    EXPECT_GE(posicaoSiafi("APARECIDA D'OESTE            6151"), 0);
    // The lookup takes the complete padded entry with its code. The bare name is not a match and
    // gives -1, the same as empty text.
    EXPECT_EQ(posicaoSiafi("ADAMANTINA"), -1);
    EXPECT_EQ(posicaoSiafi(""), -1);
}

// Characters are counted from 1, so the code starts right after the 29-character name. "CIDADE
// DIGITADA" is padded to 29, and the "12  " after it becomes "12". Text that ends before character
// 30, such as "CURTO", yields an empty code.
TEST(SiafiList, MunicipalityCodeIsCharacters30To33Trimmed) {
    const struct {
        const char* entrada;
        const char* codigo;
    } casos[] = {
        {"ADAMANTINA                   6101", "6101"},
        {"ZACARIAS                     2973", "2973"},
        {"CIDADE DIGITADA              12  ", "12"},
        {"CURTO", ""},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(codigoMunicipio(c.entrada), c.codigo) << c.entrada;
}

TEST(ZovranIni, FirstUseShowsTheExerciseFolderAndStoresItAtOnce) {
    test::Instalacao inst;
    // The fixture writes TULK.INI but no ZOVRAN.INI, so the read below has to cope with a missing
    // file and return an empty folder and position -1.
    ASSERT_FALSE(QFile::exists(inst.zovranIni()));
    Configuracao cfg = lerConfiguracao(kCnpj, "2018");
    EXPECT_TRUE(cfg.pastaSaida.isEmpty());
    EXPECT_EQ(cfg.siafiItem, -1);
    // True means the folder was filled in. The call changes cfg and writes DIR2018 itself, without
    // waiting for gravaConfiguracao.
    ASSERT_TRUE(completaPastaSaida(cfg, kCnpj, "2018"));
    // The separators are mixed on purpose: the data folder keeps its forward slashes and the
    // exercise folder ends in a backslash.
    EXPECT_EQ(cfg.pastaSaida, inst.pastaDados() + "/ARQ2018\\");
    EXPECT_EQ(inst.ini().readString(kCnpj, "DIR2018"), cfg.pastaSaida);
    // A folder already set is left alone.
    cfg.pastaSaida = "C:\\XML\\";
    // False means nothing was filled in. The INI still holds the exercise folder afterwards, so
    // the folder now in cfg was not written by this call.
    EXPECT_FALSE(completaPastaSaida(cfg, kCnpj, "2018"));
    EXPECT_EQ(inst.ini().readString(kCnpj, "DIR2018"), inst.pastaDados() + "/ARQ2018\\");
}

TEST(ZovranIni, CloseStoresTheFolderWithItsTrailingSeparator) {
    test::Instalacao inst;
    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {
        {"C:\\Zovran\\XML", "C:\\Zovran\\XML\\"},
        {"C:\\Zovran\\XML\\", "C:\\Zovran\\XML\\"},
        {"/srv/zovran/xml/", "/srv/zovran/xml/"},
        {"/srv/zovran/xml", "/srv/zovran/xml\\"},
        {"", ""},
    };
    // A final slash of either kind counts as a separator and is kept. Otherwise a backslash is
    // added, even after a path with forward slashes: "/srv/zovran/xml" becomes "/srv/zovran/xml\".
    // An empty folder stays empty and does not turn into a lone backslash.
    for (const auto& c : casos) {
        Configuracao cfg;
        cfg.pastaSaida = c.digitado;
        ASSERT_TRUE(gravaConfiguracao(cfg, kCnpj, "2018"));
        // The separator is added to the caller's cfg too, so what the window holds after saving
        // equals what was stored.
        EXPECT_EQ(cfg.pastaSaida, c.gravado);
        EXPECT_EQ(inst.ini().readString(kCnpj, "DIR2018"), c.gravado) << c.digitado;
    }
}

TEST(ZovranIni, ClientsKeepTheirOwnFoldersAndCodesWhileCollectorFoldersAreShared) {
    test::Instalacao inst;
    Configuracao a;
    a.pastaSaida = "C:\\A";
    a.siafi = listaSiafi().at(0);
    // Text and position are stored as a pair and must describe the same entry, because on reading
    // a valid position wins over the text.
    a.siafiItem = 0;
    a.coletorProducao = "C:\\Coletor\\";
    a.coletorTeste = "C:\\ColetorTeste\\";
    ASSERT_TRUE(gravaConfiguracao(a, kCnpj, "2018"));
    Configuracao b;
    b.pastaSaida = "C:\\B";
    // Positions count from 0, so 644 is the last of the 645 entries.
    b.siafi = listaSiafi().at(644);
    b.siafiItem = 644;
    b.coletorProducao = "C:\\Coletor\\";
    b.coletorTeste = "C:\\ColetorTeste\\";
    ASSERT_TRUE(gravaConfiguracao(b, kOutroCnpj, "2018"));

    // Both clients are read back only after both saves, so a second save that overwrote the first
    // client's keys would show here.
    const Configuracao la = lerConfiguracao(kCnpj, "2018");
    const Configuracao lb = lerConfiguracao(kOutroCnpj, "2018");
    EXPECT_EQ(la.pastaSaida, "C:\\A\\");
    EXPECT_EQ(lb.pastaSaida, "C:\\B\\");
    EXPECT_EQ(codigoMunicipio(la.siafi), "6101");
    EXPECT_EQ(codigoMunicipio(lb.siafi), "2973");
    // The collector folders sit in section PATH with the year in the key name, not in a client's
    // section. That is why both clients read the same values.
    EXPECT_EQ(inst.ini().readString("PATH", "FILEPRODUCAO2018"), "C:\\Coletor\\");
    EXPECT_EQ(inst.ini().readString("PATH", "FILETESTE2018"), "C:\\ColetorTeste\\");
    EXPECT_EQ(la.coletorProducao, lb.coletorProducao);
    // Another exercise has keys of its own.
    EXPECT_TRUE(lerConfiguracao(kCnpj, "2019").pastaSaida.isEmpty());
    // Section and key names are matched without regard to case.
    EXPECT_EQ(inst.ini().readString("path", "fileproducao2018"), "C:\\Coletor\\");
}

TEST(ZovranIni, StoredPositionAndTextDecideTheSiafiBox) {
    test::Instalacao inst;
    // Position 5 is the sixth entry, since the list counts from 0.
    const QString entrada5 = listaSiafi().at(5);
    const struct {
        const char* nome;
        QString texto;
        QString item;
        QString mostrado;
        int posicao;
    } casos[] = {
        // A picked entry: the position selects it, whatever the stored text says.
        {"picked", entrada5, "5", entrada5, 5},
        {"position wins over text", "QUALQUER COISA", "5", entrada5, 5},
        // Typed instead of picked: position -1, the text is kept for the next opening.
        {"typed", "MUNICIPIO NOVO               9999", "-1", "MUNICIPIO NOVO               9999", -1},
        {"typed entry of the list", entrada5, "-1", entrada5, 5},
        {"nothing", "", "-1", "", -1},
        {"position outside the list", "DIGITADO", "900", "DIGITADO", -1},
        {"blanks around the position", "", " 5 ", entrada5, 5},
    };
    // The rows share one section and each overwrites both keys, so no row depends on the one
    // before it.
    for (const auto& c : casos) {
        inst.ini().writeString(kCnpj, "SIAFI_CODIGO", c.texto);
        inst.ini().writeString(kCnpj, "SIAFI_ITEM", c.item);
        const Configuracao cfg = lerConfiguracao(kCnpj, "2018");
        EXPECT_EQ(cfg.siafi, c.mostrado) << c.nome;
        EXPECT_EQ(cfg.siafiItem, c.posicao) << c.nome;
    }
    // Missing SIAFI_ITEM reads as -1.
    inst.ini().deleteKey(kCnpj, "SIAFI_ITEM");
    // The last row left " 5 " in SIAFI_ITEM. Had the key not been deleted, that position would win
    // and this text would never be shown.
    inst.ini().writeString(kCnpj, "SIAFI_CODIGO", "SO TEXTO");
    EXPECT_EQ(lerConfiguracao(kCnpj, "2018").siafi, "SO TEXTO");
}

TEST(ZovranIni, TypedSiafiCodeSurvivesCloseAndReopen) {
    test::Instalacao inst;
    Configuracao cfg;
    cfg.siafi = "MUNICIPIO NOVO               9999";
    // The typed text is not in the list, so the lookup gives -1, and that marks it as typed when
    // it is stored.
    cfg.siafiItem = posicaoSiafi(cfg.siafi);
    ASSERT_TRUE(gravaConfiguracao(cfg, kCnpj, "2018"));
    EXPECT_EQ(inst.ini().readString(kCnpj, "SIAFI_ITEM"), "-1");
    // Saving what was just read is the step at risk: if the read dropped typed text, this second
    // save would overwrite the code 9999 with nothing.
    Configuracao de_novo = lerConfiguracao(kCnpj, "2018");
    ASSERT_TRUE(gravaConfiguracao(de_novo, kCnpj, "2018"));
    EXPECT_EQ(codigoMunicipio(inst.ini().readString(kCnpj, "SIAFI_CODIGO")), "9999");
}

TEST(ZovranIni, PositionThatIsNotAWholeNumberFailsWithTheConversionError) {
    test::Instalacao inst;
    // The position is converted while reading, so bad text in this one key makes the whole
    // lerConfiguracao call throw instead of falling back to -1.
    inst.ini().writeString(kCnpj, "SIAFI_ITEM", "x1");
    try {
        lerConfiguracao(kCnpj, "2018");
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and also fails the test.
        FAIL() << "no error";
    } catch (const db::ConvertError& e) {
        EXPECT_EQ(e.message(), "'x1' is not a valid integer value");
    }
}

TEST(ZovranIni, CourtHostIsASettingWithItsDefault) {
    test::Instalacao inst;
    // ENDERECO_TRIBUNAL is not stored yet, so the address is built on the built-in default host.
    EXPECT_EQ(urlPlanilhaEntidades(), "http://tribunal.example/fiscalizacao/zovran/cadastro_de_entidades.zip");
    // The setting carries the scheme as well as the host. Its final slash must not be doubled when
    // the fixed path is appended.
    inst.ini().writeString("PATH", "ENDERECO_TRIBUNAL", "https://tribunal.example/");
    EXPECT_EQ(urlPlanilhaEntidades(), "https://tribunal.example/fiscalizacao/zovran/cadastro_de_entidades.zip");
}

TEST(ZovranIni, WithoutAClientOnlyTheSharedKeysAreWritten) {
    test::Instalacao inst;
    Configuracao cfg;
    cfg.pastaSaida = "C:\\XML";
    cfg.coletorProducao = "C:\\Coletor\\";
    ASSERT_TRUE(gravaConfiguracao(cfg, "", "2018"));
    // PATH being the sole section shows that the output folder set in cfg was dropped and that no
    // section with an empty name was created. The save still reports success.
    EXPECT_EQ(inst.ini().sections(), QStringList({"PATH"}));
    EXPECT_EQ(inst.ini().readString("PATH", "FILEPRODUCAO2018"), "C:\\Coletor\\");
}
