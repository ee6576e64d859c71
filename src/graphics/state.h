// Storage areas of the graphics kernel, the four-layer vector drawing package
// (application, device, driver and hardware layers) that draws station models,
// symbols, fronts, trajectories and sounding wind columns. Reached as
// kest::graphicsState().<area>. Every record starts at zero; the kernel's
// initialisation routines (GINIT, DINIT, HINIT) set the fields they own.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kest {

// Attributes the application layer keeps.
struct GraphicsAttributeTable {
    int32_t MajorColour = 0;
    int32_t MinorColour = 0;
    int32_t AppLineType = 0;
    int32_t AppLineTypeMode = 0;  // 1 software line types, 2 device line types
    int32_t AppLineWidth = 0;
    int32_t AppLineWidthMode = 0;  // 1 software widths, 2 device widths
};

// The clipping rectangle in device pixels and the sign of each axis: x is
// left of the window when (x - xmin) * sx < 0, right of it when
// (x - xmax) * sx > 0, and likewise for y.
struct DeviceClipWindow {
    int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int32_t sx = 0, sy = 0;
};

constexpr int kSpecialLinePatterns = 50;  // rows of the special-line pattern table
constexpr int kPatternElements = 20;      // elements of each list of a row

struct SpecialLinePattern {
    int32_t type = 0;
    std::array<int32_t, kPatternElements> lengths{};  // >= 1000000 absolute, else scaled
    std::array<int32_t, kPatternElements> codes{};
    std::array<int32_t, kPatternElements> attributes{};
};

// State shared by the device, driver and hardware layers.
struct GraphicsKernelState {
    // device line
    int32_t DevLineType = 0;
    int32_t DevLineTypeMode = 0;  // 1 software dashes, 2 device line types
    int32_t DevLineWidth = 0;
    int32_t DevLineWidthMode = 0;  // 1 software thick lines, 2 device widths
    // capabilities
    int32_t DeviceLineTypes = 0;
    int32_t DeviceLineWidths = 0;
    int32_t ColourCount = 0;
    // dashes: patterns of line types 0..9 (row p+1 for pattern p), dash units
    std::array<std::array<int32_t, 8>, 10> LinePatternTable{};
    int32_t DashMultiplier = 0;
    float DashScale = 0.0f;  // pixels per dash unit
    std::array<float, 8> DashLengths{};
    int32_t DashCount = 0;
    int32_t DashIndex = 0;
    float DashRemaining = 0.0f;
    bool DashPenDown = false;
    bool DashDot = false;
    // sizes
    float SymbolUnit = 0.0f;
    float ArrowUnit = 0.0f;
    float ArrowHeadUnit = 0.0f;
    float BarbUnit = 0.0f;
    float MarkerSize = 0.0f;
    float MarkerScale = 0.0f;
    float TextScale = 0.0f;
    float WeatherUnit = 0.0f;
    float PatternScale = 0.0f;
    float CurveScale = 0.0f;
    float DeviceAspectScale = 0.0f;
    // symbol state
    float SymbolSizeFactor = 0.0f;
    float BarbSize = 0.0f;
    float WeatherSize = 0.0f;
    float PastWeatherSize = 0.0f;
    float TendencySize = 0.0f;
    int32_t WeatherWidth = 0;
    float SpecialSymbolSize = 0.0f;
    int32_t SpecialSymbolWidth = 0;
    // special line
    int32_t SpecialLineType = 0;
    int32_t SpecialLineStroke = 0;     // kink position of arrow lines, percent
    int32_t SpecialLineDirection = 0;  // side of the pattern; negative reverses it
    float SpecialLineSize = 0.0f;
    int32_t SpecialLineWidth = 0;  // 0 draws nothing
    // fill
    float FillSize = 0.0f;
    int32_t FillType = 0;
    // smoothing
    int32_t SmoothType = 0;
    float SmoothDensity = 0.0f;
    // fronts
    int32_t FrontCode = 0;
    // text
    float TextSize = 0.0f;
    int32_t TextFont = 0;           // units digit 1 or 2 chooses the stroke font
    int32_t TextMode = 0;           // 2: device text (no stroke text)
    int32_t TextBorder = 0;         // box code h t u
    int32_t TextJustification = 0;  // 1 left, 3 right, else centred
    // clip
    DeviceClipWindow clip;
    // special-line patterns loaded from "DATA\spclpatntbl.dat"
    std::array<SpecialLinePattern, kSpecialLinePatterns> SpecialLinePatternTable{};
};

constexpr int kLinePointCapacity = 10000;

// Integer pixel coordinates of one line handed from the device layer to the
// driver layer.
struct LinePointBuffers {
    std::vector<int32_t> x = std::vector<int32_t>(kLinePointCapacity);
    std::vector<int32_t> y = std::vector<int32_t>(kLinePointCapacity);
};

