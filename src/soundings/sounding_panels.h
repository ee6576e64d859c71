// The text panels beside the sounding diagrams and the hodograph: their lines
// composed as the panel writes them, and where the panel stands.
#pragma once
#include <string>
#include <vector>

#include "soundings/sounding_indices.h"
#include "soundings/state.h"
#include "thermo/state.h"

namespace kest::soundings {

// What a sounding panel prints besides the index set.
struct PanelFacts {
    std::string title;  // the valid-time text, trailing blanks removed
    float cape = kProfileMissing, cin = kProfileMissing;
    int precipitationType = 0;  // 1 snow, 2 sleet, 3 freezing rain, 4 rain
    // Thicknesses 1000-500, 1000-700, 1000-850, 700-500, 850-500, 850-700 (m).
    float thickness[6] = {kProfileMissing, kProfileMissing, kProfileMissing,
                          kProfileMissing, kProfileMissing, kProfileMissing};
};

// One panel line: its text, the column it stands in (0 left, 1 right), and
// the legend marker drawn beside it (0 none).
struct PanelLine {
    std::string text;
    int column = 0;
    int marker = 0;
};

// The six header lines shared by the panels; the hodograph's longitude is
// left-justified.
std::vector<PanelLine> panelHeader(const SoundingPointRequest& point, const std::string& title,
                                   bool leftJustifiedLongitude);
// The whole Skew-T, Stuve and tephigram panel, top down.
std::vector<PanelLine> soundingPanelLines(const SoundingPointRequest& point, const PanelFacts& facts,
                                          const SoundingIndexSet& idx);
// The whole hodograph panel, top down.
std::vector<PanelLine> hodographPanelLines(const SoundingPointRequest& point, const PanelFacts& facts,
                                           const SoundingIndexSet& idx, const HodographScale& scale);

// The thicknesses of the standard levels found in the profile; a thickness
// whose level is absent is missing.
void standardThicknesses(const SoundingProfile& profile, float thickness[6]);

// Left edge (pixels) of the panel's left column and of its right column, from
// the frame's right edge and top row.
int panelLeftPixel(int frameRight, int frameTop);
int panelRightPixel(int frameRight, int frameTop);

// Writes the lines: the first firstLine line heights below the window's top,
// each further line of the left column one line lower, a right-column entry
// on the line of the left entry before it. Where something drawn beside the
// frame reaches into the panel's place (the wind column), both columns move
// right to stand from leftAtLeast on.
void writePanel(const std::vector<PanelLine>& lines, int frameRight, int frameTop, int firstLine,
                int leftAtLeast = 0);

}  // namespace kest::soundings
