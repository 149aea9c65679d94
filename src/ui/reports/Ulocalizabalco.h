#pragma once
// "Pesquisar Conta do Plano": the modal account search with balances (core/reports/LocalizaBalco).
// The user finds an account by code prefix, by the words of its title (with a system and a
// conta-corrente kind), by system, or among the accounts the user inserted, with the balances of
// every entity or of the one typed. After OK the caller reads the chosen account (BALCO()). Every
// activation lists the whole chart again and reloads the system choices.
#include "core/reports/LocalizaBalco.h"

#include <QDialog>
#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zovran::ui {

class Tfrmlocalizabalco : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmlocalizabalco(db::Connection& cn, QWidget* parent = nullptr);
    ~Tfrmlocalizabalco() override;

    QLineEdit* editcodigo = nullptr;
    QLineEdit* Editnome = nullptr;
    QComboBox* cbsistema = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QComboBox* dbcorrente = nullptr;
    QCheckBox* chusuario = nullptr;
    QTableWidget* gridpesquisa = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;

    // The entity pick list: {code, name}, an empty code when closed without a choice. Default: the
    // entity search (when the data module exists).
    std::function<std::pair<QString, QString>(QWidget*)> pesquisaEmpresa;

    // The accounts the grid shows, in grid order, and the current one (nullptr when none).
    const std::vector<reports::ContaPlano>& linhas() const { return vistas_; }
    const reports::ContaPlano* atual() const;
    // BALCO of the current row (empty when none).
    QString BALCO() const;

    // Handlers.
    void FormActivate();
    void editcodigoKeyUp(int key);
    void EditnomeKeyUp(int key);
    void dbcorrenteChange();
    void cbsistemaChange();
    void chusuarioClick();
    void editempresaExit();
    void SpeedButton2Click();
    void dbcorrenteEnter();
    void CALCULA_SALDOS(const QString& entidade);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void lista(const reports::BuscaConta& busca);
    void mostra();
    void buscaTitulo(bool pesquisa);
    QString codigoDigitado() const;

    db::Connection& cn_;
    reports::BuscaConta ultima_;
    QHash<QString, Decimal> saldos_;
    std::vector<reports::ContaPlano> lidas_;
    std::vector<reports::ContaPlano> vistas_;
    bool ativando_ = false;
};

// The search over the data module's exercise connection; null without the data module.
Tfrmlocalizabalco* criaLocalizaBalco(QWidget* parent);

}  // namespace zovran::ui
