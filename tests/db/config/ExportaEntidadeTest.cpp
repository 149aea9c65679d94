// The entity-name workbook: which names go to which sheet, and the file written.
#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

#include "core/config/ExportaEntidade.h"
#include "db/config/Instalacao.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::config;

namespace {

// Extracts one member of the workbook to standard output, so the unzip program must be on the
// path. A failed start, a run beyond ten seconds or a non-zero exit code throws, so a missing
// member cannot pass for an empty one.
QByteArray membro(const QString& xlsx, const QString& nome) {
    QProcess p;
    p.start("unzip", {"-p", xlsx, nome});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        throw std::runtime_error(("unzip failed for " + nome).toStdString());
    return p.readAllStandardOutput();
}

// The sheet names of the workbook, in order.
QStringList folhas(const QString& xlsx) {
    // The sheet elements of workbook.xml stand in tab order, so the list can be compared with the
    // expected order directly.
    QStringList out;
    QXmlStreamReader r(membro(xlsx, "xl/workbook.xml"));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("sheet")) out << r.attributes().value("name").toString();
    }
    return out;
}

// Cell reference -> text of the n-th sheet (1-based), shared strings resolved.
QMap<QString, QString> celulas(const QString& xlsx, int n) {
    // Text cells hold an index into the shared strings, so that table is loaded before the sheet.
    // The index fits as long as each shared string has a single t element, because one list entry
    // is added per t.
    QStringList compartilhadas;
    {
        QXmlStreamReader r(membro(xlsx, "xl/sharedStrings.xml"));
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("t")) compartilhadas << r.readElementText();
        }
    }
    QMap<QString, QString> out;
    // Takes the file number as the sheet's place in the workbook, sheet1.xml being the first.
    QXmlStreamReader r(membro(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(n)));
    QString ref, tipo;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("c")) {
            // The value element is nested inside the cell element, so reference and type are
            // remembered here until the value turns up. A cell without a value never enters the
            // map.
            ref = r.attributes().value("r").toString();
            tipo = r.attributes().value("t").toString();
        } else if (r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            // Type "s" marks a shared string: value 3 stands for the fourth string read. An index
            // outside the table gives empty text, and other types keep their raw value.
            out.insert(ref, tipo == QLatin1String("s") ? compartilhadas.value(v.toInt()) : v);
        }
    }
    return out;
}

// Builds the complete expected sheet: with a first row of 11, two names become B11 and B12. Since
// whole maps are compared, a stray heading or a value in another column also fails.
QMap<QString, QString> colunaB(const QStringList& nomes) {
    QMap<QString, QString> m;
    for (int i = 0; i < nomes.size(); ++i) m.insert(QStringLiteral("B%1").arg(LINHA_INICIAL + i), nomes[i]);
    return m;
}

// Two entities of the same name, and an organ that is its own executing unit.
const char* kExtras = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (4, 'CAMARA MUNICIPAL', '04');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (5, 'SEM DESPESA', '00');
INSERT INTO DESDIS (ID, EMPRESA, VALOR) VALUES (10, 4, 1);
)SQL";

}  // namespace

TEST(EntityExport, NamesPerSheetAsTheCourtsWorkbookTakesThem) {
    // The extras run after the base rows. Entity 4 repeats the name of entity 2 and has expense
    // row 10, while entity 5 has no DESDIS row at all.
    test::Instalacao inst(QString::fromUtf8(test::kMunicipio) + kExtras);
    const NomesExportacao n = nomesExportacao();
    // By type; the second CAMARA MUNICIPAL (type 04) is not repeated; an entity without expense rows is left out.
    EXPECT_EQ(n.entidades, QStringList({"PREFEITURA MUNICIPAL", "CAMARA MUNICIPAL", "INSTITUTO DE PREVIDENCIA"}));
    EXPECT_EQ(n.orgaos, QStringList({"CAMARA MUNICIPAL", "GABINETE DO PREFEITO", "SECRETARIA DE EDUCACAO"}));
    // Unit "00" is never exported, CAMARA MUNICIPAL goes only to UO, ENSINO INFANTIL (two budget rows) once.
    EXPECT_EQ(n.unidades, QStringList({"ENSINO FUNDAMENTAL", "ENSINO INFANTIL"}));
}

