// A law whose number is given without its date, in every planning file that writes a law number:
// the file is written as before (the updated PPA and LDO with the year of the empty date, the
// initial register, LDO and LOA with the empty number the database composes), and the memo says
// what is missing while the law's log row ends in state 0.
#include "db/planning_data/ExecucaoGeradores.h"
#include "db/planning_data/FixtureLoa.h"
#include "db/planning_data/FixturePpa.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;
using R = PlanningRun::Resultado;

TEST(LeiSemData, TheFileIsWrittenAndTheMemoSaysSo) {
    const QString semDataPpa = QStringLiteral("UPDATE PPA_CADASTRO SET DTLEI = NULL WHERE CODLEI = 1;\n");
    const QString semDataLdo = QStringLiteral("UPDATE PPA_CADASTRO SET DTLEI = NULL WHERE CODLEI = 2;\n");
    const QString semDataLoa = QStringLiteral("UPDATE PARAMORC SET DTLEI = NULL;\n");
    const QString linhaLdo = QStringLiteral(
        "ERRO: A Data da Lei da LDO não foi informada! Entre no módulo PPA/LDO no menu PPA > 02 - Lei do PPA e "
        "informe!");
    const QString linhaPpa = QStringLiteral(
        "ERRO: A Data da Lei de PPA não foi informada! Entre no módulo PPA/LDO no menu PPA > 02 - Lei do PPA e "
        "informe!");
    struct Caso {
        const char* nome;
        QString sql;
        int tipo;
        Item item;
        QString numero;  // the law's number element in the file
        QString linha;   // the memo line
        QString secao;   // the law's log row, in state 0
    };
    const Caso casos[] = {
        {"updated PPA", QString::fromUtf8(test::kReceitasPpaSql) + semDataPpa, 1, Item::PPA,
         "<aux:Numero>100/1899</aux:Numero>", linhaPpa, "Legislacao"},
        {"initial PPA", QString::fromUtf8(test::kReceitasPpaSql) + semDataPpa, 0, Item::PPA,
         "<aux:Numero>100/1899</aux:Numero>", linhaPpa, "Legislacao"},
        {"updated LDO, its own law", QString::fromUtf8(test::kLdoSql) + semDataLdo, 1, Item::LDO,
         "<aux:Numero>210/1899</aux:Numero>", linhaLdo, "Legislacao"},
        {"updated LDO, an alteration law",
         QString::fromUtf8(test::kLdoSql) + QStringLiteral("UPDATE PPA_CADASTRO SET DTLEI = NULL WHERE CODLEI = 4;\n"),
         1, Item::LDO, "<aux:Numero>320/1899</aux:Numero>",
         "ERRO: A Data da Lei de Alteração do cadastro com o código 104 não foi informada! Entre no módulo PPA/LDO no "
         "menu Alteração > 01 - Alterações clique no botão \"Cad.Leis\" e informe!",
         "Legislacao"},
        {"initial LDO", QString::fromUtf8(test::kLdoSql) + semDataLdo, 0, Item::LDO, "<aux:Numero/>", linhaLdo,
         "Lei: "},
        {"initial register, the budget law", semDataLoa, 0, Item::Cadastro, "<aux:Numero/>",
         "MÓDULO ORÇAMENTO: DATA DA LEI ORÇAMENTÁRIA NÃO INFORMADA!", "Leis/Decretos"},
        {"initial register, the LDO's law", semDataLdo, 0, Item::Cadastro, "<aux:Numero/>",
         "MÓDULO PPA/LDO: DATA DA LEI DE DIRETRIZES ORÇAMENTÁRIAS (LDO) NÃO INFORMADA!", "Leis/Decretos"},
        {"initial LOA", QString::fromUtf8(test::kLoaSql) + semDataLoa, 0, Item::LOA, "<aux:Numero/>",
         "ERRO: A Data da Lei da LOA não foi informada! Entre no Módulo Orçamento, Menu Parâmetros > Orçamentário e "
         "informe!",
         "Lei: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::ExecucaoGeradores e(c.sql);
        EXPECT_EQ(e.gera(c.tipo, c.item), R::ComErros);
        ASSERT_EQ(e.run->arquivosGerados().size(), 1);
        QFile f(e.run->arquivosGerados().front());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromLatin1(f.readAll()).contains(c.numero));
        EXPECT_EQ(e.run->logErros().count(c.linha), 1) << e.run->logErros().join(u'\n').toStdString();
        const auto& rows = e.run->logArquivos();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& l) { return l.descricao == c.secao; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->estado, 0);
    }
}
