/*
 * Keeps the log handle, an in-memory copy of the logged text, the trace flag and a count of live
 * LogHeld guards in one static state. Each line is made printable, added to the copy, then written
 * and flushed to KESTOVARN.LOG.
 */
#include "core/log.h"

#include <cstdio>

#include "core/paths.h"
#include "core/textio.h"

namespace kest {
namespace {
struct LogState {
    std::FILE* f = nullptr;
    std::string text;  // kept for tests and for the log viewer
    int trace = 0;
    int held = 0;  // LogHeld guards alive
};
LogState& st() {
    static LogState s;
    return s;
}
}  // namespace

void core::openLog() {
    closeLog();
    st().text.clear();
    st().f = std::fopen(mapPathExact("KESTOVARN.LOG").c_str(), "w");
}

bool core::logOpen() { return st().f != nullptr; }

void core::closeLog() {
    if (st().f) std::fclose(st().f);
    st().f = nullptr;
}

core::LogHeld::LogHeld() { ++st().held; }
core::LogHeld::~LogHeld() { --st().held; }

void core::logLine(std::string_view raw) {
    if (st().held > 0) return;
    // The log is text: a binary byte of a code reaches it as a blank.
    const std::string text = printableText(raw);
    auto& s = st();
    // Reopened for appending after closeLog, so earlier lines stay; if fopen fails, the line still
    // reaches the in-memory copy.
    if (!s.f) s.f = std::fopen(mapPathExact("KESTOVARN.LOG").c_str(), "a");
    s.text.append(text);
    s.text.push_back('\n');
    // Past 8 MiB (8u << 20 bytes), the first half of the copy is dropped, possibly in the middle
    // of a line.
    if (s.text.size() > (8u << 20)) s.text.erase(0, s.text.size() / 2);
    if (s.f) {
        std::fwrite(text.data(), 1, text.size(), s.f);
        std::fputc('\n', s.f);
        std::fflush(s.f);
    }
}

void core::setTraceFlag(int flag) { st().trace = flag; }
int core::traceFlag() { return st().trace; }
void core::traceStart(std::string_view r) {
    if (st().trace & 1) logLine(std::string(r) + " start");
}
void core::traceEnd(std::string_view r) {
    if (st().trace & 1) logLine(std::string(r) + " end");
}
const std::string& core::logContents() { return st().text; }

}  // namespace kest
