/*
 * Runs the Plan Area Setup dialog and turns its OK into a macro file. The dialog opens with the
 * current plan area, held as a PlanFields value. Lookup, Station ID and Map Select each close the
 * dialog and run another picker. The loop then opens the dialog again from the kept values when it
 * is gone. OK reads the fields back, signs the coordinates by their letters, writes
 * MACROS\0000.CMD through planAreaMacro and points the command line at it.
 */
#include "app/plan_area_dialog.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "app/lookup_dialog.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/grid_to_plot.h"
#include "maps/map_select.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "observations/station_lookup.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace app {
namespace {

using namespace platform;

// The values the dialog keeps while it runs.
struct PlanFields {
    // Kept unsigned, with the sign carried by the letter, so 30 S is latitude 30 with 'S'. These
    // values refill the fields each time the dialog is opened again.
    double latitude = 0.0, longitude = 0.0, distance = 0.0;  // magnitudes
    char latitudeLetter = 'N', longitudeLetter = 'W';
};

// One page with two boxes: the three real fields, each with its one-letter hemisphere field in
// column 2 and its label in column 0, and below them a row of four buttons.
TabbedDialogSpec planAreaSpec() {
    auto real = [](int id, int row, double high) {
        ControlSpec c = controlAt(ControlKind::RealField, id, "", row, 1);
        c.realMaximum = high;
        return c;
    };
    auto letter = [](int id, int row) {
        ControlSpec c = controlAt(ControlKind::TextField, id, "", row, 2);
        c.maxLength = 1;
        return c;
    };
    auto label = [](const char* text, int row) { return controlAt(ControlKind::Label, 0, text, row, 0); };
    auto button = [](int id, const char* text, int column) {
        return controlAt(ControlKind::Button, id, text, 0, column);
    };
    TabbedDialogSpec spec;
    spec.id = kPlanAreaDialog;
    spec.caption = "Plan Area Setup";
    spec.okId = kPlanOk;
    spec.cancelId = kPlanCancel;
    BoxSpec fields{"Plan Area", true, 0, 0, 1, 1, {}};
    fields.controls = {label("Center Latitude", 0),
                       real(kPlanLatitude, 0, 90.0),
                       letter(kPlanLatitudeLetter, 0),
                       label("Center Longitude", 1),
                       real(kPlanLongitude, 1, 180.0),
                       letter(kPlanLongitudeLetter, 1),
                       label("North-South display distance (degrees):", 2),
                       // The area of a whole-globe grid spans more than 180
                       // degrees (the sample's 236): OK must not cut it.
                       real(kPlanDistance, 2, 360.0)};
    BoxSpec buttons{"", false, 1, 0, 1, 1, {}};
    buttons.controls = {button(kPlanFullGrid, "Full Grid", 0), button(kPlanLookup, "Lookup", 1),
                        button(kPlanStation, "Station ID", 2), button(kPlanMapSelect, "Map Select", 3)};
    spec.pages.push_back({0, "Plan Area Setup", {fields, buttons}});
    return spec;
}

// A null dialog, one the platform could not open, is handed back unfilled so the caller can end
// with 999.
std::unique_ptr<TabbedDialog> openWith(const TabbedDialogSpec& spec, const PlanFields& f) {
    auto d = dialogPlatform().openTabbedDialog(spec);
    if (!d) return d;
    d->putReal(kPlanLatitude, f.latitude);
    d->putReal(kPlanLongitude, f.longitude);
    d->putReal(kPlanDistance, f.distance);
    d->putText(kPlanLatitudeLetter, std::string(1, f.latitudeLetter));
    d->putText(kPlanLongitudeLetter, std::string(1, f.longitudeLetter));
    return d;
}

// RL2DEG gives the hemisphere letter of each signed value, and fabs keeps the magnitude. The
// longitude letter comes from a copy that LONGLIM has adjusted. The distance is BLOWUP unchanged.
PlanFields fromPlanArea() {
    const auto& a = mapsState().planArea;
    PlanFields f;
    std::string text;
    RL2DEG(a.FLAT, 5, 1, text, f.latitudeLetter);
    f.latitude = std::fabs(a.FLAT);
    float lon = a.FLON;
    LONGLIM(a.FLON, lon);
    RL2DEG(lon, 6, 1, text, f.longitudeLetter);
    f.longitude = std::fabs(lon);
    f.distance = a.BLOWUP;
    return f;
}

// A real from the first `width` characters of a table or station text.
double leading(const std::string& text, int width) {
    // Text that is missing or cannot be read counts as 0. Text shorter than width is read whole.
    return core::readF(text.substr(0, std::min(text.size(), size_t(width))), 1, width).value_or(0.0);
}

// Blank for empty text, otherwise the first character in upper case, so 'n' counts as 'N'.
char firstUpper(const std::string& text) {
    return text.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(text[0])));
}

// One signed coordinate from the dialog: 2 decimals in `width` characters,
// negative for the second letter; nullopt for any other letter.
std::optional<float> signedValue(double magnitude, char letter, int width) {
    float v = 0.0f;
    char err = '0';
    // The magnitude is written into width characters with 2 decimals and read back by DEG2RL with
    // the letter. For example, 12.5 with 'S' and width 5 gives "12.50" and then -12.5.
    DEG2RL(int16_t(width), core::fmtF(magnitude, width, 2), letter, 1, v, err);
    if (err == '1') return std::nullopt;
    return v;
}

bool writeMacro(const std::string& text) {
    // A failure to make the directories is ignored here and shows up as a failed write.
    const auto path = core::mapPath("MACROS\\0000.CMD");
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return core::writeFileAtomic(path, text);
}

}  // namespace

