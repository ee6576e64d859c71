// The setting words of the plan area ("AREA", "ASTN", "NS??", "DCMP"),
// pictures and pages ("SAVS", "SAVE", "SAVM", "ENDS", "ENDM", the ";"
// replay, "REST"), section list files ("XLVL", "ULVL", "THRS", "UTIM",
// "TINC"), waits ("5SEC", "15SC"), all levels and hours ("ALVL", "ATIM") and
// the diagnostic choices ("VTMP", "MUSI", "SBSI", "MLSI", "USSI", the "KM"
// shear layer, "PMSV", and the ensemble words "ESTD", "EAVG", "EVAR").
//
// A dispatch step that names none of these declines the word, and the
// later steps try it.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "command/interfaces.h"
#include "command/setting_words_internal.h"
#include "command/state.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/standard_grids.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/waits.h"
#include "messages/word_utils.h"
#include "observations/station_lookup.h"
#include "output/page_recording.h"
#include "output/page_replay.h"
#include "output/pictures.h"
#include "output/state.h"
#include "planview/state.h"
#include "sections/section_files.h"
#include "sections/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

// Words first to last of the set, each followed by its delimiter, in a
// 90-character text.
std::string wordsWithDelimiters(const FlgsetCall& c, int first, int last) {
    std::string text;
    for (int k = first; k <= last; ++k) {
        text += c.wordAt(k).str();
        text += c.delimAt(k);
    }
    return core::fmtA(text, 90);
}

// The plan area: "AREA" latitude longitude extent, "ASTN" station [extent],
// or "AREA" behind another word. A failed area is set as 99, 99, 99, which
// makes the plan area ask for one.
bool planAreaWord(FlgsetCall& c) {
    float lat = 99.0f, lon = 99.0f, extent = 99.0f;
    bool ok = false;
    // A refused area says why on cleared rows (no earlier error stands
    // beside it); the area stays as it was and the set fails.
    auto refuse = [&c](const std::string& why) {
        const std::string refusal = " " + core::trim(c.first.str()) + " REFUSED: " + why;
        core::logLine(refusal);
        messages::clearMessageArea();
        messages::sayError(1, refusal);
        c.handled(900);
        return true;
    };
    if (c.first == Word("AREA")) {
        // Five words hold the three numbers as the plan area dialog writes
        // them ("AREA  40.00  100.00 236.17" reaches column 26).
        // The "&" that ends the set before a later one is no number.
        std::string text = wordsWithDelimiters(c, 2, 6);
        text = core::fmtA(text.substr(0, text.find('&')), 90);
        std::array<float, 3> v{99.0f, 99.0f, 99.0f};
        if (IN2RL(text, 3, v.data()) == '0') {
            // Numbers that name no area are refused with the reason; the
            // area stays as it was.
            std::string why;
            if (std::fabs(v[0]) > 90.0f)
                why = "LATITUDE " + core::trim(core::fmtF(v[0], 10, 2)) + " LIES BEYOND 90";
            else if (std::fabs(v[1]) > 360.0f)
                why = "LONGITUDE " + core::trim(core::fmtF(v[1], 10, 2)) + " LIES BEYOND 360";
            else if (v[2] < 0.0f || v[2] > 360.0f)
                why = "EXTENT " + core::trim(core::fmtF(v[2], 10, 2)) + " IS NOT 0 TO 360 DEGREES";
            // An extent of 0 is the whole grid, whatever the centre: a
            // centre given with it would be passed over in silence.
            else if (std::fabs(v[2]) < 0.001f && (v[0] != 0.0f || v[1] != 0.0f))
                why = "EXTENT 0 IS THE WHOLE GRID: WRITE AREA 0 0 0 FOR IT";
            if (!why.empty()) return refuse(why);
            lat = v[0];
            lon = v[1];
            extent = v[2];
            ok = true;
        } else if (const std::string typed = core::trim(text.substr(0, text.find('&'))); !typed.empty()) {
            // Words that are not the three numbers are refused as numbers
            // out of range are; "AREA" alone asks for the area.
            return refuse(typed + " IS NOT A LATITUDE, A LONGITUDE AND AN EXTENT");
        }
    } else if (c.first == Word("ASTN")) {
        if (!c.wordAt(2).isBlank()) {
            const std::string extentText =
                (c.wordAt(3).isBlank() ? commandState().settingWords.StationAreaExtent : c.wordAt(3).str()) +
                "  ";
            char err = '1';
            float e = 0.0f;
            DEG2RL(-6, extentText, ' ', 1, e, err);
            if (err != '0') return refuse("EXTENT " + core::trim(extentText) + " IS NOT A NUMBER OF DEGREES");
            // An extent of 0 would show the whole grid, not the station's
            // area (NS00 before ASTN).
            if (std::fabs(e) < 0.001f)
                return refuse("EXTENT 0 IS THE WHOLE GRID, NOT AN AREA AROUND " + core::trim(c.wordAt(2).str()) +
                              ": GIVE ITS EXTENT WITH NS AND TWO DIGITS (NS20) OR AFTER THE STATION");
            int32_t notFound = 1;
            float slat = 0.0f, slon = 0.0f;
            STLTLN(c.wordAt(2), slat, slon, notFound);
            // A station the list does not hold names no area: the area
            // stays as it was.
            if (notFound != 0) return refuse(observations::stationNotFound(c.wordAt(2)));
            lat = slat;
            lon = slon;
            extent = e;
            ok = true;
        }
    } else {
        mapsState().sectionAndDisplayState.DisplayModeChar = 'M';
    }
    if (!ok) {
        lat = lon = extent = 99.0f;
    } else if (griddataState().flags.WafsGridFlag != 1 && (lon < 0.0f || lon > 360.0f)) {
        // West-positive longitudes are brought next to the grid's first point.
        const float p = float(mapsState().GridDescription[4]) / 1000.0f + 89.0f;
        if (p - lon > 360.0f) lon += 360.0f;
        if (p - lon < 0.0f) lon -= 360.0f;
    }
    auto& refresh = mapsState().MapBackgroundRefreshFlag;
    refresh = -1;
    command::gridFiles().setUpPlanArea(lat, lon, extent);
    refresh = 0;
    // A new area is a new chart: the panel shows the area's map, cleared of
    // the chart drawn on the area before, also when no field follows.
    if (ok && c.first.isOneOf({"AREA", "ASTN"}) && mapsState().sectionAndDisplayState.DisplayModeChar == 'M')
        command::planDisplay().map();
    c.handled(c.first.isOneOf({"AREA", "ASTN"}) ? 999 : 900);
    return true;
}

