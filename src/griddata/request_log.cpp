/*
 * Formats, parses and stores field-request lines in a text log that is held open for the run.
 * restartRequestLog writes the marker line and cuts the rest of the log off. Each append then
 * writes at the file's current end. readRequestLogLines reads the whole file back and splits it
 * into lines.
 */
#include "griddata/request_log.h"

#include <unistd.h>

#include "core/binio.h"
#include "core/textio.h"

namespace kest {

std::string griddata::fieldRequestLineText(const FieldRequest& r) {
    // With four-character fields the text puts the hours in columns 1-4 and 6-9, the levels in
    // 11-14 and 16-19, and the file number in 21-24, the columns the parser reads.
    return core::fmtI(r.hour1, 4) + " " + core::fmtI(r.hour2, 4) + " " + r.level1.str() + " " +
           r.level2.str() + " " + core::fmtI(r.fileNumber, 4);
}

bool griddata::parseFieldRequestLine(std::string_view line, FieldRequest& r) {
    auto h1 = core::readI(line, 1, 4);
    auto h2 = core::readI(line, 6, 9);
    auto fn = core::readI(line, 21, 24);
    // A line whose right-trimmed text ends before column 19 is rejected even when its number
    // columns parse.
    if (!h1 || !h2 || !fn || core::trimRight(line).size() < 19) return false;
    r.hour1 = int(*h1);
    r.hour2 = int(*h2);
    r.level1 = Word(core::columns(line, 11, 14));
    r.level2 = Word(core::columns(line, 16, 19));
    r.fileNumber = int(*fn);
    return true;
}

namespace {

// Written and read back a few times in every display: kept open.
KeptFile& logFile() {
    // Function-local static: it is constructed on first use and the same object serves every later
    // call.
    static KeptFile f("KESTLBL.GRD");
    return f;
}

bool writeAt(int fd, std::string_view text, uint64_t offset) {
    return core::writeFullyAt(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), offset);
}

}  // namespace

bool griddata::restartRequestLog() {
    // The first line is written over the old log before the rest is cut
    // off, so the log is never without it.
    constexpr std::string_view start = "--START\n";
    const int fd = logFile().fd(true);
    return fd >= 0 && writeAt(fd, start, 0) && ::ftruncate(fd, off_t(start.size())) == 0;
}

bool griddata::appendFieldRequestLine(const FieldRequest& r) {
    const int fd = logFile().fd(true);
    uint64_t end = 0;
    // The end is taken from the file's size at each call, so each line lands after everything
    // already written.
    return fd >= 0 && logFile().size(end) && writeAt(fd, fieldRequestLineText(r) + "\n", end);
}

bool griddata::readRequestLogLines(std::vector<std::string>& lines) {
    lines.clear();
    const int fd = logFile().fd();
    uint64_t size = 0;
    if (fd < 0 || !logFile().size(size)) return false;
    std::string all(size_t(size), '\0');
    if (!core::readFullyAt(fd, reinterpret_cast<uint8_t*>(all.data()), all.size(), 0)) return false;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t e = all.find('\n', pos);
        // A last line without a newline is still taken; a file ending in a newline gives no empty
        // last line, so "--START\nA\n" yields two lines.
        if (e == std::string::npos) e = all.size();
        std::string l = all.substr(pos, e - pos);
        // Lines ended by a carriage return and a line feed read the same as lines ended by a line
        // feed alone.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
        pos = e + 1;
    }
    return true;
}

}  // namespace kest
