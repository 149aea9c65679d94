// The re-send window of the city hall's registers, offscreen on an embedded database: marking a
// contract chosen in the contract pick list, the whole register after a question, the
// missing-choice messages, the three-choice removal box and the sort of the list.
#include "ui/monthly_forms/GradeRegistros.h"
#include "ui/monthly_forms/UReenvio.h"
#include "ui/monthly_forms/uPesqContratos.h"

#include "db/reenvio/Registros.h"
#include "platform/messages/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zovran;
using zovran::ui::TfrmReenvio;

namespace {

QString marca(db::Connection& cn, const QString& sql) {
    const auto r = db::query(cn, sql);
    return r.empty() ? QStringLiteral("?") : r.front()[0].toString() + u'|' + r.front()[1].toString();
}

// Clicks the button of that text in the removal box once it is shown.
void respondeRemocao(const QString& botao, bool* mostrada) {
    QTimer::singleShot(0, [botao, mostrada] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        *mostrada = box->windowTitle() == QLatin1String("Zovran 2010") &&
                    box->text() == QStringLiteral("Selecione uma das opções...") + QString(48, u' ');
        for (QAbstractButton* b : box->buttons())
            if (b->text() == botao) b->click();
    });
}

void escolhe(TfrmReenvio& w, int mes, int tipo, int status) {
    w.RzMes->setCurrentIndex(mes - 1);
    w.COMBOTIPO->setCurrentIndex(tipo);
    w.cbTipo->setCurrentIndex(status);
}

}  // namespace

