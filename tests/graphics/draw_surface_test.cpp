// The platform drawing surface: plot transform, pen gathering, dots, fills,
// pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/draw_surface.h"

namespace kest {
namespace {

TEST(Surface, PlotAreaAndUnits) {
    DrawSurface s(200, 100);
    double px, py, ux, uy;
    s.unitsToPixels(17.0, 42.0, px, py);  // by default units are pixels
    EXPECT_EQ(px, 17.0);
    EXPECT_EQ(py, 42.0);
    s.setArea(0.1, 0.2, 0.9, 0.8);
    s.setUnits(0.0, 0.0, 10.0, 5.0);
    // the area's edges: 0.1 * 200 - 0.5 and 0.9 * 200 - 0.5 pixels
    s.unitsToPixels(0.0, 0.0, px, py);
    EXPECT_DOUBLE_EQ(px, 19.5);
    EXPECT_DOUBLE_EQ(py, 19.5);
    s.unitsToPixels(10.0, 5.0, px, py);
    EXPECT_DOUBLE_EQ(px, 179.5);
    EXPECT_DOUBLE_EQ(py, 79.5);
    s.pixelsToUnits(99.5, 49.5, ux, uy);
    EXPECT_DOUBLE_EQ(ux, 5.0);
    EXPECT_DOUBLE_EQ(uy, 2.5);
}

TEST(Surface, PenCallsAreGatheredIntoPolylines) {
    DrawSurface s(100, 100);
    s.setRecording(true);
    s.moveTo(10, 10);
    s.lineTo(20, 10);
    s.lineTo(20, 20);
    s.lineTo(30, 20);
    s.moveTo(50, 50);  // the pen lifts: the first polyline is painted
    s.lineTo(60, 50);
    s.setColour(platform::rgbColour(255, 0, 0));  // an attribute change paints the pending line
    s.lineTo(60, 60);                             // and the line goes on from the pen position
    const auto& rec = s.recorded();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].x, (std::vector<double>{10, 20, 20, 30}));
    EXPECT_EQ(rec[1].x, (std::vector<double>{50, 60}));
    EXPECT_EQ(rec[1].colour, platform::rgbColour(0, 0, 0));
    EXPECT_EQ(rec[2].y, (std::vector<double>{50, 60}));
    EXPECT_EQ(rec[2].colour, platform::rgbColour(255, 0, 0));
    // the line is in the picture, y upward from the bottom row
    EXPECT_EQ(s.pixel(15, 10), platform::rgbColour(0, 0, 0));
    EXPECT_EQ(s.pixel(60, 55), platform::rgbColour(255, 0, 0));
    EXPECT_EQ(s.pixel(15, 11), platform::rgbColour(255, 255, 255));
}

TEST(Surface, DotsFillsAndClearing) {
    DrawSurface s(50, 50);
    s.setAntialiasing(false);
    s.moveTo(10, 10);
    s.lineTo(10, 10);  // a polyline of equal points is a dot
    s.setLineWidth(5);
    s.moveTo(30, 30);
    s.lineTo(30, 30);
    s.flush();
    EXPECT_EQ(s.pixel(10, 10), platform::rgbColour(0, 0, 0));
    EXPECT_EQ(s.pixel(11, 10), platform::rgbColour(255, 255, 255));
    EXPECT_EQ(s.pixel(32, 30), platform::rgbColour(0, 0, 0));  // disc of diameter 5
    EXPECT_EQ(s.pixel(34, 30), platform::rgbColour(255, 255, 255));

    s.setColour(platform::rgbColour(0, 200, 0));
    const double x[] = {5, 20, 20, 5}, y[] = {30, 30, 45, 45};
    s.fillPolygon(x, y, 4);
    for (int px : {5, 12, 20}) EXPECT_EQ(s.pixel(px, 30), platform::rgbColour(0, 200, 0)) << px;
    EXPECT_EQ(s.pixel(21, 40), platform::rgbColour(255, 255, 255));
    s.fillRect(40, 0, 49, 9, platform::rgbColour(9, 9, 9));
    EXPECT_EQ(s.pixel(40, 0), platform::rgbColour(9, 9, 9));
    EXPECT_EQ(s.pixel(49, 9), platform::rgbColour(9, 9, 9));
    EXPECT_EQ(s.pixel(39, 10), platform::rgbColour(255, 255, 255));
    s.clear(platform::rgbColour(1, 2, 3));
    EXPECT_EQ(s.pixel(10, 10), platform::rgbColour(1, 2, 3));
    EXPECT_EQ(s.pixel(-1, 10), 0u);  // outside the surface
}

