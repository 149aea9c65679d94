// zovran-cli config show: the values the configuration window would show.
#include <gtest/gtest.h>

#include "core/config/ConfiguracaoZovran.h"
#include "db/config/Instalacao.h"
#include "support/ExecutaCli.h"

using namespace zovran;

namespace {

// Runs the real program with --config placed before the command's own arguments, so it reads the
// given installation. The exit status goes out through the pointer and the output comes back one
// line per element.
QStringList roda(const QString& configDir, const QStringList& args, int* status) {
    const test::SaidaCli s = test::executaPrograma(ZOVRAN_CLI, QStringList{"--config", configDir} + args, 30000);
    *status = s.status;
    return s.linhas;
}

}  // namespace

TEST(ConfigCommand, ShowsTheClientsValuesAndTheDefaultFolderWithoutWriting) {
    test::Instalacao inst;
    const QString cnpj = "12.345.678/0001-90";
    int status = -1;
    QStringList linhas = roda(inst.pastaExe(), {"config", "show", "--cnpj", cnpj}, &status);
    EXPECT_EQ(status, 0);
    // Lists are compared whole, so the order of the six lines is part of the contract. With
    // nothing saved, the folder falls back to ARQ2018 under the data folder, and the item is -1
    // rather than 0, which would be a valid position in the list.
    EXPECT_EQ(linhas, QStringList({"DIR2018=" + inst.pastaDados() + "/ARQ2018\\", "SIAFI_CODIGO=", "SIAFI_ITEM=-1",
                                   "CODIGO_MUNICIPIO=", "FILEPRODUCAO2018=", "FILETESTE2018="}));
    EXPECT_FALSE(QFile::exists(inst.zovranIni()));

    config::Configuracao cfg;
    cfg.pastaSaida = "C:\\XML";
    cfg.siafi = config::listaSiafi().at(10);
    cfg.siafiItem = 10;
    cfg.coletorProducao = "C:\\Coletor\\";
    ASSERT_TRUE(config::gravaConfiguracao(cfg, cnpj, "2018"));
    linhas = roda(inst.pastaExe(), {"config", "show", "--cnpj", cnpj}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(linhas, QStringList({"DIR2018=C:\\XML\\", "SIAFI_CODIGO=" + cfg.siafi, "SIAFI_ITEM=10",
                                   "CODIGO_MUNICIPIO=" + config::codigoMunicipio(cfg.siafi),
                                   "FILEPRODUCAO2018=C:\\Coletor\\", "FILETESTE2018="}));
    // Another client of the installation sees its own (empty) section.
    linhas = roda(inst.pastaExe(), {"config", "show", "--cnpj", "OUTRO"}, &status);
    EXPECT_EQ(linhas.value(1), "SIAFI_CODIGO=");
    EXPECT_EQ(linhas.value(4), "FILEPRODUCAO2018=C:\\Coletor\\");
}

TEST(ConfigCommand, WrongUsageIsRefused) {
    test::Instalacao inst;
    int status = -1;
    roda(inst.pastaExe(), {"config", "mostra"}, &status);
    EXPECT_EQ(status, 64);
}
