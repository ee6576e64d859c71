#include "griddata/line_file.h"

#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"

namespace kest {
namespace {

// The read-error report: the file name trimmed and cut to 20 characters, a
// blank, the routine name in 8 characters and, unless the status is end of
// file, a blank and the status in four digits with leading zeros; 34
// characters, logged only while tracing is on (code 98 for an error status,
// 245 for end of file).
void reportReadError(std::string_view routine, std::string_view fileName, int ioStatus) {
    core::traceStart("rderr");
    std::string name = core::trim(fileName);
    if (name.size() > 20) name.resize(20);
    std::string report = name + " " + core::fmtA(routine, 8);
    if (ioStatus != kIoEndOfFile) {
        const int v = ioStatus < 0 ? -ioStatus : ioStatus;
        std::string digits = std::to_string(v % 10000);
        report += " " + std::string(4 - digits.size(), '0') + digits;
    }
    report = core::fmtA(report, 34);
    core::traceEnd("rderr");
    if (core::tracing()) core::logLine(std::string(ioStatus == kIoEndOfFile ? " 245 " : "  98 ") + report);
}

}  // namespace

LineFile::~LineFile() {
    if (isOpen) close();
}

int LineFile::openPath(const std::filesystem::path& p) {
    if (isOpen) close();
    path = p;
    lines.clear();
    next = 0;
    modified = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec) || !core::readLines(p, lines)) {
        lines.clear();
        return kIoFailed;
    }
    isOpen = true;
    return kIoOk;
}

int LineFile::open(std::string_view name) { return openPath(core::mapPath(name)); }

int LineFile::openOrCreate(std::string_view name) {
    const std::filesystem::path p = core::mapPath(name);
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return openPath(p);
    if (isOpen) close();
    path = p;
    lines.clear();
    next = 0;
    modified = true;  // closing creates the file, even when nothing was written
    isOpen = true;
    return kIoOk;
}

int LineFile::read(std::string& line) {
    line.clear();
    if (!isOpen || next >= lines.size()) return kIoEndOfFile;
    line = lines[next++];
    return kIoOk;
}

int LineFile::write(std::string_view line) {
    if (!isOpen) return kIoFailed;
    lines.resize(next);
    lines.emplace_back(line);
    ++next;
    modified = true;
    return kIoOk;
}

int LineFile::close() {
    if (!isOpen) return kIoOk;
    int st = kIoOk;
    if (modified && !core::writeLinesAtomic(path, lines)) st = kIoFailed;
    isOpen = false;
    modified = false;
    lines.clear();
    next = 0;
    return st;
}

void POSFIL(std::string_view fileName, LineFile& file, int16_t n, int16_t& status) {
    std::string name(fileName.substr(0, 12));
    if (!file.isOpen) {
        reportReadError("POSFIL", name, kIoFailed);
        status = 1;
        return;
    }
    file.rewind();
    // Pass over n - 1 lines; the file may end right after them (the next
    // read then meets the end, the next write appends line n).
    const size_t skip = n > 1 ? size_t(n - 1) : 0;
    if (file.lines.size() < skip) {
        file.next = file.lines.size();
        reportReadError("POSFIL", name, kIoEndOfFile);
        status = 1;
        return;
    }
    file.next = skip;
    status = 0;
}

}  // namespace kest
