#pragma once
// The LDO's side of the generated plan: the register entry codes of the plan's laws, the fiscal
// targets of the exercise (LDO_META: the four the court asks for and two more the PPA/LDO module
// keeps) and the projected debts (LDO_ZOVRAN: funded and floating); and, for an installation, the
// companion PPA/LDO module the planning run looks for before it writes an LDO file.
#include "DataGen.h"
#include "gen_planejamento.h"

namespace zovran::datagen {

// Called at the end of the planning data, after the laws exist. Same seed, same rows.
void geraPlanejamentoLdo(db::Connection& cn, const OpcoesPlanejamento& op);

// The companion module's name (the planning run's default) in the installation's folder, as an
// empty stand-in file, and named in ZOVRAN.INI [PATH] MODULO_PPA_LDO.
inline constexpr const char* kModuloPpaLdoDemo = "PPALDO.EXE";
void instalaModuloPpaLdo(const QString& raiz, const QString& zovranIni);

}  // namespace zovran::datagen
