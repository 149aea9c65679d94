// A window's handler on its own field runs while the window is whole, and not while the window is
// being destroyed with the field holding the focus (~QDialog hides the window and the field ends
// its editing), on real widgets (offscreen).
#include "ui/common/ConexaoJanela.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zovran::ui;

namespace {

// A window whose handler reads one of its own members, as the windows' exit handlers do.
class Janela : public QDialog {
    Q_OBJECT

public:
    explicit Janela(QStringList& registro) : registro_(registro) {
        auto* l = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        outro = new QPushButton(QStringLiteral("Outro"), this);
        l->addWidget(campo);
        l->addWidget(outro);
        conectaNaJanela(campo, &QLineEdit::editingFinished, this, [this] { campoExit(); });
    }
    ~Janela() override { texto_.clear(); }

    QLineEdit* campo;
    QPushButton* outro;

private:
    void campoExit() {
        texto_ = campo->text();
        registro_ << texto_;
    }

    QStringList& registro_;
    QString texto_;
};

}  // namespace

class TstConexaoJanela : public QObject {
    Q_OBJECT

private slots:
    void handlerRunsWhileTheWindowIsWholeAndNotDuringItsDestruction() {
        QStringList registro;
        auto janela = std::make_unique<Janela>(registro);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));

        // Leaving the field runs the handler.
        janela->campo->setFocus();
        QTest::keyClicks(janela->campo, QStringLiteral("12"));
        janela->outro->setFocus();
        QCOMPARE(registro, QStringList{QStringLiteral("12")});

        // Destroying the window while the field has the focus and an edit in progress: the field
        // ends its editing as the window goes, and the handler does not run.
        janela->campo->setFocus();
        QTest::keyClicks(janela->campo, QStringLiteral("3"));
        QVERIFY(janela->campo->hasFocus());
        QLineEdit* campo = janela->campo;
        bool terminou = false;
        connect(campo, &QLineEdit::editingFinished, campo, [&terminou] { terminou = true; });
        janela.reset();
        QVERIFY(terminou);  // the signal did come during the destruction
        QCOMPARE(registro, QStringList{QStringLiteral("12")});
    }
};

QTEST_MAIN(TstConexaoJanela)
#include "tst_conexaojanela.moc"