TEST(Surface, PicturesSavedAndLoadedByExtension) {
    DrawSurface s(40, 30, platform::rgbColour(10, 20, 30));
    s.setColour(platform::rgbColour(250, 0, 0));
    s.moveTo(0, 0);
    s.lineTo(39, 0);
    for (const char* name : {"panel.png", "PANEL.BMP"}) {
        SCOPED_TRACE(name);
        const auto file = test::scratchDir() / name;
        ASSERT_EQ(s.save(file), 0);
        DrawSurface back(40, 30);
        ASSERT_EQ(back.load(file), 0);
        EXPECT_EQ(back.pixel(5, 0), s.pixel(5, 0));
        EXPECT_EQ(back.pixel(5, 20), platform::rgbColour(10, 20, 30));
    }
    EXPECT_EQ(s.save(test::scratchDir() / "panel.gif"), 1);
    DrawSurface other(10, 10);
    EXPECT_EQ(other.load(test::scratchDir() / "missing.png"), 2);
    test::writeText("broken.png", "not a picture");
    EXPECT_EQ(other.load(test::scratchDir() / "broken.png"), 2);
    EXPECT_EQ(other.load(test::scratchDir() / "panel.txt"), 1);
}

// The PNG file decodes (through Qt's reader) to a picture of w x h pixels,
// a palette picture or not, whose pixel at column x, row y from the top is
// expected(x, y).
void expectDecodesTo(const std::filesystem::path& file, int w, int h, bool palette,
                     const std::function<Colour(int, int)>& expected) {
    const QImage decoded(QString::fromStdString(file.string()));
    ASSERT_EQ(decoded.width(), w);
    ASSERT_EQ(decoded.height(), h);
    EXPECT_EQ(decoded.format() == QImage::Format_Indexed8, palette);
    long wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = decoded.pixel(x, y);
            wrong += platform::rgbColour(qRed(p), qGreen(p), qBlue(p)) != expected(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

// A PNG picture decodes to exactly the pixels it was saved from: a palette
// image up to 256 colours, 8-bit RGB beyond. Each case paints n distinct
// colours (colour k = (k mod 256, k / 256, 77)), one a pixel row by row,
// over a background of colour 0.
TEST(Surface, PngPicturesDecodeToThePixelsSaved) {
    struct Case {
        int colours;
        bool palette;
    } const cases[] = {{1, true}, {2, true}, {256, true}, {257, false}, {4000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        const int w = 97, h = std::max(1, (c.colours + w - 1) / w) + 3;
        auto colourOf = [](int k) { return platform::rgbColour(k % 256, k / 256, 77); };
        DrawSurface s(w, h, colourOf(0));
        for (int k = 0; k < c.colours; ++k) s.fillRect(k % w, k / w, k % w, k / w, colourOf(k));
        const auto file = test::scratchDir() / "round.png";
        ASSERT_EQ(s.save(file), 0);
        EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "round.png.tmp"));
        expectDecodesTo(file, w, h, c.palette, [&](int x, int y) {
            const int k = x + w * (h - 1 - y);  // the surface counts rows from the bottom
            return k < c.colours ? colourOf(k) : colourOf(0);
        });
    }
}

// A picture of a panel's size is cut into strips of rows that are counted
// and compressed side by side: its colours, spread over every strip, still
// make one palette (up to 256 between all strips) or, past that, an RGB
// picture, even where each strip alone has fewer than 256; either way it
// decodes to exactly its pixels. Colour k = (k mod 256, k / 256, 77) is
// painted at pixel (7k mod w, row k h / n) over colour 0.
TEST(Surface, LargePngPicturesDecodeToThePixelsSaved) {
    struct Case {
        int colours;
        bool palette;
    } const cases[] = {{200, true}, {256, true}, {300, false}};
    const int w = 1024, h = 661;
    auto colourOf = [](int k) { return platform::rgbColour(k % 256, k / 256, 77); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        DrawSurface s(w, h, colourOf(0));
        std::vector<Colour> expected(size_t(w) * size_t(h), colourOf(0));  // rows from the top
        for (int k = 0; k < c.colours; ++k) {
            const int x = (7 * k) % w, row = int(int64_t(k) * h / c.colours);
            s.fillRect(x, h - 1 - row, x, h - 1 - row, colourOf(k));
            expected[size_t(row) * size_t(w) + size_t(x)] = colourOf(k);
        }
        const auto file = test::scratchDir() / "LARGE.PNG";
        ASSERT_EQ(s.save(file), 0);
        expectDecodesTo(file, w, h, c.palette,
                        [&](int x, int y) { return expected[size_t(y) * size_t(w) + size_t(x)]; });
    }
}

// A chart's colour bar: 300 colours in three rows, at the bottom of the
// picture (where the count of colours starts) or at its top, below and above
// 100 greys spread over the rest. Either way the picture has more than 256
// colours, is written as RGB and decodes to exactly its pixels.
TEST(Surface, PngPictureWithAColourBarDecodesToThePixelsSaved) {
    const int w = 1024, h = 661;
    for (const bool barAtBottom : {true, false}) {
        SCOPED_TRACE(barAtBottom ? "bar at the bottom" : "bar at the top");
        DrawSurface s(w, h, platform::rgbColour(255, 255, 255));
        std::vector<Colour> expected(size_t(w) * size_t(h), platform::rgbColour(255, 255, 255));
        auto put = [&](int x, int row, Colour c) {  // row from the top
            s.fillRect(x, h - 1 - row, x, h - 1 - row, c);
            expected[size_t(row) * size_t(w) + size_t(x)] = c;
        };
        const int barTop = barAtBottom ? h - 3 : 0;
        for (int k = 0; k < 300; ++k) put(3 * k, barTop + k % 3, platform::rgbColour(k % 256, k / 256, 200));
        for (int k = 0; k < 100; ++k)
            put((11 * k) % w, 10 + k * (h - 20) / 100, platform::rgbColour(k, k, k));
        const auto file = test::scratchDir() / "BAR.PNG";
        ASSERT_EQ(s.save(file), 0);
        expectDecodesTo(file, w, h, false,
                        [&](int x, int y) { return expected[size_t(y) * size_t(w) + size_t(x)]; });
    }
}

// Pixels made ahead for a panel of a size go to one new picture of that
// size, whether they are still being made or ready: two pictures made at
// once each hold their own pixels, filled with their own background, and
// pixels made for a size nobody uses change nothing.
TEST(Surface, PixelsMadeAheadGoToOnePictureOnly) {
    const int w = 1024, h = 661;  // a panel's size: large enough to be made ahead
    const Colour red = platform::rgbColour(200, 0, 0), blue = platform::rgbColour(0, 0, 200);
    for (const bool waitFirst : {false, true}) {
        SCOPED_TRACE(waitFirst ? "made before the pictures" : "still being made");
        DrawSurface::preparePixels(w, h);
        DrawSurface::preparePixels(w, h);      // once is enough
        DrawSurface::preparePixels(800, 700);  // another size, never used
        if (waitFirst) {
            DrawSurface warm(w, h);
            warm.fillRect(0, 0, 0, 0, red);  // takes the pixels, waiting if need be
        }
        DrawSurface a(w, h, red), b(w, h, blue);
        a.fillRect(10, 10, 20, 20, blue);
        b.fillRect(500, 300, 510, 310, red);
        EXPECT_EQ(a.pixel(15, 15), blue);
        EXPECT_EQ(a.pixel(505, 305), red);
        EXPECT_EQ(a.pixel(w - 1, h - 1), red);
        EXPECT_EQ(b.pixel(15, 15), blue);
        EXPECT_EQ(b.pixel(505, 305), red);
        EXPECT_EQ(b.pixel(0, h - 1), blue);
    }
}

// A picture that cannot be written leaves neither the file nor its
// temporary beside it.
TEST(Surface, PngPictureNotWrittenLeavesNothing) {
    DrawSurface s(10, 10);
    test::writeText("PRTFIL", "a file, not a folder");
    EXPECT_EQ(s.save(test::scratchDir() / "PRTFIL" / "X.PNG"), 2);
    EXPECT_EQ(s.save(test::scratchDir() / "NOFOLDER" / "X.PNG"), 2);
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "NOFOLDER"));
}

