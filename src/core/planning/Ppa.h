#pragma once
// The multi-year plan (PPA) files of the planning run: the initial file of the cycle and the
// updated file at the end of a quadrimestre, with the plan's law and amending acts, the summary,
// every program with its budget entity, cost, indicators and actions, and the revenue estimates.
#include "core/planning/Servicos.h"

namespace zovran::planning {

// Writes ZOVRAN_PPA_INICIAL_<year>_A.XML; returns the path written, empty when no file was written.
QString PPA_INICIAL(ServicosPlanejamento& run);
// Writes ZOVRAN_PPA_ATUALIZADO_<year>_<nn>QUAD_A.XML for the quadrimestre closing in month mes
// ("04", "08", "12"); returns the path written, empty when no file was written.
QString PPA_ATUAL(ServicosPlanejamento& run, const QString& mes);

// The PPA item: tipo "I" the initial file, "A" the updated one. Data problems are memo lines and
// a log row in state 0; a database or conversion error is the current row in state 0, an "ERRO: "
// line and a box, and no file; a cancel request seen at a section or a program throws Cancelado
// and no file is written.
class GeradorPpa : public GeradorPlanejamento {
public:
    bool atende(Item item) const override { return item == Item::PPA; }
    QString gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) override;
};

}  // namespace zovran::planning
