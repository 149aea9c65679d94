#pragma once
// The module's seven parameters in the client record CADCLI, edited by the parameters window:
// a browse mode and an editing mode over one row of its own dataset.
//
//   ParametrosZovran p;   p.abre();        // browse
//   p.alterar();          p.setValor("VINC_ZOVRAN", "S");
//   if (p.confirmar()) ...                 // saved, browse again; false: still editing
#include <QString>
#include <vector>

#include "core/data/BaseDados.h"

namespace zovran::config {

inline const QString SQL_PARAMETROS = QStringLiteral(
    "SELECT PREF_ZOVRAN, VINC_ZOVRAN, VINC_PREVRECORC_ZOVRAN, VINC_CRODES_ZOVRAN, QVL_TIPOBALANC, "
    "INDICADOR_ZOVRAN, QVL_SOMAMETA FROM CADCLI");

struct Opcao {
    QString valor;   // stored in the column
    QString rotulo;  // the item's text
};

// One of the six radio-group parameters, in the window's order.
struct ParametroOpcoes {
    QString coluna;
    QString caption;
    std::vector<Opcao> opcoes;
};
const std::vector<ParametroOpcoes>& parametrosOpcoes();

// The caption of the edit of PREF_ZOVRAN.
QString captionPrefeitura();
// "Zovran 2010 (Vrs: " + the program's version + ")".
QString captionParametros();
// Position of a stored value among the options (-1 when it is not one of them).
int posicaoOpcao(const ParametroOpcoes& p, const QString& valor);

class ParametrosZovran {
public:
    enum class Modo { Consulta, Edicao };

    ParametrosZovran();
    ParametrosZovran(const ParametrosZovran&) = delete;
    ParametrosZovran& operator=(const ParametrosZovran&) = delete;

    // On show: the dataset is reopened; browse mode.
    void abre();
    Modo modo() const { return modo_; }

    // "&Alterar": editing mode, the row in edit state.
    void alterar();
    // The current value of a column (CHAR padding removed).
    QString valor(const QString& coluna) const;
    // Sets a column of the row in edit state; a db::DbError when the text does not fit the column.
    void setValor(const QString& coluna, const QString& texto);

    // "&Confirmar": posts, applies in the shared transaction (started when none is active). Each
    // row that fails goes through TRATA_ERRO_BANCO; on errors the transaction is rolled back and
    // the window stays in editing mode with the typed values (returns false); otherwise it commits
    // and returns to browse mode (true).
    bool confirmar();
    // "Cancela&r": back to browse mode. The pending edit is discarded: the values shown are the
    // ones stored.
    void cancelar();
    // On close: the data module's client record (QrCliente) is read again.
    void fechar();

    data::TDataSet& dataset() { return cds_; }

private:
    data::TDataSet cds_;
    Modo modo_ = Modo::Consulta;
};

}  // namespace zovran::config
