// zovran-cli planning as a user runs it: a separate process over the fixture exercise (the test
// lets go of the database file meanwhile: the embedded engine holds it for one process).
#include "Exercicio.h"
#include "core/planning/Geradores.h"
#include "support/ExecutaCli.h"

#include <gtest/gtest.h>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;
using test::Exercicio;

namespace {

using Saida = test::SaidaCli;

Saida roda(Exercicio& e, const QStringList& args) {
    QFile ini(e.pasta.path() + "/ZOVRAN.INI");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[12.345.678/0001-90]\r\nDIR2016=" + e.pastaXml().toUtf8() +
              "\r\nSIAFI_CODIGO=" + e.ini.value("SIAFI_CODIGO").toUtf8() + "\r\n");
    ini.close();
    const Saida s = test::executaPrograma(ZOVRAN_CLI_PATH, e.db,
                                          QStringList{"--config", e.pasta.path(), "planning"} + args +
                                              QStringList{"--database", e.db.path(), "--date", "2016-02-01"});
    // The terminal stays clean.
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    return s;
}

}  // namespace

TEST(CliPlanning, RefusalsBeforeTheRun) {
    struct Caso {
        const char* nome;
        QStringList args;
        int status;
        QStringList linhas;
    };
    const std::vector<Caso> casos{
        {"unknown type", {"--type", "anual", "--items", "cadastro"}, 2, {"ERR tipo de pacote desconhecido: anual"}},
        {"unknown item", {"--type", "inicial", "--items", "cadastro,balanco"}, 2, {"ERR item desconhecido: balanco"}},
        {"bad quadrimestre",
         {"--type", "atualizado", "--quad", "4", "--items", "cadastro"},
         2,
         {"ERR quadrimestre inválido: 4 (1, 2 ou 3)"}},
        // The window does not offer the initial PPA, nor a document whose generator the build lacks.
        {"initial PPA",
         {"--type", "inicial", "--items", "ppa"},
         2,
         {"ERR O item PPA não está disponível para o pacote INICIAL."}},
        {"nothing ticked",
         {"--type", "atualizado", "--quad", "1", "--items", ","},
         2,
         {"MSG Atenção|warning|Marque abaixo da palavra \"PLANEJAMENTO\" os arquivos que deseja criar!",
          "OK recusado"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exercicio e;
        const Saida s = roda(e, c.args);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.linhas, c.linhas) << s.linhas.join("\n").toStdString();
        EXPECT_TRUE(e.arquivos().isEmpty());
    }
}

// The register's refusal and cancel as the user meets them. Which lines come depends on whether
// this build installs the register's generator: without it the item is not offered at all.
TEST(CliPlanning, UpdatedRegisterWithoutQuadrimestreAndCancelled) {
    Exercicio e;
    planning::PlanningRun sonda(e.cn(), e.config());
    planning::instalaGeradores(sonda);
    const bool temCadastro = sonda.itemDisponivel(planning::Item::Cadastro);
    const QString indisponivel = "ERR O item CADASTROS PLANEJAMENTO não está disponível.";

    Saida s = roda(e, {"--type", "atualizado", "--items", "cadastro"});
    EXPECT_EQ(s.status, 2);
    if (temCadastro) {
        EXPECT_EQ(s.linhas, (QStringList{"MSG Atenção|warning|Informe o Quadrimestre de referência!", "OK recusado"}))
            << s.linhas.join("\n").toStdString();
    } else {
        EXPECT_EQ(s.linhas, QStringList{indisponivel});
    }

    s = roda(e, {"--type", "atualizado", "--quad", "1", "--items", "cadastro", "--cancel-at", "Programa"});
    EXPECT_EQ(s.status, 2);
    if (temCadastro) {
        EXPECT_TRUE(s.linhas.contains("MSG Atenção|warning|Operação Cancelada pelo Usuário!"))
            << s.linhas.join("\n").toStdString();
        EXPECT_EQ(s.linhas.value(s.linhas.size() - 1), "OK cancelado");
        for (const QString& l : s.linhas) EXPECT_FALSE(l.startsWith("FILE ")) << l.toStdString();
    } else {
        EXPECT_EQ(s.linhas, QStringList{indisponivel});
    }
    EXPECT_TRUE(e.arquivos().isEmpty());
}

// The client's entity the court codes do not know: its memo line reaches the terminal once, as
// the window's memo shows it once.
TEST(CliPlanning, TheEntityLineIsPrintedOnce) {
    Exercicio e(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (3, 'AUTARQUIA', 303); "
        "UPDATE CADCLI SET EMPRESA = 3;");
    const Saida s = roda(e, {"--type", "inicial", "--items", "cadastro"});
    const QString linha = "ERR MODULO CONTAS:-> ENTIDADE: 3 NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS";
    EXPECT_EQ(s.linhas.count(linha), 1) << s.linhas.join("\n").toStdString();
    EXPECT_EQ(s.linhas.value(s.linhas.size() - 1), "OK com erros");
}

#endif
