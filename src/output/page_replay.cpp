/*
 * Replays a page's framed records. SEEPAG and RSTPRT walk a copy of the open page's bytes from the
 * start and hand each label group to RSTLBL, which copies the group's label lines from the open
 * page. Afterwards they either forget the page or cut it after the last whole record, so recording
 * goes on from there. A replay stops at the first record that is badly framed or has an unexpected
 * size, and endReplay reports it. AUTONAM picks the next free "!" page name, and LSTSVG lists the
 * saved page names on the message rows.
 */
#include "output/page_replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <system_error>
#include <vector>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/waits.h"
#include "output/label_store.h"
#include "output/page_file.h"
#include "output/page_recording.h"
#include "output/state.h"
#include "platform/files.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest {
namespace {

PageState& replayPages() { return outputState().pages; }

// Sign-extends a 16-bit little-endian value, so FE FF gives -2.
int16_t int16At(std::span<const unsigned char> p, size_t at) {
    return int16_t(uint16_t(p[at] | (p[at + 1] << 8)));
}
int32_t int32At(std::span<const unsigned char> p, size_t at) {
    return int32_t(uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) |
                   (uint32_t(p[at + 3]) << 24));
}

// Reads the open page whole for a replay from its start.
void startReplay() {
    auto& s = replayPages();
    s.replay = PageReplay{};
    // The replay walks its own copy from position 0; the page content is only cut after the walk.
    s.replay.bytes = s.page.content;
    s.replay.active = true;
}

// Ends a replay; a page whose records stop short of its end is named in the
// log. True when it was damaged.
bool endReplay(const std::string& routine) {
    auto& r = replayPages().replay;
    // A damaged page is one where a record failed or the walk stopped before the last byte, for
    // example at the trailing bytes of a cut record.
    const bool damaged = r.damaged || r.position != r.bytes.size();
    if (damaged)
        core::logLine(routine + ": PAGE " + replayPages().page.path +
                      " IS DAMAGED: ITS REPLAY ENDS AT ITS LAST WHOLE RECORD (" +
                      std::to_string(replayPages().PageRecordCount) + " RECORDS)");
    r = PageReplay{};
    return damaged;
}

// Goes on recording after the last record read.
void continueAfterReplay(size_t position) { output::truncatePageFile(replayPages().page, long(position)); }

std::string upperCase(std::string t) {
    UPRCS1(t, int(t.size()));
    return t;
}

std::filesystem::path pageFolder() { return core::mapPathExact("PRTFIL"); }

}  // namespace

