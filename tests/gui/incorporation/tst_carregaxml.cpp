// The incorporation window offscreen over an installation's data module: its modes, the
// Inserir / Excluir / Cancelar cycle, the entity check, the loaded-months panel, the file button,
// a load confirmed through the run, a failed one, the previous-year opener called from a run's
// thread, and the monthly window's "Carrega XML Entidades" over a generated installation, whose
// joint month then runs on the files it loaded.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <thread>

#include "Ambiente.h"
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/monthly/ContaCorrente.h"
#include "core/xml/GravaXml.h"
#include "platform/messages/MessageSink.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"
#include "ui/incorporation/UCarregaXMLEntidade.h"
#include "ui/monthly/Umensais.h"
#include "ui/shell/LocalizaEmpresa.h"
#include "ui/xml/UAguarde.h"

using namespace zovran;
using zovran::ui::TFrmCarregaXML;

namespace {

// The city hall (entity 1), the chamber (2, produces its own files) and an autarchy (3); entity 1's
// contas-correntes rows of the year before MEXER hold months 01, 02 and 14; rows of other
// exercises, entities and kinds that the panel must not show.
QString municipio(int mexer) {
    const QString anterior = QString::number(mexer - 1);
    const QString atual = QString::number(mexer);
    return QStringLiteral(
               "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA, CONSIDERA_ANOANT) VALUES ('12345678000190', %1, "
               "'SP', 'MUNICIPIO', 1, 'S');\n"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA', '1', "
               "100, 'S');\n"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (2, 'CAMARA', '2', 101, "
               "'S');\n"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'AUTARQUIA', '3', 102, "
               "NULL);\n"
               "INSERT INTO DESCRITOR VALUES ('%2', '01', '1', 'CORRENTE');\n"
               "INSERT INTO DESCRITOR VALUES ('%2', '02', '1', 'CORRENTE');\n"
               "INSERT INTO DESCRITOR VALUES ('%2', '14', '1', 'CORRENTE');\n"
               "INSERT INTO DESCRITOR VALUES ('%2', '05', '1', 'CONTABIL');\n"
               "INSERT INTO DESCRITOR VALUES ('%2', '06', '2', 'CORRENTE');\n"
               "INSERT INTO DESCRITOR VALUES ('%3', '03', '1', 'CORRENTE');\n"
               "INSERT INTO DESCRITOR VALUES ('%3', '04', '2', 'CADASTRO');\n")
        .arg(mexer)
        .arg(anterior, atual);
}

// An installation of the municipality of exercise mexer, its boxes recorded.
struct Cena {
    explicit Cena(int mexer) : amb(municipio(mexer), QString::number(mexer)) {}
    test::Ambiente amb;
    msg::RecordingSink caixas;
    msg::ScopedSink guarda{caixas};
};

bool mostra(TFrmCarregaXML& w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// The glyphs showing the loaded picture, as month codes.
QStringList carregados(const TFrmCarregaXML& w) {
    QStringList m;
    for (const QToolButton* g : w.Mes)
        if (TFrmCarregaXML::imagemDe(g) == 2) m << g->text();
    return m;
}

bool todosDefinidos(const TFrmCarregaXML& w) {
    for (const QToolButton* g : w.Mes)
        if (TFrmCarregaXML::imagemDe(g) == 0) return false;
    return true;
}

// Runs acao when the next modal window shows (a pick list, the window itself).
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

// The kind, month and entity chosen, and the entity edit left.
void escolhe(TFrmCarregaXML& w, int tipo, int mes, const QString& entidade) {
    w.ArqRef->setCurrentIndex(tipo);
    w.MesRef->setCurrentIndex(mes);
    w.EdtEntidade->setText(entidade);
    w.EdtEntidadeExit();
}

// The names a pick list offers.
QStringList oferecidas(ui::TFrmPesquisaEmpresa& lista) {
    QStringList nomes;
    for (lista.cdsLocEmpresa.first(); !lista.cdsLocEmpresa.eof(); lista.cdsLocEmpresa.next())
        nomes << lista.cdsLocEmpresa.field("NOME").toString().trimmed();
    return nomes;
}

void gravaZovranIni(const test::Ambiente& amb) {
    test::gravaTexto(QDir(amb.pastaExe()).filePath("ZOVRAN.INI"),
                     "[PATH]\r\nXSDOFICIAL=" + test::fixturePath("xsd").toUtf8() + "\r\n");
}

}  // namespace

class TstCarregaXml : public QObject {
    Q_OBJECT
private slots:
    void previousYearMode_data();
    void previousYearMode();
    void registersOnlyFixesTheKindForInserirOnly();
    void cancelarReturnsToIdleThenCloses();
    void entityTypedAndLookedUp();
    void fileButtonShowsTheFilesFirstMegabyte();
    void confirmarLoadsThroughTheRun();
    void theEntityFieldTakesDigitsAndTheStripReadsTheCodeAsANumber();
    void aFailedLoadHidesTheStrip();
    void previousYearOpenerFromARunThread();
    void fromTheMonthlyWindowTheJointMonthRunsOnTheLoadedFiles();
};

void TstCarregaXml::previousYearMode_data() {
    QTest::addColumn<int>("mexer");
    QTest::addColumn<bool>("mesFixo");
    QTest::newRow("2016: the final closing") << 2016 << true;
    QTest::newRow("2009: any month") << 2009 << false;
}

void TstCarregaXml::previousYearMode() {
    QFETCH(int, mexer);
    QFETCH(bool, mesFixo);
    Cena cena(mexer);
    TFrmCarregaXML w;
    w.Tag = 2;
    w.XMLANTERIOR = true;
    QVERIFY(mostra(w));
    QCOMPARE(w.windowTitle(), QString("Carregar XML das Entidades"));
    QCOMPARE(w.PnTitulo->text(), QString::fromUtf8("   Carregar XML do exercício anterior"));
    QVERIFY(!w.BtnExcluir->isVisible());
    QCOMPARE(w.BtnCancel->text(), QString("Cancela&r"));
    QVERIFY(w.BtnOk->isEnabled());
    QVERIFY(!w.EdtEntidade->isEnabled());

    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    QCOMPARE(w.OPERACAO, QString("I"));
    QCOMPARE(w.ArqRef->currentText(), QString("CONTAS CORRENTES"));
    QVERIFY(!w.ArqRef->isEnabled());
    QVERIFY(!w.BtnIncluir->isEnabled());
    QVERIFY(w.EdtEntidade->isEnabled() && w.btnlocal->isEnabled() && w.BtnOk->isEnabled());
    QCOMPARE(w.MesRef->isEnabled(), !mesFixo);
    QCOMPARE(w.MesRef->currentIndex(), mesFixo ? 13 : -1);

    // The city hall typed: no warning; without a month the panel stays hidden.
    w.EdtEntidade->setText("1");
    w.EdtEntidadeExit();
    QCOMPARE(w.LblEntidade->text(), QString("PREFEITURA"));
    QVERIFY(cena.caixas.messages().empty());
    if (!mesFixo) {
        QVERIFY(w.PMeses->isHidden());
        w.MesRef->setCurrentIndex(2);
        w.MesRefChange();
    }
    QVERIFY(!w.PMeses->isHidden());
    QCOMPARE(w.LBL->text(), QString::fromUtf8("Meses Carregados (Conta-Corrente)"));
    QVERIFY(todosDefinidos(w));
    QCOMPARE(carregados(w), (QStringList{"01", "02", "14"}));
}

void TstCarregaXml::registersOnlyFixesTheKindForInserirOnly() {
    Cena cena(2016);
    TFrmCarregaXML w;
    w.CADASTRO = "S";
    QVERIFY(mostra(w));
    QCOMPARE(w.PnTitulo->text(), QString("   Carregar XML das Entidades (exceto Prefeitura)"));
    QVERIFY(w.BtnExcluir->isVisible());

    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    QCOMPARE(w.ArqRef->currentIndex(), 0);
    QCOMPARE(w.ArqRef->currentText(), QString::fromUtf8("CADASTROS CONTÁBEIS"));
    QVERIFY(!w.ArqRef->isEnabled());
    QVERIFY(w.MesRef->isEnabled());  // mode 0: the month stays free

    QTest::mouseClick(w.BtnCancel, Qt::LeftButton);
    QTest::mouseClick(w.BtnExcluir, Qt::LeftButton);
    QCOMPARE(w.OPERACAO, QString("E"));
    QVERIFY(w.ArqRef->isEnabled());
    QCOMPARE(w.ArqRef->currentIndex(), -1);
    QVERIFY(!w.EdtLocal->isEnabled() && !w.btnlocal->isEnabled());
    QVERIFY(w.EdtEntidade->isEnabled() && w.BtnOk->isEnabled());

    // Mode 0 shows the months of the database's own exercise.
    escolhe(w, 2, 0, "2");
    QCOMPARE(w.LblEntidade->text(), QString("CAMARA"));
    QCOMPARE(carregados(w), QStringList());
    w.ArqRef->setCurrentIndex(0);
    w.ArqRefChange();
    QCOMPARE(w.LBL->text(), QString("Meses Carregados (Cadastros)"));
    QCOMPARE(carregados(w), QStringList{"04"});
}

void TstCarregaXml::cancelarReturnsToIdleThenCloses() {
    Cena cena(2016);
    {
        // Right after opening, Cancelar closes.
        TFrmCarregaXML w;
        QVERIFY(mostra(w));
        QTest::mouseClick(w.BtnCancel, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    TFrmCarregaXML w;
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    escolhe(w, 2, 0, "2");
    QVERIFY(!w.PMeses->isHidden());
    w.EdtLocal->setText("/tmp/entidade.xml");
    w.MemoXml->setPlainText("<x/>");

    QTest::mouseClick(w.BtnCancel, Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(w.BtnCancel->text(), QString("Fecha&r"));
    QVERIFY(w.PMeses->isHidden());
    QVERIFY(w.EdtEntidade->text().isEmpty() && w.LblEntidade->text().isEmpty());
    QVERIFY(w.EdtLocal->text().isEmpty() && w.MemoXml->toPlainText().isEmpty());
    QCOMPARE(w.ArqRef->currentIndex(), -1);
    QCOMPARE(w.MesRef->currentIndex(), -1);
    for (QWidget* c : std::initializer_list<QWidget*>{w.MesRef, w.ArqRef, w.EdtLocal, w.EdtEntidade, w.LocEmpresa,
                                                      w.btnlocal, w.BtnOk})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(w.BtnIncluir->isEnabled() && w.BtnExcluir->isEnabled());

    QTest::mouseClick(w.BtnCancel, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TstCarregaXml::entityTypedAndLookedUp() {
    Cena cena(2016);
    {
        // Mode 2: an entity that produces its own files is accepted after the warning.
        TFrmCarregaXML w;
        w.Tag = 2;
        w.XMLANTERIOR = true;
        QVERIFY(mostra(w));
        QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
        w.EdtEntidade->setText("2");
        w.EdtEntidadeExit();
        QCOMPARE(cena.caixas.texts(),
                 QStringList{QString::fromUtf8("É necessário carregar somente as entidades que prestam contas por "
                                               "esta instituição!")});
        QCOMPARE(cena.caixas.messages().front().caption, QString::fromUtf8("Atenção"));
        QCOMPARE(cena.caixas.messages().front().icon, msg::Icon::Warning);
        QCOMPARE(w.LblEntidade->text(), QString("CAMARA"));
        QCOMPARE(carregados(w), QStringList{"06"});  // its own row of 2015

        // The autarchy does not produce its files: not offered, the pick list of the mode opens.
        cena.caixas.clear();
        QStringList nomes;
        quandoModal([&](QWidget* m) {
            auto* lista = qobject_cast<ui::TFrmPesquisaEmpresa*>(m);
            if (!lista) return;
            nomes = oferecidas(*lista);
            lista->reject();
        });
        w.EdtEntidade->setText("3");
        w.EdtEntidadeExit();
        QCOMPARE(nomes, (QStringList{"CAMARA", "PREFEITURA"}));
        QCOMPARE(w.EdtEntidade->text(), QString("3"));  // cancelled: the typed text stays
        QVERIFY(w.LblEntidade->text().isEmpty());
        QVERIFY(cena.caixas.messages().empty());
    }
    // Mode 0: the city hall's own code is not offered; the entity picked in the list is kept.
    TFrmCarregaXML w;
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    w.ArqRef->setCurrentIndex(2);
    w.MesRef->setCurrentIndex(0);
    QStringList nomes;
    quandoModal([&](QWidget* m) {
        auto* lista = qobject_cast<ui::TFrmPesquisaEmpresa*>(m);
        if (!lista) return;
        nomes = oferecidas(*lista);
        lista->Grade->setCurrentCell(1, 0);  // CAMARA
        lista->accept();
    });
    w.EdtEntidade->setText("1");
    w.EdtEntidadeExit();
    QCOMPARE(nomes, (QStringList{"AUTARQUIA", "CAMARA"}));
    QCOMPARE(w.EdtEntidade->text(), QString("2"));
    QCOMPARE(w.LblEntidade->text(), QString("CAMARA"));
    QVERIFY(cena.caixas.messages().empty());
    // The panel follows the picked entity: the chamber's contas-correntes row is of 2015, not of
    // the database's exercise.
    QVERIFY(!w.PMeses->isHidden());
    QCOMPARE(carregados(w), QStringList());
}

void TstCarregaXml::fileButtonShowsTheFilesFirstMegabyte() {
    Cena cena(2016);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("Entidade.xml");
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Raiz>\xC7\xC3O";
    bytes += QByteArray(2 * 1024 * 1024, 'x');
    bytes += "</Raiz>\r\n";
    test::gravaTexto(arquivo, bytes);
    TFrmCarregaXML w;
    w.escolheArquivo = [&] { return arquivo; };
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    QTest::mouseClick(w.btnlocal, Qt::LeftButton);
    QCOMPARE(w.EdtLocal->text(), arquivo);
    const QString texto = w.MemoXml->toPlainText();
    QVERIFY(texto.startsWith("<?xml"));
    QVERIFY(texto.contains(QString::fromUtf8("<Raiz>ÇÃO")));
    QVERIFY(texto.size() <= 1024 * 1024 && texto.size() > 1024 * 1024 - 4);
    QVERIFY(!texto.contains("</Raiz>"));
    // Cancelled: nothing changes.
    w.escolheArquivo = [] { return QString(); };
    QTest::mouseClick(w.btnlocal, Qt::LeftButton);
    QCOMPARE(w.EdtLocal->text(), arquivo);
}

void TstCarregaXml::confirmarLoadsThroughTheRun() {
    // Entity 2's contas-correntes file of March 2015, loaded through the window and its run.
    test::Ambiente amb(
        QStringLiteral("INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA) VALUES ('12345678000190', 2015, 'SP', "
                       "'MUNICIPIO', 1);\n"
                       "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (1, 'PREFEITURA', '1', 100);\n"
                       "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (2, 'CAMARA', '2', 101);\n"),
        "2015");
    gravaZovranIni(amb);
    const QString arquivo = QStringLiteral(ZOVRAN_SOURCE_DIR "/tests/golden/contascorrentes/expected/completo-03.xml");
    msg::RecordingSink caixas{std::deque<bool>{true}};
    msg::ScopedSink guarda(caixas);
    TFrmCarregaXML w;
    w.escolheArquivo = [&] { return arquivo; };
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    escolhe(w, 2, 2, "2");
    QCOMPARE(carregados(w), QStringList());
    QTest::mouseClick(w.btnlocal, Qt::LeftButton);
    QTest::mouseClick(w.BtnOk, Qt::LeftButton);
    QVERIFY2(caixas.texts().contains("Registros do XML Gravados com Sucesso!!!"),
             qPrintable(caixas.texts().join('\n')));
    QVERIFY(ui::FrmAguarde == nullptr);  // the wait window went with the run
    QCOMPARE(w.BtnCancel->text(), QString("Fecha&r"));
    QVERIFY(w.BtnIncluir->isEnabled() && !w.BtnOk->isEnabled());
    QVERIFY(w.EdtEntidade->text().isEmpty() && w.MemoXml->toPlainText().isEmpty());
    QVERIFY(w.PMeses->isHidden());
    QCOMPARE(db::scalar(amb.base(),
                        "SELECT COUNT(*) FROM DESCRITOR WHERE EXERC = '2015' AND MES = '03' AND "
                        "ENTIDADE_TULK = '2' AND TIPO = 'CORRENTE'")
                 .toInt(),
             1);
    QVERIFY(db::scalar(amb.base(), "SELECT COUNT(*) FROM QVL_CCR_FORNECEDOR WHERE ENTIDADE_TULK = 2").toInt() > 0);

    // The panel now shows the month loaded.
    QTest::mouseClick(w.BtnExcluir, Qt::LeftButton);
    escolhe(w, 2, 2, "2");
    QCOMPARE(carregados(w), QStringList{"03"});
}

void TstCarregaXml::theEntityFieldTakesDigitsAndTheStripReadsTheCodeAsANumber() {
    Cena cena(2016);
    // A code the window does not find opens the pick list: closed at once.
    QTimer fechaListas;
    fechaListas.setInterval(20);
    connect(&fechaListas, &QTimer::timeout, [] {
        if (auto* lista = qobject_cast<ui::TFrmPesquisaEmpresa*>(QApplication::activeModalWidget())) lista->reject();
    });
    fechaListas.start();
    TFrmCarregaXML w;
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnExcluir, Qt::LeftButton);
    w.ArqRef->setCurrentIndex(0);
    w.MesRef->setCurrentIndex(0);
    w.EdtEntidade->setFocus();
    QTest::keyClicks(w.EdtEntidade, QStringLiteral("0a-2 "));
    w.EdtEntidade->clearFocus();
    QCOMPARE(w.EdtEntidade->text(), QStringLiteral("02"));
    w.EdtEntidadeExit();
    QCOMPARE(w.LblEntidade->text(), QString("CAMARA"));
    QVERIFY(!w.PMeses->isHidden());
    QCOMPARE(carregados(w), QStringList{"04"});  // entity 2's registers of 2016
}

void TstCarregaXml::aFailedLoadHidesTheStrip() {
    test::Ambiente amb(
        QStringLiteral("INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA) VALUES ('12345678000190', 2015, 'SP', "
                       "'MUNICIPIO', 1);\n"
                       "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (1, 'PREFEITURA', '1', 100);\n"
                       "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (2, 'CAMARA', '2', 101);\n"
                       "INSERT INTO DESCRITOR VALUES ('2015', '02', '2', 'CORRENTE');\n"),
        "2015");
    gravaZovranIni(amb);
    // A source of funds too long for its column: the database refuses that row.
    QByteArray b = test::leArquivo(test::golden("contascorrentes/expected/completo-03.xml"));
    const qsizetype i = b.indexOf("<FonteRecursos>01</FonteRecursos>");
    QVERIFY(i > 0);
    b.replace(i, 33, "<FonteRecursos>12345</FonteRecursos>");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("entidade-03.xml");
    test::gravaTexto(arquivo, b);
    msg::RecordingSink caixas{std::deque<bool>{true}};
    msg::ScopedSink guarda(caixas);
    TFrmCarregaXML w;
    w.escolheArquivo = [&] { return arquivo; };
    QVERIFY(mostra(w));
    QTest::mouseClick(w.BtnIncluir, Qt::LeftButton);
    escolhe(w, 2, 2, "2");
    QVERIFY(!w.PMeses->isHidden());
    QCOMPARE(carregados(w), QStringList{"02"});
    QTest::mouseClick(w.btnlocal, Qt::LeftButton);
    QTest::mouseClick(w.BtnOk, Qt::LeftButton);
    QVERIFY2(caixas.texts().contains("Erro ao Gravar os Registros do XML!!!"), qPrintable(caixas.texts().join('\n')));
    QVERIFY(w.PMeses->isHidden());
    // Still armed: the user may pick another file.
    QCOMPARE(w.OPERACAO, QString("I"));
    QVERIFY(w.BtnOk->isEnabled());
}

void TstCarregaXml::previousYearOpenerFromARunThread() {
    Cena cena(2016);
    QWidget janela;
    janela.show();
    const std::function<void()> abre = ui::abreCarregaXmlAnteriorDe(&janela);
    int tag = -1;
    bool anterior = false;
    bool dentro = false;
    QString titulo;
    quandoModal([&](QWidget* m) {
        if (m != ui::FrmCarregaXML) return;
        tag = ui::FrmCarregaXML->Tag;
        anterior = ui::FrmCarregaXML->XMLANTERIOR;
        dentro = ui::FrmCarregaXML->dentroDaExecucao;
        titulo = ui::FrmCarregaXML->PnTitulo->text();
        ui::FrmCarregaXML->BtnCancel->click();
    });
    std::atomic<bool> pronto{false};
    std::thread run([&] {
        abre();
        pronto = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(pronto.load(), 10000);
    run.join();
    QCOMPARE(tag, 2);
    QVERIFY(anterior);
    QVERIFY(dentro);  // the run's own lock covers the load
    QCOMPARE(titulo, QString::fromUtf8("   Carregar XML do exercício anterior"));
    QVERIFY(ui::FrmCarregaXML == nullptr);
}

namespace {

using test::SaidaCli;

SaidaCli roda(const QString& programa, const QStringList& args) {
    return test::executaPrograma(programa, args, 300000);
}

// A generated installation of 2015 with two entities (the chamber is 2), in a folder of its own;
// incorporada: the chamber reports through the city hall's loads of its files.
QString instalacao(const QString& pasta, bool incorporada) {
    QStringList args{"--out", pasta, "--year", "2015", "--seed", "3", "--entities", "2", "--scale", "1", "--xsd"};
    if (incorporada)
        args << "--incorporated"
             << "2";
    const SaidaCli g = roda(QStringLiteral(ZOVRAN_DATAGEN), args);
    return g.status == 0 ? pasta : QString();
}

// One monthly run of zovran-cli that ends with its one file.
QString mensal(const QString& raiz, const QStringList& args, const QString& respostas = {}) {
    const SaidaCli s =
        roda(QStringLiteral(ZOVRAN_CLI_PATH),
             QStringList{"--config", raiz, "--answers", respostas, "monthly", "--date", "2015-04-10"} + args);
    return s.status == 0 && s.arquivos().size() == 1 ? s.arquivos().first() : QString();
}

}  // namespace

void TstCarregaXml::fromTheMonthlyWindowTheJointMonthRunsOnTheLoadedFiles() {
    // Installation A: the chamber produces its own files. Installation B: it is incorporated, and
    // the city hall has its contas correntes of January and February loaded and joint already.
    QTemporaryDir tmp;
    const QString a = instalacao(tmp.filePath("A"), false);
    const QString b = instalacao(tmp.filePath("B"), true);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const QString balancete =
        mensal(a, {"--month", "3", "--type", "isolado", "--entity", "2", "--packages", "contabil"});
    QVERIFY(!balancete.isEmpty());
    QStringList correntes;
    for (const char* mes : {"1", "2", "3"}) {
        correntes << mensal(a, {"--month", mes, "--type", "isolado", "--entity", "2", "--packages", "correntes"});
        QVERIFY2(!correntes.last().isEmpty(), mes);
    }
    for (int mes = 1; mes <= 2; ++mes) {
        const SaidaCli carga = roda(QStringLiteral(ZOVRAN_CLI_PATH),
                                    {"--config", b, "--answers", "s", "incorporar", "--tipo", "correntes", "--month",
                                     QString::number(mes), "--entity", "2", correntes[mes - 1]});
        QVERIFY2(carga.status == 0, carga.texto().c_str());
        QVERIFY(
            !mensal(b, {"--month", QString::number(mes), "--type", "conjunto", "--packages", "correntes"}).isEmpty());
    }

    // The desktop over B: the monthly window with its packages, the joint type.
    data::setPastaExecutavel(b);
    data::limpaTermino();
    auto dm = std::make_unique<data::TDM>();
    msg::RecordingSink caixas;
    msg::ScopedSink guarda(caixas);
    monthly::RunConfig cfg;
    cfg.ini = data::leitorZovranIni();
    cfg.versaoPrograma = xml::VERSAO_PROGRAMA();
    cfg.anoLayout = data::ANO_LAYOUT;
    cfg.hoje = QDate(2015, 4, 10);
    {
        ui::Tfrmmensais janela(dm->Conexao.connection(), cfg);
        contascorrentes::AcessoPcasp pcasp{[]() -> db::Connection& { return data::DM->ConexaoPCASP.connection(); },
                                           [] { data::DM->ConexaoPCASP.close(); }};
        janela.oferecePacote(std::make_unique<monthly::PacoteContaCorrente>(
            std::make_unique<contascorrentes::DriverContasCorrentes>(std::move(pcasp)),
            ui::abreCarregaXmlAnteriorDe(&janela)));
        janela.abreCarregaXml = [&janela] { ui::abreCarregaXml(&janela, 0, false); };
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(!janela.RzBitBtn2->isVisible());
        janela.COMBOTIPO->setCurrentIndex(1);
        QVERIFY(janela.RzBitBtn2->isVisible());

        // "Carrega XML Entidades": the window in free mode loads the chamber's trial balance and
        // contas correntes of March; the strip then shows the months loaded.
        QStringList cargas, mesesCorrentes;
        bool livre = false;
        quandoModal([&](QWidget* m) {
            auto* w = qobject_cast<TFrmCarregaXML*>(m);
            if (!w) return;
            livre = w->Tag == 0 && !w->XMLANTERIOR && w->CADASTRO.isEmpty() && !w->dentroDaExecucao;
            for (const auto& [tipo, arquivo] : {std::pair{1, balancete}, std::pair{2, correntes[2]}}) {
                w->escolheArquivo = [arquivo = arquivo] { return arquivo; };
                w->BtnIncluir->click();
                escolhe(*w, tipo, 2, "2");
                w->btnlocal->click();
                caixas.queueAnswer(true);  // the earlier load of the month goes
                w->BtnOk->click();
                cargas << caixas.texts().last();
            }
            w->BtnExcluir->click();
            escolhe(*w, 2, 2, "02");
            mesesCorrentes = carregados(*w);
            w->BtnCancel->click();  // back to idle
            w->BtnCancel->click();  // closed
        });
        janela.RzBitBtn2->click();
        QVERIFY(livre);
        QCOMPARE(cargas,
                 (QStringList{"Registros do XML Gravados com Sucesso!!!", "Registros do XML Gravados com Sucesso!!!"}));
        QCOMPARE(mesesCorrentes, (QStringList{"01", "02", "03"}));
        QVERIFY(ui::FrmCarregaXML == nullptr);

        // The joint March of the conta contábil and contas correntes runs clean on them (the
        // loaded trial balance is recalculated with the city hall's journal: yes).
        janela.RzMes->setCurrentIndex(2);
        janela.marcaPacote(monthly::Pacote::Contabil, true);
        janela.marcaPacote(monthly::Pacote::Correntes, true);
        caixas.clear();
        caixas.queueAnswer(true);
        QCOMPARE(janela.btngerarClick(), monthly::MonthlyRun::Resultado::Sucesso);
        QVERIFY2(janela.run().logErros().isEmpty(), qPrintable(janela.run().logErros().join('\n')));
        QCOMPARE(janela.run().arquivosGerados().size(), 2);
    }
    dm.reset();
    data::limpaTermino();
}

QTEST_MAIN(TstCarregaXml)
#include "tst_carregaxml.moc"
