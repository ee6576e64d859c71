#pragma once
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "core/word.h"
#include "qavwrite.h"

namespace kest::test {

// Polar stereographic fixtures on the 65 x 65 grid of 381 km at 60 degrees
// with the pole at point (33, 33) (grid 27 of the north): the heights a bowl
// around the pole, the 300 hPa wind a turn around it, ALAT the latitude of
// each point worked out from the projection.

inline constexpr int kPolarSize = 65;
inline constexpr double kPoleI = 33.0, kPoleJ = 33.0, kMeshKm = 381.0, kEarthKm = 6371.2;

inline double polarLatitude(int i, int j) {
    const double r = kMeshKm * std::hypot(i - kPoleI, j - kPoleJ);
    const double sin60 = std::sqrt(3.0) / 2.0;
    return 90.0 - 2.0 * std::atan(r / (kEarthKm * (1.0 + sin60))) * 180.0 / std::numbers::pi;
}

// The southern files mirror the northern ones: grid 28, or the description
// of a south-pole projection with the orientation 100 E, and ALAT negative.
inline qav::QavFile polarFile(int version, bool south = false) {
    qav::QavFile f;
    f.version = version;
    f.ixest = f.iynth = int16_t(kPolarSize);
    f.modelId = version == 1 ? qav::modelWord("GLB", south ? 28 : 27) : qav::modelWord("TST", 255);
    if (version == 2 && south) {
        const int32_t words[] = {5, 65, 65, 20826, 145000, 8, 100000, 381000, 381000, 128, 64};
        std::copy(std::begin(words), std::end(words), f.gds.begin());
    } else if (version == 2) {
        // GRIB grid description: type 5, NX, NY, first latitude and longitude,
        // resolution flag, orientation 280 E (80 W), 381 km meshes, north pole.
        const int32_t words[] = {5, 65, 65, -20826, 235000, 8, 280000, 381000, 381000, 0, 64};
        std::copy(std::begin(words), std::end(words), f.gds.begin());
    }
    auto field = [&](const char* param, const char* level, auto value) {
        qav::Field fl;
        fl.param = Word(param);
        fl.level = Word(level);
        fl.values.resize(size_t(kPolarSize) * kPolarSize);
        for (int j = 1; j <= kPolarSize; ++j)
            for (int i = 1; i <= kPolarSize; ++i) fl.values[size_t(j - 1) * kPolarSize + size_t(i - 1)] = float(value(i, j));
        f.fields.push_back(fl);
    };
    field("ALAT", " SFC", [&](int i, int j) { return south ? -polarLatitude(i, j) : polarLatitude(i, j); });
    field("HGHT", " 500", [](int i, int j) { return 5200.0 + 0.6 * ((i - kPoleI) * (i - kPoleI) + (j - kPoleJ) * (j - kPoleJ)); });
    field("UGRD", " 300", [](int, int j) { return -0.8 * (j - kPoleJ); });
    field("VGRD", " 300", [](int i, int) { return 0.8 * (i - kPoleI); });
    return f;
}

}  // namespace kest::test
