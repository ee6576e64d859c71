// The front half of the sounding commands: the point, its place on the grid,
// and its profile from the model grids or the observed report; then the
// command's display steps.
#include "soundings/sounding_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/grid_edge.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/field_request.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "maps/grid_seam.h"
#include "maps/grid_to_plot.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/waits.h"
#include "observations/observation_file.h"
#include "observations/station_lookup.h"
#include "soundings/sounding_point.h"

namespace kest {
namespace soundings {
namespace {

constexpr int kModelLevels = 100;
constexpr int kWindowHalf = 3;  // the fetch block runs from trunc(x) - 3 to trunc(x) + 4

// A refusal: the message replaces the argument text, goes to the log and to
// message row 2; some wait a second.
bool refuse(std::string& argumentText, const std::string& message, bool wait, int32_t& status, int32_t code) {
    argumentText = message;
    core::logLine(message);
    WTQAVLN(2, message);
    if (wait) TWAIT(-1);
    status = code;
    return false;
}

const std::string kStationNotFound = " ---- STATION NOT FOUND - TRY AGAIN  ----  ";
const std::string kOffGrid = " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  ";

void setNotFoundTexts(SoundingPointRequest& pt) {
    pt.stationId = "N/A  ";
    pt.stationWmo = "N/A   ";
    pt.stationName = core::fmtA("STATION NOT FOUND", 30);
}

void takeStationTexts(SoundingPointRequest& pt, const std::string& identifier, const StationInfo& info) {
    pt.stationId = core::fmtA(observations::displayIdentifier(core::fmtA(identifier, 4)), 5);
    pt.stationWmo = core::fmtA(info.foundWmo, 6);
    pt.stationName = core::fmtA(info.name, 30);
    pt.stationState = core::fmtA(info.state, 2);
    pt.stationCountry = core::fmtA(info.country, 2);
}

// The station at the point's exact position, for the panel texts; true when
// one stands there.
bool lookUpPosition(SoundingPointRequest& pt) {
    std::string id = "     ";
    StationInfo info;
    float lat = pt.latitude, lon = pt.longitude;
    int32_t st = 0;
    STNIDINFO(1, id, "      ", info, lat, lon, st);
    if (st == 0)
        takeStationTexts(pt, info.foundIdentifier, info);
    else
        setNotFoundTexts(pt);
    return st == 0;
}

// The whole grid of the open file: first and last column and row. A global
// grid that does not repeat its first column holds it once more after its
// last, so that a point in the strip between them is read across it.
struct GridBounds {
    int32_t i1, i2, j1, j2;
};
GridBounds wholeGrid() {
    const auto& cf = griddataState().currentGridFile;
    return {cf.IXWST, cf.IXEST + maps::closingColumns(), cf.IYSTH, cf.IYNTH};
}

// Whether the point lies off the whole grid; a point on an edge is brought
// onto it.
bool offGrid(float& x, float& y) {
    const GridBounds g = wholeGrid();
    return !core::placeOnGrid(x, y, float(g.i1), float(g.i2), float(g.j1), float(g.j2));
}

// Latitude/longitude to absolute grid coordinates of the open grid.
void toGrid(float lat, float lon, float& x, float& y) {
    const MapProjection& mp = mapsState().mapProjection;
    float adjusted = lon;
    ADJLON(lon, adjusted);
    float xi = 0.0f, yj = 0.0f;
    W3FB04(lat, adjusted, mp.workXmeshl, mp.workOrient, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode,
           xi, yj);
    x = xi + mp.workPoleI;
    y = yj + mp.workPoleJ;
}

// The longitude (west positive) stays within -360..180, so that it is shown
// east of 180 W and not beyond 360 E also while a grid going round the globe
// is read turned.
void toEarth(float x, float y, float& lat, float& lon) {
    const MapProjection& mp = mapsState().mapProjection;
    W3FB05(x - mp.workPoleI, y - mp.workPoleJ, mp.workXmeshl, mp.workOrient, mp.LAT1, mp.LON1, mp.workTrulat,
           mp.ProjectionCode, lat, lon);
    if (lon < -360.0f)
        lon += 360.0f;
    else if (lon > 180.0f)
        lon -= 360.0f;
}

// The shared values the model fetch changes, restored on every exit.
class SavedFetchState {
  public:
    SavedFetchState()
        : selection_(griddataState().fieldSelection),
          window_(griddataState().retrievalWindow),
          geometry_(mapsState().gridGeometry),
          projection_(mapsState().mapProjection) {}
    ~SavedFetchState() {
        griddataState().fieldSelection.CurrentLevelCode = selection_.CurrentLevelCode;
        griddataState().fieldSelection.ForecastHour = selection_.ForecastHour;
        griddataState().retrievalWindow = window_;
        mapsState().gridGeometry = geometry_;
        mapsState().mapProjection = projection_;
    }
    SavedFetchState(const SavedFetchState&) = delete;
    SavedFetchState& operator=(const SavedFetchState&) = delete;

