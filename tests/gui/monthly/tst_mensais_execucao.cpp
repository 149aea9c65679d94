// The monthly window during a long run, offscreen: the window keeps answering while the run waits
// for one long statement ("Cancela&r" is answered before the statement ends), it is never
// destroyed under the run (every control of the main window that would close or replace it is
// refused, and a refused close says why), and the main window's function buttons come back on
// every end of a run.
#include "Ambiente.h"
#include "core/data/Aplicacao.h"
#include "support/Municipio.h"
#include "ui/monthly/Umensais.h"
#include "ui/shell/JanelasFuncao.h"
#include "ui/shell/UPrincipalZovran.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace zovran;
using monthly::Pacote;
using Resultado = monthly::MonthlyRun::Resultado;
using zovran::test::Municipio;

namespace {

const char* kExercicio = R"(
INSERT INTO VERSAO (NROSCRIPT) VALUES (8577);
INSERT INTO CADCLI (CGC, MEXER, CLNT1, EMPRESA, CICLO_PPA) VALUES ('12.345.678/0001-90', 2018, 'PREFEITURA MUNICIPAL DE TESTE', 1, 4);
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111110000', 'CAIXA');
)";

void escolhe(ui::Tfrmmensais& w) {
    w.COMBOTIPO->setCurrentIndex(0);
    w.RzMes->setCurrentIndex(2);
    w.marcaPacote(Pacote::Contabil, true);
}

}  // namespace

class TstMensaisExecucao : public QObject {
    Q_OBJECT
private slots:
    void cancelIsAnsweredWhileTheStatementRuns();
    void noControlClosesOrReplacesTheWindowDuringARun();
    void fileLogShowsWholeNames();
    // Last: it ends the application's event loops as the program's signal handling does.
    void aTerminationRequestCancelsTheRun();
};

void TstMensaisExecucao::cancelIsAnsweredWhileTheStatementRuns() {
    Municipio m(test::kCalculoDemoradoSql);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    ui::Tfrmmensais w(m.cn(), m.config());
    w.show();
    escolhe(w);

    // The elapsed-time clock ticks while the run waits for the statement; then "Cancela&r".
    int tiques = 0;
    bool escolhasTravadas = false;
    connect(w.Timer1, &QTimer::timeout, this, [&] {
        if (++tiques != 2) return;
        escolhasTravadas = !w.RzMes->isEnabled() && !w.COMBOTIPO->isEnabled() && w.BtnCancelar->isVisible();
        rec.queueAnswer(true);
        w.BtnCancelar->click();
    });
    QCOMPARE(w.btngerarClick(), Resultado::Cancelado);
    QCOMPARE(tiques, 2);
    QVERIFY(escolhasTravadas);
    QVERIFY(w.evfim->time() >= QTime(0, 0, 1));
    QVERIFY(rec.texts().contains("Cancelar?"));
    QVERIFY(rec.texts().contains("Operação cancelada pelo usuário!"));
    // Nothing of the package or of the bookkeeping is committed.
    QCOMPARE(db::scalar(m.cn(), "SELECT COUNT(*) FROM CONPLA_TCE_MES").toInt(), 0);
    QCOMPARE(db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
    QVERIFY(w.btngerar->isVisible());
    QVERIFY(w.RzMes->isEnabled());
    QVERIFY(!w.emExecucao());
}

void TstMensaisExecucao::noControlClosesOrReplacesTheWindowDuringARun() {
    test::Ambiente amb(kExercicio, "2018", "PERMITE_DESIGN=S\r\n");
    Municipio m(test::kCalculoDemoradoSql);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    ui::registraJanela(QStringLiteral("Tfrmmensais"), [&m](QWidget* parent) -> QWidget* {
        auto* j = new ui::Tfrmmensais(m.cn(), m.config(), parent);
        ui::ligaJanelaPrincipal(j);
        return j;
    });
    ui::TFrmPrincipalZovran p(signon::readHandOffSettings(amb.pastaExe(), amb.pastaExe(), "design", "ZOVRAN"));
    p.show();
    QTRY_VERIFY_WITH_TIMEOUT(p.exibicaoConcluida(), 10000);
    p.BTNMOVIMENTOS->click();
    QPointer<ui::Tfrmmensais> w = qobject_cast<ui::Tfrmmensais*>(p.janelaAberta());
    QVERIFY(w);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    escolhe(*w);

    struct Tentativa {
        const char* nome;
        std::function<void()> faz;
    };
    const std::vector<Tentativa> tentativas{
        {"Fechar", [&] { p.BTNSAIR->click(); }},
        {"the child's close box", [&] { sub->close(); }},
        {"Contas Anuais", [&] { p.SpeedButton4->click(); }},
        {"Abrir Arq. XML", [&] { p.SpeedButton1->click(); }},
        {"Mov. Contabeis", [&] { p.BTNMOVIMENTOS->click(); }},
        {"Config. Iniciais", [&] { p.BTNCONFIG->click(); }},
        {"the main window's close box", [&] { p.close(); }},
    };
    QStringList falhas;
    bool bloqueados = false;
    auto tenta = [&] {
        bloqueados = !p.BTNCONFIG->isEnabled() && !p.BTNPLANEJAMENTO->isEnabled() && !p.BTNMOVIMENTOS->isEnabled();
        for (const auto& t : tentativas) {
            t.faz();
            QCoreApplication::processEvents();
            if (!w || !sub || p.janelaAberta() != w.data() || !p.isVisible()) falhas << t.nome;
        }
        rec.queueAnswer(true);
        if (w) w->BtnCancelar->click();
    };
    connect(w.data(), &ui::Tfrmmensais::execucaoIniciada, this, [&] { QTimer::singleShot(300, this, tenta); });
    QCOMPARE(w->btngerarClick(), Resultado::Cancelado);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(", ")));
    QVERIFY(rec.texts().contains("Aguarde o término da geração."));
    QVERIFY(bloqueados);
    for (QPushButton* b : {p.BTNCONFIG, p.BTNPLANEJAMENTO, p.BTNMOVIMENTOS}) QVERIFY(b->isEnabled());
    QCOMPARE(p.BTNSAIR->text(), QString("Fechar"));

    // A run that fails (the bookkeeping's first statement) gives the buttons back as well.
    m.sqlScript("DROP TRIGGER CONPLA_TCE_MES_DEMORA;");
    bool bloqueadosNaFalha = false;
    w->run().antesDoComando = [&](const QString& sql) {
        if (sql.contains("DESCRITOR")) throw std::runtime_error("falha do banco");
    };
    disconnect(w.data(), &ui::Tfrmmensais::execucaoIniciada, this, nullptr);
    connect(w.data(), &ui::Tfrmmensais::execucaoIniciada, this,
            [&] { bloqueadosNaFalha = !p.BTNMOVIMENTOS->isEnabled(); });
    QCOMPARE(w->btngerarClick(), Resultado::Falha);
    QVERIFY(bloqueadosNaFalha);
    for (QPushButton* b : {p.BTNCONFIG, p.BTNPLANEJAMENTO, p.BTNMOVIMENTOS}) QVERIFY(b->isEnabled());
    w->run().antesDoComando = nullptr;

    // Idle again, the window closes as always.
    p.BTNSAIR->click();
    QVERIFY(!p.janelaAberta());
    QTRY_VERIFY(!w);
}

