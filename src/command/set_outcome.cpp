#include "command/set_outcome.h"

#include <cctype>

#include "command/said_texts.h"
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

unsigned command::productsAsked(const CommandSet& set) {
    unsigned asked = kNoProduct;
    for (int k = 0; k < set.count && k < CommandSet::kCapacity; ++k)
        if (set.words[size_t(k)] == Word("DUMP")) asked |= kDumpMade;
    return asked;
}

namespace {

// The product a set asked for and did not make, said as its reason; empty
// when it made all it asked for.
std::string productMissing(const command::SetEnd& end) {
    const unsigned missing = end.asked & ~end.made;
    if (end.memberCollected || end.ran != command::SetRan::Words) return {};
    if (missing & command::kDumpMade) return "DUMP NOT WRITTEN: THE SET GAVE NO GRID TO DUMP (DUMP HGHT 500)";
    return {};
}

}  // namespace

namespace {

// Whether the set's own status word says it failed, whatever it made.
bool statusWordFails(const command::SetEnd& end) {
    using command::SetRan;
    switch (end.ran) {
        case SetRan::FileWord:
            return end.status != 0 && end.status != 9999;
        case SetRan::Words:
            return end.status != 0 && !(end.status == 99 && end.fileChanged) && !end.memberCollected;
        case SetRan::Animation:
            return end.status != 0;
        case SetRan::Text:
            return false;
    }
    return true;
}

}  // namespace

bool command::statusFails(const SetEnd& end) { return !productMissing(end).empty() || statusWordFails(end); }

bool command::decideSet(const SetStart& start, std::string_view set, const SetEnd& end) {
    const auto& area = messagesState().messageArea;
    const std::optional<std::string> error = firstErrorSaidAfter(start.errors);
    if (!statusFails(end) && !error) return false;
    const int statusWord = end.status;
    const bool saidOnRows = area.messagesWritten > start.messages;
    std::string reason;
    if (error) {
        reason = *error;
        // An error said in a box only stays on the message rows too.
        if (!saidOnRows) WTQAVLN(2, " " + reason);
    } else if (statusWordFails(end) && saidOnRows) {
        // The set failed on its own and said why (a field not found): that
        // reason, not the product it therefore did not make.
        reason = area.lastMessage;
    } else if (const std::string missing = productMissing(end); !missing.empty()) {
        // The set said nothing wrong, but did not make what it asked for.
        reason = missing;
        WTQAVLN(2, " " + reason);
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

std::optional<std::string> command::openFailure(const SetStart& start, int status) {
    if (auto error = firstErrorSaidAfter(start.errors)) return error;
    if (status != 0) return "STATUS " + std::to_string(status);
    return std::nullopt;
}

bool command::lineStatusFails(int status) { return status != 0 && status != 1 && status != 99; }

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
