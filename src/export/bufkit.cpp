// "BUFK": the BUFKIT profile export.
#include "export/bufkit.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "export/point_arguments.h"
#include "export/point_sampling.h"
#include "export/profile_file.h"
#include "export/station_indices.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/waits.h"
#include "observations/station_lookup.h"
#include "output/date_texts.h"
#include "settings/state.h"
#include "thermo/parcel_engine.h"
#include "thermo/state.h"

namespace kest {

namespace exports {

bool readDisplayHours(std::vector<int16_t>& hours) {
    hours.clear();
    std::ifstream in(core::mapPath("CURRTIM.DSP"), std::ios::binary);
    if (!in) return false;
    char record[4];
    while (hours.size() < 1000 && in.read(record, 4)) {
        const auto v = core::readI(std::string_view(record, 4), 1, 4);
        // An empty list is the record "????".
        if (!v || *v < -32768 || *v > 32767) break;
        hours.push_back(int16_t(*v));
    }
    return true;
}

void stormMotionComponents(float direction, float speed, float& u, float& v) {
    u = v = kBufkitMissing;
    if (!(speed >= 0.0f && speed <= 250.0f && direction >= 0.0f && direction <= 360.0f)) return;
    const double d = double(direction) * 0.017453292;
    u = float(-speed * std::sin(d));
    v = float(-speed * std::cos(d));
}

}  // namespace exports

namespace {

using namespace exports;

constexpr size_t kMaxHours = 200;
constexpr size_t kMaxLevels = 100;

class Export {
  public:
    Export(int32_t& nx, int32_t& ny, std::string& message, int32_t& status, BufkitSelectionCopy& copy)
        : nx_(nx), ny_(ny), message_(message), status_(status), copy_(copy) {}
    void run(std::string& argumentText);
    // True once the whole file is written and in place.
    bool written() const { return written_; }

