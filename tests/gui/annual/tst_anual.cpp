// The "Contas Anuais" window offscreen over the monthly tests' municipality: the package type and
// the entity choice, the annual items, a run to its outcomes (the file written named with its
// folder), the cancel button, a close refused during the run, and the printout.
#include "db/annual_run/Anual.h"
#include "ui/common/RotuloArquivosGravados.h"
#include "ui/common/ForaDaJanela.h"
#include "ui/reports/UAuxiliar.h"
#include "ui/xml/UAguarde.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace zovran;
using zovran::test::Anual;
using Resultado = reports::AnnualRun::Resultado;

// Each test builds the fixture and the window through abre(), drives the controls, then reads
// three places: the widgets, the run's state through run().estado(), and the messages recorded in
// a->rec. Where a test needs to act in the middle of a run, it replaces the run's geraBalancos
// step with its own function.
class TstAnual : public QObject {
    Q_OBJECT

    std::unique_ptr<Anual> a;
    // Declared after the fixture so that it is destroyed first: the window is built on the
    // fixture's connection and configuration.
    std::unique_ptr<ui::TFrmAnual> w;
    int pesquisas = 0;
    // What the replaced pick list answers; empty stands for closed without a choice. abre() resets
    // the counter but not this, so a test that reaches the pick list sets it first.
    QString escolhaPesquisa;

    // The SQL goes to the fixture's constructor, ahead of the window. The former pair is closed
    // first, because assigning a new fixture would otherwise destroy the old one under a live
    // window.
    void abre(const QString& sql = {}) {
        fecha();
        a = std::make_unique<Anual>(sql);
        w = std::make_unique<ui::TFrmAnual>(a->m.cn(), a->config());
        pesquisas = 0;
        // The answer is read at the time of the call, so a test can change escolhaPesquisa while
        // the window is open.
        w->pesquisaEmpresa = [this] {
            ++pesquisas;
            return escolhaPesquisa;
        };
        w->show();
    }
    // The window goes before the fixture it was built on. Calling this with nothing open does
    // nothing, which lets both abre() and cleanup() call it.
    void fecha() {
        w.reset();
        a.reset();
    }
    // Leaves the entity edit with the code typed.
    void digitaEntidade(const QString& codigo) {
        w->editempresa->setFocus();
        w->editempresa->clear();
        // Typed key by key, so that the edit's own filtering of characters takes part; the exit
        // handler is then called directly instead of waiting for a focus change.
        QTest::keyClicks(w->editempresa, codigo);
        w->editempresaExit();
    }

private slots:
    // Qt Test calls this after each test function, also when a failed check returned early, so no
    // window is left for the next test.
    void cleanup() { fecha(); }

    void isolatedProposesTheClientEntityAndJointEmptiesIt() {
        abre();
        QVERIFY(!w->PnEntidade->isVisible());
        // Index 0 is the isolated package and index 1 the joint one.
        w->ComboTipo->setCurrentIndex(0);
        QVERIFY(w->PnEntidade->isVisible());  // two entities generate
        QVERIFY(!w->pnlNENTIDADE->isVisible());
        QCOMPARE(w->editempresa->text(), QString("1"));
        QCOMPARE(w->labelempresa->text(), QString("PREFEITURA MUNICIPAL"));
        QCOMPARE(w->NENTIDADE->text(), QString("1 PREFEITURA MUNICIPAL"));
        QCOMPARE(w->run().estado().ENTIDADE, QString("1"));

        w->ComboTipo->setCurrentIndex(1);
        // A joint package has no single entity, so the "1" proposed before must not stay in the
        // run's state.
        QCOMPARE(w->run().estado().ENTIDADE, QString());
        QVERIFY(!w->pnlNENTIDADE->isVisible());
        QVERIFY(w->NENTIDADE->text().isEmpty());
        QVERIFY(w->PnEntidade->isVisible());  // stays as it was
    }

    void withOnlyTheClientEntityItsNameShowsWithoutThePanel() {
        // With entity 2 out of the generation only entity 1 is left, and the two panels swap: the
        // choice is hidden and the name is shown.
        abre("UPDATE TABEMPRESA SET GERA_ZOVRAN = 'N' WHERE EMPRESA = 2;");
        w->ComboTipo->setCurrentIndex(0);
        QVERIFY(!w->PnEntidade->isVisible());
        QVERIFY(w->pnlNENTIDADE->isVisible());
        QCOMPARE(w->NENTIDADE->text(), QString("1 PREFEITURA MUNICIPAL"));
        QCOMPARE(w->run().estado().ENTIDADE, QString("1"));
    }

