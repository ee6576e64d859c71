/*
 * Records pen calls and label lines as framed records into one open page held in memory, and
 * decides when that page reaches its PRTFIL file. NAM2FIL opens a page, reading an existing one or
 * checking a new one's folder. DRWPAG, DRWREW, DRWSTP and SETPAG start, rewind, stop or resume
 * recording, and recordPenCall appends while PageRecordingSwitch is 1. While a command set runs,
 * writing waits: closed pages queue in PageState.closed, and endPageSet either flushes them with
 * the open page or drops them, restoring the open page to its saved bytes when it existed before
 * the set.
 */
#include "output/page_recording.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "output/label_store.h"
#include "output/page_file.h"
#include "output/state.h"
#include "platform/names.h"

namespace kest {
namespace {

PageState& pages() { return outputState().pages; }

// The name without leading blanks, trimmed at its end.
std::string bareName(std::string_view name) { return core::trim(name); }

// Reason of the last failed page open, cleared at each NAM2FIL call, so DRWPAG and pageOpenFailure
// can report it after NAM2FIL returns.
std::string& openFailure() {
    static std::string why;
    return why;
}

// Puts a page's records in place as its file; a page that cannot be written
// says why, naming the file, and the file stays as it was.
bool putPage(const std::string& path, const std::string& shown, const std::vector<unsigned char>& content) {
    const core::WriteOutcome o = output::putPageFile(path, content);
    if (o.ok) return true;
    // The log gets the mapped path, the message rows only the shown name; the false result lets
    // flushPage count failures.
    const std::string text = " CANNOT WRITE " + shown + ": " + o.reason;
    core::logLine("PAGE:" + text + " (" + path + "), THE PAGE IS KEPT AS IT WAS");
    messages::sayError(2, text);
    return false;
}

// Closes the open page: records not yet in place go in place now, or, while
// a set runs, once it has done what it was asked.
void closeOpenPage(OpenPageFile& p) {
    // Only a page with unwritten changes goes anywhere; during a set a copy of its content is
    // queued, because closePageFile below resets p.
    if (p.open && p.changed) {
        if (pages().setRunning)
            pages().closed.push_back({p.path, p.shown, p.content});
        else
            putPage(p.path, p.shown, p.content);
    }
    output::closePageFile(p);
}

// Stops recording without putting anything in place.
void dropRecording(const std::string& why) {
    auto& s = pages();
    core::logLine("PAGE " + s.page.shown + " NOT SAVED: " + why + ", THE PAGE FILE IS AS IT WAS");
    // With both switches cleared, later pen calls are ignored until a page is opened again; the
    // file on disk is untouched.
    s.PageRecordingSwitch = 0;
    s.PageContentFlag = 0;
    output::closePageFile(s.page);
}

}  // namespace

std::string output::pageFileName(std::string_view name) {
    // For example "  AB " gives "PRTFIL\AB.SVG" followed by two blanks to make 15 characters.
    return core::fmtA("PRTFIL\\" + bareName(name) + ".SVG", 15);
}

void NAM2FIL(std::string_view name, char mode, std::string& file, int& status) {
    status = 1;
    file = output::pageFileName(name);
    openFailure().clear();
    const std::string bare = bareName(name);
    // A name that is no plain file name leaves status 1 with an empty reason, so callers report it
    // as not found.
    if (!platform::isPlainName(bare)) return;
    auto& p = pages().page;
    const std::string shown = core::trimRight(file);
    std::vector<unsigned char> bytes;
    bool savedIsFile = false;
    if (mode == 'O') {
        const std::filesystem::path path = core::mapPath(shown);
        // A missing page also returns status 1 with no reason; only a read error records one.
        if (!std::filesystem::is_regular_file(path)) return;
        if (const int e = output::readPageFile(path.string(), bytes); e != 0) {
            openFailure() = core::writeFailureReason(e);
            return;
        }
        // The previous page is closed only after the new one was read or checked, so a failed open
        // leaves the old page as it was.
        closeOpenPage(p);
        p.path = path.string();
        // saved keeps the bytes as they are on disk, which endPageSet restores when a set fails.
        p.saved = bytes;
        savedIsFile = true;
    } else {
        std::error_code ec;
        // Errors are ignored here; checkWritable below tells whether the folder takes the file.
        std::filesystem::create_directories(core::mapPathExact("PRTFIL"), ec);
        const std::filesystem::path path = core::mapPath(shown);
        // The page goes in place only at the end of its set: whether its
        // folder takes it is known now.
        if (const core::WriteOutcome may = core::checkWritable(path); !may.ok) {
            openFailure() = may.reason;
            return;
        }
        closeOpenPage(p);
        p.path = path.string();
    }
    p.open = true;
    p.shown = shown;
    p.content = std::move(bytes);
    p.savedIsFile = savedIsFile;
    // A page opened from its start is a new page: it goes in place empty
    // when nothing is recorded into it.
    p.changed = mode != 'O';
    // Lets endPageSet tell a page made by the running set, which a failed set drops, from one
    // opened before it.
    p.startedInSet = pages().setRunning;
    status = 0;
}

std::string output::pageOpenFailure() { return openFailure(); }

std::string FIL2NAM(std::string_view file) {
    const size_t slash = file.find('\\');
    const size_t svg = file.find(".SVG");
    // Without a backslash before ".SVG" the result is four blanks; "PRTFIL\AB.SVG" gives "AB"
    // padded to "AB  ".
    if (slash == std::string_view::npos || svg == std::string_view::npos || svg <= slash)
        return std::string(4, ' ');
    return core::fmtA(file.substr(slash + 1, svg - slash - 1), 4);
}

bool output::pageNameAllowed(std::string_view name) {
    const std::string bare = bareName(name);
    // Checked after upper-casing each character: "ab!1" passes, "&PRT" fails on "&", and five
    // characters fail.
    if (bare.empty() || bare.size() > 4) return false;
    for (char ch : bare) {
        const char u = char(std::toupper(static_cast<unsigned char>(ch)));
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '!')) return false;
    }
    return true;
}

