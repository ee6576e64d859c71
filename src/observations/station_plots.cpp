#include "observations/station_plots.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <unordered_set>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/earth_geometry.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "observations/observation_file.h"
#include "observations/station_lookup.h"
#include "observations/station_models.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace {

using observations::displayIdentifier;
using observations::ObservationFile;

constexpr size_t kMaxTableLines = 1000000;

bool surfaceLevel() { return griddataState().fieldSelection.CurrentLevelCode == Word(" SFC"); }

// Opens the observation file of the open grid file; a missing file is an
// error on message row 2: nothing asked for can be drawn.
bool openObservations(ObservationFile& file, std::string& name) {
    name = observations::observationFileName();
    if (file.open(name)) return true;
    core::logLine("NO OBSERVATION FILE " + name);
    messages::sayError(2, "NO OBSERVATION FILE " + name);
    return false;
}

// White labels, or black ones on a light map background, where white would
// not show.
Colour labelColour() {
    const int32_t bg = settingsState().colourTable.MapBackgroundColour;
    const int light = (bg & 255) + ((bg >> 8) & 255) + ((bg >> 16) & 255);
    return light > 3 * 160 ? platform::rgbColour(0, 0, 0) : platform::rgbColour(255, 255, 255);
}

// The label of a station at latitude, longitude (west positive).
void label(float latitude, float longitude, const std::string& text) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    float x = 0.0f, y = 0.0f;
    graphics::earthGeometry().earthToDevice(1, &latitude, &longitude, &x, &y, true);
    float ux = 0.0f, uy = 0.0f;
    KitPixelsToUnits(int32_t(x), int32_t(y), ux, uy);
    s->setColour(labelColour());
    s->text(ux, uy, text);
}

// The values of a station model are plain left-to-right texts: the box and
// justification another display's text symbols left behind (a hodograph's
// or a trajectory's labels) do not apply to them.
void plainText() {
    auto& k = graphicsState().kernel;
    k.TextBorder = 0;
    k.TextJustification = 0;
}

// A level the observation file has no reports of: the map stays empty, and
// the rows say why.
void sayNoReports(const std::string& name) {
    const bool surface = surfaceLevel();
    const std::string level = core::trim(griddataState().fieldSelection.CurrentLevelCode.str());
    const std::string text =
        " NO STATION REPORTS AT " + level + (surface ? "" : " HPA") + " IN " + core::trim(name);
    core::logLine(text);
    messages::sayError(2, text);
}

// The pressure of a level code as a whole number of hPa right-justified in
// four characters.
std::string pressureText(float pressure) { return core::fmtI(static_cast<long long>(pressure), 4); }

// An upper-air station's report at the current level: its first "TTAA" line
// of the mandatory level whose pressure is the level (flag 32), or of the
// surface (flag 64); none when it has no such line.
const observations::LevelLine* reportAtTheLevel(const observations::UpperAirStation& u) {
    if (!u.hasTtaa) return nullptr;
    const bool surface = surfaceLevel();
    const std::string level = griddataState().fieldSelection.CurrentLevelCode.str();
    for (const observations::LevelLine& l : u.ttaa)
        if (surface ? l.flag == 64 : (l.flag == 32 && pressureText(l.pressure) == level)) return &l;
    return nullptr;
}

std::string idOrWmo(const std::string& id, const std::string& wmo) {
    const std::string t = settingsState().settingsStore.StationIdType.substr(0, 4);
    if (t == "WMO " || t == "wmo " || t == "WMO" || t == "wmo") return core::fmtA(wmo, 5);
    return core::fmtA(displayIdentifier(id), 4) + " ";
}

}  // namespace

void STATIONID(int32_t, int32_t, int32_t) {
    mapsState().ConversionTraceSwitch = 0;
    const int32_t mode = griddataState().flags.ProfileSourceMode;
    if (mode == 0) {
        std::ifstream in(core::mapPath(kStationTableName));
        std::string line;
        observations::StationPosition p;
        size_t labelled = 0;
        for (; labelled < kMaxTableLines && std::getline(in, line); ++labelled) {
            if (!observations::readStationPosition(line, p)) break;
            label(p.latitude, -p.longitude, displayIdentifier(p.identifier));
        }
        core::logLine("STATIONID: " + std::to_string(labelled) + " STATIONS OF " + kStationTableName + " LABELLED");
    } else if (mode > 0) {
        ObservationFile file;
        std::string name;
        if (openObservations(file, name)) {
            int labelled = 0;
            if (surfaceLevel()) {
                if (mode == 1 || mode == 3) {
                    observations::SurfaceStation s;
                    for (; file.nextSurfaceStation(s); ++labelled)
                        label(s.values[0], -s.values[1], idOrWmo(s.identifier, s.wmo));
                }
            } else if (mode == 2 || mode == 3) {
                // Every upper-air station of the file is labelled, whatever
                // the level; a file that holds none labels none.
                core::logLine("STATIONID: LOOKING FOR UPPER AIR DATA");
                if (file.skipSurfaceSection()) {
                    observations::UpperAirStation u;
                    for (; file.nextUpperAirStation(u, false); ++labelled)
                        label(u.latitude, -u.longitude, idOrWmo(u.identifier, u.wmo));
                }
            }
            if (labelled == 0)
                sayNoReports(name);
            else
                core::logLine("STATIONID: " + std::to_string(labelled) + " STATIONS LABELLED");
        }
    }
    mapsState().ConversionTraceSwitch = 0;
}

