// FLGSET: the calling contract of the setting words, the order in which the
// word tests are made, the working level and hour with their write-back, the
// named level codes of "GRIB\GRIBLEVL.DAT", and the words that choose the
// level, layer, forecast hour, hour pair and their modes. The contour, style
// and display words are in setting_words_style.cpp.
#include "command/setting_words.h"
#include "maps/state.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/setting_words_internal.h"
#include "command/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/inventory.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "planview/state.h"
#include "settings/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

SettingWordState& sw() { return commandState().settingWords; }
FieldSelection& sel() { return griddataState().fieldSelection; }

// Upper-cased and right-justified in its four characters ("500 " -> " 500").
Word justifiedLevel(Word w) {
    std::string s = core::trimRight(w.str());
    for (char& ch : s) ch = messages::upperChar(ch);
    return Word(std::string(4 - s.size(), ' ') + s);
}

// The grid files hold the surface as " SFC"; "0000" is the typed form of it.
Word surfaceForZeros(Word w) { return w == Word("0000") ? Word(" SFC") : w; }

// An integer from a text with its blanks ignored ("1 2 " is 12); nullopt for
// a blank text or one that is no integer.
std::optional<int> integerIgnoringBlanks(std::string_view text) {
    std::string t;
    for (char ch : text)
        if (ch != ' ') t += ch;
    if (t.empty() || t.size() > 9) return std::nullopt;
    size_t k = 0;
    if (t[0] == '-' || t[0] == '+') k = 1;
    if (k == t.size()) return std::nullopt;
    for (size_t i = k; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    return std::stoi(t);
}

// Reads the named level codes once. The file's columns 5-8 hold a name;
// columns 1-4 are free for a note. A missing or empty file is reported once;
// the setting words then know the numeric level forms only.
void loadLevelNames() {
    auto& names = sw().GribLevelNames;
    names.clear();
    std::vector<std::string> lines;
    const bool read = core::readLines(core::mapPath("GRIB\\GRIBLEVL.DAT"), lines);
    if (read) {
        for (size_t k = 0; k < lines.size() && k < size_t(SettingWordState::kMaxLevelNames); ++k) {
            const Word name(core::columns(lines[k], 5, 8));
            // A blank name would make every blank word of a set a level.
            if (!name.isBlank()) names.push_back(name);
        }
    }
    if (names.empty()) {
        const std::string text = read ? " GRIB\\GRIBLEVL.DAT HOLDS NO LEVEL NAMES - NUMERIC LEVELS ONLY"
                                      : " GRIB\\GRIBLEVL.DAT NOT FOUND - NUMERIC LEVELS ONLY";
        WTQAVLN(3, text);
        core::logLine("FLGSET:" + text);
    }
}

// Level words: " SFC", a named level, the height-above-ground forms ("  2M",
// " 10M") and the numeric and coordinate forms (" 500", "1000", "I300",
// "S982", "B015", "H050"). A word with "F" first or second is never a level,
// nor is the base-10 logarithm "LG10" of the stack commands, which has the
// shape of a layer code.
bool isLevelWord(const FlgsetCall& c) {
    const Word w = c.current;
    if (w == Word("LG10")) return false;
    if (w == Word(" SFC")) return true;
    for (Word name : sw().GribLevelNames)
        if (w == name) return true;
    auto digitOrBlank = [&](int i) { return c.isDigit(i) || c.c[size_t(i)] == ' '; };
    if ((c.c[3] == 'M' || c.c[3] == 'Z' || c.c[3] == 'U') && c.isDigit(2) && digitOrBlank(0) &&
        digitOrBlank(1))
        return true;
    return c.c[0] != 'F' && c.c[1] != 'F' &&
           std::string_view(" 01ISBLZMHUY").find(c.c[0]) != std::string_view::npos && c.isDigit(2) &&
           c.isDigit(3);
}

// A forecast hour word refused: the hour stays as it was and the set fails,
// saying why.
bool refuseHour(FlgsetCall& c, Word word, const std::string& why) {
    const std::string text = " " + core::trim(word.str()) + " REFUSED: " + why;
    core::logLine("FLGSET:" + text);
    messages::sayError(2, text);
    c.handled(900);
    return true;
}

// Hours as a list ("0, 24, 48, 72, 96"); a long list writes each run of
// four or more hours an equal step apart as "0 TO 120 EVERY 3".
std::string hoursText(const std::vector<int16_t>& hours) {
    const bool shorten = hours.size() > 10;
    std::string t;
    for (size_t k = 0; k < hours.size();) {
        size_t end = k + 1;
        if (shorten && k + 1 < hours.size()) {
            const int step = hours[k + 1] - hours[k];
            while (end < hours.size() && hours[end] - hours[end - 1] == step) ++end;
        }
        if (!t.empty()) t += ", ";
        if (shorten && end - k >= 4) {
            t += std::to_string(hours[k]) + " TO " + std::to_string(hours[end - 1]) + " EVERY " +
                 std::to_string(hours[k + 1] - hours[k]);
            k = end;
        } else {
            t += std::to_string(hours[k]);
            ++k;
        }
    }
    return t;
}

// Why no open grid file can give fields of the hour, or "" when one can
// (or the hours cannot be said). The hour stays for a file that lacks it
// as well: FI-1 or OPEN of a file that holds it draws it there.
std::string hourNotInFile(int16_t hour) {
    std::vector<int16_t> hours;
    int files = 0;
    if (!griddata::openFilesHours(hours, files)) return "";
    if (std::find(hours.begin(), hours.end(), hour) != hours.end()) return "";
    if (files > 1)
        return "NO OPEN GRID FILE HOLDS HOUR " + std::to_string(hour) + " (THEIR HOURS: " + hoursText(hours) + ")";
    return "THE GRID FILE HOLDS NO HOUR " + std::to_string(hour) + " (ITS HOURS: " + hoursText(hours) + ")";
}

// "SFHR" or "FHOR" and an hour word.
bool hourArgument(FlgsetCall& c) {
    if (c.n < 2 || !c.left.isOneOf({"SFHR", "FHOR"})) return false;
    int16_t hour = 0;
    int kind = 999;
    INTFHR(c.current, hour, kind);
    if (kind > 1) return false;
    if (const std::string why = hourNotInFile(hour); !why.empty()) return refuseHour(c, c.left, why);
    // Another open file holds the hour, the file in use does not: its fields
    // would not be found until that file is made current.
    if (std::vector<int16_t> own; GDFHRS(own, 9999) != 9999 && !own.empty() &&
                                  std::find(own.begin(), own.end(), hour) == own.end()) {
        const std::string text = " HOUR " + std::to_string(hour) +
                                 " IS NOT IN THE GRID FILE IN USE: ANOTHER OPEN FILE HOLDS IT";
        core::logLine("FLGSET:" + text);
        messages::sayNotice(3, text);
    }
    sw().IFHCUR = hour;
    sel().ForecastHour = hour;
    sel().HourMode = 0;
    char result = '0';
    SAVLVTM(result);
    c.argumentRule(1);
    return true;
}

// "SFHS" or "FHRS" and two hour words.
bool hourPairArguments(FlgsetCall& c) {
    if (c.n < 3 || !c.secondLeft.isOneOf({"SFHS", "FHRS"})) return false;
    auto& pair = sel().HourPair;
    core::logLine("FLGSET: SFHS=" + core::fmtI(pair[0], 5) + core::fmtI(pair[1], 5));
    int16_t h1 = 0, h2 = 0;
    int k1 = 999, k2 = 999;
    INTFHR(c.left, h1, k1);
    INTFHR(c.current, h2, k2);
    if (k1 > 1 || k2 > 1) return false;
    pair = {h1, h2};
    c.argumentRule(2);
    return true;
}

// "SLVL" and a level word.
bool levelArgument(FlgsetCall& c) {
    if (c.n < 2 || c.left != Word("SLVL")) return false;
    sw().IGLCUR = surfaceForZeros(justifiedLevel(c.current));
    sel().LevelMode = 0;
    c.argumentRule(1);
    return true;
}

// "SLYR" or "LAYR" and two level words (first level, then second).
bool layerArguments(FlgsetCall& c) {
    if (c.n < 3 || !c.secondLeft.isOneOf({"SLYR", "LAYR"})) return false;
    auto& layer = sel().LayerLevels;
    layer[1] = surfaceForZeros(justifiedLevel(c.current));
    layer[0] = surfaceForZeros(justifiedLevel(c.left));
    c.argumentRule(2);
    return true;
}

bool levelWord(FlgsetCall& c) {
    if (!isLevelWord(c)) return false;
    sw().IGLCUR = surfaceForZeros(c.current);
    c.handled(1000);
    return true;
}

// The questions asked on the message line and answered in the command bar.
bool promptWord(FlgsetCall& c) {
    const Word w = c.current;
    const bool alone = c.n == 1;
    int st = 0;
    if (alone && w == Word("SLVL")) {
        // Row 2 first: writing row 2 clears row 1 as well.
        WTQAVLN(2, std::string(52, ' ') + "____");
        WTQAVLN(1, " INPUT DESIRED LEVEL (4 CHARACTERS-RIGHT JUSTIFIED):");
        const std::string answer = GETCOMMAND(st);
        Word level(answer.substr(0, 4));
        core::logLine("IGLCUR= " + level.str());
        UPRCAS(&level, 1);
        sw().IGLCUR = surfaceForZeros(level);
        sel().LevelMode = 0;
        c.handled(999);
        return true;
    }
    if (alone && w == Word("SLYR")) {
        WTQAVLN(2, std::string(55, ' ') + "____ ____");
        WTQAVLN(1, " INPUT BOTTOM/TOP OF LAYER (2 X 4 CHARS-RIGHT JUSTIFY):");
        const std::string answer = core::fmtA(GETCOMMAND(st), 80);
        std::array<Word, 2> layer{Word(answer.substr(0, 4)), Word(answer.substr(5, 4))};
        core::logLine("IGL1X,IGL2X=" + layer[0].str() + " " + layer[1].str());
        UPRCAS(layer.data(), 2);
        sel().LayerLevels = {surfaceForZeros(layer[0]), surfaceForZeros(layer[1])};
        c.handled(999);
        return true;
    }
    if ((alone && w == Word("SFHR")) || w == Word("FHOR")) {
        WTQAVLN(1, " INPUT FORECAST HOUR (INTEGER, e.g., 12, 24,...):");
        const auto reply = messages::commandReply();
        // Nobody to answer (an unattended run): no hour was given.
        if (!reply) return refuseHour(c, w, "NO HOUR GIVEN (" + core::trim(w.str()) + " 24)");
        const std::string answer = core::fmtA(*reply, 80).substr(0, 4);
        core::logLine("String = " + core::fmtA(*reply, 80));
        if (core::trimRight(answer).empty()) {
            sw().IFHCUR = 0;
        } else if (auto h = integerIgnoringBlanks(answer); h && *h >= -32768 && *h <= 32767) {
            if (const std::string why = hourNotInFile(int16_t(*h)); !why.empty()) return refuseHour(c, w, why);
            sw().IFHCUR = int16_t(*h);
        } else {
            core::logLine("FLGSET: forecast hour \"" + answer + "\" not read; hour unchanged");
            return refuseHour(c, w, core::trim(answer) + " IS NO FORECAST HOUR");
        }
        core::logLine("IFHCUR=" + core::fmtI(sw().IFHCUR, 5));
        sel().HourMode = 0;
        c.handled(1000);
        return true;
    }
    if ((alone && w == Word("SFHS")) || w == Word("FHRS")) {
        WTQAVLN(1, " INPUT TWO FORECAST HOURS (2 INTEGERS, e.g. 012 024):");
        const std::string answer = core::fmtA(GETCOMMAND(st), 80);
        auto hourOf = [](std::string_view field) -> int16_t {
            auto h = integerIgnoringBlanks(field);
            return h && *h >= -32768 && *h <= 32767 ? int16_t(*h) : int16_t(0);
        };
        sel().HourPair = {hourOf(answer.substr(0, 3)), hourOf(answer.substr(4, 3))};
        c.handled(1000);
        return true;
    }
    return false;
}

// The level and hour modes of the next field request.
bool modeWord(FlgsetCall& c) {
    static constexpr std::pair<const char*, int16_t> kHourModes[] = {{"FHR1", 1}, {"FHR2", 2}, {"TAVE", 3},
                                                                     {"TDIF", 4}, {"TTND", 5}, {"TTOT", 6}};
    if (c.current == Word("LEVL")) {
        sel().LevelMode = 0;
        c.handled(1000);
        return true;
    }
    for (const auto& [word, mode] : kHourModes) {
        if (c.current == Word(word)) {
            sel().HourMode = mode;
            c.handled(1000);
            return true;
        }
    }
    return false;
}

// Level modes of a layer and the saved level and layer.
bool levelSaveOrModeWord(FlgsetCall& c) {
    static constexpr std::pair<const char*, int16_t> kLevelModes[] = {{"LVL1", 1}, {"LYR1", 1}, {"LVL2", 2},
                                                                      {"LYR2", 2}, {"LAVE", 3}, {"LDIF", 4},
                                                                      {"LSUM", 5}, {"LADD", 5}};
    const Word w = c.current;
    for (const auto& [word, mode] : kLevelModes) {
        if (w == Word(word)) {
            sel().LevelMode = mode;
            c.handled(1000);
            return true;
        }
    }
    auto& s = sw();
    if (w == Word("SVLV")) {
        s.SavedLevelCode = s.IGLCUR;
    } else if (w == Word("RSLV")) {
        // Nothing saved yet: the level stays (a blank level would fail every request).
        if (!s.SavedLevelCode.isBlank()) s.IGLCUR = s.SavedLevelCode;
    } else if (w == Word("SVLY")) {
        s.SavedLayerLevels = sel().LayerLevels;
    } else if (w == Word("RSLY")) {
        if (!s.SavedLayerLevels[0].isBlank() || !s.SavedLayerLevels[1].isBlank())
            sel().LayerLevels = s.SavedLayerLevels;
    } else {
        return false;
    }
    c.handled(1000);
    return true;
}

// Forecast-hour words: "F012" and the named hours ("ANAL", "INIT", "GUES",
// "GES6"); plain numbers are levels or nothing here.
bool hourWord(FlgsetCall& c) {
    int16_t hour = 0;
    int kind = 999;
    INTFHR(c.current, hour, kind);
    if (kind != 0) return false;
    sw().IFHCUR = hour;
    sel().HourMode = 0;
    c.handled(1000);
    return true;
}

bool isWaitWord(const FlgsetCall& c) {
    auto d19 = [&](int i) { return c.d[size_t(i)] >= 1 && c.d[size_t(i)] <= 9; };
    if (d19(0) && c.c[1] == 'S' && c.c[2] == 'E' && c.c[3] == 'C') return true;
    return d19(0) && d19(1) && c.c[2] == 'S' && (c.c[3] == 'C' || c.c[3] == 'E');
}

// The tests in their fixed order; the first that takes the word decides.
void dispatch(FlgsetCall& c) {
    const Word w = c.current, f = c.first;
    // Ensemble words.
    if (w.isOneOf({"ESTD", "EAVG", "EVAR"}) && command::areaPageListWord(c, 1)) return;
    // Plan area and grid definition.
    if ((f.isOneOf({"AREA", "ASTN"}) || w == Word("AREA")) && command::areaPageListWord(c, 2)) return;
    if (f == Word("DCMP") && command::areaPageListWord(c, 5)) return;
    // First-word settings.
    if (command::contourCountWord(c)) return;
    if (f == Word("TINC") && command::areaPageListWord(c, 8)) return;
    if (command::thinningWord(c)) return;
    if (f.first2("NS") && c.fd[2] <= 9 && c.fd[3] <= 9 && command::areaPageListWord(c, 10)) return;
    // Diagnostic and panel settings.
    if (command::allPanelsWord(c)) return;
    if (w.isOneOf({"VTMP", "MUSI", "SBSI", "MLSI", "USSI"}) && command::areaPageListWord(c, 11)) return;
    if (c.c[2] == 'K' && c.c[3] == 'M' && command::areaPageListWord(c, 12)) return;
    // Section list files.
    if (f.isOneOf({"XLVL", "ULVL", "THRS", "UTIM"}) && command::areaPageListWord(c, 13)) return;
    // Switches.
    if (command::statusTagWord(c)) return;
    if (w.isOneOf({"ALVL", "ATIM", "PMSV"}) && command::areaPageListWord(c, 14)) return;
    if (command::mapListWord(c)) return;
    // Contour numbers ("CINH" ends the tests with status 0).
    if (command::contourNumberWord(c)) return;
    // Waits; label formats.
    if (isWaitWord(c) && command::areaPageListWord(c, 17)) return;
    if (command::labelFormatWord(c)) return;
    if (command::displayStyleWord(c)) return;
    // Pictures and pages.
    if ((f.isOneOf({"SAVS", "SAVE", "SAVM"}) || w.isOneOf({"SAVE", "SAVM", "ENDS", "ENDM"}) ||
         c.delimAt(c.n) == ';') &&
        command::areaPageListWord(c, 19))
        return;
    // Pages, screen, level save and level modes.
    if (w == Word("REST") && command::areaPageListWord(c, 24)) return;
    if (command::screenWord(c)) return;
    if (levelSaveOrModeWord(c)) return;
    if (command::contourIntervalFromData(c)) return;
    // Keywords with arguments to their right.
    if (command::contourSmoothingWord(c)) return;
    if (hourArgument(c)) return;
    if (hourPairArguments(c)) return;
    if (levelArgument(c)) return;
    if (layerArguments(c)) return;
    if (levelWord(c)) return;
    if (promptWord(c)) return;
    if (modeWord(c)) return;
    if (command::panelWord(c)) return;
    if (hourWord(c)) return;
    command::colourWord(c);
}

void writeBack(Word entryLevel, int16_t entryHour) {
    auto& s = sw();
    auto& sd = mapsState().sectionAndDisplayState;
    // In a section the level and hour are those of the section's pass: the
    // plan view's own follow them only when a word set them.
    const bool section = sd.TimeSectionMode != 1 || sd.CrossSectionMode != 1;
    if (!section || s.IGLCUR != entryLevel) sd.PlanLevelCopy = s.IGLCUR;
    if (!section || s.IFHCUR != entryHour) sd.PlanHourCopy = s.IFHCUR;
    if (sd.TimeSectionMode == 1) {
        sel().ForecastHour = s.IFHCUR;
        if (sd.CrossSectionMode == 1) sel().CurrentLevelCode = s.IGLCUR;
    }
    griddataState().initialSpecs.forecastHour = sel().ForecastHour;
}

}  // namespace

