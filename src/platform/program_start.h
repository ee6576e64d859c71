// Starting the outside programs of the installation (the downloader and the
// converters) as new processes that the program does not wait for.
//
// A program is taken only from the installation's BIN\ folder, by its name,
// and is given its arguments as a list: no shell ever reads them, so no
// text from a list file or a dialog can change what is run. The starting
// itself goes through a ProgramStarter: the program's own starts the
// process; tests bind one of their own that records what was asked.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kest::platform {

struct StartOutcome {
    bool started = false;
    std::string error;  // why it did not start (empty when it did)
};

// How a program that was waited for ended.
struct RunOutcome {
    bool started = false;
    int exitCode = -1;   // -1 when it did not start or crashed
    std::string output;  // what it wrote to standard output and error (first 64 KB)
    std::string error;   // why it did not start (empty when it did)
};

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts program with args in workDir and returns at once.
    virtual StartOutcome start(const std::filesystem::path& program, const std::vector<std::string>& args,
                               const std::filesystem::path& workDir) = 0;
    // Runs program with args in workDir and waits for it to end, the
    // window's events running meanwhile. A starter that only starts
    // programs reports a start as a run that ended well with no output.
    virtual RunOutcome run(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& workDir) {
        const StartOutcome s = start(program, args, workDir);
        return {s.started, s.started ? 0 : -1, {}, s.error};
    }
};

// The system's own: a detached process.
ProgramStarter& systemProgramStarter();
void bindProgramStarter(ProgramStarter& starter);
ProgramStarter& programStarter();

// Starts BIN\<name> of the installation with args, in the installation
// folder, without waiting. A program that is not there, or is not a
// program, is not started ("BIN\<name> NOT FOUND").
StartOutcome startInstalledProgram(const std::string& name, const std::vector<std::string>& args);
// The same, waiting for the program to end.
RunOutcome runInstalledProgram(const std::string& name, const std::vector<std::string>& args);

}  // namespace kest::platform
