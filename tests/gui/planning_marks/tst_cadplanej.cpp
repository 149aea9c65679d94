// The planning re-send selection offscreen on an embedded database: the type change, the pick
// lists, marking one record or every one, the Remover box, and the legislation register opened to
// pick an act (its saves, and a refused act on closing).
#include "ui/planning/UCadLegis.h"
#include "ui/planning/UCadPlanej.h"
#include "ui/planning/UPesqPlanejamento.h"

#include "db/planning_marks/Base.h"
#include "platform/messages/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zovran;
using ui::TFrmCadPlanej;

namespace {

// Runs acao on the next modal window that shows.
void quandoModal(std::function<void(QWidget*)> acao) {
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            acao(w);
        }
    });
    t->start();
}

// Answers the Remover box with the button of that text.
void respondeRemocao(const QString& botao) {
    quandoModal([botao](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Zovran 2010"));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == botao) {
                b->click();
                return;
            }
        QFAIL("button not found");
    });
}

QStringList coluna(QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, c)->text();
    return out;
}

}  // namespace

class TstCadPlanej : public QObject {
    Q_OBJECT

private slots:
    // Choosing a type lists its marked records, counts them and sets the status to INCLUSÃO; the
    // status combo is shown.
    void typeChange() {
        auto base = test::basePlanejamento();
        db::exec(base->connection(), "UPDATE TABPROGRAMA SET REENVIO = 'S', TIPOREENVIO = 'A'");
        TFrmCadPlanej w(base->connection());
        w.show();
        QVERIFY(w.cbTipo->isVisible());
        QCOMPARE(w.COMBOTIPO->currentIndex(), -1);
        QCOMPARE(w.DBGrid1->rowCount(), 0);
        w.cbTipo->setCurrentIndex(1);
        w.COMBOTIPO->setCurrentIndex(0);
        QCOMPARE(w.cbTipo->currentText(), QStringLiteral("INCLUSÃO"));
        // 0009 is marked too, but the plan does not use it.
        QCOMPARE(coluna(w.DBGrid1, 0), (QStringList{"0001", "0002"}));
        QCOMPARE(w.StatusBar->text(), QStringLiteral("2 Registros Selecionados para Reenvio"));
        w.COMBOTIPO->setCurrentIndex(1);
        QCOMPARE(w.DBGrid1->rowCount(), 0);
        QCOMPARE(w.StatusBar->text(), QStringLiteral("Nenhum Registro Selecionado pra Reenvio"));
    }

    void missingTypeOrStatus() {
        auto base = test::basePlanejamento();
        msg::RecordingSink caixas;
        msg::ScopedSink guarda(caixas);
        TFrmCadPlanej w(base->connection());
        w.show();
        w.RzBitBtn3->click();
        w.RzBitBtn1->click();
        w.COMBOTIPO->setCurrentIndex(0);
        w.cbTipo->setCurrentIndex(-1);
        w.RzBitBtn3->click();
        QCOMPARE(caixas.texts(), (QStringList{"Selecione um Tipo de Cadastro antes de adicionar um registro!",
                                              "Selecione um Tipo de Cadastro Antes de Adicionar um Registro!",
                                              "Selecione o Status do Reenvio antes de adicionar um registro!"}));
        QCOMPARE(test::marcasDe(base->connection(), "TABPROGRAMA", "PROGRAMA"),
                 (QStringList{"0001=-/-", "0002=-/-", "0009=-/-"}));
    }

    // The program pick list: each program of the plan once, the searches; the one confirmed is
    // marked with the status chosen.
    void addOnePickedInTheList() {
        auto base = test::basePlanejamento();
        TFrmCadPlanej w(base->connection());
        w.show();
        w.COMBOTIPO->setCurrentIndex(0);
        w.cbTipo->setCurrentIndex(1);
        bool visto = false;
        quandoModal([&visto](QWidget* m) {
            auto* d = qobject_cast<ui::TFrmPesqPrograma*>(m);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Programas"));
            QCOMPARE(coluna(d->DBGrid1, 0), (QStringList{"0001", "0002"}));
            d->EdtCampo->setText("0002");
            d->BtnProcura->click();
            QCOMPARE(coluna(d->DBGrid1, 0), QStringList{"0002"});
            d->CheckDescr->setChecked(true);
            d->EdtCampo->setText("UCA");
            d->BtnProcura->click();
            QCOMPARE(coluna(d->DBGrid1, 1), QStringList{"EDUCACAO"});
            d->EdtCampo->setText("uca");  // the database's own comparison: case counts
            d->BtnProcura->click();
            QCOMPARE(d->DBGrid1->rowCount(), 0);
            d->EdtCampo->clear();
            d->BtnProcura->click();  // an empty search lists everything again
            QCOMPARE(d->DBGrid1->rowCount(), 2);
            d->DBGrid1->setCurrentCell(1, 0);
            visto = true;
            d->BtnOk->click();
        });
        w.RzBitBtn3->click();
        QVERIFY(visto);
        QCOMPARE(test::marcasDe(base->connection(), "TABPROGRAMA", "PROGRAMA"),
                 (QStringList{"0001=-/-", "0002=S/A", "0009=-/-"}));
        QCOMPARE(coluna(w.DBGrid1, 0), QStringList{"0002"});

        // Cancelled: nothing more is marked.
        quandoModal([](QWidget* m) { qobject_cast<QDialog*>(m)->reject(); });
        w.RzBitBtn3->click();
        QCOMPARE(w.DBGrid1->rowCount(), 1);
    }