void TstMensaisExecucao::fileLogShowsWholeNames() {
    Municipio m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    ui::Tfrmmensais w(m.cn(), m.config());
    w.resize(500, 400);
    w.show();
    escolhe(w);
    QCOMPARE(w.btngerarClick(), Resultado::Sucesso);
    const QString nome = "BALANCETE-ISOLADO_2015_03_Março_CONTA-CONTABIL_A.XML";
    QTreeWidgetItem* it = w.lstArqs->topLevelItem(0);
    QVERIFY(it);
    QCOMPARE(it->text(0), nome);
    // The name column is as wide as the whole name (icon and margins besides).
    QVERIFY(w.lstArqs->columnWidth(0) >= QFontMetrics(w.lstArqs->font()).horizontalAdvance(nome));
}

void TstMensaisExecucao::aTerminationRequestCancelsTheRun() {
    // SIGTERM in the program: read from its descriptor in the window's thread, it asks the data
    // module to end, which ends the event loops; the run goes on until it sees the request.
    Municipio m(test::kCalculoDemoradoSql);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    data::limpaTermino();
    data::setTerminoHandler([](int status) { QCoreApplication::exit(status); });
    ui::Tfrmmensais w(m.cn(), m.config());
    w.show();
    escolhe(w);
    connect(&w, &ui::Tfrmmensais::execucaoIniciada, this,
            [] { QTimer::singleShot(300, [] { data::pedeTermino(143); }); });
    const Resultado r = w.btngerarClick();
    data::setTerminoHandler(nullptr);
    data::limpaTermino();
    QCOMPARE(r, Resultado::Cancelado);
    QVERIFY(!rec.texts().contains("Cancelar?"));
    QCOMPARE(db::scalar(m.cn(), "SELECT COUNT(*) FROM CONPLA_TCE_MES").toInt(), 0);
    QCOMPARE(db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR").toInt(), 0);
}

QTEST_MAIN(TstMensaisExecucao)
#include "tst_mensais_execucao.moc"
