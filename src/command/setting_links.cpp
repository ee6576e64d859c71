// Defaults of the entries through which the setting words reach other
// subsystems (see setting_links.h).
#include "command/setting_links.h"

#include <string>

#include "app/panels.h"
#include "command/neighbour_routines.h"
#include "core/log.h"
#include "griddata/level_lists.h"
#include "griddata/subset.h"
#include "maps/plan_area_hooks.h"
#include "output/erase_screen.h"
#include "planview/display_dispatcher.h"
#include "planview/pen.h"

namespace kest {
// Fills every entry with its default: a lambda that passes its arguments unchanged to the free
// routine of the same name in kest, and, for selectPanel, to setCurrentPanel. The calls are
// written with ::kest:: because inside the class an unqualified name would find the member entry
// instead.
SettingWordLinks::SettingWordLinks()
    : SAVLVTM([](char& result) { ::kest::SAVLVTM(result); }),
      SUBSET([] { ::kest::SUBSET(); }),
      LSTDSRS([] { ::kest::LSTDSRS(); }),
      PRTMXN([](std::span<const float> g, int nx, int i1, int i2, int j1, int j2, int& status) {
          ::kest::PRTMXN(g, nx, i1, i2, j1, j2, status);
      }),
      SETQCV([](int& status) { ::kest::SETQCV(status); }),
      SETCOLR([](int16_t code) { ::kest::SETCOLR(code); }),
      CLRSCRN([] { ::kest::CLRSCRN(); }),
      selectPanel([](int panel) { setCurrentPanel(panel); }) {}

}  // namespace kest
