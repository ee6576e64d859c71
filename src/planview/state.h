// Storage areas filled by the planview folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::planviewState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest {

// Working values shared by the contour, vector and value routines.
struct ContourControlBlock {
    int32_t ContourSmoothing = 0;  // half-width K of the tracer's moving average; 0 means 2
    float TracerInterval = 0.0f;   // interval of the last level computation; 9.9E31 = no labels next time
    int32_t ThirdWord = 0;         // always 0 (cleared by SETQCV)
    int16_t FourthWord = 0;        // always 0 (cleared by SETQCV)
    float GridMaximum = 0.0f;      // statistics of the grid last drawn
    float GridMinimum = 0.0f;
    float GridMean = 0.0f;
    float GridStdDev = 0.0f;
    int32_t MaxContourLevels = 0;  // clamped into 50..200 before use
    int32_t LabelDigitsCode = 0;   // how labels and values are shortened; 0 = plain
};

// One-shot single-level contouring armed by "SLIN": while bit 0 of Flag is
// set the contouring draws only Level; the tracer switches it off when it
// ends. (Written by the command processor.)
struct ContourOverride {
    int32_t Flag = 0;
    int32_t Level = 0;
    bool on() const { return (Flag & 1) != 0; }
};

// What the plan-view dispatcher keeps between calls.
struct DisplayDispatcherState {
    float ValueSize = 0.0f;    // A of the last value plot
    float ValueOffset = 0.0f;  // B of the last value plot
    std::vector<float> ContourLevelList = std::vector<float>(1000, 0.0f);
    int32_t ContourLevelCount = 0;
    std::vector<float> SectionLevelCoordinates;  // e(k) of the section hole filler
};

// What the kit contouring keeps from its level computation to the drawing
// of the same display, and the tables of the colour fill.
struct KitContourState {
    // The grid's part of the drawing window: x-left, y-bottom, x-right,
    // y-top as fractions 0..1.
    std::array<float, 4> PlotAreaFractions{0.0f, 0.0f, 1.0f, 1.0f};
    int32_t CallCount = 0;  // numbers the level computation's log lines over the run
    // The levels of a colour-fill scheme (9.9E31 where none), the colour of
    // each fill level and the key labels.
    std::array<float, 100> ContourLevelTable{};
    std::array<int32_t, 100> FillRed{}, FillGreen{}, FillBlue{};
    std::array<std::string, 100> FillKeyLabels{};
};

// The box a contour label covers, in plot units.
struct LabelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PlanViewState {
    ContourControlBlock contourControlBlock;
    ContourOverride contourOverride;
    DisplayDispatcherState dispatcher;
    KitContourState kit;
    int32_t TracerCallCount = 0;  // numbers the tracer's log lines over the run
    // The labels the last contour drawing placed: a label that would overlap
    // one of them, or stand partly outside the plot area, is not drawn.
    std::vector<LabelBox> contourLabels;
};

// The one PlanViewState of the program, and its return to the initial state.
PlanViewState& planviewState();
void resetPlanViewState();

}  // namespace kest
