#include "command/set_outcome.h"

#include "command/state.h"
#include "core/log.h"
#include "core/said.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "messages/state.h"

namespace kest {
namespace {

void keep(std::string_view set, const std::string& reason) {
    core::logLine("COMMAND SET FAILED: " + core::trim(set) + ": " + reason);
    commandState().processor.failedSets.push_back({core::trim(set), reason});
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
    keep(set, reason);
    return true;
}

void command::refuseLine(std::string_view line, std::string_view reason, int row) {
    messages::sayError(row, reason);
    keep(line, core::trim(reason));
}

std::string command::setText(const CommandSet& set) {
    std::string text;
    for (int k = 0; k < set.count && k < CommandSet::kCapacity; ++k) {
        const std::string w = core::trim(set.words[size_t(k)].str());
        if (w.empty()) continue;
        if (!text.empty()) text += set.delims[size_t(k == 0 ? 0 : k - 1)] == '&' ? "&" : " ";
        text += w;
    }
    return text;
}

}  // namespace kest
