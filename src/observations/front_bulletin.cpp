/*
 * Reads a frontal-position bulletin word by word and decodes one valid time into the shared
 * FrontPositionTable. CWORD refills the reader kept in observationsState one line at a time: it
 * blanks control characters, splits the line into fixed-length words and reports through
 * ReaderStatus (1 for a word, -1 at the end). CHECKFRNTFILE scans ahead to pick the position
 * format and then rewinds and restarts the reader, so it belongs before READFNT or READFNTHR on
 * the same bulletin. BulletinParser finds the VALID header of the requested time and then
 * dispatches on keywords, storing centres and fronts until the next VALID or the end.
 */
#include "observations/front_bulletin.h"

#include <array>
#include <cctype>
#include <cmath>
#include <set>

#include "core/log.h"
#include "core/textio.h"
#include "observations/state.h"

namespace kest {
namespace {

// Each line is padded or cut to this width before it is split.
constexpr int kLineLength = 90;
const std::string kEmptyLineWord = std::string("\r") + std::string(kBulletinWordLength - 1, ' ');

// Keywords are padded the same way, so comparisons with reader words are between equal-length
// strings.
std::string word12(std::string_view s) { return core::fmtA(s, kBulletinWordLength); }
bool is(const std::string& word, const char* keyword) { return word == word12(keyword); }
// Tells a pressure or position word from a keyword.
bool startsWithDigit(const std::string& w) { return !w.empty() && w[0] >= '0' && w[0] <= '9'; }

}  // namespace

namespace observations {

void startWordReader() { observationsState().wordReader = BulletinWordReader{}; }

void clearFrontPositions() {
    // Resetting the whole table also clears ReaderStatus and all counts.
    auto& t = observationsState().frontPositionTable;
    t = FrontPositionTable{};
}

}  // namespace observations

void CLEANC(std::string& text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The text keeps its length. Character 127 is kept, because only values above 127 are
        // replaced.
        if (u < 32 || u > 127) c = ' ';
    }
}

int MCTOKN(std::string_view text, int maxWords, int wordLength, std::vector<std::string>& words) {
    words.clear();
    // Invalid limits or empty text give 0 and an empty word list.
    if (maxWords < 1 || text.empty() || wordLength <= 0) return 0;
    // Only the first 256 characters are considered.
    const std::string_view t = text.substr(0, std::min<size_t>(text.size(), 256));
    int count = 0;
    std::string_view group;  // a quoted string or braced group, appended at the end
    size_t i = 0;
    auto isBreak = [](char c) {
        return c == ' ' || c == ',' || c == '=' || c == ';' || c == '{' || c == '"';
    };
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        if (i >= t.size()) break;
        const char c = t[i];
        // A ";" ends tokenizing for the rest of the line.
        if (c == ';') break;
        // A "," or "=" is consumed and marks the previous word with a leading "=". Example: "A=B"
        // gives "=A" and "B", and "A,,B" gives "==A". This stops once the count passes maxWords.
        if (c == ',' || c == '=') {
            ++i;
            if (count >= 1 && count <= maxWords && !words.empty())
                words.back() = core::fmtA("=" + core::trimRight(words.back()), wordLength);
            continue;
        }
        // A quote takes everything up to the end of the text as the group and stops tokenizing.
        if (c == '"') {
            group = t.substr(i);
            break;
        }
        // A brace group runs to its matching "}", or to the end if it is unbalanced. Tokenizing
        // then goes on after it, and a later group replaces an earlier one.
        if (c == '{') {
            int depth = 0;
            size_t j = i;
            for (; j < t.size(); ++j) {
                if (t[j] == '{') ++depth;
                if (t[j] == '}' && --depth == 0) break;
            }
            const size_t end = std::min(j + 1, t.size());
            group = t.substr(i, end - i);
            i = end;
            continue;
        }
        size_t j = i;
        while (j < t.size() && !isBreak(t[j])) ++j;
        const std::string_view w = t.substr(i, j - i);
        ++count;
        if (count <= maxWords)
            words.push_back(w == "X" ? std::string(size_t(wordLength), ' ') : core::fmtA(w, wordLength));
        i = j;
    }
    // The group is cut into wordLength pieces and gets only the slots left, and its first
    // character becomes '"'. Example: with wordLength 12 and three free slots, a 30-character
    // group gives pieces of 12, 12 and 6 characters.
    if (!group.empty() && count < maxWords) {
        const size_t room = size_t(wordLength) * size_t(maxWords - count);
        const std::string_view g = group.substr(0, std::min(group.size(), room));
        for (size_t k = 0; k < g.size(); k += size_t(wordLength)) {
            std::string piece = core::fmtA(g.substr(k, size_t(wordLength)), wordLength);
            if (k == 0) piece[0] = '"';
            ++count;
            words.push_back(piece);
        }
    }
    // count can exceed maxWords when words were dropped, so the result is clamped.
    return std::min(count, maxWords);
}

