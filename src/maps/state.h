// Storage areas filled by the maps folder (and, for MapProjection, by the grid
// reader when a file is opened). Reached as kest::mapsState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/binio.h"
#include "core/word.h"

namespace kest {

// How the grid of the open file lies on the earth. Longitudes are degrees,
// west-positive. The working copies are what the plan-view transforms use;
// the others come from the grid definition and are rewritten by the subset
// choice for the plotted (possibly thinned) grid.
struct MapProjection {
    float workOrient = 0.0f;     // working ORIENT
    float workPoleI = 0.0f;      // working pole column, added after W3FB04
    float workPoleJ = 0.0f;      // working pole row
    float workXmeshl = 0.0f;     // working XMESHL (km)
    float workTrulat = 0.0f;     // working TRULAT
    int16_t nx16 = 0, ny16 = 0;  // grid dimensions (16-bit copies)
    int32_t nx = 0, ny = 0;
    float ORIENT = 0.0f;
    float poleI = 0.0f, poleJ = 0.0f;  // XI, YJ
    float XMESHL = 0.0f;               // km; negative: southern polar stereographic
    float TRULAT = 0.0f;
    Word projectionCodeCopy;
    int32_t IXS = 0, IXE = 0, IYS = 0, IYE = 0;  // grid bounds in the file
    Word modelId;
    Word ProjectionCode;  // "NPST", "LTLN", "NLCC", "MERC"
    int16_t readerWord = 0;
    float LAT1 = 0.0f, LON1 = 0.0f;  // NLCC: first grid point (LON1 west-positive)
    int32_t projColumns = 0, projRows = 0;
    // A latitude/longitude grid that closes round the globe is read with its
    // columns turned when the plan area lies across its seam (see
    // maps/grid_seam.h): seamTurn columns, seamTurnDegrees degrees of
    // longitude, of seamPeriod columns to the circle. All 0: not turned.
    int32_t seamTurn = 0;
    int32_t seamPeriod = 0;
    float seamTurnDegrees = 0.0f;
};

// Centre and north-south extent of the plan view (degrees; FLON
// west-positive).
struct PlanArea {
    float FLAT = 0.0f;
    float FLON = 0.0f;
    float BLOWUP = 0.0f;
};

// A window in grid coordinates of the whole grid: lower-left and upper-right
// corners. XLLFT of 1E29 or more means no window is set (section displays).
struct GridWindow {
    float XLLFT = 9.9e31f;
    float YLLFT = 9.9e31f;
    float XURHT = 9.9e31f;
    float YURHT = 9.9e31f;
};

// The plan-view window read by CTRANS; written by the plan area and by the
// subset choice.
using PlanWindow = GridWindow;

// The windows of the map selection panel: one for its drawing pane (CTRANS1)
// and one for overlays and mouse positions (CTRANSO), each with the first
// column and row of its plotted sub-grid.
struct MapSelectTransform {
    GridWindow ctrans1Window;
    int16_t ctrans1IXWST = 0, ctrans1IYSTH = 0;
    GridWindow ctransoWindow;
    int32_t ctransoIXWST = 0, ctransoIYSTH = 0;
};

// The window the map background was last projected for, in the order
// IYSTH, IYNTH, IXWST, IXEST; the graphics kernel and the trajectory display
// take it as the origin of the plotted window.
struct PlotOriginOffset {
    int32_t IYSTH = 0, IYNTH = 0, IXWST = 0, IXEST = 0;
};

// The pen writer of the map segment caches: the cache being written (its
// records of x, y in plot units, pen code folded into x, as the file holds
// them) and the number of records since it was opened, -1 when none is open.
struct MapCacheWriter {
    int32_t count = -1;
    std::string fileName;
    ByteWriter records;
    // The caches last written, by file name, kept for their first reader:
    // a new plan area's background reads them straight after they are
    // written. A kept cache is handed over only while its file still holds
    // exactly those records.
    std::map<std::string, std::vector<uint8_t>> written;
};

// The geometry with which one block of the map-factor work file was last
// written: TRULAT, pole row, XMESHL, pole column and ORIENT; the projection
// code; the read step, the four read-window words and the four grid bounds;
// the turn of a global grid's columns.
// The -99 start makes the first write of every block happen.
struct MapConstantsGeometry {
    std::array<float, 5> reals{-99.0f, -99.0f, -99.0f, -99.0f, -99.0f};
    Word projectionCode{"-99 "};
    std::array<int16_t, 9> integers{-99, -99, -99, -99, -99, -99, -99, -99, -99};
    int32_t seamTurn = -99;  // the turn of a global grid's columns
};

// Section mode of the display: both modes are 1 in plan view; during a cross
// section CrossSectionMode holds the number of section levels, during a time
// section TimeSectionMode the number of hours.
struct SectionAndDisplayState {
    int16_t CrossSectionMode = 1;
    int16_t TimeSectionMode = 1;
    // 'M' plan view, 'X' cross-section picture, 'T' time-section picture: the
    // display routines keep the mode they were called in.
    char DisplayModeChar = 'M';
    // Set by a section's set-up, new or entered again: the section's fields
    // are drawn in the colour of the latitude and longitude lines, and
    // projecting the plan area keeps the map background picture.
    bool InteractiveSectionFlag = false;
    // The map cache file the map background writes: 1 map, 2 net, 3 section
    // marks; above 3 while a section map is being built.
    int32_t MapPlotMode = 1;
    // The plan-view level and hour that the setting words chose last; inside a
    // section set the evaluator restores the current level and hour from them.
    Word PlanLevelCopy;
    int16_t PlanHourCopy = 0;
    // Latitude and longitude (degrees, west-positive) of the left and right
    // end of the cross section; a first latitude of 99.9 or more: none.
    std::array<float, 4> CrossSectionEndPoints{99.9f, 99.9f, 0.0f, 0.0f};
    // Latitude and longitude of the time-section point; 99.9: none.
    std::array<float, 2> TimeSectionPoint{99.9f, 0.0f};
    // Whether a cross section and a time section are defined (set by the
    // section set-ups, cleared by their cancel).
    bool CrossSectionDefined = false;
    bool TimeSectionDefined = false;
    // Station ids of the sections given by station (blank when given by
    // latitude and longitude): time-section point, left and right
    // cross-section ends.
    std::array<Word, 3> SectionStationIds{};
    // The section size words: columns and rows of the section arrays.
    int32_t SectionColumns = 0;
    int32_t SectionRows = 0;
    int32_t SectionWideFlag = 0;  // "XWID" 1, "XNRO" 0
    // The share of the panel's height that a section keeps free above its
    // top level, for the label lines that stand there (set by the section
    // set-ups; the plan view, drawn in a window of the grid, has none).
    float SectionTopRoom = 0.0f;
    // Set when a section is defined: the next projected plan area also
    // redraws and saves the map background picture (cleared by the map
    // background when it has done so).
    int32_t SectionChangeSwitch = 0;
};

// The working grid: the NX x NY points that fields are retrieved on, the
// window of the file's grid they cover in thinned indices (absolute index i
// is thinned index (i - 1) / step + 1): first and last column and row, and
// the step. After an open: the file's bounds and step 1; the subset choice
// narrows it.
struct GridGeometry {
    int16_t NX = 0, NY = 0;
    int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0, step = 1;
};

// The plotted window of the full file grid (first plotted column and row) and
// its real edges in grid coordinates; overlays are placed with it.
struct PlotSubsetWindow {
    int16_t IYNTH = 0, IYSTH = 0, IXWST = 0, IXEST = 0;
    float XLLFT = 9.9e31f, YLLFT = 9.9e31f, XURHT = 9.9e31f, YURHT = 9.9e31f;
};

struct MapsState {
    GridGeometry gridGeometry;
    PlotSubsetWindow plotSubsetWindow;
    SectionAndDisplayState sectionAndDisplayState;
    MapProjection mapProjection;
    int32_t WafsLatLonFlag = 0;
    std::array<int32_t, 100> GridDescription{};  // GRIB grid-description words 1-100 at [0..99]
    // Set by the grid-file opener when a grid of another size or type was
    // opened in plan view: the next map background drawn is stored anew.
    int32_t MapBackgroundRefreshFlag = -1;  // 0 clear, -1 set; set at start: the first background is stored
    PlanArea planArea;
    PlanArea previousArea;  // the last area set, restored by the keep code 990
    PlanWindow planWindow;
    // Set when the last choice of the retrieval window found no window of
    // the plan area on the grid (one column or row): the window was kept.
    bool areaWindowKept = false;
    int MessageKeepSwitch = 0;  // bit 0 set: the plan-area set-up keeps the message line
    MapSelectTransform mapSelectTransform;
    // Points of the open series of the map selection pen; -1 when none is open.
    int32_t MapSelectSeriesCount = -1;
    // Bit 0 set: the grid-to-plot transforms and the polar stereographic
    // kernel write trace lines to the log (the transforms clear it on return).
    int32_t ConversionTraceSwitch = 0;
    PlotOriginOffset plotOriginOffset;
    MapCacheWriter mapCacheWriter;
    // While a key is drawn over the map's bottom edge: the degree labels of
    // the net replayed between netLabelLeft and netLabelRight keep above
    // netLabelFloor (plot units); none while netLabelLeft > netLabelRight.
    float netLabelLeft = 1.0f, netLabelRight = 0.0f, netLabelFloor = 0.0f;
    // One block of the map-factor work file per display kind: plan view,
    // cross section, time section.
    std::array<MapConstantsGeometry, 3> mapConstantsGeometry{};
};

// The one MapsState of the program, and its return to the initial state.
MapsState& mapsState();
void resetMapsState();

}  // namespace kest
