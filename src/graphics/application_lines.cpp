// Application layer: lines, fronts and special symbols from latitude and
// longitude points, projected to device pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/textio.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/earth_geometry.h"

namespace kest {

namespace {

// Brings a longitude into -180..180 (one turn each way).
float wrapLongitude(float lon) {
    if (lon > 180.0f)
        lon -= 360.0f;
    else if (lon < -180.0f)
        lon += 360.0f;
    return lon;
}

// Projects the first n points of a row of the front table into the lists.
// Returns the number of points projected: a row holds 100 points, so a
// longer count takes the whole row; an unknown row gives none.
int projectRow(const float* table, int row, int n, float* x, float* y, bool takeOrigin) {
    if (row < 1 || row > kFrontRows || n < 2) return 0;
    n = std::min(n, kFrontPoints);
    float lat[kFrontPoints], lon[kFrontPoints];
    const float* lonTable = table + kFrontRows * kFrontPoints;
    for (int j = 0; j < n; ++j) {
        const int at = (row - 1) + kFrontRows * j;
        lat[j] = table[at];
        lon[j] = wrapLongitude(lonTable[at]);
    }
    graphics::earthGeometry().earthToDevice(n, lat, lon, x, y, takeOrigin);
    return n;
}

}  // namespace

int GLINE(const float* latitudeTable, int row, int n) {
    float x[kFrontPoints], y[kFrontPoints];
    const int m = projectRow(latitudeTable, row, n, x, y, false);
    if (m >= 2) DLINE(m, x, y);
    return 0;
}

int GFRNT(const float* latitudeTable, int row, int n) {
    float x[kFrontPoints], y[kFrontPoints];
    const int m = projectRow(latitudeTable, row, n, x, y, true);
    if (m >= 2) DFRNT(m, x, y);
    return 0;
}

int GSPCL(const float* latitude, const float* longitude, int32_t, float value, int n, float code) {
    if (n < 1) return 0;
    // The label: the whole-number part of the value, as a 5-wide integer,
    // left-justified.
    std::string label = core::fmtI(int32_t(std::trunc(value)), 5);
    label.erase(0, label.find_first_not_of(' '));
    // The points go in pieces of the size of the projected point lists.
    float x[kFrontPoints], y[kFrontPoints], codes[kFrontPoints], lat[kFrontPoints], lon[kFrontPoints];
    const int32_t zeros[kFrontPoints] = {};
    float lastX = 0.0f, lastY = 0.0f;
    for (int start = 0; start < n; start += kFrontPoints) {
        const int m = std::min(kFrontPoints, n - start);
        for (int i = 0; i < m; ++i) {
            lat[i] = latitude[start + i];
            lon[i] = wrapLongitude(longitude[start + i]);
            codes[i] = code;
        }
        graphics::earthGeometry().earthToDevice(m, lat, lon, x, y, true);
        DSPCL(m, codes, x, y, zeros, zeros);
        lastX = x[m - 1];
        lastY = y[m - 1];
    }
    ITXSY(3, 0.0f, -1, -3, -10, 0.0f, lastX, lastY, label, int(label.size()));
    return 0;
}

}  // namespace kest
