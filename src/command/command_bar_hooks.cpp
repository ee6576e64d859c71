/*
 * Counts every command-bar question and answers it from a queue, oldest first, always with status
 * zero.
 */
#include "command/command_bar_hooks.h"

#include "core/globals.h"

namespace kest {

std::string askCommandBar(int& status) {
    auto& calls = globals().planview.placeholderCalls;
    ++calls.commandBarQuestions;
    status = 0;
    // No queued answer gives empty text.
    if (calls.commandBarAnswers.empty()) return {};
    std::string answer = calls.commandBarAnswers.front();
    calls.commandBarAnswers.pop_front();
    return answer;
}

}  // namespace kest
