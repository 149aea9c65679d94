// The planning file viewer offscreen: its tabs, the summary values and linked grids of an opened
// file, the widest amounts shown whole and right-aligned, the refusals that empty a tab, the
// missing transformation file that keeps it, the reader's failure through the error handler, the
// locate buttons, and the planning window's button that opens it.
#include "db/planning_run/Exercicio.h"
#include "gui/common/CabeNaTela.h"
#include "platform/messages/MessageSink.h"
#include "ui/planning/UInicial.h"
#include "ui/planning/UVisualizaPlanejamento.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace zovran;
using planning::visualiza::Aba;

namespace {

// The macro must expand to a string literal, because it is joined to the text beside it when
// compiled.
QString fixture(const QString& nome) { return QStringLiteral(ZOVRAN_FIXTURES_DIR "/visualiza/") + nome; }

// The auxiliary-files folder with the repository's transformation files.
struct Auxiliar {
    // A temporary copy, deleted with this object, so a test can remove a transformation file or
    // add its own without touching the repository.
    QTemporaryDir pasta;
    Auxiliar() {
        const QDir xtr(QStringLiteral(ZOVRAN_SOURCE_DIR "/data/auxiliares"));
        for (const QString& n : xtr.entryList({"*.xtr"}, QDir::Files)) QFile::copy(xtr.filePath(n), pasta.filePath(n));
    }
    // Gives the viewer a function returning the folder with its closing slash. The function holds
    // its own copy of the path, but the folder itself goes with this object, so each test declares
    // it before the window.
    std::function<QString()> folder() const {
        const QString p = pasta.path() + "/";
        return [p] { return p; };
    }
};

// The texts of one column from top to bottom. A cell without an item counts as an empty text, and
// a grid without rows gives an empty list.
QStringList coluna(const QTableWidget* t, int c) {
    QStringList v;
    for (int r = 0; r < t->rowCount(); ++r) v << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return v;
}

// Needs a header item in each column, as it is read without a null check.
QStringList titulos(const QTableWidget* t) {
    QStringList v;
    for (int c = 0; c < t->columnCount(); ++c) v << t->horizontalHeaderItem(c)->text();
    return v;
}

QStringList abas(const QTabWidget* t) {
    QStringList v;
    for (int i = 0; i < t->count(); ++i) v << t->tabText(i);
    return v;
}

// Returns the recorded texts and empties the sink, so the next comparison sees only what came
// after this call.
QStringList textos(msg::RecordingSink& s) {
    QStringList v = s.texts();
    s.clear();
    return v;
}

}  // namespace

