#include "grib2qav.h"

#include <eccodes.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include "grib_tables.h"
#include "qavwrite.h"
#include "settings_folder.h"

namespace kest::grib2qav {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 6371200.0;  // m
constexpr double kOmega = 7.292e-5;    // 1/s
constexpr double kDeg = kPi / 180.0;

using Kgds = std::array<int32_t, 100>;

int32_t milli(double degrees) { return int32_t(std::lround(degrees * 1000.0)); }
double east360(double lon) {
    double l = std::fmod(lon, 360.0);
    return l < 0 ? l + 360.0 : l;
}

struct HandleDeleter {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Handle = std::unique_ptr<codes_handle, HandleDeleter>;

long getLong(codes_handle* h, const char* key, long fallback = -1) {
    long v = 0;
    return codes_get_long(h, key, &v) == 0 ? v : fallback;
}
double getDouble(codes_handle* h, const char* key, double fallback = 0.0) {
    double v = 0;
    return codes_get_double(h, key, &v) == 0 ? v : fallback;
}
std::string getString(codes_handle* h, const char* key) {
    char buf[256];
    size_t len = sizeof buf;
    if (codes_get_string(h, key, buf, &len) != 0) return {};
    return std::string(buf);
}
std::vector<double> getArray(codes_handle* h, const char* key) {
    size_t n = 0;
    if (codes_get_size(h, key, &n) != 0 || n == 0) return {};
    std::vector<double> v(n);
    if (codes_get_double_array(h, key, v.data(), &n) != 0) return {};
    v.resize(n);
    return v;
}

// One decoded field on its grid, in the program's order (rows south to
// north, points west to east).
struct Decoded {
    std::string model;
    int year = 0, month = 0, day = 0, hour = 0;
    Kgds kgds{};
    int nx = 0, ny = 0;
    std::string param, level;
    int forecastHour = 0;
    std::vector<float> values;
    std::vector<double> lat, lon;  // of every point, east-positive longitudes
    bool latLon = false;
    double meshDegrees = 0.0;  // latitude/longitude grids: the one increment
};

std::string describe(codes_handle* h) {
    return getString(h, "shortName") + " " + getString(h, "typeOfLevel") + " " +
           std::to_string(getLong(h, "level"));
}

// The grid kinds the converters place: equal latitude/longitude
// increments, Lambert conformal, polar stereographic, Mercator.
bool gridKindKnown(codes_handle* h, std::string& why) {
    const std::string type = getString(h, "gridType");
    if (type == "regular_ll" || type == "lambert" || type == "polar_stereographic" || type == "mercator")
        return true;
    if (getLong(h, "edition") == 1 && getLong(h, "gridDescriptionSectionPresent", 1) == 0) {
        why = "no grid description section (grid number " + std::to_string(getLong(h, "gridDefinition")) +
              "), the points cannot be placed";
        return false;
    }
    why = "grid type " + (type.empty() ? std::string("unknown") : type) +
          " is not converted (latitude/longitude, Lambert, polar stereographic and Mercator grids are)";
    return false;
}

// The parameter codes of a message as its edition writes them.
std::string parameterCodes(codes_handle* h) {
    if (getLong(h, "edition") == 1)
        return "centre " + std::to_string(getLong(h, "centre")) + " table " +
               std::to_string(getLong(h, "table2Version")) + " number " +
               std::to_string(getLong(h, "indicatorOfParameter"));
    return "discipline " + std::to_string(getLong(h, "discipline")) + " category " +
           std::to_string(getLong(h, "parameterCategory")) + " number " +
           std::to_string(getLong(h, "parameterNumber"));
}

// The name of a statistic of GRIB 2 code table 4.10.
std::string statisticName(long code) {
    static const char* kNames[] = {"average",
                                   "accumulation",
                                   "maximum",
                                   "minimum",
                                   "difference",
                                   "root mean square",
                                   "standard deviation",
                                   "covariance",
                                   "difference",
                                   "ratio",
                                   "standardized anomaly",
                                   "summation"};
    if (code >= 0 && code < long(std::size(kNames))) return kNames[code];
    return "statistic " + std::to_string(code);
}

// What the grid file holds under a parameter, in words.
std::string heldAs(const ParameterCode& p) {
    const std::string what = p.statistic == kInstant ? "instant value" : statisticName(p.statistic);
    return std::string(p.word) + ", which the grid file holds as " +
           (std::string("aeiou").find(what[0]) == std::string::npos ? "a " : "an ") + what;
}

// Whether the product of a message means what the grid file holds under
// its parameter: a forecast or analysis at one time, or the statistic over
// a time range that the parameter is (total precipitation accumulated,
// maximum and minimum temperature). Ensemble members, products derived from
// an ensemble, probabilities and other statistics are passed over, named.
bool productTaken(codes_handle* h, const ParameterCode& p, std::string& why) {
    const std::string range = getString(h, "stepRange");
    if (getLong(h, "edition") == 1) {
        // NCEP's ensemble extension of the product definition section.
        if (getLong(h, "centre") == 7 && getLong(h, "localDefinitionNumber", -1) == 1) {
            why = "ensemble forecast (NCEP extension: type " + std::to_string(getLong(h, "type")) +
                  ", number " + std::to_string(getLong(h, "identificationNumber")) +
                  "), not the model's own run";
            return false;
        }
        // Time range indicators of GRIB 1 code table 5.
        const long indicator = getLong(h, "timeRangeIndicator", 0);
        if (indicator == 0 || indicator == 1 || indicator == 10) return true;
        long statistic = -2;
        if (indicator == 2 && (p.statistic == kMaximum || p.statistic == kMinimum)) return true;
        if (indicator == 3) statistic = kAverage;
        if (indicator == 4) statistic = kAccumulation;
        if (statistic == p.statistic) return true;
        why = (statistic >= 0 ? statisticName(statistic) + " over forecast hours " : "forecast hours ") +
              range + " (time range indicator " + std::to_string(indicator) + ") of " + heldAs(p);
        return false;
    }
    const long templateNumber = getLong(h, "productDefinitionTemplateNumber", 0);
    const std::string named = "product template 4." + std::to_string(templateNumber);
    switch (templateNumber) {
        case 0:
            return true;
        case 8: {
            const long statistic = getLong(h, "typeOfStatisticalProcessing", 255);
            // A parameter that is a statistic itself may leave the code missing.
            if (statistic == p.statistic || (statistic == 255 && p.statistic != kInstant)) return true;
            why = (statistic == 255 ? std::string("statistic not given") : statisticName(statistic)) +
                  " over forecast hours " + range + " (" + named + ") of " + heldAs(p);
            return false;
        }
        case 1:
        case 11:
            why = "ensemble member " + std::to_string(getLong(h, "perturbationNumber")) + " of " +
                  std::to_string(getLong(h, "numberOfForecastsInEnsemble")) + " (" + named +
                  "), not the model's own run";
            return false;
        case 2:
        case 12:
            why = "derived from an ensemble (" + named + "), not the model's own run";
            return false;
        case 5:
        case 9:
            why = "a probability (" + named + ")";
            return false;
        case 6:
        case 10:
            why = "a percentile (" + named + ")";
            return false;
        default:
            why = named +
                  " is not converted (forecasts at one time, template 4.0, and the accumulations and "
                  "extremes of template 4.8 that TPCP, TMAX and TMIN are, are)";
            return false;
    }
}

// The parameter and level of a message, or why it is skipped.
bool identify(codes_handle* h, Decoded& d, std::string& why) {
    // Forecast steps in hours.
    size_t len = 2;
    codes_set_string(h, "stepUnits", "h", &len);
    const long edition = getLong(h, "edition");
    std::optional<ParameterCode> p;
    if (edition == 1)
        p = grib1Parameter(getLong(h, "table2Version"), getLong(h, "indicatorOfParameter"));
    else if (edition == 2)
        p = grib2Parameter(getLong(h, "discipline"), getLong(h, "parameterCategory"),
                           getLong(h, "parameterNumber"));
    if (!p) {
        why = "parameter not known (" + parameterCodes(h) + ")";
        return false;
    }
    const auto level = levelWord(getString(h, "typeOfLevel"), getLong(h, "level"));
    if (!level) {
        why = "level not known (" + getString(h, "typeOfLevel") + " " + std::to_string(getLong(h, "level")) + ")";
        return false;
    }
    const auto model = modelName(getLong(h, "centre"), getLong(h, "generatingProcessIdentifier"));
    if (!model) {
        why = "model not known (centre " + std::to_string(getLong(h, "centre")) + ", process " +
              std::to_string(getLong(h, "generatingProcessIdentifier")) + ")";
        return false;
    }
    if (!productTaken(h, *p, why)) return false;
    // The grid file has no code for a missing point: a field with missing
    // points (a bitmap, or missing values in the packing) is passed over
    // rather than have the decoder's stand-in value become data.
    const long missing = getLong(h, "numberOfMissing", 0);
    if (missing > 0) {
        why = std::to_string(missing) + " of " + std::to_string(getLong(h, "numberOfValues", 0)) +
              " points missing, and the grid file has no missing-value code";
        return false;
    }
    d.param = p->word;
    d.level = *level;
    d.model = *model;
    const long date = getLong(h, "dataDate"), time = getLong(h, "dataTime");
    d.year = int(date / 10000);
    d.month = int(date / 100 % 100);
    d.day = int(date % 100);
    d.hour = int(time / 100);
    d.forecastHour = int(getLong(h, "endStep", 0));
    std::vector<double> values = getArray(h, "values");
    d.values.resize(values.size());
    for (size_t k = 0; k < values.size(); ++k) d.values[k] = float(values[k] * p->factor);
    return true;
}

// The difference of two longitudes, degrees, in [-180, 180].
double longitudeGap(double a, double b) { return std::remainder(a - b, 360.0); }

// A latitude or longitude as "90N", "355E".
std::string latitudeText(double lat) {
    char b[32];
    std::snprintf(b, sizeof b, "%g%s", std::fabs(lat), lat < 0 ? "S" : "N");
    return b;
}
std::string longitudeText(double lon) {
    char b[32];
    std::snprintf(b, sizeof b, "%gE", east360(lon));
    return b;
}

// The unit in which a message codes its angles: thousandths of a degree in
// GRIB 1, millionths (or the subdivisions of a basic angle it gives) in
// GRIB 2.
double angleUnit(codes_handle* h) {
    if (getLong(h, "edition") == 1) return 1.0e-3;
    const long basic = getLong(h, "basicAngleOfTheInitialProductionDomain", 0);
    const long subdivisions = getLong(h, "subdivisionsOfBasicAngle", 0);
    if (basic > 0 && subdivisions > 0 && subdivisions < 0x7fffffffL)
        return double(basic) / double(subdivisions);
    return 1.0e-6;
}

// Why a latitude/longitude grid contradicts itself, when its corner points
// are not (N - 1) increments apart: more than half an increment off, and
// more than the rounding of the increment to the message's unit of angle
// can make over the grid. Nothing when it agrees.
std::optional<std::string> contradiction(codes_handle* h, long ni, long nj, bool iNeg, bool jPos, double di,
                                         double dj) {
    const double lat1 = getDouble(h, "latitudeOfFirstGridPointInDegrees"),
                 lon1 = getDouble(h, "longitudeOfFirstGridPointInDegrees"),
                 lat2 = getDouble(h, "latitudeOfLastGridPointInDegrees"),
                 lon2 = getDouble(h, "longitudeOfLastGridPointInDegrees");
    const double unit = angleUnit(h);
    const auto tolerance = [&](long n, double increment) {
        return std::max(0.5 * increment, 0.5 * unit * double(n - 1) + unit);
    };
    const double lonByCorners = east360(iNeg ? lon1 - lon2 : lon2 - lon1);
    const double lonByIncrements = di * double(ni - 1);
    const double latByCorners = std::fabs(lat2 - lat1);
    const double latByIncrements = dj * double(nj - 1);
    const bool lonAgrees = std::fabs(longitudeGap(lonByIncrements, lonByCorners)) <= tolerance(ni, di);
    const bool latAgrees =
        std::fabs((jPos ? lat1 + latByIncrements : lat1 - latByIncrements) - lat2) <= tolerance(nj, dj);
    if (lonAgrees && latAgrees) return std::nullopt;
    char b[512];
    std::snprintf(
        b, sizeof b,
        "the grid contradicts itself: its corner points %s %s and %s %s lie %g degrees of longitude "
        "and %g of latitude apart, but %ld x %ld points at increments of %g x %g degrees span %g and %g",
        latitudeText(lat1).c_str(), longitudeText(lon1).c_str(), latitudeText(lat2).c_str(),
        longitudeText(lon2).c_str(), lonByCorners, latByCorners, ni, nj, di, dj, lonByIncrements,
        latByIncrements);
    return std::string(b);
}

// The grid: its description words and the points in the program's order.
bool placeGrid(codes_handle* h, Decoded& d, std::string& why) {
    const std::string type = getString(h, "gridType");
    const long ni = getLong(h, "Ni"), nj = getLong(h, "Nj");
    if (ni < 2 || nj < 2 || size_t(ni * nj) != d.values.size()) {
        why = "grid " + type + " of " + std::to_string(ni) + " x " + std::to_string(nj) + " points holds " +
              std::to_string(d.values.size()) + " values, not a full rectangle";
        return false;
    }
    if (getLong(h, "jPointsAreConsecutive", 0) != 0) {
        why = "columns stored first";
        return false;
    }
    // A projected grid with no mesh length would put every point at one place.
    if (type == "lambert" || type == "polar_stereographic" || type == "mercator") {
        const bool mercator = type == "mercator";
        const double dx = getDouble(h, mercator ? "DiInMetres" : "DxInMetres"),
                     dy = getDouble(h, mercator ? "DjInMetres" : "DyInMetres");
        if (!(dx > 0.0 && dy > 0.0)) {
            char b[160];
            std::snprintf(b, sizeof b, "%g m x %g m", dx, dy);
            why = std::string(mercator            ? "Mercator"
                              : type == "lambert" ? "Lambert conformal"
                                                  : "polar stereographic") +
                  " grid with a mesh length of " + b + ": its points cannot be placed";
            return false;
        }
    }
    const bool iNeg = getLong(h, "iScansNegatively", 0) != 0;
    const bool jPos = getLong(h, "jScansPositively", 0) != 0;
    // Scanning mode bit 0x10: every second row of the message (the second,
    // the fourth, ...) runs the other way.
    const bool alternate = getLong(h, "alternativeRowScanning", 0) != 0;
    const std::vector<double> lats = getArray(h, "latitudes"), lons = getArray(h, "longitudes");
    if (lats.size() != d.values.size() || lons.size() != d.values.size()) {
        why = "grid " + type + " has no point positions";
        return false;
    }
    // ecCodes gives the positions of alternate rows as if they ran the way
    // of the first; should it turn them as the values run, the second row
    // starts where the first ends.
    bool positionsAlternate = false;
    if (alternate && nj > 1) {
        const auto apart = [&](size_t a, size_t b) {
            return std::fabs(lats[a] - lats[b]) + std::fabs(longitudeGap(lons[a], lons[b]));
        };
        positionsAlternate = apart(size_t(ni), size_t(ni - 1)) < apart(size_t(ni), 0);
    }
    d.nx = int(ni);
    d.ny = int(nj);
    const size_t n = d.values.size();
    std::vector<float> values(n);
    d.lat.resize(n);
    d.lon.resize(n);
    for (long j = 0; j < nj; ++j) {
        const long jj = jPos ? j : nj - 1 - j;
        const bool turned = alternate && jj % 2 == 1;
        for (long i = 0; i < ni; ++i) {
            const long ii = iNeg ? ni - 1 - i : i;
            const long valueColumn = turned ? ni - 1 - ii : ii;
            const long positionColumn = turned && positionsAlternate ? ni - 1 - ii : ii;
            const size_t to = size_t(j * ni + i);
            values[to] = d.values[size_t(jj * ni + valueColumn)];
            d.lat[to] = lats[size_t(jj * ni + positionColumn)];
            d.lon[to] = lons[size_t(jj * ni + positionColumn)];
        }
    }
    d.values = std::move(values);
    // The corner the program starts from, and the far one.
    const double lat1 = d.lat[0], lon1 = east360(d.lon[0]);
    const double latN = d.lat[n - 1];
    Kgds& g = d.kgds;
    g.fill(0);
    g[1] = int32_t(ni);
    g[2] = int32_t(nj);
    if (type == "regular_ll") {
        const double di = getDouble(h, "iDirectionIncrementInDegrees"),
                     dj = getDouble(h, "jDirectionIncrementInDegrees");
        if (std::fabs(di - dj) > 1e-6) {
            why = "latitude/longitude grid with unequal increments";
            return false;
        }
        if (const auto contradicts = contradiction(h, ni, nj, iNeg, jPos, di, dj)) {
            why = *contradicts;
            return false;
        }
        d.latLon = true;
        d.meshDegrees = di;
        // As the program's latitude/longitude grids describe themselves: the
        // northern latitude first, the row-1 latitude in word 7.
        g[0] = 0;
        g[3] = milli(latN);
        g[4] = milli(lon1);
        g[5] = 128;
        g[6] = milli(lat1);
        g[7] = milli(lon1 + di * double(ni - 1));
        g[8] = milli(di);
        g[9] = milli(dj);
        g[10] = 0;
    } else if (type == "lambert") {
        g[0] = 3;
        g[3] = milli(lat1);
        g[4] = milli(lon1);
        g[5] = 8;
        g[6] = milli(east360(getDouble(h, "LoVInDegrees")));
        g[7] = int32_t(std::lround(getDouble(h, "DxInMetres")));
        g[8] = int32_t(std::lround(getDouble(h, "DyInMetres")));
        g[9] = int32_t(getLong(h, "projectionCentreFlag", 0));
        g[10] = 64;
        g[11] = milli(getDouble(h, "Latin1InDegrees"));
        g[12] = milli(getDouble(h, "Latin2InDegrees"));
    } else if (type == "polar_stereographic") {
        g[0] = 5;
        g[3] = milli(lat1);
        g[4] = milli(lon1);
        g[5] = 8;
        g[6] = milli(east360(getDouble(h, "orientationOfTheGridInDegrees")));
        g[7] = int32_t(std::lround(getDouble(h, "DxInMetres")));
        g[8] = int32_t(std::lround(getDouble(h, "DyInMetres")));
        g[9] = int32_t(getLong(h, "projectionCentreFlag", 0));
        g[10] = 64;
    } else if (type == "mercator") {
        g[0] = 1;
        g[3] = milli(lat1);
        g[4] = milli(lon1);
        g[5] = 128;
        g[6] = milli(latN);
        g[7] = milli(east360(d.lon[n - 1]));
        g[8] = milli(getDouble(h, "LaDInDegrees"));
        g[10] = 64;
        g[11] = int32_t(std::lround(getDouble(h, "DiInMetres")));
        g[12] = int32_t(std::lround(getDouble(h, "DjInMetres")));
    } else {
        why = "grid type " + type + " is not converted";
        return false;
    }
    return true;
}

// Longitudes made continuous along the order in which the grid file packs
// its points (down the first column, then along each row): a grid that
// crosses the date line jumps from +180 to -180 there, and the packing of
// differences would smear that jump over its neighbours. Each value stays
// the same meridian (a multiple of 360 apart); the whole field is then
// shifted by whole turns to centre it on (-180, 180].
void unwrapLongitudes(std::vector<float>& lon, int nx) {
    const size_t n = lon.size(), w = size_t(nx);
    if (n == 0 || w == 0) return;
    const auto near = [](double value, double reference) {
        return value - 360.0 * std::round((value - reference) / 360.0);
    };
    std::vector<double> l(lon.begin(), lon.end());
    for (size_t row = w; row < n; row += w) l[row] = near(l[row], l[row - w]);
    for (size_t row = 0; row < n; row += w)
        for (size_t k = row + 1; k < std::min(n, row + w); ++k) l[k] = near(l[k], l[k - 1]);
    double sum = 0.0;
    for (double v : l) sum += v;
    const double shift = 360.0 * std::round(sum / double(n) / 360.0);
    for (size_t k = 0; k < n; ++k) lon[k] = float(l[k] - shift);
}

// Where the packing of the longitudes reads them back more than this far
// off (above all on a grid with a pole inside, whose longitudes cannot run
// on without jumps), what it misses is stored as a field of its own.
constexpr double kLongitudeRest = 0.01;  // degrees

// What the packing of the longitudes misses at every point, when it misses
// more than kLongitudeRest somewhere; nothing otherwise.
std::optional<std::vector<float>> longitudeRest(const std::vector<float>& alon, int nx, int ny) {
    qav::PackedGrid packed;
    std::vector<float> back;
    if (!qav::packGrid(alon, nx, ny, qav::Packing::Base181, packed, nullptr, &back)) return std::nullopt;
    std::vector<float> rest(alon.size());
    double worst = 0.0;
    for (size_t k = 0; k < alon.size(); ++k) {
        rest[k] = float(double(alon[k]) - double(back[k]));
        worst = std::max(worst, std::fabs(double(rest[k])));
    }
    if (worst <= kLongitudeRest) return std::nullopt;
    return rest;
}

// The map-constant fields of a grid.
void addMapConstants(const Decoded& grid, std::vector<qav::Field>& fields) {
    const size_t n = grid.lat.size();
    const int nx = grid.nx;
    std::vector<float> alat(n), alon(n), f(n), dmap(n), edir(n), clat(n), msg0(n, 1.0f);
    for (size_t k = 0; k < n; ++k) {
        const double phi = grid.lat[k] * kDeg;
        double lonEast = std::fmod(grid.lon[k], 360.0);
        if (lonEast > 180.0) lonEast -= 360.0;
        if (lonEast <= -180.0) lonEast += 360.0;
        alat[k] = float(grid.lat[k]);
        alon[k] = float(lonEast == 0.0 ? 0.0 : -lonEast);  // west positive
        f[k] = float(2.0 * kOmega * std::sin(phi));
        clat[k] = float(std::cos(phi));
        const int i = int(k % size_t(nx));
        // The neighbour along the row (the one before at the row's end).
        const size_t a = i + 1 < nx ? k : k - 1, b = a + 1;
        const double p1 = grid.lat[a] * kDeg, p2 = grid.lat[b] * kDeg;
        const double dl = (grid.lon[b] - grid.lon[a]) * kDeg;
        if (grid.latLon) {
            // At the poles the east-west spacing vanishes: keep that of the
            // row next to the pole so that derivatives stay finite.
            const double c = std::max(std::cos(phi), std::cos((90.0 - grid.meshDegrees) * kDeg));
            dmap[k] = float(kRadius * c * grid.meshDegrees * kDeg);
            edir[k] = 0.0f;
        } else {
            const double s = std::sin((p2 - p1) / 2), t = std::sin(dl / 2);
            const double h = s * s + std::cos(p1) * std::cos(p2) * t * t;
            dmap[k] = float(2.0 * kRadius * std::asin(std::min(1.0, std::sqrt(h))));
            // Direction of the grid's rows against the local east, degrees
            // counter-clockwise.
            const double y = std::sin(dl) * std::cos(p2);
            const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
            const double bearing = std::atan2(y, x) / kDeg;  // from north, clockwise
            edir[k] = float(90.0 - bearing);
        }
    }
    unwrapLongitudes(alon, nx);
    // ALOR: what the packing of ALON misses, which the program adds back.
    std::vector<float> alor = longitudeRest(alon, nx, int(n / size_t(nx))).value_or(std::vector<float>());
    const std::pair<const char*, std::vector<float>*> constants[] = {
        {"ALAT", &alat}, {"ALON", &alon}, {"ALOR", &alor}, {"FFFF", &f},
        {"DMAP", &dmap}, {"EDIR", &edir}, {"CLAT", &clat}, {"MSG0", &msg0}};
    for (const auto& [word, values] : constants) {
        if (values->empty()) continue;
        qav::Field field;
        field.param = Word(word);
        field.level = Word(" SFC");
        field.hour = 0;
        field.values = std::move(*values);
        fields.push_back(std::move(field));
    }
}

struct GroupKey {
    std::string model;
    int year, month, day, hour;
    Kgds kgds;
    bool operator<(const GroupKey& o) const {
        return std::tie(model, year, month, day, hour, kgds) <
               std::tie(o.model, o.year, o.month, o.day, o.hour, o.kgds);
    }
};
struct Group {
    Decoded grid;  // the first field's grid (positions)
    std::vector<qav::Field> fields;
    // Where each field was found.
    std::map<std::tuple<std::string, std::string, int>, std::string> seen;
};

// Adds a field found at `where` (the file and message) to its group; a
// second field of the same parameter, level and hour is left, named.
void addField(std::map<GroupKey, Group>& groups, Decoded&& d, const Log& log, const std::string& where) {
    GroupKey key{d.model, d.year, d.month, d.day, d.hour, d.kgds};
    Group& g = groups[key];
    const auto [first, added] = g.seen.insert({{d.param, d.level, d.forecastHour}, where});
    if (!added) {
        log("  " + d.param + " " + d.level + " HOUR " + std::to_string(d.forecastHour) +
            " TWICE: " + (where.empty() ? std::string("SECOND") : where) + " SKIPPED" +
            (first->second.empty() ? "" : ", " + first->second + " KEPT"));
        return;
    }
    qav::Field f;
    f.param = Word(d.param);
    f.level = Word(d.level);
    f.hour = int16_t(d.forecastHour);
    f.values = std::move(d.values);
    if (g.fields.empty()) g.grid = std::move(d);
    g.fields.push_back(std::move(f));
}

std::vector<std::filesystem::path> writeGroups(std::map<GroupKey, Group>& groups,
                                               const std::filesystem::path& out, const Log& log,
                                               const std::string& nameTail, std::vector<std::string>* existing) {
    std::vector<std::filesystem::path> written;
    std::set<std::string> names;
    for (auto& [key, g] : groups) {
        const std::string name = gridFileName(key.year, key.month, key.day, key.hour, key.model, nameTail);
        if (!names.insert(name).second) {
            log("SECOND GRID OF " + name + " SKIPPED (one grid a model and run)");
            continue;
        }
        qav::QavFile file;
        file.version = 2;
        file.modelId = qav::modelWord(key.model, 255);
        file.ixest = int16_t(g.grid.nx);
        file.iynth = int16_t(g.grid.ny);
        file.year = int16_t(key.year);
        file.month = int16_t(key.month);
        file.day = int16_t(key.day);
        file.hour = int16_t(key.hour);
        file.gds = key.kgds;
        file.fields = std::move(g.fields);
        const size_t stored = file.fields.size();
        addMapConstants(g.grid, file.fields);
        const std::filesystem::path target = out / name;
        const std::filesystem::path temporary = out / (name + ".TMP");
        // A grid file of the same name, written before (by an earlier run
        // or by hand), is the user's: it is never replaced without a word.
        std::error_code exists;
        if (std::filesystem::exists(target, exists)) {
            log("GRID FILE " + name + " EXISTS ALREADY - NOT OVERWRITTEN (DELETE OR RENAME IT TO CONVERT AGAIN)");
            if (existing) existing->push_back(name);
            continue;
        }
        std::string why;
        if (!qav::writeQav(file, temporary, &why)) {
            log("CANNOT WRITE " + name + ": " + why);
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            continue;
        }
        std::error_code ec;
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            log("CANNOT WRITE " + name + ": " + ec.message());
            std::filesystem::remove(temporary, ec);
            continue;
        }
        log("WROTE " + name + ": " + std::to_string(stored) + " FIELDS, " + std::to_string(g.grid.nx) +
            " X " + std::to_string(g.grid.ny));
        written.push_back(target);
    }
    return written;
}

// Where the message that ecCodes could not read starts: the first "GRIB"
// at or after `from` (and before `to`, where ecCodes went on) that begins
// an indicator section (edition 1 or 2 in its eighth byte); -1 when there
// is none (bytes after the last message that hold no message).
long messageStart(const std::filesystem::path& file, long from, long to) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(from);
    std::string bytes(size_t(std::max(0L, to - from) + 8), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    for (size_t at = bytes.find("GRIB"); at != std::string::npos; at = bytes.find("GRIB", at + 1))
        if (at + 7 < bytes.size() && (bytes[at + 7] == 1 || bytes[at + 7] == 2)) return from + long(at);
    return -1;
}

// Every field of every message of a file, handed to `each` with the words
// that name it in the log: "<file> MESSAGE m", and " FIELD f" where a
// message holds several fields (GRIB 2 repeats its sections for them, as
// NCEP does for the u and v of a wind). A message that ecCodes cannot read
// (cut short, or damaged otherwise) is named in the log with its number
// and byte offset and added to `damaged`; reading goes on from the next
// "GRIB" after its start, as ecCodes' own tools do.
template <class F>
void forEachMessage(const std::filesystem::path& file, const Log& log, F each,
                    std::vector<std::string>* damaged) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        log("CANNOT OPEN " + file.string());
        return;
    }
    const std::string name = file.filename().string();
    codes_grib_multi_support_on(nullptr);
    // One field is held back until the next is read: whether its message
    // holds more fields is known only then.
    Handle pending;
    long pendingMessage = 0, pendingField = 0, lastOffset = -1, message = 0, field = 0;
    bool pendingShares = false;  // its message has a field before it
    int err = 0, count = 0, unread = 0;
    const auto hand = [&](bool more) {
        each(pending.get(), name + " MESSAGE " + std::to_string(pendingMessage) +
                                (pendingShares || more ? " FIELD " + std::to_string(pendingField) : ""));
    };
    for (;;) {
        const long before = std::ftell(in);
        Handle h(codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err));
        if (!h && err == 0) break;  // the end of the file
        if (!h) {
            const long after = std::ftell(in);
            const long start = messageStart(file, before, after);
            if (start < 0) break;  // no message in what is left
            // The message before is whole; this one is passed over.
            if (pending) hand(false);
            pending.reset();
            lastOffset = -1;
            ++message;
            ++unread;
            const std::string named =
                name + " MESSAGE " + std::to_string(message) + " AT BYTE " + std::to_string(start);
            if (damaged) damaged->push_back(named);
            if (after <= before) {
                log(named + ": DAMAGED, NOT READ (" + codes_get_error_message(err) +
                    "); NOTHING AFTER IT COULD BE READ");
                break;
            }
            log(named + ": DAMAGED, NOT READ (" + codes_get_error_message(err) +
                "); READING GOES ON AT THE NEXT \"GRIB\"");
            continue;
        }
        ++count;
        // The fields of one message share its offset in the file.
        const long offset = getLong(h.get(), "offset", -2);
        const bool sameMessage = offset == lastOffset && offset >= 0;
        lastOffset = offset;
        if (sameMessage) {
            ++field;
        } else {
            ++message;
            field = 1;
        }
        if (pending) hand(sameMessage);
        pending = std::move(h);
        pendingMessage = message;
        pendingShares = field > 1;
        pendingField = field;
    }
    if (pending) hand(false);
    codes_grib_multi_support_reset_file(nullptr, in);
    codes_grib_multi_support_off(nullptr);
    std::fclose(in);
    if (count == 0 && unread == 0) log(name + ": NO GRIB MESSAGES");
}

}  // namespace

