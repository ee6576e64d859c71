// Defaults of the entries through which the setting words reach other
// subsystems (see setting_links.h).
#include "command/setting_links.h"

#include <string>

#include "app/panels.h"
#include "core/log.h"
#include "griddata/subset.h"
#include "output/erase_screen.h"
#include "planview/display_dispatcher.h"
#include "planview/pen.h"

namespace kest {
namespace {

void notLinked(const char* routine) { logLine(std::string(routine) + ": not linked in yet; nothing done"); }

}  // namespace

SettingWordLinks::SettingWordLinks()
    : SAVLVTM([](char& result) {
          result = '0';
          notLinked("SAVLVTM");
      }),
      SUBSET([] { ::kest::SUBSET(); }),
      LSTDSRS([] { notLinked("LSTDSRS"); }),
      PRTMXN([](std::span<const float>, int, int, int, int, int, int& status) {
          status = 0;
          notLinked("PRTMXN");
      }),
      SETQCV([](int& status) { ::kest::SETQCV(status); }),
      SETCOLR([](int16_t code) { ::kest::SETCOLR(code); }),
      CLRSCRN([] { ::kest::CLRSCRN(); }),
      selectPanel([](int panel) { setCurrentPanel(panel); }) {}

}  // namespace kest
