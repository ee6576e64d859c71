// The map background of the plan view: coastlines and borders from the map
// background files, the dotted latitude/longitude net with its degree labels,
// and the marks of a defined cross section or time section.
//
// Projecting thousands of map points is slow, so the background is built
// once per plan area: QCNMP1 projects it into the map segment cache, small
// work files of pen moves in plot units (one per MapPlotMode); DMPMAP replays
// a cache file through the pen layer; the application shell saves the
// replayed panel as the background picture, and DUMPMP reloads that picture
// at the start of every new plot.
//
// Cache files by MapPlotMode (PLOTMP writes the file of the current mode):
//   1 "QCONTEMP.OUT"  map outlines of the plan view
//   2 "QCONLTLN.OUT"  latitude/longitude net and its labels
//   3 "QCONTEMP.XST"  cross-section path and time-section point
//   4 "XSCTN.OUT"     map drawing of the cross-section display
//   5 "TSCTN.OUT"     map drawing of the time-section display
// Each record is two little-endian 32-bit reals (x, y): x at most 100 draws a
// line to (x, y); x + 1000 moves there with the pen up; x + 4000 (4000 to
// 5050) is a dot; (9.9E20, 9.9E20) ends the cache.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kest {

// Builds the caches of modes 1 to 3 for the plotted window IYSTH..IYNTH,
// IXWST..IXEST of the new plan area (PlanArea and MapProjection already set),
// then, when a map, area or section change asks for it, has the background
// picture drawn and saved. All four bounds 0: only that last step.
void QCNMP1(int iysth, int iynth, int ixwst, int ixest);

// The latitude/longitude net for a window whose extent is given (degrees,
// longitudes west-positive, after the widening to the poles and the date
// line): spacing NET (5, 10, 20 or 30 degrees by the latitude range), map
// point thinning THIN, dot step STEP, label modulus LABMOD and phase
// LABPHASE, and the bounds of the net, whole multiples of NET.
struct MapNet {
    int NET = 30, THIN = 1, STEP = 1, LABMOD = 30, LABPHASE = 15;
    int south = -90, west = -180, north = 90, east = 180;
};
namespace maps {
MapNet mapNetFor(float minLat, float maxLat, float minLon, float maxLon);
}  // namespace maps

// The pen writer of the caches: 3 move, 2 draw, 4 dot, 0 a dot when it opens
// the cache, 999 end and close; negative codes act as their absolute value.
// A closed cache is opened (and overwritten) by the first call that fits its
// mode: mode 1 a pen of 1 or more, mode 2 pen 0, mode 3 a negative pen,
// modes 4 and 5 any pen.
void PLOTMP(float x, float y, int ipen);

// Replays one cache through PLOT in the colour (r + 256 g + 65536 b): mode 0
// the net, 1 the map outlines, 2 the section marks, 3 the cross-section map,
// 4 the time-section map. A missing cache draws nothing.
void DMPMAP(int mode, int colour);

// Starts a new plot on the saved background picture: announces a new
// picture to the pen layer, reloads the picture and redraws the colour bar.
void DUMPMP();

// Draws the degree label of value centred near (x, y) with the net's stroke
// font: size is the character advance in plot units; kind 2 a longitude
// (west-positive value, labelled W or E), any other kind a latitude (N or S);
// output 1 writes the strokes through PLOTMP, 2 through the map selection
// panel's pen routine.
void PLDGMP(float x, float y, float value, float size, int kind, int output);

// The background picture of the display, which the application shell keeps:
// XFERMAP(1) draws the cached map lines on a blank panel and saves the
// picture as the background of the current display kind; DMPXYMAP loads it
// again into the current panel. Bound at start-up.
class BackgroundPictures {
  public:
    virtual ~BackgroundPictures() = default;
    virtual void XFERMAP(int mode) = 0;
    virtual void DMPXYMAP() = 0;
};
namespace maps {
void bindBackgroundPictures(BackgroundPictures& pictures);
BackgroundPictures& backgroundPictures();
}  // namespace maps
// The pen of the map selection panel (output 2 of PLDGMP).
void PLOTMAPSELECT(float x, float y, int pen);

namespace maps {
// The label text PLDGMP draws for a value (nine characters, right-justified):
// "        0", "      180", otherwise the rounded magnitude with its
// hemisphere letter ("     100E").
std::string degreeLabelText(float value, int kind);
}  // namespace maps

// Reads the high-resolution map list (USER\MAPFILE.DAT, or USER\<name>.DAT
// once when the list override is set): up to 80 names, each "DATA\" and the
// first 75 characters of its left-adjusted line. status 0 read, 1 the list
// cannot be opened.
void MAPFILEREAD(std::vector<std::string>& list, int nmax, int& count, int& status);

namespace maps {
// Replaces the cache of a MapPlotMode (1 to 5) by one that holds only its
// end record, so that nothing drawn for an earlier area is replayed.
void writeEmptyMapCache(int plotMode);

// The cache file name of a DMPMAP mode (0 to 4); empty for another mode.
std::string mapCacheFileName(int dmpmapMode);

// DMPMAP in two steps, for a replay that must draw the caches as they are
// now even if they are rewritten before it: readMapCache reads the cache of
// a DMPMAP mode (false, bytes empty, when there is none); replayMapCache
// draws those bytes as DMPMAP draws the file.
bool readMapCache(int dmpmapMode, std::vector<uint8_t>& bytes);
void replayMapCache(int dmpmapMode, int colour, const std::vector<uint8_t>& bytes);

// While it lives, the degree labels of the net replayed (DMPMAP mode 0)
// that would reach into the room of a key along the bottom edge, from left
// to right and up to floor (plot units), are drawn raised so that their
// lowest stroke stands on floor: the key and the labels keep apart.
class NetLabelsAbove {
  public:
    NetLabelsAbove(float left, float right, float floor);
    ~NetLabelsAbove();
    NetLabelsAbove(const NetLabelsAbove&) = delete;
    NetLabelsAbove& operator=(const NetLabelsAbove&) = delete;
};
}  // namespace maps

}  // namespace kest
