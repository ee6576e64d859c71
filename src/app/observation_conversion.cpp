/*
 * Runs the "Convert Observation Data" dialog and, on OK, starts BRELLOK with arguments built from
 * it. propose gathers the starting values: a day and hours from the wall clock shifted by the
 * offset in FTPCMD.DAT, the stored observation grid number, and the observation file of the open
 * grid file. putProposal shows these values. In INGESTOBS's loop, Edit opens that file in a text
 * editor, Clear proposes again, and OK reads the controls through readRequest.
 * observationArguments then either refuses the request, which keeps the dialog open, or yields the
 * arguments. After the dialog closes, the grid number is stored only for an NWS grid.
 */
#include "app/observation_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/outside_programs.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "platform/dialogs.h"
#include "platform/program_start.h"
#include "platform/tabbed_dialog.h"
#include "platform/text_editor.h"
#include "settings/state.h"

namespace kest {
namespace {

// Ids of dialog 121's controls; button messages arrive with these ids.
enum : int {
    kDialog = 121,
    kDay = 1105,
    kSurface = 1119,
    kSurfaceHour = 1106,
    kUpperAir = 1120,
    kUpperAirHour = 1107,
    kNws = 1103,
    kWafs = 1104,
    kGridNumber = 1108,
    kOctants = 1110,
    kReanalyse = 1109,
    kFileName = 1568,
    kEdit = 1567,
    kOk = 1111,
    kCancel = 1112,
    kClear = 1121,
};

constexpr const char* kCaption = "Convert Observation Data";

// Zero-padded, with no cut: 7 gives "07", 123 gives "123".
std::string twoDigits(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

platform::TabbedDialogSpec dialogSpec() {
    using namespace platform;
    // minimum and maximum bound the spin fields; a shared group number joins the NWS and WAFS
    // radios.
    auto control = [](ControlKind kind, int id, std::string text, int row, int column, int lo = 0, int hi = 0,
                      int group = 0) {
        ControlSpec c = controlAt(kind, id, std::move(text), row, column);
        c.minimum = lo;
        c.maximum = hi;
        c.group = group;
        return c;
    };
    ControlSpec octants = control(ControlKind::TextField, kOctants, "", 2, 1);
    octants.maxLength = 8;
    ControlSpec file = control(ControlKind::TextField, kFileName, "", 0, 1);
    file.readOnly = true;
    ControlSpec fileLabel = control(ControlKind::Label, 0, "Observation File", 0, 0);
    BoxSpec time{"Observation Time",
                 true,
                 0,
                 0,
                 1,
                 1,
                 {control(ControlKind::Label, 0, "Day of the Month of Observation", 0, 0),
                  control(ControlKind::IntegerSpin, kDay, "", 0, 1, 1, 31),
                  control(ControlKind::CheckBox, kSurface, "Surface", 1, 0),
                  control(ControlKind::Label, 0, "Hour of Surface Observation", 2, 0),
                  control(ControlKind::IntegerSpin, kSurfaceHour, "", 2, 1, 0, 23),
                  control(ControlKind::CheckBox, kUpperAir, "Upper-Air", 3, 0),
                  control(ControlKind::Label, 0, "Hour of Upper-Air Observation", 4, 0),
                  control(ControlKind::IntegerSpin, kUpperAirHour, "", 4, 1, 0, 23)}};
    BoxSpec grid{"Grid",
                 true,
                 1,
                 0,
                 1,
                 1,
                 {control(ControlKind::Radio, kNws, "NWS Grid ID", 0, 0, 0, 0, 1),
                  control(ControlKind::IntegerSpin, kGridNumber, "", 0, 1, 1, 255),
                  control(ControlKind::Radio, kWafs, "WAFS Grid ID", 1, 0, 0, 0, 1),
                  control(ControlKind::Label, 0, "Octants ordered Left-Right, Bottom-Top", 2, 0), octants}};
    BoxSpec edit{
        "Observation Data",
        true,
        2,
        0,
        1,
        1,
        {control(ControlKind::CheckBox, kReanalyse, "Reanalyse Edited Observation Data", 1, 0, 0, 0, 0),
         fileLabel, file, control(ControlKind::Button, kEdit, "Edit", 0, 2),
         control(ControlKind::Button, kClear, "Clear", 1, 2)}};
    TabbedDialogSpec spec;
    spec.id = kDialog;
    spec.caption = kCaption;
    spec.okId = kOk;
    spec.cancelId = kCancel;
    spec.pages.push_back({0, kCaption, {time, grid, edit}});
    return spec;
}

// The observation file of the open grid file, when it has one.
std::string observationFile() {
    const auto& flags = griddataState().flags;
    // Only an odd ProfileSourceMode has an observation file; for example, 3 has one and 2 has
    // none.
    if (flags.ProfileSourceMode % 2 == 0) return {};
    // Removes the folder and everything from the first '.', so "D:\GRIDS\ABC.QAV" gives "ABC".
    std::string name = core::trimRight(griddataState().currentGridFile.name);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return {};
    // The folder setting is blank-padded to its field's width.
    std::string path = core::trimRight(settingsState().settingsStore.GridDataDirectory) + "OBS\\" + name + ".DAT";
    // Paths longer than 100 characters lose their tail.
    if (path.size() > 100) path.resize(100);
    return path;
}

// The dialog's starting values. They are kept so that Edit knows the file and Clear can replace
// them all.
struct Proposal {
    app::ObservationProposal time;
    int gridNumber = 0;
    std::string file;  // empty: none
};

Proposal propose() {
    Proposal p;
    p.gridNumber = settingsState().settingsStore.ObsGridId;
    // Read again on each call, so Clear uses the current clock, offset and grid file.
    p.time = app::proposeObservationTime(platform::wallClock(), app::readHourOffset());
    p.file = observationFile();
    if (!p.file.empty()) core::logLine("STATIONWX: = " + p.file);
    return p;
}

void putProposal(platform::TabbedDialog& d, const Proposal& p) {
    d.putInteger(kDay, p.time.day);
    d.putInteger(kSurfaceHour, p.time.surfaceHour);
    d.putInteger(kUpperAirHour, p.time.upperAirHour);
    // Kept within the spin range, so a stored 0 shows as 1.
    d.putInteger(kGridNumber, std::clamp(p.gridNumber, 1, 255));
    d.putText(kOctants, "");  // empty, so that the 8 letters can be typed
    std::string shown = "N/A";
    if (!p.file.empty()) {
        const size_t slash = p.file.find_last_of("\\/");
        shown = slash == std::string::npos ? p.file : p.file.substr(slash + 1);
    }
    d.putText(kFileName, shown);
    // Every check box and both radios start cleared. The user must pick a grid again each time, or
    // OK is refused.
    for (int id : {kNws, kWafs, kReanalyse, kSurface, kUpperAir}) d.putChecked(id, false);
}

app::ObservationRequest readRequest(platform::TabbedDialog& d) {
    app::ObservationRequest r;
    r.day = d.getInteger(kDay);
    r.surface = d.getChecked(kSurface);
    r.surfaceHour = d.getInteger(kSurfaceHour);
    r.upperAir = d.getChecked(kUpperAir);
    r.upperAirHour = d.getInteger(kUpperAirHour);
    r.nwsGrid = d.getChecked(kNws);
    r.wafsGrid = d.getChecked(kWafs);
    r.gridNumber = d.getInteger(kGridNumber);
    // The octant text is passed as typed; observationArguments checks it.
    r.octants = d.getText(kOctants);
    r.reanalyse = d.getChecked(kReanalyse);
    return r;
}

}  // namespace

namespace app {

// Gregorian leap rule: 2000 has 29 February days and 1900 has 28. A month outside 1 to 12 gives
// 31.
int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

ObservationProposal proposeObservationTime(const platform::ClockTime& now, int hourOffset) {
    int year = now.year, month = now.month, day = now.day;
    int hour = now.hour + hourOffset;
    // Moves one day per 24 hours and rolls the month and year over. For example, 31 December at 22
    // with offset +3 gives hour 1 on 1 January of the next year.
    while (hour > 23) {
        hour -= 24;
        if (++day > daysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // Going backwards, the day becomes the last day of the previous month. For example, 1 January
    // at 01 with offset -3 gives hour 22 on 31 December of the previous year.
    while (hour < 0) {
        hour += 24;
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            day = daysInMonth(year, month);
        }
    }
    // The third value is 12 when the shifted hour is 12 or later, and 0 otherwise; hour 13 gives
    // 12, hour 11 gives 0.
    return {day, hour, hour > 11 ? 12 : 0};
}

int readHourOffset() {
    const auto path = core::mapPath("FTPCMD.DAT");
    std::ifstream in(path);
    // A missing FTPCMD.DAT is created empty and the offset is 0.
    if (!in) {
        std::ofstream make(path);
        return 0;
    }
    std::string first, second;
    std::getline(in, first);
    // The offset is the leading integer of the second line, e.g. "-5 hours" gives -5. A missing
    // second line or a non-number gives 0.
    if (!std::getline(in, second)) return 0;
    std::istringstream s(second);
    int offset = 0;
    if (!(s >> offset)) return 0;
    return offset;
}

ObservationArguments observationArguments(const ObservationRequest& r) {
    ObservationArguments out;
    if (!r.nwsGrid && !r.wafsGrid) {
        out.refusal = "CHOOSE AN NWS GRID OR WAFS OCTANTS";
        return out;
    }
    std::string letters;
    if (r.wafsGrid) {
        // Only trailing blanks are trimmed, so " IJ" is refused. Lowercase is accepted: "ijk"
        // becomes "IJK".
        for (char c : core::trimRight(r.octants))
            letters += char(std::toupper(static_cast<unsigned char>(c)));
        bool good = !letters.empty() && letters.size() <= 8;
        for (size_t i = 0; good && i < letters.size(); ++i)
            good = letters[i] >= 'I' && letters[i] <= 'P' && letters.find(letters[i]) == i;
        if (!good) {
            out.refusal = "OCTANT LETTERS MUST BE I TO P, EACH ONCE";
            return out;
        }
    }
    // The arguments are in the order D, S, U, N or W, R. For example, day 5 with surface hour 12
    // and NWS grid 3 gives "D05", "S12", "N003".
    out.args.push_back("D" + twoDigits(r.day));
    if (r.surface) out.args.push_back("S" + twoDigits(r.surfaceHour));
    if (r.upperAir) out.args.push_back("U" + twoDigits(r.upperAirHour));
    // NWS takes precedence: when both flags are set, the octants are still checked but "N" is
    // sent.
    if (r.nwsGrid) {
        char b[16];
        std::snprintf(b, sizeof b, "N%03d", r.gridNumber);
        out.args.push_back(b);
    } else {
        out.args.push_back("W" + letters);
    }
    if (r.reanalyse) out.args.push_back("R");
    return out;
}

}  // namespace app

void INGESTOBS() {
    if (core::tracing()) core::logLine("INGESTOBS start");
    Proposal p = propose();
    auto dialog = platform::dialogPlatform().openTabbedDialog(dialogSpec());
    // If the dialog cannot be opened, nothing is shown and nothing runs.
    if (dialog) {
        putProposal(*dialog, p);
        for (;;) {
            const platform::DialogMessage m = dialog->waitMessage();
            // Only button presses matter; every other message is ignored.
            if (m.type != platform::DialogMessage::Type::Button) continue;
            if (m.id == kCancel) break;
            if (m.id == kEdit) {
                if (p.file.empty())
                    platform::messageBox(platform::MessageKind::Error, "File Error",
                                         "No Observation File to Open");
                else
                    platform::editTextFile("KESTOVARN Observation Data Editor", core::mapPath(p.file));
            } else if (m.id == kClear) {
                // Resets every control to a fresh proposal, discarding the user's edits.
                p = propose();
                putProposal(*dialog, p);
            } else if (m.id == kOk) {
                const app::ObservationRequest request = readRequest(*dialog);
                const app::ObservationArguments args = app::observationArguments(request);
                // A refusal is logged and shown, and the dialog stays open for correction.
                if (!args.refusal.empty()) {
                    core::logLine("INGESTOBS: " + args.refusal);
                    platform::messageBox(platform::MessageKind::Error, kCaption, args.refusal);
                    continue;
                }
                // Closed and released before BRELLOK runs, so the close after the loop skips it.
                dialog->close();
                dialog.reset();
                // The grid number is stored only for an accepted NWS choice.
                if (request.nwsGrid) settingsState().settingsStore.ObsGridId = request.gridNumber;
                // runMenuProgram's result holds error text when BRELLOK was not started. The error
                // is reported and the dialog is not reopened.
                if (const auto error = app::runMenuProgram("BRELLOK", args.args)) {
                    core::logLine("INGESTOBS: BRELLOK ERROR = " + *error);
                    platform::messageBox(platform::MessageKind::Error, "BRELLOK",
                                         "BRELLOK WAS NOT STARTED: " + *error);
                }
                break;
            }
        }
        // Reached with an open dialog only after Cancel.
        if (dialog) dialog->close();
    }
    if (core::tracing()) core::logLine("INGESTOBS end");
}

}  // namespace kest