bool output::checkPageName(std::string_view name) {
    if (pageNameAllowed(name)) return true;
    const std::string text = " PAGE NAME " + bareName(name) + " NOT ALLOWED";
    core::logLine("PAGE NAME: " + text);
    WTQAVLN(0, text);
    return false;
}

int DRWPAG(std::string_view name) {
    auto& s = pages();
    const std::string n = core::fmtA(bareName(name), 4);
    // The same page already being recorded goes on without reopening; only the content flag is
    // reset.
    const bool same = s.PageRecordingSwitch == 1 && s.page.open && n == s.CurrentPageName;
    // A different name closes the current page first, which queues or writes it.
    if (s.PageRecordingSwitch == 1 && !same) closeOpenPage(s.page);
    s.PageContentFlag = 0;
    s.CurrentPageName = n;
    int status = 0;
    if (!same) {
        std::string file;
        NAM2FIL(n, 'U', file, status);
        if (status != 0) {
            // After a failed open recording is off, so pen calls go nowhere until another page
            // opens.
            s.PageRecordingSwitch = 0;
            std::string text = " PAGE FILE " + core::trimRight(file) + " CANNOT BE WRITTEN";
            if (!openFailure().empty()) text += ": " + openFailure();
            core::logLine("DRWPAG: " + text);
            messages::sayError(0, text);
        }
    }
    if (status == 0) {
        s.PageRecordingSwitch = 1;
        if (!same) core::logLine("DRWPAG: RECORDING PAGE " + core::trimRight(output::pageFileName(n)));
    }
    // The label store is emptied in every case, so labels of earlier pictures are not drawn again
    // on this page.
    REWLBL();
    return status;
}

void DRWREW() {
    auto& s = pages();
    if (s.PageRecordingSwitch == 1) {
        s.PageContentFlag = 0;
        // Truncation fails only when no page is open.
        if (!output::truncatePageFile(s.page, 0))
            core::logLine("DRWREW: PAGE " + s.CurrentPageName + " CANNOT BE REWOUND");
    }
    REWLBL();
}

