/*
 * Shows planning XML files in three tabs, one for each kind of file, with summary values and
 * linked grids. The constructor builds the tabs and registers each grid in grades_ and each
 * summary label in resumos_; after that, data flows from leitor_ through mostra, preenche and
 * linhaAtual. A grid is known by its index in grades_, and a grid with a master shows the record
 * sets of the master's current row. The grids keep pointers into the reader's document, so mostra
 * must follow each reading before a row can change.
 */
#include "ui/planning/UVisualizaPlanejamento.h"

#include "core/data/AppException.h"
#include "ui/common/TitulosGrade.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zovran::ui {

using planning::visualiza::Aba;
using planning::visualiza::ConjuntoRegistros;
using planning::visualiza::DefConjunto;
using planning::visualiza::Registro;

namespace {

// These texts are captions and also the keys by which grade() finds a table, so a changed caption
// changes the lookup too.
const QString kProgramas = QStringLiteral("Programas");
const QString kMetas = QStringLiteral("Metas");
const QString kAcoes = QStringLiteral("Ações");
const QString kContinuado = QStringLiteral("Programas Continuado");
const QString kNaoContinuado = QStringLiteral("Programas não Continuado");

// The summary values of each tab: label, field.
struct ItemResumo {
    const char* rotulo;
    const char* campo;
};
// The lists are static, so the returned references stay valid. loaIni copies the first three
// entries of ppa; a new entry among those three, or a new order, changes the initial LOA's summary
// as well. The tabs get 4, 3 and 10 values.
const std::vector<ItemResumo>& itensResumo(Aba aba) {
    static const std::vector<ItemResumo> ppa = {{"Qtd.Programas:", "QuantidadeProgramas"},
                                                {"Valor Total dos Programas:", "DespesaTotalProgramas"},
                                                {"Valor Total das Ações:", "DespesaTotalAcoes"},
                                                {"Previsão de Receita:", "PrevisaoTotalReceitas"}};
    static const std::vector<ItemResumo> loaIni(ppa.begin(), ppa.begin() + 3);
    static const std::vector<ItemResumo> loaAtu = {{"Qtd.Programas:", "QuantidadeProgramas"},
                                                   {"Valor Total dos Programas:", "DespesaTotalProgramas"},
                                                   {"Valor Total das Ações:", "DespesaTotalAcoes"},
                                                   {"Suplementado Anulação:", "TotalSuplementacaoAnulacao"},
                                                   {"Suplementado Excesso:", "TotalSuplementacaoExcesso"},
                                                   {"Suplementado Superávit:", "TotalSuplementacaoSuperavit"},
                                                   {"Especial Anulação:", "TotalEspecialAnulacao"},
                                                   {"Especial Excesso:", "TotalEspecialExcesso"},
                                                   {"Especial Superávit:", "TotalEspecialSuperavit"},
                                                   {"Receita Prevista:", "ReceitaPrevista"}};
    switch (aba) {
        case Aba::PpaAtualizado:
            return ppa;
        case Aba::LoaInicial:
            return loaIni;
        case Aba::LoaAtualizada:
            return loaAtu;
    }
    return ppa;
}

// Selection is by single whole rows, because the current row decides what the dependent grids
// show. The table has no parent yet; the layout it is added to gives it one.
QTableWidget* novaTabela() {
    auto* t = new QTableWidget;
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return t;
}

// The stretch of 1 gives all spare height to w, while the label keeps its natural size. The box
// takes ownership of both.
QWidget* comRotulo(const QString& rotulo, QWidget* w) {
    auto* caixa = new QWidget;
    auto* l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(rotulo));
    l->addWidget(w, 1);
    return caixa;
}

}  // namespace