  private:
    FieldSelection selection_;
    RetrievalWindow window_;
    GridGeometry geometry_;
    MapProjection projection_;
};

// One field at the point: the value interpolated from the fetch block, or
// missing when the field cannot be had.
float fetchAt(Word code, std::vector<float>& work, int32_t nx, int32_t ny, float x, float y) {
    int32_t st = kQuietRequest;
    GRDGET(code, work, nx, ny, st);
    if (st != 0) return kProfileMissing;
    float v = 9.9e31f;
    BILIN(work.data(), nx, ny, x, y, v);
    return std::fabs(v) > 1.0e20f ? kProfileMissing : v;
}

// The routine name a command's log lines carry ("SKEW" and "STUV" log as SKEWT).
std::string_view logName(std::string_view routineWord) {
    return routineWord == "SKEW" ? "SKEWT" : routineWord == "TEPH" ? "TEPHIGRAM" : "HODOGRAPH";
}

// A number in the log's free format.
std::string freeNumber(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
}

// The fixed lines the tephigram and hodograph commands always write while
// they read the point and build the profile. The Skew-T writes none of them.
enum class Diagnostic {
    LatitudeText,
    LongitudeText,
    StationId,
    LookingForUpperAir,
    LookupStation,
    LookupObserved,
    LookupPosition,
    MandatoryLoop,
    SignificantLoop,
    WindLoop,
    ObservedCount,
    SurfaceUpdate,
    GriddedFile,
    LatLonFlag,
    StationFlag,
    GridPointFlag,
    Latitude,
    Longitude,
    StationForGridPoint,
    StationIdAgain,
    StationWmo,
    GridX,
    GridY,
    CollectLevels,
    LevelRecords,
    SectionColumn,
    Going666,
    MapDirection,
    EarthDirection,
};

// The text of each line after "<routine>: ", for the tephigram and for the
// hodograph; nullptr where the command does not write the line.
struct DiagnosticText {
    const char* tephigram;
    const char* hodograph;
};
// clang-format off
constexpr DiagnosticText kDiagnosticTexts[] = {
    {"CLAT = ", "CLAT = "},
    {"CLON = ", "CLON = "},
    {"CSTID = ", "CSTID = "},
    {"LOOKING FOR UPPER AIR DATA ", "LOOKING FOR UPPER AIR DATA "},
    {"CALL STNIDINFO 1", "CALL STNIDINFO 1"},
    {"CALL STNIDINFO 3", "CALL STNIDINFO 2"},
    {"CALL STNIDINFO 4", "CALL STNIDINFO 4"},
    {"TTAA LOOP = ", "TTAA LOOP = "},
    {"TTBB LOOP = ", "TTBB LOOP = "},
    {"PPBB LOOP = ", "PPBB LOOP = "},
    {"IFNLCNT 3 = ", "IFNLCNT 3 = "},
    {"GOT SURFACE STATION UPDATE!!", "GOT SURFACE STATION UPDATE!!"},
    {"FILE IS REGULAR GRIDDED FILE", "FILE IS REGULAR GRIDDED FILE"},
    {"INDXLAT = ", "INDXLAT = "},
    {"INDXSTD = ", "INDXSTD = "},
    {"INDXGRD = ", "INDXGRD = "},
    {"RLAT = ", "RLAT = "},
    {"RLON = ", "RLON = "},
    {"STATION FOUND FOR GRID-POINT EXTRACTION", nullptr},
    {"CSTID = ", nullptr},
    {"CSTIDWMO = ", nullptr},
    {"XTSPNT = ", nullptr},
    {"YTSPNT = ", nullptr},
    {"COLLECT ALL (FULL) MODEL PRESSURE LEVELS", nullptr},
    {"ITNREC = ", nullptr},
    {"IXSCT = ", nullptr},
    {"GOING TO 666 #1", nullptr},
    {"MAP COORD DIR = ", nullptr},
    {"EARTH COORD DIR = ", nullptr},
};
// clang-format on
static_assert(std::size(kDiagnosticTexts) == size_t(Diagnostic::EarthDirection) + 1,
              "one text pair for every diagnostic line");

// The diagnostic log of one command.
class DiagnosticLog {
  public:
    explicit DiagnosticLog(std::string_view routineWord)
        : routine_(routineWord == "TEPH"   ? 1
                   : routineWord == "HODO" ? 2
                                           : 0),
          name_(logName(routineWord)) {}

