#include "command/history.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "command/line_layout.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"
#include "output/page_recording.h"

namespace kest {
namespace {

constexpr int kLines = 21;

std::filesystem::path historyPath() { return core::mapPath("CMDS.LST"); }

// A history line is the 79-character layout of a line that ran, or a typed
// line refused for its form, kept as typed (up to 90 characters).
constexpr size_t kLayoutWidth = 79, kTypedWidth = 90;

// An AREA line kept as typed because its later sets did not fit: its "&"
// stands outside the delimiter columns a laid-out line keeps them in.
bool areaLineKeptAsTyped(const std::string& text) {
    if (text.compare(0, 5, "AREA ") != 0) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '&' || text[i] == '/') && (i + 1) % 5 != 0) return true;
    return false;
}

std::vector<std::string> readHistory() {
    std::vector<std::string> lines;
    if (!core::readLines(historyPath(), lines)) lines.clear();
    for (auto& l : lines)
        l = core::fmtA(l, std::clamp(core::trimRight(l).size(), kLayoutWidth, kTypedWidth));
    return lines;
}

// Writes the line at the head of the history, then up to 20 older lines
// (the old history kept in "CMDS.CPY" meanwhile).
void prependToHistory(const std::vector<std::string>& lines, const std::string& first) {
    std::vector<std::string> copy(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), kLines));
    if (!core::writeLinesAtomic(core::mapPath("CMDS.CPY"), copy, core::Durability::Work))
        core::logLine("CMDS.CPY: cannot be written");
    std::vector<std::string> updated{first};
    for (size_t i = 0; i < copy.size() && i < kLines - 1; ++i) updated.push_back(copy[i]);
    if (!core::writeLinesAtomic(historyPath(), updated, core::Durability::Work))
        core::logLine("CMDS.LST: cannot be written");
}

char numberChar(int i) { return i <= 9 ? char('0' + i) : char('A' + i - 10); }

}  // namespace

void command::initCommandFiles() {
    std::vector<std::string> blank(22, std::string(79, ' '));
    if (!core::writeLinesAtomic(historyPath(), blank, core::Durability::Work))
        core::logLine("CMDS.LST: cannot be created");
    std::ofstream journal(core::mapPathExact("CMDS.OUT"), std::ios::trunc);
    if (!journal) core::logLine("CMDS.OUT: cannot be created");
}

void command::journalCommandLine(const CommandLineWords& line) {
    std::ofstream journal(core::mapPath("CMDS.OUT"), std::ios::app);
    if (journal) journal << lineLayoutText(line) << '\n';
    if (!journal) core::logLine("CMDS.OUT: the command line could not be journalled");
}

std::optional<std::string> command::historyLine(int n) {
    std::vector<std::string> lines;
    if (!core::readLines(historyPath(), lines)) return std::nullopt;
    if (n < 1 || size_t(n) > lines.size()) return std::string(79, ' ');
    return core::fmtA(lines[size_t(n - 1)], 79);
}

int LSTCMD(CommandLineWords& line, int repeatCount) {
    if (line.delims[0] == '.' || line.delims[0] == ':') return 0;
    std::array<char, 4> chars{};
    std::array<int, 4> values{};
    const Word w1 = line.words[0];
    CCHSUB(w1, chars, values);
    auto lines = readHistory();
    auto lineAt = [&](int i) {
        return size_t(i) <= lines.size() ? lines[size_t(i - 1)] : std::string(79, ' ');
    };

    if (w1 == Word("CMDS") || w1 == Word("LCMD")) {
        ERSCRN();
        WTQAVLN(0, " ");
        WTQAVLN(0, " INPUT 4 LETTER COMMANDS AND DELIMITERS, MENU, EXIT, OR RPT#");
        WTQAVLN(0, "                 -->> LISTING OF LAST COMMANDS <<--");
        for (int i = 1; i <= kLines; ++i)
            WTQAVLN(4 + i, std::string(" RPT") + numberChar(i) + "-" + lineAt(i).substr(0, 75));
        return 1;
    }
    if (repeatCount != 1) return 0;

    const bool rpt = w1.startsWith("RPT");
    const bool cmd = w1.startsWith("CMD");
    if ((rpt || cmd) && values[3] >= 1 && values[3] <= kLines) {
        const int n = values[3];
        const char typedDelimiter = line.delims[0];
        const std::string text = lineAt(n);
        // A line kept as typed because it was too long is not run cut short:
        // it is shortened in the command bar first.
        if (rpt && core::trimRight(text).size() > kLayoutWidth) {
            const std::string said = std::string(" RPT") + numberChar(n) + ": LINE OF " +
                                     std::to_string(core::trimRight(text).size()) +
                                     " CHARACTERS NOT RUN: A LINE HOLDS AT MOST 79 (SHORTEN IT FROM COMMAND HISTORY)";
            core::logLine(said);
            WTQAVLN(1, said);
            return 1;
        }
        if (rpt && areaLineKeptAsTyped(text)) {
            const std::string said = std::string(" RPT") + numberChar(n) +
                                     ": SETS AFTER AREA DO NOT FIT, NOT RUN (SPLIT IT FROM COMMAND HISTORY)";
            core::logLine(said);
            WTQAVLN(1, said);
            return 1;
        }
        CommandLineWords recalled = command::readLineLayout(text);
        if (rpt) {
            line = recalled;
            if (typedDelimiter == '&') {
                int k = 2;
                while (k <= 16 && !line.words[size_t(k - 1)].isBlank()) ++k;
                line.delims[size_t(k - 2)] = '&';  // after the last word before the first blank one
            }
            return 0;
        }
        WTQAVLN(1, " ");
        WTQAVLN(1, std::string("  RPT") + numberChar(n) + "-" + text.substr(0, 75));
        return 1;
    }

    // Append: the new line first, then up to 20 older lines.
    prependToHistory(lines, command::lineLayoutText(line));
    return 0;
}

void command::keepInHistory(const std::string& typed) {
    prependToHistory(readHistory(), core::fmtA(core::trimRight(typed), std::clamp(core::trimRight(typed).size(),
                                                                                   kLayoutWidth, kTypedWidth)));
}

}  // namespace kest
