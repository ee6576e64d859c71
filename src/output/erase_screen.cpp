#include "output/erase_screen.h"

#include "command/state.h"
#include "core/globals.h"

namespace kest {

void ERSCRN() {
    auto& m = globals().command.messageArea;
    m.rows.clear();
    m.messageLineCounter = 1;
}

}  // namespace kest