namespace {

// The priority list DATA\STNID-PRIME.DAT (at most 500 stations).
void readPriorityList(std::vector<PriorityStation>& list) {
    list.clear();
    std::ifstream in(core::mapPath("DATA\\STNID-PRIME.DAT"));
    std::string line;
    while (std::getline(in, line)) {
        if (list.size() == size_t(kPriorityStations)) {
            core::logLine("STATIONWX: ONLY THE FIRST 500 STATIONS OF DATA\\STNID-PRIME.DAT ARE USED");
            break;
        }
        observations::StationPosition p;
        if (!observations::readStationPosition(line, p)) break;
        list.push_back({displayIdentifier(p.identifier), p.latitude, p.longitude});
    }
}

// Each returns the number of stations it handed to the station models.
int plotSurface(ObservationFile& file, const OverlapBox& box, float overlapSwitch) {
    auto& lists = observationsState().stationPlotLists;
    readPriorityList(lists.PriorityStationList);
    // Priority pass: stations of the list, by identifier and exact position.
    std::unordered_set<std::string> plotted;
    observations::SurfaceStation s;
    int32_t status = 0;
    while (file.nextSurfaceStation(s)) {
        const std::string id = displayIdentifier(s.identifier);
        const bool listed = std::any_of(lists.PriorityStationList.begin(), lists.PriorityStationList.end(),
                                        [&](const PriorityStation& p) {
                                            return p.latitude == s.values[0] && p.longitude == s.values[1] &&
                                                   p.identifier == id;
                                        });
        if (!listed || plotted.count(id) != 0) continue;
        plotted.insert(id);
        lists.PlottedStationList.push_back(id);
        STATIONPLOT(s.values, lists.placed, box, overlapSwitch, status);
    }
    // Full pass: every station, where room is left.
    file.rewind();
    int handed = 0;
    while (file.nextSurfaceStation(s)) {
        lists.PlottedStationList.push_back(displayIdentifier(s.identifier));
        STATIONPLOT(s.values, lists.placed, box, overlapSwitch, status);
        ++handed;
    }
    return handed;
}

// Upper-air models: the first "TTAA" line with the flag (64 surface, 32 a
// mandatory level whose pressure is the current level).
int plotUpperAir(ObservationFile& file, const OverlapBox& box, float overlapSwitch, bool surface) {
    if (!file.skipSurfaceSection()) return 0;
    int handed = 0;
    auto& lists = observationsState().stationPlotLists;
    observations::UpperAirStation u;
    int32_t status = 0;
    while (file.nextUpperAirStation(u, true)) {
        const observations::LevelLine* l = reportAtTheLevel(u);
        if (!l) continue;
        std::array<float, 15> v;
        v.fill(observations::kObsMissing);
        if (!surface) v[12] = 0.0f;
        v[0] = u.latitude;
        v[1] = u.longitude;
        v[2] = u.elevation;
        v[3] = l->temperature;
        v[4] = l->dewPoint;
        if (!surface) v[7] = l->height;
        v[8] = l->direction;
        v[9] = l->speed;
        STATIONPLOT(v, lists.placed, box, overlapSwitch, status);
        ++handed;
    }
    return handed;
}

}  // namespace

void STATIONWX(int32_t, int32_t) {
    mapsState().ConversionTraceSwitch = 0;
    const auto& sw = mapsState().plotSubsetWindow;
    auto& origin = mapsState().plotOriginOffset;
    origin.IYSTH = sw.IYSTH;
    origin.IXWST = sw.IXWST;
    const float size = graphicsState().FourPanelFlag ? 4.0f : 1.0f;
    HINIT();
    plainText();
    const float overlapSwitch = griddataState().subsetControl.ThinFlag != 0 ? 0.0f : 2000.0f / size;
    OverlapBox box;
    auto& lists = observationsState().stationPlotLists;
    lists.PlottedStationList.clear();
    lists.placed.count = 0;
    if (overlapSwitch != 0.0f) {
        int32_t s = 0;
        SFMCOF(12, 1, overlapSwitch, box, s);
        observations::clearPlacedModels(lists.placed, box);
    }
    const int32_t mode = griddataState().flags.ProfileSourceMode;
    if (mode < 0) return;
    ObservationFile file;
    std::string name;
    if (!openObservations(file, name)) return;
    core::logLine("STATIONWX: = " + name);
    int handed = 0;
    if (surfaceLevel() && (mode == 1 || mode == 3))
        handed = plotSurface(file, box, overlapSwitch);
    else if (mode == 2 || mode == 3)
        handed = plotUpperAir(file, box, overlapSwitch, surfaceLevel());
    // A level the file has no reports of: the map stays empty, and says why.
    if (handed == 0) sayNoReports(name);
    if (core::traceFlag() & 1)
        core::logLine("STATIONWX end " + std::to_string(lists.PlottedStationList.size()));
    mapsState().ConversionTraceSwitch = 0;
}

}  // namespace kest
