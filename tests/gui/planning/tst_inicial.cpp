// The planning window's handlers and a run to each outcome, offscreen, over the planning run
// tests' exercise database with the test generator plugged in: the files written named with their
// folder at the end, a close during the run refused with its reason.
#include "db/planning_run/Exercicio.h"
#include "core/planning/Geradores.h"
#include "ui/common/RotuloArquivosGravados.h"
#include "ui/planning/UInicial.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace zovran;
using planning::Item;
using test::Exercicio;
using Resultado = planning::PlanningRun::Resultado;

namespace {

// The default offer of Janela's generator, and the list the tests loop over when a rule holds for
// the five items.
const std::vector<Item> kTodos{Item::Cadastro, Item::PPA, Item::LDO, Item::LOA, Item::Reenvio};

// A planning window with a test generator already offered for the given items. The generator
// receives a pointer to the exercise's call list and the window its connection, so the Exercicio
// must be declared first and outlive this.
struct Janela {
    explicit Janela(Exercicio& e, std::vector<Item> itens = kTodos) : w(e.cn(), e.config()) {
        gerador = std::make_shared<test::GeradorTeste>(std::move(itens), &e.chamadas);
        w.ofereceGerador(gerador);
    }
    ui::Tfrminicial w;
    std::shared_ptr<test::GeradorTeste> gerador;
};

// Reads the enabled flag of the list entry itself, which is separate from the enabled state of the
// list widget that holds it.
bool habilitado(ui::Tfrminicial& w, Item i) { return w.item(i)->flags() & Qt::ItemIsEnabled; }

}  // namespace

// Each test builds its own exercise and window, so no tick, type or log passes from one to the
// next. Only the static opener hook is shared between windows, and the test that sets it empties
// it again.
class TstInicial : public QObject {
    Q_OBJECT
private slots:
    void documentsWithoutGeneratorAreDisabled() {
        Exercicio e;
        ui::Tfrminicial w(e.cn(), e.config());
        // Before a type is chosen, the items of the generators this build installs are offered.
        planning::PlanningRun sonda(e.cn(), e.config());
        // A second run, filled by the same installer, supplies the expected values, so the test
        // holds whichever generators the build installs.
        planning::instalaGeradores(sonda);
        for (Item i : kTodos) QCOMPARE(habilitado(w, i), sonda.itemDisponivel(i));
        QVERIFY(w.RzBitBtn1->isEnabled());
        // A generator offered for two items takes those two only.
        w.ofereceGerador(
            std::make_shared<test::GeradorTeste>(std::vector<Item>{Item::Cadastro, Item::Reenvio}, nullptr));
        QVERIFY(habilitado(w, Item::Cadastro));
        QVERIFY(habilitado(w, Item::Reenvio));
        // The three items outside the offer must still match the probe: offering a generator for
        // some items leaves the others as they were.
        for (Item i : {Item::PPA, Item::LDO, Item::LOA}) QCOMPARE(habilitado(w, i), sonda.itemDisponivel(i));
        // The PPA only for the updated type.
        w.COMBOTIPO->setCurrentIndex(0);
        // Index 0 is the initial type, which switches the PPA off even where a generator for it
        // exists.
        QVERIFY(!habilitado(w, Item::PPA));
        w.COMBOTIPO->setCurrentIndex(1);
        // Going to index 1 gives the PPA back its availability from the generators rather than
        // simply enabling it.
        QCOMPARE(habilitado(w, Item::PPA), sonda.itemDisponivel(Item::PPA));
        QVERIFY(habilitado(w, Item::Cadastro));
    }

    void typeChange() {
        Exercicio e;
        Janela j(e);
        auto& w = j.w;
        // The window is never shown here, so isVisible() would be false for each child. isHidden()
        // tells whether the panel itself was hidden.
        QVERIFY(w.panel_mes->isHidden());
        QCOMPARE(w.item(Item::PPA)->text(), QString("PPA"));
        // Chosen before any type so that the later check can prove that both type changes leave it
        // alone.
        w.RzMes->setCurrentIndex(1);

        w.COMBOTIPO->setCurrentIndex(1);
        QVERIFY(!w.panel_mes->isHidden());
        for (Item i : kTodos) QVERIFY(habilitado(w, i));
        // Two ticks are set so that the change of type below has something to clear.
        w.marcaItem(Item::PPA, true);
        w.marcaItem(Item::Cadastro, true);

        // The initial type: every item unticked, the PPA off and renamed, the quadrimestre kept.
        w.COMBOTIPO->setCurrentIndex(0);
        QVERIFY(w.panel_mes->isHidden());
        for (Item i : kTodos) QVERIFY(!w.itemMarcado(i));
        QVERIFY(!habilitado(w, Item::PPA));
        QCOMPARE(w.item(Item::PPA)->text(), QString("PPA (Arquivo Inicial não é necessário para 2016)"));
        for (Item i : {Item::Cadastro, Item::LDO, Item::LOA, Item::Reenvio}) QVERIFY(habilitado(w, i));
        QCOMPARE(w.RzMes->currentIndex(), 1);

        w.COMBOTIPO->setCurrentIndex(1);
        QCOMPARE(w.item(Item::PPA)->text(), QString("PPA"));
        QVERIFY(habilitado(w, Item::PPA));
    }

