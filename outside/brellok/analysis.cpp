#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/physical_constants.h"
#include "maps/earth.h"
#include "maps/projections.h"
#include "maps/standard_grids.h"

namespace kest::brellok {
namespace {

// A weight below 1e-6 of the nearest sample's is nothing to the analysis:
// a sample farther than sqrt(rn^2 + kappa ln 1e6) from a point (rn the
// nearest sample's distance) is passed over there. This is the influence
// radius the weights imply; the values change by less than the grid file
// keeps.
const double kCutOff = std::log(1e6);

// A point on the unit sphere; the chord between two of them gives their
// great-circle distance 2 R asin(c / 2) without a sine or cosine a pair:
// the analysis measures every sample from every point, where
// maps::greatCircleKm would take four a pair.
struct Unit {
    double x = 0.0, y = 0.0, z = 1.0;
};

Unit unitOf(double lat, double lon) {
    const double p = lat * core::kRadiansPerDegree, l = lon * core::kRadiansPerDegree;
    return {std::cos(p) * std::cos(l), std::cos(p) * std::sin(l), std::sin(p)};
}

double chord2(const Unit& a, const Unit& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double kmOfChord2(double c2) {
    return 2.0 * core::kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(c2) / 2.0));
}

// The squared chord of a great-circle distance (the whole sphere beyond
// half its circumference).
double chord2OfKm(double km) {
    if (km >= std::numbers::pi * core::kEarthRadiusKm) return 4.0;
    const double c = 2.0 * std::sin(km / (2.0 * core::kEarthRadiusKm));
    return c * c;
}

// The samples near one point: their distances' squares, the nearest's, and
// the chords within which a sample may weigh.
struct Near {
    std::vector<double> c2;  // squared chords to every sample
    double nearest2 = 0.0;   // the nearest sample's distance squared (km^2)
};

void measure(const std::vector<Unit>& samples, const Unit& at, Near& n) {
    n.c2.resize(samples.size());
    double least = 5.0;
    for (size_t k = 0; k < samples.size(); ++k) {
        n.c2[k] = chord2(at, samples[k]);
        least = std::min(least, n.c2[k]);
    }
    const double d = kmOfChord2(least);
    n.nearest2 = d * d;
}

// The analysis of one pass at one point: the weighted mean of the values,
// weights relative to the nearest sample, within the influence radius.
double pass(const Near& n, const std::vector<double>& values, double kappa) {
    const double within = chord2OfKm(std::sqrt(n.nearest2 + kappa * kCutOff));
    double sw = 0.0, swv = 0.0;
    for (size_t k = 0; k < values.size(); ++k) {
        if (n.c2[k] > within) continue;
        const double d = kmOfChord2(n.c2[k]);
        const double w = std::exp(-(d * d - n.nearest2) / kappa);
        sw += w;
        swv += w * values[k];
    }
    return swv / sw;
}

int32_t milli(double degrees) { return int32_t(std::lround(degrees * 1000.0)); }

// A latitude/longitude grid of nx * ny points from (lat0, lon0), step d.
void latLonPoints(AnalysisGrid& g, double lat0, double lon0, double dlon, double dlat) {
    g.lat.resize(size_t(g.nx) * size_t(g.ny));
    g.lon.resize(g.lat.size());
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            g.lat[size_t(j) * size_t(g.nx) + size_t(i)] = lat0 + dlat * j;
            g.lon[size_t(j) * size_t(g.nx) + size_t(i)] = lon0 + dlon * i;
        }
}

}  // namespace

bool nwsGrid(int number, AnalysisGrid& g, std::string& why) {
    std::array<int32_t, 100> w{};
    int32_t err = 0;
    W3FI71(number, w, err);
    if (err != 0 || number < 1 || number > 255) {
        why = "NWS GRID " + std::to_string(number) + " IS NOT IN THE STANDARD GRID TABLE";
        return false;
    }
    g = AnalysisGrid{};
    g.gridNumber = uint8_t(number);
    g.nx = w[1];
    g.ny = w[2];
    if (w[0] == 0) {
        // Rows from the south, as the program's latitude/longitude grids run.
        const double south = std::min(w[3], w[6]) / 1000.0, west = w[4] / 1000.0;
        const double di = w[8] / 1000.0, dj = w[9] / 1000.0;
        g.gds.fill(0);
        g.gds[0] = 0;
        g.gds[1] = g.nx;
        g.gds[2] = g.ny;
        g.gds[3] = milli(south + dj * (g.ny - 1));
        g.gds[4] = milli(west);
        g.gds[5] = 128;
        g.gds[6] = milli(south);
        g.gds[7] = milli(west + di * (g.nx - 1));
        g.gds[8] = w[8];
        g.gds[9] = w[9];
        latLonPoints(g, south, west, di, dj);
        return true;
    }
    if (w[0] == 3) {
        g.gds = w;
        const float lat1 = float(w[3]) / 1000.0f, lon1 = -float(w[4]) / 1000.0f;
        const float mesh = float(w[7]) / 1000.0f, orient = -float(w[6]) / 1000.0f,
                    trulat = float(w[11]) / 1000.0f;
        g.lat.resize(size_t(g.nx) * size_t(g.ny));
        g.lon.resize(g.lat.size());
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i) {
                float la = 0.0f, lo = 0.0f;
                int status = 0;
                W3FBC5(float(i + 1), float(j + 1), lat1, lon1, mesh, orient, trulat, la, lo, status);
                g.lat[size_t(j) * size_t(g.nx) + size_t(i)] = la;
                g.lon[size_t(j) * size_t(g.nx) + size_t(i)] = -lo;
            }
        return true;
    }
    why = "NWS GRID " + std::to_string(number) + " IS NEITHER A LATITUDE/LONGITUDE NOR A LAMBERT GRID";
    return false;
}

