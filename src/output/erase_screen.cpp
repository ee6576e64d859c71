#include "output/erase_screen.h"

#include "command/state.h"

namespace kest {

void ERSCRN() {
    auto& m = commandState().messageArea;
    m.rows.clear();
    m.messageLineCounter = 1;
}

}  // namespace kest
