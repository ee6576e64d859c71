/*
 * Runs the point dialog for soundings, hodographs, BUFKIT and trajectories, and turns its OK into
 * a one-line macro. A PointDialog works on appState().pointSetup by reference. That memory holds
 * the chosen display type, the trajectory direction and one remembered point for each of four
 * groups of types, filled from GDPNT.INF when the file can be read. The dialog shows the point
 * both as latitude/longitude with letters and as a grid column and row. Each field change is found
 * by comparing the fields with the snapshot shown_, and the other form is then filled in. OK
 * writes MACROS\0000.CMD and rewrites GDPNT.INF.
 */
#include "app/point_dialog.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/internal.h"
#include "app/lookup_dialog.h"
#include "app/state.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/grid_seam.h"
#include "maps/grid_to_plot.h"
#include "maps/map_select.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "observations/station_lookup.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"
#include "settings/graphics_parameters.h"

namespace kest {
namespace app {
namespace {

using namespace platform;

constexpr const char* kTitle = "Sounding/Hodograph/Bufkit/Trajectory Point Setup";
// Indexed by display type 1 to 6, with index 0 unused. Each word starts the macro line written on
// OK.
constexpr const char* kMacroWords[7] = {"", "SKEW", "STUV", "TEPH", "HODO", "BUFK", "TRAJ"};
constexpr const char* kChoiceLog[7] = {"",
                                       "MDCE: CHOOSE SKEW",
                                       "MDCE: CHOOSE STUVE",
                                       "MDCE: CHOOSE TEPHI",
                                       "MDCE: CHOOSE HODO",
                                       "MDCE: CHOOSE BUFKIT",
                                       "MDCE: CHOOSE TRAJECTORY"};

// One page: the six type radios in group 1, the point fields, the two direction radios in group 2,
// and a row of picker buttons. The grid spins take -99999 to 99999.
TabbedDialogSpec pointSpec() {
    auto radio = [&](int id, const char* text, int row, int column, int group) {
        ControlSpec c = controlAt(ControlKind::Radio, id, text, row, column);
        c.group = group;
        return c;
    };
    auto real = [&](int id, int row, double high) {
        ControlSpec c = controlAt(ControlKind::RealField, id, "", row, 1);
        c.realMaximum = high;
        return c;
    };
    auto letter = [&](int id, int row) {
        ControlSpec c = controlAt(ControlKind::TextField, id, "", row, 2);
        c.maxLength = 1;
        return c;
    };
    auto grid = [&](int id, int row) {
        ControlSpec c = controlAt(ControlKind::IntegerSpin, id, "", row, 1);
        c.minimum = -99999;
        c.maximum = 99999;
        return c;
    };
    TabbedDialogSpec spec;
    spec.id = kPointDialog;
    spec.caption = kTitle;
    spec.okId = kPointOk;
    spec.cancelId = kPointCancel;
    BoxSpec types{"Display", true, 0, 0, 1, 1, {}};
    types.controls = {
        radio(kPointSkewT, "Skew-T", 0, 0, 1),         radio(kPointStuve, "Stuve", 0, 1, 1),
        radio(kPointTephigram, "Tephigram", 0, 2, 1), radio(kPointHodograph, "Hodograph", 1, 0, 1),
        radio(kPointBufkit, "BUFKIT", 1, 1, 1),        radio(kPointTrajectory, "Trajectory", 1, 2, 1)};
    BoxSpec point{"Point", true, 1, 0, 1, 1, {}};
    point.controls = {controlAt(ControlKind::Label, 0, "Latitude", 0, 0),
                      real(kPointLatitude, 0, 90.0),
                      letter(kPointLatitudeLetter, 0),
                      controlAt(ControlKind::Label, 0, "Longitude", 1, 0),
                      real(kPointLongitude, 1, 180.0),
                      letter(kPointLongitudeLetter, 1),
                      controlAt(ControlKind::Label, 0, "Grid Location X", 2, 0),
                      grid(kPointGridX, 2),
                      controlAt(ControlKind::Label, 0, "Grid Location Y", 3, 0),
                      grid(kPointGridY, 3)};
    BoxSpec direction{"Trajectory", true, 2, 0, 1, 1, {}};
    direction.controls = {radio(kPointForward, "Forward Trajectory", 0, 0, 2),
                          radio(kPointBackward, "Backward Trajectory", 0, 1, 2)};
    BoxSpec buttons{"", false, 3, 0, 1, 1, {}};
    buttons.controls = {controlAt(ControlKind::Button, kPointLookup, "Lookup", 0, 0),
                        controlAt(ControlKind::Button, kPointStation, "Station ID", 0, 1),
                        controlAt(ControlKind::Button, kPointMapSelect, "Map Select", 0, 2)};
    spec.pages.push_back({0, kTitle, {types, point, direction, buttons}});
    return spec;
}

// Earth (north- and west-positive) to whole grid columns and rows of the
// open grid (the file's, also on a grid read turned round the globe), and
// back.
void toGrid(float lat, float lon, int& gx, int& gy) {
    const MapProjection& mp = mapsState().mapProjection;
    float x = 0.0f, y = 0.0f;
    // The pole's grid position is added to x and y, and fileColumnOf turns the column into the
    // file's column. std::trunc cuts toward zero, so 12.9 gives column 12.
    W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x, y);
    gx = int(std::trunc(maps::fileColumnOf(x + mp.workPoleI)));
    gy = int(std::trunc(y + mp.workPoleJ));
}

void toEarth(int gx, int gy, float& lat, float& lon) {
    const MapProjection& mp = mapsState().mapProjection;
    lat = lon = 0.0f;
    // The reverse of toGrid: the file column becomes a read column, and the pole offsets are taken
    // off before W3FB05.
    W3FB05(maps::readColumnOf(float(gx)) - mp.workPoleI, float(gy) - mp.workPoleJ, mp.workXmeshl, mp.ORIENT,
           mp.LAT1, mp.LON1,
           mp.workTrulat, mp.ProjectionCode, lat, lon);
}

// What the dialog's fields hold.
struct Fields {
    double latitude = 0.0, longitude = 0.0;
    std::string latitudeLetter, longitudeLetter;
    int gridX = 0, gridY = 0;
    int type = 0;
    bool forward = true;
    // Compares only the latitude and longitude fields and their letters. Grid location, type and
    // direction are compared separately in fieldChanged.
    bool samePoint(const Fields& o) const {
        return latitude == o.latitude && longitude == o.longitude && latitudeLetter == o.latitudeLetter &&
               longitudeLetter == o.longitudeLetter;
    }
};

class PointDialog {
  public:
    // memory_ refers to the shell's point memory, so each change made here outlives the dialog,
    // even after Cancel.
    PointDialog() : spec_(pointSpec()), memory_(appState().pointSetup) {}

