/*
 * Holds the single MessagesState, made on first use; resetting replaces it, so references taken
 * earlier dangle.
 */
#include "messages/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<MessagesState>& slot() {
    static std::unique_ptr<MessagesState> s = std::make_unique<MessagesState>();
    return s;
}
}  // namespace

MessagesState& messagesState() { return *slot(); }
void resetMessagesState() { slot() = std::make_unique<MessagesState>(); }

}  // namespace kest
