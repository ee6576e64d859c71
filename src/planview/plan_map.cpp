/*
 * Holds the bound map; planMap() dereferences it, so bindPlanMap must come first.
 */
#include "planview/plan_map.h"

namespace kest {
namespace {
PlanMap* bound = nullptr;
}  // namespace

void planview::bindPlanMap(PlanMap& map) { bound = &map; }

PlanMap& planview::planMap() { return *bound; }

}  // namespace kest
