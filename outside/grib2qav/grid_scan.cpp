// The values and points of a message put into the program's order (rows
// south to north, points west to east), whichever way the message scans
// them, and the grid's description words from its kind.
#include <cmath>
#include <cstdio>
#include <optional>

#include "eccodes_keys.h"
#include "grid_kinds.h"

namespace kest::grib2qav {
namespace {

constexpr double kScanPi = 3.14159265358979323846;
constexpr double kGribSphereRadius = 6371229.0;  // m, GRIB 2's spherical earth

// The radius (or axes) of the message's earth, in metres, when no planet
// has it (outside 1000 km to 100 000 km); `radius` is set to the message's
// where it gives one.
std::optional<std::string> implausibleEarth(codes_handle* h, double& radius) {
    for (const char* key : {"radius", "earthMajorAxisInMetres", "earthMinorAxisInMetres"}) {
        double value = 0.0;
        if (codes_get_double(h, key, &value) != 0) continue;
        if (!(value >= 1.0e6 && value <= 1.0e8)) {
            char b[160];
            std::snprintf(b, sizeof b, "an earth of %s %g m, which no planet has",
                          std::string(key) == "radius" ? "radius" : "axis", value);
            return std::string(b);
        }
        if (std::string(key) == "radius") radius = value;
    }
    return std::nullopt;
}

}  // namespace

// The grid kinds the converters place: equal latitude/longitude
// increments, Lambert conformal, polar stereographic, Mercator.
bool gridKindKnown(codes_handle* h, const SectionCodes& codes, std::string& why) {
    const std::string type = getString(h, "gridType");
    if (type == "regular_ll" || type == "lambert" || type == "polar_stereographic" || type == "mercator")
        return true;
    if (getLong(h, "edition") == 1 && getLong(h, "gridDescriptionSectionPresent", 1) == 0) {
        why = "no grid description section (grid number " + std::to_string(getLong(h, "gridDefinition")) +
              "), the points cannot be placed";
        return false;
    }
    const bool named = !type.empty() && type != "unknown";
    const std::string grid =
        named ? "grid type " + type
        : codes.gridTemplate >= 0
            ? "grid definition template 3." + std::to_string(codes.gridTemplate)
            : "grid of data representation type " + std::to_string(getLong(h, "dataRepresentationType"));
    why =
        grid + " is not converted (latitude/longitude, Lambert, polar stereographic and Mercator grids are)";
    return false;
}

bool placeGrid(codes_handle* h, Decoded& d, std::string& why) {
    const std::string type = getString(h, "gridType");
    Scan s;
    s.ni = getLong(h, "Ni");
    s.nj = getLong(h, "Nj");
    if (s.ni > 0 && s.nj > 0 && size_t(s.ni) * size_t(s.nj) == d.values.size() && (s.ni < 2 || s.nj < 2)) {
        why = "grid " + type + " of " + std::to_string(s.ni) + " x " + std::to_string(s.nj) +
              " points: a grid file needs at least 2 columns and 2 rows";
        return false;
    }
    if (s.ni < 2 || s.nj < 2 || size_t(s.ni) * size_t(s.nj) != d.values.size()) {
        why = "grid " + type + " of " + std::to_string(s.ni) + " x " + std::to_string(s.nj) +
              " points holds " + std::to_string(d.values.size()) + " values, not a full rectangle";
        return false;
    }
    if (getLong(h, "jPointsAreConsecutive", 0) != 0) {
        why = "columns stored first";
        return false;
    }
    // The grid file counts its columns and rows in 16 bits.
    constexpr long kMostSide = 32767;
    if (s.ni > kMostSide || s.nj > kMostSide) {
        why = "grid " + type + " of " + std::to_string(s.ni) + " x " + std::to_string(s.nj) +
              " points: a grid file holds at most " + std::to_string(kMostSide) + " columns and rows";
        return false;
    }
    // An earth that no planet has (a damaged scale factor of the radius
    // gives 1E-122 m) is refused before ecCodes works out a position with
    // it: a position on it lies a myriad of turns round the globe.
    double radius = kGribSphereRadius;
    if (const auto wrong = implausibleEarth(h, radius)) {
        why = *wrong + ": its points cannot be placed";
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
        // Nor does a grid go round the globe more than twice.
        const double most = 4.0 * kScanPi * radius;
        if (double(s.ni - 1) * dx > most || double(s.nj - 1) * dy > most) {
            char b[200];
            std::snprintf(b, sizeof b,
                          "%ld x %ld points %g m x %g m apart span more than twice round an earth of %g m",
                          s.ni, s.nj, dx, dy, radius);
            why = std::string(b) + ": its points cannot be placed";
            return false;
        }
    }
    s.iNegative = getLong(h, "iScansNegatively", 0) != 0;
    s.jPositive = getLong(h, "jScansPositively", 0) != 0;
    // A latitude/longitude grid that contradicts itself is said so before
    // its points are asked for: the decoder cannot place them.
    if (type == "regular_ll")
        if (const auto contradicts = latLonContradiction(h, s)) {
            why = *contradicts;
            return false;
        }
    // Scanning mode bit 0x10: every second row of the message (the second,
    // the fourth, ...) runs the other way.
    const bool alternate = getLong(h, "alternativeRowScanning", 0) != 0;
    std::vector<double> lats, lons;
    bool positionsAlternate = false;
    if (type == "polar_stereographic") {
        if (!polarPositions(h, s, lats, lons, why)) return false;
    } else {
        lats = getArray(h, "latitudes");
        lons = getArray(h, "longitudes");
        if (lats.size() != d.values.size() || lons.size() != d.values.size()) {
            why = "grid " + type + " has no point positions";
            return false;
        }
        // ecCodes gives no number for a point its projection cannot reach
        // (a standard parallel beyond the pole, say).
        size_t lost = 0;
        for (size_t k = 0; k < lats.size(); ++k) lost += !std::isfinite(lats[k]) || !std::isfinite(lons[k]);
        if (lost > 0) {
            why = "grid " + type + " whose definition gives no position for " + std::to_string(lost) +
                  " of " + std::to_string(lats.size()) + " points: its points cannot be placed";
            return false;
        }
        // ecCodes gives the positions of alternate rows as if they ran the
        // way of the first; should it turn them as the values run, the
        // second row starts where the first ends.
        if (alternate) {
            const size_t ni = size_t(s.ni);
            const auto apart = [&](size_t a, size_t b) {
                return std::fabs(lats[a] - lats[b]) + std::fabs(longitudeGap(lons[a], lons[b]));
            };
            positionsAlternate = apart(ni, ni - 1) < apart(ni, 0);
        }
    }
    d.nx = int(s.ni);
    d.ny = int(s.nj);
    const size_t n = d.values.size();
    std::vector<float> values(n);
    d.lat.resize(n);
    d.lon.resize(n);
    for (long j = 0; j < s.nj; ++j) {
        const long jj = s.jPositive ? j : s.nj - 1 - j;
        const bool turned = alternate && jj % 2 == 1;
        for (long i = 0; i < s.ni; ++i) {
            const long ii = s.iNegative ? s.ni - 1 - i : i;
            const long valueColumn = turned ? s.ni - 1 - ii : ii;
            const long positionColumn = turned && positionsAlternate ? s.ni - 1 - ii : ii;
            const size_t to = size_t(j * s.ni + i);
            values[to] = d.values[size_t(jj * s.ni + valueColumn)];
            d.lat[to] = lats[size_t(jj * s.ni + positionColumn)];
            d.lon[to] = lons[size_t(jj * s.ni + positionColumn)];
        }
    }
    d.values = std::move(values);
    d.kgds.fill(0);
    d.kgds[1] = int32_t(s.ni);
    d.kgds[2] = int32_t(s.nj);
    if (type == "regular_ll")
        describeLatLon(h, d);
    else if (type == "lambert")
        describeLambert(h, d);
    else if (type == "polar_stereographic")
        describePolar(h, d);
    else
        describeMercator(h, d);
    return true;
}

}  // namespace kest::grib2qav
