// Display label lines, the definition block, the statistics line and the
// ensemble probability line.
#include "output/label_lines.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "output/date_texts.h"
#include "output/label_commands.h"
#include "output/label_store.h"
#include "output/state.h"

namespace kest {

namespace {

// Every line built here is padded or cut to this width by line90, so callers can test a line for
// blankness after trimRight.
constexpr int kLineLength = 90;

std::string line90(const std::string& s) { return core::fmtA(s, kLineLength); }

// Places text from column col (1-based), growing the buffer with blanks.
void putLabelAt(std::string& buf, size_t col, std::string_view text) {
    // col must be 1 or more. Example: buf "ABC", col 5, text "XY" grows buf to "ABC  " plus room
    // and gives "ABC XY".
    if (buf.size() < col - 1 + text.size()) buf.resize(col - 1 + text.size(), ' ');
    buf.replace(col - 1, text.size(), text);
}

// A level code without one leading blank (" 500" gives "500").
std::string levelText(Word w) {
    std::string s = w.str();
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

int roundToInt(float v) { return int(std::lround(v)); }

// Word i and delimiter i of the command line (1-based; blank outside).
Word wordAt(std::span<const Word> words, int i) {
    return (i >= 1 && size_t(i) <= words.size()) ? words[size_t(i - 1)] : Word();
}
char delimAt(std::string_view delims, int i) {
    return (i >= 1 && size_t(i) <= delims.size()) ? delims[size_t(i - 1)] : ' ';
}

// The flight-level table entry whose pressure text equals the level code.
int findFlightLevel(const LabelState& ls, Word level) {
    // The pressure text must also be exactly 4 characters long, so a longer text that compares
    // equal as a Word does not match. Returns -1 when no entry matches, which requestLineText
    // treats as no flight level.
    for (int k = 0; k < ls.flightLevelCount; ++k)
        if (Word(ls.pressureTexts[size_t(k)]) == level && ls.pressureTexts[size_t(k)].size() == 4) return k;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statistics line.

std::string output::statisticValueText(float v) {
    // Fixed 9.2 form is used for values that are effectively zero (≤1e-20) or of size 0.1 or more
    // inside -10000..100000. Example: 123.456 gives "   123.46", while 0.05 and 200000 both take
    // the exponent form.
    double a = std::fabs(double(v));
    if (a <= 1.0e-20 || (a >= 0.1 && v > -10000.0f && v < 100000.0f)) return core::fmtF(v, 9, 2);
    return core::fmtE(v, 9, 2);
}

std::string output::statusLineText(std::string_view versionTag, const LabelGridStatistics& s) {
    // The 13-character tag and the caption come first, then minimum, maximum, mean and standard
    // deviation, each in its 9-wide field.
    std::string text = core::fmtA(versionTag, 13) + "--N/X/MN/SD=";
    for (float v : {s.minimum, s.maximum, s.mean, s.stdDev})
        text = core::trimRight(text) + statisticValueText(v);
    return text;
}

// ---------------------------------------------------------------------------
// Request lines.

int output::labelLineMode(bool requested, bool joined, bool last, bool carry, bool same, bool have) {
    if (!requested) {
        if (joined || !last) return 2;
        return carry ? 1 : 3;
    }
    if (joined) {
        if (same && have) return 2;
        if (have && !last) return 1;
        return 3;
    }
    if (!have) return 3;
    if (!last || same) return 1;
    return 3;
}

// Example: 45 comes back as "   45" and keeps its last two columns, giving "45" plus the letter; 5
// gives " 5" plus the letter. Longitudes below keep three columns.
std::string output::latitudeLabel(float latitude) {
    char hemi = ' ';
    std::string t = labelDegreeText(latitude, 5, 1, hemi);
    // Whole degrees keep their two columns; a fraction is shown in full, as
    // its last two characters alone would name another latitude.
    if (t.find('.') != std::string::npos) return core::trim(t) + hemi;
    return t.substr(t.size() - 2) + hemi;
}

std::string output::longitudeLabel(float longitude) {
    char hemi = ' ';
    std::string t = labelDegreeText(labelLongitudeLimit(longitude), 6, 1, hemi);
    if (t.find('.') != std::string::npos) return core::trim(t) + hemi;
    return t.substr(t.size() - 3) + hemi;
}

// Each code builds one line from the context. A code not handled here, or a section case that does
// not apply, gives a blank 90-character line, which WRTLBL does not save. A time section takes
// precedence over a cross section.
std::string output::requestLineText(std::string_view code, const RequestTextContext& c) {
    auto cap = [&](int i) { return core::trimRight(c.captions[size_t(i)]); };
    auto date = [&](int mode, int hour) {
        return c.dateText ? core::trimRight(c.dateText(mode, hour)) : std::string();
    };
    const bool timeSection = c.timeSectionMode >= 2;
    const bool crossSection = !timeSection && c.crossSectionMode >= 2;
    std::string buf;

    if (code == "LTM") {
        int h1 = c.saved.hour1, h2 = c.saved.hour2;
        // In a time section the second point's latitude and longitude carry the hour range, so
        // they are rounded to the two hours.
        if (timeSection) {
            h1 = roundToInt(c.lat2);
            h2 = roundToInt(c.lon2);
        }
        buf = cap(1);
        // The date starts one blank after the caption. A second hour of -999 means a single time,
        // with no range appended.
        putLabelAt(buf, cap(1).size() + 2, date(0, h1));
        if (h2 != -999) buf = core::trimRight(buf) + "-" + date(0, h2);
    } else if (code == "LLL") {
        if (crossSection)
            buf = cap(6) + ": " + latitudeLabel(c.lat1) + "/" + longitudeLabel(c.lon1) + "=>" +
                  latitudeLabel(c.lat2) + "/" + longitudeLabel(c.lon2);
        else if (timeSection)
            buf = cap(6) + ": " + latitudeLabel(c.lat1) + "/" + longitudeLabel(c.lon1);
    } else if (code == "LSN") {
        if (!c.station1.isBlank()) {
            if (crossSection)
                buf = cap(11) + ": " + c.station1.str() + "=>" + c.station2.str();
            else if (timeSection)
                buf = cap(11) + ": " + c.station1.str();
        }
    } else if (code == "LPL") {
        // A second level of "-999" marks a single level (caption 3); otherwise it is a layer
        // (caption 4).
        if (c.saved.level2 == Word("-999"))
            buf = cap(3) + "=" + levelText(c.saved.level1);
        else
            buf = cap(4) + "=" + levelText(c.saved.level1) + "/" + levelText(c.saved.level2);
    } else if (code == "LFL") {
        // With no flight-level table given, the empty state has count 0, so no level matches and
        // the no-flight-level text is used.
        static const LabelState kEmpty;
        const LabelState& ls = c.flightLevels ? *c.flightLevels : kEmpty;
        int k1 = findFlightLevel(ls, c.saved.level1);
        bool layer = c.saved.level2 != Word("-999");
        int k2 = layer ? findFlightLevel(ls, c.saved.level2) : -1;
        if (!layer && k1 >= 0) {
            std::string p = ls.pressureTexts[size_t(k1)];
            if (!p.empty() && p[0] == ' ') p.erase(0, 1);
            buf = cap(2) + " " + core::trimRight(ls.flightLevelTexts[size_t(k1)]) + " (" +
                  core::trimRight(p) + " " + cap(8) + ")";
        } else if (layer && k1 >= 0 && k2 >= 0) {
            buf = cap(9) + " " + core::trimRight(ls.flightLevelTexts[size_t(k1)]) + "-" +
                  core::trimRight(ls.flightLevelTexts[size_t(k2)]);
        } else {
            buf = core::trimRight(c.noFlightLevelText);
        }
    } else if (code == "LDN") {
        buf = cap(5) + "=" + core::fmtA(c.gridFileName, 45);
    } else if (code == "LMN") {
        buf = c.modelId.str();
    } else if (code == "LFO") {
        // The user text is cut to its first 80 characters.
        buf = c.userText.substr(0, std::min<size_t>(80, c.userText.size()));
    } else if (code == "LLN") {
        // The line appears only on a plan display (neither section mode 2 or more) with a single
        // forecast hour.
        if (c.crossSectionMode < 2 && c.timeSectionMode < 2 && c.saved.hour2 == -999)
            buf = core::fmtI(c.saved.hour1, 3) + cap(10);
    } else if (code == "LFD") {
        buf = cap(7);
        putLabelAt(buf, cap(7).size() + 2, date(2, 0));
    }
    return line90(buf);
}

std::string output::unshownRequestsText(std::string_view note, const LabelState& ls) {
    std::string buf = core::trimRight(note) + ":  ";
    // Each code is padded to three characters and followed by a blank.
    for (int i = 0; i < ls.requestCount; ++i) buf += core::fmtA(ls.requests[size_t(i)].code, 3) + " ";
    return line90(buf);
}

// ---------------------------------------------------------------------------
// Definition block.

void GETFNAM(std::string_view name, int& start, int& end) {
    // start is always 1 and end is the trimmed length of the first 40 characters. An empty name
    // gives end 0, which is less than start, so definitionLine1 uses an empty name.
    start = 1;
    end = int(core::trimRight(name.substr(0, std::min<size_t>(40, name.size()))).size());
}

// Example: 7 gives '7' and 12 gives 'C'; numbers 36 and up, and negatives, give '*'.
char output::fileNumberCharacter(int n) {
    if (n >= 0 && n < 10) return char('0' + n);
    if (n >= 10 && n < 36) return char('A' + (n - 10));
    return '*';  // no letter left for the number
}

// There are three layouts: plan (both modes 1), cross section and time section. Any other pair of
// modes leaves the line empty, so it comes back as blanks and WRTDEF does not save it. The tail
// with hours, file character and name ends every layout.
std::string output::definitionLine1(const DefinitionLineInputs& d) {
    int start = 1, end = 0;
    GETFNAM(d.fileName, start, end);
    std::string name =
        end >= start ? d.fileName.substr(size_t(start - 1), size_t(end - start + 1)) : std::string();
    const auto& s = d.selection;
    std::string tail = " :FHR=" + core::fmtI(s.forecastHour, 3) + ":FHRS=" + core::fmtI(s.hourPair[0], 3) +
                       "/" + core::fmtI(s.hourPair[1], 3) + "::FIL" +
                       std::string(1, fileNumberCharacter(d.fileNumber)) + "=" + name;
    const int cross = d.section.crossSectionMode, time = d.section.timeSectionMode;
    const std::string model = d.modelId.str();
    std::string line;
    if (cross == 1 && time == 1) {
        line = model + ":LVL=" + s.currentLevel.str() + ":LYR=" + s.layerLevels[0].str() + "/" +
               s.layerLevels[1].str() + tail;
    } else if (time < 2 && cross >= 2) {
        std::string ends = latitudeLabel(d.lat1) + "/" + longitudeLabel(d.lon1) + "=>";
        if (d.section.station1.isBlank()) {
            line = model + ":Lat/Lon" + " " + ends + " " + latitudeLabel(d.lat2) + "/" +
                   longitudeLabel(d.lon2) + tail;
        } else {
            // A log line is written each time the station form of a cross section is chosen.
            core::logLine("WRTDEF: 2");
            line = model + ":" + d.section.station1.str() + ">" + d.section.station2.str() + "@" + ends +
                   latitudeLabel(d.lat2) + "/" + longitudeLabel(d.lon2) + tail;
        }
    } else if (time >= 2) {
        // As in requestLineText, a time section's second point holds the hour range, rounded to
        // whole hours.
        std::string hours =
            "=>" + core::fmtI(roundToInt(d.lat2), 3) + "/" + core::fmtI(roundToInt(d.lon2), 3);
        std::string point = latitudeLabel(d.lat1) + "/" + longitudeLabel(d.lon1);
        if (d.section.station1.isBlank())
            line = model + ":Lat/Lon" + " " + point + hours + tail;
        else
            line = model + ":" + d.section.station1.str() + "@" + point + hours + tail;
    }
    return line90(line);
}

// Example: run 2024/1/5/0 and words A,B with delimiters ',' '&' give "2024/ 1/ 5/ 0--A,B " padded
// to 90 characters. Each word is followed by its own delimiter.
std::string output::definitionLine2(const RunTime& run, std::span<const Word> words, std::string_view delims,
                                    int nwords) {
    std::string line = core::fmtI(run.year, 4) + "/" + core::fmtI(run.month, 2) + "/" +
                       core::fmtI(run.day, 2) + "/" + core::fmtI(run.hour, 2) + "--";
    for (int i = 1; i <= nwords; ++i) {
        line += wordAt(words, i).str();
        // "&" only joins a set to the display before it: no part of the
        // definition the reader needs.
        const char d = delimAt(delims, i);
        line.push_back(d == '&' ? ' ' : d);
    }
    return line90(line);
}

// ---------------------------------------------------------------------------
// Ensemble probability line.

std::string output::ensembleLineText(int kind, float v1, float v2) {
    // Kind 1 shows only v2, kind 2 only v1, and kind 3 shows v2 then v1. Any other kind gives an
    // empty text, which writeEnsembleLine does not draw.
    switch (kind) {
        case 1:
            return core::fmtA("Probability of event below lower limit  ", 40) + core::fmtF(v2, 10, 3);
        case 2:
            return core::fmtA("Probability of event above upper limit  ", 40) + core::fmtF(v1, 10, 3);
        case 3:
            return core::fmtA("Probability of event between lower and upper limits  ", 53) +
                   core::fmtF(v2, 10, 3) + core::fmtF(v1, 10, 3);
        default:
            return {};
    }
}

namespace {

// The probability line of the field of word 1 at the current forecast hour,
// from "ENSPROB.DSP" (created empty when absent).
void writeEnsembleLine(Word parameter) {
    auto path = core::mapPath("ENSPROB.DSP");
    std::vector<std::string> lines;
    if (!core::readLines(path, lines)) {
        // When the file cannot be read, it is opened for appending, which creates it if absent
        // without truncating it, and no line is drawn.
        std::ofstream create(path, std::ios::binary | std::ios::app);
        return;
    }
    const std::string hourText = core::fmtI(output::labelFieldSelection().forecastHour, 4);
    bool hourSeen = false;
    for (const auto& rec : lines) {
        // Records are skipped until the first one whose columns 1-4 match the forecast hour. After
        // that the hour is not checked again, and the first record with a matching parameter in
        // columns 6-9 is used.
        if (!hourSeen && core::columns(rec, 1, 4) != hourText) continue;
        hourSeen = true;
        if (Word(core::columns(rec, 6, 9)) != parameter) continue;
        auto kind = core::readI(rec, 16, 16);
        auto v1 = core::readF(rec, 18, 27, 4);
        auto v2 = core::readF(rec, 28, 37, 4);
        // If any of the three fields fails to read, a read-error log line is written and no line
        // is drawn.
        if (!kind || !v1 || !v2) {
            output::labelReadError("WRTLBL", "ENSPROB.DSP", 1);
            return;
        }
        std::string text = output::ensembleLineText(int(*kind), float(*v1), float(*v2));
        if (!text.empty()) {
            // Two rows above the window's last; the first row of a window
            // too low for that.
            const int row = std::max(output::labelTextRows() - 2, 1);
            BLQAVLN(row);
            WTQAVLN(row, core::fmtA(text, 100));
        }
        return;
    }
}

// Captions of the label lines, from messages 104 and 105; false when a
// message does not split into its fields.
bool loadCaptions(LabelLineState& st) {
    // Captions 1-6 come from message 104 and captions 7-11 from message 105; slot 0 is not filled
    // here. Message 999 closes the message file after 105 is read. Any split that does not return
    // '0' blanks every caption.
    std::string f[6];
    bool ok = output::labelSplitFields(output::labelMessage(104), 6, 15, f) == '0';
    if (ok) {
        for (int i = 0; i < 6; ++i) st.captions[size_t(i + 1)] = core::trimRight(f[i]);
        std::string m105 = output::labelMessage(105);
        output::labelMessage(999);
        ok = output::labelSplitFields(m105, 5, 15, f) == '0';
        if (ok)
            for (int i = 0; i < 5; ++i) st.captions[size_t(i + 7)] = core::trimRight(f[i]);
    }
    if (!ok) st.captions.fill(std::string());
    return ok;
}

std::string dateTextForLabels(int mode, int hour) { return FMTDAT(mode, hour); }

}  // namespace

// ---------------------------------------------------------------------------
// The routines.

void WRTSTS(bool append, bool close, int mode) {
    if (output::labelStatusTagOn() == 0) return;
    std::string text = output::statusLineText(output::labelStatusTag(), output::labelGridStatistics());
    if (mode == 1)
        WTQAVLN(0, text.substr(0, 79));
    else
        SAVLBL(3, 0, text, append, close);
}

void WRTDEF(std::span<const Word> words, std::string_view delims, int nwords, float lat1, float lon1,
            float lat2, float lon2, int row) {
    DefinitionLineInputs d;
    d.modelId = output::labelModelId();
    d.selection = output::labelFieldSelection();
    d.section = labelSectionState();
    d.lat1 = lat1;
    d.lon1 = lon1;
    d.lat2 = lat2;
    d.lon2 = lon2;
    d.fileNumber = output::labelCurrentFileNumber();
    d.fileName = output::labelGridFileName(d.fileNumber);
    std::string line1 = output::definitionLine1(d);
    if (!core::trimRight(line1).empty()) SAVLBL(1, row, line1, false, false);
    SAVLBL(2, row, output::definitionLine2(output::labelRunTime(), words, delims, nwords), false, false);
    WRTSTS(false, false, 0);
}

void WRTLBL(bool flag, std::span<const Word> words, std::string_view delims, int nwords, float lat1,
            float lon1, float lat2, float lon2) {
    // A label pass runs in this order: captions, pending texts, set bookkeeping, request log,
    // control and request lines, carry update, clearing the requests, then the definition block,
    // save close, page save and ensemble line.
    auto& st = outputState().labelLines;
    auto& ls = outputState().labelState;
    int dummyLine = 0;
    bool defBlock = false;

    bool captionsReady = true;
    // Only the first call can fail here. Later calls go on with whatever captions were loaded,
    // which are blank after a failure.
    if (st.firstCall) {
        st.firstCall = false;
        captionsReady = loadCaptions(st);
    }
    // With no captions the labels are skipped: carry is dropped, the set's last word is reset to 1
    // and the requests are cleared.
    if (!captionsReady) {
        st.labelCarry = false;
        output::setLabelSetLastWord(1);
        CLBLFLG();
    } else {
        // Pending user texts join this display's group first.
        if (ls.pendingTextFlag) SCRNTXT("TRX", dummyLine, words, delims, nwords);

        // Command-set bookkeeping.
        const int s = output::labelSetFirstWord(), e = output::labelSetLastWord();
        // next is the set's first word, moved on by one (but not past e) when that word's
        // delimiter is '&'. Example: s=3 with '&' and e=7 gives next 4, so the last word stored
        // below becomes 3.
        const int next = delimAt(delims, s) != '&' ? s : std::min(s + 1, e);
        ls.setJoinedFlag = delimAt(delims, e) == '&';
        // A replay cancels joining for this one pass, since its flag is reset straight after.
        const bool joined = ls.setJoinedFlag && !ls.afterReplayFlag;
        ls.afterReplayFlag = false;

        // The request log: the first request names the field of the labels.
        bool have = false, same = false;
        // The first entry is kept as the saved first request. same is computed only when carry is
        // on. The last entry is published as the current request, but only when carry is on or the
        // log has more than one entry.
        std::vector<FieldRequest> log = output::readRequestLog();
        if (!log.empty()) {
            FieldRequest current;
            bool currentSet = false;
            if (st.labelCarry) {
                current = log[0];
                currentSet = true;
                same = (current == st.savedFirstRequest);
                st.savedFirstRequest = current;
            } else {
                st.savedFirstRequest = log[0];
            }
            have = true;
            for (size_t i = 1; i < log.size(); ++i) {
                current = log[i];
                currentSet = true;
            }
            if (currentSet) output::setLabelCurrentRequest(current);
        }
        const bool requested = output::labelRequestLogged();
        const bool last = output::labelLastGridUsed();

        if (flag) {
            // Control requests.
            st.labelRow = 1;
            // LWT sets the row the labels start on, while LND and LDE switch the definition block
            // off and on. Later requests override earlier ones.
            for (int i = 0; i < ls.requestCount; ++i) {
                const auto& r = ls.requests[size_t(i)];
                if (r.code == "LWT")
                    st.labelRow = r.line;
                else if (r.code == "LND")
                    ls.definitionLineOff = true;
                else if (r.code == "LDE")
                    ls.definitionLineOff = false;
            }
            defBlock = !ls.definitionLineOff;

            const int mode = output::labelLineMode(requested, joined, last, st.labelCarry, same, have);
            if (mode == 1) {
                RequestTextContext c;
                c.captions = st.captions;
                c.saved = st.savedFirstRequest;
                LabelSectionState sec = labelSectionState();
                c.crossSectionMode = sec.crossSectionMode;
                c.timeSectionMode = sec.timeSectionMode;
                c.station1 = sec.station1;
                c.station2 = sec.station2;
                c.lat1 = lat1;
                c.lon1 = lon1;
                c.lat2 = lat2;
                c.lon2 = lon2;
                c.modelId = output::labelModelId();
                c.userText = ls.userText;
                c.flightLevels = &ls;
                c.dateText = &dateTextForLabels;
                for (int i = 0; i < ls.requestCount; ++i) {
                    const auto& r = ls.requests[size_t(i)];
                    // The file name and message 106 are fetched only when an LDN or LFL request is
                    // present. The message file is closed afterwards once any request was handled.
                    if (r.code == "LDN") c.gridFileName = output::labelGridFileName(c.saved.fileNumber);
                    if (r.code == "LFL") c.noFlightLevelText = output::labelMessage(106);
                    std::string text = output::requestLineText(r.code, c);
                    if (!core::trimRight(text).empty()) SAVLBL(r.line, st.labelRow, text, true, false);
                }
                if (ls.requestCount > 0) output::labelMessage(999);
            } else if (mode == 3 && ls.requestCount > 0) {
                std::string note = output::labelMessage(107);
                output::labelMessage(999);
                SAVLBL(ls.requests[0].line, st.labelRow, output::unshownRequestsText(note, ls), true, false);
            }
        }

        // Whether the next display may repeat these labels.
        if (requested)
            st.labelCarry = last ? (have && same) : have;
        else
            st.labelCarry = st.labelCarry && last;
        output::setLabelSetLastWord(std::max(1, next - 1));
        CLBLFLG();
    }

    if (flag) {
        if (defBlock) WRTDEF(words, delims, nwords, lat1, lon1, lat2, lon2, st.labelRow);
        // This blank row is saved with close set, ending the saved group after the definition and
        // status lines.
        SAVLBL(0, st.labelRow, " ", false, true);
        if (output::labelPageRecordingSwitch() == 1) SVGLBL();
        SCRNTXT("WRX", dummyLine, words, delims, nwords);
    }

    // The ensemble line is written whether or not labels were drawn, using word 1 as the
    // parameter.
    if (output::labelEnsembleProbabilityFlag()) writeEnsembleLine(wordAt(words, 1));
}

}  // namespace kest