// The tests drive the window as a user would, with a path typed and a button clicked, and read the
// results back through grade() and resumo(), which find a grid or value by tab and name. Most keep
// a recording sink in place, so an unexpected message is noticed instead of opening a box.
class TstVisualizaPlanejamento : public QObject {
    Q_OBJECT
private slots:
    void tabsGridsAndCaption() {
        Auxiliar aux;
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        // Shown so that the check at the end means something: a window never shown would already
        // count as not visible.
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Visualiza Arquivos Planejamento"));
        QCOMPARE(abas(w.PageControl1), QStringList({"PPA Atualizado", "LOA Inicial", "LOA Atualizada"}));
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.RzBitBtn1->text(), QStringLiteral("&Abrir Arquivo"));
        QCOMPARE(w.BitBtn1->toolTip(), QStringLiteral("Localiza Arquivo XML"));
        QCOMPARE(w.RzBitBtn4->text(), QStringLiteral("&Fechar"));
        QCOMPARE(titulos(w.grade(Aba::LoaAtualizada, "Programas não Continuado", "Ações")),
                 QStringList(
                     {"Ent.Zovran", "UO", "UE", "Função", "SubFunção", "Projativ", "Meta Fisica", "Custo Financeiro"}));
        QCOMPARE(titulos(w.grade(Aba::PpaAtualizado, "Programas Continuado", "Metas")),
                 QStringList({"Cód.Indicador", "Ind. Recente", "Ind. Futuro", "Qtd.Ano 1", "Qtd.Ano 2", "Qtd.Ano 3",
                              "Qtd.Ano 4"}));
        QCOMPARE(
            titulos(w.grade(Aba::PpaAtualizado, "Estimativa de Receita", "Receitas")),
            QStringList({"Tipo", "Receita", "Dedução", "Valor Ano 1", "Valor Ano 2", "Valor Ano 3", "Valor Ano 4"}));
        QCOMPARE(titulos(w.grade(Aba::LoaAtualizada, "Alterações Orçamentárias", "Alterações")).first(),
                 QStringLiteral("Finalidade"));
        // A grid that a tab does not have comes back as null, so callers must ask only for those
        // that exist. Here the initial LOA has no alterations.
        QVERIFY(w.grade(Aba::LoaInicial, "Alterações Orçamentárias", "Alterações") == nullptr);
        w.RzBitBtn4->click();
        QVERIFY(!w.isVisible());
    }

    void theProgramsGridLeadsTheIndicatorsAndActions() {
        Auxiliar aux;
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        w.Edcaminho->setText(fixture("LOA_INICIAL.XML"));
        w.RzBitBtn1->click();
        // Checked first, so a refused file is reported as such and not as a wrong total further
        // down.
        QVERIFY(sink.messages().empty());
        // Counts both kinds of program: 0001 and 0012 in the continued tab plus 0900 in the other.
        QCOMPARE(w.resumo(Aba::LoaInicial, "QuantidadeProgramas")->text(), QStringLiteral("3"));
        QCOMPARE(w.resumo(Aba::LoaInicial, "DespesaTotalProgramas")->text(), QStringLiteral("1,234,567.50"));
        QCOMPARE(w.resumo(Aba::LoaInicial, "DespesaTotalAcoes")->text(), QStringLiteral("-12.00"));

        QTableWidget* progs = w.grade(Aba::LoaInicial, "Programas Continuado", "Programas");
        QTableWidget* metas = w.grade(Aba::LoaInicial, "Programas Continuado", "Metas");
        QTableWidget* acoes = w.grade(Aba::LoaInicial, "Programas Continuado", "Ações");
        QCOMPARE(coluna(progs, 0), QStringList({"0001", "0012"}));
        QCOMPARE(coluna(progs, 2), QStringList({"1,000.00", "234,567.50"}));
        // No row was selected by the test, so opening the file must already have settled on the
        // first program. Its one goal has an empty code, hence one empty text and not an empty
        // list.
        QCOMPARE(coluna(metas, 0), QStringList({""}));
        // Measures are shown as 12.5, without the grouping and fixed two decimals that the
        // programs' costs have.
        QCOMPARE(coluna(metas, 2), QStringList({"12.5"}));
        QCOMPARE(coluna(acoes, 5), QStringList({"2001", "1002"}));
        QCOMPARE(coluna(acoes, 6), QStringList({"20", "12.5"}));
        // Moving to program 0012 replaces both linked grids: goal 31 comes in, and the actions
        // empty because it has none.
        progs->setCurrentCell(1, 0);
        QCOMPARE(coluna(metas, 0), QStringList({"31"}));
        QCOMPARE(coluna(acoes, 0), QStringList());
        // Going back through another column shows that the row decides what is linked, whichever
        // cell is current.
        progs->setCurrentCell(0, 1);
        QCOMPARE(coluna(acoes, 4), QStringList({"122", "301"}));

        QTableWidget* nao = w.grade(Aba::LoaInicial, "Programas não Continuado", "Programas");
        QCOMPARE(coluna(nao, 0), QStringList({"0900"}));
        // Program 0900 has neither goals nor actions, so nothing from the continued tab may show
        // up here.
        QCOMPARE(w.grade(Aba::LoaInicial, "Programas não Continuado", "Metas")->rowCount(), 0);
        QCOMPARE(w.grade(Aba::LoaInicial, "Programas não Continuado", "Ações")->rowCount(), 0);
        // The other tabs stay empty.
        QCOMPARE(w.grade(Aba::LoaAtualizada, "Programas Continuado", "Programas")->rowCount(), 0);
    }

    void theUpdatedLoaShowsItsTotalsAlterationsAndTheirActs() {
        Auxiliar aux;
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        w.edcaminholoaat->setText(fixture("LOA_ATUALIZADA.XML"));
        w.RzBitBtn2->click();
        QCOMPARE(w.resumo(Aba::LoaAtualizada, "TotalEspecialExcesso")->text(), QStringLiteral("2,500.00"));
        // This value is shown without grouping or decimals, unlike the total above it.
        QCOMPARE(w.resumo(Aba::LoaAtualizada, "ReceitaPrevista")->text(), QStringLiteral("5000"));
        QTableWidget* alt = w.grade(Aba::LoaAtualizada, "Alterações Orçamentárias", "Alterações");
        QCOMPARE(coluna(alt, 0), QStringList({"Credito suplementar", "Credito especial"}));
        // The act of the first alteration shows without any selection. The second date,
        // 06/13/2015, settles the order as month before day.
        QCOMPARE(w.lblLegislacao->text(), QStringLiteral("06/12/2015"));
        alt->setCurrentCell(1, 0);
        QCOMPARE(w.lblLegislacao->text(), QStringLiteral("06/13/2015"));
        // Both program tabs follow their own programs.
        QCOMPARE(coluna(w.grade(Aba::LoaAtualizada, "Programas não Continuado", "Ações"), 3), QStringList({"28"}));
        QCOMPARE(coluna(w.grade(Aba::LoaAtualizada, "Programas Continuado", "Metas"), 0), QStringList({"10"}));
        // Any planning file opens here; what the paths do not find stays empty.
        w.edcaminholoaat->setText(fixture("PPA_ATUALIZADO.XML"));
        // The PPA file replaces the updated LOA without a message, so the checks below prove that
        // old rows, act and totals are cleared even when the new file has none.
        w.RzBitBtn2->click();
        QVERIFY(sink.messages().empty());
        QCOMPARE(alt->rowCount(), 0);
        QCOMPARE(w.lblLegislacao->text(), QString());
        QCOMPARE(w.resumo(Aba::LoaAtualizada, "QuantidadeProgramas")->text(), QString());
    }

    // The initial-LOA fixture with the court's widest amount in every amount and measure: in each
    // grid of the tab every value and title is whole, amounts and measures right-aligned, codes
    // left-aligned; moving to another program never narrows a column.
    void theWidestAmountsShowWholeAndAligned() {
        Auxiliar aux;
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        QFile fonte(fixture("LOA_INICIAL.XML"));
        QVERIFY(fonte.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character and back, so everything but the replaced amounts
        // is written out unchanged.
        QString texto = QString::fromLatin1(fonte.readAll());
        // Each element's content is replaced up to its own closing tag: [^<]* cannot run past the
        // next tag, so two amounts on one line stay separate.
        for (const char* campo : {"CustoAnualPrograma", "IndiceFuturo", "QuantidadeMetaFisica", "ValorCustoFinanceiro"})
            texto.replace(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(campo))),
                          QStringLiteral("<%1>999999999999.99</%1>").arg(QLatin1String(campo)));
        QFile largo(aux.pasta.filePath("LARGO.XML"));
        QVERIFY(largo.open(QIODevice::WriteOnly));
        largo.write(texto.toLatin1());
        // Closed before the viewer opens it, so that buffered text is already on disk.
        largo.close();

        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        // The general check of the form's size comes before any file is opened; the widths with
        // data are measured further down.
        const QStringList naoCabe = test::naoCabe(w, "TFrmVisualizaPlanejamento");
        QVERIFY2(naoCabe.isEmpty(), qPrintable(naoCabe.join("; ")));
        w.resize(test::kAreaUtil);
        w.show();
        // Brings the initial LOA tab to the front, so its grids are measured while on display.
        w.PageControl1->setCurrentIndex(1);
        w.Edcaminho->setText(largo.fileName());
        w.RzBitBtn1->click();
        QVERIFY(sink.messages().empty());
        QTableWidget* progs = w.grade(Aba::LoaInicial, "Programas Continuado", "Programas");
        QTableWidget* metas = w.grade(Aba::LoaInicial, "Programas Continuado", "Metas");
        QTableWidget* acoes = w.grade(Aba::LoaInicial, "Programas Continuado", "Ações");
        // The same amount appears in two forms: grouped with commas in the programs, plain in the
        // actions. The grouped one is three characters longer, so each grid needs its own check of
        // widths.
        QCOMPARE(coluna(progs, 2), QStringList({"999,999,999,999.99", "999,999,999,999.99"}));
        QCOMPARE(coluna(acoes, 6), QStringList({"999999999999.99", "999999999999.99"}));
        // Columns count from 0. Those listed must be right-aligned and the others must not be, so
        // a column added to or moved in a grid has to be reflected here.
        const struct {
            QTableWidget* grade;
            QList<int> valores;  // the right-aligned columns
        } grades[] = {{progs, {2}}, {metas, {1, 2}}, {acoes, {6, 7}}};
        QStringList falhas;
        // Failures are gathered rather than stopping at the first, so one run lists each title,
        // value and alignment that is wrong.
        for (const auto& g : grades) {
            QHeaderView* cab = g.grade->horizontalHeader();
            for (int c = 0; c < g.grade->columnCount(); ++c) {
                if (cab->sectionSize(c) < test::larguraTitulo(*cab, c))
                    falhas << "título " + g.grade->horizontalHeaderItem(c)->text();
                for (int r = 0; r < g.grade->rowCount(); ++r) {
                    // Read without a null check, so each cell of these grids must have an item,
                    // even an empty one.
                    const QTableWidgetItem* it = g.grade->item(r, c);
                    // The column must hold the text as drawn in the grid's font plus six pixels; a
                    // narrower one would cut the value.
                    if (g.grade->columnWidth(c) < g.grade->fontMetrics().horizontalAdvance(it->text()) + 6)
                        falhas << it->text();
                    // Tests the right-align bit alone, so a vertical alignment set with it makes
                    // no difference.
                    const bool direita = it->textAlignment() & Qt::AlignRight;
                    if (direita != g.valores.contains(c)) falhas << "alinhamento de " + it->text();
                }
            }
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(", ")));
        // The second program has no action: its grid empties, its columns stay.
        const int largura = acoes->columnWidth(7);
        progs->setCurrentCell(1, 0);
        QCOMPARE(acoes->rowCount(), 0);
        QCOMPARE(acoes->columnWidth(7), largura);
    }

    void refusalsEmptyTheTabAndAMissingTransformationKeepsIt() {
        Auxiliar aux;
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        // The pointers are fetched once and read after every opening, which relies on the window
        // refilling its grids instead of creating new ones.
        QTableWidget* progs = w.grade(Aba::PpaAtualizado, "Programas Continuado", "Programas");
        QTableWidget* acoes = w.grade(Aba::PpaAtualizado, "Programas Continuado", "Ações");
        w.edcaminhoppaat->setText(fixture("PPA_ATUALIZADO.XML"));
        w.RzBitBtn3->click();
        QCOMPARE(coluna(progs, 0), QStringList({"0001"}));
        QCOMPARE(coluna(acoes, 10), QStringList({"40"}));  // Meta Fisica Ano 4
        QCOMPARE(w.resumo(Aba::PpaAtualizado, "PrevisaoTotalReceitas")->text(), QStringLiteral("90000.00"));

        // The transformation file removed: the message, and the file stays on display.
        QVERIFY(QFile::remove(aux.pasta.filePath("ZOVRAN_PPA_ATUALIZADO_2015_A.xtr")));
        // This is an initial LOA file in the PPA tab, yet the message is about the transformation
        // file: that is looked for before the type of the file is judged.
        w.edcaminhoppaat->setText(fixture("LOA_INICIAL.XML"));
        w.RzBitBtn3->click();
        QCOMPARE(textos(sink),
                 QStringList({"Arquivo \"ZOVRAN_PPA_ATUALIZADO_2015_A.xtr\" não encontrado!!!\rAtualize os "
                              "arquivos Auxiliares do Nivole para a vrs. 8.0.0.202 ou superior!!!"}));
        QCOMPARE(coluna(progs, 0), QStringList({"0001"}));

        // Back in place: an initial LOA file is refused and the tab is empty.
        QVERIFY(QFile::copy(QStringLiteral(ZOVRAN_SOURCE_DIR "/data/auxiliares/ZOVRAN_PPA_ATUALIZADO_2015_A.xtr"),
                            aux.pasta.filePath("ZOVRAN_PPA_ATUALIZADO_2015_A.xtr")));
        // The path is still the LOA file from before, so only the restored transformation file
        // changes the outcome, from a missing file to a refusal.
        w.RzBitBtn3->click();
        QCOMPARE(textos(sink), QStringList({"Arquivo informado não pertence ao PPA Atualizado!!!"}));
        QCOMPARE(progs->rowCount(), 0);
        QCOMPARE(acoes->rowCount(), 0);
        // A refusal clears the summary values as well as the grids, so no total of the earlier
        // file remains beside empty rows.
        QCOMPARE(w.resumo(Aba::PpaAtualizado, "PrevisaoTotalReceitas")->text(), QString());

        // A blank path.
        w.Edcaminho->setText(fixture("LOA_INICIAL.XML"));
        w.RzBitBtn1->click();
        // Spaces alone count as no path.
        w.Edcaminho->setText("   ");
        w.RzBitBtn1->click();
        QCOMPARE(textos(sink), QStringList({"Informe o arquivo XML!!!"}));
        QCOMPARE(w.grade(Aba::LoaInicial, "Programas Continuado", "Programas")->rowCount(), 0);
    }

    void aFileTheReaderRefusesGoesToTheErrorHandler() {
        Auxiliar aux;
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        // Fills the tab first, so the checks at the end show that a failed read clears it.
        w.Edcaminho->setText(fixture("LOA_INICIAL.XML"));
        w.RzBitBtn1->click();
        QFile f(aux.pasta.filePath("doctype.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Well-formed XML whose document type declaration is what the reader objects to, so the
        // message must name DOCTYPE.
        f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE LOAInicial [<!ENTITY e \"PLAN-LOA-INICIAL\">]>\n<LOAInicial/>\n");
        f.close();
        w.Edcaminho->setText(f.fileName());
        w.RzBitBtn1->click();
        // Exactly one box: the failure is reported once, with no second message about the type of
        // the file. The cast gives both sides of the comparison the same type.
        QCOMPARE(int(sink.messages().size()), 1);
        QCOMPARE(sink.messages()[0].caption, QStringLiteral("Atenção"));
        QVERIFY(sink.messages()[0].text.contains("DOCTYPE"));
        QCOMPARE(w.grade(Aba::LoaInicial, "Programas Continuado", "Programas")->rowCount(), 0);
        QCOMPARE(w.resumo(Aba::LoaInicial, "QuantidadeProgramas")->text(), QString());
    }

    void theLocateButtonsFillTheirPathEdit() {
        Auxiliar aux;
        ui::TFrmVisualizaPlanejamento w(nullptr, aux.folder());
        QString escolha = "/dados/LOA.XML";
        // Takes the place of the file dialog. The choice is captured by reference, so changing the
        // variable alters what the next click receives. The hook belongs to this window and needs
        // no restoring.
        w.escolheArquivo = [&escolha](QWidget*) { return escolha; };
        w.SpeedButton1->click();
        QCOMPARE(w.edcaminholoaat->text(), QStringLiteral("/dados/LOA.XML"));
        // Each button fills the edit of its own tab and leaves the others alone.
        QVERIFY(w.Edcaminho->text().isEmpty());
        escolha.clear();  // cancelled: nothing changes
        w.SpeedButton1->click();
        QCOMPARE(w.edcaminholoaat->text(), QStringLiteral("/dados/LOA.XML"));
        escolha = "/dados/PPA.XML";
        w.SpeedButton2->click();
        QCOMPARE(w.edcaminhoppaat->text(), QStringLiteral("/dados/PPA.XML"));
    }

    void thePlanningWindowsButtonOpensTheViewer() {
        test::Exercicio e;
        ui::Tfrminicial w(e.cn(), e.config());
        QWidget* aberto = nullptr;
        // This hook is static and may already hold an opener, so the earlier value is kept and put
        // back instead of being emptied.
        const auto anterior = ui::Tfrminicial::abreVisualizaPlanejamento;
        ui::Tfrminicial::abreVisualizaPlanejamento = [&aberto](QWidget* parent) { aberto = parent; };
        QVERIFY(w.RzBitBtn1->isEnabled());
        w.RzBitBtn1->click();
        ui::Tfrminicial::abreVisualizaPlanejamento = anterior;
        // The opener receives the planning window itself as the parent.
        QCOMPARE(aberto, static_cast<QWidget*>(&w));
    }
};

QTEST_MAIN(TstVisualizaPlanejamento)
#include "tst_visualizaplanejamento.moc"
