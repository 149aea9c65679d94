/*
 * Loads the links with their group names, turns the rows into a two-level tree of labels and maps
 * a chosen label back to a row. The labels are all that joins the two directions: chaveVinculo
 * cuts the codes out by position, so the layout built by rotuloGrupo and rotuloVinculo must not
 * change on its own.
 */
#include "core/lookups/LocalizaEmpresa.h"

namespace zovran::lookups {

void abreVinculos(db::RowSet& ds, db::Connection& cn) {
    ds.close();
    // The index on VINGRUPO;VINCODIGO is that of the link table (the query joins the group names).
    ds.setTable(QStringLiteral("VINCODIGO"));
    ds.setKeyFields({QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")});
    ds.open(cn, SQL_LOC_VINCULO);
}

QString rotuloGrupo(const QString& grupo, const QString& nomeGrupo) { return grupo + "   " + nomeGrupo; }

QString rotuloVinculo(const QString& grupo, const QString& codigo, const QString& nomeVinculo) {
    return grupo + " " + codigo + "   " + nomeVinculo;
}

std::vector<GrupoVinculo> montaArvoreVinculos(db::RowSet& ds) {
    std::vector<GrupoVinculo> arvore;
    QString anterior;
    bool primeiro = true;
    for (ds.first(); !ds.eof(); ds.next()) {
        const QString grupo = ds.field("VINGRUPO").toString();
        const QString rotulo = rotuloGrupo(grupo, ds.field("VINGRUPONOME").toString());
        if (primeiro || rotulo != anterior) {
            arvore.push_back({rotulo, {}});
            anterior = rotulo;
            primeiro = false;
        }
        arvore.back().vinculos.push_back(
            rotuloVinculo(grupo, ds.field("VINCODIGO").toString(), ds.field("VINCODIGONOME").toString()));
    }
    ds.first();
    return arvore;
}

std::optional<ChaveVinculo> chaveVinculo(const QString& rotuloNo, const QString& rotuloNoAcima) {
    // With group "110" and code "001", the link label "110 001   Name" yields "001" from offset 4.
    // The node above may be the group or a sibling link, since both labels begin with the group.
    ChaveVinculo c{rotuloNoAcima.left(3), rotuloNo.mid(4, 3)};
    if (c.grupo.isEmpty() || c.codigo.isEmpty()) return std::nullopt;
    return c;
}

bool localizaVinculo(db::RowSet& ds, db::Connection& cn, const ChaveVinculo& chave) {
    if (!ds.isOpen()) abreVinculos(ds, cn);
    // The values must stand in the order given to setKeyFields: group, then code.
    return ds.locate({chave.grupo, chave.codigo});
}

}  // namespace zovran::lookups