    int run(std::string& commandLine) {
        // The file is read before the group point is taken, so the file's point for the type's
        // group is what shows first.
        readRememberedFile();
        core::logLine("(MDSHBT): ITYPFLG = " + std::to_string(memory_.type));
        takeGroupPoint();
        // 999 when the dialog cannot be opened, the same status as Cancel.
        if (!present()) return 999;
        for (;;) {
            const DialogMessage m = dialog_->waitMessage();
            if (m.type == DialogMessage::Type::FieldChanged) {
                // Field changes never end the loop. They only update the point and the fields that
                // show it.
                fieldChanged();
                continue;
            }
            if (m.type != DialogMessage::Type::Button) continue;
            switch (m.id) {
                case kPointLookup: {
                    std::vector<std::string> entries(5, std::string(72, ' '));
                    // -999 means no table entry was chosen. In either case the dialog is shown
                    // again, with the looked-up point when there is one.
                    if (MENUDISPLAYLOOKTABLE(1, entries) != -999) takeEntries(entries);
                    if (!reshow()) return 999;
                    break;
                }
                case kPointStation: {
                    std::array<std::string, 8> entries;
                    entries.fill(std::string(72, ' '));
                    int32_t status = 1;
                    STNIDLKUP(1, entries, status);
                    // Of the eight station entries, the first four are latitude, its letter,
                    // longitude and its letter.
                    if (status == 0) takeEntries({entries[0], entries[1], entries[2], entries[3]});
                    if (!reshow()) return 999;
                    break;
                }
                case kPointMapSelect:
                    if (!mapSelect()) return 999;
                    break;
                case kPointCancel:
                    dialog_->close();
                    return 999;
                case kPointOk: {
                    const int status = ok(commandLine);
                    // A negative status means OK was refused, and the dialog stays open.
                    if (status >= 0) return status;
                    break;
                }
                default:
                    break;
            }
        }
    }

