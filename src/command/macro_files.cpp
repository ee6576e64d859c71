/*
 * Builds macro file names from macro words, and reads a macro file into lines with the byte-order
 * mark dropped and tabs made blanks.
 */
#include "command/macro_files.h"

#include "core/textio.h"

namespace kest {

std::string CMDFNAM(Word word) { return "MACROS\\" + core::trim(word.str()) + ".CMD"; }

bool command::readMacroLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    if (!core::readLines(file, lines)) return false;
    // Only the first line can carry the three mark bytes.
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    for (std::string& line : lines)
        for (char& c : line)
            if (c == '\t') c = ' ';
    return true;
}

}  // namespace kest
