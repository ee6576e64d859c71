// The drawing surface of one panel: a picture in memory that the system's code
// draws on with a pen, lines, filled polygons, markers and text, and that is
// saved to or loaded from a BMP or PNG file, or kept in memory as a copy. The window code paints it on the
// screen; without a display it is drawn exactly the same way.
//
// Coordinates. The surface has two frames:
//  - device pixels: x to the right, y upward, (0, 0) the centre of the
//    bottom-left pixel, one unit per pixel;
//  - plot units: a rectangle of user units (setUnits) spread over the plot
//    area (setArea, fractions of the surface measured from its bottom-left
//    corner). Until set, the area is the whole surface and the units are its
//    pixels.
// Every drawing call takes plot units; unitsToPixels/pixelsToUnits convert.
//
// Pen. moveTo and lineTo are gathered into one polyline that is painted when
// the pen lifts (the next moveTo), when an attribute changes, before any other
// drawing call, and before the picture is read or saved. A polyline whose
// points all coincide is painted as a dot of the line width.
//
// Colours are 32-bit values r + 256 g + 65536 b (each 0..255), the packing of
// the colour words of the settings and colour tables.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace kest::core {
struct WriteOutcome;
}  // namespace kest::core

namespace kest {

using Colour = uint32_t;

namespace platform {
constexpr Colour rgbColour(int r, int g, int b) {
    return Colour(r & 255) | (Colour(g & 255) << 8) | (Colour(b & 255) << 16);
}
constexpr int colourRed(Colour c) { return int(c & 255); }
constexpr int colourGreen(Colour c) { return int((c >> 8) & 255); }
constexpr int colourBlue(Colour c) { return int((c >> 16) & 255); }
}  // namespace platform

enum class LineStyle { Solid, Dotted, Dashed, DashDot, LongDash };
enum class MarkerKind { Dot, Plus, Cross, Circle, Square, Triangle, Diamond, Star };
enum class TextAlign { Left, Centre, Right };

// One painted primitive in device pixels, kept while recording is on (tests
// compare drawn geometry with worked-out expectations through it). A text
// keeps its anchor point first, then the lower-left and the upper-right
// corner of its line (advance width, descent to ascent; unrotated).
class DrawSurface;
namespace platform {
QImage& surfaceImage(DrawSurface& s);
}  // namespace platform

struct DrawnPrimitive {
    enum Kind { Polyline, Polygon, Marker, Text, Image } kind = Polyline;
    Colour colour = 0;
    int width = 1;
    LineStyle style = LineStyle::Solid;
    std::vector<double> x, y;
    std::string text;
};

class DrawSurface {
  public:
    DrawSurface(int widthPixels, int heightPixels, Colour background = platform::rgbColour(255, 255, 255));
    ~DrawSurface();
    DrawSurface(DrawSurface&&) noexcept;
    DrawSurface& operator=(DrawSurface&&) noexcept;
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    int width() const;
    int height() const;
    // Fills the whole surface with the colour (the pending polyline is dropped).
    void clear(Colour c);
    // A number that changes whenever the whole surface is made one colour
    // (made, cleared, or given a one-colour picture) and that no other
    // surface ever had: what was drawn on it before is gone once it changes.
    uint64_t blankPicture() const;
    // Fills the rectangle between two corners in plot units.
    void fillRect(double x1, double y1, double x2, double y2, Colour c);

    // Plot area as fractions 0..1 of the surface, (0, 0) bottom-left, and the
    // user units that span it.
    void setArea(double fx1, double fy1, double fx2, double fy2);
    void setUnits(double x1, double y1, double x2, double y2);
    void area(double& fx1, double& fy1, double& fx2, double& fy2) const;
    // While on, painting stays inside the plot area (off by default; the
    // recorded primitives keep their whole geometry).
    void setClipToArea(bool on);
    void units(double& x1, double& y1, double& x2, double& y2) const;
    void unitsToPixels(double ux, double uy, double& px, double& py) const;
    void pixelsToUnits(double px, double py, double& ux, double& uy) const;

    // Attributes: changing one paints the pending polyline first.
    void setColour(Colour c);
    Colour colour() const;
    void setLineStyle(LineStyle s);
    LineStyle lineStyle() const;
    void setLineWidth(int pixels);  // below 1 counts as 1
    int lineWidth() const;
    void setAntialiasing(bool on);  // on by default