    void anEntityCodeIsTakenOnlyAmongTheGeneratingOnes() {
        abre();
        w->ComboTipo->setCurrentIndex(0);
        digitaEntidade("2");
        QCOMPARE(w->run().estado().ENTIDADE, QString("2"));
        QCOMPARE(w->NENTIDADE->text(), QString("2 CAMARA MUNICIPAL"));
        // A code that is found must not open the pick list.
        QCOMPARE(pesquisas, 0);

        // Unknown: cleared, then the pick list; its choice is taken.
        escolhaPesquisa = "1";
        // The state held "2" from the step before; 9 is not found, the pick list answers "1", and
        // "1" replaces it.
        digitaEntidade("9");
        QCOMPARE(pesquisas, 1);
        QCOMPARE(w->run().estado().ENTIDADE, QString("1"));
        QCOMPARE(w->editempresa->text(), QString("1"));
        QCOMPARE(w->labelempresa->text(), QString("1 PREFEITURA MUNICIPAL"));

        // Closed without a choice: nothing chosen.
        escolhaPesquisa.clear();
        // The result is empty and not the earlier "1": an unknown code never falls back to the
        // previous entity.
        digitaEntidade("9");
        QCOMPARE(w->run().estado().ENTIDADE, QString());
        QVERIFY(!w->pnlNENTIDADE->isVisible());
        QVERIFY(w->labelempresa->text().isEmpty());

        // Only digits reach the edit.
        w->editempresa->clear();
        QTest::keyClicks(w->editempresa, "1a-2");
        QCOMPARE(w->editempresa->text(), QString("12"));
    }

    void theSiteItemsAreNeverKeptMarked() {
        abre();
        w->marcaItem(0, true);
        w->marcaItem(2, true);
        QVERIFY(w->itemMarcado(0));
        for (int k = 1; k < 4; ++k) QVERIFY(!w->itemMarcado(k));
        // One message for two marks: item 0 is accepted silently, and only item 2 raises the box.
        QCOMPARE(a->rec.messages().size(), size_t(1));
        QCOMPARE(a->rec.messages().front().caption, QString("Zovran (Layout 2015)"));
        QCOMPARE(a->rec.messages().front().text,
                 QString("Esta opção deve ser efetuada via Interação Direta efetuando Login no site do Zovran!"));
    }

    void aRunWritesTheFileAndOffersItsPrintout() {
        abre(test::kEncerramentoSql);
        w->ComboTipo->setCurrentIndex(0);
        w->marcaItem(0, true);
        QVERIFY(!w->BtnImp->isVisible());
        QCOMPARE(w->btngerarClick(), Resultado::Gerado);
        // Delivers what the run left queued for the window before its final state is checked.
        QCoreApplication::processEvents();
        QVERIFY(QFileInfo::exists(a->arquivo("ISOLADO")));
        QCOMPARE(a->rec.texts().last(), QString("Arquivos gerados com sucesso!"));
        // The file written and its folder.
        const QFileInfo gravado(a->arquivo("ISOLADO"));
        QCOMPARE(w->lblArquivosGravados->caminhos(), QStringList{a->arquivo("ISOLADO")});
        QCOMPARE(w->lblArquivosGravados->text(), "Arquivo gravado: " + gravado.fileName() + " na pasta " +
                                                     QDir::toNativeSeparators(gravado.absolutePath()));
        // The run button is back in place of the cancel button, the reverse of what the cancel
        // test sees during a run.
        QVERIFY(w->btngerar->isVisible());
        QVERIFY(!w->RzBitbtn1->isVisible());
        QVERIFY(w->BtnImp->isVisible());
        QVERIFY(w->BtnImp->isEnabled());
        QVERIFY(w->ComboTipo->isEnabled());
        QVERIFY(w->lstArqs->topLevelItemCount() >= 1);
        QCOMPARE(w->lstArqs->topLevelItem(0)->text(2), QString("Descritor"));
        QCOMPARE(w->RzPageControl1->currentIndex(), 0);
        int impressos = 0;
        // Takes the report in place of the preview. It refers to a local counter, so it may be
        // called only while this function runs. The counter goes up first because a failed
        // QCOMPARE leaves the lambda at once.
        w->mostraRelatorio = [&](const report::Report& r) {
            ++impressos;
            QCOMPARE(r.groups.size(), 1);
            QCOMPARE(r.groups.front().field, QString("Entidade"));
        };
        QTest::mouseClick(w->BtnImp, Qt::LeftButton);
        QCOMPARE(impressos, 1);

        // A run stopped at the journal check hides the printout again.
        db::exec(a->m.cn(), "DELETE FROM CONDIA_TCE WHERE IE > 30");
        QCOMPARE(w->btngerarClick(), Resultado::Recusado);
        QCoreApplication::processEvents();
        QVERIFY(!w->BtnImp->isVisible());
        QCOMPARE(a->rec.texts().last(), QString("Diário não Finalizado em 31/12/2015!!!"));
        // The path from the first run must go, or the refused run would seem to have written a
        // file.
        QVERIFY(w->lblArquivosGravados->text().isEmpty());
        QVERIFY(w->lblarqatu->text().isEmpty());
    }

