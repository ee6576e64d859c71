// Defaults of the entries through which the window shell reaches other
// subsystems: until the map background and the plan-view display are linked
// in there are no cached map lines, no colour bar and no page to mark, and
// every display is a plan view.
#include "app/links.h"

#include "maps/map_background.h"
#include "planview/external_words.h"
#include "planview/pen.h"

namespace kest {

AppLinks::AppLinks()
    : DMPMAP([](int lineSet, int32_t colour) { ::kest::DMPMAP(lineSet, colour); }),
      PLOT([](float x, float y, int pen) { PLOTPX(x, y, int16_t(pen)); }),
      SETCOLR([](int code) { ::kest::SETCOLR(int16_t(code)); }),
      CLRBAR([] {}),
      displayKind([] { return 1; }),
      mapPlotMode([] { return int(::kest::mapPlotMode()); }) {}

}  // namespace kest
