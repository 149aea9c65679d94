// The module parameters window: browse and editing modes, confirm, failed save, cancel, close.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "core/config/ParametrosZovran.h"
#include "db/config/Instalacao.h"
#include "platform/messages/MessageSink.h"
#include "ui/config/UExportaEntidade.h"
#include "ui/config/UParametrosZovran.h"

using namespace zovran;

namespace {

// Works the module parameters window with real clicks and keys, and reads the CADCLI table
// directly to see what was or was not saved. Each case sets up its own installation database,
// opens the window in browse mode and moves it between browse and editing through its buttons. The
// helpers at the top find an option group by its column name, click or read an item, and recognise
// the two modes. The last two cases cover the help window and the export of entities to a
// spreadsheet.
QString cadcli(test::Instalacao& inst, const QString& coluna) {
    return inst.valor("SELECT " + coluna + " FROM CADCLI").toTrimmed();
}

// The group of a column, by the table's order.
int grupo(const QString& coluna) {
    // The position in this table is also the index into the window's opcoes and grupos. The
    // helpers use the result as an index without checking for -1, so the column passed must be in
    // the table.
    const auto& t = config::parametrosOpcoes();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].coluna == coluna) return int(i);
    return -1;
}

// Chooses an item of a column's group as a user would. Item numbers follow the order of the stored
// letters: for VINC_ZOVRAN, 0 is S and 1 is N. A QVERIFY that fails here leaves only this helper;
// the calling test goes on.
void marca(TFrmParametrosZovran& f, const QString& coluna, int item) {
    QAbstractButton* b = f.opcoes[size_t(grupo(coluna))]->button(item);
    QVERIFY(b);
    // Clicks near the left edge, on the radio mark, because the middle of a wide button can fall
    // outside the part that reacts.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
}

// Gives -1 when no item of the group is checked.
int marcado(TFrmParametrosZovran& f, const QString& coluna) { return f.opcoes[size_t(grupo(coluna))]->checkedId(); }

// One button both closes and cancels, and its caption tells the modes apart: "Fecha&r" while
// browsing, "Cancela&r" while editing. The first group stands in for the others here, and the
// sixth in emEdicao.
bool emConsulta(TFrmParametrosZovran& f) {
    return !f.edtPrefeitura->isEnabled() && f.btnAlterar->isEnabled() && !f.btnConfirmar->isEnabled() &&
           f.btnFechar->text() == QStringLiteral("Fecha&r") && !f.grupos[0]->isEnabled();
}
bool emEdicao(TFrmParametrosZovran& f) {
    return f.edtPrefeitura->isEnabled() && !f.btnAlterar->isEnabled() && f.btnConfirmar->isEnabled() &&
           f.btnFechar->text() == QStringLiteral("Cancela&r") && f.grupos[5]->isEnabled();
}

}  // namespace

class TestParametros : public QObject {
    Q_OBJECT
private slots:
    void browseShowsTheStoredValues();
    void editAndConfirmChangeTheClientRecord();
    void cancelLeavesTheClientRecordAndCloseRefreshesIt();
    void rejectedSaveStaysInEditing();
    void integerFieldTakesDigitsOnly();
    void helpWindow();
    void exportWindowSaysWhereItWrote();
};

void TestParametros::browseShowsTheStoredValues() {
    // N is not among the letters INDICADOR_ZOVRAN offers, which sets up the case of a stored value
    // that matches no item.
    test::Instalacao inst(QString::fromUtf8(test::kMunicipio) +
                          "UPDATE CADCLI SET PREF_ZOVRAN = 77, INDICADOR_ZOVRAN = 'N';");
    TFrmParametrosZovran f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), "Zovran 2010 (Vrs: " + data::versaoPrograma() + ")");
    QVERIFY(emConsulta(f));
    QCOMPARE(f.edtPrefeitura->text(), QStringLiteral("77"));
    QCOMPARE(marcado(f, "VINC_ZOVRAN"), 1);        // N
    QCOMPARE(marcado(f, "QVL_TIPOBALANC"), 0);     // I
    QCOMPARE(marcado(f, "QVL_SOMAMETA"), 0);       // S
    QCOMPARE(marcado(f, "INDICADOR_ZOVRAN"), -1);  // a value outside the list selects no item
    QCOMPARE(f.grupos[size_t(grupo("QVL_SOMAMETA"))]->title(), QStringLiteral("Meta Fisica da Ação"));
    QCOMPARE(f.opcoes[size_t(grupo("QVL_TIPOBALANC"))]->button(1)->text(),
             QStringLiteral("Agrupados pelo Código da UG do Zovran"));
    // The edit is drawn in the face colour of buttons while browsing.
    QCOMPARE(f.edtPrefeitura->palette().color(QPalette::Base), f.palette().color(QPalette::Active, QPalette::Button));
}

