// Storage areas of the message services: the message rows of the window and
// the message file. They make up the folder's aggregate below, reached as
// kest::messagesState().<area>.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace kest {

// The message rows at the top of the current window (row 1 first). A row
// holds at most 78 characters; rows[k-1] is row k.
struct MessageArea {
    std::vector<std::string> rows;
    int messageLineCounter = 1;  // the next message row (MessageLineCounter)
    // The last message written on a row (not the prompt or a progress row)
    // and how many have been written: what a command set said last.
    std::string lastMessage;
    int messagesWritten = 0;
};

// The message file "DATA\MESSAGES.FTN", read on the first request and kept
// until message 999 is asked for (MessageFileOpenFlag).
struct MessageFileState {
    bool open = false;
    std::vector<std::string> lines;  // line N is message N (lines[N-1])
};

struct MessagesState {
    MessageArea messageArea;
    MessageFileState messageFile;
    // North, south, east, west letters of the degree texts. The label
    // initialisation refills them from message 127 of the message file; the
    // degree-text readers and writers and the label lines use them.
    std::array<char, 4> hemisphereLetters{'N', 'S', 'E', 'W'};
};

// The one MessagesState of the program, and its return to the initial state.
MessagesState& messagesState();
void resetMessagesState();

}  // namespace kest
