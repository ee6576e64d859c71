/*
 * Starts or runs the installation's programs through a bindable ProgramStarter. Both paths first
 * check the name with installedProgram, which accepts only a plain name naming an existing regular
 * file, then hand the path to the bound starter with the installation folder as working directory.
 * The system starter prepares a QProcess the same way for both: detached for start, and for run a
 * local event loop that keeps the window's events going until the process finishes or fails.
 */
#include "platform/program_start.h"

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/paths.h"

namespace kest::platform {
namespace {

// The program, its arguments and its folder, with nothing on its input.
void prepare(QProcess& p, const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& workDir) {
    QStringList qargs;
    for (const auto& a : args) qargs << QString::fromStdString(a);
    p.setProgram(QString::fromStdString(program.string()));
    p.setArguments(qargs);
    p.setWorkingDirectory(QString::fromStdString(workDir.string()));
    // Input comes from the null device, so a program that reads input gets end of file at once.
    p.setStandardInputFile(QProcess::nullDevice());
}

class SystemProgramStarter final : public ProgramStarter {
  public:
    StartOutcome start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir) override {
        QProcess p;
        prepare(p, program, args, workDir);
        qint64 pid = 0;
        // Does not wait; on failure the error text is Qt's reason.
        if (p.startDetached(&pid)) return {true, {}};
        return {false, p.errorString().toStdString()};
    }
    RunOutcome run(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir) override {
        QProcess p;
        prepare(p, program, args, workDir);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        p.start();
        if (!p.waitForStarted()) return {false, -1, {}, p.errorString().toStdString()};
        // Entered only while the process runs: had it already ended, its finished signal would
        // have come before the loop and exec() would not return.
        if (p.state() != QProcess::NotRunning) loop.exec();
        p.waitForFinished();
        RunOutcome r;
        r.started = true;
        // Output past 64 KB is dropped, and a crash gives exitCode -1.
        r.output = p.readAll().left(64 * 1024).toStdString();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }
};

ProgramStarter* g_programStarter = nullptr;

}  // namespace

ProgramStarter& systemProgramStarter() {
    static SystemProgramStarter s;
    return s;
}

void bindProgramStarter(ProgramStarter& starter) { g_programStarter = &starter; }

ProgramStarter& programStarter() { return g_programStarter ? *g_programStarter : systemProgramStarter(); }

namespace {
// BIN\<name> of the installation; empty when it is not there.
std::filesystem::path installedProgram(const std::string& name) {
    // Only letters, digits, '_' and '-' pass, so no separator or dot can lead outside BIN.
    // Example: "conv_2" passes, "../conv" and "" do not.
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plainName) return {};
    const std::filesystem::path program = core::mapPath("BIN\\" + name);
    std::error_code ec;
    // The error_code form answers false instead of throwing when the path cannot be examined.
    return std::filesystem::is_regular_file(program, ec) ? program : std::filesystem::path();
}
}  // namespace

StartOutcome startInstalledProgram(const std::string& name, const std::vector<std::string>& args) {
    const std::filesystem::path program = installedProgram(name);
    if (program.empty()) return {false, "BIN\\" + name + " NOT FOUND"};
    return programStarter().start(program, args, core::installRoot());
}

RunOutcome runInstalledProgram(const std::string& name, const std::vector<std::string>& args) {
    const std::filesystem::path program = installedProgram(name);
    if (program.empty()) return {false, -1, {}, "BIN\\" + name + " NOT FOUND"};
    return programStarter().run(program, args, core::installRoot());
}

}  // namespace kest::platform
