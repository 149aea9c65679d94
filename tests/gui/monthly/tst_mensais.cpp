// The monthly window's handlers and a run to its three outcomes, offscreen, over the fixture
// municipality's database; a run with nothing ticked refused, the clock stopped before the final box.
#include "support/Municipio.h"
#include "ui/monthly/Umensais.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace zovran;
using monthly::Pacote;
using zovran::test::Municipio;

namespace {
// Stands in for a generator still to come: writes nothing and says why.
class PacoteVazio : public monthly::PacoteMensal {
public:
    explicit PacoteVazio(Pacote p) : p_(p) {}
    Pacote pacote() const override { return p_; }
    QStringList gera(monthly::MonthlyRun& run) override {
        run.erro("sem arquivo");
        return {};
    }

private:
    Pacote p_;
};

// The contas-correntes package as the run hands it over: keeps the part boxes it was given.
class PacotePartes : public monthly::PacoteMensal {
public:
    explicit PacotePartes(std::array<bool, 7>& partes) : partes_(partes) {}
    Pacote pacote() const override { return Pacote::Correntes; }
    QStringList gera(monthly::MonthlyRun& run) override {
        partes_ = run.partesContasCorrentes;
        return {};
    }

private:
    std::array<bool, 7>& partes_;
};

// Records the boxes, and what the window shows at the moment each is shown.
class CaixasNoMomento : public msg::RecordingSink {
public:
    std::function<void(const QString& texto)> aoMostrar;
    void show(const QString& caption, msg::Icon icon, const QString& text) override {
        if (aoMostrar) aoMostrar(text);
        RecordingSink::show(caption, icon, text);
    }
};

// Opens the elapsed-time field's pop-up menu and picks its item "Criar xml parcialmente"; false
// when the menu did not hold the item.
bool criaXmlParcialmente(ui::Tfrmmensais& w) {
    bool achou = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Criar xml parcialmente")) {
                achou = true;
                a->trigger();
            }
        menu->close();
    });
    emit w.evfim->customContextMenuRequested(QPoint(1, 1));
    return achou;
}
}  // namespace

class TstMensais : public QObject {
    Q_OBJECT

    std::unique_ptr<Municipio> m;
    std::unique_ptr<msg::RecordingSink> rec;
    std::unique_ptr<msg::ScopedSink> guard;
    std::unique_ptr<ui::Tfrmmensais> w;

    void abre(const QString& sql = {}) {
        fecha();
        m = std::make_unique<Municipio>(sql);
        rec = std::make_unique<msg::RecordingSink>();
        guard = std::make_unique<msg::ScopedSink>(*rec);
        w = std::make_unique<ui::Tfrmmensais>(m->cn(), m->config());
        w->show();
    }

    void fecha() {
        w.reset();
        guard.reset();
        rec.reset();
        m.reset();
    }

private slots:
    void cleanup() { fecha(); }

    void onlyOfferedPackagesAreListed() {
        abre();
        QVERIFY(!w->pacoteItem(Pacote::Contabil)->isHidden());
        QVERIFY(w->pacoteItem(Pacote::Correntes)->isHidden());
        QVERIFY(w->pacoteItem(Pacote::Cadastros)->isHidden());
        QVERIFY(w->DIR->text().contains(m->pastaXml()));
    }

    void tickingBeforeTheTypeIsRefused() {
        abre();
        w->marcaPacote(Pacote::Contabil, true);
        QVERIFY(!w->pacoteMarcado(Pacote::Contabil));
        QCOMPARE(rec->texts().last(), QString("Informe primeiramente o Tipo de Pacote a ser gerado!!!"));
    }

    void isolatedTypePreselectsTheClientEntity() {
        abre();
        w->COMBOTIPO->setCurrentIndex(0);
        QVERIFY(w->PnEntidade->isVisible());  // two reporting entities
        QCOMPARE(w->editempresa->text(), QString("1"));
        QCOMPARE(w->run().estado().ENTIDADE_SELECIONADA, QString("1"));
        QCOMPARE(w->NENTIDADE->text(), QString("1 PREFEITURA MUNICIPAL"));
        // The name shows once: beside the code, not again in the entity's own line.
        QCOMPARE(w->labelempresa->text(), QString("PREFEITURA MUNICIPAL"));
        QVERIFY(!w->pnlNENTIDADE->isVisible());

        // The chamber typed: chosen. A code that does not report: cleared and the search opens.
        w->editempresa->setText("2");
        w->editempresaExit();
        QCOMPARE(w->run().estado().ENTIDADE_SELECIONADA, QString("2"));
        QCOMPARE(w->NENTIDADE->text(), QString("2 CAMARA MUNICIPAL"));
        QCOMPARE(w->labelempresa->text(), QString("CAMARA MUNICIPAL"));
        QVERIFY(!w->pnlNENTIDADE->isVisible());
        int pesquisas = 0;
        w->pesquisaEmpresa = [&] {
            ++pesquisas;
            return QString();
        };
        w->editempresa->setText("9");
        w->editempresaExit();
        QCOMPARE(pesquisas, 1);
        QVERIFY(w->run().estado().ENTIDADE_SELECIONADA.isEmpty());
        QVERIFY(w->labelempresa->text().isEmpty());
    }

