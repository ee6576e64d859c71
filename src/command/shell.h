// Running outside commands and programs and reporting their failure.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kest {

// Runs the user's own command text through the shell (trailing blanks
// removed) and waits for it. Returns its exit code; a non-zero code is
// logged and shown in the box "ERROR RETURN FROM SYSTEM IER=" with the code.
int CR_SYSTM(std::string_view commandText);

// Runs a program the system names with an argument list, without a shell,
// and reports like CR_SYSTM. Copies, deletions, listings and printing that
// the system builds itself go this way.
int CR_PROGRAM(const std::string& program, const std::vector<std::string>& args);

}  // namespace kest