// "NS" and two digits: the extent of the next "ASTN" areas.
bool stationExtentWord(FlgsetCall& c) {
    // An extent of 0 names no area around a station: refused, the extent
    // stays as it was.
    if (c.fc[2] == '0' && c.fc[3] == '0') {
        const std::string text = " NS00 REFUSED: EXTENT 0 IS THE WHOLE GRID, NOT AN AREA AROUND A STATION (NS20)";
        core::logLine(text);
        messages::sayError(1, text);
        c.handled(900);
        return true;
    }
    commandState().settingWords.StationAreaExtent = std::string("  ") + c.fc[2] + c.fc[3];
    c.handled(999);
    return true;
}

// "DCMP": a grid definition, by grid number or as three reals, an integer
// and a word. Nothing else reads it; the map background is drawn afresh.
bool gridDefinitionWord(FlgsetCall& c) {
    std::string text = wordsWithDelimiters(c, 2, 6);
    // A number longer than a word ("DCMP 99999") runs on into the delimiter
    // after "DCMP": that character is part of it.
    if (const char d = c.delimAt(1); d != ' ' && d != '&') text = std::string(1, d) + text;
    const std::string used = core::trimRight(text);
    if (used.size() <= 12) {
        std::array<int32_t, 100> gds{};
        int32_t err = 0;
        int grid = 0;
        size_t k = used.find_first_of("0123456789");
        if (k != std::string::npos) grid = std::stoi(used.substr(k, std::min<size_t>(9, used.size() - k)));
        W3FI71(grid, gds, err);
        core::logLine("DCMP: GRID " + std::to_string(grid) +
                      (err == 0 ? " DEFINED" : " NOT IN THE GRID TABLE"));
        // A grid the table does not hold defines nothing: the set fails,
        // saying what it read.
        if (err != 0) {
            const std::string given = core::trim(used);
            const std::string refusal =
                given.empty() ? " DCMP REFUSED: NO GRID NUMBER GIVEN (DCMP 211)"
                : k == std::string::npos
                    ? " DCMP REFUSED: " + given + " IS NO GRID NUMBER (DCMP 211)"
                    : " DCMP REFUSED: GRID " + given + " IS NOT IN THE GRID TABLE (DCMP 211)";
            messages::sayError(2, refusal);
            c.handled(900);
            return true;
        }
    } else {
        core::logLine("DCMP: GRID DEFINITION " + used);
    }
    mapsState().MapBackgroundRefreshFlag = -1;
    c.handled(999);
    return true;
}