void DRWSTP() {
    auto& s = pages();
    if (s.PageRecordingSwitch == 1) {
        s.PageContentFlag = 0;
        s.PageRecordingSwitch = 0;
        closeOpenPage(s.page);
        core::logLine("DRWSTP: PAGE " + core::trimRight(output::pageFileName(s.CurrentPageName)) + " CLOSED");
    }
    REWLBL();
}

void SETPAG(std::string_view name) {
    auto& s = pages();
    // When not recording, the named page must exist; a failed open returns silently with nothing
    // changed.
    if (s.PageRecordingSwitch != 1) {
        std::string file;
        int status = 1;
        NAM2FIL(name, 'O', file, status);
        if (status != 0) return;
        s.CurrentPageName = core::fmtA(bareName(name), 4);
    }
    const std::vector<unsigned char> bytes = s.page.content;
    // Forward over at most PageRecordCount records (at least one read).
    size_t position = 0;
    int passed = 0;
    // PageRecordCount comes from the last replay; when it is 0 the limit is 1, so only the first
    // record is kept. Everything after the limit, or after the first badly framed record, is cut.
    const int limit = std::max(1, s.PageRecordCount);
    std::span<const unsigned char> payload;
    while (passed < limit && output::nextPageRecord(bytes, position, payload)) ++passed;
    output::truncatePageFile(s.page, long(position));
    s.PageRecordingSwitch = 1;
    if (passed > 0) s.PageContentFlag = -1;
}

void ERSCRN() {
    messages::clearMessageArea();
    const auto& o = outputState().printOptions;
    // Option letters 1 and 4 rewind and keep recording the same page; any other option, or none,
    // stops recording.
    if (o.currentOption != '\0' &&
        (o.currentOption == o.optionLetters[1] || o.currentOption == o.optionLetters[4]))
        DRWREW();
    else
        DRWSTP();
    RSETLBL();
}

// The switch is saved and turned off; the destructor puts the saved value back, so nested holders
// restore in reverse order.
output::PageRecordingHeld::PageRecordingHeld() : kept_(pages().PageRecordingSwitch) {
    pages().PageRecordingSwitch = 0;
}

output::PageRecordingHeld::~PageRecordingHeld() { pages().PageRecordingSwitch = kept_; }

void output::recordPenCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) {
    auto& s = pages();
    if (s.PageRecordingSwitch != 1) return;
    s.PageContentFlag = -1;
    // Each value is stored low byte first: ix = -2 (0xFFFE) becomes FE FF.
    const unsigned char r[8] = {uint8_t(ix),
                                uint8_t(uint16_t(ix) >> 8),
                                uint8_t(iy),
                                uint8_t(uint16_t(iy) >> 8),
                                uint8_t(overlayColourIndex),
                                uint8_t(uint16_t(overlayColourIndex) >> 8),
                                uint8_t(pen),
                                uint8_t(uint16_t(pen) >> 8)};
    appendRecord(s.page, r, 8);
}

bool output::flushPage() {
    auto& s = pages();
    bool ok = true;
    // The queue is moved out before writing, and ok is combined after each putPage call, so every
    // queued page is tried even after one fails.
    std::vector<ClosedPage> closed = std::move(s.closed);
    s.closed.clear();
    for (const ClosedPage& c : closed) ok = putPage(c.path, c.shown, c.content) && ok;
    auto& p = s.page;
    if (p.open && p.changed) {
        if (putPage(p.path, p.shown, p.content)) {
            // After a successful write, saved mirrors the file, so a later failed set falls back
            // to this content.
            p.saved = p.content;
            p.savedIsFile = true;
            p.changed = false;
        } else {
            ok = false;
            // A failed write of the open page stops recording altogether.
            dropRecording("IT CANNOT BE WRITTEN");
        }
    }
    return ok;
}

void output::discardClosedPage(std::string_view name) {
    auto& closed = pages().closed;
    const std::string shown = core::trimRight(output::pageFileName(name));
    std::erase_if(closed, [&](const ClosedPage& c) { return c.shown == shown; });
}

