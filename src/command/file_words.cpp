#include "command/file_words.h"
#include "maps/state.h"

#include <fstream>

#include "command/interfaces.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "language/word_registry.h"
#include "maps/world_map_file.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"
#include "platform/names.h"
#include "settings/state.h"

namespace kest {

namespace command {

int openWord(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny) {
    int status = CMDOPEN(gridStack, nx, ny);
    if (status == 9999 || status == 999) return status;
    if (status == 99) {
        // The file changed while a section is shown: draw the section again.
        set = CommandSet();
        const auto& modes = mapsState().sectionAndDisplayState;
        if (modes.TimeSectionMode > 1) {
            set.words[0] = Word("TIME");
            set.count = 1;
            return -1;
        }
        if (modes.CrossSectionMode > 1) {
            set.words[0] = Word("CROS");
            set.count = 1;
            return -1;
        }
    }
    return status;
}

int mapBackgroundWord(CommandSet& set, std::vector<float>&, int&, int&) {
    return chooseMapBackground(set) ? 0 : 11;
}

std::string mapBackgroundArgument(const CommandSet& set) {
    // The words after "BSMP" with the characters between them, as the line
    // lays them out (a name of five to eight characters runs on over the
    // delimiter into the next word); the delimiter that ends the set is no
    // part of the name.
    std::string text;
    for (int k = 1; k < set.count; ++k) {
        text += set.words[size_t(k)].str();
        const char d = set.delims[size_t(k)];
        if (k + 1 < set.count || (d != '&' && d != '/')) text += d;
    }
    return text;
}

namespace {
// Why a map file cannot be drawn whole (empty when it can): read through to
// its end mark.
std::string mapFileDamage(const std::string& file) {
    MapFileReader reader;
    if (!reader.open(file, MapFileForm::World)) return "IT CANNOT BE READ";
    std::vector<MapFilePoint> points;
    while (reader.nextRecord(points)) {
    }
    return reader.problem();
}
}  // namespace

}  // namespace command

int FINDIT(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny) {
    const auto handler = language::wordRegistry().fileWords.find(set.words[0]);
    return handler ? handler(set, gridStack, nx, ny) : -1;
}

int CMDOPEN(std::vector<float>& /*gridStack*/, int& nx, int& ny) {
    int status = command::gridFiles().open(true, nx, ny);
    if (status == -99 || (status >= 1 && status <= 9998)) return status;
    const auto& s = griddataState().initialSpecs;
    core::logLine(" LVL,BTM,TOP,IFHR,HR1,HR2,LYR?,TIM?=" + s.level.str() + "," + s.layerLevels[0].str() +
                  "," + s.layerLevels[1].str() + "," + core::fmtI(s.forecastHour, 4) + "," +
                  core::fmtI(s.hourPair[0], 4) + "," + core::fmtI(s.hourPair[1], 4) + "," +
                  core::fmtI(s.levelMode, 2) + "," + core::fmtI(s.hourMode, 2));
    if (status == 9999) return status;
    status = 0;
    WTSPECLN();
    if (!griddataState().openFileChoice.AutomaticModeFlag) status = command::gridFiles().listInventory();
    return status;
}

bool command::chooseMapBackground(const CommandSet& set) {
    std::string work;
    bool asked = false;
    // Nobody answered (an unattended run): nobody can give a name, the set
    // fails saying why, and the background stays as it was.
    bool unanswered = false;
    auto ask = [&] {
        WTQAVLN(1, " INPUT MAP BASE FILE NAME-- ");
        const auto reply = messages::commandReply();
        work = reply.value_or(std::string(80, ' '));
        core::logLine("String = " + work);
        unanswered = !reply;
        asked = true;
    };
    // The name written after the word in its own set, wherever the set
    // stands: typed, or on a line of a macro (whose lines are not in the
    // history).
    work = mapBackgroundArgument(set);
    if (core::trim(work).empty()) ask();
    for (;;) {
        if (core::trim(work).empty()) {
            if (unanswered) {
                messages::sayError(1, " MAP BACKGROUND NOT CHANGED: BSMP NEEDS A MAP NAME (BSMP WORLD)");
                return false;
            }
            if (asked) return true;  // a blank reply leaves the map as it was
            ask();
            continue;
        }
        // One map name: a second word would run into the file's name
        // ("DATA\USA WORL.MAP").
        if (const std::string given = core::trim(work); given.find(' ') != std::string::npos) {
            messages::sayError(1, " MAP BACKGROUND NOT CHANGED: BSMP TAKES ONE MAP NAME, NOT " + given +
                                      " (BSMP " + given.substr(0, given.find(' ')) + ")");
            return false;
        }
        const std::string name = core::trim(work).substr(0, 8);
        const std::string file = "DATA\\" + core::trimRight(name) + ".MAP";
        WTQAVLN(1, " ");
        TWAIT(-2);
        // The name must name a file of the DATA folder.
        bool opens = false;
        if (platform::isPlainName(name)) {
            std::ifstream in(core::mapPath(file));
            opens = bool(in);
        }
        if (opens) {
            // A damaged map is refused before it is taken: the background
            // stays the one the charts were drawn on.
            if (const std::string damage = mapFileDamage(file); !damage.empty()) {
                messages::sayError(1, " MAP BACKGROUND NOT CHANGED: MAP FILE " + file + " IS DAMAGED: " + damage);
                return false;
            }
            auto& sel = settingsState().settingsStore.mapFileSelection;
            sel.MapFileName = core::fmtA(file, 80);
            sel.MapName = core::fmtA(name, 8);
            core::logLine("BSMP: map background " + file);
            gridFiles().setUpPlanArea(999.0f, 999.0f, 999.0f);
            // The screen shows the new map: the chart drawn on the old one
            // is gone with it, and a picture saved next is of the new map.
            if (mapsState().sectionAndDisplayState.DisplayModeChar == 'M') planDisplay().map();
            return true;
        }
        messages::sayNotice(1, "ERROR OPEN " + file);
        ask();
        if (unanswered) {
            messages::sayError(1, " ERROR OPEN " + file + ": MAP BACKGROUND NOT CHANGED");
            return false;
        }
    }
}

}  // namespace kest