// A copy holds the picture as it stood: drawing on the surface afterwards
// does not reach it, and drawPicture puts it back top-left aligned.
TEST(Surface, CopiesKeepThePictureAsItStood) {
    DrawSurface s(30, 20, platform::rgbColour(1, 2, 3));
    s.fillRect(0, 0, 4, 4, platform::rgbColour(200, 0, 0));
    const DrawSurface kept = s.copy();
    s.clear(platform::rgbColour(9, 9, 9));
    EXPECT_EQ(kept.width(), 30);
    EXPECT_EQ(kept.height(), 20);
    EXPECT_EQ(kept.pixel(2, 2), platform::rgbColour(200, 0, 0));
    EXPECT_EQ(kept.pixel(20, 10), platform::rgbColour(1, 2, 3));
    DrawSurface larger(40, 25, platform::rgbColour(0, 0, 0));
    larger.setRecording(true);
    larger.drawPicture(kept, "KEPT");
    EXPECT_EQ(larger.pixel(2, 7), platform::rgbColour(200, 0, 0));  // 5 rows higher: top-left aligned
    EXPECT_EQ(larger.pixel(35, 3), platform::rgbColour(0, 0, 0));
    ASSERT_EQ(larger.recorded().size(), 1u);
    EXPECT_EQ(larger.recorded()[0].kind, DrawnPrimitive::Image);
    EXPECT_EQ(larger.recorded()[0].text, "KEPT");
}

