#pragma once
// Tfrmpath, "Configurações Iniciais": the output folder of the exercise's XML files, the collector
// folders, the municipality's SIAFI code (kept in ZOVRAN.INI, read on show and written on close)
// and the court codes of the entities, budget organs and executing units (written to the database
// as each row is posted), with the per-entity isolated-package flag in the entity grid's pop-up.
//
// The main window opens it as a child window: new Tfrmpath(parent), shown maximised; closing it
// saves the settings. zovran::ui::registraJanelaConfiguracao() registers that factory under
// "Tfrmpath" with the main window's function windows.
#include <QWidget>

#include "core/config/ConfiguracaoZovran.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zovran::ui::config {
class GradeCodigos;
}

class Tfrmpath : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmpath(QWidget* parent = nullptr);
    ~Tfrmpath() override;

    // The steps of the show and of the close (called by the show and close events).
    void aoExibir();
    void aoFechar();

    // The entity grid's pop-up: false when it does not open for the current row (the client's own
    // entity, or no row); otherwise its entry carries the caption for the row's flag.
    bool preparaMenuEntidade();
    // The pop-up's entry: toggles GERA_ZOVRAN of the current entity.
    void alternaGeraXml();
    // Copies the court codes of the previous exercise (no control calls it).
    void codigos_zovran();

    // Controls, by their role.
    QLineEdit* edtPasta;
    QLineEdit* edtColetorProducao;
    QLineEdit* edtColetorTeste;  // not shown
    QComboBox* cbSiafi;
    QTabWidget* pgCodigos;
    zovran::ui::config::GradeCodigos* gradeEntidade;
    zovran::ui::config::GradeCodigos* gradeOrgao;
    zovran::ui::config::GradeCodigos* gradeUnidade;
    QMenu* menuEntidade;
    QAction* acGeraXml;
    QPushButton* btnParametros;
    QPushButton* btnExportar;  // not shown
    QLabel* lblLink;           // the spreadsheet download address, in the hidden help panel

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void escolhePasta();
    void escolheColetor(QLineEdit* campo);
    void trocaAba(int indice);
    void abreParametros();
    void abreExportacao();
    QString cnpj() const;
    zovran::ui::config::GradeCodigos* gradeAtual() const;

    bool exibido_ = false;
    QWidget* painelAjuda_ = nullptr;
};

namespace zovran::ui {
// Registers the factory of "Tfrmpath" (the configuration button of the main window).
void registraJanelaConfiguracao();
}  // namespace zovran::ui
