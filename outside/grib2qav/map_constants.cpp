#include "map_constants.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/physical_constants.h"
#include "maps/earth.h"

namespace kest::grib2qav {
namespace {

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

}  // namespace

void addMapConstants(const Decoded& grid, std::vector<qav::Field>& fields) {
    const size_t n = grid.lat.size();
    const int nx = grid.nx;
    std::vector<float> alat(n), alon(n), f(n), dmap(n), edir(n), clat(n), msg0(n, 1.0f);
    for (size_t k = 0; k < n; ++k) {
        const double phi = grid.lat[k] * core::kRadiansPerDegree;
        double lonEast = std::fmod(grid.lon[k], 360.0);
        if (lonEast > 180.0) lonEast -= 360.0;
        if (lonEast <= -180.0) lonEast += 360.0;
        alat[k] = float(grid.lat[k]);
        alon[k] = float(lonEast == 0.0 ? 0.0 : -lonEast);  // west positive
        // Coriolis parameter f = 2 Omega sin(phi) (Holton, An Introduction
        // to Dynamic Meteorology, 4th ed., 2004, section 2.3.3).
        f[k] = float(2.0 * core::kEarthAngularVelocity * std::sin(phi));
        clat[k] = float(std::cos(phi));
        const int i = int(k % size_t(nx));
        // The neighbour along the row (the one before at the row's end).
        const size_t a = i + 1 < nx ? k : k - 1, b = a + 1;
        const double p1 = grid.lat[a] * core::kRadiansPerDegree, p2 = grid.lat[b] * core::kRadiansPerDegree;
        const double dl = (grid.lon[b] - grid.lon[a]) * core::kRadiansPerDegree;
        if (grid.latLon) {
            // At the poles the east-west spacing vanishes: keep that of the
            // row next to the pole so that derivatives stay finite.
            const double c =
                std::max(std::cos(phi), std::cos((90.0 - grid.meshDegrees) * core::kRadiansPerDegree));
            dmap[k] = float(core::kEarthRadiusM * c * grid.meshDegrees * core::kRadiansPerDegree);
            edir[k] = 0.0f;
        } else {
            // The great-circle distance to the neighbour.
            dmap[k] = float(1000.0 * maps::greatCircleKm(grid.lat[a], grid.lon[a], grid.lat[b], grid.lon[b]));
            // Direction of the grid's rows against the local east, degrees
            // counter-clockwise, from the azimuth of the great circle to the
            // neighbour (Snyder, Map Projections - A Working Manual, USGS
            // Professional Paper 1395, 1987, eq. 5-4b).
            const double y = std::sin(dl) * std::cos(p2);
            const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
            const double bearing = std::atan2(y, x) / core::kRadiansPerDegree;  // from north, clockwise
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

}  // namespace kest::grib2qav
