/*
 * Runs either a command line through the shell or a named program with its arguments, and logs
 * what is run before it starts. Both results pass through report, which returns the exit code, and
 * logs and shows an error box for any non-zero code.
 */
#include "command/shell.h"

#include "core/log.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/process.h"

namespace kest {
namespace {

int report(const std::string& what, const platform::ProcessResult& r) {
    // A process that never started or that crashed counts as -1, so it is reported as a failure
    // just like a non-zero exit.
    const int code = r.started && !r.crashed ? r.exitCode : -1;
    if (code != 0) {
        const std::string text = "ERROR RETURN FROM SYSTEM IER=" + core::fmtI(code, 4);
        core::logLine(what + ": " + text);
        platform::messageBox(platform::MessageKind::Error, "Error", text);
    }
    return code;
}

}  // namespace

int CR_SYSTM(std::string_view commandText) {
    const std::string text = core::trimRight(commandText);
    core::logLine("CR_SYSTM: " + text);
    return report("CR_SYSTM", platform::runShellCommand(text));
}

int CR_PROGRAM(const std::string& program, const std::vector<std::string>& args) {
    std::string shown = program;
    for (const auto& a : args) shown += " [" + a + "]";
    core::logLine("CR_PROGRAM: " + shown);
    return report("CR_PROGRAM", platform::runProgram(program, args));
}

}  // namespace kest
