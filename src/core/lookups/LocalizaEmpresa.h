#pragma once
// The queries and the link tree of the lookup dialogs (entities, links), without widgets.
//
// Protocol of every opener: create the dialog, optionally give the entity dialog a query of its
// own (it must still return EMPRESA and NOME), show it modally, and when it closes with OK read
// the current row of the dialog's dataset; then free the dialog (which closes the dataset).
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/RowSet.h"

namespace zovran::lookups {

// The entity dialog's default query (dataset cdsLocEmpresa).
inline const QString SQL_LOC_EMPRESA = QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by NOME");
// The link dialog's query (dataset cdsLocVinculo), set each time the dialog becomes active.
inline const QString SQL_LOC_VINCULO = QStringLiteral(
    "SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
    "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO");

// Opens the link dataset with its query and the index on VINGRUPO;VINCODIGO.
void abreVinculos(db::RowSet& cdsLocVinculo, db::Connection& cn);

// One top node of the link tree and its link nodes.
struct GrupoVinculo {
    QString rotulo;                 // VINGRUPO + three blanks + VINGRUPONOME
    std::vector<QString> vinculos;  // VINGRUPO + blank + VINCODIGO + three blanks + VINCODIGONOME
};

QString rotuloGrupo(const QString& grupo, const QString& nomeGrupo);
QString rotuloVinculo(const QString& grupo, const QString& codigo, const QString& nomeVinculo);

// The tree of the open link dataset, walking its rows in order: a new top node whenever the group
// label differs from the previous row's. Leaves the dataset on its first row.
std::vector<GrupoVinculo> montaArvoreVinculos(db::RowSet& cdsLocVinculo);

struct ChaveVinculo {
    QString grupo;
    QString codigo;
};

// The link chosen by a link node: the group code is the first three characters of the label of
// the node shown just above it, the link code the three characters from the fifth position of the
// node's own label. Empty when either is empty.
std::optional<ChaveVinculo> chaveVinculo(const QString& rotuloNo, const QString& rotuloNoAcima);

// Positions the dataset on the chosen link (opening it when needed); false when the key is not there.
bool localizaVinculo(db::RowSet& cdsLocVinculo, db::Connection& cn, const ChaveVinculo& chave);

}  // namespace zovran::lookups
