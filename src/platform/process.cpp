/*
 * Runs an outside program to its end with output and error merged and input closed, keeping at
 * most 64 KB of what it wrote; a shell command is the same run through /bin/sh.
 */
#include "platform/process.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/log.h"
#include "core/paths.h"

namespace kest::platform {

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir) {
    ProcessResult r;
    QProcess p;
    QStringList qargs;
    for (const auto& a : args) qargs << QString::fromStdString(a);
    p.setWorkingDirectory(QString::fromStdString((workDir.empty() ? core::installRoot() : workDir).string()));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(program), qargs);
    // A wait of -1 has no time limit; a program that cannot start is logged and returned with
    // started false and exitCode -1.
    if (!p.waitForStarted(-1)) {
        core::logLine("PROGRAM " + program + ": could not be started (" + p.errorString().toStdString() +
                      ")");
        return r;
    }
    r.started = true;
    p.closeWriteChannel();
    std::string out;
    // Polls every 200 ms, reading output as it comes; a chunk is appended only while fewer than
    // 65536 bytes are held, so the text may overrun by one chunk, which is cut back after the last
    // read.
    while (!p.waitForFinished(200)) {
        if (p.state() == QProcess::NotRunning) break;
        QByteArray chunk = p.readAll();
        if (out.size() < 65536) out.append(chunk.constData(), size_t(chunk.size()));
    }
    QByteArray rest = p.readAll();
    if (out.size() < 65536) out.append(rest.constData(), size_t(rest.size()));
    if (out.size() > 65536) out.resize(65536);
    r.output = std::move(out);
    if (p.exitStatus() == QProcess::CrashExit) {
        r.crashed = true;
        r.exitCode = -1;
        core::logLine("PROGRAM " + program + ": ended abnormally");
    } else {
        r.exitCode = p.exitCode();
    }
    return r;
}

ProcessResult runShellCommand(const std::string& commandText, const std::filesystem::path& workDir) {
    return runProgram("/bin/sh", {"-c", commandText}, workDir);
}

}  // namespace kest::platform
