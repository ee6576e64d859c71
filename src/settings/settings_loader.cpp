#include "settings/settings_loader.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/settings_file.h"
#include "settings/state.h"

namespace kest {
namespace {

constexpr int kMapFileNameWidth = 80;
constexpr int kDirectoryWidth = 55;

bool tracing() { return (core::traceFlag() & 1) != 0; }

// Reads the key colour count from line 1 and the colours from the lines
// after it. Entries the file does not reach keep their values. The table has
// room for 50 entries: a larger count reads 50 and is stored as 50, so that
// the fill display never steps past the table.
bool readContourFillDefaults(ContourColourSettings& c) {
    constexpr int kEntries = ContourColourSettings::kKeyColours;
    std::vector<std::string> lines;
    if (!settings::readSettingsTextLines(core::mapPath(kContourFillDefaultsFileName), 1 + kEntries, lines))
        return false;
    if (lines.empty()) return true;  // an empty file changes nothing
    const int32_t count = settings::settingsInteger(settings::settingsFirstWord(lines[0]));
    c.KeyColourCount = std::min<int32_t>(count, kEntries);
    for (int i = 1; i <= c.KeyColourCount && i < int(lines.size()); ++i) {
        const std::vector<std::string> words = settings::settingsNumberWords(lines[size_t(i)]);
        auto word = [&](size_t k) {
            return k < words.size() ? std::string_view(words[k]) : std::string_view();
        };
        RgbColour& e = c.KeyColourTable[size_t(i - 1)];
        e.red = settings::settingsInteger(word(0));
        e.green = settings::settingsInteger(word(1));
        e.blue = settings::settingsInteger(word(2));
    }
    return true;
}

void failure(const char* text) {
    platform::messageBox(platform::MessageKind::Error, "Error", text);
    core::logLine(text);
}

// The values derived from the loaded lines, in this order: feet switch, map
// file and its flags, processed-data directory fix-up, grid data directory,
// longitude sign.
void deriveSettingsValues(SettingsStore& s) {
    s.FeetUnitsFlag = s.HeightScale == "FEET    ";

    // The map file keeps its own folder (its first five characters, "DATA\"
    // unless changed) and takes the base name of line 9.
    auto& sel = s.mapFileSelection;
    const std::string folder = core::fmtA(sel.MapFileName, 5);
    sel.MapFileName =
        core::fmtA(core::upper(folder + core::trimRight(s.MapBaseName) + ".MAP"), kMapFileNameWidth);
    sel.MapName = s.MapBaseName;
    if (core::trimRight(sel.MapFileName) == "DATA\\OTHER.MAP")
        s.mapSourceFlags.HighResolutionMapFlag = true;
    else
        s.mapSourceFlags.WorldMapFlag = true;

    // The processed-data directory always ends in "\" so that file names can
    // be appended to it. A directory that fills all 55 characters gets its
    // "\" as a 56th character rather than losing its last one.
    std::string dir = core::trimRight(s.ProcessedDataDirectory);
    if (dir.size() < 2) dir = "C:";
    if (dir.back() != '\\') dir.push_back('\\');
    s.ProcessedDataDirectory = dir.size() > size_t(kDirectoryWidth) ? dir : core::fmtA(dir, kDirectoryWidth);
    s.GridDataDirectory = s.ProcessedDataDirectory;

    if (s.LongitudePolarity == 1)
        s.LongitudeSignFlag = true;
    else if (s.LongitudePolarity == 0)
        s.LongitudeSignFlag = false;
}

// The lines of folders and option words, with the value a fresh
// installation has, taken when the file gives none that can be used: its
// folders, metres, the world map, PNG pictures, ICAO identifiers, degrees
// Celsius and knots, barbs, one panel with the banner. An option word is
// one of its choices as its readers take it: the map and the picture type
// in any case, the station model words in capitals or in small letters
// ("kts"), the height unit and the panel words in capitals only ("feet" is
// no height unit).
enum class ChoiceCase { Exact, CapitalsOrSmall, Any };
struct NeededLine {
    int line;
    const char* what;
    const char* freshValue;
    std::initializer_list<const char*> choices;  // empty for a folder
    ChoiceCase choiceCase = ChoiceCase::Any;
};

std::string smallLetters(std::string_view text) {
    std::string t(text);
    for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return t;
}

bool isChoice(const NeededLine& need, const std::string& value) {
    return std::any_of(need.choices.begin(), need.choices.end(), [&](const char* c) {
        switch (need.choiceCase) {
            case ChoiceCase::Exact:
                return value == c;
            case ChoiceCase::CapitalsOrSmall:
                return value == c || value == smallLetters(c);
            case ChoiceCase::Any:
                return core::upper(value) == c;
        }
        return false;
    });
}
const NeededLine kNeededLines[] = {
    {1, "WAFS GRIB FOLDER", "GRIB\\WAFS\\", {}},
    {2, "NWS GRIB FOLDER", "GRIB\\NWS\\", {}},
    {3, "MOS GRIB FOLDER", "GRIB\\MOS\\", {}},
    {4, "OBSERVATION FOLDER", "OBS\\RAW\\", {}},
    {5, "GRID DATA FOLDER", ".\\", {}},
    {6, "PICTURE FOLDER", "PRTFIL\\", {}},
    {7, "BUFKIT FOLDER", "BUFKIT\\", {}},
    {8, "HEIGHT UNIT", "METER", {"METER", "FEET"}, ChoiceCase::Exact},
    {9, "MAP", "WORLD", {"WORLD", "USA", "ALASKA", "OTHER"}},
    {10, "PICTURE TYPE", ".PNG", {".PNG", ".BMP"}},
    {11, "STATION IDENTIFIERS", "ICAO", {"WMO", "ICAO"}, ChoiceCase::CapitalsOrSmall},
    {12, "STATION TEMPERATURE", "C", {"F", "C", "K"}, ChoiceCase::CapitalsOrSmall},
    {13, "STATION WIND SPEED", "KTS", {"KTS", "MPH", "KLM", "MPS"}, ChoiceCase::CapitalsOrSmall},
    {14, "WIND SYMBOL", "BARB", {"BARB", "AROW"}, ChoiceCase::CapitalsOrSmall},
    {15, "PANELS AT START", "1PNL", {"1PNL", "4PNL"}, ChoiceCase::Exact},
    {16, "BANNER", "BANNER", {"BANNER", "NOBANNER"}, ChoiceCase::Exact},
};

// Whether a folder of a directory line lies in the installation folder, as
// the program reads it: a drive letter and a leading "\\" stand for the
// installation folder ("C:\\My Data\\" is its folder "My Data"), a name may
// not climb out of it ("..\\"), and a whole path ("/home/me/") must lie
// below it.
bool folderInsideInstallation(const std::string& written) {
    namespace fs = std::filesystem;
    std::string name = written;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') name.erase(0, 2);
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(core::installRoot(), ec);
    if (ec) return false;
    fs::path folder;
    if (!name.empty() && name[0] == '/') {
        folder = fs::weakly_canonical(fs::path(name), ec);
        if (ec) return false;
    } else {
        std::replace(name.begin(), name.end(), '\\', '/');
        while (!name.empty() && name[0] == '/') name.erase(0, 1);
        folder = (root / name).lexically_normal();
    }
    const fs::path rel = folder.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Why a folder line inside the installation cannot be used as the program
// uses it, or "" when it can: file names are appended to the line, so without
// its closing "\" the folder's name runs into theirs ("PRTFIL" + "H500.PNG"
// is a file of the installation folder; only the grid data folder gets its
// "\" added on loading, and that is said), and a folder that is not there
// holds nothing and takes nothing.
std::string folderUnusable(const std::string& written, bool closingAdded) {
    namespace fs = std::filesystem;
    if (!closingAdded && written.back() != '\\' && written.back() != '/') return "DOES NOT END IN \\";
    // A whole path ("/home/me/...") is read as it stands, any other name as
    // the program maps it (a drive letter or leading "\\" for the installation
    // folder, a name that differs only in case).
    std::string name = written;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    std::error_code ec;
    const fs::path folder = name[0] == '/' ? fs::path(name) : core::mapPath(name);
    return fs::is_directory(folder, ec) ? "" : "IS NO FOLDER OF THE INSTALLATION";
}

// A folder line as the folder stands on the disk: a name written in other
// letters than the folder that is there ("prtfil\" for PRTFIL) is that
// folder, and the program, which makes the files it writes under the name
// as written, must use the name as it is. A whole path, and a name that is
// there as written, stay as they are.
std::string folderAsItIs(const std::string& written) {
    namespace fs = std::filesystem;
    if (written.empty() || written[0] == '/') return written;
    std::string name = written;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    std::error_code ec;
    const fs::path exact = core::mapPathExact(name);
    if (fs::is_directory(exact, ec)) return written;
    const fs::path found = core::mapPath(name);
    if (found == exact || !fs::is_directory(found, ec)) return written;
    const fs::path rel = found.lexically_relative(core::installRoot());
    if (rel.empty() || *rel.begin() == "..") return written;
    std::string out;
    for (const auto& part : rel) out += part.string() + "\\";
    return out;
}

// The number lines (17 to 97) as a fresh installation ships them.
constexpr int kFirstNumberLine = 17;
const char* const kFreshNumbers[] = {
    "1", "3", "0 0 255", "255 0 0", "220 235 255", "160 0 0", "0 0 0", "200 0 0", "0 0 220", "0 140 0",
    "200 0 200", "0 150 170", "230 120 0", "120 60 0", "110 0 180", "128 128 0", "255 80 140", "70 130 200",
    "100 100 100", "0 90 60", "160 0 40", "40 40 120", "150 150 150", "90 90 90", "255 255 255", "200 0 0",
    "2", "0", "0", "0 0 0", "200 0 0", "180 0 180", "0 0 200", "120 60 0", "0 150 0", "110 0 180", "0 0 0",
    "255 255 255", "0 0 0", "0 0 0", "0 0 200", "150 150 150", "110 140 190", "210 140 60", "60 160 60",
    "170 110 200", "220 0 0", "0 150 0", "255 120 120", "0 120 220", "150 75 0", "255 255 255", "0 0 0",
    "0 0 0", "150 150 150", "200 0 200", "220 0 0", "0 160 0", "230 170 0", "0 170 220", "140 0 200", "1",
    "1", "1", "1", "1", "1", "1", "1", "1", "1", "1.0000", "1.5000", "0.5000", "0.6700", "0.3300", "0.2500",
    "0 0 0", "1", "1", "60"};
static_assert(std::size(kFreshNumbers) == size_t(kSettingsLines - kFirstNumberLine + 1));

// Whether a word is an integer as the loader reads it: an optional sign and
// decimal digits.
bool integerWord(const std::string& w) {
    const size_t from = !w.empty() && (w[0] == '+' || w[0] == '-') ? 1 : 0;
    return from < w.size() && w.size() - from <= 9 && w.find_first_not_of("0123456789", from) == std::string::npos;
}

// Whether a word is a real as the loader reads it: an optional sign, digits
// with an optional decimal point, an optional exponent (E or D).
bool realWord(const std::string& w) {
    size_t i = w.size() > 0 && (w[0] == '+' || w[0] == '-') ? 1 : 0;
    int digits = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
    if (i < w.size() && w[i] == '.') ++i;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
    if (digits == 0) return false;
    if (i < w.size() && std::string_view("EeDd").find(w[i]) != std::string_view::npos) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        int exponent = 0;
        while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == w.size();
}

// Why the values of number line n cannot be used as the program uses them,
// or "" when they can: no number where one is read, or a number outside
// what the line can mean (a colour part above 255, a line pattern that is
// none of the five, a streamline setting of 0 or less).
std::string numbersUnusable(int n, const std::string& line) {
    const SettingsLineLayout layout = settings::settingsLineLayout(n);
    const std::vector<std::string> words = settings::settingsNumberWords(line);
    const size_t needed = layout.kind == SettingsLineKind::Rgb ? 3 : 1;
    for (size_t k = 0; k < needed; ++k)
        if (k >= words.size() || !(layout.kind == SettingsLineKind::Real ? realWord(words[k]) : integerWord(words[k])))
            return "HOLDS NO NUMBERS WHERE THEY ARE READ";
    if (layout.kind == SettingsLineKind::Real) {
        const float v = settings::settingsReal(words[0]);
        if (!(v > 0.0f) || settings::formatStreamlineValue(v).empty())
            return "IS OUT OF RANGE (ABOVE 0, AT MOST 4 CHARACTERS)";
        return "";
    }
    int lo = 0, hi = 1;
    if (layout.kind == SettingsLineKind::Rgb || n == 18)
        hi = 255;
    else if (n == 17 || (n >= 43 && n <= 45))
        hi = 4;
    else if (n == 97)
        hi = 99999;
    for (size_t k = 0; k < needed; ++k) {
        const int32_t v = settings::settingsInteger(words[k]);
        if (v < lo || v > hi)
            return "IS OUT OF RANGE (" + std::to_string(lo) + " TO " + std::to_string(hi) + ")";
    }
    return "";
}

// Number line n takes the value of a fresh installation.
void takeFreshNumbers(SettingsStore& store, int n) {
    const std::string fresh = kFreshNumbers[size_t(n - kFirstNumberLine)];
    const SettingsLineField f = settings::settingsLineField(store, n);
    const std::vector<std::string> words = settings::settingsNumberWords(fresh);
    if (f.real) *f.real = settings::settingsReal(words[0]);
    for (size_t k = 0; k < 3 && k < words.size(); ++k)
        if (f.value[k]) *f.value[k] = settings::settingsInteger(words[k]);
}

// The lines of the file that cannot be used, each with what was taken
// instead. A needed line the file lacks keeps its value where that can be
// used; a needed line whose value cannot be used (empty, a folder outside the
// installation folder, a grid data, picture or BUFKIT folder that is not there
// or lacks its closing "\", a word that is none of its choices) takes the
// value of a fresh installation.
// A value as it can be quoted on the terminal and in the log: a byte that is
// no printable text stands as "?".
std::string quotedValue(std::string_view value) {
    std::string t = "\"" + std::string(value) + "\"";
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return t;
}

std::vector<std::string> checkSettingsLines(SettingsStore& store, const std::vector<std::string>& lines,
                                            const std::vector<int>& controlRefused) {
    std::vector<std::string> unused;
    const int found = int(lines.size());
    if (found < kSettingsLines)
        unused.push_back("KESTCFG.DAT HAS " + std::to_string(found) + " OF ITS " + std::to_string(kSettingsLines) +
                         " LINES: THE LINES IT LACKS KEEP THEIR VALUES");
    for (const NeededLine& need : kNeededLines) {
        std::string& text = *settings::settingsLineField(store, need.line).text;
        const std::string value = core::trim(text);
        std::string why;
        if (value.empty() &&
            std::find(controlRefused.begin(), controlRefused.end(), need.line) != controlRefused.end())
            why = "IS REFUSED FOR A CONTROL CHARACTER";
        else if (value.empty())
            why = need.line > found ? "IS MISSING" : "IS EMPTY";
        else if (need.choices.size() == 0 && !folderInsideInstallation(value))
            why = quotedValue(value) + " LIES OUTSIDE THE INSTALLATION FOLDER";
        else if (need.choices.size() == 0 && need.line >= 5 && value != need.freshValue &&
                 !(why = folderUnusable(value, need.line == 5)).empty())
            why = quotedValue(value) + " " + why;
        else if (need.choices.size() > 0 && !isChoice(need, value))
            // A word is quoted as written: the line keeps only as many
            // characters as its longest choice ("KNOTS" is read as "KNO").
            why = quotedValue(need.line <= found && settings::settingsLineLayout(need.line).kind ==
                                                        SettingsLineKind::Word
                                  ? core::trim(settings::settingsFirstWord(lines[size_t(need.line - 1)]))
                                  : value) +
                  " IS NOT ONE OF ITS CHOICES";
        const SettingsLineLayout layout = settings::settingsLineLayout(need.line);
        if (why.empty()) {
            // A folder in other letters than it has on the disk, and the
            // picture type read in any case, are taken as the program uses
            // them.
            std::string taken = value;
            if (need.choices.size() == 0)
                taken = folderAsItIs(value);
            else if (need.line == 10)
                taken = core::upper(value);  // the pictures' names end in it
            // The grid data folder gets its closing "\" on loading: the
            // folder then named is said, as the other folder lines are.
            if (need.line == 5 && taken.back() != '\\' && taken.back() != '/')
                unused.push_back("KESTCFG.DAT LINE 5 (" + std::string(need.what) + ") " + quotedValue(value) +
                                 " DOES NOT END IN \\: " + taken + "\\ TAKEN INSTEAD");
            if (taken != value) {
                core::logLine("PROPERTIESLOAD: KESTCFG.DAT LINE " + std::to_string(need.line) + " (" + need.what +
                              ") " + quotedValue(value) + " TAKEN AS " + quotedValue(taken));
                text = core::fmtA(taken, std::max<int>(int(taken.size()), need.line == 7 ? layout.writeWidth
                                                                                          : layout.width));
            }
            continue;
        }
        text = core::fmtA(need.freshValue, need.line == 7 ? layout.writeWidth : layout.width);
        unused.push_back("KESTCFG.DAT LINE " + std::to_string(need.line) + " (" + need.what + ") " + why + ": " +
                         need.freshValue + " TAKEN INSTEAD");
    }
    for (int n = kFirstNumberLine; n <= found; ++n) {
        const std::string& line = lines[size_t(n - 1)];
        const std::string why = numbersUnusable(n, line);
        if (why.empty()) continue;
        takeFreshNumbers(store, n);
        unused.push_back("KESTCFG.DAT LINE " + std::to_string(n) + " " + quotedValue(core::trim(line)) + " " + why + ": " +
                         kFreshNumbers[size_t(n - kFirstNumberLine)] + " TAKEN INSTEAD");
    }
    return unused;
}

// The unused lines are said when they differ from those of the last load:
// the settings are loaded again before every message.
void sayUnusedLines(std::vector<std::string> unused) {
    auto& kept = settingsState().unusedSettingsLines;
    if (unused == kept) return;
    kept = std::move(unused);
    for (const std::string& line : kept) core::logLine("PROPERTIESLOAD: " + line);
    if (!kept.empty())
        messages::sayNotice(3, " " + std::to_string(kept.size()) +
                                   " LINE(S) OF USER\\KESTCFG.DAT NOT USED, DEFAULTS TAKEN: SEE KESTOVARN.LOG");
}

}  // namespace

int PROPERTIESLOAD() {
    if (tracing()) core::logLine("PROPERTIESLOAD Start");
    int status = kSettingsLoaded;
    SettingsStore& store = settingsState().settingsStore;
    store.mapSourceFlags.WorldMapFlag = false;
    store.mapSourceFlags.HighResolutionMapFlag = false;

    std::vector<std::string> lines;
    if (!settings::readSettingsTextLines(core::mapPath(kSettingsFileName), kSettingsLines, lines)) {
        failure("Unable to open KESTCFG.DAT file");
        status = kSettingsFileMissing;
    } else {
        // A file shorter than 97 lines: the lines it lacks keep their values.
        std::vector<int> controlRefused;
        for (int n = 1; n <= int(lines.size()); ++n) {
            if (!settings::readSettingsLine(store, n, lines[size_t(n - 1)], SettingsReader::Loader)) {
                controlRefused.push_back(n);
                const std::string text = " LINE " + std::to_string(n) +
                                         " OF KESTCFG.DAT REFUSED: A CONTROL CHARACTER IN ITS SETTING";
                core::logLine(text);
                WTQAVLN(0, text);
            }
        }
        sayUnusedLines(checkSettingsLines(store, lines, controlRefused));
        if (!readContourFillDefaults(settingsState().contourColourSettings)) {
            failure("Unable to open KESTCONTFILLDEF.DAT file");
            status = kContourFillFileMissing;
        } else {
            deriveSettingsValues(store);
        }
    }
    if (tracing()) core::logLine("PROPERTIESLOAD End");
    return status;
}

void CONTFILLDEFCOLOR() { readContourFillDefaults(settingsState().contourColourSettings); }

settings::SettingsFolder settings::settingsFolder(int line) {
    SettingsFolder out;
    std::vector<std::string> lines;
    if (line < 1 || line > 7 ||
        !readSettingsTextLines(core::mapPath(kSettingsFileName), kSettingsLines, lines))
        return out;
    out.readable = true;
    SettingsStore store;
    for (int n = 1; n <= int(lines.size()); ++n)
        readSettingsLine(store, n, lines[size_t(n - 1)], SettingsReader::Loader);
    const std::string mark = "KESTCFG.DAT LINE " + std::to_string(line) + " (";
    for (std::string& why : checkSettingsLines(store, lines, {}))
        if (why.rfind(mark, 0) == 0) out.unused.push_back(std::move(why));
    out.value = core::trim(*settingsLineField(store, line).text);
    // The folder's name without its closing separator: a whole path (which
    // the check above has kept inside the installation folder) as it
    // stands, any other name mapped below the installation folder.
    std::string name = out.value;
    while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    if (!out.value.empty() && out.value[0] == '/')
        out.folder = std::filesystem::path(name.empty() ? "/" : name).lexically_normal();
    else
        out.folder = core::mapPath(name);
    return out;
}

}  // namespace kest