TFrmVisualizaPlanejamento::TFrmVisualizaPlanejamento(QWidget* parent, std::function<QString()> pastaAuxiliar)
    : QDialog(parent), leitor_(std::move(pastaAuxiliar)) {
    // Kept as a replaceable function, so the file choice can be answered without the system
    // dialog. When it is empty, localiza treats it as a cancelled choice.
    escolheArquivo = [](QWidget* p) {
        return QFileDialog::getOpenFileName(p, QString(), QString(), QStringLiteral("XML (*.xml)"));
    };
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    // criaAba assigns the path edit and the two buttons through its reference parameters, so the
    // connections below must come after all three calls. The order of the calls also fixes the
    // grid indices: 0 to 3 for the PPA, 4 to 9 for the initial LOA, 10 to 16 for the updated LOA.
    PageControl1->addTab(criaAba(Aba::PpaAtualizado, edcaminhoppaat, SpeedButton2, RzBitBtn3),
                         QStringLiteral("PPA Atualizado"));
    PageControl1->addTab(criaAba(Aba::LoaInicial, Edcaminho, BitBtn1, RzBitBtn1), QStringLiteral("LOA Inicial"));
    PageControl1->addTab(criaAba(Aba::LoaAtualizada, edcaminholoaat, SpeedButton1, RzBitBtn2),
                         QStringLiteral("LOA Atualizada"));
    PageControl1->setCurrentIndex(0);
    raiz->addWidget(PageControl1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    RzBitBtn4 = new QPushButton(QStringLiteral("&Fechar"));
    rodape->addWidget(RzBitBtn4);
    raiz->addLayout(rodape);

    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmVisualizaPlanejamento::SpeedButton2Click);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrmVisualizaPlanejamento::BitBtn1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmVisualizaPlanejamento::SpeedButton1Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrmVisualizaPlanejamento::RzBitBtn3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmVisualizaPlanejamento::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFrmVisualizaPlanejamento::RzBitBtn2Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &QDialog::close);
    // Within a 1366x768 screen, title bar and taskbar included.
    resize(1000, 660);
}

