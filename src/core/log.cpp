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
};
LogState& st() {
    static LogState s;
    return s;
}
}  // namespace

void openLog() {
    closeLog();
    st().text.clear();
    st().f = std::fopen(mapPathExact("KESTOVARN.LOG").c_str(), "w");
}

void closeLog() {
    if (st().f) std::fclose(st().f);
    st().f = nullptr;
}

void logLine(std::string_view raw) {
    // The log is text: a binary byte of a code reaches it as a blank.
    const std::string text = printableText(raw);
    auto& s = st();
    if (!s.f) s.f = std::fopen(mapPathExact("KESTOVARN.LOG").c_str(), "a");
    s.text.append(text);
    s.text.push_back('\n');
    if (s.text.size() > (8u << 20)) s.text.erase(0, s.text.size() / 2);
    if (s.f) {
        std::fwrite(text.data(), 1, text.size(), s.f);
        std::fputc('\n', s.f);
        std::fflush(s.f);
    }
}

void setTraceFlag(int flag) { st().trace = flag; }
int traceFlag() { return st().trace; }
void traceStart(std::string_view r) {
    if (st().trace & 1) logLine(std::string(r) + " start");
}
void traceEnd(std::string_view r) {
    if (st().trace & 1) logLine(std::string(r) + " end");
}
const std::string& logContents() { return st().text; }

}  // namespace kest
