#pragma once
// The planning register file: the header and the laws of the cycle (mode "I"); the laws and
// decrees, programs, actions and indicators of a quadrimestre (mode "A"); or those marked for
// re-sending (mode "R"). It answers the items "CADASTROS PLANEJAMENTO" and "CADASTROS (REENVIO)".
#include "core/planning/Servicos.h"

namespace zovran::planning {

class CadastroPlanejamento : public GeradorPlanejamento {
public:
    bool atende(Item item) const override;
    // tipo "I", "A" or "R"; mes "04", "08" or "12" (empty for the initial file and for the re-send
    // of the initial register). Data problems are memo lines and a log row in state 0; database and
    // conversion errors reach the run; a cancel request seen at a check point (the start of each
    // section, each record) throws Cancelado and no file is written.
    QString gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) override;

    // The file name of a mode and closing month (empty for mode "A" without a quadrimestre).
    static QString nomeArquivo(const QString& tipo, const QString& mes);
    // "1" to "4" for a PPA cycle starting 2006-2009, ..., 2018-2021; empty otherwise.
    static QString cicloOrcamento(int anoInicio);
};

}  // namespace zovran::planning
