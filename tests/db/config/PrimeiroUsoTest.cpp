// First use of an installation: no output folder in ZOVRAN.INI yet. The configuration window
// stores the exercise folder of path code "D" ("...\ARQ2015\" as the suite writes it), a monthly
// run of the command-line front writes into that folder, and the XML editor's recent-files list
// shows what was written.
#include <gtest/gtest.h>

#include <QDirIterator>

#include "core/config/ConfiguracaoZovran.h"
#include "db/config/Instalacao.h"
#include "support/Municipio.h"
#include "support/ExecutaCli.h"
#include "core/xmledit/EditorXml.h"
#include "ui/xml/XmlEditPadrao.h"

using namespace zovran;

namespace {

const QString kCnpj = QStringLiteral("12.345.678/0001-90");

}  // namespace

TEST(PrimeiroUso, TheRunWritesIntoTheExerciseFolderAndTheEditorListsTheFiles) {
    test::Instalacao inst(QString::fromUtf8(test::kMunicipioSql), "2015");
    // What the window does on show with a fresh ZOVRAN.INI, then the municipality code.
    config::Configuracao cfg;
    ASSERT_TRUE(config::completaPastaSaida(cfg, kCnpj, "2015"));
    ASSERT_EQ(cfg.pastaSaida, inst.pastaDados() + "/ARQ2015\\");
    inst.ini().writeString(kCnpj, "SIAFI_CODIGO", QString(29, u'X') + "6291");

    inst.soltaBase();
    const test::SaidaCli s =
        test::executaPrograma(ZOVRAN_CLI, {"--config", inst.pastaExe(), "monthly", "--month", "3", "--type", "isolado",
                                           "--entity", "1", "--packages", "contabil"});
    inst.retomaBase();
    const QStringList& linhas = s.linhas;
    ASSERT_EQ(s.status, 0) << linhas.join('\n').toStdString();
    EXPECT_EQ(s.erros, QString());

    const QString pasta = inst.pastaDados() + "/ARQ2015/";
    const QStringList arquivos = s.arquivos();
    ASSERT_EQ(arquivos.size(), 1) << linhas.join('\n').toStdString();
    EXPECT_TRUE(arquivos[0].startsWith(pasta)) << arquivos[0].toStdString();
    EXPECT_TRUE(QFileInfo(arquivos[0]).isFile()) << arquivos[0].toStdString();
    // Nothing anywhere carries a backslash in its name (no folder "ARQ2015\", no file beside it).
    QDirIterator it(inst.pastaDados(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) EXPECT_FALSE(it.next().contains(u'\\')) << it.filePath().toStdString();

    data::ANO_EXERCICIO = "2015";
    const auto recentes = ui::configuracaoPadraoXmlEdit(kCnpj, {}, nullptr).recentes();
    EXPECT_EQ(xmledit::recentesExistentes(recentes), arquivos);
}
