// The raw observations BRELLOK decodes: surface reports in the METAR form
// (FM 15) and upper-air reports in the TEMP form (FM 35, parts A and B), and
// the station table that places them.
//
// Units after decoding: temperatures and dew points in degrees Celsius,
// wind directions in degrees, speeds in metres per second, pressures in
// hectopascals, heights in geopotential metres, visibility in kilometres.
// -9999 marks a value a report does not give.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kest::brellok {

inline constexpr float kMissing = -9999.0f;
inline bool missing(float v) { return v > -9999.1f && v < -9998.9f; }

// ---------------------------------------------------------------- stations

struct Station {
    std::string identifier;  // columns 1-4 of the table ("KOKC", " OUN")
    std::string wmo;         // five digits, or empty
    float latitude = 0.0f, longitude = 0.0f;  // longitude east positive
    float elevation = kMissing;               // metres
};

// DATA\STNID.DAT: identifier in columns 1-4, latitude 5-10, longitude 11-17
// (east positive), elevation 18-22, WMO number 25-29.
class StationTable {
  public:
    bool load(const std::filesystem::path& file);
    // By ICAO identifier ("KOKC"; a four-letter K identifier also finds the
    // table's three-letter line " OKC").
    const Station* byIdentifier(std::string_view icao) const;
    const Station* byWmo(std::string_view wmo) const;
    size_t size() const { return stations_.size(); }

  private:
    std::vector<Station> stations_;
    std::map<std::string, size_t> byId_, byWmo_;
};

// ---------------------------------------------------------------- METAR

struct SurfaceReport {
    std::string station;  // ICAO identifier
    bool special = false;  // SPECI
    bool correction = false;  // COR before the identifier or after the time
    int day = 0, hour = 0, minute = 0;
    float temperature = kMissing, dewPoint = kMissing;
    float windDirection = kMissing, windSpeed = kMissing, gust = kMissing;  // VRB: direction missing
    float visibility = kMissing;
    float altimeter = kMissing;       // hPa, from Annnn or Qnnnn
    float seaLevelPressure = kMissing;  // hPa, from the remark SLPppp
    float tendencyCode = kMissing;    // characteristic * 1000 + change in tenths of hPa (5appp)
    float pressureChange = kMissing;  // hPa, signed (5appp)
    float skyCover = kMissing;        // oktas 0-8, 9 sky obscured
    float presentWeather = kMissing;  // WMO ww
};

struct Decoded {
    bool ok = false;
    std::string station;              // as far as it could be read
    std::string reason;               // why it was refused
    std::vector<std::string> notes;   // groups passed over
};

struct MetarResult : Decoded {
    SurfaceReport report;
};
// One report (from "METAR"/"SPECI" or the identifier to the end, without
// "=").
MetarResult decodeMetar(std::string_view text);

// ---------------------------------------------------------------- TEMP

// A level line as the observation file holds it (flags: 64 surface, 32
// mandatory level, 16 tropopause, 4 significant temperature level, 2
// significant wind level).
struct Level {
    int flag = 0;
    float pressure = kMissing, height = kMissing, temperature = kMissing, dewPoint = kMissing,
          direction = kMissing, speed = kMissing;
};

struct TempPart {
    char part = 'A';  // 'A' or 'B'
    std::string wmo;
    int day = 0, hour = 0;
    std::vector<Level> levels;  // A: surface, mandatory levels, tropopause; B: 64, 4 then 2 levels
};

struct TempResult : Decoded {
    TempPart part;
};
// One report of part A ("TTAA") or B ("TTBB"), without "=".
TempResult decodeTemp(std::string_view text);

// ---------------------------------------------------------------- bulletins

// The reports of a text file as they arrive (bulletins.cpp): in WMO
// bulletins (a start-of-message byte or the teleprinter's line "ZCZC nnn",
// a sequence number, the abbreviated heading "SAUS70 KWBC 010000" with or
// without an indicator such as "RRA", "CCA" or "RTD", perhaps an AWIPS
// line "MTRNZY", a line "METAR" or "SPECI", the reports, an end-of-message
// byte or a line "NNNN"), or bare. A CR, a CR LF and an LF each end a line.
// A heading line begins a bulletin wherever it stands, and a sequence
// number on the line before it belongs to it, so that bulletins of a dump
// may follow each other without start or end of message. Lines starting
// with "#" are comments. Blanks and line ends inside a report become single
// blanks; the bulletin's "METAR" or "SPECI" line is put before each of its
// reports. A report ends where the next one begins: at a station
// identifier followed by its day-time group ("KJFK 171151Z", with "METAR",
// "SPECI" or "COR" before it, or COR between them), in another report's
// remarks too (NEXT and LAST begin none), at a line that begins with an
// identifier and a group of six figures or more (a garbled time group too)
// unless it is indented, and at a TTAA, TTBB or PPBB. The framing is the
// file's structure: reports end with "=" when "=" ends at least half of
// them (a report the end of the file or the next bulletin cuts off is then
// named); else a file of bulletins runs its reports over its lines; else a
// file of surface reports holds one report a line, the end of a line (or
// of the file) ending it unless the line after is indented and goes on
// with it.
struct RawReport {
    std::string text;
    std::string cutOff;  // why the report has no end, or empty
    bool correction = false;  // in a bulletin whose heading ends in CCx
};
struct RawFile {
    std::vector<RawReport> reports;
    int bulletins = 0;                  // headings read
    std::vector<std::string> problems;  // bulletins whose heading cannot be read
};
enum class ReportKind { Surface, UpperAir };
RawFile readBulletins(std::string_view text, ReportKind kind = ReportKind::Surface);

// The texts of the reports that are whole.
std::vector<std::string> splitReports(std::string_view text);

}  // namespace kest::brellok