  private:
    // The remembered point of the current type's group becomes the point.
    void takeGroupPoint() {
        // Types 1 to 3 share group 1, and types 4, 5 and 6 use groups 2, 3 and 4. So a Stuve
        // chosen after a Skew-T keeps the same point.
        const int g = pointGroup(memory_.type) - 1;
        latitude_ = memory_.latitude[size_t(g)];
        longitude_ = memory_.longitude[size_t(g)];
    }
    // The point changed: the current group remembers it at once.
    void setPoint(float lat, float lon) {
        // From here on, a type change keeps this point instead of bringing the new group's point.
        pointGiven_ = true;
        latitude_ = lat;
        longitude_ = lon;
        const int g = pointGroup(memory_.type) - 1;
        memory_.latitude[size_t(g)] = lat;
        memory_.longitude[size_t(g)] = lon;
    }

    void putPoint() {
        float lon = longitude_;
        // Only the shown longitude goes through LONGLIM. longitude_ itself stays as it was, and
        // the grid location is worked out from it.
        LONGLIM(longitude_, lon);
        dialog_->putReal(kPointLatitude, std::fabs(latitude_));
        // Signs become letters: latitude 0 shows as N and longitude 0 as W, and a negative
        // longitude shows as E.
        dialog_->putText(kPointLatitudeLetter, latitude_ >= 0.0f ? "N" : "S");
        dialog_->putReal(kPointLongitude, std::fabs(lon));
        dialog_->putText(kPointLongitudeLetter, lon >= 0.0f ? "W" : "E");
        putGrid();
    }
    void putGrid() {
        int gx = 0, gy = 0;
        toGrid(latitude_, longitude_, gx, gy);
        dialog_->putInteger(kPointGridX, gx);
        dialog_->putInteger(kPointGridY, gy);
    }
    void putType() {
        for (int t = 1; t <= 6; ++t) dialog_->putChecked(pointTypeButton(t), t == memory_.type);
        // Showing the trajectory type also sets its direction to forward.
        if (memory_.type == 6) memory_.forward = true;
        dialog_->putChecked(kPointForward, memory_.forward);
        dialog_->putChecked(kPointBackward, !memory_.forward);
        // The direction means something for a trajectory only.
        dialog_->putEnabled(kPointForward, memory_.type == 6);
        dialog_->putEnabled(kPointBackward, memory_.type == 6);
    }

    bool present() {
        dialog_ = dialogPlatform().openTabbedDialog(spec_);
        if (!dialog_) return false;
        putPoint();
        putType();
        // The snapshot is taken after the fields are filled, so these puts are not taken for
        // changes.
        shown_ = read();
        return true;
    }
    bool reshow() {
        // The dialog is closed and opened afresh, and all it shows comes from latitude_,
        // longitude_ and memory_.
        dialog_->close();
        dialog_.reset();
        return present();
    }

    Fields read() {
        Fields f;
        f.latitude = dialog_->getReal(kPointLatitude);
        f.longitude = dialog_->getReal(kPointLongitude);
        f.latitudeLetter = dialog_->getText(kPointLatitudeLetter);
        f.longitudeLetter = dialog_->getText(kPointLongitudeLetter);
        f.gridX = dialog_->getInteger(kPointGridX);
        f.gridY = dialog_->getInteger(kPointGridY);
        // A newly checked type button wins over the one checked before.
        for (int t = 1; t <= 6; ++t)
            if (t != memory_.type && dialog_->getChecked(pointTypeButton(t))) f.type = t;
        // When no other type button is checked, the remembered type counts if its button is still
        // checked. With no button checked, the type stays 0, which fieldChanged ignores.
        if (f.type == 0 && memory_.type != 0 && dialog_->getChecked(pointTypeButton(memory_.type)))
            f.type = memory_.type;
        // Forward unless Backward is checked.
        f.forward = !dialog_->getChecked(kPointBackward);
        return f;
    }