// Saving the screen as a picture: the name is the rest of the set (word 2
// on, with the delimiters between), or asked for when word 2 is blank; the
// whole set is blanked so that nothing is drawn after the picture is saved.
// A picture that is not written fails the set, naming the file and saying
// why; a picture already there under that name stays as it was.
bool savePictureWord(FlgsetCall& c) {
    if (c.first != Word("SAVS")) return false;
    std::string name;
    if (!c.wordAt(2).isBlank()) {
        for (int k = 1; k <= 15; ++k) {
            name += c.delimAt(k);
            name += c.wordAt(k + 1).str();
        }
        // The "&" that ends the set (before a later set, or added to each
        // line of a macro run with ":") is no part of the name.
        name = name.substr(0, name.find('&'));
    } else {
        WTQAVMSG(" --Input file name or [Enter]                 to quit after command:          ", "SAVE-->>",
                 1, 0);
        int st = 0;
        name = GETCOMMAND(st);
    }
    // No name typed (or nobody to ask): nothing to name the picture by.
    if (core::trim(name).empty()) {
        const std::string text = " PICTURE NOT WRITTEN: NO PICTURE NAME GIVEN (SAVS H500)";
        core::logLine("SAVS:" + text);
        messages::sayError(0, text);
        c.handled(900);
        return true;
    }
    std::filesystem::path file;
    std::string why;
    if (SAVEBMP(name, &file, &why) != 0) {
        core::logLine("SAVS: PICTURE NOT WRITTEN: " + file.string() + ": " + why);
        messages::sayError(0, " PICTURE NOT WRITTEN: " + file.filename().string() + ": " + why);
        c.handled(900);
        return true;
    }
    for (size_t k = 0; k < c.words.size() && k < 15; ++k) c.words[k] = Word();
    for (size_t k = 0; k < c.delims.size() && k < 15; ++k) c.delims[k] = ' ';
    c.handled(999);
    return true;
}

// A page name from a word or an answer, upper-cased; empty (after the
// message) when it may not name a page.
std::string allowedPageName(std::string name) {
    name = core::trim(name);
    UPRCS1(name, int(name.size()));
    return output::checkPageName(name) ? name : std::string();
}

// Recording a page: "SAVE" or "SAVM" first, met at word 1 or 2; the name is
// word 2, an automatic name or an answer, by the plot output option.
bool savePageWord(FlgsetCall& c) {
    const auto& o = outputState().printOptions;
    const bool cmnd = commandState().processor.CommandWord == Word("CMND");
    if (c.first == Word("SAVM") && cmnd) {
        c.handled(1000);
        return true;
    }
    auto is = [&](int k) {
        return o.currentOption != '\0' && o.currentOption == o.optionLetters[size_t(k - 1)];
    };
    std::string name;
    const Word w2 = c.wordAt(2);
    if (is(4)) {
        int st = 1;
        AUTONAM(name, st);
        if (st != 0 || core::trim(name).empty()) {
            c.handled(900);
            return true;
        }
    } else if (is(5) && w2.isBlank()) {
        WTQAVMSG(" --Input 4 character file name or [Enter]                 to quit after comman", "SAVE-->>",
                 1, 0);
        int st = 0;
        const std::string answer = GETCOMMAND(st);
        name = answer.substr(0, std::min<size_t>(4, answer.size()));
    } else {
        name = w2.str();
    }
    if (core::trim(name).empty()) {
        // No name was given: nothing is recorded, and the rows say so.
        const std::string why = " " + c.first.str() + ": NO PAGE NAME GIVEN, NO PAGE IS SAVED (" +
                                c.first.str() + " WX1 HGHT 500)";
        core::logLine(why);
        WTQAVLN(2, why);
        c.handled(900);
        return true;
    }
    if (!is(4)) name = allowedPageName(name);
    if (name.empty() || DRWPAG(name) != 0) {
        c.handled(900);
        return true;
    }
    if (c.n == 1 || c.gridCount == 0) {
        c.handled(999);
    } else {
        c.consumed = 1;
        c.handled(1000);
    }
    return true;
}

