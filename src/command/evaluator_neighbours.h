// The words of other folders' storage areas that the command-set evaluator
// reads or writes, each reached through one accessor. Where the owning area
// is in place the accessor reaches it; the others reach the holding record
// EvaluatorNeighbourWords (evaluator_links.h) until their owner lands, and
// wiring one means changing only its body in evaluator_neighbours.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/word.h"

namespace kest {

// Plot state: overlay colour step and plots on the current picture.
int overlayColourIndex();
void setOverlayColourIndex(int v);
int plotCount();
void setPlotCount(int v);

// Settings that hold for one command set.
float contourInterval();
void setContourInterval(float v);
float plotLowerLimit();
float plotUpperLimit();
void setPlotLowerLimit(float v);
void setPlotUpperLimit(float v);
void setLineTypeOverride(int v);
void setPlusSignOption(int v);
void setLabelDigitsCode(int v);
// The one-shot contour level of "SLIN" (flag -1 arms it; bit 0 tells).
int contourOverrideFlag();
void setContourOverride(int flag, int level);
// The contour tracer's working value after the smoothing count (9.9E31 for
// "NCLB": no contour labels on the next display).
void setTracerWorkingValue(float v);
void clearShearLayerFlag();

// Section state.
int evaluatorCrossSectionMode();
int evaluatorTimeSectionMode();
const std::vector<Word>& evaluatorSectionLevelList();
const std::vector<int16_t>& forecastHourList();
bool timeSectionDefined();
bool crossSectionDefined();
Word planLevelCopy();
int planHourCopy();
std::array<float, 4> sectionEndPoints();    // lat1, lon1, lat2, lon2
std::array<float, 2> timeSectionPoint();    // lat, lon
void sectionSize(int& columns, int& rows);  // of the section arrays
void setSectionWideFlag(int v);
// The animation frame word of the animation frame state.
int animationFrameWord();

// Field request record: the pass numbers and the word position published
// for the label lines, and the label word of "LAST".
void publishPasses(int hourPass, int levelPass);
void publishWordPosition(int index, int lastIndex);
void setLastGridLabelWord();

// Width of the current window in pixels.
int windowWidth();

}  // namespace kest