  private:
    // A message on a row of the message area and in the log.
    void show(int row, const std::string& text, const std::string& logText = "") {
        message_ = text;
        core::logLine(logText.empty() ? text : logText);
        WTQAVLN(row, text);
    }
    void refuse(const std::string& text) {
        show(2, text);
        TWAIT(-1);
    }
    // The log says what the rows say.
    void offGrid() { show(2, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "); }
    bool placePoint(float& latitude, float& longitude);
    bool profileLevels(std::vector<Word>& codes);
    bool openFile();
    void discardFile();
    void writeFailed(const std::string& reason);
    void write(const std::vector<std::string>& lines) { content_ += crlf(lines); }
    // The level and hour of the selection copied aside for the caller.
    void copySelection() {
        const auto& fs = griddataState().fieldSelection;
        copy_ = {true, fs.CurrentLevelCode, fs.ForecastHour};
    }

    int32_t& nx_;
    int32_t& ny_;
    std::string& message_;
    int32_t& status_;
    BufkitSelectionCopy& copy_;
    PointArguments point_;
    BufkitStation station_;
    std::filesystem::path target_;
    std::string shown_;    // the file as the settings name it
    std::string content_;  // the file being made, put in place whole at its end
    bool written_ = false;
};

// Where the point lies this hour; false after a refusal.
bool Export::placePoint(float& latitude, float& longitude) {
    StationInfo info;
    float lat = point_.latitude, lon = point_.longitude;
    int32_t st = 0;
    switch (point_.form) {
        case PointForm::LatitudeLongitude: {
            if (!onWholeGrid(lat, lon)) return offGrid(), false;
            std::string id = "    ";
            STNIDINFO(1, id, "", info, lat, lon, st);
            station_.identifier = st == 0 ? core::trim(info.foundIdentifier) : "N/A";
            station_.number.clear();
            break;
        }
        case PointForm::Station: {
            std::string id = point_.identifier.empty() ? "    " : point_.identifier;
            STNIDINFO(point_.number.empty() ? 2 : 3, id, point_.number, info, lat, lon, st);
            status_ = st;
            if (st != 0) {
                show(2, observations::stationRefusal(st, " ---- STATION NOT FOUND - TRY AGAIN  ----  "));
                return false;
            }
            station_.identifier = point_.identifier.empty()
                                      ? core::trim(observations::displayIdentifier(info.foundIdentifier))
                                      : point_.identifier;
            station_.number = core::trim(info.foundWmo);
            if (!onWholeGrid(lat, lon)) return offGrid(), false;
            break;
        }
        default: {
            if (!gridPositionPlace(point_.column, point_.row, lat, lon)) return offGrid(), false;
            station_.identifier = "N/A";
            station_.number.clear();
            break;
        }
    }
    latitude = lat;
    longitude = lon;
    return true;
}

// The pressure levels of "CURRLEV.DSP", highest pressure first.
bool Export::profileLevels(std::vector<Word>& codes) {
    codes.clear();
    std::ifstream in(core::mapPath("CURRLEV.DSP"), std::ios::binary);
    if (!in) return show(2, " ****ERROR OPENING CURRLEV.DSP"), false;
    std::vector<Word> records;
    char record[4];
    while (records.size() < 1000 && in.read(record, 4)) records.emplace_back(std::string(record, 4));
    core::logLine("BUFKIT: ITNREC = " + std::to_string(records.size()));
    if (records.size() < 6) return refuse("NOT ENOUGH LEVELS TO PLOT DISPLAY"), false;
    std::vector<Word> ordered(records.size());
    std::vector<int32_t> pressures(records.size(), 0);
    int count = 0;
    ORDERLEVELNONBL(records, int(records.size()), ordered, pressures, count, 1);
    for (int k = 0; k < count && codes.size() < kMaxLevels; ++k) {
        if (pressures[size_t(k)] < 100) break;
        codes.push_back(ordered[size_t(k)]);
    }
    // The first entries of the section level list; its count stays.
    auto& section = griddataState().sectionLevelList.levels;
    for (size_t k = 0; k < codes.size() && k < section.size(); ++k) section[k] = codes[k];
    return true;
}

bool Export::openFile() {
    const auto& cf = griddataState().currentGridFile;
    std::string model = core::printableText(cf.modelId.str().substr(0, 3));
    const std::string location = locationText(point_);
    const std::string name = model + "_" + location + ".buf";
    std::string dir = core::trimRight(settingsState().settingsStore.BufkitDirectory);
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    const std::string full = dir + name;
    const char* kind = point_.form == PointForm::LatitudeLongitude ? "LTLN"
                       : point_.form == PointForm::Station         ? "CSTID"
                                                                   : "X/Y";
    core::logLine(std::string("BUFKIT: ") + kind + " BUFKIT NAME = " + name);
    core::logLine("BUFKIT: STRING1 = " + full);
    target_ = core::mapPathExact(full);
    shown_ = full;
    // Whether the folder takes the file is known before the work starts.
    if (const core::WriteOutcome may = core::checkWritable(target_); !may.ok) {
        writeFailed(may.reason);
        return false;
    }
    content_.clear();
    write(headerLines());
    return true;
}

// The file cannot be written: the reason is the set's error, and a file of
// that name already there stays as it was.
void Export::writeFailed(const std::string& reason) {
    const std::string text = "CANNOT WRITE " + shown_ + ": " + reason;
    message_ = text;
    core::logLine(text + " (" + target_.string() + ")");
    messages::sayError(2, text);
    TWAIT(-1);
}

void Export::discardFile() {
    content_.clear();
}

void Export::run(std::string& argumentText) {
    cutArgumentTextInPlace(argumentText);
    const std::string text = core::trimRight(argumentText);
    point_ = readPointArguments(text, false);
    if (!point_.refusal.empty()) return refuse(point_.refusal);
    // The location names the file: only letters, digits, ".", "-" and blanks.
    for (char c : locationText(point_))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ' ')
            return refuse("BUFKIT - INVALID LOCATION TEXT");
    if (point_.form == PointForm::LatitudeLongitude) {
        core::logLine("BUFKIT: CLAT = " + point_.latitudeText);
        core::logLine("BUFKIT: CLON = " + point_.longitudeText);
    } else if (point_.form == PointForm::Station) {
        core::logLine("BUFKIT: CSTID = " + (point_.identifier.empty() ? point_.number : point_.identifier));
    }

    if (mapsState().sectionAndDisplayState.DisplayModeChar != 'M') return refuse("BUFKIT - PLAN VIEW ONLY");
    show(3, "PROCESSING BUFKIT DATA...PLEASE WAIT");
    copySelection();

    // The display-state lists of the open file as they stand now (an
    // unattended run has not listed the file).
    char written = '0';
    SAVLVTM(written);
    std::vector<int16_t> hourList;
    if (!readDisplayHours(hourList)) {
        show(2, " ****ERROR READING PARMETERS FROM CURRTIM.DSP");
        return;
    }
    // The number of hours becomes the count of the forecast-hour list.
    griddataState().forecastHourList.hours.resize(hourList.size(), 0);
    for (int16_t h : hourList) core::logLine("BUFKIT: FHR = " + std::to_string(h));
    if (hourList.size() < 3) return refuse("NOT ENOUGH TIMES TO CREATE BUFKIT FILE");
    if (hourList.size() > kMaxHours) return refuse("TOO MANY TIMES TO CREATE BUFKIT FILE");
    if (!openFile()) return;
    const int32_t interval = 60 * std::abs(int32_t(hourList[1]) - int32_t(hourList[0]));

    auto& fs = griddataState().fieldSelection;
    std::vector<BufkitHour> hours;
    for (int16_t hour : hourList) {
        std::string hourText = core::fmtI(hour, 3) + " ";
        BLQAVLN(3);
        show(3, "PROCESSING BUFKIT DATA...PLEASE WAIT -  FORECAST HOUR " + hourText);
        fs.ForecastHour = hour;
        copySelection();

        float latitude = 0.0f, longitude = 0.0f;
        std::vector<Word> codes;
        if (!placePoint(latitude, longitude) || !profileLevels(codes)) return discardFile();

        SampledHour sampled;
        switch (sampleHour(latitude, longitude, codes, interval, sampled, nx_, ny_)) {
            case SampleStatus::EmptyWindow:
                status_ = 99;
                [[fallthrough]];
            case SampleStatus::OffWindow:
                offGrid();
                return discardFile();
            default:
                break;
        }

        BufkitHour h;
        h.hour = hour;
        const std::string validTime = FMTDAT(0, hour, 90);
        core::logLine("BUFKIT: VALID TIME = " + core::trimRight(validTime));
        h.timeStamp = timeStamp(validTime);
        h.latitude = latitude;
        // East longitude in -180..180 whatever range the grid keeps.
        h.eastLongitude = std::remainder(-longitude, 360.0f);
        if (h.eastLongitude == -180.0f) h.eastLongitude = 180.0f;
        h.elevation = sampled.levels.empty() ? kBufkitMissing : sampled.levels.front().height;
        h.levels = sampled.levels;
        h.surface = sampled.surface;

        // The parcel analysis of the most unstable parcel on the levels that
        // carry every value it reads: the parcel of the temperatures and dew
        // points, its buoyancy on the virtual temperatures, as the sounding
        // panels have it.
        thermoState().parcelSettings.ParcelChoice = 0;
        std::vector<float> p, t, td, z;
        for (const auto& l : h.levels)
            if (l.pressure > 0.0f && l.virtualTemperature != kBufkitMissing &&
                l.temperature != kBufkitMissing && l.dewPoint != kBufkitMissing &&
                std::fabs(l.dewPoint) < 1.0e30f && l.height != kBufkitMissing &&
                std::fabs(l.height) < 1.0e30f) {
                p.push_back(l.pressure);
                t.push_back(l.temperature);
                td.push_back(l.dewPoint);
                z.push_back(l.height);
            }
        ParcelResultSet parcel;
        if (!p.empty())
            status_ = thermo::virtualParcelAnalysis(p.data(), t.data(), td.data(), z.data(), int(p.size()), parcel);
        ProfileIndices indices;
        profileIndices(h.levels, parcel, indices);
        auto& x = h.indices;
        x.SHOW = indices.SHOW;
        x.LIFT = indices.LIFT;
        x.SWET = indices.SWET;
        x.KINX = indices.KINX;
        x.PWAT = indices.PWAT;
        x.TOTL = indices.TOTL;
        x.BRCH = indices.BRCH;
        x.LCLP = parcel.lclP;
        x.LCLT = parcel.lclT;
        x.CAPE = parcel.cape;
        x.CINS = parcel.cin;
        x.EQLV = parcel.elP;
        x.LFCT = parcel.lfcP;
        // The hour's own LCL pressure and storm motion.
        h.surface[kCDBP] = parcel.lclP;
        float us = kBufkitMissing, vs = kBufkitMissing;
        stormMotionComponents(indices.stormDirection, indices.stormSpeed, us, vs);
        if (std::fabs(h.surface[kUSTM] - kBufkitMissing) < 0.1f) h.surface[kUSTM] = us;
        if (std::fabs(h.surface[kVSTM] - kBufkitMissing) < 0.1f) h.surface[kVSTM] = vs;

        write(hourLines(station_, h));
        hours.push_back(std::move(h));
    }
    write(surfaceLines(station_, hours));
    const core::WriteOutcome outcome = core::writeWhole(target_, content_);
    discardFile();
    if (!outcome.ok) return writeFailed(outcome.reason);
    written_ = true;
    show(3, "PROCESSING BUFKIT DATA COMPLETE");
    TWAIT(-1);
}

}  // namespace

bool BUFKIT(std::string& argumentText, int32_t& nx, int32_t& ny, std::string& message, int32_t& status,
            BufkitSelectionCopy& selectionCopy) {
    auto& pause = griddataState().fieldRequestControl.NotFoundPauseSwitch;
    pause = 0;
    selectionCopy = BufkitSelectionCopy();
    const auto& fs = griddataState().fieldSelection;
    const auto hourBefore = fs.ForecastHour;
    Export exporter(nx, ny, message, status, selectionCopy);
    exporter.run(argumentText);
    pause = 1;
    // The export leaves the hour in use at the last hour it went through
    // (the file's last hour when it is done): the next chart is drawn at
    // that hour, so the rows say so.
    if (fs.ForecastHour != hourBefore) {
        const std::string text = "HOUR SET TO " + std::to_string(fs.ForecastHour) + " BY BUFK";
        core::logLine(text);
        WTQAVLN(4, text);
    }
    return exporter.written();
}

}  // namespace kest
