// "TRAJ": a horizontal trajectory through every forecast hour of the open
// grid file, carried by the wind of the current level, drawn over the plan
// view with a start marker and an arrowhead labelled with the hour and the
// level at each hour and at the end. "BKW" runs it backward in time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

// Runs the trajectory of the command's argument text, which is left
// upper-cased and cut at its first "&"; message receives the text of a
// refusal. False when the trajectory was refused: a point that cannot be
// read, found or placed on the grid, too few forecast hours, a display that
// is not a plan view, or no wind at the starting point.
bool PLOTTRAJECTORY(std::string& argumentText, int32_t& nx, int32_t& ny, std::string& message);

namespace exports {

// One integration step of dt minutes: longitude west-positive, direction +1
// forward and -1 backward, winds in m/s. 111111 m a degree of latitude.
// Poleward of 85 degrees the step is taken in the plane of the pole, so that
// a point at the pole itself moves as far as its wind takes it.
void advance(float& latitude, float& longitude, float u, float v, float dtMinutes, int direction);

// The sub-steps of an interval of n minutes with steps of step minutes:
// their lengths, which add up to n.
std::vector<int> subSteps(int n, int step);

}  // namespace exports
}  // namespace kest