// Builds one page and hands its edit and buttons back through the reference parameters. Inside
// this method the name localiza means the button parameter and hides the method of the same name.
QWidget* TFrmVisualizaPlanejamento::criaAba(Aba aba, QLineEdit*& caminho, QToolButton*& localiza, QPushButton*& abrir) {
    auto* pagina = new QWidget;
    auto* l = new QVBoxLayout(pagina);

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Arquivo XML")));
    caminho = new QLineEdit;
    linha->addWidget(caminho, 1);
    localiza = new QToolButton;
    localiza->setText(QStringLiteral("..."));
    localiza->setToolTip(QStringLiteral("Localiza Arquivo XML"));
    linha->addWidget(localiza);
    abrir = new QPushButton(QStringLiteral("&Abrir Arquivo"));
    linha->addWidget(abrir);
    l->addLayout(linha);

    auto* valores = new QGridLayout;
    int k = 0;
    for (const ItemResumo& it : itensResumo(aba)) {
        auto* valor = new QLabel;
        valor->setMinimumWidth(120);
        // Three pairs of label and value go on each row, so a pair takes two columns. For k = 4
        // the label is at row 1, column 2 and the value at row 1, column 3.
        valores->addWidget(new QLabel(QString::fromUtf8(it.rotulo)), k / 3, (k % 3) * 2);
        valores->addWidget(valor, k / 3, (k % 3) * 2 + 1);
        // mostra later finds the label by tab and field name, so the field must be spelled as in
        // the document's definition.
        resumos_.push_back({aba, QString::fromUtf8(it.campo), valor});
        ++k;
    }
    l->addLayout(valores);

    auto* interno = new QTabWidget;
    if (aba == Aba::PpaAtualizado) {
        auto* progs = new QWidget;
        auto* lp = new QVBoxLayout(progs);
        // The program grid must be created first, because its index p is what the two grids after
        // it take as their master.
        const int p = criaGrade(
            aba, kContinuado, kProgramas, QStringLiteral("ProgramaContinuado"),
            {{"CodigoPrograma", {}}, {"Orgao", {}}, {"UO", {}}, {"UE", {}}, {"CustoTotalPrograma", {}, true}}, -1);
        std::vector<Coluna> metas = {{"CodigoIndicador", "Cód.Indicador"},
                                     {"IndiceRecente", "Ind. Recente", true},
                                     {"IndiceFuturo", "Ind. Futuro", true}};
        for (int a = 1; a <= 4; ++a)
            metas.push_back({QStringLiteral("QuantidadeAno%1").arg(a), QStringLiteral("Qtd.Ano %1").arg(a), true});
        const int m = criaGrade(aba, kContinuado, kMetas, QStringLiteral("IndicadorPlurianual"), metas, p);
        std::vector<Coluna> acoes = {{"Orgao", "Orgão"}, {"UO", {}}, {"UE", {}}, {"CodigoAcao", "Projativ"}};
        // Two columns for each of the four years follow the four fixed ones, which makes 12
        // columns.
        for (int a = 1; a <= 4; ++a) {
            acoes.push_back({QStringLiteral("MFCFAno%1_QuantidadeMetaFisica").arg(a),
                             QStringLiteral("Meta Fisica Ano %1").arg(a), true});
            acoes.push_back({QStringLiteral("MFCFAno%1_ValorCustoFinanceiro").arg(a),
                             QStringLiteral("Vlr. Financ. Ano %1").arg(a), true});
        }
        const int ac = criaGrade(aba, kContinuado, kAcoes, QStringLiteral("AcaoDoProgramaPPA"), acoes, p);
        // The tables are fetched again by index: grades_ may move its elements when it grows, so a
        // reference kept from an earlier criaGrade could be dangling.
        lp->addWidget(comRotulo(kProgramas, grades_[size_t(p)].tabela), 2);
        lp->addWidget(comRotulo(kMetas, grades_[size_t(m)].tabela), 1);
        lp->addWidget(comRotulo(kAcoes, grades_[size_t(ac)].tabela), 2);
        interno->addTab(progs, kContinuado);

        std::vector<Coluna> receitas = {{"Tipo", {}}, {"Codigo", "Receita"}, {"ReceitaDeducao", "Dedução"}};
        for (int a = 1; a <= 4; ++a)
            receitas.push_back({QStringLiteral("ValorAno%1").arg(a), QStringLiteral("Valor Ano %1").arg(a), true});
        const QString estimativa = QStringLiteral("Estimativa de Receita");
        const int r = criaGrade(aba, estimativa, QStringLiteral("Receitas"), QStringLiteral("EstimativaReceitasPPA"),
                                receitas, -1);
        interno->addTab(comRotulo(QStringLiteral("Receitas"), grades_[size_t(r)].tabela), estimativa);
    } else {
        // Both LOA files share this page layout; only the set that feeds the program grid differs.
        interno->addTab(criaPaginaProgramas(aba, kContinuado, QStringLiteral("ProgramaContinuadoAnual")), kContinuado);
        interno->addTab(criaPaginaProgramas(aba, kNaoContinuado, QStringLiteral("ProgramaNaoContinuado")),
                        kNaoContinuado);
        if (aba == Aba::LoaAtualizada) {
            const QString alteracoes = QStringLiteral("Alterações Orçamentárias");
            std::vector<Coluna> cols = {{"Finalidade", {}}};
            for (const char* c : {"SuplementacaoAnulacao", "SuplementacaoExcesso", "SuplementacaoSuperavit",
                                  "EspecialAnulacao", "EspecialExcesso", "EspecialSuperavit"})
                cols.push_back({QString::fromLatin1(c), {}, true});
            const int g = criaGrade(aba, alteracoes, QStringLiteral("Alterações"),
                                    QStringLiteral("DemonstrativoAltOrcam"), cols, -1);
            auto* pg = new QWidget;
            auto* la = new QVBoxLayout(pg);
            la->addWidget(grades_[size_t(g)].tabela, 1);
            auto* lei = new QHBoxLayout;
            lei->addWidget(new QLabel(QStringLiteral("Legislação:")));
            // linhaAtual writes to this label whenever the grid above is filled, so it must exist
            // before the first file is shown. It is created for the updated LOA alone, the one tab
            // with that grid.
            lblLegislacao = new QLabel;
            lei->addWidget(lblLegislacao, 1);
            la->addLayout(lei);
            interno->addTab(pg, alteracoes);
        }
    }
    l->addWidget(interno, 1);
    return pagina;
}