// Copies of a surface of one colour (just made or cleared) and copies of a
// surface drawn on since: each reads back, draws on and is drawn exactly as
// the pixels it was taken from.
TEST(Surface, CopiesOfBlankAndOfDrawnSurfacesHoldTheirPictures) {
    const Colour grey = platform::rgbColour(7, 8, 9), red = platform::rgbColour(200, 0, 0),
                 blue = platform::rgbColour(0, 0, 250);
    struct Case {
        const char* what;
        bool clearFirst, drawBeforeCopy;
        Colour atCorner, atMiddle;  // pixels (1, 1) and (15, 10) of the copy
    };
    const Case cases[] = {
        {"as made", false, false, grey, grey},
        {"cleared", true, false, blue, blue},
        {"drawn on after the clear", true, true, red, blue},
    };
    // A small surface, and one of a panel's size (its pixels are kept for
    // reuse once let go: the second pass draws on pixels the first gave back).
    struct Size {
        int w, h, passes;
    } const sizes[] = {{30, 20, 1}, {1100, 700, 2}};
    for (const Size& size : sizes)
        for (int pass = 0; pass < size.passes; ++pass)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(size.w) + " x " +
                             std::to_string(size.h));
                DrawSurface s(size.w, size.h, grey);
                if (c.clearFirst) s.clear(blue);
                if (c.drawBeforeCopy) s.fillRect(0, 0, 4, 4, red);
                DrawSurface kept = s.copy();
                s.clear(platform::rgbColour(1, 1, 1));  // the surface moves on
                s.fillRect(10, 5, 20, 15, platform::rgbColour(2, 2, 2));
                EXPECT_EQ(kept.width(), size.w);
                EXPECT_EQ(kept.height(), size.h);
                EXPECT_EQ(kept.pixel(1, 1), c.atCorner);
                EXPECT_EQ(kept.pixel(15, 10), c.atMiddle);
                EXPECT_EQ(kept.pixel(size.w, 10), 0u);                      // outside
                EXPECT_EQ(kept.pixel(size.w - 1, size.h - 1), c.atMiddle);  // the far corner
                // The copy put back over a drawn surface of its size covers it all.
                s.drawPicture(kept, "KEPT");
                EXPECT_EQ(s.pixel(1, 1), c.atCorner);
                EXPECT_EQ(s.pixel(15, 10), c.atMiddle);
                // Drawing on the surface after that leaves the copy as it was.
                s.fillRect(12, 8, 18, 12, red);
                EXPECT_EQ(s.pixel(15, 10), red);
                EXPECT_EQ(kept.pixel(15, 10), c.atMiddle);
                // Drawn on itself, the copy keeps the rest of its picture.
                kept.fillRect(25, 15, 29, 19, red);
                EXPECT_EQ(kept.pixel(27, 17), red);
                EXPECT_EQ(kept.pixel(1, 1), c.atCorner);
                EXPECT_EQ(kept.pixel(15, 10), c.atMiddle);
                // Saved, it decodes to its pixels.
                const auto file = test::scratchDir() / "KEPT.PNG";
                ASSERT_EQ(kept.save(file), 0);
                const QImage decoded(QString::fromStdString(file.string()));
                ASSERT_EQ(decoded.width(), size.w);
                EXPECT_EQ(
                    decoded.pixel(15, size.h - 1 - 10),
                    qRgb(int(c.atMiddle & 255), int((c.atMiddle >> 8) & 255), int((c.atMiddle >> 16) & 255)));
            }
}