// Ending a page: "ENDS", "ENDM".
bool endPageWord(FlgsetCall& c) {
    const auto& o = outputState().printOptions;
    // Closing the page that was being recorded is the word's whole job: its
    // set has done what was asked, whatever the output option.
    const bool pageClosed = outputState().pages.PageRecordingSwitch != 0;
    DRWSTP();
    if (c.current == Word("ENDM") && commandState().processor.CommandWord == Word("CMND")) {
        c.handled(1000);
        return true;
    }
    auto is = [&](int k) {
        return o.currentOption != '\0' && o.currentOption == o.optionLetters[size_t(k - 1)];
    };
    if (is(5) || is(3) || is(4)) {
        DRWSTP();
        c.handled(1000);
    } else if (pageClosed) {
        c.handled(1000);
    } else {
        // Nothing was recorded that the word could close: the set is
        // abandoned, and the rows say why.
        const std::string why = " " + c.current.str() + ": NO PAGE IS OPEN, NOTHING TO CLOSE";
        core::logLine(why);
        WTQAVLN(2, why);
        c.handled(900);
    }
    return true;
}

// A word followed by ";" names the page whose labels are laid over the
// display.
bool replayPageWord(FlgsetCall& c) {
    const std::string name = allowedPageName(c.current.str());
    if (name.empty()) {
        c.handled(900);
        return true;
    }
    if (graphicsState().plotState.OverlayColourIndex == 0) PLOTS();
    int st = 1;
    SEEPAG(name, st, commandState().processor.CommandWord);
    c.handled(1000);
    return true;
}

// "ESTD", "EAVG", "EVAR": the ensemble loop of the command line reads them;
// here they are passed over.
bool passOverEnsembleWord(FlgsetCall& c) {
    c.handled(1000);
    return true;
}

// The picture and page words, in their order.
bool pictureOrPageWord(FlgsetCall& c) {
    if (savePictureWord(c)) return true;
    if (c.first.isOneOf({"SAVE", "SAVM"}) && (c.n == 1 || c.n == 2)) return savePageWord(c);
    if (c.current.isOneOf({"SAVE", "SAVM"})) {
        c.handled(900);
        return true;
    }
    if (c.current.isOneOf({"ENDS", "ENDM"})) return endPageWord(c);
    if (c.delimAt(c.n) == ';') return replayPageWord(c);
    return false;
}

// Waits: a digit 1-9 and "SEC", or two digits 1-9 and "SC" or "SE".
bool waitWord(FlgsetCall& c) {
    if (c.c[1] == 'S')
        TWAIT(c.d[0]);
    else
        TWAIT(10 * c.d[0] + c.d[1]);
    c.handled(1000);
    return true;
}

// The parcel of the parcel grids and the virtual-temperature correction.
bool parcelWord(FlgsetCall& c) {
    auto& ps = thermoState().parcelSettings;
    const Word w = c.current;
    if (w == Word("VTMP"))
        ps.VirtualTemperatureCorrection = -1;
    else if (w == Word("MUSI"))
        ps.ParcelChoice = 0;
    else if (w == Word("SBSI"))
        ps.ParcelChoice = 1;
    else if (w == Word("MLSI"))
        ps.ParcelChoice = 2;
    else if (w == Word("USSI"))
        ps.ParcelChoice = 3;
    else
        return false;
    c.handled(1000);
    return true;
}

// Two digits a, b and "KM": the shear layer from 1000 a to 1000 b metres (a
// second digit 0 makes the top 500 m).
bool shearLayerWord(FlgsetCall& c) {
    if (!c.isDigit(0) || !c.isDigit(1)) return false;
    auto& sh = thermoState().shearSettings;
    sh.ShearLayerDepths = {1000 * c.d[0], c.d[1] == 0 ? 500 : 1000 * c.d[1]};
    sh.ShearLayerFlag = 1;
    c.handled(1000);
    return true;
}

}  // namespace

