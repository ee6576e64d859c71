// Storage areas filled by the planview folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().planview.<area>.
#pragma once
#include <cstdint>

#include <cstdint>

namespace kest {

// The state of the current plan-view picture: plot count, contour interval,
// the plotted window of grid indices (whole grid) and the overlay colour.
struct PlotState {
    int32_t PlotCount = 0;
    float ContourInterval = 0.0f;
    int16_t IYNTH = 0, IYSTH = 0, IXWST = 0, IXEST = 0;
    int32_t VectorDisplayMode = 0;
    int32_t OverlayColourIndex = 0;  // 0: the next plot opens a new picture
    int16_t ThinningStep = 0;
};

// Limits of drawn contour levels, plotted values and vector speeds;
// -9.0E31 and 9.0E31 mean no limit.
struct PlotScaleState {
    float ContourLowerLimit = -9.0e31f;
    float ContourUpperLimit = 9.0e31f;
};

// Working values of the contour display that the setting words choose:
// the most levels one contouring may draw ("CNUM"; the tracer clamps it to
// 50..200), the half-width of the tracer's smoothing ("CNSM", "KSMO"; 0 = the
// tracer's default) and the label format code ("5DGT", "DM+2", "MOD5"; 0 =
// automatic, back to 0 after every command set).
struct ContourControlBlock {
    int32_t ContourSmoothing = 0;
    int32_t MaxContourLevels = 0;
    int32_t LabelDigitsCode = 0;
};

struct PlanViewState {
    PlotState plotState;
    PlotScaleState plotScaleState;
    ContourControlBlock contourControlBlock;
};

}  // namespace kest
