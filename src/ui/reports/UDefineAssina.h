#pragma once
// "Definições de Assinaturas para os Relatórios": the dialog in which the user keeps the report
// signatures of each entity (and of the consolidated view): per block (left, centre, right) whether
// it prints, the name, the position and the CPF, which a role may fill from the entity's officers.
// "Confirmar" saves the entity's record into the signature file (core/reports/Assinaturas).
//
// The report dialogs open it modally, on the entity their question named, when VerificaAssinatura
// finds no record and the user chooses to define the signatures; nothing is returned.
#include "core/reports/Assinaturas.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zovran::ui {

class TFDefineAssina : public QDialog {
    Q_OBJECT
public:
    // pastaD: the folder of path code "D"; cds: the shared signature dataset (a private one when
    // null). On destruction the dataset is left closed (empty, unfiltered).
    TFDefineAssina(db::Connection& cn, const QString& pastaD, QWidget* parent = nullptr,
                   datapacket::Table* cds = nullptr);
    ~TFDefineAssina() override;

    // The current entity code, in the form of COD_EMPRESA.
    QString VarCodEMP;
    // The entity the dialog opens on, in the same form: "0", item 0 "CONSOLIDADO", unless a report's
    // question named another (an entity the list does not hold opens item 0 too).
    QString entidadeInicial = QStringLiteral("0");

    QComboBox* cboEmp = nullptr;
    QCheckBox *CheckESQ = nullptr, *CheckCEN = nullptr, *CheckDIR = nullptr;
    QComboBox *ComboTipoESQ = nullptr, *ComboTipoCEN = nullptr, *ComboTipoDIR = nullptr;
    QLineEdit *EdtNomeESQ = nullptr, *EdtCargoESQ = nullptr, *EdtCpfESQ = nullptr;
    QLineEdit *EdtNomeCEN = nullptr, *EdtCargoCEN = nullptr, *EdtCpfCEN = nullptr;
    QLineEdit *EdtNomeDIR = nullptr, *EdtCargoDIR = nullptr, *EdtCpfDIR = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* RzBitBtn3 = nullptr;  // "Fechar"

    // Handlers.
    void FormShow();
    void cboEmpChange();
    // The stored values of one block ("ESQ", "CEN", "DIR") or, with an empty slot, of all three.
    void MOSTRA_ASSINATURA(const QString& slot);
    // Fills one block from the entity's officer of the role.
    void PREENCHE_ASSINATURA(const QString& slot, const QString& papel);
    void BtnConfirmaClick();

    reports::CadastroAssinaturas& cadastro() { return cadastro_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Bloco {
        QCheckBox* check;
        QComboBox* tipo;
        QLineEdit *nome, *cargo, *cpf;
    };
    Bloco bloco(reports::LadoAssinatura lado) const;
    void mostraBloco(reports::LadoAssinatura lado, const std::optional<reports::BlocosAssinatura>& registro,
                     bool todos);

    db::Connection& cn_;
    std::unique_ptr<datapacket::Table> proprio_;
    datapacket::Table& cds_;
    reports::CadastroAssinaturas cadastro_;
};

}  // namespace zovran::ui