// The box of one text put down: its letters (no blanks around them) and
// the pixels their strokes reach (surface pixels, y upward).
struct RecordedTextBox {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What the layers remember for themselves between calls.
struct GraphicsLayerMemory {
    // GSLINE: the four line values DSLINE last returned.
    int32_t lastLineType = 0, lastLineTypeMode = 0, lastLineWidth = 0, lastLineWidthMode = 0;
    // GSSPCL: requested special-symbol size and width, and what DSSPCL returned.
    float appSpecialSize = 0.0f;
    int32_t appSpecialWidth = 0;
    float lastSpecialSize = 0.0f;
    int32_t lastSpecialWidth = 0;
    // DTEXT: the colour of the last text.
    int32_t textColour = 0;
    // IPATLN: the colour word it last passed to the platform.
    int32_t patternColour = 0;
    // The first column and row of the plotted grid window, taken by GFRNT and
    // GSPCL from the plot subset window and used by GLINE.
    int32_t plotOriginColumn = 0, plotOriginRow = 0;
    // While on, the boxes of the texts put down (graphics/text_boxes.h).
    bool recordTextBoxes = false;
    bool textBoxOpen = false;
    std::vector<RecordedTextBox> textBoxes;
};

// Colours of the surface-front plot (r + 256 g + 65536 b): 1 high, 2 low,
// 3 cold front (major colour of stationary fronts), 4 warm front (minor
// colour of stationary fronts), 5 occluded front, 6 trough, at [k - 1]; and
// the bulletin last opened. The front plot fills them; the pattern walker
// colours the pips of fronts with entries 3, 4 and 5.
struct FrontPatternState {
    std::array<int32_t, 6> colours{};
    std::string bulletinPath;
};

// While the hodograph trace draws, its labels take the colour of the height
// layer being drawn (set by the hodograph, read by the device text).
struct HodographTraceState {
    int32_t HodographTraceFlag = 0;    // 1 while the trace draws
    int32_t HodographLayerColour = 0;  // r + 256 g + 65536 b
};

struct WindowGeometry {
    int32_t width = 0, height = 0;  // pixels of the current window or panel
};

// The panel windows: the handle of panel k at panel[k - 1] and the handle
// of the panel that receives the drawing ("WIN1" to "WIN4" choose it). The
// current handle is the one record of the current panel.
struct PanelWindowHandles {
    std::array<int32_t, 4> panel{1, 2, 3, 4};
    int32_t current = 1;
};

// The plot state shared by the display routines.
struct PlotState {
    int32_t PlotCount = 0;         // plots drawn on the current picture; 0 = nothing since the last clear
    float ContourInterval = 0.0f;  // plan-view contour interval; 0 = chosen by the contouring routine
    float SecondInterval = 0.0f;   // -3.0E25 from SETQCV when nothing is drawn; kept for the point displays
    // The plotted grid window (grid indices of the whole grid, set by the
    // plot subset choice): rows IYSTH..IYNTH, columns IXWST..IXEST.
    int16_t IYNTH = 0;
    int16_t IYSTH = 0;
    int16_t IXWST = 0;
    int16_t IXEST = 0;
    std::array<int16_t, 2> WindowSaveWords{};  // saved and restored with the window
    int32_t VectorDisplayMode = 0;             // 0 arrows, 1 barbs, 2 streamlines
    // 0: the next plan-view plot starts a new picture; otherwise the plot is
    // laid over the current one in plot colour code index + 1 (text of colour
    // code 0 also takes plot colour entry index + 1).
    int32_t OverlayColourIndex = 0;
    int16_t ThinningStep = 0;  // asked for with a "THN" word; 0 = chosen by the subset
    // The diagram of a point that each panel shows, at its handle - 1: 0
    // none (a chart, a map, a blank panel), 1 a sounding, 2 a hodograph. A
    // diagram is a picture of its own: no chart is laid over it.
    std::array<int32_t, 4> PanelDiagram{};
};

// Limits of drawn contour levels, plotted values and vector speeds, set by
// the "G" and "L" setting words for one command set. -9.0E31 and 9.0E31
// mean no limit. (Written by the setting words of the command processor.)
struct PlotScaleState {
    float ContourLowerLimit = -9.0E31f;
    float ContourUpperLimit = 9.0E31f;
};

// The pen's own memory: the last pixel position of the pixel entry (written
// into every page record) and whether the window size has been logged.
struct PenState {
    int16_t IX = 0;
    int16_t IY = 0;
    bool pixelsLogged = false;
};

struct GraphicsState {
    PlotState plotState;
    PlotScaleState plotScaleState;
    PenState penState;
    bool FourPanelFlag = false;
    PanelWindowHandles panelWindowHandles;
    WindowGeometry windowGeometry;
    // -1 after "ALWN": animation, screen print and picture saving take the
    // whole main window.
    int32_t AllPanelsFlag = 0;
    GraphicsAttributeTable attributes;
    GraphicsKernelState kernel;
    LinePointBuffers linePoints;
    GraphicsLayerMemory memory;
    FrontPatternState frontPatternState;
    HodographTraceState hodographTrace;
};

// The one GraphicsState of the program, and its return to the initial state.
GraphicsState& graphicsState();
void resetGraphicsState();

}  // namespace kest
