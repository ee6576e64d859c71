#include "platform/user_input.h"

#include "core/log.h"

namespace kest::platform {
namespace {
BarSource& barSource() {
    static BarSource s;
    return s;
}
KeySource& keySource() {
    static KeySource s;
    return s;
}
}  // namespace

void setCommandBarSource(BarSource source) { barSource() = std::move(source); }

std::optional<BarMessage> nextCommandBarMessage(std::string_view why) {
    if (barSource()) {
        if (auto m = barSource()()) return m;
    }
    logLine("COMMAND BAR (" + std::string(why) + "): no one to answer, default taken");
    return std::nullopt;
}

void setKeySource(KeySource source) { keySource() = std::move(source); }

int readRawKeyChar(std::string_view why) {
    if (keySource()) {
        if (auto k = keySource()()) return *k & 0xff;
    }
    logLine("KEY (" + std::string(why) + "): no one to answer, Enter taken");
    return 13;
}

}  // namespace kest::platform
