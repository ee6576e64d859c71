// The grid BRELLOK analyses onto and its objective analysis.
//
// Grids: an NWS grid by number (the standard grid table; latitude/longitude
// and Lambert conformal grids), or WAFS octants (letters I to P, south
// octants first, each row west to east) joined into one 1.25-degree
// latitude/longitude grid as the WAFS converter joins them.
//
// Analysis: Barnes (1964) in two passes after Koch, DesJardins and Kocin
// (1983). The first guess is the mean of the observations. Weights are
// exp(-r^2 / kappa) with r the great-circle distance; pass 1 uses
// kappa0 = 5.052 (2 dn / pi)^2, dn the mean distance from each station to its
// nearest neighbour; pass 2 corrects with the residuals at the stations and
// kappa1 = 0.3 kappa0. Weights are taken relative to the nearest station,
// so far from every station the analysis tends to the nearest station's
// analysed value and does not run away; a station whose weight at a point
// is below 1e-6 of the nearest's (farther than sqrt(rn^2 + kappa ln 1e6),
// rn the nearest's distance) is passed over there, the influence radius
// the weights imply. Distances are the program's great circles
// (maps/earth.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kest::brellok {

struct AnalysisGrid {
    int nx = 0, ny = 0;
    uint8_t gridNumber = 255;            // fourth byte of the model identifier
    std::array<int32_t, 100> gds{};      // the stored grid description
    std::vector<double> lat, lon;        // of every point, row 1 first; longitude east positive
};

// False with the reason for a number the standard grid table does not hold
// or a projection that is not analysed here.
bool nwsGrid(int number, AnalysisGrid& grid, std::string& why);
// False with the reason for letters that do not make one rectangle.
bool wafsGrid(const std::string& octants, AnalysisGrid& grid, std::string& why);

struct Sample {
    double lat = 0.0, lon = 0.0, value = 0.0;  // longitude east positive
};

// kappa0 of the samples in square kilometres.
double barnesKappa(const std::vector<Sample>& samples);

// The two-pass analysis at the points (lat, lon) from at least one sample.
std::vector<float> barnesAnalysis(const std::vector<Sample>& samples, const std::vector<double>& lat,
                                  const std::vector<double>& lon, double kappa0, double gamma = 0.3);

}  // namespace kest::brellok
