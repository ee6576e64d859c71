// The colour key drawn below a kit-filled plot: a row of outlined boxes,
// one per band, with the level labels under the box boundaries; or a ramp
// from the start to the end colour with "Min" and "Max" under its ends.
#pragma once
#include <string>
#include <vector>

#include "platform/draw_surface.h"

namespace kest::planview {

// The key spans x from left to right (plot units) and stands between the
// colour bar at the bottom of the window and the plot's lowest point
// (plotBottom, plot units).
struct KeyFrame {
    double left = 0.0, right = 1.0, plotBottom = 0.1;
    int stripRows = 2;  // pixel rows of the colour bar
};

// Pixel layout of the key (device pixels, y up).
struct KeyLayout {
    double boxBottom = 0, boxTop = 0, labelBaseline = 0;
    int textHeight = 12;
};
KeyLayout keyLayout(const DrawSurface& s, const KeyFrame& f);

// Which of n labels are drawn, centred at xs (pixels) with the widths given,
// inside a window width pixels wide: every t-th from the first, with the
// last always kept, for the smallest t at which no two overlap. The centres
// of labels that would cross the window's edge, or come within a few pixels
// of it, are moved inside (centres out).
std::vector<int> thinnedLabels(std::vector<double>& xs, const std::vector<double>& widths, int width);

// Boxes filled with the band colours, or, when hatches are given, hatched
// as their bands in the first colour.
struct HatchStyle;
void drawBandKey(DrawSurface& s, const KeyFrame& f, const std::vector<Colour>& colours,
                 const std::vector<std::string>& labels, Colour ink,
                 const std::vector<HatchStyle>* hatches = nullptr);
void drawRampKey(DrawSurface& s, const KeyFrame& f, Colour start, Colour end, Colour ink);

}  // namespace kest::planview