    // A field changed: a type, the latitude/longitude, the grid location or
    // the direction, found by comparing with what the fields held.
    void fieldChanged() {
        const Fields now = read();
        // Only one kind of change is acted on per message, in this order: type, point, grid
        // location, direction.
        if (now.type != shown_.type && now.type != 0) {
            memory_.type = now.type;
            core::logLine(kChoiceLog[now.type]);
            // A point given in this dialog stays the point, and the new
            // type's group remembers it; until one is given, the type
            // brings its group's remembered point.
            if (pointGiven_)
                setPoint(latitude_, longitude_);
            else
                takeGroupPoint();
            putPoint();
            putType();
        } else if (!now.samePoint(shown_)) {
            // A letter other than N/S or W/E makes that coordinate 0, so 40 with 'X' gives
            // latitude 0. The grid fields then follow the new point.
            const char latLetter = app::firstUpper(now.latitudeLetter),
                       lonLetter = app::firstUpper(now.longitudeLetter);
            const float lat = latLetter == 'N'   ? float(now.latitude)
                              : latLetter == 'S' ? -float(now.latitude)
                                                 : 0.0f;
            const float lon = lonLetter == 'W'   ? float(now.longitude)
                              : lonLetter == 'E' ? -float(now.longitude)
                                                 : 0.0f;
            setPoint(lat, lon);
            putGrid();
        } else if (now.gridX != shown_.gridX || now.gridY != shown_.gridY) {
            float lat = 0.0f, lon = 0.0f;
            // The typed column and row become the point. The latitude and longitude fields are
            // rewritten from it, while the grid fields keep what was typed.
            toEarth(now.gridX, now.gridY, lat, lon);
            setPoint(lat, lon);
            float shownLon = lon;
            LONGLIM(lon, shownLon);
            dialog_->putReal(kPointLatitude, std::fabs(lat));
            dialog_->putText(kPointLatitudeLetter, lat >= 0.0f ? "N" : "S");
            dialog_->putReal(kPointLongitude, std::fabs(shownLon));
            dialog_->putText(kPointLongitudeLetter, shownLon >= 0.0f ? "W" : "E");
        } else if (now.forward != shown_.forward) {
            memory_.forward = now.forward;
        }
        // Read again after the puts above, so the next message is compared with what the fields
        // now show.
        shown_ = read();
    }

    // Latitude, its letter, longitude, its letter of a table or station entry.
    void takeEntries(const std::vector<std::string>& e) {
        // Only 'S' and 'E' make a value negative. Any other letter, blank included, leaves it
        // positive.
        const float lat = float(app::leadingReal(e[0], 10)), lon = float(app::leadingReal(e[2], 10));
        setPoint(app::firstUpper(e[1]) == 'S' ? -lat : lat, app::firstUpper(e[3]) == 'E' ? -lon : lon);
    }

    bool mapSelect() {
        // The dialog is closed while the map picker runs and opened again whole afterwards.
        dialog_->close();
        dialog_.reset();
        MapSelectResult r;
        const int status = MAPSELECTTSHBT(r);
        // Shown again whole (type, point and direction), then the picked point.
        if (!present()) return false;
        if (status == 0) {
            // The picked letters are shown in upper case and sign the point. The grid location
            // follows, and SETGRAPHICSPARMS runs only after a successful pick.
            const char latLetter = char(std::toupper(static_cast<unsigned char>(r.latitudeLetter)));
            const char lonLetter = char(std::toupper(static_cast<unsigned char>(r.longitudeLetter)));
            dialog_->putReal(kPointLatitude, r.latitude);
            dialog_->putText(kPointLatitudeLetter, std::string(1, latLetter));
            dialog_->putReal(kPointLongitude, r.longitude);
            dialog_->putText(kPointLongitudeLetter, std::string(1, lonLetter));
            setPoint(latLetter == 'S' ? -r.latitude : r.latitude,
                     lonLetter == 'E' ? -r.longitude : r.longitude);
            putGrid();
            SETGRAPHICSPARMS();
        }
        shown_ = read();
        return true;
    }

    // -1: refused, the dialog stays; otherwise the status.
    int ok(std::string& commandLine) {
        // OK is refused with a warning when no type (0) or an out-of-range type is chosen.
        if (memory_.type < 1 || memory_.type > 6) {
            messageBox(
                MessageKind::Warning, kTitle,
                "Choose a display (Skew-T, Stuve, Tephigram, Hodograph, BUFKIT or Trajectory) first.");
            return -1;
        }
        // The fields are read as shown, not from latitude_/longitude_, and each magnitude is given
        // 2 decimals and trimmed. For example, type 1 with 40.5 N and 105.25 W gives "SKEW
        // LAT40.50N LON105.25W".
        const std::string lat = core::trim(core::fmtF(dialog_->getReal(kPointLatitude), 10, 2));
        const std::string lon = core::trim(core::fmtF(dialog_->getReal(kPointLongitude), 10, 2));
        const std::string latLetter(1, app::firstUpper(dialog_->getText(kPointLatitudeLetter)));
        const std::string lonText = dialog_->getText(kPointLongitudeLetter);
        // Unlike the latitude letter, the longitude letter goes out as typed, without
        // upper-casing. An empty field gives a blank.
        const std::string lonLetter = lonText.empty() ? std::string(" ") : lonText.substr(0, 1);
        std::string line =
            std::string(kMacroWords[memory_.type]) + " LAT" + lat + latLetter + " LON" + lon + lonLetter;
        if (memory_.type == 6) line += memory_.forward ? " FWD" : " BKW";
        // Closed before the write, so a failed write ends the dialog with 999, and GDPNT.INF is
        // then left alone.
        dialog_->close();
        const std::string macro = "LOOP\n" + line + "\nENDL\n";
        core::logLine("LOOP");
        core::logLine(line);
        core::logLine("ENDL");
        const auto path = core::mapPath("MACROS\\0000.CMD");
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (const core::WriteOutcome o = core::writeWhole(path, macro); !o.ok) {
            core::logLine("MENUDISPLAYSNDHDOBUFTRJENTRY: MACROS\\0000.CMD CANNOT BE WRITTEN: " + o.reason);
            messageBox(MessageKind::Error, kTitle, "The macro MACROS\\0000.CMD cannot be written: " + o.reason + ".");
            return 999;
        }
        // The command line becomes "0000." in a field as long as the old command line, with at
        // least 90 characters.
        commandLine = core::fmtA("0000.", int(std::max<size_t>(commandLine.size(), 90)));
        writeRememberedFile();
        return 0;
    }

