// The layout picker offscreen, driven from inside its modal loop: the stored defaults "B", "A", "C"
// listed as A, B, C with their dates; "Confirmar" without a choice keeps it open with its message;
// a click on "C" closes it and the layout named C is applied; the picker is gone afterwards.
#include "core/reports/GerenciadorRelatorios.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"
#include "ui/reports/uRelatorioImp.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace zovran;

// One test stores three layouts, then lets CARREGA_RELATORIO open the picker and acts on it from a
// timer that fires in the picker's own event loop. The timer callback only records what it sees
// and clicks; the comparisons come after the call has returned. Each stored layout retitles column
// A as "layout" plus its name, so the final title tells which one was applied.
class TstRelatorioImp : public QObject {
    Q_OBJECT

private slots:
    void listsByNameRefusesNoChoiceAppliesTheClickedOne() {
        auto db = test::TestDatabase::withSchema();
        db::Connection& cn = db->connection();
        // The dates are day counts whose fraction is the time: 42001.25 is 28/12/2014 plus a
        // quarter of a day, 06:00. Codes and dates both run B, A, C, so only sorting by name gives
        // A, B, C.
        const struct {
            int codigo;
            const char* nome;
            double quando;
        } rows[] = {{1, "B", 42000.5}, {2, "A", 42001.25}, {3, "C", 42002.0}};
        for (const auto& r : rows)
            db::exec(cn,
                     "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, "
                     "COMPONENTE) VALUES (0, ?, ?, 1, ?, ?, 'TFRMRAZAO', 'S', 'RELATORIO')",
                     {r.codigo, r.nome, r.quando,
                      QStringLiteral(
                          "<zovran-layout version=\"1\"><column field=\"A\" title=\"layout %1\"/></zovran-layout>")
                          .arg(r.nome)
                          .toUtf8()});
        msg::RecordingSink sink;
        // The sink is a local held by pointer, so it is unset again before the test ends.
        msg::setSink(&sink);
        reports::TdmRelatorios dm(cn);
        // Connects the data module's choice of a layout to the real window.
        dm.escolhe = ui::escolhaNaJanela();

        QStringList itens;
        bool ficouAberto = false;
        QString titulo, painel, botao;
        // Must be armed before CARREGA_RELATORIO, which does not return until the picker closes.
        QTimer::singleShot(0, [&] {
            ui::TFRelatorioImp* p = ui::FRelatorioImp;
            QVERIFY(p);
            titulo = p->windowTitle();
            painel = p->Panel1->text();
            botao = p->BtnOk->text();
            for (int i = 0; i < p->lvRelatorios->topLevelItemCount(); ++i)
                itens << p->lvRelatorios->topLevelItem(i)->text(0) + " " + p->lvRelatorios->topLevelItem(i)->text(1);
            p->BtnOk->click();
            ficouAberto = p->isVisible();
            // Index 2 is C in the list sorted by name.
            QTreeWidgetItem* c = p->lvRelatorios->topLevelItem(2);
            p->lvRelatorios->setCurrentItem(c);
            // visualItemRect() gives viewport coordinates, so the click goes to the viewport and
            // not to the tree itself.
            const QRect rect = p->lvRelatorios->visualItemRect(c);
            QTest::mouseClick(p->lvRelatorios->viewport(), Qt::LeftButton, {}, rect.center());
        });
        report::Report r;
        r.table = report::Table({"A"});
        r.columns = {{"A", "original", 1, report::Align::Left, false}};
        // Form and component are stored in capitals, 'TFRMRAZAO' and 'RELATORIO', and are found
        // although the case differs here.
        dm.CARREGA_RELATORIO(r, "TFrmRazao", "relatorio");
        msg::setSink(nullptr);

        QCOMPARE(titulo, QStringLiteral("Gerênciador de Relatórios"));
        QCOMPARE(painel, QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"));
        QCOMPARE(botao, QStringLiteral("&Confirmar"));
        QCOMPARE(itens, (QStringList{"A 28/12/2014 06:00", "B 27/12/2014 12:00", "C 29/12/2014 00:00"}));
        QVERIFY(ficouAberto);
        QCOMPARE(sink.texts(), QStringList{"Selecione um layout deseja usar para imprimir!"});
        QCOMPARE(r.column("A")->title, QStringLiteral("layout C"));
        QVERIFY(!ui::FRelatorioImp);
    }
};

QTEST_MAIN(TstRelatorioImp)
#include "tst_relatorioimp.moc"
