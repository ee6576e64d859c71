// Input from the person at the screen that the system's code waits for: the
// command bar's buttons and edit field, and single keystrokes. They come
// from a UserInput: the program binds the shell's at start-up, which asks
// the window while a person can answer; a test binds its own scripted
// answers. Where none is bound, or it has nothing to give, the wait ends at
// once with the default answer and the question is logged, so that a run
// without a display never waits.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kest::platform {

// A GUI message as the command processor sees it while it waits.
enum class BarEvent {
    Go,       // GO of the command bar (or Enter in its field)
    Stop,     // STOP of the command bar
    History,  // "Command History" of the command bar
    Expose,   // a repaint of a window
    Other,    // any other message (menu, toolbar, mouse, key)
};
struct BarMessage {
    BarEvent event = BarEvent::Other;
    std::string fieldText;  // the command bar's edit field when the message arrived
};

class UserInput {
  public:
    virtual ~UserInput() = default;
    // The next GUI message, nullopt when there is none to give.
    virtual std::optional<BarMessage> nextBarMessage() = 0;
    // One raw character of the keyboard: a code 0..255; 0 or 224 announce an
    // extended key whose scan code is the next character. nullopt when there
    // is none to give.
    virtual std::optional<int> nextKey() = 0;
};

// The input the waits use from now on; null: nobody answers.
void bindUserInput(UserInput* input);
UserInput* userInput();

// The next GUI message for a waiting routine; nullopt when nobody can answer
// (the caller takes its default). `why` names the question for the log.
std::optional<BarMessage> nextCommandBarMessage(std::string_view why);

// The next raw keyboard character; Enter (13) at once when nobody can answer.
int readRawKeyChar(std::string_view why);

}  // namespace kest::platform