    // Closing the window while the step runs is refused, and the box says why.
    void aCloseDuringTheRunIsRefusedWithItsReason() {
        abre(test::kEncerramentoSql);
        w->ComboTipo->setCurrentIndex(1);
        w->marcaItem(0, true);
        // Starts as true, so the test also fails if the close event is never delivered.
        bool aceito = true;
        w->run().geraBalancos = [&](db::Connection&, reports::EntradaBalancos&, reports::AmbienteBalancos&) {
            ui::naJanela(
                w.get(),
                [&] {
                    QCloseEvent fechar;
                    // sendEvent delivers at once, so the window's answer can be read from the
                    // event on the next line.
                    QCoreApplication::sendEvent(w.get(), &fechar);
                    aceito = fechar.isAccepted();
                },
                true);
            return reports::SaidaBalancos{};
        };
        w->btngerarClick();
        QVERIFY(!aceito);
        QVERIFY(a->rec.texts().contains("Aguarde o término da geração."));
        QVERIFY(w->isVisible());
    }

    void theWaitWindowShowsWhileTheBalancesFileIsSaved() {
        abre(test::kEncerramentoSql);
        w->ComboTipo->setCurrentIndex(0);
        w->marcaItem(0, true);
        // Every wait window shown during the run, with its text and whether the file was there.
        struct Vigia : QObject {
            QString arquivo;
            QStringList vistos;
            // Installed on the application, it sees the events of other objects too; returning
            // false lets them all go on to their receivers.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show && o->objectName() == QLatin1String("FrmAguarde"))
                    if (auto* j = dynamic_cast<ui::TFrmAguarde*>(o))
                        vistos << j->Label1->text() + (QFileInfo::exists(arquivo) ? "|arquivo" : "|nada");
                return false;
            }
        } vigia;
        vigia.arquivo = a->arquivo("ISOLADO");
        qApp->installEventFilter(&vigia);
        QCOMPARE(w->btngerarClick(), Resultado::Gerado);
        QCoreApplication::processEvents();
        // Removed only after the pending events ran, so a wait window shown late would be listed
        // too.
        qApp->removeEventFilter(&vigia);
        // The whole list is compared: one wait window, with this text, shown while the file did
        // not yet exist.
        QCOMPARE(vigia.vistos, QStringList{"Salvando Arquivo...|nada"});
        QVERIFY(!ui::FrmAguarde);  // closed once the file is written
        QVERIFY(QFileInfo::exists(a->arquivo("ISOLADO")));
    }

    void theCancelButtonStopsTheStepAtItsPoll() {
        abre(test::kEncerramentoSql);
        w->ComboTipo->setCurrentIndex(1);
        w->marcaItem(0, true);
        // Noted here and checked after the run, since a failed check inside the lambda would leave
        // only the lambda.
        bool visivel = false;
        w->run().geraBalancos = [&](db::Connection&, reports::EntradaBalancos&, reports::AmbienteBalancos& amb) {
            // From the run's thread, as the user would: the button beneath the hidden run button.
            ui::naJanela(
                w.get(),
                [&] {
                    visivel = w->RzBitbtn1->isVisible() && !w->btngerar->isVisible();
                    QTest::mouseClick(w->RzBitbtn1, Qt::LeftButton);
                },
                true);
            reports::SaidaBalancos s;
            // If the click did not reach the run, the poll answers false, the step reports Gravado
            // and the comparison with Cancelado fails.
            s.resultado = amb.cancelado() ? reports::ResultadoBalancos::Cancelado : reports::ResultadoBalancos::Gravado;
            return s;
        };
        QCOMPARE(w->btngerarClick(), Resultado::Cancelado);
        QVERIFY(visivel);
        // The cancellation is the only message; no success text may come with it.
        QCOMPARE(a->rec.texts(), QStringList{"Operação Cancelada!!!"});
        QCoreApplication::processEvents();
        QVERIFY(w->btngerar->isVisible());
        QVERIFY(!w->BtnImp->isVisible());
    }
};

QTEST_MAIN(TstAnual)
#include "tst_anual.moc"