    // The code searches of the three pick lists take a text of any length: empty lists
    // everything, the column's width finds its rows, anything wider finds none (no error box).
    void codeSearchOfAnyLength() {
        auto base = test::basePlanejamento();
        msg::RecordingSink caixas;
        msg::ScopedSink guarda(caixas);
        ui::TFrmPesqPrograma programas(base->connection());
        ui::TFrmPesqProjativ acoes(base->connection());
        ui::TFrmPesMetas metas(base->connection());
        const struct {
            ui::TFrmPesqPlanejamento* lista;
            int coluna;  // the code's column in the list
            QString texto;
            QStringList codigos;
        } casos[] = {
            {&programas, 0, "", {"0001", "0002"}},
            {&programas, 0, "0002", {"0002"}},
            {&programas, 0, "00021", {}},
            {&programas, 0, QString(200, u'0'), {}},
            {&acoes, 0, "", {"1001", "2001"}},
            {&acoes, 0, "2001", {"2001"}},
            {&acoes, 0, "20011", {}},
            {&acoes, 0, QString(200, u'2'), {}},
            {&metas, 0, "", {"0001", "0001", "0002"}},
            {&metas, 0, "0001", {"0001", "0001"}},
            {&metas, 0, "00011", {}},
            {&metas, 0, QString(200, u'1'), {}},
        };
        for (const auto& c : casos) {
            c.lista->show();
            c.lista->Radio1->setChecked(true);
            c.lista->EdtCampo->setText(c.texto);
            c.lista->BtnProcura->click();
            QCOMPARE(coluna(c.lista->DBGrid1, c.coluna), c.codigos);
        }
        QVERIFY(caixas.messages().empty());
    }

    // A goal is picked by its code and carries REENVIO alone; "Remover Seleção" then takes off the
    // mark of the goal under the cursor.
    void goalMarkedThenRemoved() {
        auto base = test::basePlanejamento();
        db::exec(base->connection(), "UPDATE PPA_METAS SET REENVIO = 'S' WHERE CODMETA = 1");
        TFrmCadPlanej w(base->connection());
        w.show();
        w.COMBOTIPO->setCurrentIndex(3);
        quandoModal([](QWidget* m) {
            auto* d = qobject_cast<ui::TFrmPesMetas*>(m);
            QVERIFY(d);
            QCOMPARE(coluna(d->DBGrid1, 1), (QStringList{"11", "12", "13"}));  // the court's code under META
            d->DBGrid1->setCurrentCell(2, 0);
            d->BtnOk->click();
        });
        w.RzBitBtn3->click();
        QCOMPARE(test::marcasDe(base->connection(), "PPA_METAS", "CODMETA", false), (QStringList{"1=S", "2=-", "3=S"}));
        w.DBGrid1->setCurrentCell(1, 0);
        respondeRemocao("Remover &Seleção");
        w.RzBitBtn1->click();
        QCOMPARE(test::marcasDe(base->connection(), "PPA_METAS", "CODMETA", false), (QStringList{"1=S", "2=-", "3=-"}));
        respondeRemocao("&Cancelar");
        w.RzBitBtn1->click();
        QCOMPARE(w.DBGrid1->rowCount(), 1);
    }

