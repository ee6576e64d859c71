// Message boxes and other questions put to the person at the screen. In a run
// without a display, or an unattended run, nobody can answer: the question is
// answered at once with its default and both are written to the log, so that
// such a run never waits.
#pragma once
#include <string>
#include <string_view>

namespace kest::platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class Answer { Ok, Yes, No, Cancel };

// Whether a person can answer (a display exists and the run is interactive).
bool interactive();
// The unattended run and the tests switch questions off.
void setInteractive(bool on);

// Shows a message box titled title; buttons are OK only, or Yes/No(/Cancel)
// for a question. Returns the person's answer, or defaultAnswer at once when
// nobody can answer.
Answer messageBox(MessageKind kind, std::string_view title, std::string_view text,
                  Answer defaultAnswer = Answer::Ok, bool withCancel = false);

// Asks for one line of text; returns the default when nobody can answer.
std::string askText(std::string_view title, std::string_view prompt, std::string_view defaultText);

}  // namespace kest::platform
