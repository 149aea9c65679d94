#pragma once
// "Carregar XML das Entidades": loading another entity's monthly court file (registers, trial
// balance, contas correntes) into the staging tables, or deleting what was loaded for one entity,
// month and kind. The window gathers the choices and hands them to its run object
// (incorporation::CarregaXml), whose "&Confirmar" does the load or the deletion.
//
// Opened modally, each time on a fresh instance, by abreCarregaXml: the monthly run in its
// previous-year mode (Tag 2, XMLANTERIOR), the re-send window of other entities' registers
// (CADASTRO "S") and the monthly window's "Carrega XML Entidades" (free mode). Every box goes
// through the message sink.
#include "core/incorporation/Incorporacao.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace zovran::ui {

class TFrmCarregaXML : public QDialog {
    Q_OBJECT
public:
    // Over the data module's connections and settings.
    explicit TFrmCarregaXML(QWidget* parent = nullptr);
    ~TFrmCarregaXML() override;

    // Mode, set by the opener before showing.
    int Tag = 0;                    // 2: the previous exercise's files
    bool XMLANTERIOR = false;       // Inserir only loads contas correntes
    QString CADASTRO;               // "S": Inserir only loads registers
    bool dentroDaExecucao = false;  // opened by a monthly run, which holds the run lock for the load
    QString OPERACAO;               // "I" after Inserir, "E" after Excluir

    // The run the window's choices go to.
    incorporation::CarregaXml& carga() { return *carga_; }

    // The file dialog of btnlocal; replaced by tests. Empty: cancelled.
    std::function<QString()> escolheArquivo;

    // Controls (the window's own names).
    QLabel* PnTitulo = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QComboBox* ArqRef = nullptr;
    QComboBox* MesRef = nullptr;
    QLineEdit* EdtEntidade = nullptr;
    QToolButton* LocEmpresa = nullptr;
    QLabel* LblEntidade = nullptr;
    QLineEdit* EdtLocal = nullptr;
    QToolButton* btnlocal = nullptr;
    QPlainTextEdit* MemoXml = nullptr;
    QWidget* PMeses = nullptr;
    QLabel* LBL = nullptr;
    std::array<QToolButton*, 14> Mes{};  // Mes01 ... Mes14
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // The picture a month glyph shows: 0 neutral, 1 not loaded, 2 loaded (its "imagem" property).
    static int imagemDe(const QToolButton* glyph);

    // Handlers.
    void FormShow();
    void btnincluirClick();
    void BtnExcluirClick();
    void BtnCancelClick();
    void LocEmpresaClick();
    void EdtEntidadeExit();
    void ArqRefChange();
    void MesRefChange();
    void btnlocalClick();
    void BtnOkClick();
    // Refreshes the months panel for an entity code and the kind and month chosen.
    void StatusXML(const QString& Entidade);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void poeImagem(QToolButton* glyph, int imagem);
    // The idle state: choices disabled and cleared, Inserir and Excluir enabled.
    void ociosa();
    // Inserir and Excluir: the choices the operation reads enabled.
    void emOperacao(const QString& operacao, bool arquivo);

    std::unique_ptr<incorporation::CarregaXml> carga_;
    std::array<QIcon, 3> imagens_;
    bool saindoEntidade_ = false;
};

// The window shown modally (FrmCarregaXML while it is shown).
extern TFrmCarregaXML* FrmCarregaXML;

// Creates the window, stores it in FrmCarregaXML, sets its mode, shows it modally and frees it.
// dentroDaExecucao: opened by a monthly run, whose transaction holds the run lock.
void abreCarregaXml(QWidget* parent, int tag, bool xmlAnterior, const QString& cadastro = {},
                    bool dentroDaExecucao = false);

// The contas-correntes package's opener of the previous-year mode (Tag 2, XMLANTERIOR) for a run
// of janela: called on the run's thread, it shows the window on janela's thread and waits until it
// is closed.
std::function<void()> abreCarregaXmlAnteriorDe(QWidget* janela);

}  // namespace zovran::ui