void CWORD(LineFile& bulletin, std::string& word) {
    auto& r = observationsState().wordReader;
    auto& table = observationsState().frontPositionTable;
    int stored = 0;
    // A new line is read only when the buffered words are used up.
    if (r.left <= 0) {
        std::string line;
        // At the end the word is left unchanged, and only the status reports it.
        if (bulletin.read(line) != kIoOk) {
            table.ReaderStatus = -1;
            return;
        }
        line = core::fmtA(line, kLineLength);
        CLEANC(line);
        std::vector<std::string> words;
        stored = MCTOKN(line, kBulletinWords, kBulletinWordLength, words);
        for (int k = 0; k < stored; ++k) r.words[size_t(k)] = words[size_t(k)];
        r.left = stored;
        r.next = 1;
        // With left at 0, the next call reads a fresh line.
        if (stored == 0) {
            word = kEmptyLineWord;
            table.ReaderStatus = 1;
            return;
        }
        // A line that fills every slot is logged only once until startWordReader runs again.
        if (stored == kBulletinWords && !r.overflowLogged) {
            r.overflowLogged = true;
            core::logLine("CWORD: A BULLETIN LINE HOLDS MORE THAN 64 WORDS - THE REST ARE NOT READ");
        }
    }
    // next is 1-based.
    word = r.words[size_t(r.next - 1)];
    ++r.next;
    --r.left;
    table.ReaderStatus = 1;
}

int32_t TXTINT(std::string_view text) {
    // Only the first 32 characters are looked at, leading blanks are skipped, and the number ends
    // at the first blank.
    std::string_view t = text.substr(0, std::min<size_t>(text.size(), 32));
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) return 0;
    t = t.substr(i);
    if (t[0] == '$') return 0;
    // A lone sign or point followed by a blank, such as "- 5", is not a number.
    if (t.size() >= 2 && (t[0] == '-' || t[0] == '.' || t[0] == '+') && t[1] == ' ') return 0;
    // A ':' or '/' in the first 16 characters makes the whole text 0, so times and dates never
    // read as numbers.
    for (size_t k = 0; k < std::min<size_t>(t.size(), 16); ++k)
        if (t[k] == ':' || t[k] == '/') return 0;
    int sign = 1;
    size_t k = 0;
    if (t[0] == '+' || t[0] == '-') {
        sign = t[0] == '-' ? -1 : 1;
        k = 1;
    }
    const size_t limit = std::min<size_t>(t.size(), 16);
    long long mantissa = 0;
    int decimals = 0, exponent = 0;
    bool point = false;
    for (; k < limit; ++k) {
        const char c = t[k];
        if (c == ' ') break;
        if (c == '.') {
            if (point) return 0;
            point = true;
            continue;
        }
        if (c >= '0' && c <= '9') {
            const int d = c - '0';
            // The mantissa digits may reach at most 2147483647 (214748364·10+7), regardless of
            // where the point falls.
            if (mantissa > 214748364 || (mantissa == 214748364 && d > 7)) return 0;
            mantissa = mantissa * 10 + d;
            if (point) ++decimals;
            continue;
        }
        if (c == 'E' || c == 'D') {
            ++k;
            int esign = 1;
            if (k < limit && (t[k] == '+' || t[k] == '-')) {
                esign = t[k] == '-' ? -1 : 1;
                ++k;
            }
            int digits = 0, e = 0;
            for (; k < limit && t[k] != ' '; ++k) {
                // An exponent has one or two digits. A third digit or a non-digit gives 0.
                if (t[k] < '0' || t[k] > '9' || digits == 2) return 0;
                e = e * 10 + (t[k] - '0');
                ++digits;
            }
            if (digits == 0) return 0;
            exponent = esign * e;
            break;
        }
        return 0;
    }
    // Example: "12.5" has mantissa 125 and one decimal, so the exponent is -1 and 12.5+0.5
    // truncates to 13. "-3.7E1" has net exponent 0 and returns -37 exactly.
    const int decimalExponent = exponent - decimals;
    if (decimalExponent < -30 || decimalExponent > 30) return 0;
    if (mantissa == 0 || decimalExponent == 0) return int32_t(sign * mantissa);
    const double v = double(mantissa) * std::pow(10.0, decimalExponent);
    // Values above 1e9 give 0. Rounding adds 0.5 before truncating, and the sign is applied after,
    // so "-2.5" gives -3.
    if (v > 1.0e9) return 0;
    return int32_t(sign * static_cast<long long>(v + 0.5));
}

