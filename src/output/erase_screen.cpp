/*
 * Empties the message rows and restarts the line count at 1.
 */
#include "output/erase_screen.h"

#include "command/state.h"
#include "messages/state.h"

namespace kest {

void ERSCRN() {
    auto& m = messagesState().messageArea;
    m.rows.clear();
    m.messageLineCounter = 1;
}

}  // namespace kest