// Makes one master and two dependent grids: the program grid has no master, the goals and the
// actions follow it by its index p. abaInterna keeps the tables of the two program pages apart in
// grade(), since their names are the same.
QWidget* TFrmVisualizaPlanejamento::criaPaginaProgramas(Aba aba, const QString& abaInterna, const QString& conjunto) {
    auto* pg = new QWidget;
    auto* l = new QVBoxLayout(pg);
    const int p = criaGrade(
        aba, abaInterna, kProgramas, conjunto,
        {{"CodigoPrograma", "Programa"}, {"Orgao", "Entidade Zovran"}, {"CustoAnualPrograma", "Custo Programa", true}},
        -1);
    const int m = criaGrade(aba, abaInterna, kMetas, QStringLiteral("IndicadorAnual"),
                            {{"CodigoIndicador", "Indicador"},
                             {"IndiceRecente", "Indice Recente", true},
                             {"IndiceFuturo", "Indice Futuro", true}},
                            p);
    const int a = criaGrade(aba, abaInterna, kAcoes, QStringLiteral("AcaoDoProgramaLOA"),
                            {{"Orgao", "Ent.Zovran"},
                             {"UO", {}},
                             {"UE", {}},
                             {"FuncaoGoverno", "Função"},
                             {"SubfuncaoGoverno", "SubFunção"},
                             {"CodigoAcao", "Projativ"},
                             {"QuantidadeMetaFisica", "Meta Fisica", true},
                             {"ValorCustoFinanceiro", "Custo Financeiro", true}},
                            p);
    l->addWidget(comRotulo(kProgramas, grades_[size_t(p)].tabela), 2);
    l->addWidget(comRotulo(kMetas, grades_[size_t(m)].tabela), 1);
    l->addWidget(comRotulo(kAcoes, grades_[size_t(a)].tabela), 2);
    return pg;
}

// Creates the table, appends it to grades_ and returns its index, which serves as its identity
// from then on. Elements must therefore not be removed or reordered. mestre is the index of the
// grid to follow, or -1 for a grid fed from the top of the document. The set name must match the
// definition's, since the data is found by that name.
int TFrmVisualizaPlanejamento::criaGrade(Aba aba, const QString& abaInterna, const QString& nome,
                                         const QString& conjunto, std::vector<Coluna> colunas, int mestre) {
    Grade g{aba, abaInterna, nome, conjunto, std::move(colunas), novaTabela(), mestre, nullptr};
    QStringList titulos;
    // A column without a title shows its field name, so {"UO", {}} is headed UO.
    for (const Coluna& c : g.colunas) titulos << (c.titulo.isEmpty() ? c.campo : c.titulo);
    g.tabela->setColumnCount(int(g.colunas.size()));
    g.tabela->setHorizontalHeaderLabels(titulos);
    // The amounts' titles over their right-aligned values.
    for (int c = 0; c < int(g.colunas.size()); ++c)
        if (g.colunas[size_t(c)].valor)
            g.tabela->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colunasPeloConteudo(g.tabela);
    const int indice = int(grades_.size());
    // The lambda captures the index because the vector may move its elements. Moving sideways
    // within a row changes the current cell too, but not the record, so the dependent grids are
    // left alone then.
    connect(g.tabela, &QTableWidget::currentCellChanged, this, [this, indice](int linha, int, int anterior, int) {
        if (linha != anterior) linhaAtual(indice, linha);
    });
    grades_.push_back(std::move(g));
    return indice;
}

// All three parts are needed: "Programas" exists in more than one tab, and twice within each LOA
// tab. Gives a null pointer when nothing matches.
QTableWidget* TFrmVisualizaPlanejamento::grade(Aba aba, const QString& abaInterna, const QString& nome) const {
    for (const Grade& g : grades_)
        if (g.aba == aba && g.abaInterna == abaInterna && g.nome == nome) return g.tabela;
    return nullptr;
}

// The tab is part of the key because the tabs share field names such as QuantidadeProgramas.
QLabel* TFrmVisualizaPlanejamento::resumo(Aba aba, const QString& campo) const {
    for (const Resumo& r : resumos_)
        if (r.aba == aba && r.campo == campo) return r.valor;
    return nullptr;
}