TEST(EntityExport, WorkbookHasTheThreeSheetsWithNamesInColumnBFromRow11) {
    test::Instalacao inst;
    // The list scripts the answers to questions, so the export prompt here gets a yes.
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    const QString arquivo = inst.pastaDados() + "/entidades.xlsx";
    ASSERT_EQ(exportaEntidades(arquivo), ResultadoExportacao::Gravada);
    // The order matters: first the question, then the warning about what the user still has to
    // complete.
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_TRUE(sink.messages()[0].isQuestion);
    EXPECT_EQ(sink.messages()[0].text, "Exportar Entidades para planilha?");
    EXPECT_EQ(sink.messages()[1].caption, "Atenção");
    EXPECT_EQ(sink.messages()[1].icon, msg::Icon::Warning);
    EXPECT_EQ(sink.messages()[1].text,
              "O sistema exportou para a planilha somente os nomes das Entidades, UOs, UEs. É necessário completar a "
              "planilha com os tipos de cada entidade e unidade e também suas  !");

    EXPECT_EQ(folhas(arquivo), QStringList({"ORG", "UO", "UE"}));
    // The names are read again from the same database, so this test covers how they are laid out
    // in the file. Which names are chosen is the previous test's concern.
    const NomesExportacao n = nomesExportacao();
    EXPECT_EQ(celulas(arquivo, 1), colunaB(n.entidades));
    EXPECT_EQ(celulas(arquivo, 2), colunaB(n.orgaos));
    EXPECT_EQ(celulas(arquivo, 3), colunaB(n.unidades));
    // The temporary file beside the target must be gone once the export reports success.
    EXPECT_FALSE(QFile::exists(arquivo + ".tmp"));
}

TEST(EntityExport, NoFileNoFolderOrNoConsentWritesNothing) {
    test::Instalacao inst;
    {
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        // A name made of blanks counts as no name: the export ends before asking or showing
        // anything.
        EXPECT_EQ(exportaEntidades("  "), ResultadoExportacao::Nada);
        EXPECT_TRUE(sink.messages().empty());
    }
    {
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        EXPECT_EQ(exportaEntidades(inst.pastaDados() + "/nao/existe/e.xlsx"), ResultadoExportacao::PastaInexistente);
        // A single message, the error, means the folder is checked before the question is asked.
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_EQ(sink.messages()[0].caption, "Atenção");
        EXPECT_EQ(sink.messages()[0].icon, msg::Icon::Error);
        EXPECT_EQ(sink.messages()[0].text, "O Caminho da Planilha informado não existe !");
    }
    {
        // The question's default is No.
        msg::RecordingSink sink;
        msg::ScopedSink guard(sink);
        const QString arquivo = inst.pastaDados() + "/recusado.xlsx";
        EXPECT_EQ(exportaEntidades(arquivo), ResultadoExportacao::Recusada);
        EXPECT_FALSE(QFile::exists(arquivo));
        // After a refusal the question is the only message, so the closing warning belongs to a
        // written file.
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_FALSE(sink.messages()[0].answer);
    }
}

TEST(EntityExport, AnExistingFileIsReplacedWhole) {
    test::Instalacao inst;
    const QString arquivo = inst.pastaDados() + "/entidades.xlsx";
    // These bytes are no zip archive. If they survived in front of or instead of the workbook,
    // unzip would end with a non-zero code and membro would throw.
    test::gravaArquivo(arquivo, "not a workbook");
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    ASSERT_EQ(exportaEntidades(arquivo), ResultadoExportacao::Gravada);
    EXPECT_EQ(folhas(arquivo), QStringList({"ORG", "UO", "UE"}));
}
