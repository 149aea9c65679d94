#pragma once
// Entities incorporated in this installation: another installation produces their files and the
// city hall loads them here. Such an entity keeps its TABEMPRESA row (GERA_ZOVRAN null, INCORPORADO 'S'), its
// organs and units, and the municipality's shared registers, but none of its own journal, registers
// or balances. The stages generate every entity as usual (the same seed gives the same rows for
// the other entities in both installations); this step then takes the incorporated ones' rows out.
#include "DataGen.h"

namespace zovran::datagen {

void retiraIncorporadas(db::Connection& cn, const QList<int>& entidades);

}  // namespace zovran::datagen