void TestParametros::editAndConfirmChangeTheClientRecord() {
    test::Instalacao inst;
    TFrmParametrosZovran f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    QVERIFY(emEdicao(f));
    QCOMPARE(f.edtPrefeitura->palette().color(QPalette::Base), f.palette().color(QPalette::Active, QPalette::Base));
    f.edtPrefeitura->setFocus();
    QTest::keyClicks(f.edtPrefeitura, "321");
    marca(f, "VINC_ZOVRAN", 0);
    marca(f, "QVL_TIPOBALANC", 1);
    marca(f, "INDICADOR_ZOVRAN", 1);
    marca(f, "QVL_SOMAMETA", 1);
    QTest::mouseClick(f.btnConfirmar, Qt::LeftButton);
    QVERIFY(emConsulta(f));
    QCOMPARE(cadcli(inst, "PREF_ZOVRAN"), QStringLiteral("321"));
    QCOMPARE(cadcli(inst, "VINC_ZOVRAN"), QStringLiteral("S"));
    QCOMPARE(cadcli(inst, "QVL_TIPOBALANC"), QStringLiteral("G"));
    QCOMPARE(cadcli(inst, "INDICADOR_ZOVRAN"), QStringLiteral("S"));
    QCOMPARE(cadcli(inst, "QVL_SOMAMETA"), QStringLiteral("P"));
    QCOMPARE(cadcli(inst, "VINC_CRODES_ZOVRAN"), QStringLiteral("N"));  // untouched
    QCOMPARE(f.edtPrefeitura->text(), QStringLiteral("321"));

    // Confirm with nothing changed: back to browse, nothing written.
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    QTest::mouseClick(f.btnConfirmar, Qt::LeftButton);
    QVERIFY(emConsulta(f));
    QCOMPARE(cadcli(inst, "VINC_ZOVRAN"), QStringLiteral("S"));
}

void TestParametros::cancelLeavesTheClientRecordAndCloseRefreshesIt() {
    test::Instalacao inst;
    // Opened before the window, this dataset keeps its own copy of the record, which lets the test
    // see when closing refreshes it.
    data::TDataSet& cli = inst.dm().QrCliente;
    cli.Open();
    TFrmParametrosZovran f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    // A pending change to S. Cancelling must drop it, so the group shows item 1 (N) again and the
    // table still holds N.
    marca(f, "VINC_CRODES_ZOVRAN", 0);
    QTest::mouseClick(f.btnFechar, Qt::LeftButton);  // "Cancela&r"
    QVERIFY(emConsulta(f));
    QVERIFY(f.isVisible());
    QCOMPARE(marcado(f, "VINC_CRODES_ZOVRAN"), 1);
    QCOMPARE(cadcli(inst, "VINC_CRODES_ZOVRAN"), QStringLiteral("N"));

    // Another window changed the record meanwhile; closing refreshes the data module's copy.
    db::exec(inst.base(), "UPDATE CADCLI SET VINC_PREVRECORC_ZOVRAN = 'S'");
    // The direct update has not reached the open dataset, so it still reads N. Without this check,
    // the S after closing would not prove a refresh.
    QCOMPARE(cli.field("VINC_PREVRECORC_ZOVRAN").toTrimmed(), QStringLiteral("N"));
    QTest::mouseClick(f.btnFechar, Qt::LeftButton);  // "Fecha&r"
    QVERIFY(!f.isVisible());
    QCOMPARE(cli.field("VINC_PREVRECORC_ZOVRAN").toTrimmed(), QStringLiteral("S"));
    QCOMPARE(cadcli(inst, "VINC_CRODES_ZOVRAN"), QStringLiteral("N"));
}

