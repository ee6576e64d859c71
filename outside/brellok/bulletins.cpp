// The reader of bulletins: the reports of a text file as they arrive on the
// circuit or from a cache, each cut from its framing (see reports.h). Every
// line is scanned once, character by character; a line or report of any
// length costs its length.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "groups.h"
#include "reports.h"

namespace kest::brellok {
namespace {

constexpr char kStartOfMessage = '\x01', kEndOfMessage = '\x03';

// A byte outside printable ASCII inside a report (a NUL, a no-break space
// that a relay put between groups) parts the groups as a blank does.
bool blankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b >= 0x7f;
}

std::string squeezed(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (blankByte(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> w;
    size_t from = 0;
    while (from < line.size()) {
        const size_t to = std::min(line.find(' ', from), line.size());
        if (to > from) w.push_back(line.substr(from, to - from));
        from = to + 1;
    }
    return w;
}

bool lettersOnly(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isUpper(c); });
}

// The first three or four words of an abbreviated heading: TTAAii (the two
// figures of ii perhaps missing, as some collectives give "SAEW"), CCCC,
// YYGGgg, and a correction, amendment or delay indicator ("RRA", "CCA",
// "AAB", "RTD") or none. `words` is how many of them the heading takes.
bool headingWords(const std::vector<std::string_view>& w, size_t& words) {
    if (w.size() < 3) return false;
    const std::string_view tt = w[0];
    if (tt.size() < 4 || tt.size() > 6 || !lettersOnly(tt.substr(0, 4)) || !digitsAt(tt, 4, tt.size() - 4))
        return false;
    if (w[1].size() != 4 || !lettersOnly(w[1]) || w[2].size() != 6 || !allDigits(w[2])) return false;
    words = w.size() > 3 && w[3].size() == 3 && lettersOnly(w[3]) ? 4 : 3;
    return true;
}

// A line that is a heading and nothing else.
bool isHeading(const std::string& line) {
    const auto w = wordsOf(line);
    size_t n = 0;
    return headingWords(w, n) && n == w.size();
}

bool isSequenceNumber(const std::string& line) {
    return line.size() >= 3 && line.size() <= 5 && allDigits(line);
}

// A line that begins a report or ends one, where a heading was due.
bool looksLikeReport(const std::string& line) {
    if (line.find('=') != std::string::npos) return true;
    for (const char* start : {"METAR ", "SPECI ", "TTAA ", "TTBB "})
        if (line.rfind(start, 0) == 0) return true;
    const auto w = wordsOf(std::string_view(line).substr(0, 16));
    return w.size() >= 2 && isIcao(w[0]) && isDayTime(w[1]) && line.size() >= 12 && (line.size() == 12 || line[12] == ' ');
}

// The day and time group of a report with a day, hour and minute that can
// be ("171151Z"; "NEXT 271200Z" in the remarks has a word before it that no
// report begins with).
bool isReportTime(std::string_view g) {
    return isDayTime(g) && figures(g, 0, 2) >= 1 && figures(g, 0, 2) <= 31 && figures(g, 2, 2) <= 23 &&
           figures(g, 4, 2) <= 59;
}

// Words of the remarks shaped like an identifier that never begin a report
// ("LAST OBS/NEXT 271200Z", "NEXT 291200UTC").
bool remarkWord(std::string_view w) { return w == "NEXT" || w == "LAST"; }

// The words that begin a part of an upper-air report.
bool beginsTempPart(std::string_view w) {
    return w == "TTAA" || w == "TTBB" || w == "PPBB" || w == "TTCC" || w == "TTDD" || w == "PPDD";
}

// A line that begins a report: a station identifier and a group that
// begins with the day and time ("KJFK 171151Z", "MRLB COR 262100Z"; also
// when the time group is garbled, "MKJS 1712000Z" or "SPJL 171200KT", so
// that it cannot add its groups to the report before; "AUTO 270105KT" goes
// on with a report), or the word that begins a part of an upper-air report
// ("TTAA 65121 72694"). `strict`: only a whole day-time group counts (an
// indented line goes on with the report before unless it begins one
// plainly).
bool beginsReport(const std::string& line, bool strict = false) {
    const auto w = wordsOf(std::string_view(line).substr(0, 40));
    if (w.size() >= 2 && beginsTempPart(w[0])) return true;
    size_t k = 0;
    if (k < w.size() && (w[k] == "METAR" || w[k] == "SPECI")) ++k;
    if (k < w.size() && w[k] == "COR") ++k;
    if (k >= w.size() || !isIcao(w[k]) || w[k] == "AUTO" || remarkWord(w[k])) return false;
    ++k;
    if (k < w.size() && w[k] == "COR") ++k;
    if (k >= w.size()) return false;
    if (strict) return isReportTime(w[k]);
    // The words were cut at 40 characters: a long time group is still one.
    return digitsAt(w[k], 0, std::min<size_t>(6, w[k].size())) && w[k].size() >= 6;
}

// An AWIPS identifier ("MTRNZY") on the line after a heading.
bool isAwipsLine(const std::string& line) {
    if (line.size() < 4 || line.size() > 6 || line == "METAR" || line == "SPECI" || line.compare(0, 2, "TT") == 0)
        return false;
    return std::all_of(line.begin(), line.end(), [](char c) { return isUpper(c) || isDigit(c); }) && isUpper(line[0]);
}

// No report runs longer (the longest real ones, with long remarks, hold
// about 400).
constexpr size_t kLongestReport = 1000;

class BulletinReader {
  public:
    RawFile read(std::string_view text, ReportKind kind) {
        kind_ = kind;
        // A CR, a CR LF and an LF each end a line, and so does the
        // circuit's CR CR LF.
        struct Line {
            std::string_view text;
            bool ended;  // by a line end
        };
        std::vector<Line> lines;
        for (size_t from = 0; from < text.size();) {
            size_t to = from;
            while (to < text.size() && text[to] != '\n' && text[to] != '\r') ++to;
            const bool ended = to < text.size();
            lines.push_back({text.substr(from, to - from), ended});
            // The circuit's CR CR LF is one line end.
            if (ended && text[to] == '\r') {
                if (to + 2 < text.size() && text[to + 1] == '\r' && text[to + 2] == '\n') to += 2;
                else if (to + 1 < text.size() && text[to + 1] == '\n') ++to;
            }
            from = to + 1;
        }
        // Each line as its framing and blanks leave it, and whether the next
        // line that holds anything is a heading.
        std::vector<std::string> clean(lines.size());
        bool framed = false;  // bulletins: headings, start-of-message bytes, "ZCZC"
        size_t starts = 0, ends = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            std::string t(lines[k].text);
            framed = framed || t.find(kStartOfMessage) != std::string::npos;
            std::replace(t.begin(), t.end(), kStartOfMessage, ' ');
            std::replace(t.begin(), t.end(), kEndOfMessage, ' ');
            clean[k] = squeezed(t);
            const std::string& c = clean[k];
            if (c.empty() || c[0] == '#') continue;
            framed = framed || isHeading(c) || c == "ZCZC" || c.compare(0, 5, "ZCZC ") == 0;
            if (beginsReport(c)) ++starts;
            // An "=" that ends a report ends a group; one inside a group
            // ("Q1013=3D") ends nothing the framing counts on.
            for (size_t j = 0; j < c.size(); ++j)
                if (c[j] == '=' && (j + 1 == c.size() || c[j + 1] == ' ')) ++ends;
        }
        // The framing is the file's structure: reports ended by "=" when
        // "=" ends at least half of them; else bulletins (headings) whose
        // lines a report may run over; else one report a line.
        equalsFraming_ = ends > 0 && 2 * ends >= starts;
        lineReports_ = !equalsFraming_ && !framed && kind == ReportKind::Surface;
        std::vector<bool> headingNext(lines.size(), false);
        for (size_t k = lines.size(); k-- > 1;)
            headingNext[k - 1] = clean[k].empty() ? headingNext[k] : isHeading(clean[k]);
        auto indented = [&](size_t k) {
            const std::string_view t = lines[k].text;
            return !t.empty() && (t[0] == ' ' || t[0] == '\t');
        };
        for (size_t k = 0; k < lines.size(); ++k) {
            nextIsHeading_ = headingNext[k];
            line(lines[k].text, k + 1, indented(k));
            // One report a line: its line end (or the end of the file) ends
            // it, unless the line after goes on with it, indented.
            const bool continued = k + 1 < lines.size() && !clean[k + 1].empty() && indented(k + 1) &&
                                   !beginsReport(clean[k + 1], true);
            if (lineReports_ && !continued) endReport({});
        }
        endReport(equalsFraming_ ? "CUT OFF BY THE END OF THE FILE (NO \"=\")" : "");
        return std::move(out_);
    }

