// Records the outside programs the code starts in place of starting them;
// bound while it lives. `fail` makes every start report that error.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_start.h"

namespace kest::test {

class ProgramStarterFake final : public platform::ProgramStarter {
  public:
    struct Started {
        std::filesystem::path program;
        std::vector<std::string> args;
        std::filesystem::path workDir;
    };
    ProgramStarterFake() { platform::bindProgramStarter(*this); }
    ~ProgramStarterFake() override { platform::bindProgramStarter(platform::systemProgramStarter()); }
    ProgramStarterFake(const ProgramStarterFake&) = delete;
    ProgramStarterFake& operator=(const ProgramStarterFake&) = delete;

    platform::StartOutcome start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& workDir) override {
        started.push_back({program, args, workDir});
        if (!fail.empty()) return {false, fail};
        return {true, {}};
    }

    std::vector<Started> started;
    std::string fail;
};

}  // namespace kest::test
