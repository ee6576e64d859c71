#include "platform/program_start.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/paths.h"

namespace kest::platform {
namespace {

class SystemProgramStarter final : public ProgramStarter {
  public:
    StartOutcome start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir) override {
        QStringList qargs;
        for (const auto& a : args) qargs << QString::fromStdString(a);
        QProcess p;
        p.setProgram(QString::fromStdString(program.string()));
        p.setArguments(qargs);
        p.setWorkingDirectory(QString::fromStdString(workDir.string()));
        p.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        if (p.startDetached(&pid)) return {true, {}};
        return {false, p.errorString().toStdString()};
    }
};

ProgramStarter* g_bound = nullptr;

}  // namespace

ProgramStarter& systemProgramStarter() {
    static SystemProgramStarter s;
    return s;
}

void bindProgramStarter(ProgramStarter& starter) { g_bound = &starter; }

ProgramStarter& programStarter() { return g_bound ? *g_bound : systemProgramStarter(); }

StartOutcome startInstalledProgram(const std::string& name, const std::vector<std::string>& args) {
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plainName) return {false, "BIN\\" + name + " NOT FOUND"};
    const std::filesystem::path program = core::mapPath("BIN\\" + name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return {false, "BIN\\" + name + " NOT FOUND"};
    return programStarter().start(program, args, core::installRoot());
}

}  // namespace kest::platform