    // Pen in plot units.
    void moveTo(double ux, double uy);
    void lineTo(double ux, double uy);
    void flush();  // paints the pending polyline

    // Shapes in plot units (n points each).
    void polyline(const double* x, const double* y, int n);
    void fillPolygon(const double* x, const double* y, int n);
    void marker(double ux, double uy, MarkerKind kind, int sizePixels);

    // Text in the current colour: height of a line in pixels, fixed-pitch or
    // proportional face; angle in degrees counterclockwise; the point is the
    // left, centre or right end of the baseline.
    void setTextStyle(int heightPixels, bool fixedPitch);
    void text(double ux, double uy, std::string_view s, double angleDegrees = 0.0,
              TextAlign align = TextAlign::Left);
    double textWidthPixels(std::string_view s) const;
    double textLineHeightPixels() const;

    // Colour of a device pixel; 0 outside the surface.
    Colour pixel(int px, int py) const;

    // Pictures: the format follows the extension (".bmp" or ".png", any case).
    // save: 0 written, 1 unknown extension, 2 not written (the old file
    // stays as it was; `outcome`, when given, says why). load draws the
    // picture with its top-left corner on the surface's top-left corner:
    // 0 loaded, 1 unknown extension, 2 missing or unreadable.
    int save(const std::filesystem::path& file, core::WriteOutcome* outcome = nullptr);
    int load(const std::filesystem::path& file);
    // The size in pixels of a picture file, read from its header; false when
    // the file is missing or no picture.
    static bool pictureSize(const std::filesystem::path& file, int& width, int& height);
    // Makes the pixels of a picture of this size on a thread of their own,
    // for the next new picture of that size to take: a panel just laid out,
    // whose first drawing would otherwise wait while the system makes a few
    // megabytes of memory. Only for pictures large enough to be worth it;
    // nothing while such pixels are spare or already being made.
    static void preparePixels(int widthPixels, int heightPixels);

    // Work pictures held in memory (pictures the program keeps only to draw
    // them again itself): copy gives a surface of the same size and pixels
    // (the pixels are shared until either surface is drawn on, so a copy
    // costs nothing until then); drawPicture draws the picture of another
    // surface as load draws a file, recorded under the name given.
    DrawSurface copy() const;
    void drawPicture(const DrawSurface& picture, std::string_view name);

    // The drawing kept as it is made (off by default; a panel of the window
    // keeps it): every line, fill, marker, text and picture, in device
    // pixels, from the last time the surface was made one colour. A copy
    // shares it. redrawnAt gives a new surface of the size given that shows
    // the same drawing spread over it: positions follow the surface's width
    // and height, line widths stay, texts and markers grow or shrink with
    // the smaller of the two ratios, and a picture loaded from a file is
    // scaled. A surface that keeps no drawing is redrawn as its picture
    // scaled. A surface that records its primitives (below) records those
    // it paints when redrawn, and so does a copy.
    void setKeepDrawing(bool on);
    bool keepsDrawing() const;
    DrawSurface redrawnAt(int widthPixels, int heightPixels) const;

    // Parts of a kept drawing that a new size does not spread. A symbol
    // (what is drawn between beginSymbol and endSymbol) keeps its size and
    // shape: redrawn, it is only moved, by whole pixels, with its anchor, a
    // point in device pixels. A laid-out part (what was drawn since the
    // mark was taken, or since the surface was last made one colour when
    // that happened after it) is drawn afresh at the new size: redrawnAt
    // makes the new surface the current surface and calls layOut, which
    // draws the part again as it would be drawn there, and lays it out
    // afresh in turn at the next size. Symbols and parts inside a picture
    // drawn into a part of the surface are spread with that picture.
    void beginSymbol(double anchorX, double anchorY);
    void endSymbol();
    struct PartMark {
        uint64_t since = 0;
        size_t steps = 0;
    };
    PartMark partMark() const;
    void layOutAfresh(PartMark from, std::function<void()> layOut);

    // Recording of painted primitives (off by default).
    void setRecording(bool on);
    const std::vector<DrawnPrimitive>& recorded();  // flushes first
    void clearRecorded();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    friend QImage& platform::surfaceImage(DrawSurface& s);
};

namespace platform {
// The surface the system's drawing goes to (the current panel); null when
// none is set, in which case drawing calls are dropped.
DrawSurface* currentSurface();
void setCurrentSurface(DrawSurface* s);
}  // namespace platform

}  // namespace kest
