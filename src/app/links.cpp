// Defaults of the entries through which the window shell reaches other
// subsystems: until the map background and the plan-view display are linked
// in there are no cached map lines, no colour bar and no page to mark, and
// every display is a plan view.
#include "app/links.h"

namespace kest {

AppLinks::AppLinks()
    : DMPMAP([](int, int32_t) {}),
      PLOT([](float, float, int) {}),
      SETCOLR([](int) {}),
      CLRBAR([] {}),
      displayKind([] { return 1; }),
      mapPlotMode([] { return 0; }) {}

}  // namespace kest