  private:
    void line(std::string_view text, size_t number, bool indented) {
        if (!text.empty() && text[0] == '#') return;  // a comment
        // The framing bytes stand apart from the text around them.
        size_t from = 0;
        for (size_t k = 0; k <= text.size(); ++k) {
            if (k < text.size() && text[k] != kStartOfMessage && text[k] != kEndOfMessage) continue;
            segment(text.substr(from, k - from), number, indented && from == 0);
            if (k < text.size()) text[k] == kStartOfMessage ? startOfMessage() : endOfMessage();
            from = k + 1;
        }
        current_ += ' ';
    }

    void heading(const std::string& line) {
        if (!blank_) endReport({});
        ++out_.bulletins;
        kindWord_.clear();
        correction_ = correctionHeading(line);
        headingDue_ = sequenceDue_ = false;
        awipsDue_ = true;
    }

    void segment(std::string_view text, size_t number, bool indented) {
        const std::string line = squeezed(text);
        if (line.empty()) return;
        const bool first = !begun_;
        const bool awips = awipsDue_;
        begun_ = true;
        awipsDue_ = false;
        if (line == "NNNN") {
            endOfMessage();
            return;
        }
        // The teleprinter's start of a bulletin, "ZCZC" and the channel's
        // sequence number, stands for the start-of-message byte.
        if (line == "ZCZC" || line.compare(0, 5, "ZCZC ") == 0) {
            startOfMessage();
            sequenceDue_ = line == "ZCZC";
            return;
        }
        // A heading begins a bulletin wherever it stands, and the sequence
        // number on the line before it belongs to it (bulletins of a dump
        // that follow each other without start or end of message).
        if (isHeading(line)) {
            heading(line);
            return;
        }
        if (isSequenceNumber(line) && nextIsHeading_) return;
        if (blank_) {
            // A file may begin with the first bulletin's sequence number,
            // without the start-of-message byte before it.
            if (first && isSequenceNumber(line)) {
                headingDue_ = true;
                sequenceDue_ = false;
                return;
            }
            // Between reports: the bulletin's framing lines.
            if (headingDue_) {
                if (sequenceDue_ && isSequenceNumber(line)) {
                    sequenceDue_ = false;
                    return;
                }
                headingDue_ = sequenceDue_ = false;
                const bool report = looksLikeReport(line);
                const std::string at = "BULLETIN AT LINE " + std::to_string(number);
                out_.problems.push_back(report ? at + " HAS NO HEADING, ITS REPORTS ARE READ"
                                               : at + ": HEADING \"" + line + "\" CANNOT BE READ, PASSED OVER");
                if (!report) return;
            }
            if (line == "METAR" || line == "SPECI") {
                kindWord_ = line;
                return;
            }
            // The AWIPS identifier NNNxxx that American bulletins carry on
            // the line after their heading.
            if (awips && isAwipsLine(line)) return;
        }
        // A line that begins a report ends the one before, "=" or not; a
        // line longer than any report, with no report in it, stands alone.
        const bool alone = line.size() > kLongestReport && line.find('=') == std::string::npos &&
                           reportsRunTogether(line).size() == 1 && !beginsReport(line);
        // An indented line goes on with the report before it unless it
        // plainly begins one.
        if (!blank_ && (alone || beginsReport(line, indented))) endReport({});
        for (char c : text) {
            if (c == '=') {
                endReport({});
            } else if (blankByte(c)) {
                current_ += ' ';
            } else {
                current_ += c;
                blank_ = false;
            }
        }
        if (alone) endReport({});
    }

