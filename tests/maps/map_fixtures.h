// Test helpers of the maps tests: the projection of a standard grid set up
// the way the grid reader sets it, and a small wrapper of PROJ, the
// independent implementation the projections are checked against.
#pragma once
#include <proj.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "maps/projections.h"
#include "maps/standard_grids.h"
#include "maps/state.h"

namespace kest::test {

inline constexpr double kEarthM = 6371200.0;

// Fills MapProjection (plain and working copies), the grid bounds and the
// grid description for standard grid n as the grid reader does for version-1
// files, except for latitude/longitude grids, whose reference longitude is
// set so that column 1 lies on the grid's first longitude. Mercator grids get
// their description in the layout the Mercator kernel reads.
inline std::array<int32_t, 100> useStandardGrid(int n) {
    std::array<int32_t, 100> w{};
    int32_t err = 0;
    W3FI71(n, w, err);
    if (err != 0) throw std::runtime_error("unknown grid");
    MapsState& m = mapsState();
    MapProjection& mp = m.mapProjection;
    mp = MapProjection{};
    m.GridDescription = w;
    m.WafsLatLonFlag = 0;
    const int nx = w[1], ny = w[2];
    switch (w[0]) {
        case 0:
            mp.ProjectionCode = Word("LTLN");
            mp.ORIENT = -float(w[4]) / 1000.0f - 89.0f;
            mp.poleI = mp.poleJ = 1.0f;
            mp.XMESHL = float(w[8]) * 0.1111111f;
            mp.TRULAT = float(std::min(w[3], w[6])) / 1000.0f;  // rows from the south
            break;
        case 1: {
            mp.ProjectionCode = Word("MERC");
            mp.ORIENT = -float(w[4]) / 1000.0f;
            mp.poleI = mp.poleJ = 1.0f;
            std::array<int32_t, 100> g{};
            g[0] = 1;
            g[1] = w[1];
            g[2] = w[2];
            g[3] = w[3];
            g[4] = w[4];
            g[5] = w[5];
            g[6] = w[6];
            g[7] = w[7];
            g[8] = w[10];   // latitude of the cut
            g[10] = w[11];  // scanning mode
            g[11] = w[8];   // DX
            g[12] = w[9];   // DY
            m.GridDescription = g;
            break;
        }
        case 3:
            mp.ProjectionCode = Word("NLCC");
            mp.ORIENT = -float(w[6]) / 1000.0f;
            mp.LAT1 = float(w[3]) / 1000.0f;
            mp.LON1 = -float(w[4]) / 1000.0f;
            mp.XMESHL = float(w[7]) / 1000.0f;
            mp.TRULAT = float(w[11]) / 1000.0f;
            break;
        case 5:
            mp.ProjectionCode = Word("NPST");
            mp.ORIENT = -float(w[6]) / 1000.0f;
            mp.XMESHL = float(w[7]) / 1000.0f;
            mp.TRULAT = 60.0f;
            GETPOLE(int16_t(n), mp.poleI, mp.poleJ);
            break;
    }
    mp.workOrient = mp.ORIENT;
    mp.workPoleI = mp.poleI;
    mp.workPoleJ = mp.poleJ;
    mp.workXmeshl = mp.XMESHL;
    mp.workTrulat = mp.TRULAT;
    mp.nx = mp.projColumns = nx;
    mp.ny = mp.projRows = ny;
    mp.nx16 = int16_t(nx);
    mp.ny16 = int16_t(ny);
    mp.IXS = 1;
    mp.IXE = nx;
    mp.IYS = 1;
    mp.IYE = ny;
    return w;
}

// Absolute grid coordinates of an earth point through the dispatcher, as the
// callers form them.
inline void earthToGrid(float lat, float lonWest, float& xi, float& yj) {
    const MapProjection& mp = mapsState().mapProjection;
    float x = 0, y = 0;
    W3FB04(lat, lonWest, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, x, y);
    xi = x + mp.poleI;
    yj = y + mp.poleJ;
}

inline void gridToEarth(float xi, float yj, float& lat, float& lonWest) {
    const MapProjection& mp = mapsState().mapProjection;
    W3FB05(xi - mp.poleI, yj - mp.poleJ, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode,
           lat, lonWest);
}

// Longitude difference brought into -180..180.
inline double lonDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// One projection of PROJ, given as a PROJ string; metres in and out,
// degrees (east-positive) on the earth side.
class Proj {
  public:
    explicit Proj(const std::string& def) : pj_(proj_create(PJ_DEFAULT_CTX, def.c_str())) {
        if (!pj_) throw std::runtime_error("PROJ refused " + def);
    }
    ~Proj() { proj_destroy(pj_); }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    void forward(double latDeg, double lonEastDeg, double& x, double& y) const {
        PJ_COORD c = proj_coord(proj_torad(lonEastDeg), proj_torad(latDeg), 0, 0);
        PJ_COORD r = proj_trans(pj_, PJ_FWD, c);
        x = r.xy.x;
        y = r.xy.y;
    }
    void inverse(double x, double y, double& latDeg, double& lonEastDeg) const {
        PJ_COORD c = proj_coord(x, y, 0, 0);
        PJ_COORD r = proj_trans(pj_, PJ_INV, c);
        latDeg = proj_todeg(r.lp.phi);
        lonEastDeg = proj_todeg(r.lp.lam);
    }

  private:
    PJ* pj_;
};

}  // namespace kest::test
