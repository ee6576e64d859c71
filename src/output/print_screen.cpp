#include "output/print_screen.h"

#include "core/log.h"

namespace kest {

void PRINTSCREEN() { logLine("PRINTSCREEN: printing is not available in this build"); }

}  // namespace kest
