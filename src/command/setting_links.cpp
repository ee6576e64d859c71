// Defaults of the entries through which the setting words reach other
// subsystems (see setting_links.h).
#include "command/setting_links.h"

#include <string>

#include "core/log.h"
#include "maps/plan_area_hooks.h"

namespace kest {
namespace {

void notLinked(const char* routine) {
    logLine(std::string(routine) + ": not linked in yet; nothing done");
}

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
      SETQCV([](int& status) {
          status = 0;
          notLinked("SETQCV");
      }),
      SETCOLR([](int16_t) { notLinked("SETCOLR"); }),
      CLRSCRN([] { ::kest::CLRSCRN(); }),
      selectPanel([](int) { notLinked("panel selection"); }) {}

}  // namespace kest