    void resendPanel() {
        Exercicio e;
        Janela j(e);
        auto& w = j.w;
        msg::RecordingSink rec;
        // Routes message boxes to the recorder while in scope. Declared after the recorder, it is
        // destroyed first, so the sink in use never outlives its object.
        msg::ScopedSink guard(rec);
        // A tick before the type: the message, and the tick stays.
        w.marcaItem(Item::Reenvio, true);
        QCOMPARE(rec.texts(), QStringList{"Especifique primeiramente o tipo de pacote!"});
        QVERIFY(w.itemMarcado(Item::Reenvio));
        QVERIFY(!w.PREENVIO->isHidden());

        w.COMBOTIPO->setCurrentIndex(0);
        // Choosing the type unticks the re-send item, and the panel goes with the tick.
        QVERIFY(w.PREENVIO->isHidden());
        w.marcaItem(Item::Reenvio, true);
        QVERIFY(!w.PREENVIO->isHidden());
        // The panel follows the re-send item alone: ticking another item neither opens nor closes
        // it.
        w.marcaItem(Item::Cadastro, true);
        QVERIFY(!w.PREENVIO->isHidden());
        w.marcaItem(Item::Reenvio, false);
        QVERIFY(w.PREENVIO->isHidden());
        // Still the one message from before the type was chosen; the later ticks add none.
        QCOMPARE(rec.texts().size(), 1);

        // "Envio de Cadastros" opens the re-send selection form over the window; without one,
        // nothing happens.
        w.marcaItem(Item::Reenvio, true);
        w.RzBitBtn3->click();
        QWidget* aberto = nullptr;
        ui::Tfrminicial::abreCadPlanej = [&aberto](QWidget* parent) { aberto = parent; };
        w.RzBitBtn3->click();
        // The hook is static and its lambda refers to a local variable, so it is emptied before
        // the comparison, which would leave the function on a failure.
        ui::Tfrminicial::abreCadPlanej = {};
        QCOMPARE(aberto, static_cast<QWidget*>(&w));
    }

