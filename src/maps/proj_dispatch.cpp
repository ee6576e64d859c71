// The dispatchers of the coordinate layer: earth to grid (W3FB04) and grid to
// earth (W3FB05) by projection code, relative to the pole position that the
// grid reader stores in MapProjection.
#include "maps/projections.h"
#include "maps/state.h"

namespace kest {
namespace {
const Word kNpst("NPST"), kBlank("    "), kLtln("LTLN"), kNlcc("NLCC"), kMerc("MERC");
}

void W3FB04(float alat, float along, float xmeshl, float orient, float lat1, float lon1, float trulat,
            Word code, float& xi, float& yj) {
    if (code == kNpst || code == kBlank) W3FBA4(alat, along, xmeshl, orient, trulat, xi, yj);
    if (code == kLtln) W3FBB4(alat, along, xmeshl, orient, trulat, xi, yj);
    if (code == kNlcc) {
        float a = lat1, b = lon1;
        W3FBC4(alat, along, a, b, xmeshl, orient, trulat, xi, yj);
    }
    if (code == kMerc && mapsState().GridDescription[0] == 1) {
        // The Mercator kernel gives absolute grid coordinates; the stored pole
        // position of a Mercator grid is point (1, 1), which callers add.
        float lat = alat, lon = along, x = xi, y = yj;
        GDSWIZ01(mapsState().GridDescription, -1, x, y, lat, lon);
        xi = x - 1.0f;
        yj = y - 1.0f;
    }
}

void W3FB05(float xi, float yj, float xmeshl, float orient, float lat1, float lon1, float trulat, Word code,
            float& alat, float& along) {
    if (code == kNpst || code == kBlank) W3FBA5(xi, yj, xmeshl, orient, trulat, alat, along);
    if (code == kLtln) W3FBB5(xi, yj, xmeshl, orient, trulat, alat, along);
    if (code == kNlcc) {
        int status = 0;
        W3FBC5(xi, yj, lat1, lon1, xmeshl, orient, trulat, alat, along, status);
    }
    if (code == kMerc && mapsState().GridDescription[0] == 1) {
        float x = xi + 1.0f, y = yj + 1.0f;
        GDSWIZ01(mapsState().GridDescription, 1, x, y, alat, along);
    }
}

void W3FB04N(int n, const float* alat, const float* along, float xmeshl, float orient, float lat1, float lon1,
             float trulat, Word code, float* xi, float* yj) {
    if (code == kNlcc) {
        W3FBC4N(n, alat, along, lat1, lon1, xmeshl, orient, trulat, xi, yj);
        return;
    }
    for (int k = 0; k < n; ++k)
        W3FB04(alat[k], along[k], xmeshl, orient, lat1, lon1, trulat, code, xi[k], yj[k]);
}

void W3FB05N(int n, const float* xi, const float* yj, float xmeshl, float orient, float lat1, float lon1,
             float trulat, Word code, float* alat, float* along) {
    if (code == kNlcc) {
        W3FBC5N(n, xi, yj, lat1, lon1, xmeshl, orient, trulat, alat, along);
        return;
    }
    for (int k = 0; k < n; ++k)
        W3FB05(xi[k], yj[k], xmeshl, orient, lat1, lon1, trulat, code, alat[k], along[k]);
}

}  // namespace kest