    void readRememberedFile() {
        const auto path = core::mapPath("GDPNT.INF");
        std::ifstream in(path);
        if (!in) return;
        std::string line;
        if (!std::getline(in, line)) return;
        std::istringstream first(line);
        // The first line holds up to eight numbers, alternating latitude and longitude for groups
        // 1 to 4. A shorter line fills the groups it reaches and stops the reading, leaving type
        // and carried as they were.
        float values[8];
        int got = 0;
        while (got < 8 && first >> values[got]) ++got;
        for (int k = 0; k < got; ++k)
            (k % 2 == 0 ? memory_.latitude : memory_.longitude)[size_t(k / 2)] = values[k];
        if (got < 8 || !std::getline(in, line)) return;
        std::istringstream second(line);
        int type = 0, carried = 0;
        // The second line holds the type, then the carried value. If either is missing, the
        // remembered one is kept.
        if (second >> type) memory_.type = type;
        if (second >> carried) memory_.carried = int16_t(carried);
    }

    void writeRememberedFile() {
        const auto path = core::mapPath("GDPNT.INF");
        std::error_code ec;
        // The file is never created here: only an existing GDPNT.INF is rewritten.
        if (!std::filesystem::exists(path, ec)) return;
        std::string first;
        // Line one is four latitude/longitude pairs in 9-character fields with 2 decimals. Line
        // two is the type in 3 characters and carried in 7, the layout that readRememberedFile
        // reads.
        for (int g = 0; g < 4; ++g)
            first += core::fmtF(memory_.latitude[size_t(g)], 9, 2) +
                     core::fmtF(memory_.longitude[size_t(g)], 9, 2);
        const std::string second = core::fmtI(memory_.type, 3) + core::fmtI(memory_.carried, 7);
        if (!core::writeLinesAtomic(path, {first, second}))
            core::logLine("MENUDISPLAYSNDHDOBUFTRJENTRY: GDPNT.INF CANNOT BE WRITTEN");
    }

    TabbedDialogSpec spec_;
    PointSetupMemory& memory_;
    std::unique_ptr<TabbedDialog> dialog_;
    // The current signed point, north and west positive, which putPoint and putGrid show.
    float latitude_ = 0.0f, longitude_ = 0.0f;
    bool pointGiven_ = false;  // the point was typed, looked up or picked here
    // What the fields held after the last fill or message: the base that fieldChanged compares
    // with.
    Fields shown_;
};

}  // namespace

int pointTypeButton(int type) {
    constexpr int buttons[7] = {
        0, kPointSkewT, kPointStuve, kPointTephigram, kPointHodograph, kPointBufkit, kPointTrajectory};
    // 0 for any type outside 1 to 6.
    return type >= 1 && type <= 6 ? buttons[type] : 0;
}

// Types 0 and below also fall in group 1.
int pointGroup(int type) { return type <= 3 ? 1 : type - 2; }

}  // namespace app

int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& commandLine) {
    core::traceStart("MenuDisplaySndHdoBufTrjEntry (MDSHBT)");
    app::PointDialog dialog;
    const int status = dialog.run(commandLine);
    // The end status is logged only when tracing is on.
    if (core::tracing()) core::logLine("MenuDisplaySndHdoBufTrjEntry (MDSHBT) END " + std::to_string(status));
    return status;
}

}  // namespace kest
