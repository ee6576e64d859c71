// The turn of a global latitude/longitude grid's columns (see grid_seam.h).
#include "maps/grid_seam.h"

#include <cmath>

#include "core/log.h"
#include "maps/state.h"

namespace kest {

namespace {
// column + turn columns, brought round into [first column, first + period).
float turnedBy(float column, int32_t turn) {
    const MapProjection& mp = mapsState().mapProjection;
    if (turn == 0 || mp.seamPeriod <= 0 || !std::isfinite(column)) return column;
    double c = std::fmod(double(column) - double(mp.IXS) + double(turn), double(mp.seamPeriod));
    if (c < 0.0) c += double(mp.seamPeriod);
    return float(c + double(mp.IXS));
}

// Turns the grid so that column x of the unturned grid comes to its middle.
void bringToMiddle(double x, int32_t period, const char* what) {
    const MapProjection& mp = mapsState().mapProjection;
    const double middle = (double(mp.IXS) + double(mp.IXE)) / 2.0;
    maps::setSeamTurn(int32_t(std::fmod(std::round(x - middle), double(period))));
    if (mp.seamTurn != 0)
        core::logLine("GRID SEAM: COLUMNS TURNED BY " + std::to_string(mp.seamTurn) + " OF " +
                      std::to_string(period) + what);
}
}  // namespace

int32_t maps::columnsRoundTheGlobe() {
    const MapProjection& mp = mapsState().mapProjection;
    if (mp.ProjectionCode != Word("LTLN") || mapsState().WafsLatLonFlag != 0) return 0;
    // D = 0.009 XMESHL degrees per grid length; the circle must hold a whole
    // number of grid lengths, to a tenth of one.
    const double d = 0.009 * double(mp.workXmeshl);
    if (!(d > 0.0) || !std::isfinite(d)) return 0;
    const double turns = 360.0 / d;
    const double period = std::round(turns);
    if (period < 2.0 || period > 1.0e6 || std::fabs(turns - period) > 0.1) return 0;
    const int64_t columns = int64_t(mp.IXE) - int64_t(mp.IXS) + 1;
    if (columns != int64_t(period) && columns != int64_t(period) + 1) return 0;
    return int32_t(period);
}

int32_t maps::closingColumns() {
    const MapProjection& mp = mapsState().mapProjection;
    const int32_t period = columnsRoundTheGlobe();
    return period != 0 && int64_t(mp.IXE) - int64_t(mp.IXS) + 1 == period ? 1 : 0;
}

void maps::setSeamTurn(int32_t columns) {
    MapProjection& mp = mapsState().mapProjection;
    const int32_t period = columnsRoundTheGlobe();
    if (period == 0) columns = 0;
    if (columns != 0) {
        // The shortest way round: -period/2 < turn <= period/2.
        columns %= period;
        if (columns > period / 2) columns -= period;
        if (columns <= -(period + 1) / 2) columns += period;
    }
    mp.seamTurn = columns;
    mp.seamPeriod = columns != 0 ? period : 0;
    mp.seamTurnDegrees = columns != 0 ? float(360.0 * double(columns) / double(period)) : 0.0f;
}

void maps::turnSeamFor(float xCentre, float halfWidth) {
    const MapProjection& mp = mapsState().mapProjection;
    const int32_t period = columnsRoundTheGlobe();
    if (period == 0 || !std::isfinite(xCentre) || !std::isfinite(halfWidth)) {
        setSeamTurn(0);
        return;
    }
    const double west = double(xCentre) - std::fabs(halfWidth);
    const double east = double(xCentre) + std::fabs(halfWidth);
    if (west >= double(mp.IXS) && east <= double(mp.IXE)) {
        setSeamTurn(0);
        return;
    }
    bringToMiddle(xCentre, period, "");
}

float maps::fileColumnOf(float column) {
    const MapProjection& mp = mapsState().mapProjection;
    if (mp.seamTurn == 0 && column >= float(mp.IXE) + 1.0f && closingColumns() != 0)
        return column - float(mp.IXE - mp.IXS + 1);
    return turnedBy(column, mp.seamTurn);
}
float maps::readColumnOf(float fileColumn) {
    return turnedBy(fileColumn, -mapsState().mapProjection.seamTurn);
}

void maps::turnSeamForSection(float x1, float x2) {
    const int32_t period = columnsRoundTheGlobe();
    if (period == 0 || !std::isfinite(x1) || !std::isfinite(x2) ||
        std::fabs(double(x1) - double(x2)) <= double(period) / 2.0) {
        setSeamTurn(0);
        return;
    }
    // The shorter way crosses the seam; its middle lies half a circle from
    // the middle of the straight way.
    bringToMiddle((double(x1) + double(x2)) / 2.0 + double(period) / 2.0, period, " FOR THE CROSS SECTION");
}

}  // namespace kest