TEST(Surface, TextAndMarkersDrawInTheCurrentColour) {
    DrawSurface s(120, 40);
    s.setRecording(true);
    s.setColour(platform::rgbColour(0, 0, 255));
    s.setTextStyle(14, true);
    s.text(5, 10, "KESTOVARN");
    s.marker(100, 20, MarkerKind::Plus, 9);
    EXPECT_GT(s.textWidthPixels("KESTOVARN"), s.textWidthPixels("K"));
    const auto& rec = s.recorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].text, "KESTOVARN");
    EXPECT_EQ(s.pixel(100, 20), platform::rgbColour(0, 0, 255));
    EXPECT_EQ(s.pixel(100, 24), platform::rgbColour(0, 0, 255));
}

// A surface that keeps its drawing is drawn again at another size with
// every position spread over it: a pixel edge x goes to (x + 0.5) * w'/w -
// 0.5, so the centre of pixel 24 of 100 goes to 24.5 * 2 - 0.5 = 48.5 of
// 200, and the line of the last row (99 of 100) to 99.5 * 2 - 0.5 = 198.5.
// Texts take the smaller ratio and stay within the width they had spread;
// a picture drawn in from another surface comes with its own drawing, at
// its corner; nothing of a surface kept before its last clear comes back.
TEST(Surface, KeptDrawingIsDrawnAgainAtAnotherSize) {
    const Colour red = platform::rgbColour(255, 0, 0), blue = platform::rgbColour(0, 0, 255),
                 grey = platform::rgbColour(128, 128, 128), white = platform::rgbColour(255, 255, 255);
    DrawSurface s(100, 50, white);
    s.setKeepDrawing(true);
    s.setAntialiasing(false);
    s.setColour(blue);
    s.moveTo(0, 0);  // the whole first row, gone with the clear below
    s.lineTo(99, 0);
    s.clear(white);
    s.setColour(red);
    s.moveTo(24, 0);  // a column at pixel 24, rows 0 to 49
    s.lineTo(24, 49);
    s.setColour(blue);
    s.setTextStyle(20, true);
    s.text(50, 10, "TEXT");
    const double textWidth = s.textWidthPixels("TEXT");
    s.setRecording(true);

    DrawSurface wide = s.redrawnAt(200, 100);
    ASSERT_EQ(wide.width(), 200);
    ASSERT_EQ(wide.height(), 100);
    // The column: 24.5 * 2 - 0.5 = 48.5 from 0.5 to 98.5.
    const auto& drawn = wide.recorded();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, DrawnPrimitive::Polyline);
    EXPECT_DOUBLE_EQ(drawn[0].x[0], 48.5);
    EXPECT_DOUBLE_EQ(drawn[0].y[0], 0.5);
    EXPECT_DOUBLE_EQ(drawn[0].y.back(), 98.5);
    EXPECT_EQ(drawn[0].colour, red);
    // The text's anchor at 50.5 * 2 - 0.5 = 100.5, 10.5 * 2 - 0.5 = 20.5,
    // its line twice as wide at most.
    EXPECT_EQ(drawn[1].kind, DrawnPrimitive::Text);
    EXPECT_EQ(drawn[1].text, "TEXT");
    EXPECT_DOUBLE_EQ(drawn[1].x[0], 100.5);
    EXPECT_DOUBLE_EQ(drawn[1].y[0], 20.5);
    EXPECT_LE(drawn[1].x[2] - drawn[1].x[1], 2 * textWidth + 0.5);
    EXPECT_GT(drawn[1].x[2] - drawn[1].x[1], 1.5 * textWidth);
    // The first row drawn before the clear is not there.
    EXPECT_EQ(wide.pixel(150, 0), white);

    // Narrower only: the text takes the width's ratio, and fits.
    DrawSurface narrow = s.redrawnAt(50, 50);
    const auto& n = narrow.recorded();
    ASSERT_GE(n.size(), 2u);
    EXPECT_DOUBLE_EQ(n[0].x[0], 24.5 * 0.5 - 0.5);
    EXPECT_DOUBLE_EQ(n[0].y[0], 0.0);
    EXPECT_LE(n[1].x[2] - n[1].x[1], 0.5 * textWidth + 0.5);

    // A picture of 40 x 20 drawn at the top-left corner of a surface of 100
    // x 50 (rows 30 to 49), its drawing a grey row 5 of its own: at 200 x
    // 100 the row lies at (5 + 30 + 0.5) * 2 - 0.5 = 70.5 and its ground
    // covers columns 0 to 79 and rows 60 to 99.
    DrawSurface picture(40, 20, platform::rgbColour(0, 200, 0));
    picture.setKeepDrawing(true);
    picture.setAntialiasing(false);
    picture.setColour(grey);
    picture.moveTo(0, 5);
    picture.lineTo(39, 5);
    DrawSurface target(100, 50, white);
    target.setKeepDrawing(true);
    target.drawPicture(picture, "PICTURE");
    target.setRecording(true);
    DrawSurface doubled = target.redrawnAt(200, 100);
    const auto& d = doubled.recorded();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_DOUBLE_EQ(d[0].y[0], 70.5);
    EXPECT_DOUBLE_EQ(d[0].x[0], 0.5);
    EXPECT_DOUBLE_EQ(d[0].x.back(), 78.5);
    EXPECT_EQ(doubled.pixel(79, 60), platform::rgbColour(0, 200, 0));
    EXPECT_EQ(doubled.pixel(79, 99), platform::rgbColour(0, 200, 0));
    EXPECT_EQ(doubled.pixel(80, 60), white);
    EXPECT_EQ(doubled.pixel(79, 59), white);
}

