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

// The streamline tracer's working storage, rebuilt on each call. Positions
// are grid coordinates counted from 1 (a cell (i, j) spans i <= x < i + 1).
struct StreamlineWorkArea {
    // The six settings of "USER\STREAMLN.DAT".
    float SeedSeparation = 1.0f;  // no seed within this of a recorded point
    float ArrowSpacing = 1.5f;    // arrowhead box: round(2 s) columns, round(s) rows, s = separation x this
    float LineSeparation = 0.5f;  // a line stops this near another line's points
    float StallDistance = 0.67f;  // a line stops when it moves less than this in 35 steps
    float StepLength = 0.33f;     // one trace step
    float ArrowSize = 0.25f;      // each arm of an arrowhead
    // The current position, its cell and the interpolated step vector.
    float x = 0.0f, y = 0.0f;
    int32_t cellI = 0, cellJ = 0;
    float stepU = 0.0f, stepV = 0.0f;
    // Columns 1..maxColumn and rows 1..maxRow may hold a line.
    int32_t maxColumn = 0, maxRow = 0;
    // The polyline being traced (at most 100 points before it is drawn).
    std::vector<float> lineX, lineY;
    // The ring of recorded line points: up to 5555, the oldest overwritten;
    // writeIndex is the last written entry (1-based). The current line's
    // last protectedCount entries (from protectedStart) never stop it.
    std::vector<float> ringX, ringY;
    int32_t ringCount = 0, writeIndex = 0, protectedStart = 0, protectedCount = 0;
    int32_t cellsEntered = 0;  // cells the current line has entered
    // Where the last arrowhead was set: a line's end gets none on top of it.
    bool lastArrowSet = false;
    float lastArrowX = 0.0f, lastArrowY = 0.0f;
    // The ring entries by the cell they lie in (columns 0..NX, rows 0..NY),
    // so that the proximity tests look only at the neighbouring cells:
    // the first entry of each cell and the entries' links.
    std::vector<int32_t> cellFirst, entryNext, entryPrevious, entryCell;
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
    StreamlineWorkArea streamlines;
    int32_t TracerCallCount = 0;  // numbers the tracer's log lines over the run
    int32_t SpecErrorCount = 0;   // contour plots refused for a specification error over the run
    // The labels the last contour drawing placed: a label that would overlap
    // one of them, or stand partly outside the plot area, is not drawn.
    std::vector<LabelBox> contourLabels;
};

// The one PlanViewState of the program, and its return to the initial state.
PlanViewState& planviewState();
void resetPlanViewState();

}  // namespace kest
