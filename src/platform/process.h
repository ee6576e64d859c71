// Outside programs. Everything the system builds itself (copies, deletions,
// listings, printing, the converters) runs as a program with an argument
// list, never through a shell, so that no text from a word or a file can
// change what is run. Only a command the user typed to be run as such goes
// through the shell, as typed.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kest::platform {

struct ProcessResult {
    bool started = false;
    bool crashed = false;
    int exitCode = -1;   // -1 when the program did not start or crashed
    std::string output;  // what it wrote to standard output and error (first 64 KB)
};

// Runs program with args in workDir (the installation folder when empty) and
// waits for it to end. Its standard input is closed at once, so a program
// that asks for input ends instead of waiting.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir = {});

// Runs the user's own command text through /bin/sh -c and waits for it.
ProcessResult runShellCommand(const std::string& commandText, const std::filesystem::path& workDir = {});

}  // namespace kest::platform
