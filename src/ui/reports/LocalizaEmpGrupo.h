#pragma once
// "PESQUISA GRUPO DE ENTIDADES CONTÁBEIS": the modal pick list of the entity groups (TABEMPGRUPO).
// It returns nothing: after OK the opener reads GRUPO and DESCRICAO of the current row of
// cdsLocGrupo (empty texts when there is no row), then frees the dialog.
#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zovran::ui {

class TFLocalizaEmpGrupo : public QDialog {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(db::Connection& cn, QWidget* owner = nullptr);
    ~TFLocalizaEmpGrupo() override;

    // GRUPO and DESCRICAO of every group, ordered by GRUPO, and the current row (-1: none).
    struct CdsLocGrupo {
        std::vector<std::pair<QString, QString>> linhas;
        int atual = -1;
        bool aberto = false;
        // "GRUPO" or "DESCRICAO" of the current row; empty without one.
        QString field(const QString& nome) const;
    } cdsLocGrupo;

    QLabel* Titulo = nullptr;
    QTableWidget* gridpesquisa = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btncancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abre();
    void fecha();
    db::Connection& cn_;
};

}  // namespace zovran::ui
