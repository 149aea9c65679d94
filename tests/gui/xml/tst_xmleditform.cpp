// The editor window offscreen: loading, the status bar's parse state, search, the tree tab,
// validation with the selection of the error, the data view handed to the preview, the window at
// 1366x768 and Enter in its file box.
#include "gui/common/CabeNaTela.h"
#include "core/comum/TituloAplicacao.h"
#include "platform/messages/MessageSink.h"
#include "ui/xml/XmlEditForm.h"
#include "ui/xml/XmlEditPadrao.h"
#include "core/data/UPath.h"
#include "platform/ini/IniFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

using namespace zovran;
using namespace zovran::ui;

namespace {
// Each test builds the editor from settings(), whose callbacks replace folders, file dialog,
// grouping question and report preview, and then calls the form's methods or sends it keys.
// Messages are caught in sink_ for the length of each test. The fixture balancete is only read;
// changed or broken copies go through write() into a temporary folder. The form is watched through
// its public widgets, the caught messages and the report handed to mostraRelatorio.
const QString kFix = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit");
const QString kBalancete = kFix + "/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml";
}  // namespace

class TstXmlEditForm : public QObject {
    Q_OBJECT

    msg::RecordingSink sink_;
    // Holds the message redirection for one test: made in init(), released in cleanup(). It is
    // declared after sink_, so it also goes first when the object is destroyed.
    std::unique_ptr<msg::ScopedSink> guard_;
    QTemporaryDir dir_;

    // The two pointers are optional; with null the callback does nothing. They are kept inside the
    // callbacks, so the variables they point to must outlive the form.
    XmlEditSettings settings(int* redefinidos = nullptr, std::optional<report::Report>* shown = nullptr) {
        XmlEditSettings s;
        s.pastaXsd = [] { return kFix + "/xsd"; };
        s.nomesLayout = [] { return xmledit::standardLayoutNames(2015); };
        s.redefineLayouts = [redefinidos] {
            if (redefinidos) ++*redefinidos;
        };
        // An empty name means that no file was chosen.
        s.escolheArquivo = [](const QString&, const QString&) { return QString(); };
        // Answers the grouping question with 0 so that no box opens; the test of that question
        // clears this callback.
        s.agrupamento = [] { return 0; };
        s.mostraRelatorio = [shown](const report::Report& r) {
            if (shown) *shown = r;
        };
        return s;
    }