void TestParametros::rejectedSaveStaysInEditing() {
    // The constraint lets an empty code through but refuses -5, so the save fails in the database
    // and not in the window.
    test::Instalacao inst(
        QString::fromUtf8(test::kMunicipio) +
        "ALTER TABLE CADCLI ADD CONSTRAINT CK_CADCLI_PREF CHECK (PREF_ZOVRAN IS NULL OR PREF_ZOVRAN > 0);");
    msg::RecordingSink sink;
    // Declared after the sink, the guard is destroyed first, while the sink it refers to still
    // exists.
    msg::ScopedSink guard(sink);
    TFrmParametrosZovran f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    // Set by code because the field does not accept a typed minus sign, as
    // integerFieldTakesDigitsOnly shows.
    f.edtPrefeitura->setText("-5");
    marca(f, "VINC_ZOVRAN", 0);
    QTest::mouseClick(f.btnConfirmar, Qt::LeftButton);
    QVERIFY(emEdicao(f));
    QVERIFY(!sink.messages().empty());
    QVERIFY(sink.texts().join("\n").contains("CK_CADCLI_PREF", Qt::CaseInsensitive));
    QCOMPARE(f.edtPrefeitura->text(), QStringLiteral("-5"));
    QCOMPARE(marcado(f, "VINC_ZOVRAN"), 0);
    // The refused code must also hold back the valid change made with it: VINC_ZOVRAN stays N in
    // the table although S is chosen on screen.
    QVERIFY(inst.valor("SELECT PREF_ZOVRAN FROM CADCLI").isNull());
    QCOMPARE(cadcli(inst, "VINC_ZOVRAN"), QStringLiteral("N"));

    // Corrected, the same editing session saves.
    sink.clear();
    // Only the code is corrected. The S chosen before the failure is still pending and is saved
    // with it.
    f.edtPrefeitura->setText("5");
    QTest::mouseClick(f.btnConfirmar, Qt::LeftButton);
    QVERIFY(emConsulta(f));
    QVERIFY(sink.messages().empty());
    QCOMPARE(cadcli(inst, "PREF_ZOVRAN"), QStringLiteral("5"));
    QCOMPARE(cadcli(inst, "VINC_ZOVRAN"), QStringLiteral("S"));
}

void TestParametros::integerFieldTakesDigitsOnly() {
    test::Instalacao inst;
    TFrmParametrosZovran f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
    f.edtPrefeitura->setFocus();
    // Of these keys only 1, 2, 3, 4 and 5 stay; signs, letters, the space, the dot and the comma
    // are dropped.
    QTest::keyClicks(f.edtPrefeitura, "-1a2 .3,4e5+");
    QCOMPARE(f.edtPrefeitura->text(), QStringLiteral("12345"));
    // Five digits are already there, so 6, 7, 8 and 9 fit and the final 0 is refused.
    QTest::keyClicks(f.edtPrefeitura, "67890");  // beyond nine digits the column's range ends
    QCOMPARE(f.edtPrefeitura->text(), QStringLiteral("123456789"));
}

void TestParametros::helpWindow() {
    TFrmAjudaParametros a;
    QCOMPARE(a.windowTitle(), QStringLiteral("Ajuda"));
    QString textos;
    // Joins the text of all labels, so a title is found whichever label holds it. The titles are
    // escaped below because they are searched for inside rich text.
    for (QLabel* l : a.findChildren<QLabel*>()) textos += l->text();
    for (const char* titulo :
         {"Cód.Zovran da Entidade Prefeitura:", "Utiliza Código de Aplicação na Dotação Orçamentária:",
          "Gerar Balancetes da Entidade Principal...", "Utiliza Código de Aplicação no Cronog.de Desembolso:",
          "Utiliza Código de Aplicação na Previsão de Arrecad.:", "Meta Fisica da Ação"})
        QVERIFY2(textos.contains("<b>" + QString::fromUtf8(titulo).toHtmlEscaped() + "</b>"), titulo);
    QPushButton* fechar = nullptr;
    // The button is looked up by its caption; if none matches, the pointer stays null and the
    // check stops the test before the click.
    for (QPushButton* b : a.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Fechar")) fechar = b;
    QVERIFY(fechar);
    a.show();
    QTest::mouseClick(fechar, Qt::LeftButton);
    QVERIFY(!a.isVisible());
}

void TestParametros::exportWindowSaysWhereItWrote() {
    test::Instalacao inst;
    // Messages go to this sink instead of a box, so the export is not held up waiting for an
    // answer.
    msg::RecordingSink sink({true});
    msg::ScopedSink guard(sink);
    TFrmExportaEntidade f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Exportar Entidades Contábeis para Planilha ZOVRAN"));
    QVERIFY(f.lblLink->text().contains("http://tribunal.example/fiscalizacao/zovran/cadastro_de_entidades.zip"));
    f.show();
    const QString arquivo = inst.pastaDados() + "/entidades.xlsx";
    // The path is put straight in the field, inside the test's own data folder, so no file dialog
    // is needed.
    f.edtArquivo->setText(arquivo);
    QTest::mouseClick(f.btnExportar, Qt::LeftButton);
    QVERIFY(QFile::exists(arquivo));
    QVERIFY(f.lblResultado->text().contains(arquivo));
    QCOMPARE(sink.messages().size(), size_t(2));
}

QTEST_MAIN(TestParametros)
#include "tst_TFrmParametrosZovran.moc"