void SEEPAG(std::string_view name, int& status, Word commandWord) {
    auto& s = replayPages();
    status = 1;
    // Recording is switched off so drawing done during the replay is not added to the page; the
    // saved value is put back near the end.
    const int16_t recording = s.PageRecordingSwitch;
    s.PageRecordCount = 0;
    bool labels = false;
    std::string file;
    if (recording != 1) {
        int st = 1;
        NAM2FIL(name, 'O', file, st);
        if (st != 0) {
            // A missing MENU page asked for by the MENU command is not reported.
            if (commandWord == Word("MENU") && core::fmtA(core::trim(name), 4) == "MENU") return;
            const std::string why = output::pageOpenFailure();
            core::logLine("SEEPAG: PAGE " + core::trimRight(file) + " CANNOT BE OPENED" +
                          (why.empty() ? std::string() : ": " + why));
            messages::sayError(2, " PAGE " + core::trimRight(file) +
                                      (why.empty() ? " NOT FOUND: NOTHING TO SHOW" : " CANNOT BE READ: " + why));
            BLQAVLN(1);
            TWAIT(-3);
            BLQAVLN(1);
            return;
        }
    } else {
        s.PageRecordingSwitch = 0;
    }
    outputState().labelState.afterReplayFlag = true;
    REWLBL();

    startReplay();
    auto& r = s.replay;
    std::span<const unsigned char> p;
    size_t at = r.position;
    while (output::nextPageRecord(r.bytes, r.position, p)) {
        // Outside label groups only 8-byte pen records are expected; anything else ends the walk
        // as damage at the last whole record.
        if (p.size() != 8) {
            r.position = at;
            r.damaged = true;
            break;
        }
        ++s.PageRecordCount;
        const int16_t x = int16At(p, 0), y = int16At(p, 2), pen = int16At(p, 6);
        // Pens 5 to 9 call CLRNUM(0); pen 10 starts a label group, and its copied lines are added
        // to PageRecordCount.
        if (pen >= 5 && pen <= 9) {
            CLRNUM(0);
        } else if (pen == 10) {
            int nout = 0;
            RSTLBL(x, y, nout, labels);
            s.PageRecordCount += nout;
            // RSTLBL can mark the replay damaged, which ends the walk here.
            if (r.damaged) break;
        }
        at = r.position;
    }
    const size_t end = r.position;
    // A damaged page shows only what stands before its damage: the set that
    // asked for it fails, saying so.
    const bool damaged = endReplay("SEEPAG");
    // A page that holds no record at all has nothing to show either.
    const bool menuPage = commandWord == Word("MENU") && core::fmtA(core::trim(name), 4) == "MENU";
    // Emptiness and damage are reported only for a page opened here, not for the page being
    // recorded.
    if (!damaged && recording != 1 && s.PageRecordCount == 0 && !menuPage)
        messages::sayError(2, " PAGE " + core::trimRight(file) + " IS EMPTY: NOTHING TO SHOW");
    if (damaged && recording != 1)
        messages::sayError(
            2, " PAGE " + core::trimRight(file) + " IS DAMAGED: " +
                   (s.PageRecordCount == 0
                        ? std::string("NOTHING OF IT CAN BE SHOWN")
                        : "ONLY ITS FIRST " + std::to_string(s.PageRecordCount) + " RECORDS ARE SHOWN"));

    // After the replay the pen colour goes back to the current colour code.
    SETCOLR(int16_t(settingsState().colourTable.CurrentColourCode));
    if (s.PageRecordCount > 0) status = 0;
    // Label groups collected during the walk are drawn together with "WRX" once every record has
    // been read.
    if (labels) {
        int line = 0;
        SCRNTXT("WRX", line, {}, "", 0);
    }
    s.PageRecordingSwitch = recording;
    // A page opened only to be shown is forgotten; a page being recorded goes on after its last
    // whole record, dropping any damaged tail.
    if (recording != 1)
        output::closePageFile(s.page);
    else
        continueAfterReplay(end);
    if (s.PageRecordCount > 0 && recording == 1) s.PageContentFlag = -1;
}

void AUTONAM(std::string& name, int& status) {
    status = 0;
    name = "    ";
    std::error_code ec;
    std::filesystem::create_directories(pageFolder(), ec);
    const std::filesystem::path first = core::mapPathExact("PRTFIL\\!AAA.SVG");
    if (!platform::fileExists(first)) {
        // Keep leaves an existing file alone, and EEXIST is accepted when the file appeared
        // between the check and the write.
        const core::WriteOutcome o = core::writeWhole(first, " DUMMY SVG FILE \n", core::Existing::Keep);
        if (!o.ok && o.error != EEXIST) {
            core::logLine(RDERR("AUTONAM", "PRTFIL\\!AAA.SVG", o.error));
            messages::sayError(2, " CANNOT WRITE PRTFIL\\!AAA.SVG: " + o.reason + ": NO AUTOMATIC PAGE NAME");
            status = 1;
            return;
        }
    }
    // The names in use, and the last of them in name order.
    std::set<std::string> used;
    std::string last;
    for (const std::string& f : platform::listDirectory(pageFolder(), "!???.SVG")) {
        std::string n = upperCase(f.substr(0, 4));
        // Only "!" followed by three characters with no leading or trailing blanks counts as an
        // automatic name.
        if (n[0] != '!' || core::trim(n.substr(1)).size() != 3) continue;
        used.insert(n);
        last = n;
    }
    if (last.empty()) last = "!AAA";
    // The next name, like an odometer over A to Z; AAA and ZZZ are never
    // handed out. One pass over every name at most.
    std::string n = last;
    auto advance = [&n]() {
        for (int i = 3; i >= 1; --i) {
            // The rightmost letter steps up; a Z, or anything outside A to Y, wraps to A and
            // carries: "!AZZ" gives "!BAA", and "!ZZY" gives "!ZZZ", which becomes "!AAB".
            if (n[size_t(i)] < 'A' || n[size_t(i)] >= 'Z') {
                n[size_t(i)] = 'A';
            } else {
                ++n[size_t(i)];
                break;
            }
        }
        if (n == "!AAA" || n == "!ZZZ") n = "!AAB";
    };
    // With 26^3 tries every name is tried once, so a folder holding all of them ends with status
    // 1.
    for (int tries = 0; tries < 26 * 26 * 26; ++tries) {
        advance();
        if (!used.count(n)) {
            name = n;
            return;
        }
    }
    status = 1;
    core::logLine("AUTONAM: NO FREE AUTOMATIC PAGE NAME");
    WTQAVLN(0, " NO FREE AUTOMATIC PAGE NAME");
}

