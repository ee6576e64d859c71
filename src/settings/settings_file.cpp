/*
 * Maps each of the 97 numbered lines of the settings file to the fields that hold its value,
 * parses those lines, and formats them for writing. Reading runs from readSettingsTextLines, which
 * splits the file into raw lines, to readSettingsLine, which picks a parser from
 * settingsLineLayout and stores into the pointers settingsLineField hands out. Writing runs the
 * other way: formatSettingsLine builds a 90-character record per line, and writeLinesWhole hands
 * all records to core::writeWhole at once. The working-copy, streamline and observation-directory
 * routines are thin wrappers over these two paths.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/file_writer.h"
#include "core/paths.h"
#include "core/textio.h"

namespace kest {
namespace {

// The part of a line that number lines look at.
constexpr int kRecordWidth = 90;
// A line longer than this is cut when read: no setting reaches that far, and
// a damaged file with one enormous line must not exhaust memory.
constexpr size_t kMaxLineLength = 4096;

bool isDirectoryLine(int n) { return n >= 1 && n <= 7; }

// All three pointers are set, so readSettingsLine's loop, which stops at the first null pointer,
// reads three integers here and only one for integerField.
SettingsLineField colourFields(RgbColour& c) {
    SettingsLineField f;
    f.value[0] = &c.red;
    f.value[1] = &c.green;
    f.value[2] = &c.blue;
    return f;
}

SettingsLineField integerField(int32_t& i) {
    SettingsLineField f;
    f.value[0] = &i;
    return f;
}

SettingsLineField textField(std::string& s) {
    SettingsLineField f;
    f.text = &s;
    return f;
}

}  // namespace

// The returned pointers point into v and are valid only while v lives. Any n the switch and the
// ranges below do not cover yields a field whose pointers are all null.
SettingsLineField settings::settingsLineField(SettingsFileValues& v, int n) {
    SoundingDisplaySettings& snd = v.soundingDisplaySettings;
    switch (n) {
        case 1:
            return textField(v.WafsGribDirectory);
        case 2:
            return textField(v.NwsGribDirectory);
        case 3:
            return textField(v.MosGribDirectory);
        case 4:
            return textField(v.ObservationDirectory);
        case 5:
            return textField(v.ProcessedDataDirectory);
        case 6:
            return textField(v.PictureDirectory);
        case 7:
            return textField(v.BufkitDirectory);
        case 8:
            return textField(v.HeightScale);
        case 9:
            return textField(v.MapBaseName);
        case 10:
            return textField(v.PictureFileType);
        case 11:
            return textField(v.StationIdType);
        case 12:
            return textField(v.StationTemperatureUnit);
        case 13:
            return textField(v.StationWindSpeedUnit);
        case 14:
            return textField(v.WindSymbolType);
        case 15:
            return textField(v.StartupPanelMode);
        case 16:
            return textField(v.FourPanelBannerMode);
        case 17:
            return integerField(v.ContourFillStyle);
        case 18:
            return integerField(v.ObsGridId);
        case 19:
            return colourFields(v.LineGradientMinColour);
        case 20:
            return colourFields(v.LineGradientMaxColour);
        case 21:
            return colourFields(v.FillGradientMinColour);
        case 22:
            return colourFields(v.FillGradientMaxColour);
        case 39:
            return colourFields(v.LatLonLineColour);
        case 40:
            return colourFields(v.BoundaryColour);
        case 41:
            return colourFields(v.MapBackgroundColour);
        case 42:
            return colourFields(v.SectionPointColour);
        case 43:
            return integerField(v.LatLonLinePattern);
        case 44:
            return integerField(v.BoundaryLinePattern);
        case 45:
            return integerField(v.SectionLinePattern);
        case 54:
            return colourFields(snd.SoundingBackground);
        case 55:
            return colourFields(snd.SoundingBorder);
        case 56:
            return colourFields(snd.SoundingInfoText);
        case 57:
            return colourFields(snd.SoundingConvectiveLabels);
        case 68:
            return colourFields(snd.HodoBackground);
        case 69:
            return colourFields(snd.HodoBorder);
        case 70:
            return colourFields(snd.HodoInfoText);
        case 71:
            return colourFields(snd.HodoRings);
        case 72:
            return colourFields(snd.HodoStormMotionLabels);
        case 94:
            return colourFields(v.StatusTextColour);
        case 95:
            return integerField(v.LongitudePolarity);
        case 96:
            return integerField(snd.HodoAutoRangeFlag);
        case 97:
            return integerField(snd.HodoManualRange);
        default:
            break;
    }
    if (n >= 23 && n <= 38) return colourFields(v.PlotColourRgb[size_t(n - 23)]);
    if (n >= 46 && n <= 53) return colourFields(v.StationPartColours[size_t(n - 46)]);
    if (n >= 58 && n <= 67) return colourFields(snd.ElementColours[size_t(n - 58)]);
    if (n >= 73 && n <= 77) return colourFields(snd.WindLayerColours[size_t(n - 73)]);
    if (n >= 78 && n <= 87) return integerField(snd.ElementSwitches[size_t(n - 78)]);
    SettingsLineField f;
    if (n >= 88 && n <= 93) f.real = &v.StreamlineSettings[size_t(n - 88)];
    return f;
}

namespace {

// The cast keeps bytes of 0x80 and above from testing as negative, so they do not count as control
// bytes; only bytes below 0x20 and 0x7F do.
bool isControlByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// Only spaces are dropped; a leading tab stays.
std::string leftJustified(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

}  // namespace

SettingsLineLayout settings::settingsLineLayout(int n) {
    using K = SettingsLineKind;
    if (n >= 1 && n <= 5) return {K::Directory, 55, 55};
    if (n == 6) return {K::Directory, 60, 60};
    if (n == 7) return {K::Columns, 55, 90};
    if (n == 8 || n == 9) return {K::Word, 8, 8};
    if (n == 10) return {K::Columns, 4, 4};
    if (n == 11 || n == 14 || n == 15) return {K::Word, 4, 4};
    if (n == 12) return {K::Word, 1, 1};
    if (n == 13) return {K::Word, 3, 3};
    if (n == 16) return {K::Word, 9, 9};
    if (n == 17 || n == 18 || n == 97) return {K::Integer, 0, 5};
    if ((n >= 43 && n <= 45) || (n >= 78 && n <= 87) || n == 95 || n == 96) return {K::Integer, 0, 1};
    if (n >= 88 && n <= 93) return {K::Real, 0, 10};
    return {K::Rgb, 0, 4};  // 19-42, 46-77, 94
}

// Trace: for "  'A''B' C" the blanks are skipped, q is an apostrophe, A is kept, the doubled mark
// gives one apostrophe, B is kept, and the next mark ends the word, giving A'B. A quote that is
// never closed runs to the end of the text.
std::string settings::settingsFirstWord(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return {};
    const char q = text[i];
    std::string out;
    if (q == '\'' || q == '"') {
        for (++i; i < text.size(); ++i) {
            if (text[i] == q) {
                if (i + 1 < text.size() && text[i + 1] == q) {
                    out.push_back(q);
                    ++i;
                    continue;
                }
                break;
            }
            out.push_back(text[i]);
        }
        return out;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '/') break;
        out.push_back(c);
    }
    return out;
}

// Unquoted text keeps its inner blanks and is cut to width characters from its first non-blank. A
// negative width gives an empty value.
std::string settings::settingsDirectoryText(std::string_view line, int width) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size() && (line[i] == '\'' || line[i] == '"'))
        return core::trimRight(core::fmtA(settingsFirstWord(line), width));
    return core::trimRight(line.substr(i, size_t(std::max(width, 0))));
}

// Only spaces separate words: a tab stays inside a word, which settingsInteger then reads as 0.
// Text beyond column 90 is never seen.
std::vector<std::string> settings::settingsNumberWords(std::string_view line) {
    std::string_view buf = line.substr(0, std::min(line.size(), size_t(kRecordWidth)));
    std::vector<std::string> words;
    words.reserve(4);
    size_t i = 0;
    while (i < buf.size()) {
        while (i < buf.size() && buf[i] == ' ') ++i;
        size_t b = i;
        while (i < buf.size() && buf[i] != ' ') ++i;
        if (i > b) words.emplace_back(buf.substr(b, i - b));
    }
    return words;
}

// The running value is checked against 2147483648 so that a long string of digits cannot overflow
// the long long. That bound also lets "-2147483648" through, while "+2147483648" is refused at the
// range check below. A sign with no digits gives 0.
int32_t settings::settingsInteger(std::string_view w) {
    size_t i = 0;
    bool negative = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
    if (i == w.size()) return 0;
    long long v = 0;
    for (; i < w.size(); ++i) {
        if (w[i] < '0' || w[i] > '9') return 0;
        v = v * 10 + (w[i] - '0');
        if (v > 2147483648LL) return 0;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return 0;
    return int32_t(v);
}

// Builds a normalized copy t with a D exponent turned into E, so strtod accepts it: "1.5D2"
// becomes "1.5E2", which is 150. Both ".5" and "5." count, since each has one mantissa digit. A
// value beyond the float range gives 0.
float settings::settingsReal(std::string_view w) {
    // [sign] digits [. digits] | [sign] . digits, then [E|D [sign] digits].
    size_t i = 0;
    std::string t;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) t.push_back(w[i++]);
    int mantissaDigits = 0;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') t.push_back(w[i++]), ++mantissaDigits;
    if (i < w.size() && w[i] == '.') {
        t.push_back(w[i++]);
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') t.push_back(w[i++]), ++mantissaDigits;
    }
    if (mantissaDigits == 0) return 0.0f;
    if (i < w.size() && (w[i] == 'E' || w[i] == 'e' || w[i] == 'D' || w[i] == 'd')) {
        t.push_back('E');
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) t.push_back(w[i++]);
        int expDigits = 0;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') t.push_back(w[i++]), ++expDigits;
        if (expDigits == 0) return 0.0f;
    }
    if (i != w.size()) return 0.0f;
    const double d = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return 0.0f;
    return float(d);
}

// The output is cleared first, so a failed open leaves it empty. An empty file gives no lines, and
// a file ending in "\n" gives no extra empty line.
bool settings::readSettingsTextLines(const std::filesystem::path& file, int maxLines,
                                     std::vector<std::string>& lines) {
    lines.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Read in blocks (the reload runs before every message); a line ends at
    // "\n" or at the end of the file.
    char block[8192];
    std::string line;
    bool open = false;  // a line has begun and not yet ended
    while (int(lines.size()) < maxLines) {
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        const char* p = block;
        const char* const end = block + got;
        while (p < end && int(lines.size()) < maxLines) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = nl ? nl : end;
            // Once a line holds 4096 characters, room is 0: the rest of that line is still passed
            // over up to its "\n" but no longer kept.
            const size_t room = kMaxLineLength - std::min(line.size(), kMaxLineLength);
            line.append(p, std::min(size_t(stop - p), room));
            open = true;
            if (nl) {
                // Only a "\r" kept as the line's last character is removed, which turns "\r\n"
                // endings into plain lines.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                line.clear();
                open = false;
            }
            p = nl ? nl + 1 : end;
        }
    }
    // The last line, when it has no "\n" after it, is still counted as long as maxLines is not yet
    // reached.
    if (open && int(lines.size()) < maxLines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// The control-byte check below applies only to text fields.
bool settings::readSettingsLine(SettingsFileValues& v, int n, std::string_view line, SettingsReader reader) {
    const SettingsLineLayout layout = settingsLineLayout(n);
    SettingsLineField f = settingsLineField(v, n);
    switch (layout.kind) {
        case SettingsLineKind::Directory:
            *f.text = core::fmtA(settingsDirectoryText(line, layout.width), layout.width);
            break;
        case SettingsLineKind::Word:
            *f.text = core::fmtA(settingsFirstWord(line), layout.width);
            break;
        case SettingsLineKind::Columns:
            if (n == 7) {
                // The loader uses 55 characters of the BUFKIT directory, the
                // dialog keeps all 90.
                const int keep = reader == SettingsReader::Loader ? layout.width : layout.writeWidth;
                *f.text = core::fmtA(core::columns(line, 1, keep), layout.writeWidth);
            } else {
                *f.text = core::columns(line, 1, layout.width);
            }
            break;
        case SettingsLineKind::Integer:
        case SettingsLineKind::Rgb:
        case SettingsLineKind::Real: {
            // A missing word reads as an empty view and so as 0: "255 0" on a colour line gives
            // blue 0.
            const std::vector<std::string> words = settingsNumberWords(line);
            auto word = [&](size_t k) {
                return k < words.size() ? std::string_view(words[k]) : std::string_view();
            };
            if (f.real) {
                *f.real = settingsReal(word(0));
            } else {
                for (size_t k = 0; k < 3 && f.value[k]; ++k) *f.value[k] = settingsInteger(word(k));
            }
            break;
        }
    }
    // The repeated call with an empty line gives the field the value a blank line gives.
    if (f.text && std::any_of(f.text->begin(), f.text->end(), isControlByte)) {
        readSettingsLine(v, n, "", reader);
        return false;
    }
    return true;
}

// settingsLineField needs a non-const reference, so it works on this local copy and never writes
// into values.
std::string settings::formatSettingsLine(const SettingsFileValues& values, int n) {
    SettingsFileValues v = values;  // bindLine hands out pointers into a copy
    const SettingsLineLayout layout = settingsLineLayout(n);
    SettingsLineField f = settingsLineField(v, n);
    std::string out;
    switch (layout.kind) {
        case SettingsLineKind::Directory:
        case SettingsLineKind::Word:
        case SettingsLineKind::Columns:
            // A blank value is padded to writeWidth like any other.
            out = core::fmtA(isDirectoryLine(n) ? leftJustified(*f.text) : *f.text, layout.writeWidth);
            break;
        case SettingsLineKind::Integer:
            out = core::fmtI(*f.value[0], layout.writeWidth);
            break;
        case SettingsLineKind::Rgb:
            for (int k = 0; k < 3; ++k) out += core::fmtI(*f.value[k], layout.writeWidth);
            break;
        case SettingsLineKind::Real:
            // A real is written in 10 columns with 4 decimals, so 1.5 becomes 1.5000, the form the
            // fresh installation ships.
            out = core::fmtF(*f.real, layout.writeWidth, 4);
            break;
    }
    // Every record is padded or cut to 90 characters, whatever its kind.
    return core::fmtA(out, kRecordWidth);
}

int settings::readPropertiesWorkingCopy(PropertiesWorkingCopy& copy, int* linesFound) {
    std::vector<std::string> lines;
    if (linesFound) *linesFound = 0;
    if (!readSettingsTextLines(core::mapPath(kSettingsFileName), kSettingsLines, lines)) return 1;
    if (linesFound) *linesFound = int(lines.size());
    for (int n = 1; n <= int(lines.size()); ++n)
        readSettingsLine(copy.values, n, lines[size_t(n - 1)], SettingsReader::Dialog);
    return int(lines.size()) < kSettingsLines ? 2 : 0;
}

namespace {
// Lines written whole as a text file; the reason when they could not be.
int writeLinesWhole(const std::filesystem::path& path, const std::vector<std::string>& lines,
                    std::string* reason) {
    std::string text;
    // Records are joined with "\n" only; a "\r" is never written.
    for (const auto& l : lines) text += l + '\n';
    const core::WriteOutcome o = core::writeWhole(path, text);
    // reason takes the outcome's reason whether or not the write succeeded.
    if (reason) *reason = o.reason;
    return o.ok ? 0 : 1;
}
}  // namespace

int settings::writePropertiesWorkingCopy(const PropertiesWorkingCopy& copy, std::string* reason) {
    std::vector<std::string> lines;
    lines.reserve(kSettingsLines);
    // All 97 lines are written, so a file that was shorter gains its missing lines from the
    // working copy.
    for (int n = 1; n <= kSettingsLines; ++n) lines.push_back(formatSettingsLine(copy.values, n));
    return writeLinesWhole(core::mapPath(kSettingsFileName), lines, reason);
}

// A "*" in fmtF's output is taken as "does not fit". Trace for 0.67: one decimal gives 0.7, which
// reads back differently and is kept as a fallback; two decimals give 0.67, which reads back as
// the same float and is returned. For 12.34, two decimals need five characters, so the loop stops
// and 12.3 is returned.
std::string settings::formatStreamlineValue(float value) {
    std::string fits;  // with the most decimals that fit
    for (int decimals = 1; decimals <= 3; ++decimals) {
        const std::string t = core::trim(core::fmtF(value, kStreamlineFileWidth, decimals));
        if (t.find('*') != std::string::npos) break;
        fits = t;
        // The exact float comparison stops the loop at the fewest decimals that give the value
        // back.
        if (std::strtof(t.c_str(), nullptr) == value) return t;
    }
    // For 250, one decimal already overflows, fits stays empty, and the whole-number form is
    // tried.
    if (!fits.empty()) return fits;
    const std::string whole = core::trim(core::fmtF(value, kStreamlineFileWidth, 0));
    return whole.find('*') == std::string::npos ? whole : std::string();
}

// Each value is formatted before anything is written, so one value that does not fit leaves the
// file untouched.
int settings::writeStreamlineFile(const std::array<float, 6>& values, std::string* reason) {
    std::vector<std::string> lines;
    for (float v : values) {
        std::string t = formatStreamlineValue(v);
        if (t.empty()) {
            if (reason) *reason = "A VALUE DOES NOT FIT IN FOUR CHARACTERS";
            return 1;
        }
        lines.push_back(t);
    }
    return writeLinesWhole(core::mapPath(kStreamlineFileName), lines, reason);
}

int settings::readObservationDirectoryLine(std::string& directory50) {
    std::vector<std::string> lines;
    if (!readSettingsTextLines(core::mapPath(kSettingsFileName), 4, lines)) return 1;
    if (lines.size() < 4) return 2;
    directory50 = core::columns(lines[3], 1, 50);
    return 0;
}

}  // namespace kest