void output::beginPageSet() {
    auto& s = pages();
    s.setRunning = true;
    s.closed.clear();
    s.page.startedInSet = false;
    s.screenChangesAtSetStart = s.screenChanges;
}

bool output::endPageSet(bool succeeded) {
    auto& s = pages();
    s.setRunning = false;
    // A set that drew on the screen decides what it holds; one that failed
    // on a screen nothing was ever drawn on leaves it holding no chart.
    if (s.screenChanges != s.screenChangesAtSetStart)
        s.screenDrawnByFailedSet = !succeeded;
    else if (!succeeded && s.screenChanges == 0)
        s.screenDrawnByFailedSet = true;
    if (succeeded) {
        const bool ok = flushPage();
        s.page.startedInSet = false;
        return ok;
    }
    for (const ClosedPage& c : s.closed)
        core::logLine("PAGE " + c.shown + " NOT SAVED: ITS SET FAILED, THE PAGE FILE IS AS IT WAS");
    s.closed.clear();
    auto& p = s.page;
    if (p.open && p.changed) {
        // A page made in this set, or one whose saved bytes are not the file's, has nothing to
        // fall back to, so recording stops.
        if (p.startedInSet || !p.savedIsFile) {
            dropRecording("ITS SET FAILED");
        } else {
            // Recording goes on after the page as it was before the set.
            p.content = p.saved;
            p.changed = false;
            core::logLine("PAGE " + p.shown + " KEPT AS IT WAS BEFORE THE SET THAT FAILED");
        }
    }
    p.startedInSet = false;
    return true;
}

bool output::screenDrawnByFailedSet() { return pages().screenDrawnByFailedSet; }

void output::writePageLabelBlock(int lineCount, int row) {
    auto& s = pages();
    if (s.PageRecordingSwitch != 1) return;
    // The group's header pen record, with IX the line count, IY the row and pen 10; SEEPAG passes
    // pen 10 records to RSTLBL.
    recordPenCall(int16_t(lineCount), int16_t(row), 0, 10);
}

void output::writePageLabelLine(int length, std::string_view text132) {
    auto& s = pages();
    if (s.PageRecordingSwitch != 1) return;
    unsigned char r[134];
    r[0] = uint8_t(length);
    r[1] = uint8_t(uint16_t(length) >> 8);
    // The text is padded or cut to 132 characters; length is stored as given and clamped to 0..132
    // only for the log line.
    const std::string t = core::fmtA(text132, 132);
    std::memcpy(r + 2, t.data(), 132);
    appendRecord(s.page, r, 134);
    core::logLine("PAGE " + core::trimRight(s.CurrentPageName) +
                  " LABEL LINE: " + core::trimRight(t.substr(0, size_t(std::clamp(length, 0, 132)))));
}

bool output::readPageLabelLine(int& length, std::string& text132) {
    auto& r = pages().replay;
    if (!r.active) return false;
    std::span<const unsigned char> payload;
    const size_t at = r.position;
    // A bad frame, or a record that is not 134 bytes, marks the replay damaged and leaves position
    // before it, so endReplay sees the page end short.
    if (!nextPageRecord(r.bytes, r.position, payload) || payload.size() != 134) {
        r.position = at;
        r.damaged = true;
        return false;
    }
    length = int16_t(uint16_t(payload[0] | (payload[1] << 8)));
    text132.assign(reinterpret_cast<const char*>(payload.data()) + 2, 132);
    return true;
}

void PagePictureRecorder::penCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) {
    // A pen that draws (2 a line, 4 and below but 3 a dot) changes the
    // screen; a move, a colour or a label record does not.
    if (pen == 2 || (pen <= 4 && pen != 3)) ++pages().screenChanges;
    output::recordPenCall(ix, iy, overlayColourIndex, pen);
}

void PagePictureRecorder::newPicture() {
    // A new picture counts as a screen change and rewinds both the page and the label store.
    ++pages().screenChanges;
    DRWREW();
    outputState().labelState.definitionLineOff = false;
}

}  // namespace kest