    // Every record: No leaves everything as it was; Yes marks every row of the table. Remover
    // Todos on an empty list changes nothing.
    void wholeTable() {
        auto base = test::basePlanejamento();
        msg::RecordingSink caixas({false, true});
        msg::ScopedSink guarda(caixas);
        TFrmCadPlanej w(base->connection());
        w.show();
        w.COMBOTIPO->setCurrentIndex(1);
        w.CkAdiciona->setChecked(true);
        w.RzBitBtn3->click();
        QCOMPARE(test::marcasDe(base->connection(), "TABPROJATIV", "PROJATIV"),
                 (QStringList{"1001=-/-", "2001=-/-", "9001=-/-"}));
        w.RzBitBtn3->click();
        QCOMPARE(caixas.texts(), (QStringList(2, "Deseja adicionar todo o cadastro de Ações com o status INCLUSÃO?")));
        QCOMPARE(test::marcasDe(base->connection(), "TABPROJATIV", "PROJATIV"),
                 (QStringList{"1001=S/I", "2001=S/I", "9001=S/I"}));
        QCOMPARE(w.DBGrid1->rowCount(), 2);

        db::exec(base->connection(), "UPDATE TABPROJATIV SET REENVIO = NULL WHERE PROJATIV <> '9001'");
        w.COMBOTIPO->setCurrentIndex(0);
        w.COMBOTIPO->setCurrentIndex(1);
        QCOMPARE(w.DBGrid1->rowCount(), 0);
        respondeRemocao("Remover &Todos");
        w.RzBitBtn1->click();
        QCOMPARE(db::scalar(base->connection(), "SELECT REENVIO FROM TABPROJATIV WHERE PROJATIV = '9001'").toString(),
                 QString("S"));
    }

    // Enter or the down arrow in the combos goes to the next control, the up arrow back; in the
    // action list's edit Enter searches and goes to the list, where Enter confirms.
    void keys() {
        auto base = test::basePlanejamento();
        TFrmCadPlanej w(base->connection());
        w.show();
        QApplication::setActiveWindow(&w);
        w.COMBOTIPO->setFocus();
        QTest::keyClick(w.COMBOTIPO, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cbTipo));
        QTest::keyClick(w.cbTipo, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.COMBOTIPO));
        QTest::keyClick(w.COMBOTIPO, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cbTipo));
        QCOMPARE(w.COMBOTIPO->currentIndex(), -1);  // the arrows do not change the choice

        ui::TFrmPesqProjativ d(base->connection());
        d.show();
        QApplication::setActiveWindow(&d);
        d.EdtCampo->setFocus();
        QTest::keyClicks(d.EdtCampo, "2001");
        QTest::keyClick(d.EdtCampo, Qt::Key_Return);
        QCOMPARE(coluna(d.DBGrid1, 0), QStringList{"2001"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.DBGrid1));
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chave(), QStringLiteral("2001"));
    }

    // An act typed in the register is saved at once and, confirmed, marked; an act refused on
    // closing is dropped and nothing is marked.
    void actFromTheRegister() {
        auto base = test::basePlanejamento();
        msg::RecordingSink caixas;
        msg::ScopedSink guarda(caixas);
        TFrmCadPlanej w(base->connection());
        w.show();
        w.COMBOTIPO->setCurrentIndex(2);
        auto digita = [](ui::TFrmCadLegis* d, const QStringList& valores) {
            d->btnInsere->click();
            const int r = d->grade->rowCount() - 1;
            for (int c = 0; c < valores.size(); ++c) d->grade->item(r, c)->setText(valores[c]);
        };
        quandoModal([&](QWidget* m) {
            auto* d = qobject_cast<ui::TFrmCadLegis*>(m);
            QVERIFY(d);
            QCOMPARE(d->grade->rowCount(), 3);
            digita(d, {"06 - DECRETO", "31", "2015", "10/06/2015", "11/06/2015", "DECRETO NOVO"});
            d->btnGrava->click();
            QCOMPARE(db::scalar(base->connection(), "SELECT COUNT(*) FROM LEGIS_ZOVRAN WHERE NUMERO = '31'").toInt(),
                     1);
            d->BtnOk->click();
        });
        w.RzBitBtn3->click();
        QCOMPARE(coluna(w.DBGrid1, 0), QStringList{"31"});
        QCOMPARE(db::scalar(base->connection(), "SELECT TIPOREENVIO FROM LEGIS_ZOVRAN WHERE NUMERO = '31'").toString(),
                 QString("I"));

        quandoModal([&](QWidget* m) {
            auto* d = qobject_cast<ui::TFrmCadLegis*>(m);
            QVERIFY(d);
            // The deletion reaches the database at once.
            d->grade->setCurrentCell(0, 1);
            d->btnExclui->click();
            QCOMPARE(db::scalar(base->connection(), "SELECT COUNT(*) FROM LEGIS_ZOVRAN").toInt(), 3);
            digita(d, {"03 - LEI", "40", "15", "10/06/2015", "11/06/2015", "ANO CURTO"});
            d->BtnOk->click();
        });
        w.RzBitBtn3->click();
        QCOMPARE(caixas.texts(), QStringList{"Ano da Legislação digitado inválido!!!"});
        QCOMPARE(db::scalar(base->connection(), "SELECT COUNT(*) FROM LEGIS_ZOVRAN WHERE NUMERO = '40'").toInt(), 0);
        QCOMPARE(coluna(w.DBGrid1, 0), QStringList{"31"});
    }
};

QTEST_MAIN(TstCadPlanej)
#include "tst_cadplanej.moc"