// Each value goes out with 2 decimals, in fields of 6, 7 and 6 characters. AREA and EMAP sit
// inside one LOOP ... ENDL.
std::string planAreaMacro(float latitude, float longitude, float distance) {
    return "LOOP\nAREA " + core::fmtF(latitude, 6, 2) + " " + core::fmtF(longitude, 7, 2) + " " +
           core::fmtF(distance, 6, 2) + "\nEMAP\nENDL\n";
}

}  // namespace app

int MENUDISPLAYPLANENTRY(std::string& commandLine) {
    using namespace platform;
    using namespace app;
    const core::TraceScope trace("MenuDisplayPlanEntry (MDPE)");
    const TabbedDialogSpec spec = planAreaSpec();
    PlanFields kept = fromPlanArea();
    auto dialog = openWith(spec, kept);
    if (!dialog) return 999;
    // Closes and drops the dialog before another picker runs. The next pass of the loop opens it
    // again from kept.
    auto reopen = [&] {
        dialog->close();
        dialog.reset();
    };
    for (;;) {
        if (!dialog) {
            dialog = openWith(spec, kept);
            if (!dialog) return 999;
        }
        const DialogMessage m = dialog->waitMessage();
        // Only button presses are acted on. Field edits are left in the dialog until OK reads
        // them.
        if (m.type != DialogMessage::Type::Button) continue;
        switch (m.id) {
            case kPlanFullGrid:
                // Zeros the centre and the distance, both in kept and in the fields. The
                // hemisphere letters stay.
                kept.latitude = kept.longitude = kept.distance = 0.0;
                dialog->putReal(kPlanLatitude, 0.0);
                dialog->putReal(kPlanLongitude, 0.0);
                dialog->putReal(kPlanDistance, 0.0);
                break;
            case kPlanLookup: {
                reopen();
                std::vector<std::string> entries(5, std::string(72, ' '));
                // -999 means no table entry was chosen, and kept stays as it was. Otherwise the
                // five entries are latitude, its letter, longitude, its letter and distance.
                if (MENUDISPLAYLOOKTABLE(1, entries) != -999) {
                    kept.latitude = leading(entries[0], 5);
                    kept.latitudeLetter = firstUpper(entries[1]);
                    kept.longitude = leading(entries[2], 6);
                    kept.longitudeLetter = firstUpper(entries[3]);
                    kept.distance = leading(entries[4], 6);
                }
                break;
            }
            case kPlanStation: {
                reopen();
                const std::string id =
                    core::upper(core::trim(askText("Station ID", "Station identifier:", "")));
                // An empty or blank identifier leaves kept unchanged. The dialog opens again on
                // the next pass.
                if (id.empty()) break;
                float lat = 0.0f, lon = 0.0f;
                int32_t status = 1;
                // The identifier goes in formatted to 4 characters. Status 0 means the station was
                // found: its position becomes the centre, with a distance of 10 degrees.
                STLTLN(Word(core::fmtA(id, 4)), lat, lon, status);
                if (status == 0) {
                    std::string text;
                    RL2DEG(lat, 5, 1, text, kept.latitudeLetter);
                    RL2DEG(lon, 6, 1, text, kept.longitudeLetter);
                    kept.latitude = std::fabs(lat);
                    kept.longitude = std::fabs(lon);
                    kept.distance = 10.0;
                }
                break;
            }
            case kPlanMapSelect: {
                reopen();
                MapSelectResult r;
                const int status = MAPSELECTPLAN(r);
                // Opened again at once, from kept, so that a picked area can go into the fields.
                // The pick is written to the fields only.
                dialog = openWith(spec, kept);
                if (!dialog) return 999;
                if (status == 0) {
                    dialog->putReal(kPlanLatitude, r.latitude);
                    dialog->putText(kPlanLatitudeLetter, std::string(1, r.latitudeLetter));
                    dialog->putReal(kPlanLongitude, r.longitude);
                    dialog->putText(kPlanLongitudeLetter, std::string(1, r.longitudeLetter));
                    dialog->putReal(kPlanDistance, r.distance);
                }
                break;
            }
            case kPlanCancel:
                dialog->close();
                return 999;
            case kPlanOk: {
                // Both letters are checked before the distance is read. A wrong letter gives a
                // warning, and the dialog stays open for another try.
                const char latLetter = firstUpper(dialog->getText(kPlanLatitudeLetter));
                const char lonLetter = firstUpper(dialog->getText(kPlanLongitudeLetter));
                const auto lat = signedValue(dialog->getReal(kPlanLatitude), latLetter, 5);
                if (!lat) {
                    messageBox(MessageKind::Warning, "Plan Area Setup",
                               "Center Latitude: the hemisphere letter must be N or S.");
                    break;
                }
                const auto lon = signedValue(dialog->getReal(kPlanLongitude), lonLetter, 6);
                if (!lon) {
                    messageBox(MessageKind::Warning, "Plan Area Setup",
                               "Center Longitude: the hemisphere letter must be W or E.");
                    break;
                }
                const float distance = float(dialog->getReal(kPlanDistance));
                // Closed before the write, so a failed write ends the dialog with 999 instead of
                // returning to it.
                dialog->close();
                if (!writeMacro(planAreaMacro(*lat, *lon, distance))) {
                    core::logLine("MENUDISPLAYPLANENTRY: MACROS\\0000.CMD CANNOT BE WRITTEN");
                    messageBox(MessageKind::Error, "Plan Area Setup",
                               "The macro MACROS\\0000.CMD cannot be written.");
                    return 999;
                }
                // The command line becomes "0000." in a field as long as the old command line,
                // with at least 90 characters.
                commandLine = core::fmtA("0000.", int(std::max<size_t>(commandLine.size(), 90)));
                return 0;
            }
            default:
                break;
        }
    }
}

}  // namespace kest