void LSTSVG() {
    std::vector<std::string> names;
    for (const std::string& f : platform::listDirectory(pageFolder(), "*.SVG")) {
        // Automatic "!" pages, "A.SVG", names longer than four characters before the dot, and the
        // printer page "&PRT" are left out.
        if (f.empty() || f[0] == '!' || upperCase(f) == "A.SVG") continue;
        const size_t dot = f.find('.');
        if (dot == std::string::npos || dot > 4) continue;
        const std::string part = f.substr(0, dot);
        if (upperCase(f.substr(dot + 1)).rfind("SVG", 0) != 0 || part == "&PRT") continue;
        names.push_back(part);
    }
    // The heading on row 2, the names under it: row 1 is the prompt's once
    // the line has run (writing row 2 clears row 1 as well).
    WTQAVLN(2, GETMSG(113));
    GETMSG(999);
    if (names.empty()) WTQAVLN(3, " NO SAVED PAGES");
    int row = 2;
    std::string text;
    for (size_t k = 0; k < names.size(); ++k) {
        // Eleven names per row, each in a 6-column slot starting at column 2: the third name on a
        // row starts at column 14.
        const size_t col = 6 * (k % 11) + 2;
        if (text.size() < col) text.resize(col, ' ');
        text += names[k];
        if (k % 11 == 10 || k + 1 == names.size()) {
            WTQAVLN(++row, text);
            text.clear();
        }
    }
}

void RSTPRT(std::string_view name) {
    auto& s = replayPages();
    if (s.PageRecordingSwitch != 1) {
        std::string file;
        int st = 1;
        NAM2FIL(name, 'O', file, st);
        if (st != 0) return;
    }
    REWLBL();
    startReplay();
    auto& r = s.replay;
    int counted = 0;
    std::span<const unsigned char> p;
    size_t at = r.position;
    bool labels = false;
    while (output::nextPageRecord(r.bytes, r.position, p)) {
        if (p.size() != 8) {
            r.position = at;
            r.damaged = true;
            break;
        }
        int32_t v1 = int32At(p, 0);
        const int32_t v2 = int32At(p, 4);
        // Two values of 321321 end the walk without counting as a record.
        if (v1 == 321321 && v2 == 321321) break;
        ++counted;
        // The code is v1 rounded to the nearest thousand: v1 = 10003 gives k = 10 and v1 = 3, and
        // v1 = 9800 gives k = 10 and v1 = -200.
        const int32_t k = (v1 + 250) / 1000;
        v1 -= 1000 * k;
        if (k == 10) {
            int nout = 0;
            RSTLBL(v1, v2, nout, labels);
            counted += nout;
            if (r.damaged) break;
        }
        at = r.position;
    }
    const size_t end = r.position;
    r = PageReplay{};
    continueAfterReplay(end);
    // Recording is on afterwards, whether or not it was on before.
    s.PageRecordingSwitch = 1;
    if (counted > 0) s.PageContentFlag = -1;
}

void PRTCHK(const float* a, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i]) >= 1.0e-20f) return;
}

}  // namespace kest
