#include "app/outside_programs.h"

#include "core/log.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/program_start.h"

namespace kest::app {
namespace {

// The characters a message row shows.
constexpr size_t kMessageRowWidth = 78;

}  // namespace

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
    const std::string said = outcome + (last.empty() ? "" : ": " + last);
    core::logLine(said);
    // Row 2 first: writing it clears row 1 as well. A last line too long to
    // follow the outcome on its row gets a row of its own.
    BLQAVLN(0);
    if (said.size() <= kMessageRowWidth) {
        WTQAVLN(2, " ITS LOG: " + name + ".LOG");
        WTQAVLN(1, said);
    } else {
        WTQAVLN(2, " " + last);
        WTQAVLN(1, outcome);
        WTQAVLN(3, " ITS LOG: " + name + ".LOG");
    }
    return std::nullopt;
}

}  // namespace kest::app