    void startOfMessage() {
        endReport(equalsFraming_ ? "CUT OFF BY THE NEXT BULLETIN (NO \"=\")" : "");
        kindWord_.clear();
        correction_ = false;
        headingDue_ = sequenceDue_ = true;
    }

    // The end of a bulletin closes its last report, "=" or not; the next
    // bulletin begins with its heading, or with its sequence number when the
    // start-of-message byte is missing.
    void endOfMessage() {
        endReport({});
        kindWord_.clear();
        correction_ = false;
        headingDue_ = sequenceDue_ = true;
    }

    void endReport(const std::string& cutOff) {
        std::string text = squeezed(current_);
        current_.clear();
        blank_ = true;
        // A heading run together with the first report on one line.
        const auto w = wordsOf(std::string_view(text).substr(0, 40));
        size_t n = 0;
        if (w.size() > 3 && headingWords(w, n) && n < w.size() && w[0].size() == 6) {
            std::string head;
            for (size_t k = 0; k < n; ++k) head += (k ? " " : "") + std::string(w[k]);
            correction_ = correctionHeading(head);
            text.erase(0, head.size() + 1);
        }
        if (text.empty()) return;
        const std::vector<std::string> pieces = reportsRunTogether(text);
        for (size_t k = 0; k < pieces.size(); ++k) {
            std::string piece = pieces[k];
            if (!kindWord_.empty() && piece.compare(0, 6, "METAR ") != 0 && piece.compare(0, 6, "SPECI ") != 0)
                piece = kindWord_ + " " + piece;
            out_.reports.push_back({piece, k + 1 == pieces.size() ? cutOff : std::string(), correction_});
        }
    }

