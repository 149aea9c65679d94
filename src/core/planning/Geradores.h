#pragma once
// The planning generators of this build, plugged into a run: the window and zovran-cli call it
// once per run object. An item whose generator is not installed stays disabled.
namespace zovran::planning {

class PlanningRun;

void instalaGeradores(PlanningRun& run);

}  // namespace zovran::planning