std::filesystem::path settingsFolder(const std::filesystem::path& home, int line) {
    return outside::settingsFolder(home, line);
}

std::string gridFileName(int year, int month, int day, int hour, const std::string& model,
                         const std::string& tail) {
    static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    char b[64];
    std::snprintf(b, sizeof b, "%s%02d%02dM%02d%s%s.QAV", kMonths[std::clamp(month, 1, 12) - 1], day % 100,
                  year % 100, hour % 100, model.c_str(), tail.c_str());
    return b;
}

std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail,
                                                    std::vector<std::string>* existing,
                                                    std::vector<std::string>* damaged) {
    std::map<GroupKey, Group> groups;
    for (const auto& file : files) {
        forEachMessage(
            file, log,
            [&](codes_handle* h, const std::string& where) {
                Decoded d;
                std::string why;
                if (!gridKindKnown(h, why) || !identify(h, d, why) || !placeGrid(h, d, why)) {
                    log(where + " (" + describe(h) + "): SKIPPED, " + why);
                    return;
                }
                addField(groups, std::move(d), log, where);
            },
            damaged);
    }
    return writeGroups(groups, outputFolder, log, nameTail, existing);
}

std::vector<std::filesystem::path> convertWafsOctants(const std::vector<std::filesystem::path>& files,
                                                      const std::string& area, const std::string& octants,
                                                      const std::filesystem::path& outputFolder,
                                                      const Log& log, std::vector<std::string>* existing,
                                                      std::vector<std::string>* damaged) {
    std::string south, north;
    for (char c : octants) (c >= 'M' ? south : north) += c;
    if (octants.empty() || (!south.empty() && !north.empty() && south.size() != north.size())) {
        log("AREA " + area + ": OCTANTS " + octants + " DO NOT MAKE A RECTANGLE");
        return {};
    }
    // Octant rows expanded to 73 points, by field and octant letter.
    struct FieldKey {
        std::string model;
        int year, month, day, hour;
        std::string param, level;
        int forecastHour;
        bool operator<(const FieldKey& o) const {
            return std::tie(model, year, month, day, hour, param, level, forecastHour) <
                   std::tie(o.model, o.year, o.month, o.day, o.hour, o.param, o.level, o.forecastHour);
        }
    };
    constexpr int kSide = 73;  // points a row and rows an octant
    std::map<FieldKey, std::map<char, std::vector<float>>> octantFields;
    for (const auto& file : files) {
        forEachMessage(
            file, log,
            [&](codes_handle* h, const std::string& where) {
                const long grid = getLong(h, "gridDefinition", -1);
                if (getLong(h, "edition") != 1 || grid < 37 || grid > 44) {
                    log(where + " (" + describe(h) +
                        "): SKIPPED, not a WAFS octant (GRIB 1 grids 37 to 44), " +
                        (getLong(h, "edition") != 1 ? "GRIB " + std::to_string(getLong(h, "edition"))
                                                    : "grid " + std::to_string(grid)));
                    return;
                }
                const char letter = char('I' + (grid - 37));
                if (octants.find(letter) == std::string::npos) {
                    log(where + " (" + describe(h) + "): SKIPPED, octant " + letter + " is not in area " +
                        area);
                    return;
                }
                Decoded d;
                std::string why;
                if (!identify(h, d, why)) {
                    log(where + " (" + describe(h) + "): SKIPPED, " + why);
                    return;
                }
                const std::vector<double> pl = getArray(h, "pl");
                if (pl.size() != size_t(kSide)) {
                    log(where + ": SKIPPED, not 73 rows");
                    return;
                }
                // Rows in the message from its first latitude; the program's
                // order is from the south.
                const bool fromSouth = getDouble(h, "latitudeOfFirstGridPointInDegrees") <
                                       getDouble(h, "latitudeOfLastGridPointInDegrees");
                std::vector<float> out(size_t(kSide) * kSide);
                size_t at = 0;
                for (int r = 0; r < kSide; ++r) {
                    const int n = int(pl[size_t(r)]);
                    if (n < 2 || at + size_t(n) > d.values.size()) {
                        log(where + ": SKIPPED, bad row");
                        return;
                    }
                    const int row = fromSouth ? r : kSide - 1 - r;
                    for (int i = 0; i < kSide; ++i) {
                        const double x = double(i) * double(n - 1) / double(kSide - 1);
                        const int i0 = std::min(int(x), n - 2);
                        const double w = x - i0;
                        out[size_t(row) * kSide + size_t(i)] =
                            float((1.0 - w) * d.values[at + size_t(i0)] + w * d.values[at + size_t(i0) + 1]);
                    }
                    at += size_t(n);
                }
                octantFields[{d.model, d.year, d.month, d.day, d.hour, d.param, d.level, d.forecastHour}]
                            [letter] = std::move(out);
            },
            damaged);
    }
    const int perRow = int(std::max(south.size(), north.size()));
    const int nx = 72 * perRow + 1;
    const int ny = (south.empty() || north.empty()) ? kSide : 2 * kSide - 1;
    const double west = [&] {
        const char first = north.empty() ? char(south[0] - 4) : north[0];
        static const double kWest[] = {-30.0, 60.0, 150.0, 240.0};
        return kWest[first - 'I'];
    }();
    const double southLat = south.empty() ? 0.0 : -90.0;
    std::map<GroupKey, Group> groups;
    for (auto& field : octantFields) {
        // Named copies of the pair: the octant lambda below captures them.
        const auto& fk = field.first;
        auto& parts = field.second;
        if (parts.size() != octants.size()) {
            log(fk.param + " " + fk.level + " HOUR " + std::to_string(fk.forecastHour) + ": " +
                std::to_string(parts.size()) + " OF " + std::to_string(octants.size()) + " OCTANTS, SKIPPED");
            continue;
        }
        Decoded d;
        d.model = area;
        d.year = fk.year;
        d.month = fk.month;
        d.day = fk.day;
        d.hour = fk.hour;
        d.param = fk.param;
        d.level = fk.level;
        d.forecastHour = fk.forecastHour;
        d.nx = nx;
        d.ny = ny;
        d.latLon = true;
        d.meshDegrees = 1.25;
        d.values.assign(size_t(nx) * size_t(ny), 0.0f);
        d.lat.resize(d.values.size());
        d.lon.resize(d.values.size());
        auto place = [&](const std::string& letters, int rowOffset, bool skipFirstRow) {
            for (int o = 0; o < int(letters.size()); ++o) {
                const auto& g = parts[letters[size_t(o)]];
                for (int r = skipFirstRow ? 1 : 0; r < kSide; ++r)
                    for (int i = 0; i < kSide; ++i) {
                        const int col = 72 * o + i;
                        d.values[size_t(rowOffset + r) * size_t(nx) + size_t(col)] =
                            g[size_t(r) * kSide + size_t(i)];
                    }
            }
        };
        if (!south.empty()) place(south, 0, false);
        if (!north.empty()) place(north, south.empty() ? 0 : kSide - 1, !south.empty());
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                d.lat[size_t(j) * size_t(nx) + size_t(i)] = southLat + 1.25 * j;
                d.lon[size_t(j) * size_t(nx) + size_t(i)] = west + 1.25 * i;
            }
        Kgds& g = d.kgds;
        g.fill(0);
        g[1] = nx;
        g[2] = ny;
        g[3] = milli(southLat + 1.25 * (ny - 1));
        g[4] = milli(east360(west));
        g[5] = 128;
        g[6] = milli(southLat);
        g[7] = milli(east360(west) + 1.25 * (nx - 1));
        g[8] = 1250;
        g[9] = 1250;
        addField(groups, std::move(d), log, "");
    }
    return writeGroups(groups, outputFolder, log, "", existing);
}

}  // namespace kest::grib2qav
