#include "command/set_outcome.h"

#include <cctype>

#include "command/state.h"
#include "core/log.h"
#include "core/said.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "messages/state.h"

namespace kest {
namespace {

// A text as it can be shown on one line: a byte that is no printable
// character (a macro file of binary bytes) stands as "?", and a blank
// text says so.
std::string printable(std::string_view text) {
    std::string t = core::trim(text);
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return t;
}

void keep(std::string_view set, const std::string& reason) {
    const std::string s = printable(set);
    std::string why = printable(reason);
    if (why.empty()) why = s.empty() ? std::string("NOT DONE") : s + " NOT DONE";
    core::logLine("COMMAND SET FAILED: " + s + ": " + why);
    commandState().processor.failedSets.push_back({s, why});
}

}  // namespace

command::SetStart command::setStarts() {
    return {core::errorsSaid(), messagesState().messageArea.messagesWritten};
}

bool command::decideSet(const SetStart& start, std::string_view set, SetStatus status, int statusWord) {
    const auto& area = messagesState().messageArea;
    const bool saidError = core::errorsSaid() > start.errors;
    if (status == SetStatus::Done && !saidError) return false;
    const bool saidOnRows = area.messagesWritten > start.messages;
    std::string reason;
    if (saidError) {
        reason = core::errorSaidAfter(start.errors);
        // An error said in a box only stays on the message rows too.
        if (!saidOnRows) WTQAVLN(2, " " + reason);
    } else if (saidOnRows) {
        reason = area.lastMessage;
    } else {
        reason = core::trim(set) + " NOT DONE (STATUS " + std::to_string(statusWord) + ")";
        WTQAVLN(2, " " + reason);
    }
    // A reason of blanks only says nothing.
    if (printable(reason).empty()) reason = printable(set) + " NOT DONE (STATUS " + std::to_string(statusWord) + ")";
    keep(set, reason);
    return true;
}

void command::refuseLine(std::string_view line, std::string_view reason, int row) {
    messages::sayError(row, reason);
    keep(line, core::trim(reason));
}

std::string command::setText(const CommandSet& set) {
    // A word longer than a cell runs on through the delimiters to its left
    // ("LAT9" "5" ".00S"): a delimiter that holds a character of a word is
    // part of it.
    std::string raw;
    for (int k = 0; k < set.count && k < CommandSet::kCapacity; ++k) {
        raw += set.words[size_t(k)].str();
        if (k + 1 < set.count) raw.push_back(set.delims[size_t(k)]);
    }
    std::string text;
    for (char c : raw) {
        if (c == ' ' && (text.empty() || text.back() == ' ' || text.back() == '&')) continue;
        if (c == '&' && !text.empty() && text.back() == ' ') text.pop_back();
        text.push_back(c);
    }
    return core::trim(text);
}

std::string command::typedSetText(std::string_view typed, int ordinal, const CommandSet& set) {
    const std::string words = setText(set);
    // What is left of a text once its blanks and the characters the
    // reformatting reads as blanks or separators are taken out.
    auto bare = [](std::string_view t) {
        std::string b;
        for (char c : t)
            if (std::string_view(" ,()[]{}:;&").find(c) == std::string_view::npos)
                b.push_back(char(std::toupper(static_cast<unsigned char>(c))));
        while (!b.empty() && b.back() == '.') b.pop_back();
        return b;
    };
    int n = 0;
    size_t from = 0;
    while (from <= typed.size()) {
        size_t to = typed.find_first_of("&/", from);
        if (to == std::string_view::npos) to = typed.size();
        const std::string piece = core::trim(typed.substr(from, to - from));
        if (!piece.empty() && n++ == ordinal) {
            if (bare(piece) != bare(words)) break;
            // Upper case, one blank between words.
            std::string upper;
            for (char c : piece) {
                if (c == ' ' && !upper.empty() && upper.back() == ' ') continue;
                upper.push_back(char(std::toupper(static_cast<unsigned char>(c))));
            }
            return upper;
        }
        from = to + 1;
    }
    return words;
}

}  // namespace kest
