// The setting words of the plan area ("AREA", "ASTN", "NS??", "DCMP"),
// pictures and pages ("SAVS", "SAVE", "SAVM", "ENDS", "ENDM", the ";"
// replay, "REST"), section list files ("XLVL", "ULVL", "THRS", "UTIM",
// "TINC"), waits ("5SEC", "15SC"), all levels and hours ("ALVL", "ATIM") and
// the diagnostic choices ("VTMP", "MUSI", "SBSI", "MLSI", "USSI", the "KM"
// shear layer, "PMSV", and the ensemble words "ESTD", "EAVG", "EVAR").
//
// Of these the plan-area words, the picture word "SAVS", the diagnostic
// choices and the ensemble words are in the program yet: at every other
// dispatch step that names them (the step number says which) the word is
// declined and the later steps try it.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "command/interfaces.h"
#include "command/setting_words_internal.h"
#include "command/state.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "maps/standard_grids.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "observations/station_lookup.h"
#include "output/pictures.h"
#include "planview/state.h"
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
    return fmtA(text, 90);
}

// The plan area: "AREA" latitude longitude extent, "ASTN" station [extent],
// or "AREA" behind another word. A failed area is set as 99, 99, 99, which
// makes the plan area ask for one.
bool planAreaWord(FlgsetCall& c) {
    float lat = 99.0f, lon = 99.0f, extent = 99.0f;
    bool ok = false;
    if (c.first == Word("AREA")) {
        std::string text = wordsWithDelimiters(c, 2, 5);
        std::array<float, 3> v{99.0f, 99.0f, 99.0f};
        if (IN2RL(text, 3, v.data()) == '0') {
            lat = v[0];
            lon = v[1];
            extent = v[2];
            ok = true;
        }
    } else if (c.first == Word("ASTN")) {
        if (!c.wordAt(2).isBlank()) {
            const std::string extentText =
                (c.wordAt(3).isBlank() ? commandState().settingWords.StationAreaExtent : c.wordAt(3).str()) +
                "  ";
            char err = '1';
            float e = 0.0f;
            DEG2RL(-6, extentText, ' ', 1, e, err);
            if (err == '0') {
                int32_t notFound = 1;
                float slat = 0.0f, slon = 0.0f;
                STLTLN(c.wordAt(2), slat, slon, notFound);
                if (notFound == 0) {
                    lat = slat;
                    lon = slon;
                    extent = e;
                    ok = true;
                }
            }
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
    gridFiles().setUpPlanArea(lat, lon, extent);
    refresh = 0;
    c.handled(c.first.isOneOf({"AREA", "ASTN"}) ? 999 : 900);
    return true;
}

// "NS" and two digits: the extent of the next "ASTN" areas.
bool stationExtentWord(FlgsetCall& c) {
    commandState().settingWords.StationAreaExtent = std::string("  ") + c.fc[2] + c.fc[3];
    c.handled(999);
    return true;
}

// "DCMP": a grid definition, by grid number or as three reals, an integer
// and a word. Nothing else reads it; the map background is drawn afresh.
bool gridDefinitionWord(FlgsetCall& c) {
    std::string text = wordsWithDelimiters(c, 2, 6);
    const std::string used = trimRight(text);
    if (used.size() <= 12) {
        std::array<int32_t, 100> gds{};
        int32_t err = 0;
        int grid = 0;
        size_t k = used.find_first_of("0123456789");
        if (k != std::string::npos) grid = std::stoi(used.substr(k, std::min<size_t>(9, used.size() - k)));
        W3FI71(grid, gds, err);
        logLine("DCMP: GRID " + std::to_string(grid) + (err == 0 ? " DEFINED" : " NOT IN THE GRID TABLE"));
    } else {
        logLine("DCMP: GRID DEFINITION " + used);
    }
    mapsState().MapBackgroundRefreshFlag = -1;
    c.handled(999);
    return true;
}

// Saving the screen as a picture: the name is the rest of the set (word 2
// on, with the delimiters between), or asked for when word 2 is blank; the
// whole set is blanked so that nothing is drawn after the picture is saved.
// A picture that is not written fails the set, naming the file.
bool savePictureWord(FlgsetCall& c) {
    if (c.first != Word("SAVS")) return false;
    std::string name;
    if (!c.wordAt(2).isBlank()) {
        for (int k = 1; k <= 15; ++k) {
            name += c.delimAt(k);
            name += c.wordAt(k + 1).str();
        }
    } else {
        WTQAVMSG(" --Input file name or [Enter]                 to quit after command:          ", "SAVE-->>",
                 1, 0);
        int st = 0;
        name = GETCOMMAND(st);
    }
    std::filesystem::path file;
    if (SAVEBMP(name, &file) != 0) {
        logLine("SAVS: PICTURE NOT WRITTEN: " + file.string());
        WTQAVLN(0, " PICTURE NOT WRITTEN: " + file.filename().string());
        c.handled(900);
        return true;
    }
    for (size_t k = 0; k < c.words.size() && k < 15; ++k) c.words[k] = Word();
    for (size_t k = 0; k < c.delims.size() && k < 15; ++k) c.delims[k] = ' ';
    c.handled(999);
    return true;
}

// "ESTD", "EAVG", "EVAR": the ensemble loop of the command line reads them;
// here they are passed over.
bool ensembleWord(FlgsetCall& c) {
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

bool areaPageListWord(FlgsetCall& c, int step) {
    switch (step) {
        case 1:
            return ensembleWord(c);
        case 11:
            return parcelWord(c);
        case 12:
            return shearLayerWord(c);
        case 14:
            if (c.current != Word("PMSV")) return false;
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
        case 19:
            return savePictureWord(c);
        default:
            return false;
    }
}

}  // namespace kest
