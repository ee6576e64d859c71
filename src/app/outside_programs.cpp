#include "app/outside_programs.h"

#include "core/log.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/program_start.h"

namespace kest::app {

std::string lastOutputLine(const std::string& output, const std::string& name) {
    std::string last;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = core::trim(output.substr(start, end - start));
        if (!line.empty()) last = line;
        start = end + 1;
    }
    const std::string prefix = name + ":";
    if (last.rfind(prefix, 0) == 0) last = core::trim(last.substr(prefix.size()));
    // Printable characters only on the message rows.
    for (char& c : last)
        if (c < ' ' || c > '~') c = ' ';
    return last;
}

std::optional<std::string> runMenuProgram(const std::string& name, const std::vector<std::string>& args) {
    BLQAVLN(0);
    WTQAVLN(1, " " + name + " IS RUNNING...PLEASE WAIT");
    const platform::RunOutcome r = platform::runInstalledProgram(name, args);
    if (!r.started) return r.error;
    const std::string last = lastOutputLine(r.output, name);
    const std::string outcome =
        r.exitCode == 0 ? " " + name + " DONE"
                        : " " + name + " FAILED (EXIT STATUS " + std::to_string(r.exitCode) + ")";
    core::logLine(outcome + (last.empty() ? "" : ": " + last));
    // Row 2 first: writing it clears row 1 as well.
    BLQAVLN(0);
    WTQAVLN(2, " ITS LOG: " + name + ".LOG");
    WTQAVLN(1, outcome + (last.empty() ? "" : ": " + last));
    return std::nullopt;
}

}  // namespace kest::app