void TFrmVisualizaPlanejamento::showEvent(QShowEvent* e) {
    setWindowTitle(QStringLiteral("Visualiza Arquivos Planejamento"));
    // rect().center() is half the window's size, so the subtraction gives its top left corner: in
    // a free area of 1366x768 at the origin, a 1000x660 window goes to 183, 54. The available
    // geometry leaves out the taskbar.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

// A cancelled choice returns an empty text and keeps the path already there. The file is not read
// yet; that waits for the tab's open button.
void TFrmVisualizaPlanejamento::localiza(QLineEdit* caminho) {
    const QString escolhido = escolheArquivo ? escolheArquivo(this) : QString();
    if (!escolhido.isEmpty()) caminho->setText(escolhido);
}

// The button numbers do not follow the tab order: SpeedButton2 and RzBitBtn3 belong to the PPA,
// BitBtn1 and RzBitBtn1 to the initial LOA, SpeedButton1 and RzBitBtn2 to the updated LOA.
void TFrmVisualizaPlanejamento::SpeedButton2Click() { localiza(edcaminhoppaat); }
void TFrmVisualizaPlanejamento::BitBtn1Click() { localiza(Edcaminho); }
void TFrmVisualizaPlanejamento::SpeedButton1Click() { localiza(edcaminholoaat); }
void TFrmVisualizaPlanejamento::RzBitBtn3Click() { abre(Aba::PpaAtualizado, edcaminhoppaat); }
void TFrmVisualizaPlanejamento::RzBitBtn1Click() { abre(Aba::LoaInicial, Edcaminho); }
void TFrmVisualizaPlanejamento::RzBitBtn2Click() { abre(Aba::LoaAtualizada, edcaminholoaat); }

// Reads the file typed or chosen for the tab and redraws that tab alone. On a failure the tab is
// redrawn before the error handler is called, so the grids are already up to date when the error
// is reported.
void TFrmVisualizaPlanejamento::abre(Aba aba, QLineEdit* caminho) {
    try {
        leitor_.abre(aba, caminho->text());
    } catch (const std::exception& e) {
        // The reader's failure goes to the application's error handler; the tab is empty.
        mostra(aba);
        data::AppException(e);
        return;
    }
    mostra(aba);
}

// Redraws the summary and the grids of one tab; without a document they are blanked. Grids with a
// master are skipped here, because filling the master fills them through linhaAtual.
void TFrmVisualizaPlanejamento::mostra(Aba aba) {
    // Tells dimensiona that a file is being opened, so the columns are fitted exactly. The guard
    // below takes the flag back on every way out.
    abrindo_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{abrindo_};
    const auto& doc = leitor_.documento(aba);
    for (Resumo& r : resumos_)
        if (r.aba == aba) r.valor->setText(doc ? doc->texto(r.campo) : QString());
    for (size_t i = 0; i < grades_.size(); ++i) {
        if (grades_[i].aba != aba || grades_[i].mestre >= 0) continue;
        const ConjuntoRegistros* dados = nullptr;
        if (doc) {
            // The definition and the record list their sets in the same order, so the position k
            // found by name in the definition also picks the data. A name that is not found leaves
            // dados null and the grid empty.
            const DefConjunto& def = doc->def();
            for (size_t k = 0; k < def.conjuntos.size(); ++k)
                if (def.conjuntos[k].nome == grades_[i].conjunto) dados = &doc->topo().conjuntos[k];
        }
        preenche(int(i), dados);
    }
}

// Fills one grid and then, through linhaAtual, the grids that depend on it. The recursion ends
// because a master is always created before its followers, so no grid can lead back to itself. A
// null dados empties the grid.
void TFrmVisualizaPlanejamento::preenche(int indice, const ConjuntoRegistros* dados) {
    Grade& g = grades_[size_t(indice)];
    g.dados = dados;
    QTableWidget* t = g.tabela;
    // Changing the rows and the current cell would emit currentCellChanged and fill the dependent
    // grids in between; the explicit call at the end does it once, when this grid is complete.
    QSignalBlocker bloqueio(t);
    t->clearContents();
    const int linhas = dados ? int(dados->registros.size()) : 0;
    t->setRowCount(linhas);
    if (dados) {
        // The field of each column, looked up once per fill.
        std::vector<int> campos;
        for (size_t c = 0; c < g.colunas.size(); ++c) campos.push_back(dados->def->indiceCampo(g.colunas[c].campo));
        for (int r = 0; r < linhas; ++r) {
            const Registro& reg = dados->registros[size_t(r)];
            for (size_t c = 0; c < g.colunas.size(); ++c) {
                const int i = campos[c];
                // A field missing from the definition, or a record with fewer values than fields,
                // gives a blank cell.
                const QString v = i >= 0 && i < reg.valores.size() ? planning::visualiza::textoExibicao(
                                                                         dados->def->campos[size_t(i)], reg.valores[i])
                                                                   : QString();
                auto* item = new QTableWidgetItem(v);
                item->setTextAlignment((g.colunas[c].valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                t->setItem(r, int(c), item);
            }
        }
    }
    dimensiona(indice);
    if (linhas > 0) t->setCurrentCell(0, 0);
    // Called for an empty grid as well: row -1 clears the dependent grids, which would otherwise
    // go on showing the sets of an earlier record.
    linhaAtual(indice, linhas > 0 ? 0 : -1);
}

void TFrmVisualizaPlanejamento::dimensiona(int indice) {
    // Moving through the programs fills the grids that follow them again: their columns do not
    // narrow under the user's eyes until another file is opened.
    colunasPeloConteudo(grades_[size_t(indice)].tabela, abrindo_ ? Ajuste::Exato : Ajuste::SoAlarga);
}

// Reached from the table's signal and from preenche. With the program grid at index 0 and row 2
// current, grids 1 and 2 receive the sets held by record 2. A row outside the data leaves atual
// null, and the followers are emptied.
void TFrmVisualizaPlanejamento::linhaAtual(int indice, int linha) {
    const Grade& g = grades_[size_t(indice)];
    const Registro* atual = (g.dados && linha >= 0 && linha < int(g.dados->registros.size()))
                                ? &g.dados->registros[size_t(linha)]
                                : nullptr;
    // The grids that follow this one show the sets of its current record.
    for (size_t i = 0; i < grades_.size(); ++i) {
        if (grades_[i].mestre != indice) continue;
        const ConjuntoRegistros* dados = nullptr;
        // As in mostra, the set's position in the definition is also its position in the record.
        if (atual)
            for (size_t k = 0; k < g.dados->def->conjuntos.size(); ++k)
                if (g.dados->def->conjuntos[k].nome == grades_[i].conjunto) dados = &atual->conjuntos[k];
        preenche(int(i), dados);
    }
    // The act of the current budget alteration.
    if (g.conjunto == QLatin1String("DemonstrativoAltOrcam")) {
        QString lei;
        if (atual) {
            // The loop looks for the position k of this definition by comparing addresses, since
            // the record's sets are reached by position only. Without such a set in the definition
            // the loop does not run.
            const DefConjunto* def = g.dados->def->conjunto(QStringLiteral("Legislacao"));
            for (size_t k = 0; def && k < g.dados->def->conjuntos.size(); ++k) {
                if (&g.dados->def->conjuntos[k] != def || atual->conjuntos[k].registros.empty()) continue;
                // Only the first act of the alteration is shown: Tipo 1 and Numero 234 give
                // "1/234". With no current record or no act, lei stays empty and the label is
                // cleared.
                const Registro& r = atual->conjuntos[k].registros.front();
                lei = planning::visualiza::textoCampo(*def, r, QStringLiteral("Tipo")) + QLatin1Char('/') +
                      planning::visualiza::textoCampo(*def, r, QStringLiteral("Numero"));
            }
        }
        lblLegislacao->setText(lei);
    }
}

// The window lives on the stack for the length of exec, so the opened documents go with it and the
// next opening starts empty.
void abreVisualizaPlanejamento(QWidget* parent) {
    TFrmVisualizaPlanejamento janela(parent);
    janela.exec();
}

}  // namespace zovran::ui