    void runOutcomes() {
        // One row per outcome. tipo and quad are combo indexes, with -1 for nothing chosen;
        // durante acts from inside the generation and may be empty; aba is the tab expected in
        // front at the end.
        struct Caso {
            const char* nome;
            int tipo, quad;
            std::function<void(ui::Tfrminicial&, planning::ServicosPlanejamento&)> durante;
            Resultado resultado;
            QString mensagem;
            QStringList arquivos;
            int aba;
        };
        // The quadrimestre is demanded of type 1 only: (1, -1) is refused, while (0, -1) gets as
        // far as the generator, where the cancelled row presses its button.
        const std::vector<Caso> casos{
            {"clean", 1, 0, {}, Resultado::Sucesso, "Arquivos gerados com sucesso!", {"CAD_A.XML", "CAD_R.XML"}, 0},
            {"with errors",
             1,
             0,
             [](ui::Tfrminicial&, planning::ServicosPlanejamento& r) { r.erro("PROBLEMA"); },
             Resultado::ComErros,
             "Arquivos gerados, verifique os erros encontrados na aba \"Log Erros\"!",
             {"CAD_A.XML", "CAD_R.XML"},
             1},
            {"refused", 1, -1, {}, Resultado::Recusado, "Informe o Quadrimestre de referência!", {}, 0},
            // "Cancela&r" is the button shown while the run goes on; the next check point sees it.
            {"cancelled",
             0,
             -1,
             [](ui::Tfrminicial& w, planning::ServicosPlanejamento&) {
                 QVERIFY(w.btngerar->isHidden());
                 QVERIFY(!w.BtnCancelar->isHidden());
                 // A close event starts out accepted, so the window must ignore it explicitly.
                 // sendEvent delivers it before returning, which lets the next line read the
                 // answer.
                 QCloseEvent fechar;
                 QCoreApplication::sendEvent(&w, &fechar);
                 QVERIFY(!fechar.isAccepted());
                 w.BtnCancelar->click();
             },
             Resultado::Cancelado,
             "Operação Cancelada pelo Usuário!",
             {},
             0},
            // A failure of the register ends the run: no file, its error's box after the closing step.
            {"failed",
             1,
             2,
             [](ui::Tfrminicial&, planning::ServicosPlanejamento&) { throw std::runtime_error("quebrou"); },
             Resultado::Falha,
             "quebrou",
             {},
             0},
        };
        for (const auto& c : casos) {
            // A fresh database, output folder and window for each row, so the files and logs
            // compared below belong to this run alone.
            Exercicio e;
            Janela j(e);
            auto& w = j.w;
            msg::RecordingSink rec;
            msg::ScopedSink guard(rec);
            w.COMBOTIPO->setCurrentIndex(c.tipo);
            w.RzMes->setCurrentIndex(c.quad);
            w.marcaItem(Item::Cadastro, true);
            w.marcaItem(Item::Reenvio, true);
            const auto durante = c.durante;
            // The generator keeps this function, so the action is captured by value; the window is
            // captured by reference and lives until the end of the row.
            j.gerador->durante = [&w, durante](planning::ServicosPlanejamento& r, Item i) {
                // Two items are ticked, and the filter lets the action run for the first only.
                // Without it the row with errors could report PROBLEMA twice, and its report would
                // no longer have one line.
                if (durante && i == Item::Cadastro) durante(w, r);
            };
            w.lblArquivosGravados->mostra({"/anterior/ANTERIOR.XML"});  // a previous run's, cleared at the start
            // The handler is called directly because a click would not hand back its result. It
            // returns once the run is over, so everything below sees the final state.
            QCOMPARE(w.btngerarClick(), c.resultado);
            // Guards the back() that follows against an empty list, and prints the row's name on
            // failure.
            QVERIFY2(!rec.messages().empty(), c.nome);
            // Only the last message is compared: the cancelled row records the refused close
            // before its closing message.
            QCOMPARE(rec.messages().back().text, c.mensagem);
            QCOMPARE(e.arquivos(), c.arquivos);
            // The files written, named with their folder.
            QStringList gravados;
            for (const QString& g : w.lblArquivosGravados->caminhos()) {
                // Both sides are made absolute, so a relative output folder would compare equal
                // too.
                QCOMPARE(QFileInfo(g).absolutePath(), QFileInfo(e.pastaXml()).absoluteFilePath());
                gravados << QFileInfo(g).fileName();
            }
            QCOMPARE(gravados, c.arquivos);
            if (!c.arquivos.isEmpty())
                QCOMPARE(w.lblArquivosGravados->text(),
                         "Arquivos gravados: " + c.arquivos.join(", ") + " na pasta " +
                             QDir::toNativeSeparators(QFileInfo(e.pastaXml()).absoluteFilePath()));
            else
                QVERIFY(w.lblArquivosGravados->text().isEmpty());
            if (c.resultado == Resultado::Cancelado) QVERIFY(rec.texts().contains("Aguarde o término da geração."));
            QCOMPARE(w.RzPageControl1->currentIndex(), c.aba);
            // Whatever the outcome, failure included, the buttons swap back and the inputs are
            // enabled again, ready for another run.
            QVERIFY(!w.btngerar->isHidden());
            QVERIFY(w.BtnCancelar->isHidden());
            QVERIFY(w.COMBOTIPO->isEnabled());
            QVERIFY(w.RzCheckList1->isEnabled());
            // The log and the memo show what the run reported.
            QCOMPARE(w.lstArqs->topLevelItemCount(), int(w.run().logArquivos().size()));
            // The memo must match the run's own error list line for line, which gives an empty
            // memo when nothing was reported.
            QCOMPARE(w.Memo1->toPlainText(), w.run().logErros().join('\n'));
            if (c.resultado == Resultado::Sucesso) {
                QCOMPARE(w.lstArqs->topLevelItem(0)->text(0), QString("CAD_A.XML"));
                QCOMPARE(w.lstArqs->topLevelItem(0)->text(2), QString("Descritor"));
                QCOMPARE(w.lstArqs->topLevelItem(0)->data(0, Qt::UserRole).toInt(), int(xml::Gerado));
                // The label keeps the last file handled: CAD_A.XML comes first in the log,
                // CAD_R.XML after it.
                QCOMPARE(w.lblarqatu->text(), QString("CAD_R.XML"));
            }
            if (c.resultado == Resultado::ComErros) {
                const auto rel = w.relatorio_erros();
                QCOMPARE(rel.title, QString("RELATÓRIOS DE ERROS BÁSICOS PARA GERAÇÃO DOS ARQUIVOS ZOVRAN"));
                // One line in the report for the single erro() call made during the run.
                QCOMPARE(rel.table.rowCount(), 1);
                QCOMPARE(rel.headerLines.value(0), QString("PREFEITURA MUNICIPAL DE TESTE"));
            }
        }
    }
};

QTEST_MAIN(TstInicial)
#include "tst_inicial.moc"