// A symbol keeps its size and shape at another size and moves with its
// anchor by whole pixels; a laid-out part is drawn afresh by its own
// function on the surface of the new size, and again at the next size;
// what lies outside both is spread as before.
TEST(Surface, SymbolsKeepTheirSizeAndPartsAreLaidOutAfresh) {
    const Colour black = platform::rgbColour(0, 0, 0);
    DrawSurface s(100, 50);
    s.setKeepDrawing(true);
    s.setAntialiasing(false);
    s.setColour(black);
    // A square of 5 pixels (18 to 22 across, 8 to 12 up) around the anchor
    // (20, 10).
    s.beginSymbol(20.0, 10.0);
    const double x[4] = {18, 22, 22, 18}, y[4] = {8, 8, 12, 12};
    s.fillPolygon(x, y, 4);
    s.endSymbol();
    s.setRecording(true);
    // Three times as wide and twice as high: the anchor goes to 20 * 3 + 1
    // = 61 and 10 * 2 + 0.5 = 20.5, the square is moved by 41 and 11 (10.5
    // rounded) and no larger.
    DrawSurface wide = s.redrawnAt(300, 100);
    const auto& drawn = wide.recorded();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].kind, DrawnPrimitive::Polygon);
    const auto [x0, x1] = std::minmax_element(drawn[0].x.begin(), drawn[0].x.end());
    const auto [y0, y1] = std::minmax_element(drawn[0].y.begin(), drawn[0].y.end());
    EXPECT_DOUBLE_EQ(*x0, 18 + 41);
    EXPECT_DOUBLE_EQ(*x1 - *x0, 4.0);
    EXPECT_DOUBLE_EQ(*y0, 8 + 11);
    EXPECT_DOUBLE_EQ(*y1 - *y0, 4.0);

    // A part drawn after a line across the bottom row: its function draws a
    // line across the top row of whatever surface is current.
    DrawSurface t(100, 50);
    t.setKeepDrawing(true);
    t.setColour(black);
    t.moveTo(0, 0);
    t.lineTo(99, 0);
    const DrawSurface::PartMark mark = t.partMark();
    std::vector<std::pair<int, int>> laidOutAt;
    auto topRow = [&laidOutAt] {
        DrawSurface* now = platform::currentSurface();
        ASSERT_NE(now, nullptr);
        laidOutAt.push_back({now->width(), now->height()});
        now->setArea(0, 0, 1, 1);
        now->setUnits(-0.5, -0.5, now->width() - 0.5, now->height() - 0.5);
        now->moveTo(0, now->height() - 1);
        now->lineTo(now->width() - 1, now->height() - 1);
    };
    platform::setCurrentSurface(&t);
    topRow();
    t.layOutAfresh(mark, topRow);
    platform::setCurrentSurface(nullptr);
    laidOutAt.clear();
    DrawSurface* before = platform::currentSurface();
    t.setRecording(true);
    DrawSurface bigger = t.redrawnAt(200, 80);
    EXPECT_EQ(platform::currentSurface(), before);
    ASSERT_EQ(laidOutAt, (std::vector<std::pair<int, int>>{{200, 80}}));
    const auto& b = bigger.recorded();
    ASSERT_EQ(b.size(), 2u);
    // The bottom line spread: 99 * 2 + 0.5 = 198.5; the top one drawn afresh.
    EXPECT_DOUBLE_EQ(b[0].x.back(), 198.5);
    EXPECT_DOUBLE_EQ(b[1].y[0], 79.0);
    EXPECT_DOUBLE_EQ(b[1].x.back(), 199.0);
    // At the next size the part is laid out afresh again.
    DrawSurface smaller = bigger.redrawnAt(60, 30);
    ASSERT_EQ(laidOutAt, (std::vector<std::pair<int, int>>{{200, 80}, {60, 30}}));
    const auto& m = smaller.recorded();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_DOUBLE_EQ(m[1].y[0], 29.0);
}