    // Returns the full path of the new file. The QFile is closed as the function returns, so the
    // bytes are on disk before the form reads them. The folder is shared by all tests of the
    // class, and a name used again is overwritten.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void init() {
        // The sink lives as long as the test object, so messages of the test before have to be
        // cleared.
        sink_.clear();
        guard_ = std::make_unique<msg::ScopedSink>(sink_);
    }
    void cleanup() { guard_.reset(); }

    void recentListShowsSixNewestExisting() {
        QList<std::pair<QString, QDateTime>> rows;
        const QDateTime t0(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < 10; ++i) {
            const QString f = write(QStringLiteral("r%1.xml").arg(i), "<a/>");
            // Files are one minute apart and listed oldest first, r0 at 08:00 to r9 at 08:09, so
            // the form has to turn the order round.
            rows.append({f, t0.addSecs(i * 60)});
        }
        QFile::remove(dir_.filePath("r7.xml"));  // the third newest is gone
        XmlEditSettings s = settings();
        s.recentes = [rows] { return rows; };
        TFormXmlEdit w(s);
        w.show();
        QCOMPARE(w.EditXmlFile->count(), 6);
        // The missing r7 takes up none of the six places: r9 and r8 are followed by r6, and the
        // list goes down to r3.
        const QStringList expected = {"r9", "r8", "r6", "r5", "r4", "r3"};
        for (int i = 0; i < 6; ++i) QVERIFY(w.EditXmlFile->itemText(i).endsWith(expected[i] + ".xml"));
        // The list is filled, but no file is chosen on the user's behalf.
        QVERIFY(w.EditXmlFile->currentText().isEmpty());
    }

    // The window fits a 1366x768 screen; Enter in the file box opens the file typed there, not the
    // file dialog.
    void fitsTheScreenAndEnterOpensTheTypedFile() {
        XmlEditSettings s = settings();
        int dialogos = 0;
        // Replaces the default callback to count how often the file dialog is asked for; it must
        // stay at zero.
        s.escolheArquivo = [&dialogos](const QString&, const QString&) {
            ++dialogos;
            return QString();
        };
        TFormXmlEdit w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gives a list of what does not fit; an empty list is a pass, and its entries become the
        // failure message.
        const QStringList falhas = test::naoCabe(w, "TFormXmlEdit");
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join("; ")));

        w.EditXmlFile->setFocus();
        // Typed into the combo box's line edit, where the Return key must also arrive.
        QTest::keyClicks(w.EditXmlFile->lineEdit(), kBalancete);
        QTest::keyClick(w.EditXmlFile->lineEdit(), Qt::Key_Return);
        QCOMPARE(dialogos, 0);
        QVERIFY(w.MemoXml->toPlainText().contains(QStringLiteral("conta contábil")));
        QCOMPARE(w.arquivoEmUso(), kBalancete);
        QVERIFY(sink_.texts().isEmpty());
        QVERIFY(w.isVisible());
    }

    void loadShowsTextAndParseState() {
        int redefinidos = 0;
        TFormXmlEdit w(settings(&redefinidos));
        w.EditXmlFile->setCurrentText(kBalancete);
        w.btnLoad();
        QVERIFY(w.MemoXml->toPlainText().contains(QStringLiteral("conta contábil")));
        QCOMPARE(w.xmlBar[1]->text(), QStringLiteral("OK"));
        // Loading the balancete calls redefineLayouts once; the count staying at 1 after the next
        // load shows that the one-line file does not.
        QCOMPARE(redefinidos, 1);
        QVERIFY(w.MemoXml->isReadOnly());

        // one-line file: shown, layout names left alone
        w.EditXmlFile->setCurrentText(write("one.xml", "<a><b/></a>"));
        w.btnLoad();
        QCOMPARE(redefinidos, 1);

        // a text that is not well formed
        w.MemoXml->setPlainText("<a>\n<b>\n</a>\n");
        QVERIFY(w.xmlBar[1]->text().startsWith("Error in: 3."));
        // The next panel begins with the text of the offending line.
        QVERIFY(w.xmlBar[2]->text().startsWith("</a>: "));
    }

    void loadMessages() {
        TFormXmlEdit w(settings());
        // First load with an empty box, then with a path that does not exist: two different
        // messages, compared in that order.
        w.btnLoad();
        w.EditXmlFile->setCurrentText("/nonexistent/x.xml");
        w.btnLoad();
        QCOMPARE(sink_.texts(), QStringList({"Especifique o arquivo a ser aberto!",
                                             "O Arquivo \"/nonexistent/x.xml\" não existe ou não foi encontrado no "
                                             "caminho especificado!"}));
    }

    void searchFindsFirstOccurrenceThenEnds() {
        TFormXmlEdit w(settings());
        w.MemoXml->setPlainText("linha zero\nnada\ndois Alvo e alvo\nfim");
        // The case differs from both occurrences in the text, so a match shows that case is
        // ignored; the selection keeps the spelling of the text.
        w.Edit1->setText("aLVO");
        QVERIFY(!w.Edit1->placeholderText().isEmpty());  // the box says what it is for
        w.procuraProximo();
        QCOMPARE(w.MemoXml->textCursor().selectedText(), QStringLiteral("Alvo"));  // the whole match
        QCOMPARE(w.MemoXml->textCursor().blockNumber(), 2);
        // selectionStart() counts from the start of the document, so the start of the block is
        // taken off: "dois " is five characters, hence column 5.
        QCOMPARE(w.MemoXml->textCursor().selectionStart() - w.MemoXml->textCursor().block().position(), 5);
        QVERIFY(sink_.texts().isEmpty());
        // The second "alvo" stands at column 12 of the same line and is passed over. The following
        // line has no match, so the search reaches its end.
        w.procuraProximo();  // the rest of the caret's own line is never searched
        QCOMPARE(sink_.texts(), QStringList({"Fim da busca!"}));
        QCOMPARE(w.MemoXml->textCursor().blockNumber(), 1);
        QCOMPARE(w.MemoXml->textCursor().positionInBlock(), 0);
    }

    void viewTabRefusedWithoutFile() {
        TFormXmlEdit w(settings());
        w.Paginas->setCurrentIndex(1);
        // A refused change of tab puts the first tab back, besides giving the message.
        QCOMPARE(w.Paginas->currentIndex(), 0);
        QCOMPARE(sink_.texts(), QStringList({"Nenhum arquivo para exibir!"}));

        w.EditXmlFile->setCurrentText(kBalancete);
        // The name in the box is enough for this tab; btnLoad() is not called.
        w.Paginas->setCurrentIndex(1);
        QCOMPARE(w.Paginas->currentIndex(), 1);
        QCOMPARE(w.lblArquivo->text(), kBalancete);
        QVERIFY(w.XmlBrowser->topLevelItemCount() == 1);
        const auto found = w.XmlBrowser->findItems("ContaContabil", Qt::MatchRecursive);
        QCOMPARE(found.size(), 3);
        // Column 0 of the tree holds the element name, which findItems() searches, and column 1
        // its value.
        QCOMPARE(found.first()->text(1), QStringLiteral("111110100"));
    }

    void validationSelectsTheError() {
        QFile f(kBalancete);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bad = f.readAll();
        // A decimal comma where the schema wants a number. The replacement adds no line break, so
        // the line numbers of the original still hold.
        bad.replace("<MovimentoDebito>300.50</MovimentoDebito>", "<MovimentoDebito>1,50</MovimentoDebito>");
        const QString file = write("bad.xml", bad);
        TFormXmlEdit w(settings());
        w.EditXmlFile->setCurrentText(kBalancete);
        w.btnLoad();
        w.valida();
        // The untouched file passes first, so the failure below comes from the changed amount and
        // not from the schema folder.
        QCOMPARE(sink_.texts(), QStringList({"Arquivo validado!"}));
        sink_.clear();
        w.EditXmlFile->setCurrentText(file);
        w.btnLoad();
        w.valida();
        QCOMPARE(sink_.texts().size(), 1);
        QVERIFY(sink_.texts().first().startsWith(QStringLiteral("Arquivo inválido! \rLINHA:21\r")));
        // The message counts lines from 1 and blockNumber() from 0, so LINHA:21 is block 20.
        QCOMPARE(w.MemoXml->textCursor().blockNumber(), 20);
    }

    void xsdFolderAskedOnceThenRead() {
        QTemporaryDir cfg;
        // Points the program folder at an empty temporary one, where ZOVRAN.INI is then looked
        // for.
        data::setPastaExecutavel(cfg.path() + "/");
        int asked = 0;
        // Answers with a trailing slash, while the expected result has none: the folder is tidied
        // before it is returned.
        auto pick = [&asked] {
            ++asked;
            return kFix + "/xsd/";
        };
        QCOMPARE(pastaXsdOficial(nullptr, pick), QString());  // no ZOVRAN.INI: nothing to read, nothing asked
        QCOMPARE(asked, 0);
        // An unrelated key makes the file exist while the XSD folder is still unset, the one case
        // here in which the user is asked.
        ini::IniFile(cfg.filePath("ZOVRAN.INI")).writeString("PATH", "OUTRA", "x");
        QCOMPARE(pastaXsdOficial(nullptr, pick), kFix + "/xsd");
        QCOMPARE(sink_.texts(),
                 QStringList({QStringLiteral("Indique a pasta se encontram os XSDs zovran está instalado!")}));
        // Same folder with no second question: asked stays at 1 because the first answer was
        // stored.
        QCOMPARE(pastaXsdOficial(nullptr, pick), kFix + "/xsd");
        QCOMPARE(asked, 1);
    }

    void dataViewGoesToThePreview() {
        std::optional<report::Report> shown;
        TFormXmlEdit w(settings(nullptr, &shown));
        w.EditXmlFile->setCurrentText(kBalancete);
        // Works from the file named in the box, without a btnLoad() before it.
        w.visualizaDados();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->name, QStringLiteral("CONTA_CONTABIL"));
        QCOMPARE(shown->table.rowCount(), 2);
    }

    // The grouping question of a contas-correntes view carries the application's title.
    void groupingQuestionCarriesTheApplicationTitle() {
        std::optional<report::Report> shown;
        XmlEditSettings s = settings(nullptr, &shown);
        s.agrupamento = nullptr;  // the window's own question
        TFormXmlEdit w(s);
        // A minimal contas-correntes file: the name, the schema location and one row are enough to
        // get as far as the grouping question.
        w.EditXmlFile->setCurrentText(write(
            "ZOVRAN_CONTASCORRENTES_2015_A_01.xml",
            "<?xml version=\"1.0\"?>\r\n<DetalheMovimentoMensal "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"urn:t ZOVRAN_CONTASCORRENTES_2015_A.XSD\">\r\n<ContasCorrentes><R><ContaContabil>1"
            "</ContaContabil></R></ContasCorrentes></DetalheMovimentoMensal>\r\n"));
        QString title;
        QTimer answer;  // polls: the wait window runs the event loop before the question is asked
        answer.setInterval(10);
        // While the active modal window is not a message box, the callback returns and tries again
        // 10 ms later.
        connect(&answer, &QTimer::timeout, [&title, &answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Stopped before the click so that it does not fire again, and the title is read while
            // the box is still open.
            answer.stop();
            title = box->windowTitle();
            // The button is found by its caption, and text() keeps the & of the shortcut.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("&Cancelar")) b->click();
        });
        answer.start();
        w.visualizaDados();
        QCOMPARE(title, comum::TITULO_APLICACAO);
        // Cancelling the question stops the view before any report is handed over.
        QVERIFY(!shown.has_value());
    }

    // What stops the view reaches the application's handler: a bad amount with its conversion
    // prefix, a broken file with the line and column of the break; nothing is shown.
    void dataViewFailuresGoToTheHandler() {
        // Both bad files are made from the same good bytes, so each differs from it in one respect
        // only.
        QFile f(kBalancete);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        QByteArray amount = good;
        amount.replace("<SaldoFinal>1100.50</SaldoFinal>", "<SaldoFinal>1.100,50</SaldoFinal>");
        QByteArray broken = good;
        broken.replace("</MovimentoContabil>", "</MovimentoContabi>");
        // Each case gives the start of the message and a piece inside it. The second piece stops
        // at "coluna ", so the line is fixed at 24 and the column is left open.
        const struct {
            QByteArray bytes;
            QString start;
            QString piece;
        } cases[] = {
            {amount, QStringLiteral("Data ou Número Inválido.\r"), "'1.100,50'"},
            {broken, QStringLiteral("O seguinte erro ocorreu...\rErro:"), "(linha 24, coluna "},
        };
        for (const auto& c : cases) {
            // Cleared on each turn, because exactly one message is expected for each case.
            sink_.clear();
            std::optional<report::Report> shown;
            TFormXmlEdit w(settings(nullptr, &shown));
            w.EditXmlFile->setCurrentText(write("falha.xml", c.bytes));
            w.visualizaDados();
            QVERIFY(!shown.has_value());
            QCOMPARE(sink_.texts().size(), 1);
            QVERIFY2(sink_.texts().first().startsWith(c.start), qPrintable(sink_.texts().first()));
            QVERIFY2(sink_.texts().first().contains(c.piece), qPrintable(sink_.texts().first()));
        }
    }
};

QTEST_MAIN(TstXmlEditForm)
#include "tst_xmleditform.moc"
