// Label store "KESTLBL.DAT", pending texts "KESTLBL.TMP", request log
// "KESTLBL.GRD" and the user label table "USER\KESTLBL.USR".
#include "output/label_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/state.h"
#include "output/label_draw.h"
#include "output/label_inputs.h"
#include "output/page_recording.h"
#include "output/state.h"
#include "platform/dialogs.h"

namespace kest {

namespace {

constexpr int kRecordLength = 136;
constexpr int kTextLength = 132;
constexpr int kStoreUnit = 38;             // the store's unit number in error reports
constexpr long kMaxRecord = 1000000;       // a record number beyond this is corrupt
constexpr int kPendingRecordLength = 137;  // 136 characters and a line end
constexpr int kMaxPendingLines = 9999;
constexpr int kLastLabelRow = 30;  // the lowest row the label groups take

LabelState& state() { return outputState().labelState; }

int ioError() { return errno != 0 ? errno : 1; }

std::string blanks(size_t n) { return std::string(n, ' '); }

int trimmedLength(std::string_view s) { return int(core::trimRight(s).size()); }

// The store file, kept open for the run.
KeptFile& storeFile() {
    static KeptFile f("KESTLBL.DAT");
    return f;
}

// One routine's accesses to the store.
class StoreFile {
  public:
    StoreFile() {
        fd_ = storeFile().fd();
        if (fd_ < 0) error_ = ioError();
    }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int error() const { return error_; }
    long recordCount() const {
        uint64_t bytes = 0;
        if (!storeFile().size(bytes)) return 0;
        return long(bytes / kRecordLength);
    }

    // Record of three 32-bit integers after the tag (store or group header).
    // Every header value is a record number, a count of records or a text
    // row, and a group's line records follow its header in the file: a value
    // beyond the largest record number, or a group of more lines than the
    // file holds after its header, cannot come from a store the program
    // wrote. Such a record is taken as unreadable (the status of a record
    // beyond the largest), so that no sum of its values overflows and no
    // group is closed far beyond the end of the store.
    bool readInts(long rec, int (&v)[3]) {
        uint8_t b[kRecordLength];
        if (!readRecord(rec, b)) return false;
        ByteReader r(b, sizeof b);
        int32_t x;
        for (int i = 0; i < 3; ++i) {
            r.i32(size_t(2 + 4 * i), x);
            if (x > kMaxRecord || x < -kMaxRecord) {
                error_ = -2;
                return false;
            }
            v[i] = x;
        }
        if (rec > 1 && v[1] > recordCount() - rec) {
            error_ = -2;
            return false;
        }
        return true;
    }
    bool writeInts(long rec, int a, int b, int c) {
        ByteWriter w;
        w.bytes.push_back(' ');
        w.bytes.push_back(' ');
        w.i32(a);
        w.i32(b);
        w.i32(c);
        w.pad(kRecordLength - w.bytes.size());
        return writeRecord(rec, w.bytes.data());
    }
    // Line record: LENGTH (16-bit) and 132 characters.
    bool readLine(long rec, int& length, std::string& text) {
        uint8_t b[kRecordLength];
        if (!readRecord(rec, b)) return false;
        ByteReader r(b, sizeof b);
        int16_t n = 0;
        r.i16(2, n);
        length = n;
        text.assign(reinterpret_cast<const char*>(b + 4), kTextLength);
        return true;
    }
    bool writeLine(long rec, int length, std::string_view text) {
        ByteWriter w;
        w.bytes.push_back(' ');
        w.bytes.push_back(' ');
        w.i16(int16_t(length));
        std::string t = core::fmtA(text, kTextLength);
        w.bytes.insert(w.bytes.end(), t.begin(), t.end());
        return writeRecord(rec, w.bytes.data());
    }

