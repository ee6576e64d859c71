// The pen of the map selection panels: everything drawn on their pane goes
// through it (the degree labels of the net among them), in pane units.
#include "graphics/pen.h"
#include "maps/map_background.h"
#include "maps/state.h"

namespace kest {

// Pen 2 draws a line to the point, 3 moves to it, 4 draws a dot there, 0 a
// dot when it opens a series, 999 ends the series. The pen is folded into
// the abscissa (1000 for a move, 4000 for a dot) and unfolded again, so that
// points far outside the pane (below -190) or unset (both above 9E20) are
// dropped whatever their pen.
void PLOTMAPSELECT(float x, float y, int pen) {
    int32_t& series = mapsState().MapSelectSeriesCount;
    int p = pen < 0 ? -pen : pen;
    if (series < 0 && p == 0) p = 4;
    series = series < 0 ? 1 : series + 1;
    if (p == 999) {
        series = -1;
        return;
    }
    const float folded = p == 3 ? x + 1000.0f : p == 4 ? x + 4000.0f : x;
    if (folded < -190.0f || y < -190.0f) return;
    if (folded > 9e20f && y > 9e20f) return;
    if (folded <= 100.0f) {
        PLOT(folded, y, 2);
        return;
    }
    if (y > 1e20f) return;
    if (folded >= 4000.0f && folded <= 5050.0f)
        PLOT(folded - 4000.0f, y, 4);
    else
        PLOT(folded - 1000.0f, y, 3);
}

}  // namespace kest