    // "SAUS70 KWBC 171200 CCA": a correction of bulletins sent before.
    static bool correctionHeading(const std::string& line) {
        const auto w = wordsOf(line);
        return w.size() == 4 && w[3].compare(0, 2, "CC") == 0;
    }

    // The reports of a text that runs several together: each begins at a
    // station identifier followed by its day-time group (or by COR and
    // the group), with the words "METAR" or "SPECI" and "COR" that stand
    // before it, in the remarks of the report before too (a report appended
    // to another: "... RTX FIBI METAR KGFA 141456Z ..."); the words of the
    // remarks NEXT and LAST begin none ("LAST OBS/NEXT 271200Z"). A part of
    // an upper-air report begins at its TTAA, TTBB or PPBB.
    std::vector<std::string> reportsRunTogether(const std::string& text) const {
        std::vector<std::string> w;
        std::istringstream in(text);
        for (std::string g; in >> g;) w.push_back(g);
        std::vector<size_t> starts = {0};
        for (size_t k = 1; k + 1 < w.size(); ++k) {
            if (kind_ == ReportKind::UpperAir) {
                if (beginsTempPart(w[k]) && allDigits(w[k + 1])) starts.push_back(k);
                continue;
            }
            if (!isIcao(w[k]) || remarkWord(w[k])) continue;
            const bool timed =
                isReportTime(w[k + 1]) || (w[k + 1] == "COR" && k + 2 < w.size() && isReportTime(w[k + 2]));
            if (!timed) continue;
            size_t from = k;
            if (from > starts.back() && w[from - 1] == "COR") --from;
            if (from > starts.back() && (w[from - 1] == "METAR" || w[from - 1] == "SPECI")) --from;
            if (from > starts.back()) starts.push_back(from);
        }
        std::vector<std::string> out;
        for (size_t s = 0; s < starts.size(); ++s) {
            std::string piece;
            const size_t end = s + 1 < starts.size() ? starts[s + 1] : w.size();
            for (size_t k = starts[s]; k < end; ++k) piece += (piece.empty() ? "" : " ") + w[k];
            out.push_back(piece);
        }
        return out;
    }

    RawFile out_;
    std::string current_, kindWord_;  // kindWord_: the bulletin's line "METAR" or "SPECI"
    ReportKind kind_ = ReportKind::Surface;
    bool equalsFraming_ = false;  // "=" ends the reports
    bool blank_ = true;  // nothing but blanks in current_
    bool headingDue_ = false, sequenceDue_ = false;
    bool awipsDue_ = false;   // the line after a heading
    bool nextIsHeading_ = false;
    bool lineReports_ = false;  // one report a line
    bool begun_ = false;  // a line of text has been read
    bool correction_ = false;  // the bulletin's heading ends in CCx
};

}  // namespace

RawFile readBulletins(std::string_view text, ReportKind kind) { return BulletinReader().read(text, kind); }

std::vector<std::string> splitReports(std::string_view text) {
    std::vector<std::string> out;
    for (auto& r : readBulletins(text).reports)
        if (r.cutOff.empty()) out.push_back(std::move(r.text));
    return out;
}

}  // namespace kest::brellok
