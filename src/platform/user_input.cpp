/*
 * Holds one process-wide UserInput pointer for the waits; when none is bound or it gives nothing,
 * each wait logs its reason and returns the default.
 */
#include "platform/user_input.h"

#include "core/log.h"

namespace kest::platform {
namespace {
UserInput* g_input = nullptr;
}  // namespace

void bindUserInput(UserInput* input) { g_input = input; }

UserInput* userInput() { return g_input; }

std::optional<BarMessage> nextCommandBarMessage(std::string_view why) {
    if (g_input) {
        if (auto m = g_input->nextBarMessage()) return m;
    }
    core::logLine("COMMAND BAR (" + std::string(why) + "): no one to answer, default taken");
    return std::nullopt;
}

int readRawKeyChar(std::string_view why) {
    if (g_input) {
        // Masking with 0xff keeps the result in 0..255; for example, 0x1e0 becomes 224.
        if (auto k = g_input->nextKey()) return *k & 0xff;
    }
    core::logLine("KEY (" + std::string(why) + "): no one to answer, Enter taken");
    return 13;
}

}  // namespace kest::platform
