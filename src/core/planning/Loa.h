#pragma once
// The budget-law (LOA) files of the planning run: the initial LOA from the approved
// appropriations and the plan's goals, and the updated LOA of a quadrimestre with its laws,
// decrees and the annex-18 table of budget alterations.
#include "core/planning/Servicos.h"

namespace zovran::planning {

// Writes ZOVRAN_LOA_INICIAL_<year>_A.XML; returns the path written, empty when no file was written.
QString LOA_INICIAL(ServicosPlanejamento& run);
// Writes ZOVRAN_LOA_ATUALIZADO_<year>_<nn>QUAD_A.XML for the quadrimestre closing in month mes
// ("04", "08", "12"); returns the path written, empty when no file was written.
QString LOA_ATUAL(ServicosPlanejamento& run, const QString& mes);

// The LOA item: tipo "I" the initial file, "A" the updated one.
class GeradorLoa : public GeradorPlanejamento {
public:
    bool atende(Item item) const override { return item == Item::LOA; }
    QString gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) override;
};

}  // namespace zovran::planning
