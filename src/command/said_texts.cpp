#include "command/said_texts.h"

#include "core/textio.h"

namespace kest {
namespace {

using K = command::SaidKind;
constexpr K E = K::Error;
constexpr K N = K::Notice;

// Every text said that may report a problem. An error: what was asked was
// not done (or not done whole), and the set that said it fails. A notice:
// the work went on as asked; the user is told something about it.
const std::vector<command::SaidTextEntry> kTable = {
    // The message file.
    {"ERROR OPENING WORK FILE: *", E},
    {"ERROR READING WORK FILE: *", E},
    {"DUPLICATE KEY, ENTER ANOTHER: *", N},  // asks again
    {"DATE NOT AVAILABLE*", N},               // the label goes without it
    {"DATES BEFORE 1901 CANNOT BE SHOWN: *", N},
    {"FLIGHT LEVEL NOT AVAILABLE FOR THIS LEVEL*", N},
    {"LABEL REQUESTS NOT SHOWN*", N},
    {"UNREADABLE TEXT: *", N},
    {"MESSAGE TEXT DOES NOT SPLIT INTO ITS FIELDS - STATUS *", E},
    {"Message file /DATA/MESSAGES.FTN is in error*", E},
    {"SAVLVTM READ/OPEN ERROR*", E},

    // Opening a grid file.
    // The grid is looked up in the second table: the file opens.
    {"GRID TYPE IS NOT LISTED IN MAPTYPE.DAT, LOOKING IN GRID.DAT", N},
    {"GRID TYPE IS NOT LISTED IN GRID.DAT OR MAPTYPE.DAT", E},
    {"GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: *", E},
    {"ERROR OPENING FORECAST FILE*", E},
    {"ERROR READING FORECAST FILE*", E},
    {"ERROR OPENING GRID FILE: *", E},
    {"ERROR OPENING GRID DATA FILE", E},
    {"ERROR READING GRID FILE DIRECTORY: *", E},
    {"ERROR READING GRID FILE: *", E},
    {"ERROR WRITING INVENTORY CACHE *: *", E},
    {"ERROR OPENING INVENTORY CACHE GRIDRCTY.DAT", E},
    {"ERROR CREATING FIELD INVENTORY", E},
    {"ERROR - FILE NOT FOUND - LIMIT 99", E},
    {"MAX DIRECTORY SIZE EXCEEDED >>*", E},
    {"USER ATTEMPTED TO OPEN A FILE THAT WAS MISSING INTERNAL LAT/LON VALUES", E},
    {"Unable to open grid file *", E},
    {"* names no file to open.", E},
    {"ENSEMBLE MEMBER * NOT REOPENED: *", E},
    {"ENSEMBLE REFUSED: *", E},

    // Maps. A map file that is not there leaves the picture without its
    // outlines: the chart is drawn all the same.
    {"ERROR - MAPFILE NOT FOUND*", N},
    {"MAP FILE * IS DAMAGED*", E},
    {"MAP BACKGROUND NOT CHANGED: *", E},
    {"AREA NOT KEPT FOR THE NEXT START: *", E},
    {"ERROR OPEN * MAP BACKGROUND NOT CHANGED", E},
    {"ERROR OPEN *", N},  // asks for another name

    // Settings and tables.
    {"UNABLE TO OPEN STREAMLN.DAT USING DEFAULT SETTINGS", N},
    {"* LINE(S) OF USER\\KESTCFG.DAT NOT USED, DEFAULTS TAKEN*", N},
    {"USER\\KESTLBL.USR cannot be read: *", N},  // labels without the user text
    {"Unable to open KESTCFG.DAT file", E},
    {"Unable to open KESTCONTFILLDEF.DAT file", E},
    {"Unable to read INITGRID.SPC file*", E},
    {"Unable to read * The Properties dialog is not opened.", E},
    {"Unable to write *. The file was left as it was.", E},
    {"The directory * is longer than the *", E},
    {"The data directories lie in the installation folder *", E},
    {"The streamline value *", E},
    {"* holds * lines of the *", E},
    {"The lookup table * cannot be read.", E},
    {"The macro MACROS\\0000.CMD cannot be written.", E},
    {"The command list * cannot be read or holds no commands.", E},
    {"The listing work file TEMP.DAT cannot be written.", E},
    {"ERROR - CONTOUR CONFIGURATION FILE NOT FOUND", E},
    {"ERROR - CONTOUR CONFIGURATION FILE * UNREADABLE: *", E},

    // The dialogs ask again after these.
    {"* is no list name: use 1 to 4 letters or digits.", N},
    {"Level kind * is not one of U, A, I, H or X.", N},
    {"Time kind * is not one of U, A or X.", N},
    {"Choose a display * first.", N},
    {"Center Latitude: the hemisphere letter must be N or S.", N},
    {"Center Longitude: the hemisphere letter must be W or E.", N},

    // Programs started.
    {"* WAS NOT STARTED: *", E},
    {"INVALID DOWNLOAD REQUEST CODE", E},
    {"ERROR RETURN FROM SYSTEM IER=*", E},
    {"No Observation File to Open", E},
    {"No viewer could be started for *", E},
    {"The * is not installed: there is no file *", E},

    // Settings words: the setting taken is said with the word.
    {"CNUM *: THE CONTOURS TAKE 50 TO 200 LEVELS, * TAKEN", N},
    {"HOUR * IS NOT IN THE GRID FILE IN USE: ANOTHER OPEN FILE HOLDS IT", N},

    // Fields, sections and soundings.
    {"--- TOO FEW ARRAY FOR *", E},
    {"CAN NOT SWITCH TO CROSS MODE - CROSS SECTION NOT DEFINED", E},
    {"CAN NOT SWITCH TO TIME MODE - TIME SECTION NOT DEFINED", E},
    {"TIME SECTION MODE...UNABLE TO ANIMATE", E},
    {"UNABLE TO CALCULATE SHEAR PARAMETER ON ISENTROPIC LEVELS", E},
    {"* POTENTIAL VORTICITY ON *", E},
    {"* AFTER ITS OPERAND: THE OPERATOR GOES FIRST *", E},
    {"* HAS NO OPERAND: THE FIELD IT WORKS ON GOES AFTER IT *", E},
    {"* REFUSED: *", E},
    {"FIELD NOT DRAWN OVER A *: *", E},
    {"****ERROR OPENING CURRLEV.DSP", E},

    // Observations and fronts.
    {"NO OBSERVATION FILE *", E},
    {"FRONT BULLETIN * CANNOT BE READ", E},
    {"NO FRONTS OF THIS TIME IN FRONT BULLETIN *", E},

    // Pages, pictures and animations.
    {"PAGE * NOT FOUND: *", E},
    {"PAGE * IS DAMAGED: *", E},
    {"PAGE * NOT PRINTED: *", E},
    {"SCREEN NOT PRINTED: *", E},
    {"PICTURE * WRITTEN, FOLDER NOT SYNCED: A POWER CUT MAY TAKE IT", N},
    {"PLOT OUTPUT OPTION * IS UNKNOWN: *", E},
    {"ANIMATION FRAME * NOT SAVED: *", E},
};

// The text with its line breaks as blanks, runs of blanks as one, and no
// blanks at either end.
std::string oneBlank(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// "*" matches any run of characters (none too).
bool globMatch(std::string_view p, std::string_view t) {
    size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

const std::vector<command::SaidTextEntry>& command::saidTextTable() { return kTable; }

bool command::saidTextMatches(std::string_view entry, std::string_view text) {
    return globMatch(oneBlank(entry), oneBlank(text));
}

const command::SaidTextEntry* command::saidTextEntry(std::string_view text) {
    const std::string t = oneBlank(text);
    for (const auto& e : kTable)
        if (globMatch(oneBlank(e.text), t)) return &e;
    return nullptr;
}

command::SaidKind command::kindOfSaid(const core::SaidText& said) {
    if (const auto* e = saidTextEntry(said.text)) return e->kind;
    return said.as == core::SaidAs::Error ? SaidKind::Error : SaidKind::Notice;
}

std::optional<std::string> command::firstErrorSaidAfter(int count) { return core::firstErrorSaidFrom(count); }

const core::SaidKinds& command::saidKindsOfTheTable() {
    struct TableKinds final : core::SaidKinds {
        core::SaidAs kindOf(const core::SaidText& said) const override {
            return kindOfSaid(said) == SaidKind::Error ? core::SaidAs::Error : core::SaidAs::Notice;
        }
    };
    static const TableKinds kinds;
    return kinds;
}

}  // namespace kest