void CHECKFRNTFILE(LineFile& bulletin, bool& highResolution) {
    core::traceStart("CHECKFRNTFILE");
    observations::startWordReader();
    auto& table = observationsState().frontPositionTable;
    std::string word = word12("");
    table.ReaderStatus = 1;
    do {
        CWORD(bulletin, word);
    } while (table.ReaderStatus != -1 && !is(word, "VALID"));
    std::string line;
    // bulletin.read takes the raw line after the one that held VALID, not the rest of the words
    // buffered from that line.
    if (table.ReaderStatus != -1 && bulletin.read(line) == kIoOk) {
        line = core::fmtA(line, 80);
        if (line.find("HIGHS") != std::string::npos) {
            std::vector<std::string> tokens;
            size_t i = 0;
            while (tokens.size() < 3) {
                while (i < line.size() && line[i] == ' ') ++i;
                if (i >= line.size()) break;
                size_t j = i;
                while (j < line.size() && line[j] != ' ') ++j;
                tokens.push_back(line.substr(i, j - i));
                i = j;
            }
            // The third blank-separated token is the first position. Example: "HIGHS 1024 4521345"
            // has 7 characters, so it is high resolution.
            if (tokens.size() == 3) {
                const size_t length = core::trimRight(core::fmtA(tokens[2], kBulletinWordLength)).size();
                if (length == 7) highResolution = true;
                if (length == 4 || length == 5) highResolution = false;
            }
        }
    }
    // Rewinding and restarting the reader lets the following parse start from the top of the
    // bulletin.
    bulletin.rewind();
    observations::startWordReader();
    if (core::tracing()) core::logLine(std::string("CHECKFRNTFILE end ") + (highResolution ? "T" : "F"));
}

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Six digits, optionally followed by "Z": the valid time as MMDDHH.
bool monthDayHourForm(const std::string& w) {
    const std::string t = core::trimRight(w);
    if (t.size() != 6 && !(t.size() == 7 && t[6] == 'Z')) return false;
    for (size_t k = 0; k < 6; ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    return true;
}

// Fills the shared table through t_. result_ becomes true once any centre or front is seen, and
// logged_ lets each capacity message appear only once per parse.
class BulletinParser {
  public:
    BulletinParser(LineFile& bulletin, bool highResolution)
        : bulletin_(bulletin), highResolution_(highResolution), t_(observationsState().frontPositionTable) {}

    bool run(int32_t hour, int32_t month, int32_t day) {
        if (!findValidTime(hour, month, day)) return false;
        // Each handler returns with the first word it did not use as CurrentWord, so the loop
        // dispatches on that word without reading another.
        next();
        for (;;) {
            if (t_.ReaderStatus <= 0) return result_;
            const std::string& w = t_.CurrentWord;
            // A second VALID belongs to a different time, so the parse stops there.
            if (is(w, "VALID")) return result_;
            if (is(w, "HIGHS") || is(w, "LOWS")) {
                centres(is(w, "HIGHS") ? t_.highs : t_.lows, is(w, "HIGHS") ? "HIGHS" : "LOWS");
            } else if (is(w, "WARM")) {
                if (!fronts(kWarmFront)) return result_;
            } else if (is(w, "COLD")) {
                if (!fronts(kColdFront)) return result_;
            } else if (is(w, "OCFNT")) {
                if (!fronts(kOccludedFront)) return result_;
            } else if (is(w, "STNRY")) {
                if (!fronts(kStationaryFront)) return result_;
            } else if (is(w, "TROF")) {
                if (!fronts(kTrough)) return result_;
            } else {
                // Unknown words and empty-line words are skipped.
                next();
            }
        }
    }

  private:
    void next() { CWORD(bulletin_, t_.CurrentWord); }

    bool findValidTime(int32_t hour, int32_t month, int32_t day) {
        for (;;) {
            do {
                next();
                if (t_.ReaderStatus == -1) return false;
            } while (!is(t_.CurrentWord, "VALID"));
            next();
            if (t_.ReaderStatus == -1) return false;
            const std::string w1 = t_.CurrentWord;
            // Example: "031512Z" matches month 3, day 15 and hour 12. A mismatch searches for the
            // next VALID.
            if (monthDayHourForm(w1)) {
                if (TXTINT(w1.substr(0, 2)) == month && TXTINT(w1.substr(2, 2)) == day &&
                    TXTINT(w1.substr(4, 2)) == hour)
                    return true;
                continue;
            }
            // In the other form only the following day number and month abbreviation are compared.
            // A month outside 1..12 never matches.
            next();
            if (t_.ReaderStatus == -1) return false;
            if (TXTINT(t_.CurrentWord) != day) continue;
            next();
            if (t_.ReaderStatus == -1) return false;
            if (month >= 1 && month <= 12 && is(t_.CurrentWord, kMonths[size_t(month - 1)])) return true;
        }
    }

    void decode(const std::string& w, float& latitude, float& longitude) const {
        // Example: high resolution "4521345" gives latitude 45.2 and longitude 134.5. Regular
        // "45120" gives latitude 45 and longitude 120. Trailing blanks end each TXTINT read.
        if (highResolution_) {
            latitude = float(TXTINT(w.substr(0, 3))) * 0.1f;
            longitude = float(TXTINT(w.substr(3, 9))) * 0.1f;
        } else {
            latitude = float(TXTINT(w.substr(0, 2)));
            longitude = float(TXTINT(w.substr(2, 10)));
        }
    }

    void full(const std::string& what) {
        if (logged_.insert(what).second) core::logLine("READFNT: " + what + " - THE REST ARE NOT STORED");
    }

    void centres(FrontPositionTable::Centres& c, const char* kind) {
        next();
        // The words come in pairs of pressure then position. Example: "HIGHS 1024 45120 1030 50100
        // COLD" stores two highs and stops with COLD current. Pairs beyond capacity are still
        // consumed.
        while (startsWithDigit(t_.CurrentWord) && t_.ReaderStatus > 0) {
            result_ = true;
            const float pressure = float(TXTINT(t_.CurrentWord));
            next();
            float lat = 0.0f, lon = 0.0f;
            decode(t_.CurrentWord, lat, lon);
            if (c.count < kPressureCentres) {
                c.pressure[size_t(c.count)] = pressure;
                c.latitude[size_t(c.count)] = lat;
                c.longitude[size_t(c.count)] = lon;
                ++c.count;
            } else {
                full(std::string("MORE THAN 50 ") + kind);
            }
            next();
        }
    }

    // False when the bulletin ended.
    bool fronts(FrontType type) {
        // Every type except troughs is followed by a strength word, which is skipped here.
        if (type != kTrough) next();  // the strength word
        for (;;) {
            auto& list = t_.fronts[size_t(type)];
            // A full list keeps f at the last slot, and the points are still read but not stored.
            const bool stored = list.count < kFrontsPerType;
            if (stored)
                ++list.count;
            else
                full("MORE THAN 20 FRONTS OF ONE TYPE");
            const int f = list.count;  // 1-based
            result_ = true;
            next();
            if (t_.ReaderStatus <= 0) return false;
            int points = 0;
            while (startsWithDigit(t_.CurrentWord)) {
                if (stored && points < kPointsPerFront) {
                    ++points;
                    // The points are stored in strides of kFrontsPerType. Example: point 3 of
                    // front 2 goes to index 1 + 2·kFrontsPerType.
                    const size_t at = size_t(f - 1) + size_t(kFrontsPerType) * size_t(points - 1);
                    decode(t_.CurrentWord, list.latitudes()[at], list.longitudes()[at]);
                    t_.pointCounts[size_t(type)][size_t(f - 1)] = int16_t(points);
                } else if (stored) {
                    full("MORE THAN 100 POINTS IN A FRONT");
                }
                next();
                if (t_.ReaderStatus <= 0) return false;
            }
            const std::string& w = t_.CurrentWord;
            // A following WK, MDT or STG starts another front of the same type. Example: "COLD WK
            // 4512 4613 MDT 5010 5111" gives two cold fronts.
            if (!(is(w, "WK") || is(w, "MDT") || is(w, "STG"))) return true;
        }
    }

    LineFile& bulletin_;
    bool highResolution_;
    FrontPositionTable& t_;
    bool result_ = false;
    std::set<std::string> logged_;
};

}  // namespace

bool READFNT(LineFile& bulletin, int32_t hour, int32_t month, int32_t day) {
    // A new parser continues from the reader's current position and adds to whatever the table
    // already holds.
    return BulletinParser(bulletin, false).run(hour, month, day);
}

bool READFNTHR(LineFile& bulletin, int32_t hour, int32_t month, int32_t day) {
    // Logs the requested time before the high-resolution parse.
    core::logLine("READFNT-HR: IHR,IMO,IDY = " + std::to_string(hour) + " " + std::to_string(month) + " " +
                  std::to_string(day));
    return BulletinParser(bulletin, true).run(hour, month, day);
}

}  // namespace kest
