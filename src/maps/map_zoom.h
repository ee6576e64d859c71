// The zoom and pan steps of the plan view's map area, as a temporary macro.
#pragma once
#include <string>

namespace kest {

// The map zoom and pan step (action 1 zoom out, 2 zoom in, 3 pan west, 4 pan
// east, 5 pan north, 6 pan south) from the current plan area: writes the
// macro "MACROS\0000.CMD" that sets the new area and redraws the map, and
// puts "0000." into the command line. The step is 25 degrees from a
// north-south distance of 50 on, 20 from 40, 15 from 30, 10 from 20, 5 from
// 10 and 2.5 below; the centre latitude stays within -90..90.
void ADJMAP(std::string& commandLine, int action);

}  // namespace kest