    void jointTypeUsesTheClientEntityAndTheOthersResend() {
        abre();
        w->COMBOTIPO->setCurrentIndex(1);
        QCOMPARE(w->run().estado().ENTIDADE_SELECIONADA, QString("1"));
        QVERIFY(w->run().estado().TIPO_CONJUNTO);
        QVERIFY(!w->PnEntidade->isVisible());
        QVERIFY(w->pnlNENTIDADE->isVisible());
        QVERIFY(!(w->pacoteItem(Pacote::Cadastros)->flags() & Qt::ItemIsEnabled));
        QVERIFY(w->pbtnreenvio->isVisible());
        QCOMPARE(w->pbtnreenvio->property("Tag").toInt(), 3);
        bool outras = false;
        w->abreReenvioEntidade = [&] { outras = true; };
        w->pbtnreenvio->click();
        QVERIFY(outras);
    }

    // "Carrega XML Entidades" goes with the joint type: it opens the incorporation window (free
    // mode) for the other entities' files; the isolated type hides it; a run disables it.
    void jointTypeOffersTheOtherEntitiesFiles() {
        abre();
        QVERIFY(!w->RzBitBtn2->isVisible());
        QCOMPARE(w->RzBitBtn2->text(), QStringLiteral("Carrega XML Entidades"));
        w->COMBOTIPO->setCurrentIndex(1);
        QVERIFY(w->RzBitBtn2->isVisible() && w->RzBitBtn2->isEnabled());
        int aberturas = 0;
        w->abreCarregaXml = [&] { ++aberturas; };
        w->RzBitBtn2->click();
        QCOMPARE(aberturas, 1);
        w->COMBOTIPO->setCurrentIndex(0);
        QVERIFY(!w->RzBitBtn2->isVisible());
        w->COMBOTIPO->setCurrentIndex(1);
        QVERIFY(w->RzBitBtn2->isVisible());
        // During a run the button is disabled with the window's other choices.
        bool desabilitado = false;
        w->oferecePacote(std::make_unique<PacoteVazio>(Pacote::Correntes));
        connect(w.get(), &ui::Tfrmmensais::execucaoIniciada, this, [&] { desabilitado = !w->RzBitBtn2->isEnabled(); });
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Correntes, true);
        w->btngerarClick();
        QVERIFY(desabilitado);
        QVERIFY(w->RzBitBtn2->isEnabled());
    }

    void month14TicksBothPackagesTogether() {
        abre();
        w->oferecePacote(std::make_unique<PacoteVazio>(Pacote::Correntes));
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(13);
        w->marcaPacote(Pacote::Contabil, true);
        QVERIFY(w->pacoteMarcado(Pacote::Correntes));
        w->marcaPacote(Pacote::Correntes, false);
        QVERIFY(!w->pacoteMarcado(Pacote::Contabil));
        // Month 13 after the isolated type keeps the reconciliation and fund packages off.
        w->RzMes->setCurrentIndex(12);
        QVERIFY(!(w->pacoteItem(Pacote::Conciliacao)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(w->pacoteItem(Pacote::Fundos)->flags() & Qt::ItemIsEnabled));
    }

    void partBoxesShowOnThePopupAndReachTheRun() {
        abre();
        const std::array<QCheckBox*, 7> caixas{w->check1, w->Check2, w->Check3, w->Check4,
                                               w->Check5, w->Check6, w->Check7};
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(caixas[size_t(k)]->text(), QStringLiteral("Parte %1").arg(k + 1));
            QVERIFY(caixas[size_t(k)]->isChecked());
        }
        QVERIFY(!w->panelParte->isVisible());
        QVERIFY(criaXmlParcialmente(*w));
        QVERIFY(w->panelParte->isVisible());
        QVERIFY(criaXmlParcialmente(*w));
        QVERIFY(!w->panelParte->isVisible());

        // Untouched: every part; only "Parte 3" left ticked: that part alone.
        std::array<bool, 7> partes{};
        w->oferecePacote(std::make_unique<PacotePartes>(partes));
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Correntes, true);
        w->btngerarClick();
        QCOMPARE(partes, (std::array<bool, 7>{true, true, true, true, true, true, true}));
        QVERIFY(criaXmlParcialmente(*w));
        for (QCheckBox* c : caixas) c->setChecked(c == w->Check3);
        w->btngerarClick();
        QCOMPARE(partes, (std::array<bool, 7>{false, false, true, false, false, false, false}));
    }

    // Month 14 clears the ticks after a run: "&Gerar Arquivos" is then refused before anything is
    // done, with no file, no success box and the previous run's file no longer named.
    void nothingTickedIsRefusedBeforeTheRun() {
        abre();
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Contabil, true);
        QCOMPARE(w->btngerarClick(), monthly::MonthlyRun::Resultado::Sucesso);
        QVERIFY(!w->lblarqatu->text().isEmpty());
        const QStringList antes = QDir(m->pastaXml()).entryList(QDir::Files);
        QVERIFY(!antes.isEmpty());
        w->RzMes->setCurrentIndex(13);
        QVERIFY(!w->pacoteMarcado(Pacote::Contabil));
        rec->clear();
        QCOMPARE(w->btngerarClick(), monthly::MonthlyRun::Resultado::Recusado);
        QCOMPARE(rec->texts(), QStringList{"Marque pelo menos um pacote a ser gerado!"});
        QCOMPARE(rec->messages().front().icon, msg::Icon::Warning);
        QCOMPARE(rec->messages().front().caption, QString("Atenção"));
        QCOMPARE(QDir(m->pastaXml()).entryList(QDir::Files), antes);
        QCOMPARE(db::scalar(m->cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 1);
        QVERIFY(w->lblarqatu->text().isEmpty());
        QVERIFY(w->btngerar->isVisible());
    }

    // The elapsed-time clock counts the run, not the time its final box waits for the user.
    void theClockStopsBeforeTheFinalBox() {
        abre();
        CaixasNoMomento caixas;
        msg::ScopedSink guarda(caixas);
        bool relogioNaCaixa = true;
        caixas.aoMostrar = [&](const QString& texto) {
            if (texto == "Arquivos gerados com sucesso!") relogioNaCaixa = w->Timer1->isActive();
        };
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Contabil, true);
        QCOMPARE(w->btngerarClick(), monthly::MonthlyRun::Resultado::Sucesso);
        QVERIFY(caixas.texts().contains("Arquivos gerados com sucesso!"));
        QVERIFY(!relogioNaCaixa);
    }

    void runToItsThreeOutcomes() {
        // Clean: recorded, the file log in front, the run button back.
        abre();
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Contabil, true);
        QCOMPARE(w->btngerarClick(), monthly::MonthlyRun::Resultado::Sucesso);
        QCOMPARE(db::scalar(m->cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 1);
        QCOMPARE(w->RzPageControl1->currentIndex(), 0);
        QCOMPARE(w->lstArqs->topLevelItemCount(), 2);
        QVERIFY(w->btngerar->isVisible());
        QVERIFY(!w->BtnCancelar->isVisible());

        // With errors: "Log Erros" in front with the lines, nothing recorded; its report is a file.
        abre(
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 1, '2015-01-01', "
            "'111110102', 1, 5, 0);");
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Contabil, true);
        QCOMPARE(w->btngerarClick(), monthly::MonthlyRun::Resultado::ComErros);
        QCOMPARE(w->RzPageControl1->currentIndex(), 1);
        QVERIFY(w->Memo1->toPlainText().contains("O total do Saldo inicial"));
        QCOMPARE(db::scalar(m->cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
        const auto rel = w->relatorio_erros();
        QCOMPARE(rel.title, QString("RELATÓRIOS DE ERROS BÁSICOS PARA GERAÇÃO DOS ARQUIVOS ZOVRAN"));
        QCOMPARE(rel.titleNotes, QStringList{"MÊS DE REFERÊNCIA: Março/2015"});
        QCOMPARE(rel.headerLines.value(0), QString("PREFEITURA MUNICIPAL DE TESTE"));
        QCOMPARE(rel.table.rowCount(), int(w->run().logErros().size()));
        QVERIFY(rel.table.text(0, "LINHA").contains("O total do Saldo inicial"));
        const QString pdf = m->pasta.path() + "/erros.pdf";
        QVERIFY(report::writePdf(rel, pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Cancelled: "Cancela&r" pressed once the run started.
        abre();
        w->COMBOTIPO->setCurrentIndex(0);
        w->RzMes->setCurrentIndex(2);
        w->marcaPacote(Pacote::Contabil, true);
        bool iniciou = false;
        connect(w.get(), &ui::Tfrmmensais::execucaoIniciada, this, [&] {
            iniciou = true;
            QTimer::singleShot(0, w->BtnCancelar, &QPushButton::click);
        });
        rec->queueAnswer(true);
        const auto r = w->btngerarClick();
        QVERIFY(iniciou);
        QCOMPARE(r, monthly::MonthlyRun::Resultado::Cancelado);
        QVERIFY(rec->texts().contains("Operação cancelada pelo usuário!"));
        QCOMPARE(db::scalar(m->cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
        QCOMPARE(w->run().cancelFlag, 0);
        QVERIFY(w->btngerar->isVisible());
    }
};

QTEST_MAIN(TstMensais)
#include "tst_mensais.moc"