bool wafsGrid(const std::string& octants, AnalysisGrid& g, std::string& why) {
    std::string south, north;
    for (char c : octants) (c >= 'M' && c <= 'P' ? south : north) += c;
    auto eastward = [](const std::string& row) {
        for (size_t k = 1; k < row.size(); ++k)
            if ((row[k - 1] - 'I' + 1) % 4 != (row[k] - 'I') % 4) return false;
        return true;
    };
    bool good = !octants.empty() && eastward(south) && eastward(north) &&
                (south.empty() || north.empty() || south.size() == north.size());
    for (size_t k = 0; good && !south.empty() && k < north.size(); ++k) good = south[k] - 4 == north[k];
    for (char c : octants) good = good && c >= 'I' && c <= 'P';
    if (!good) {
        why = "OCTANTS " + octants + " DO NOT MAKE ONE AREA";
        return false;
    }
    g = AnalysisGrid{};
    g.nx = 72 * int(std::max(south.size(), north.size())) + 1;
    g.ny = south.empty() || north.empty() ? 73 : 145;
    static const double kWest[] = {-30.0, 60.0, 150.0, 240.0};
    const double west = kWest[(north.empty() ? south[0] - 4 : north[0]) - 'I'];
    const double southLat = south.empty() ? 0.0 : -90.0;
    // Longitudes of the description between -180 and 180 degrees, as the
    // program's latitude/longitude grids give them.
    auto signedLon = [](double lon) { return lon > 180.0 ? lon - 360.0 : lon; };
    g.gds.fill(0);
    g.gds[1] = g.nx;
    g.gds[2] = g.ny;
    g.gds[3] = milli(southLat + 1.25 * (g.ny - 1));
    g.gds[4] = milli(signedLon(west));
    g.gds[5] = 128;
    g.gds[6] = milli(southLat);
    g.gds[7] = milli(signedLon(west + 1.25 * (g.nx - 1)));
    g.gds[8] = 1250;
    g.gds[9] = 1250;
    latLonPoints(g, southLat, west, 1.25, 1.25);
    return true;
}

double barnesKappa(const std::vector<Sample>& s) {
    std::vector<Unit> u(s.size());
    for (size_t k = 0; k < s.size(); ++k) u[k] = unitOf(s[k].lat, s[k].lon);
    double sum = 0.0;
    int n = 0;
    for (size_t a = 0; a < s.size(); ++a) {
        double nearest = 5.0;
        for (size_t b = 0; b < s.size(); ++b)
            if (a != b) nearest = std::min(nearest, chord2(u[a], u[b]));
        if (nearest < 5.0) sum += kmOfChord2(nearest), ++n;
    }
    const double dn = n > 0 && sum > 0.0 ? sum / n : 500.0;
    const double c = 2.0 * dn / std::numbers::pi;
    return 5.052 * c * c;
}

std::vector<float> barnesAnalysis(const std::vector<Sample>& s, const std::vector<double>& lat,
                                  const std::vector<double>& lon, double kappa0, double gamma) {
    std::vector<Unit> u(s.size());
    std::vector<double> obs(s.size());
    double mean = 0.0;
    for (size_t k = 0; k < s.size(); ++k) u[k] = unitOf(s[k].lat, s[k].lon), obs[k] = s[k].value, mean += s[k].value;
    mean /= double(s.size());
    // Pass 1 on the departures from the first guess, at the stations too.
    std::vector<double> dep(s.size()), residual(s.size());
    for (size_t k = 0; k < s.size(); ++k) dep[k] = obs[k] - mean;
    Near n;
    for (size_t k = 0; k < s.size(); ++k) {
        measure(u, u[k], n);
        residual[k] = obs[k] - (mean + pass(n, dep, kappa0));
    }
    std::vector<float> out(lat.size());
    for (size_t p = 0; p < lat.size(); ++p) {
        measure(u, unitOf(lat[p], lon[p]), n);
        const double first = mean + pass(n, dep, kappa0);
        out[p] = float(first + pass(n, residual, gamma * kappa0));
    }
    return out;
}

}  // namespace kest::brellok
