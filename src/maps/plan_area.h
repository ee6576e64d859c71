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

// Who answers the plan-area prompt: given the prompt line, returns the typed
// line, or nothing when no line could be had. By default the question goes to
// the platform's text prompt (answered with an empty line when nobody can
// answer). Tests install their own; an empty function restores the default.
using PlanAreaAnswerer = std::function<std::optional<std::string>(const std::string& prompt)>;
void setPlanAreaAnswerer(PlanAreaAnswerer answerer);

}  // namespace kest
