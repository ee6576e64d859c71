// The view of the map selection panels: the centre and north-south distance
// of the view, the box it covers in grid coordinates of the open grid, the
// dotted latitude/longitude net and the world outline ("DATA\WRLD1.MAP")
// drawn on the panel's drawing pane in pane units (0..1 across and up).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "maps/state.h"

namespace kest::maps {

// Spacing SP, thinning step TH, dot step DS, label modulus LM and label phase
// LP of the net for a view spanning `latitudeRange` degrees.
struct NetParameters {
    int SP = 5, TH = 1, DS = 1, LM = 10, LP = 3;
};
NetParameters netParameters(float latitudeRange);

// The zoom and pan buttons of the panels.
enum class ViewButton { ZoomIn, ZoomOut, PanLeft, PanRight, PanUp, PanDown };

struct SelectView {
    float FLAT = 999.0f;  // 999: the grid's centre is taken on the first pass
    float FLON = 0.0f;    // west-positive
    float BLOWUP = 0.0f;  // 0.01 or less: the default distance
    GridWindow box;       // the view in grid coordinates
    float latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;  // its extent
};

// The step of a zoom or pan from the distance; the button's change of the
// view (the latitude stays within -90..90, the rest is not limited).
float viewStep(float blowup);
void stepView(ViewButton button, SelectView& view);

// The centre (first pass), the default distance (when asked for) and the box
// of the view on the open grid, written also into MapSelectTransform.
void layOutView(SelectView& view);

// Grid coordinates of a point and back, by the open grid's projection.
void earthToGrid(float lat, float lon, float& x, float& y);
void gridToEarth(float x, float y, float& lat, float& lon);
// Pane units of grid coordinates and back, by the view's box.
void gridToPane(const SelectView& view, float x, float y, float& px, float& py);
void paneToGrid(const SelectView& view, float px, float py, float& x, float& y);

// The pen the drawing pass draws with: pen 3 move, 2 line, 4 dot, in pane
// units.
using PanePen = std::function<void(float x, float y, int pen)>;

// Draws the outline of the map file and the net of the view through pen.
// False when the map file cannot be opened (the net is drawn all the same).
bool drawSelectView(SelectView& view, const std::string& mapFile, const PanePen& pen);

// The world outline's polylines in pane units, as drawn.
std::vector<std::vector<std::pair<float, float>>> outlinePolylines(const SelectView& view,
                                                                   const std::string& mapFile, bool& opened);

}  // namespace kest::maps
