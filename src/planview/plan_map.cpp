#include "planview/plan_map.h"

namespace kest {
namespace {
PlanMap* bound = nullptr;
}  // namespace

void bindPlanMap(PlanMap& map) { bound = &map; }

PlanMap& planMap() { return *bound; }

}  // namespace kest