// A surface shown again and again (an animation's frames loaded in turn)
// keeps only its last picture: drawn again, it shows that one.
TEST(Surface, AWholePictureLoadedHidesTheDrawingBefore) {
    const std::filesystem::path file = test::scratchDir() / "frame.png";
    DrawSurface frame(60, 30, platform::rgbColour(0, 0, 250));
    ASSERT_EQ(frame.save(file), 0);
    DrawSurface s(60, 30);
    s.setKeepDrawing(true);
    s.setColour(platform::rgbColour(255, 0, 0));
    s.moveTo(0, 0);
    s.lineTo(59, 29);
    ASSERT_EQ(s.load(file), 0);
    s.setRecording(true);
    DrawSurface again = s.redrawnAt(120, 60);
    EXPECT_TRUE(again.recorded().empty());  // no line: the picture only
    EXPECT_EQ(again.pixel(0, 0), platform::rgbColour(0, 0, 250));
    EXPECT_EQ(again.pixel(119, 59), platform::rgbColour(0, 0, 250));
    EXPECT_EQ(again.pixel(60, 30), platform::rgbColour(0, 0, 250));
}

TEST(Surface, CurrentSurfaceFollowsItsLifetime) {
    {
        DrawSurface s(10, 10);
        platform::setCurrentSurface(&s);
        EXPECT_EQ(platform::currentSurface(), &s);
    }
    EXPECT_EQ(platform::currentSurface(), nullptr);
}

}  // namespace
}  // namespace kest