class TstReenvio : public QObject {
    Q_OBJECT

private slots:
    // March, contracts, alteration, a contract chosen in the pick list: marked "3" and listed.
    void marcaContratoEscolhido() {
        auto b = test::baseRegistros();
        db::Connection& cn = b->connection();
        msg::RecordingSink rec;
        msg::ScopedSink guarda(rec);
        TfrmReenvio w(cn);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("..:: Acerta Cadastros para Reenvio ::.."));
        QCOMPARE(w.StatusBar1->text(), QString());
        escolhe(w, 3, 1, 1);
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("Nenhum Registro Selecionado pra Reenvio"));

        bool escolhido = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ui::TfrmPesqContratos*>(QApplication::activeModalWidget());
            if (!d) return;
            QTest::keyClicks(d->edtCodigo, "000115");
            d->btnProcurar->click();
            escolhido = d->lblCount->text() == QLatin1String("Registros Encontrados: 1");
            d->BtnOk->click();
        });
        w.RzBitBtn3->click();
        QVERIFY(escolhido);
        QCOMPARE(marca(cn, "SELECT REENVIO, TIPOREENVIO FROM CONTRATOS WHERE CODIGO = '0001/15'"),
                 QStringLiteral("3|ALTERACAO"));
        QCOMPARE(w.wwDBGrid1->linhas(), 1);
        QCOMPARE(w.wwDBGrid1->texto(0, 0), QStringLiteral("0001/15"));
        QCOMPARE(w.wwDBGrid1->texto(0, 2), QStringLiteral("15000.00"));
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("1 Registro Selecionado para Reenvio"));
        QVERIFY(rec.messages().empty());

        // A pick list closed without OK changes nothing.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        w.RzBitBtn3->click();
        QCOMPARE(db::scalar(cn, "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO = '3'").toInt(), 1);

        // Marked for May afterwards: only May lists it.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ui::TfrmPesqContratos*>(QApplication::activeModalWidget());
            if (!d) return;
            QTest::keyClicks(d->edtCodigo, "000115");
            d->btnProcurar->click();
            d->BtnOk->click();
        });
        w.RzMes->setCurrentIndex(4);
        w.RzBitBtn3->click();
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("1 Registro Selecionado para Reenvio"));
        w.RzMes->setCurrentIndex(2);
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("Nenhum Registro Selecionado pra Reenvio"));
    }

    // The whole register after the question: No changes nothing and leaves the list as it was.
    void marcaTodoOCadastro() {
        auto b = test::baseRegistros();
        db::Connection& cn = b->connection();
        msg::RecordingSink rec({false, true});
        msg::ScopedSink guarda(rec);
        TfrmReenvio w(cn);
        w.show();
        escolhe(w, 3, 5, 0);
        w.CkAdiciona->setChecked(true);
        w.StatusBar1->setText("antes");
        w.RzBitBtn3->click();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral(
                                  "Deseja adicionar todo o cadastro de Histórico de Empenho com o status INCLUSÃO?")});
        QCOMPARE(db::scalar(cn, "SELECT COUNT(*) FROM DESPES WHERE REENVIO IS NOT NULL").toInt(), 0);
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("antes"));
        w.RzBitBtn3->click();
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("4 Registros Selecionados para Reenvio"));
        // A title click sorts the list, then reverses it.
        w.wwDBGrid1->ordenaAlternando(5);  // VALOR
        QCOMPARE(w.wwDBGrid1->texto(0, 1), QStringLiteral("7"));
        w.wwDBGrid1->ordenaAlternando(5);
        QCOMPARE(w.wwDBGrid1->texto(0, 1), QStringLiteral("1"));
        QCOMPARE(w.wwDBGrid1->valor(0, "PKEMP").toInt(), 1);
    }

    // Each missing choice: its message, the focus on its control, nothing changed.
    void escolhasQueFaltam() {
        auto b = test::baseRegistros();
        msg::RecordingSink rec;
        msg::ScopedSink guarda(rec);
        TfrmReenvio w(b->connection());
        w.show();
        QApplication::setActiveWindow(&w);
        w.RzBitBtn3->click();
        QCOMPARE(rec.texts().value(0),
                 QStringLiteral("Selecione um Mês de Referência antes de adicionar um registro!"));
        QCOMPARE(QApplication::focusWidget(), w.RzMes);
        w.RzMes->setCurrentIndex(0);
        w.RzBitBtn3->click();
        QCOMPARE(rec.texts().value(1), QStringLiteral("Selecione um Tipo de Cadastro antes de adicionar um registro!"));
        QCOMPARE(QApplication::focusWidget(), w.COMBOTIPO);
        w.COMBOTIPO->setCurrentIndex(0);
        w.RzBitBtn3->click();
        QCOMPARE(rec.texts().value(2), QStringLiteral("Selecione o Status do Reenvio antes de adicionar um registro!"));
        QCOMPARE(QApplication::focusWidget(), w.cbTipo);
        w.COMBOTIPO->setCurrentIndex(-1);
        w.RzBitBtn1->click();
        QCOMPARE(rec.texts().value(3), QStringLiteral("Selecione um Tipo de Cadastro Antes de Adicionar um Registro!"));
        QCOMPARE(rec.messages().front().caption, QStringLiteral("Atenção"));
    }

    // "Remover Todos" with March listed also clears January; "Remover &Seleção" the listed row;
    // "&Cancelar", an empty list or no list at all change nothing.
    void remove() {
        auto b = test::baseRegistros(
            "UPDATE CONTRATOS SET REENVIO = '3', TIPOREENVIO = 'ALTERACAO' WHERE CODIGO <> '0003/15';");
        db::Connection& cn = b->connection();
        msg::RecordingSink rec;
        msg::ScopedSink guarda(rec);
        TfrmReenvio w(cn);
        w.show();
        auto marcados = [&] {
            return db::scalar(cn, "SELECT COUNT(*) FROM CONTRATOS WHERE REENVIO IS NOT NULL").toInt();
        };

        // No month: no list to read a key from.
        w.COMBOTIPO->setCurrentIndex(1);
        bool mostrada = false;
        respondeRemocao("Remover Todos", &mostrada);
        w.RzBitBtn1->click();
        QVERIFY(mostrada);
        QCOMPARE(marcados(), 3);

        escolhe(w, 3, 1, 0);
        QCOMPARE(w.wwDBGrid1->linhas(), 2);
        respondeRemocao("&Cancelar", &mostrada);
        w.RzBitBtn1->click();
        QCOMPARE(marcados(), 3);

        w.wwDBGrid1->defineLinhaAtual(1);
        respondeRemocao("Remover &Seleção", &mostrada);
        w.RzBitBtn1->click();
        QCOMPARE(marca(cn, "SELECT REENVIO, TIPOREENVIO FROM CONTRATOS WHERE CODIGO = '0002/15'"), QStringLiteral("|"));
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("1 Registro Selecionado para Reenvio"));

        respondeRemocao("Remover Todos", &mostrada);
        w.RzBitBtn1->click();
        QCOMPARE(marcados(), 0);  // January's contract too
        QCOMPARE(w.StatusBar1->text(), QStringLiteral("Nenhum Registro Selecionado pra Reenvio"));

        // An empty list: the key is blank.
        db::exec(cn, "UPDATE CONTRATOS SET REENVIO = '1' WHERE CODIGO = '0003/15'");
        respondeRemocao("Remover Todos", &mostrada);
        w.RzBitBtn1->click();
        QCOMPARE(marcados(), 1);
        QVERIFY(rec.messages().empty());
    }
};

QTEST_MAIN(TstReenvio)
#include "tst_reenvio.moc"