// The section level and hour lists: "XLVL" and "THRS" with a list word read
// USER\<word>.LVL or .HRS and make it the source of the next section's
// levels or hours; "ULVL" and "UTIM" go back to the preset lists. A list
// word that is no name of one to four letters or digits is refused and no
// file is opened.
bool sectionListWord(FlgsetCall& c) {
    auto& s = sectionsState();
    const Word f = c.first;
    c.handled(999);
    if (f == Word("ULVL")) {
        s.SectionLevelChoice = kLevelsPreset;
        return true;
    }
    if (f == Word("UTIM")) {
        s.SectionHourChoice = kHoursPreset;
        return true;
    }
    const bool levels = f == Word("XLVL");
    const Word typed = c.wordAt(2);
    if (!sections::isListWord(typed)) {
        const std::string text =
            f.str() + ": \"" + core::trimRight(typed.str()) + "\" IS NO LIST NAME - 1 TO 4 LETTERS OR DIGITS";
        core::logLine(text);
        WTQAVMSG(core::fmtA(text, 78), " ", 0, 0);
        return true;
    }
    const Word w = sections::listWord(typed);
    const std::string path = sections::listFileName(w, levels ? "LVL" : "HRS");
    core::logLine(" " + f.str() + " RESET FILE=" + path);
    bool read = false;
    if (levels) {
        std::vector<Word> codes;
        read = sections::userLevels(path, codes);
        if (read) griddataState().sectionLevelList.levels = codes;
        s.LevelListWord = w;
        s.UserLevelListPath = path;
        s.SectionLevelChoice = kLevelsUser;
    } else {
        std::vector<int16_t> hours;
        int increment = 1;
        read = sections::userHours(path, hours, increment);
        if (read) {
            auto& list = griddataState().forecastHourList;
            list.hours = hours;
            list.increment = int16_t(increment);
        }
        s.HourListWord = w;
        s.UserHourListPath = path;
        s.SectionHourChoice = kHoursUser;
    }
    if (!read) WTQAVLN(1, RDERR("FLGSET", path, 1));
    return true;
}

// "TINC": the hour increment, outside the section modes.
bool hourIncrementWord(FlgsetCall& c) {
    const auto& sd = mapsState().sectionAndDisplayState;
    c.handled(999);
    if (sd.CrossSectionMode != 1 || sd.TimeSectionMode != 1) return true;
    std::string digits;
    for (char ch : c.wordAt(2).str())
        if (ch != ' ') digits.push_back(ch);
    const bool sign = !digits.empty() && (digits[0] == '-' || digits[0] == '+');
    if (digits.size() <= (sign ? 1u : 0u)) return true;
    for (size_t k = sign ? 1 : 0; k < digits.size(); ++k)
        if (digits[k] < '0' || digits[k] > '9') return true;
    griddataState().forecastHourList.increment = int16_t(std::stoi(digits));
    return true;
}

bool command::areaPageListWord(FlgsetCall& c, int step) {
    switch (step) {
        case 8:
            return hourIncrementWord(c);
        case 13:
            return sectionListWord(c);
        case 1:
            return passOverEnsembleWord(c);
        case 11:
            return parcelWord(c);
        case 12:
            return shearLayerWord(c);
        case 14:
            // The call's own flags, and the requests that wait for the next
            // section set-up, which clears them.
            if (c.current == Word("ALVL")) {
                commandState().settingWords.AllLevelsFlag = -1;
                sectionsState().AllLevelsRequest = true;
            }
            if (c.current == Word("ATIM")) {
                commandState().settingWords.AllHoursFlag = -1;
                sectionsState().AllHoursRequest = true;
            }
            c.handled(1000);
            return true;
        case 2:
        case 3:
        case 4:
            return planAreaWord(c);
        case 5:
            return gridDefinitionWord(c);
        case 10:
            return stationExtentWord(c);
        case 17:
            return waitWord(c);
        case 19:
            return pictureOrPageWord(c);
        case 24:
            if (c.current != Word("REST")) return false;
            c.handled(900);
            return true;
        default:
            return false;
    }
}

}  // namespace kest
