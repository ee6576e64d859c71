// What the program has said to the user of the error kind. Every message box
// of the error kind and every error written on the message rows is noted
// here, so that the command set that said it is known to have failed: a set
// that says an error has not done what it was asked.
#pragma once
#include <string>
#include <string_view>

namespace kest::core {

// Notes one error said (its text, trimmed).
void noteErrorSaid(std::string_view text);
// How many errors have been said since the start; the first one said after
// a count taken earlier is errorSaidAfter(count).
int errorsSaid();
std::string errorSaidAfter(int count);

}  // namespace kest::core
