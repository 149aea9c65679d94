#pragma once
// TFrmVisualizaPlanejamento ("Visualiza Arquivos Planejamento"): the read-only viewer of planning
// files, one tab per kind (updated PPA, initial LOA, updated LOA). Each tab has its path edit, a
// locate button and "&Abrir Arquivo", which reads the file through the core reader
// (core/planning/VisualizaPlanejamento.h); the summary values of the document stand below, and the
// programs, indicators, actions, revenue estimates and budget alterations in linked grids: moving
// through the programs shows the current program's indicators and actions, moving through the
// alterations the current alteration's act. A file the reader cannot read goes to the
// application's error handler and leaves the tab empty.
//
// Every grid sizes its columns to their titles and values (ui/common/TitulosGrade): codes and texts
// left-aligned, amounts and measures right-aligned and never cut. The grids that follow a current
// record keep their columns at least as wide as any record of the file showed them.
#include "core/planning/VisualizaPlanejamento.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class TFrmVisualizaPlanejamento : public QDialog {
    Q_OBJECT
public:
    // pastaAuxiliar: the folder of the transformation files (CAMINHO_POR_CODIGO("TD") when empty).
    explicit TFrmVisualizaPlanejamento(QWidget* parent = nullptr, std::function<QString()> pastaAuxiliar = {});

    // The locate buttons' file dialog ("XML|*.xml"): the chosen path, empty when cancelled. Tests
    // replace it.
    std::function<QString(QWidget* parent)> escolheArquivo;

    QTabWidget* PageControl1;  // "PPA Atualizado", "LOA Inicial", "LOA Atualizada"
    QLineEdit* edcaminhoppaat;
    QToolButton* SpeedButton2;  // locate, updated PPA
    QPushButton* RzBitBtn3;     // open, updated PPA
    QLineEdit* Edcaminho;
    QToolButton* BitBtn1;    // locate, initial LOA
    QPushButton* RzBitBtn1;  // open, initial LOA
    QLineEdit* edcaminholoaat;
    QToolButton* SpeedButton1;  // locate, updated LOA
    QPushButton* RzBitBtn2;     // open, updated LOA
    QPushButton* RzBitBtn4;     // "&Fechar"

    // One grid of a tab, by its place: "Programas", "Metas", "Ações" of an inner program tab
    // ("Programas Continuado", "Programas não Continuado"), "Receitas", "Alterações".
    QTableWidget* grade(planning::visualiza::Aba aba, const QString& abaInterna, const QString& nome) const;
    // The value label of a summary value of a tab, by its field.
    QLabel* resumo(planning::visualiza::Aba aba, const QString& campo) const;
    // "Legislação:" of the current alteration (updated LOA).
    QLabel* lblLegislacao;

    planning::visualiza::VisualizaPlanejamento& leitor() { return leitor_; }

public slots:
    void SpeedButton2Click();
    void BitBtn1Click();
    void SpeedButton1Click();
    void RzBitBtn3Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A column: its field, its title (empty: the field's name) and whether it holds an amount or a
    // measure (right-aligned) rather than a code or a text.
    struct Coluna {
        QString campo;
        QString titulo;
        bool valor = false;
    };
    // A grid over one nested record set, with the grids that follow its current record.
    struct Grade {
        planning::visualiza::Aba aba;
        QString abaInterna;
        QString nome;
        QString conjunto;  // the record set's name
        std::vector<Coluna> colunas;
        QTableWidget* tabela = nullptr;
        int mestre = -1;  // the grid whose current record holds this set; -1: the document
        const planning::visualiza::ConjuntoRegistros* dados = nullptr;
    };
    struct Resumo {
        planning::visualiza::Aba aba;
        QString campo;
        QLabel* valor = nullptr;
    };

    QWidget* criaAba(planning::visualiza::Aba aba, QLineEdit*& caminho, QToolButton*& localiza, QPushButton*& abrir);
    QWidget* criaPaginaProgramas(planning::visualiza::Aba aba, const QString& abaInterna, const QString& conjunto);
    int criaGrade(planning::visualiza::Aba aba, const QString& abaInterna, const QString& nome, const QString& conjunto,
                  std::vector<Coluna> colunas, int mestre);
    void localiza(QLineEdit* caminho);
    void abre(planning::visualiza::Aba aba, QLineEdit* caminho);
    // Shows the tab's record set (an empty tab when it is closed).
    void mostra(planning::visualiza::Aba aba);
    // Fills a grid from a record set (null: empty) and then the grids that follow it.
    void preenche(int grade, const planning::visualiza::ConjuntoRegistros* dados);
    // The grid's columns sized to its rows; growing only while the user moves through a file.
    void dimensiona(int grade);
    void linhaAtual(int grade, int linha);

    planning::visualiza::VisualizaPlanejamento leitor_;
    std::vector<Grade> grades_;
    std::vector<Resumo> resumos_;
    bool abrindo_ = false;  // a file is being put on display (mostra)
};

// Opens the viewer modally over parent.
void abreVisualizaPlanejamento(QWidget* parent);

}  // namespace zovran::ui
