// The plan area: the centre and north-south extent of the plan view, turned
// into a window in grid coordinates of the whole grid, the plotted bounds and
// the projected map background; remembered in "INITMAP.CRD".
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kest {

// Sets the plan area and then has the plotted sub-grid chosen and the
// map-constant fields refreshed. Special inputs: 990, 990, 990 keep the
// previous area; a latitude of 999 starts from "INITMAP.CRD"; a latitude
// beyond 90 with a distance asks the user; a distance of 0 centres on the
// grid's middle; a distance up to 0.01 is chosen from the grid.
void SETQCN(float flat, float flon, float blowup, int& status);
// The plan area itself, without the sub-grid and map-constant steps.
void STQCN1(float flat, float flon, float blowup, int& status);

// The two steps that follow a new plan area and belong to the folders that
// hold the working grid: choosing the plotted sub-grid (SUBSET) and asking
// the user for an area. The program binds them at start-up.
class PlanAreaServices {
  public:
    virtual ~PlanAreaServices() = default;
    // Narrows the working grid to the plan area just set.
    virtual void chooseSubGrid() = 0;
    // The line typed at the plan-area prompt, or nothing when no line could
    // be had (the platform's text prompt answers an empty line when nobody
    // can answer).
    virtual std::optional<std::string> askArea(const std::string& prompt) = 0;
};
namespace maps {
void bindPlanAreaServices(PlanAreaServices& services);
PlanAreaServices& planAreaServices();
}  // namespace maps

}  // namespace kest