void FLGSET(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t gridCount, std::span<Word> words,
            std::span<char> delims, int32_t index, int32_t& consumed, int32_t& status) {
    consumed = 0;
    status = 0;
    auto& s = sw();
    s.AllLevelsFlag = 0;
    s.AllHoursFlag = 0;
    core::traceStart("flgset");
    if (s.firstCall) {
        s.firstCall = false;
        loadLevelNames();
    }
    s.IGLCUR = sel().CurrentLevelCode;
    s.IFHCUR = sel().ForecastHour;
    const Word entryLevel = s.IGLCUR;
    const int16_t entryHour = s.IFHCUR;

    // An index outside the set names no word.
    if (index >= 1 && size_t(index) <= words.size()) {
        FlgsetCall c;
        c.stack = gridStack;
        c.nx = nx;
        c.ny = ny;
        c.gridCount = gridCount;
        c.words = words;
        c.delims = delims;
        c.n = index;
        c.current = c.wordAt(index);
        c.first = c.wordAt(1);
        c.left = c.wordAt(index - 1);
        c.secondLeft = c.wordAt(index - 2);
        CCHSUB(c.current, c.c, c.d);
        CCHSUB(c.first, c.fc, c.fd);
        dispatch(c);
        consumed = c.consumed;
        status = c.status;
        if (status == 999 || status == 1000) writeBack(entryLevel, entryHour);
    }
    core::traceEnd("flgset");
}

void command::resetPerSetSettings(bool keepContourInterval) {
    griddataState().fieldSelection.LevelMode = 0;
    griddataState().fieldSelection.HourMode = 0;
    if (!keepContourInterval) graphicsState().plotState.ContourInterval = 0.0f;
    graphicsState().plotScaleState.ContourLowerLimit = -9.0e31f;
    graphicsState().plotScaleState.ContourUpperLimit = 9.0e31f;
    settingsState().colourTable.LineTypeOverride = 0;
    settingsState().colourTable.PlusSignOption = 0;
    planviewState().contourControlBlock.LabelDigitsCode = 0;
}

void command::resetSettingsForNewLine() {
    planviewState().contourControlBlock.LabelDigitsCode = 0;
    settingsState().contourColourSettings.ContourDisplayMode = 0;
    settingsState().contourColourSettings.ContourSchemeName = "NULL";
    thermoState().parcelSettings.VirtualTemperatureCorrection = 0;
}

}  // namespace kest