    // The routine's name, which starts every line it logs.
    const std::string& name() const { return name_; }

    void operator()(Diagnostic d, const std::string& values = std::string()) const {
        const DiagnosticText& t = kDiagnosticTexts[size_t(d)];
        const char* text = routine_ == 1 ? t.tephigram : routine_ == 2 ? t.hodograph : nullptr;
        if (text) core::logLine(name_ + ": " + text + values);
    }
    void operator()(Diagnostic d, std::initializer_list<double> values) const {
        std::string s;
        for (double v : values) s += (s.empty() ? "" : " ") + freeNumber(v);
        (*this)(d, s);
    }

  private:
    int routine_;  // 0 Skew-T, 1 tephigram, 2 hodograph
    std::string name_;
};

void logProfile(std::string_view routine, const SoundingProfile& pr) {
    core::logLine(std::string(routine) + ": PROFILE OF " + std::to_string(pr.N) +
                  " LEVELS (P, Z, T, TD, DIR, SPD)");
    for (int k = 0; k < pr.N; ++k) {
        const size_t s = size_t(k);
        core::logLine(core::fmtF(pr.P[s], 9, 2) + core::fmtF(pr.Z[s], 9, 2) + core::fmtF(pr.T[s], 9, 2) +
                      core::fmtF(pr.TD[s], 9, 2) + core::fmtF(pr.DIR[s], 9, 2) + core::fmtF(pr.SPD[s], 9, 2));
    }
}

// Step S6: the profile of the grid point (x, y) from the model grids.
bool buildModelProfile(SoundingCommandStore& store, std::string& argumentText, const DiagnosticLog& log,
                       int32_t& status) {
    SoundingProfile& pr = store.profile;
    SoundingPointRequest& pt = store.point;

    // The level list of the open file at the current hour, written afresh.
    log(Diagnostic::CollectLevels);
    char written = '0';
    SAVLVTM(written);
    std::vector<Word> codes;
    if (!griddata::readDisplayLevels(codes))
        return refuse(argumentText, " ****ERROR OPENING CURRLEV.DSP", false, status, 3);
    log(Diagnostic::LevelRecords, {double(codes.size())});
    if (codes.size() <= 5) return refuse(argumentText, "NOT ENOUGH LEVELS TO PLOT DISPLAY", true, status, 3);
    std::vector<LevelCode> ordered(kLevelListSize);
    std::vector<int32_t> pressures(kLevelListSize);
    int count = 0;
    ORDERLEVELNONBL(codes, int(codes.size()), ordered, pressures, count, 1);
    store.levelCodes.clear();
    for (int k = 0; k < count && int(store.levelCodes.size()) < kModelLevels; ++k) {
        if (pressures[size_t(k)] < 100) break;
        store.levelCodes.push_back(ordered[size_t(k)]);
    }
    // The first entries of the section level list; its count stays.
    auto& sectionLevels = griddataState().sectionLevelList.levels;
    std::copy_n(store.levelCodes.begin(), std::min(store.levelCodes.size(), sectionLevels.size()),
                sectionLevels.begin());

    SavedFetchState saved;
    const GridBounds g = wholeGrid();
    const int32_t cx = int32_t(pt.x), cy = int32_t(pt.y);
    log(Diagnostic::SectionColumn, {double(cx)});
    const int32_t i1 = std::max(g.i1, cx - kWindowHalf), i2 = std::min(g.i2, cx + kWindowHalf + 1);
    const int32_t j1 = std::max(g.j1, cy - kWindowHalf), j2 = std::min(g.j2, cy + kWindowHalf + 1);
    const int32_t nx = i2 - i1 + 1, ny = j2 - j1 + 1;
    float xw = pt.x - float(i1) + 1.0f, yw = pt.y - float(j1) + 1.0f;
    if (nx < 1 || ny < 1 || !core::placeOnGrid(xw, yw, 1.0f, float(nx), 1.0f, float(ny))) {
        core::logLine(log.name() + ": (SUBSET) .. POINT IS OFF THE GRID");
        return refuse(argumentText, kOffGrid, false, status, 1);
    }
    core::logLine((log.name() == "SKEWT" ? std::string("SUBSET") : log.name()) +
                  ": IXWST,IXEST,IYSTH,IYNTH " + core::fmtI(i1, 6) + core::fmtI(i2, 6) + core::fmtI(j1, 6) +
                  core::fmtI(j2, 6));
    griddataState().retrievalWindow = RetrievalWindow{i1, i2, j1, j2, 1};
    MapProjection& mp = mapsState().mapProjection;
    mapsState().gridGeometry = GridGeometry{int16_t(nx), int16_t(ny), i1, i2, j1, j2, 1};
    mp.XMESHL = mp.workXmeshl;
    mp.poleI = mp.workPoleI;
    mp.poleJ = mp.workPoleJ;

    // Room for the field and the work slots of derived fields.
    std::vector<float> work(size_t(nx) * size_t(ny) * 16);
    auto& fs = griddataState().fieldSelection;
    pr.N = int32_t(store.levelCodes.size());
    for (int k = 0; k < pr.N; ++k) {
        const size_t s = size_t(k);
        fs.CurrentLevelCode = store.levelCodes[s];
        fs.LevelMode = 0;
        fs.HourMode = 0;
        pr.P[s] = float(pressures[s]);
        pr.Z[s] = fetchAt(Word("HGHT"), work, nx, ny, xw, yw);
        const float t = fetchAt(Word("TEMP"), work, nx, ny, xw, yw);
        if (t != kProfileMissing && std::fabs(t) < 150.0f) pr.T[s] = t;
        const float td = fetchAt(Word("DWPT"), work, nx, ny, xw, yw);
        if (td != kProfileMissing && std::fabs(td) < 150.0f) pr.TD[s] = td;
        float u = fetchAt(Word("UGRD"), work, nx, ny, xw, yw);
        float v = u == kProfileMissing ? kProfileMissing : fetchAt(Word("VGRD"), work, nx, ny, xw, yw);
        if (u != kProfileMissing && v != kProfileMissing && std::fabs(u) < 100.0f && std::fabs(v) < 100.0f) {
            pr.SPD[s] = std::sqrt(u * u + v * v) * 1.9425f;
            log(Diagnostic::MapDirection, {std::atan2(u, v) * 57.2958 + 180.0});
            earthRelativeWind(pt.longitude, u, v);
            pr.DIR[s] = std::atan2(u, v) * 57.2958f + 180.0f;
            log(Diagnostic::EarthDirection, {pr.DIR[s]});
        }
        pr.TVIR[s] = levelVirtualTemperature(pr.T[s], pr.TD[s], pr.P[s]);
        pr.TDX[s] = pr.TD[s];
    }
    logProfile(log.name(), pr);
    log(Diagnostic::Going666);
    return true;
}

// The observed report's sections and the profile built from them, for the
// diagnostic log.
void logObservedReport(const DiagnosticLog& log, const ObservedReport& report, const SoundingProfile& pr,
                       bool perLine) {
    const std::pair<Diagnostic, const std::vector<ObservedReport::Line>*> sections[] = {
        {Diagnostic::MandatoryLoop, &report.ttaa},
        {Diagnostic::SignificantLoop, &report.ttbb},
        {Diagnostic::WindLoop, &report.ppbb}};
    for (const auto& [d, lines] : sections) {
        if (!perLine) {
            log(d, {double(lines->size())});
            continue;
        }
        for (size_t k = 0; k < lines->size(); ++k)
            log(d, {double(k + 1), (*lines)[k].pressure, (*lines)[k].height});
    }
    if (perLine) {
        for (int k = 0; k < pr.N; ++k) {
            const size_t s = size_t(k);
            log(Diagnostic::ObservedCount, {double(pr.N), pr.P[s], pr.Z[s], pr.T[s], pr.TD[s]});
        }
    } else {
        log(Diagnostic::ObservedCount, {double(pr.N)});
        for (int k = 0; k < pr.N; ++k) {
            const size_t s = size_t(k);
            core::logLine(core::fmtF(pr.P[s], 9, 2) + core::fmtF(pr.Z[s], 9, 2) + core::fmtF(pr.T[s], 9, 2) +
                          core::fmtF(pr.TD[s], 9, 2) + core::fmtF(pr.DIR[s], 9, 2) +
                          core::fmtF(pr.SPD[s], 9, 2));
        }
    }
    if (report.surfaceUpdate) log(Diagnostic::SurfaceUpdate);
}

}  // namespace

bool buildSoundingProfile(SoundingCommandStore& store, std::string& argumentText,
                          std::string_view routineWord, std::string_view commandWord, int32_t& status) {
    SoundingProfile& pr = store.profile;
    SoundingPointRequest& pt = store.point;
    const DiagnosticLog log(routineWord);

    // S1: every column missing, no levels.
    for (ProfileColumn* c : {&pr.P, &pr.Z, &pr.TD, &pr.TDX, &pr.TVIR, &pr.T, &pr.DIR, &pr.SPD})
        c->fill(kProfileMissing);
    pr.N = 0;

    // S2 to S4.
    const PointText read = readPointText(argumentText, routineWord, pt);
    if (!read.message.empty()) return refuse(argumentText, read.message, read.wait, status, 3);
    const bool station = pt.locationKind == 2 || pt.locationKind == 3;
    if (pt.byLatLon) {
        log(Diagnostic::LatitudeText, read.latitudeField);
        log(Diagnostic::LongitudeText, read.longitudeField);
    } else if (station) {
        log(Diagnostic::StationId, pt.locationKind == 2 ? pt.identifier : pt.wmo);
    }
    log(Diagnostic::LatLonFlag, {pt.byLatLon ? 1.0 : 0.0});
    log(Diagnostic::StationFlag, {station ? 1.0 : 0.0});
    log(Diagnostic::GridPointFlag, {pt.byGridPoint ? 1.0 : 0.0});

    // S5.
    if (mapsState().sectionAndDisplayState.DisplayModeChar != 'M')
        return refuse(argumentText, std::string(commandWord) + " - RETURN TO PLAN VIEW FIRST", true, status,
                      3);
    const int32_t source = griddataState().flags.ProfileSourceMode;
    pt.stationKnown = 0;

    if (station && source > 1) {
        // S7: the observed report.
        log(Diagnostic::LookingForUpperAir, pt.locationKind == 2 ? pt.identifier : pt.wmo);
        const std::string file = observations::observationFileName();
        ObservedReport report;
        if (!readObservedProfile(core::mapPath(file), pt, source, pr, &report))
            return refuse(argumentText, kStationNotFound, false, status, 2);
        logObservedReport(log, report, pr, routineWord == "TEPH");
        pt.locationKind = 2;
        std::string id = pt.identifier;
        StationInfo info;
        float lat = 0.0f, lon = 0.0f;
        int32_t st = 0;
        log(Diagnostic::LookupObserved);
        STNIDINFO(2, id, pt.wmo, info, lat, lon, st);
        if (st == 0) {
            takeStationTexts(pt, pt.identifier, info);
            pt.stationKnown = 1;
            pt.latitude = lat;
            pt.longitude = lon;
        } else {
            setNotFoundTexts(pt);
        }
        pt.GRDX = "N/A  ";
        pt.GRDY = "N/A  ";
        logProfile(log.name(), pr);
        // A report without two levels to draw between is no sounding.
        if (pr.N < 2)
            return refuse(argumentText,
                          " ---- NO USABLE LEVELS IN THE REPORT OF " + core::trim(pt.identifier) + " ----  ",
                          true, status, 2);
        return true;
    }

    log(Diagnostic::GriddedFile);
    if (station) {
        std::string id = pt.identifier;
        StationInfo info;
        float lat = 0.0f, lon = 0.0f;
        int32_t st = 0;
        log(Diagnostic::LookupStation);
        STNIDINFO(pt.locationKind, id, pt.wmo, info, lat, lon, st);
        if (st != 0)
            return refuse(argumentText, observations::stationRefusal(st, kStationNotFound), false, status, 2);
        pt.latitude = lat;
        pt.longitude = lon;
        takeStationTexts(pt, pt.locationKind == 2 ? pt.identifier : info.foundIdentifier, info);
        toGrid(lat, lon, pt.x, pt.y);
    } else {
        if (pt.byLatLon) {
            toGrid(pt.latitude, pt.longitude, pt.x, pt.y);
        } else {
            pt.x = maps::readColumnOf(pt.x);  // the file's column, typed
            toEarth(pt.x, pt.y, pt.latitude, pt.longitude);
        }
        log(Diagnostic::LookupPosition);
        if (lookUpPosition(pt)) {
            log(Diagnostic::StationForGridPoint);
            log(Diagnostic::StationIdAgain, pt.stationId);
            log(Diagnostic::StationWmo, pt.stationWmo);
        }
    }
    log(Diagnostic::Latitude, {pt.latitude});
    log(Diagnostic::Longitude, {pt.longitude});
    if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || std::fabs(pt.x) > 1.0e6f || std::fabs(pt.y) > 1.0e6f)
        return refuse(argumentText, kOffGrid, false, status, 1);
    log(Diagnostic::GridX, {pt.x});
    log(Diagnostic::GridY, {pt.y});
    const bool off = offGrid(pt.x, pt.y);
    pt.GRDX = core::fmtI(static_cast<long long>(maps::fileColumnOf(pt.x)), 5);
    pt.GRDY = core::fmtI(static_cast<long long>(pt.y), 5);
    if (off) return refuse(argumentText, kOffGrid, false, status, 1);
    return buildModelProfile(store, argumentText, log, status);
}

}  // namespace soundings

void SKEWT(std::string& argumentText, int32_t kind, int32_t& status) {
    auto& s = soundingsState();
    s.DiagramKind = kind;
    if (!soundings::buildSoundingProfile(s.skewt, argumentText, "SKEW", kind == 2 ? "STUV" : "SKEW", status))
        return;
    soundings::drawKeptForNewSizes(
        [kind](SoundingCommandStore& store, std::string& buffer, int32_t& drawn) {
            soundings::drawSoundingDisplay(store, kind, buffer, drawn);
        },
        s.skewt, argumentText, status);
}

void TEPHIGRAM(std::string& argumentText, int32_t& status) {
    auto& s = soundingsState();
    if (!soundings::buildSoundingProfile(s.tephigram, argumentText, "TEPH", "TEPH", status)) return;
    soundings::drawKeptForNewSizes(soundings::drawTephigramDisplay, s.tephigram, argumentText, status);
}

void HODOGRAPH(std::string& argumentText, int32_t& status) {
    auto& s = soundingsState();
    if (!soundings::buildSoundingProfile(s.hodograph, argumentText, "HODO", "HODO", status)) return;
    soundings::drawKeptForNewSizes(soundings::drawHodographDisplay, s.hodograph, argumentText, status);
}

}  // namespace kest
