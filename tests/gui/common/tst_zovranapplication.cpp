// The program's application object on real boxes (offscreen): the question boxes answer in
// Portuguese whatever LANG says (this test runs once with LANG=pt_BR.UTF-8 and once with LANG=C),
// and a box without a caption of its own carries the application title.
#include "ui/app/ZovranApplication.h"
#include "core/comum/TituloAplicacao.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace zovran;

namespace {

struct Visto {
    QString titulo;
    QStringList botoes;
};

}  // namespace

class TstZovranApplication : public QObject {
    Q_OBJECT

    // Opens a box with `abre`, and returns its title and button texts.
    template <class Abre>
    Visto caixa(Abre abre) {
        Visto visto;
        QTimer::singleShot(0, this, [&visto] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            visto.titulo = box->windowTitle();
            for (QAbstractButton* b : box->buttons()) visto.botoes << b->text().remove(u'&');
            box->reject();
        });
        abre();
        return visto;
    }

private slots:
    void questionBoxesSayYesAndNoInPortuguese() {
        ui::QMessageBoxSink sink;
        const Visto v = caixa([&] {
            QVERIFY(!sink.ask(QStringLiteral("Atenção"), QStringLiteral("Deseja criar?"), false, msg::Icon::Question));
        });
        QCOMPARE(v.titulo, QStringLiteral("Atenção"));
        QVERIFY2(v.botoes.contains(QStringLiteral("Sim")) && v.botoes.contains(QStringLiteral("Não")),
                 qPrintable(v.botoes.join(u',')));
    }

    void otherDialogsOfQtSpeakPortugueseToo() {
        QCOMPARE(QFileDialog::tr("Open"), QStringLiteral("Abrir"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    }

    void boxesWithoutCaptionCarryTheApplicationTitle() {
        QCOMPARE(QApplication::applicationDisplayName(), comum::TITULO_APLICACAO);
        ui::QMessageBoxSink sink;
        const Visto plain = caixa([&] { sink.show(QString(), msg::Icon::Info, QStringLiteral("Informe o tipo!!!")); });
        QCOMPARE(plain.titulo, comum::TITULO_APLICACAO);
        QCOMPARE(plain.botoes, QStringList{QStringLiteral("OK")});
        const Visto proprio = caixa([&] { sink.show(QStringLiteral("Erro"), msg::Icon::Error, QStringLiteral("x")); });
        QCOMPARE(proprio.titulo, QStringLiteral("Erro"));
    }
};

int main(int argc, char** argv) {
    ui::ZovranApplication app(argc, argv);
    TstZovranApplication t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_zovranapplication.moc"