  private:
    // Byte offset of a record; false for a record number no store holds.
    bool offsetOf(long rec, uint64_t& offset) {
        if (rec < 1 || rec > kMaxRecord) {
            error_ = -2;
            return false;
        }
        offset = uint64_t(rec - 1) * kRecordLength;
        return true;
    }
    bool readRecord(long rec, uint8_t* b) {
        uint64_t at = 0;
        if (fd_ < 0 || !offsetOf(rec, at)) return false;
        if (!core::readFullyAt(fd_, b, kRecordLength, at)) {
            error_ = -1;  // the end of the file: the record was never written
            return false;
        }
        return true;
    }
    bool writeRecord(long rec, const uint8_t* b) {
        uint64_t at = 0;
        if (fd_ < 0 || !offsetOf(rec, at)) return false;
        errno = 0;
        if (!core::writeFullyAt(fd_, b, kRecordLength, at)) {
            error_ = ioError();
            return false;
        }
        return true;
    }

    int fd_ = -1;
    int error_ = 0;
};

// The pending-text file: formatted records of 136 characters, one per line.
class PendingFile {
  public:
    explicit PendingFile(bool create) {
        auto p = core::mapPath("KESTLBL.TMP").string();
        f_ = std::fopen(p.c_str(), "r+b");
        if (!f_ && create) f_ = std::fopen(p.c_str(), "w+b");
    }
    ~PendingFile() {
        if (f_) std::fclose(f_);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    bool ok() const { return f_ != nullptr; }

    bool read(int rec, std::string& line) {
        if (!f_ || rec < 1 || rec > kMaxPendingLines + 1) return false;
        if (std::fseek(f_, long(rec - 1) * kPendingRecordLength, SEEK_SET) != 0) return false;
        char b[kPendingRecordLength];
        if (std::fread(b, 1, kRecordLength, f_) != size_t(kRecordLength)) return false;
        line.assign(b, kRecordLength);
        return true;
    }
    bool write(int rec, std::string_view text) {
        if (!f_ || rec < 1 || rec > kMaxPendingLines + 1) return false;
        if (std::fseek(f_, long(rec - 1) * kPendingRecordLength, SEEK_SET) != 0) return false;
        std::string r = core::fmtA(text, kRecordLength) + "\n";
        return std::fwrite(r.data(), 1, r.size(), f_) == r.size() && std::fflush(f_) == 0;
    }
    // Record 1: the number of pending lines; -1 when it cannot be read.
    int count() {
        std::string l;
        if (!read(1, l)) return -1;
        auto n = core::readI(l, 1, 4);
        if (!n || *n < 0 || *n > kMaxPendingLines) return -1;
        return int(*n);
    }
    bool setCount(int n) { return write(1, core::fmtI(n, 4)); }

  private:
    std::FILE* f_ = nullptr;
};

void storeError(std::string_view routine, int status) {
    output::labelReadError(routine, "UNIT=" + core::fmtI(kStoreUnit, 2), status);
}

// Free-format reading of the user label file: values separated by blanks or
// commas, a text value in quotes when it holds blanks or commas.

// One character value: quoted (a doubled quote stands for itself) or up to
// the next blank or comma. An empty line gives an empty text.
std::string readCharacterValue(std::string_view line) {
    size_t i = line.find_first_not_of(' ');
    if (i == std::string_view::npos) return {};
    char q = line[i];
    std::string out;
    if (q == '\'' || q == '"') {
        for (size_t k = i + 1; k < line.size(); ++k) {
            if (line[k] == q) {
                if (k + 1 < line.size() && line[k + 1] == q) {
                    out.push_back(q);
                    ++k;
                    continue;
                }
                break;
            }
            out.push_back(line[k]);
        }
    } else {
        size_t e = line.find_first_of(" ,/", i);
        out = std::string(line.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i));
    }
    return out;
}

// Up to fifteen integers of one line, separated by blanks or commas, ended by
// the first -1 or the end of the line. False for a value that is no integer.
bool readLevelList(std::string_view line, std::vector<int>& values) {
    values.clear();
    size_t pos = 0;
    while (values.size() < 15) {
        size_t b = line.find_first_not_of(" ,\t", pos);
        if (b == std::string_view::npos) break;
        size_t e = line.find_first_of(" ,\t", b);
        std::string tok(line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
        if (tok == "/") break;
        char* end = nullptr;
        long v = std::strtol(tok.c_str(), &end, 10);
        if (tok.empty() || !end || *end != '\0') return false;
        if (v == -1) break;
        values.push_back(int(v));
        if (e == std::string_view::npos) break;
        pos = e;
    }
    return true;
}

// Reads "USER\KESTLBL.USR" into the label state. Returns an empty text, or
// what went wrong.
std::string readUserLabelFile(LabelState& ls) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("USER\\KESTLBL.USR"), lines))
        return "the file is missing or cannot be opened";
    if (lines.empty()) return "the file is empty";
    std::string text = readCharacterValue(lines[0]).substr(0, 80);
    ls.userText = text;
    ls.userTextLength = trimmedLength(text);
    if (lines.size() < 8) return "the flight-level lines 7 and 8 are missing";
    std::vector<int> pressures, flightLevels;
    if (!readLevelList(lines[6], pressures)) return "line 7 holds a value that is no whole number";
    if (!readLevelList(lines[7], flightLevels)) return "line 8 holds a value that is no whole number";
    int n = int(std::min(pressures.size(), flightLevels.size()));
    for (int k = 0; k < n; ++k) {
        ls.pressureTexts[size_t(k)] = core::fmtI(pressures[size_t(k)], 4);
        std::string fl = std::to_string(std::abs(flightLevels[size_t(k)]));
        if (fl.size() < 3) fl = std::string(3 - fl.size(), '0') + fl;
        if (flightLevels[size_t(k)] < 0) fl = "-" + fl;
        ls.flightLevelTexts[size_t(k)] = fl.size() > 4 ? "****" : fl;
    }
    ls.flightLevelCount = n;
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Request log.

std::vector<FieldRequest> output::readRequestLog() {
    std::vector<FieldRequest> out;
    std::vector<std::string> lines;
    if (!griddata::readRequestLogLines(lines)) return out;
    for (size_t i = 1; i < lines.size(); ++i) {
        FieldRequest r;
        if (!griddata::parseFieldRequestLine(lines[i], r)) {
            labelReadError("WRTLBL", "KESTLBL.GRD", 1);
            break;
        }
        out.push_back(r);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Start-up.

int LBINIT() {
    auto& ls = state();
    if (!griddata::restartRequestLog()) {
        output::labelReadError("LBINIT", "KESTLBL.GRD", ioError());
        return 1;
    }
    ls.userText.clear();
    ls.userTextLength = 0;
    ls.flightLevelCount = 0;

    // A missing or unreadable user label file is reported once; the displays
    // then go without the user text and the flight levels.
    std::string problem = readUserLabelFile(ls);
    if (!problem.empty()) {
        if (!ls.userFileReported) {
            ls.userFileReported = true;
            std::string text = "USER\\KESTLBL.USR cannot be read: " + problem +
                               ". Displays are labelled without the user label text and flight levels.";
            core::logLine("LBINIT: " + text);
            platform::messageBox(platform::MessageKind::Warning, "Error", text);
        }
    }

    std::string letters[4];
    output::labelSplitFields(output::labelMessage(127), 4, 1, letters);
    output::labelMessage(999);
    for (int i = 0; i < 4; ++i)
        messagesState().hemisphereLetters[size_t(i)] = letters[i].empty() ? ' ' : letters[i][0];

    {
        storeFile().close();
        auto p = core::mapPath("KESTLBL.DAT");
        std::error_code ec;
        std::filesystem::remove(p, ec);
        errno = 0;
        std::FILE* f = std::fopen(p.string().c_str(), "w+b");
        if (!f) {
            output::labelReadError("LBINIT", "KESTLBL.DAT", ioError());
            return 1;
        }
        std::fclose(f);
    }
    REWLBL();
    RSETLBL();
    output::setLabelRequestLogged(false);
    output::setLabelLastGridUsed(false);
    return 0;
}

// ---------------------------------------------------------------------------
// The store.

void REWLBL() {
    StoreFile f;
    if (!f.ok() || !f.writeInts(1, 2, 0, 1) || !f.writeInts(2, -1, 0, 0))
        output::labelReadError("REWLBL", "KESTLBL.DAT", f.error());
}

int SAVLBL(int line, int row, std::string_view text, bool append, bool close) {
    StoreFile f;
    auto fail = [&]() {
        storeError("SAVLBL", f.error());
        return 1;
    };
    if (!f.ok()) return fail();
    int n = std::abs(line);
    int h[3], g[3];
    if (!f.readInts(1, h)) return fail();
    const int current = h[0];
    int previous = h[1], count = h[2];
    (void)previous;
    if (!f.readInts(current, g)) return fail();
    const int next = g[0];
    int nlines = std::max(0, g[1]);
    int groupRow = g[2];
    if (row > 0) groupRow = row;

    if (line > 0) {
        int length = -3;
        std::string buf = blanks(kTextLength);
        if (n > nlines) {
            for (int k = nlines + 1; k < n; ++k)
                if (!f.writeLine(long(current) + k, -3, buf)) return fail();
        } else if (!f.readLine(long(current) + n, length, buf)) {
            return fail();
        }
        // A new or empty line starts in column 2; a used one continues four
        // blanks after its last character, when that leaves room for any of
        // the text (a full line is not written over).
        const bool used = length > 0;
        const int start = used ? std::min(length, kTextLength) + 5 : 2;
        if (used && (!append || start > kTextLength)) {
            n = 0;
        } else {
            for (int col = start; col <= kTextLength; ++col) {
                size_t i = size_t(col - start);
                buf[size_t(col - 1)] = i < text.size() ? text[i] : ' ';
            }
            length = std::min(kTextLength, trimmedLength(buf));
            if (!f.writeLine(long(current) + n, length, buf)) return fail();
        }
    } else if (line < 0) {
        int length = 0;
        std::string t;
        if (!output::readPageLabelLine(length, t)) {
            storeError("SAVLBL", -1);
            return 1;
        }
        if (!f.writeLine(long(current) + n, length, t)) return fail();
    }

    nlines = std::max(nlines, n);
    if (!close) {
        if (!f.writeInts(current, next, nlines, groupRow)) return fail();
    } else {
        if (nlines > 0) {
            int fresh = current + nlines + 1;
            if (!f.writeInts(current, fresh, nlines, groupRow)) return fail();
            ++count;
            if (!f.writeInts(1, fresh, current, count)) return fail();
            if (!f.writeInts(fresh, -1, 0, 0)) return fail();
        }
    }
    return 0;
}

void GETLBL(int& mode, int& row, bool& lastGroup, bool& endGroup, bool& gotLine, int& groupRecord) {
    auto& ls = state();
    gotLine = false;
    int m = mode;
    mode = 0;
    StoreFile f;
    auto fail = [&]() {
        output::labelReadError("GETLBL", "KESTLBL.DAT", f.error());
        endGroup = true;
        lastGroup = true;
    };
    if (!f.ok()) return fail();
    if (m == 1) {
        int h[3];
        if (!f.readInts(1, h)) return fail();
        ls.walkPrevious = h[1];
        ls.walkNextGroup = 2;
        m = 2;
    }
    if (m == 2) {
        ls.walkLineIndex = 0;
        if (ls.walkNextGroup == -1) {
            lastGroup = endGroup = true;
            return;
        }
        int g[3];
        if (!f.readInts(ls.walkNextGroup, g)) return fail();
        groupRecord = ls.walkNextGroup;
        ls.walkNextGroup = g[0];
        row = g[2];
        ls.walkLineCount = g[1];
        lastGroup = (g[0] == -1) || (std::abs(ls.walkPrevious) <= groupRecord);
        endGroup = (g[1] <= 0);
    }
    if (!endGroup) {
        ++ls.walkLineIndex;
        int length = 0;
        std::string text;
        if (!f.readLine(long(groupRecord) + ls.walkLineIndex, length, text)) return fail();
        ls.recordLength = length;
        ls.recordText = text;
        gotLine = true;
        endGroup = (ls.walkLineIndex >= ls.walkLineCount);
    }
}

void SVGLBL() {
    StoreFile f;
    auto fail = [&]() { output::labelReadError("SVGLBL", "KESTLBL.DAT", f.error()); };
    if (!f.ok()) return fail();
    int h[3], g[3];
    if (!f.readInts(1, h)) return fail();
    int previous = h[1];
    if (previous < 1) return;
    if (!f.readInts(previous, g)) return fail();
    int nlines = g[1], row = g[2];
    if (row == 0) return;
    output::writePageLabelBlock(nlines, row);
    for (int k = 1; k <= nlines; ++k) {
        int length = 0;
        std::string text;
        if (!f.readLine(long(previous) + k, length, text)) return fail();
        output::writePageLabelLine(length, text);
    }
    if (!f.writeInts(1, h[0], -previous, h[2])) return fail();
}

void RSTLBL(int n, int row, int& nout, bool& flag) {
    int copied = 0;
    for (int k = 1; k <= n; ++k) {
        if (SAVLBL(-k, row, "    ", false, k == n) != 0) {
            // The page ends inside the group: the lines read so far make it.
            if (copied > 0) SAVLBL(0, row, " ", false, true);
            break;
        }
        ++copied;
    }
    state().pendingTextFlag = false;
    nout = copied;
    flag = copied > 0;
}

void RSETLBL() {
    auto& ls = state();
    ls.definitionLineOff = false;
    ls.pendingTextFlag = false;
    CTMPLBL();
    ls.requestCount = 0;
}

// ---------------------------------------------------------------------------
// Pending texts.

void CTMPLBL() {
    PendingFile f(true);
    if (!f.ok() || !f.setCount(0)) core::logLine("CTMPLBL: KESTLBL.TMP cannot be written");
}

void STMPLBL(int line, std::string_view text) {
    PendingFile f(true);
    if (!f.ok()) {
        core::logLine("STMPLBL: KESTLBL.TMP cannot be opened");
        return;
    }
    int n = std::max(0, f.count());
    if (n >= kMaxPendingLines) return;
    ++n;
    std::string t = core::trimRight(text);
    int l = int(t.size());
    if (!f.setCount(n) || !f.write(n + 1, core::fmtI(line, 4) + core::fmtI(l, 4) + " " + t))
        core::logLine("STMPLBL: KESTLBL.TMP cannot be written");
}

void GTMPLBL(int& status, int& line, std::string& text) {
    auto& ls = state();
    PendingFile f(false);
    if (status == 1) {
        status = -2;
        ls.pendingIndex = 1;
        if (!f.ok()) return;
        ls.pendingCount = f.count();
        status = ls.pendingCount >= 1 ? 0 : -2;
    }
    if (status == 0) {
        ++ls.pendingIndex;
        std::string rec;
        std::optional<long long> l, n;
        if (f.read(ls.pendingIndex, rec)) {
            l = core::readI(rec, 1, 4);
            n = core::readI(rec, 5, 8);
        }
        if (!l || !n || *n < 0) {
            // An unreadable pending line ends the transfer: the pending texts
            // are dropped, so that nothing can go round again.
            output::labelReadError("GTMPLBL", "KESTLBL.TMP", 1);
            status = -2;
        } else {
            line = int(*l);
            int len = int(std::min<long long>(*n, kRecordLength - 9));
            text = rec.substr(9, size_t(len));
        }
    }
    if (status != 0 || ls.pendingIndex == ls.pendingCount + 1) {
        if (status == 0) status = -1;
        if (f.ok()) f.setCount(0);
    }
}

// ---------------------------------------------------------------------------
// Text words.

void SCRNTXT(std::string_view code, int& line, std::span<const Word> words, std::string_view delims,
             int nwords) {
    auto& ls = state();
    const bool textMode = (code == "LTX" || code == "TXT");
    const bool draw = (code == "WRX" || code == "TXT");
    if (code == "LTX") ls.pendingTextFlag = true;

    // Text rows 1 to 3 are handed over as 80 columns; the row drawing clears
    // what an earlier, longer row left there.
    auto drawRow = [](int row, std::string_view text, int length) {
        std::string t(text.substr(0, size_t(std::clamp(length, 0, 80))));
        if (row >= 1 && row <= 3) t = core::fmtA(t, 80);
        output::drawLabelText(row, t);
    };

    std::string text;
    if (textMode) {
        int k = std::clamp(nwords, 1, 17);
        for (int i = 2; i <= k; ++i) {
            Word w = (size_t(i) <= words.size()) ? words[size_t(i - 1)] : Word();
            char d = (size_t(i) <= delims.size()) ? delims[size_t(i - 1)] : ' ';
            text += w.str();
            text.push_back(d);
        }
        text = core::fmtA(text, 80);
    }

    if (draw && textMode) {
        int r = std::clamp(line, 1, 29);
        drawRow(std::min(r + 1, 30), text, trimmedLength(text));
    } else if (draw) {
        // Every group from its own row; each line returned moves one row down.
        // A group laid over another starts below the lines of the one before
        // it, so that the labels of the chart underneath stay readable.
        struct Group {
            int end = 0;  // the row of its last line
            std::vector<std::pair<int, std::string>> lines;
        };
        std::vector<Group> groups;
        int mode = 1, row = 0, groupRecord = 0, r = 0;
        bool lastGroup = false, endGroup = false, gotLine = false;
        long guard = 0;
        long limit = 2 * (StoreFile().recordCount() + 2);
        while (guard++ < limit) {
            bool startsGroup = (mode != 0);
            GETLBL(mode, row, lastGroup, endGroup, gotLine, groupRecord);
            if (startsGroup) {
                r = std::max(row, r);
                groups.push_back({r, {}});
            }
            if (gotLine && !groups.empty()) {
                groups.back().end = ++r;
                if (ls.recordLength > 0)
                    groups.back().lines.emplace_back(
                        r, ls.recordText.substr(0, size_t(std::clamp(ls.recordLength, 0, 80))));
            }
            if (endGroup) {
                if (lastGroup) break;
                mode = 2;
            }
        }
        // Where the map leaves room above it for the first group (a global
        // chart ending at the pole), the groups stack only as far as that
        // room; where the map fills the frame, the first group lies over
        // its top anyway and the others stack below it down to the last
        // label row. A group that would reach further is not drawn: the log
        // keeps its lines, and the row below the last group drawn says so.
        const int room = output::labelRowsAboveTheMap();
        const int reach = !groups.empty() && room >= groups.front().end ? room : kLastLabelRow;
        size_t shown = 0;
        while (shown < groups.size() && (shown == 0 || groups[shown].end <= reach)) ++shown;
        for (size_t g = 0; g < groups.size(); ++g)
            for (const auto& [at, lineText] : groups[g].lines) {
                if (g < shown)
                    drawRow(std::min(at, kLastLabelRow), lineText, int(lineText.size()));
                else
                    core::logLine(" LABEL LINE NOT SHOWN, NO ROOM FOR ITS GROUP: " + core::trimRight(lineText));
            }
        if (shown < groups.size())
            output::drawLabelText(std::min(groups[shown - 1].end + 1, kLastLabelRow + 1),
                                  " MORE LABEL LINES IN THE LOG (KESTOVARN.LOG)");
    } else if (textMode) {
        line = std::max(1, line);
        STMPLBL(line, text);
    } else {
        int status = 1, l = 0;
        std::string t;
        for (int guard = 0; guard <= kMaxPendingLines + 1; ++guard) {
            GTMPLBL(status, l, t);
            if (status == -2) break;
            SAVLBL(l, 0, t, true, false);
            if (status == -1) break;
        }
    }
}

}  // namespace kest
