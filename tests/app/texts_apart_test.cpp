// Texts that would hide one another, found in the pictures by the boxes the
// drawing puts down: the texts of the window's own face (recorded on the
// panel's surface), the stroke texts and digits and the wind symbols of the
// drawing kernel (recorded by the graphics layer), and the legend markers.
// No two named boxes of a picture may meet, and each lies within its panel.
// With KEST_SCREENSHOT_WINDOW set to a folder, each picture is saved there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "graphics/text_boxes.h"
#include "platform/draw_surface_qt.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest::test {
namespace {

// A box in the pixels of a panel (y upward) with the name of what it holds:
// a text, "(wind)" for a wind symbol, "(marker)" for a legend marker.
struct NamedBox {
    std::string name;
    double x0, y0, x1, y1;
};

class TextsApart : public ::testing::Test {
  protected:
    void SetUp() override {
        installEveryShippedFile();
        ProgramStart s;
        s.displayAvailable = true;
        s.openFirst = {"SAMPLE.QAV"};
        ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    void TearDown() override {
        graphics::setTextBoxRecording(false);
        app::releasePanels();
        main.reset();
    }
    static void settle(const std::function<bool()>& done = [] { return false; }) {
        for (int i = 0; i < 30 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void type(const std::string& line) {
        loop.commandBarGo(line);
        settle();
    }
    void panelSize(int width, int height) {
        for (int i = 0; i < 5; ++i) {
            const QSize now = main->graphicsArea()->panel(1)->drawingSize();
            if (now == QSize(width, height)) break;
            main->resize(main->width() + width - now.width(), main->height() + height - now.height());
            settle([&] { return main->graphicsArea()->panel(1)->drawingSize() == QSize(width, height); });
        }
        ASSERT_EQ(main->graphicsArea()->panel(1)->drawingSize(), QSize(width, height));
    }
    // The main window given the size, as a forecaster drags it; returns when
    // the panels have followed.
    void windowSize(QSize size) {
        main->resize(size);
        settle([&] { return panelsFollowTheWindow(*main); });
        settle();
    }
    std::string rows() const { return main->messageRows()->text().toStdString(); }

    // Runs the line on the panel and gives the boxes of its picture.
    std::vector<NamedBox> drawn(int panel, const std::string& line, const std::string& name) {
        DrawSurface* s = app::panelSurface(panel);
        s->setRecording(true);
        s->clearRecorded();
        graphics::setTextBoxRecording(true);
        graphics::clearRecordedTextBoxes();
        type(line);
        // The kernel's boxes first: they are drawn before the index panel
        // of a sounding (its band labels, its winds).
        std::vector<NamedBox> out;
        for (const auto& b : graphics::recordedTextBoxes()) {
            // A wind symbol cut away at a frame but for its point on the
            // frame's edge shows nothing.
            if (b.text == "(wind)" && (b.x1 - b.x0 < 0.5 || b.y1 - b.y0 < 0.5)) continue;
            out.push_back({b.text.empty() ? "(blank)" : b.text, b.x0, b.y0, b.x1, b.y1});
        }
        for (const auto& p : s->recorded()) {
            if (p.kind == DrawnPrimitive::Marker && p.x.size() >= 3) {
                out.push_back({"(marker)", p.x[1], p.y[1], p.x[2], p.y[2]});
                continue;
            }
            if (p.kind != DrawnPrimitive::Text || p.x.size() < 3) continue;
            const std::string& t = p.text;
            const size_t first = t.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            const size_t last = t.find_last_not_of(' ');
            // The letters only: the blanks around them, the descent and the
            // room above the capitals show nothing.
            const double w = (p.x[2] - p.x[1]) / double(t.size());
            const double lh = p.y[2] - p.y[1];
            out.push_back({t.substr(first, last - first + 1), p.x[1] + w * double(first), p.y[0] - 0.03 * lh,
                           p.x[1] + w * double(last + 1), p.y[0] + 0.66 * lh});
        }
        graphics::setTextBoxRecording(false);
        s->setRecording(false);
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            platform::surfaceImage(*s).save(QString::fromLocal8Bit(dir) + "/texts_" + QString::fromStdString(name) +
                                            ".png");
        return out;
    }

    MainLoop loop;
    std::unique_ptr<platform::MainWindow> main;
};

// The pairs of boxes that meet (wind symbols among themselves aside: they
// stand at their own points), and the boxes that leave the panel.
std::string overlaps(const std::vector<NamedBox>& boxes, int width, int height) {
    std::string out;
    auto text = [](const NamedBox& b) {
        return "\"" + b.name + "\" (" + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) + ")-(" +
               std::to_string(int(b.x1)) + "," + std::to_string(int(b.y1)) + ")";
    };
    for (size_t a = 0; a < boxes.size(); ++a) {
        const NamedBox& b = boxes[a];
        if (b.x0 < -0.5 || b.y0 < -0.5 || b.x1 > width - 0.5 || b.y1 > height - 0.5)
            out += text(b) + " leaves the panel; ";
        for (size_t k = a + 1; k < boxes.size(); ++k) {
            const NamedBox& o = boxes[k];
            if (b.name == "(wind)" && o.name == "(wind)") continue;
            if (b.name.rfind("(diagram)", 0) == 0 && o.name.rfind("(diagram)", 0) == 0) continue;
            if (b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
            out += text(b) + " on " + text(o) + "; ";
        }
    }
    return out;
}

// The hodograph's index panel and legend markers (from its first line on),
// first, then the diagram's boxes, which stand where the winds put them (the
// plotted storm motions and the band labels of the trace): only pairs with
// a box of the panel are checked.
std::vector<NamedBox> panelAndLegend(const std::vector<NamedBox>& boxes) {
    std::vector<NamedBox> panel, diagram;
    bool inPanel = false;
    for (const NamedBox& b : boxes) {
        inPanel = inPanel || b.name.rfind("MODEL DATA", 0) == 0;
        (inPanel ? panel : diagram).push_back(b);
    }
    for (NamedBox& b : diagram) b.name = "(diagram) " + b.name;
    panel.insert(panel.end(), diagram.begin(), diagram.end());
    return panel;
}

// The hodograph's band labels (SFC ... 12KM) against every other box of its
// picture (the ring labels, the markers, one another) and the frame.
std::string bandLabelsApart(const std::vector<NamedBox>& boxes, double frameRight, double frameTop,
                            double margin) {
    std::string out;
    for (const NamedBox& b : boxes) {
        if (b.name != "SFC" && b.name != "3KM" && b.name != "6KM" && b.name != "9KM" && b.name != "12KM") continue;
        if (b.x0 < margin - 0.5 || b.y0 < margin - 0.5 || b.x1 > frameRight + 0.5 || b.y1 > frameTop + 0.5)
            out += "\"" + b.name + "\" leaves the frame; ";
        for (const NamedBox& o : boxes) {
            if (&o == &b || o.name == "(wind)") continue;
            if (b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
            out += "\"" + b.name + "\" on \"" + o.name + "\"; ";
        }
    }
    return out;
}

// Four panels of the soundings at one point: the level markers, the wind
// column, the index panel and the hodograph's legend keep apart.
TEST_F(TextsApart, SoundingsInFourPanels) {
    const char* lines[] = {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W",
                           "HODO LAT35.00N LON100.00W"};
    for (const QSize size : {QSize(1000, 700), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        type("1PNL");
        panelSize(size.width(), size.height());
        type("SFHR 48");
        type("4PNL");
        ASSERT_EQ(main->graphicsArea()->panelCount(), 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(lines[k]);
            type("WIN" + std::to_string(k + 1));
            const auto boxes = drawn(k + 1, lines[k],
                                     "quarter_" + std::string(lines[k]).substr(0, 4) + std::to_string(size.width()));
            EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
            EXPECT_GT(boxes.size(), 30u);
            const DrawSurface* s = app::panelSurface(k + 1);
            EXPECT_EQ(overlaps(k == 3 ? panelAndLegend(boxes) : boxes, s->width(), s->height()), "");
            // The frame: 10 pixels in from a panel no higher than 580.
            const double margin = s->height() - 10 > 530 ? 50.0 : 10.0;
            if (k == 3) {
                EXPECT_EQ(bandLabelsApart(boxes, s->height() - 2 * margin, s->height() - margin, margin), "");
            }
        }
    }
}

// The four panels of a window of 1000 by 700: each index panel shows its
// last line (STP) within its panel.
TEST_F(TextsApart, IndexPanelsOfFourPanelsInASmallWindow) {
    main->resize(1000, 700);
    settle();
    type("SFHR 48");
    type("4PNL");
    const char* lines[] = {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W",
                           "HODO LAT35.00N LON100.00W"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(lines[k]);
        type("WIN" + std::to_string(k + 1));
        const auto boxes = drawn(k + 1, lines[k], "small_" + std::string(lines[k]).substr(0, 4));
        const DrawSurface* s = app::panelSurface(k + 1);
        bool last = false;
        for (const NamedBox& b : boxes) last = last || b.name.rfind("STP:", 0) == 0;
        EXPECT_TRUE(last) << s->width() << "x" << s->height();
        // The texts keep apart and within the panel (the barbs of the wind
        // column are not this test's).
        std::vector<NamedBox> texts;
        for (const NamedBox& b : k == 3 ? panelAndLegend(boxes) : boxes)
            if (b.name != "(wind)") texts.push_back(b);
        EXPECT_EQ(overlaps(texts, s->width(), s->height()), "");
    }
}

// The wind column of a tephigram in the third of four panels of a window of
// 1000 by 700 stands within its frame's height: a level whose row lies
// above the frame's top (100 hPa here) has no symbol floating over it.
TEST_F(TextsApart, TephigramWindsStayWithinTheFrameInFourPanels) {
    main->resize(1000, 700);
    settle();
    type("SFHR 48");
    type("4PNL");
    type("WIN3");
    const auto boxes = drawn(3, "TEPH LAT35.00N LON100.00W", "teph_winds");
    const DrawSurface* s = app::panelSurface(3);
    const double margin = s->height() - 10 > 530 ? 50.0 : 10.0;
    // In a panel this low the frame keeps 50 pixels from the top too.
    const double frameTop = s->height() - 50.0;
    int winds = 0;
    std::string above;
    for (const NamedBox& b : boxes) {
        if (b.name != "(wind)") continue;
        ++winds;
        if (b.y0 > frameTop + 0.5)
            above += "(" + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) + ") ";
    }
    EXPECT_GT(winds, 5);
    EXPECT_EQ(above, "") << "wind symbols wholly above the frame's top at " << frameTop << " (margin " << margin << ")";
}

// The same displays in one panel, at the point of the issue and at a second
// point whose levels lie close together.
TEST_F(TextsApart, SoundingsInOnePanel) {
    type("SFHR 48");
    const char* lines[] = {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W",
                           "HODO LAT35.00N LON100.00W", "STUV LAT52.00N LON0.00W",   "TEPH LAT52.00N LON0.00W",
                           "SKEW LAT52.00N LON0.00W"};
    // The second size is the panel of the window of 1280 by 800.
    for (const QSize size : {QSize(1000, 700), QSize(1262, 610)}) {
        SCOPED_TRACE(size.width());
        panelSize(size.width(), size.height());
        int n = 0;
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            const auto boxes = drawn(1, line, "one_" + std::to_string(size.width()) + "_" + std::to_string(++n));
            EXPECT_GT(boxes.size(), 30u);
            const DrawSurface* s = app::panelSurface(1);
            const bool hodograph = std::string(line).rfind("HODO", 0) == 0;
            EXPECT_EQ(overlaps(hodograph ? panelAndLegend(boxes) : boxes, s->width(), s->height()), "");
            if (hodograph) {
                EXPECT_EQ(bandLabelsApart(boxes, s->height() - 100.0, s->height() - 50.0, 50.0), "");
            }
        }
    }
}

// Whether the line from (x0, y0) to (x1, y1) passes through the box.
bool crosses(const NamedBox& b, double x0, double y0, double x1, double y1) {
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {x0 - x1, x1 - x0, y0 - y1, y1 - y0};
    const double q[4] = {x0 - b.x0, b.x1 - x0, y0 - b.y0, b.y1 - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

// The level markers ("--MULCL" ...) among the boxes, by name.
std::vector<NamedBox> levelMarkers(const std::vector<NamedBox>& boxes) {
    std::vector<NamedBox> out;
    for (const NamedBox& b : boxes)
        if (b.name.size() > 2 && b.name.rfind("--", 0) == 0 && std::isupper(static_cast<unsigned char>(b.name[2])))
            out.push_back(b);
    return out;
}

// The markers that a trace (temperature, dew point, virtual temperature,
// wet bulb, the parcel's curve) runs through.
std::string markersOnTraces(const std::vector<NamedBox>& markers, const std::vector<DrawnPrimitive>& drawn) {
    const auto& colours = settingsState().settingsStore.soundingDisplaySettings.ElementColours;
    std::string out;
    for (const DrawnPrimitive& p : drawn) {
        if (p.kind != DrawnPrimitive::Polyline) continue;
        bool trace = false;
        for (size_t k = 5; k <= 9; ++k) trace = trace || p.colour == Colour(settings::packRgb(colours[k]));
        if (!trace) continue;
        for (const NamedBox& m : markers)
            for (size_t i = 1; i < p.x.size(); ++i)
                if (crosses(m, p.x[i - 1], p.y[i - 1], p.x[i], p.y[i])) {
                    out += m.name + " on a trace at (" + std::to_string(int(p.x[i])) + "," +
                           std::to_string(int(p.y[i])) + "); ";
                    break;
                }
    }
    return out;
}

// The pressure (hPa) that a pixel row of a tephigram shows at the column x,
// read off the drawn isobars (200 to 1000 hPa, in the pressure lines'
// colour), in ln p between the two around it: the rows of each at x are
// interpolated along its line. Also the hPa of ln p per pixel there.
struct IsobarReading {
    double pressure = 0.0, lnPerPixel = 0.0;
};
IsobarReading pressureOnIsobars(const std::vector<DrawnPrimitive>& drawn, double x, double row) {
    const Colour colour(settings::packRgb(settingsState().settingsStore.soundingDisplaySettings.ElementColours[0]));
    std::vector<double> rows;
    for (const DrawnPrimitive& p : drawn) {
        if (p.kind != DrawnPrimitive::Polyline || p.colour != colour) continue;
        // The line's right end stands on the diagram's edge.
        const double at = std::min(x, p.x.back());
        for (size_t i = 1; i < p.x.size(); ++i)
            if ((p.x[i - 1] - at) * (p.x[i] - at) <= 0.0 && p.x[i] != p.x[i - 1]) {
                rows.push_back(p.y[i - 1] + (at - p.x[i - 1]) / (p.x[i] - p.x[i - 1]) * (p.y[i] - p.y[i - 1]));
                break;
            }
    }
    IsobarReading r;
    if (rows.size() != 9) return r;  // 200, 300, ..., 1000 hPa, top down
    r.lnPerPixel = (std::log(1000.0) - std::log(200.0)) / (rows[0] - rows[8]);
    // The two isobars around the row (beyond the outer ones, the outer pair).
    size_t k = 0;
    while (k + 2 < rows.size() && row < rows[k + 1]) ++k;
    const double lo = std::log(200.0 + 100.0 * double(k)), hi = std::log(300.0 + 100.0 * double(k));
    r.pressure = std::exp(lo + (row - rows[k]) / (rows[k + 1] - rows[k]) * (hi - lo));
    return r;
}

// The level markers of the Skew-T and the tephigram at one point: each at
// its pressure, within its frame, clear of the traces. The pressures are
// read off the Skew-T's axis by its own formula (row = b - (b - t)
// (2.958501 - 0.42528307 ln p), b 20 pixels above the frame's bottom, t at
// 0.97994 of its top, a frame of 50-pixel margins) and off the tephigram's
// drawn isobars where they meet the frame's right edge: one panel, and the
// third of four panels at two window sizes. A marker whose level lies too
// near another's for both to read apart on their rows may stand a line off.
TEST_F(TextsApart, LevelMarkersAtTheirPressures) {
    const std::string point = " LAT35.00N LON100.00W";
    panelSize(1000, 700);
    type("SFHR 48");
    const auto skewBoxes = drawn(1, "SKEW" + point, "markers_skew");
    const auto skew = levelMarkers(skewBoxes);
    EXPECT_EQ(markersOnTraces(skew, app::panelSurface(1)->recorded()), "");
    // Every isotherm from 50 to -30 deg C meets the bottom of this frame and
    // keeps its label, the warmest beside the winds too.
    for (int t = 50; t >= -30; t -= 10)
        EXPECT_EQ(std::count_if(skewBoxes.begin(), skewBoxes.end(),
                                [&](const NamedBox& b) { return b.name == std::to_string(t); }),
                  1)
            << t;
    const double bottom = 50.0 + 20.0, top = 650.0 - 0.02006018 * 650.0;
    auto skewPressure = [&](double row) {
        return std::exp((2.958501 - (bottom - row) / (bottom - top)) / 0.42528307);
    };
    ASSERT_GE(skew.size(), 3u);
    for (const QSize size : {QSize(0, 0), QSize(1000, 700), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        int panel = 1;
        if (size.width() > 0) {
            type("1PNL");
            panelSize(size.width(), size.height());
            type("4PNL");
            type("WIN3");
            panel = 3;
        }
        DrawSurface* s = app::panelSurface(panel);
        const auto teph = levelMarkers(drawn(panel, "TEPH" + point, "markers_teph" + std::to_string(size.width())));
        const std::vector<DrawnPrimitive> pictured = s->recorded();
        EXPECT_EQ(markersOnTraces(teph, pictured), "");
        // The frame: 50 pixels in from the panel's left, bottom and top, as
        // wide as it is high.
        const double frameTop = s->height() - 50.0, frameRight = frameTop - 50.0;
        int compared = 0;
        for (const NamedBox& m : teph) {
            SCOPED_TRACE(m.name);
            EXPECT_GE(m.x0, 50.0);
            EXPECT_LE(m.x1, frameRight);
            EXPECT_GE(m.y0, 50.0);
            EXPECT_LE(m.y1, frameTop);
            for (const NamedBox& k : skew) {
                if (k.name != m.name) continue;
                // The baselines: a marker stands on its level's row, moved
                // by a few pixels at most where another label stands there.
                const double skewRow = k.y0 + 0.03 * (k.y1 - k.y0) / 0.69;
                const double tephRow = m.y0 + 0.03 * (m.y1 - m.y0) / 0.69;
                // The diagram's right edge, where the markers read their
                // rows, lies 50 pixels right of the frame's (cut away there).
                const IsobarReading r = pressureOnIsobars(pictured, frameRight + 50.0, tephRow);
                ASSERT_GT(r.pressure, 0.0);
                double allowed = 5.0 * r.lnPerPixel + 5.0 * std::log(1050.0 / 100.0) / (top - bottom);
                // Where another marker's level lies within a line and a
                // quarter of its own, both cannot stand on their rows and
                // still read apart: one moves up or down by a line.
                const double line = (m.y1 - m.y0) / 0.69;
                for (const NamedBox& o : skew) {
                    if (o.name == m.name) continue;
                    const double oRow = o.y0 + 0.03 * (o.y1 - o.y0) / 0.69;
                    if (std::abs(std::log(skewPressure(oRow)) - std::log(skewPressure(skewRow))) <
                        1.25 * line * r.lnPerPixel) {
                        allowed += line * r.lnPerPixel;
                        break;
                    }
                }
                EXPECT_NEAR(std::log(r.pressure), std::log(skewPressure(skewRow)), allowed)
                    << r.pressure << " hPa on the tephigram, " << skewPressure(skewRow) << " on the Skew-T";
                ++compared;
            }
        }
        EXPECT_GE(compared, 3);
    }
}

// A cross section with its frame, temperatures and winds: the labels under
// the columns, the pressure labels, the contour labels, the title lines and
// the wind symbols keep apart, and no line of the frame runs through a
// label beside the levels; at three panel sizes (the second that of the
// window of 1280 by 800).
TEST_F(TextsApart, CrossSection) {
    for (const QSize size : {QSize(1000, 700), QSize(1262, 610), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        panelSize(size.width(), size.height());
        // The frame is drawn when the section is set up, and kept as the
        // background of every chart of the section.
        // The series of the frame's sets runs twice: each label is put down
        // twice in the same place, and counts once.
        std::vector<NamedBox> frame;
        const auto boxes = drawn(1, "XSCT 40.00 110.00 45.00 90.00", "section_frame" + std::to_string(size.width()));
        const std::vector<DrawnPrimitive> lines = app::panelSurface(1)->recorded();
        for (const NamedBox& b : boxes) {
            bool again = false;
            for (const NamedBox& o : frame)
                again = again || (o.name == b.name && o.x0 == b.x0 && o.y0 == b.y0 && o.x1 == b.x1 && o.y1 == b.y1);
            if (!again) frame.push_back(b);
        }
        EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
        EXPECT_GT(frame.size(), 20u);
        // The numbers beside the levels (from 1000 hPa, the frame's bottom,
        // up) end left of the frame's left edge, where the level lines
        // begin (the lines are drawn cut at the frame): the leftmost upright
        // line of the frame, one that runs through most of its height.
        double bottom = 1.0e9, left = 1.0e9;
        for (const NamedBox& b : frame)
            if (b.name == "1000") bottom = 0.5 * (b.y0 + b.y1) - 1.0;
        ASSERT_LT(bottom, 1.0e9);
        for (const DrawnPrimitive& p : lines) {
            if (p.kind != DrawnPrimitive::Polyline || p.x.empty()) continue;
            const auto [x0, x1] = std::minmax_element(p.x.begin(), p.x.end());
            const auto [y0, y1] = std::minmax_element(p.y.begin(), p.y.end());
            if (*x1 - *x0 < 2.0 && *y1 - *y0 > 0.5 * size.height()) left = std::min(left, *x0);
        }
        ASSERT_LT(left, 1.0e9);
        std::string struck;
        for (const NamedBox& b : frame)
            if (b.name.find_first_not_of("0123456789") == std::string::npos && 0.5 * (b.y0 + b.y1) >= bottom &&
                b.x1 > left)
                struck += "\"" + b.name + "\" (" + std::to_string(int(b.x0)) + "-" + std::to_string(int(b.x1)) +
                          ") reaches the frame's edge at " + std::to_string(int(left)) + "; ";
        EXPECT_EQ(struck, "");
        for (const char* line : {"TEMP", "BARB WIND"}) {
            SCOPED_TRACE(line);
            auto all = drawn(1, line, std::string("section_") + line[0] + std::to_string(size.width()));
            all.insert(all.end(), frame.begin(), frame.end());
            EXPECT_GT(all.size(), 10u);
            const DrawSurface* s = app::panelSurface(1);
            EXPECT_EQ(overlaps(all, s->width(), s->height()), "");
        }
    }
}

// The numbers of a section frame's lines (the longitudes of a cross
// section's upright lines, "-108" "-104" "-100" on a section from 110 W to
// 90 W; the hours of a time section's, "10" "20" "30") stand apart by a
// character's cell at least where they share a row: not run together into
// one "-108-104-100" or "102030". At the panel of the window of 1280 by 800
// and at other sizes.
TEST_F(TextsApart, SectionFrameNumbersStandApart) {
    for (const char* line : {"XSCT 40.00 110.00 45.00 90.00", "TSCT 40.00 100.00"})
    for (const QSize size : {QSize(1262, 610), QSize(1000, 700), QSize(1022, 620), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(line);
        panelSize(size.width(), size.height());
        const auto boxes = drawn(1, line, std::string("frame_numbers") + line[0] + std::to_string(size.width()));
        std::vector<NamedBox> numbers;
        for (const NamedBox& b : boxes)
            if (!b.name.empty() && b.name.find_first_not_of("-0123456789") == std::string::npos) numbers.push_back(b);
        ASSERT_GT(numbers.size(), 8u);
        std::string close;
        for (size_t a = 0; a < numbers.size(); ++a)
            for (size_t k = a + 1; k < numbers.size(); ++k) {
                const NamedBox& b = numbers[a];
                const NamedBox& o = numbers[k];
                if (b.y1 <= o.y0 || o.y1 <= b.y0) continue;  // rows of their own
                if (b.name == o.name && b.x0 == o.x0) continue;  // the same label put down twice
                const double charWidth = std::min((b.x1 - b.x0) / double(b.name.size()),
                                                  (o.x1 - o.x0) / double(o.name.size()));
                const double gap = std::max(o.x0 - b.x1, b.x0 - o.x1);
                if (gap < charWidth)
                    close += "\"" + b.name + "\" and \"" + o.name + "\" " + std::to_string(gap) + " px apart; ";
            }
        EXPECT_EQ(close, "");
    }
}

// A time section's frame: the hour labels under the columns keep apart, as
// do the pressure labels beside them; in one panel and in the first of four.
TEST_F(TextsApart, TimeSection) {
    for (const QSize size : {QSize(1000, 700), QSize(800, 560), QSize(0, 0)}) {
        SCOPED_TRACE(size.width());
        if (size.width() > 0) {
            panelSize(size.width(), size.height());
        } else {
            panelSize(1000, 700);
            type("4PNL");
            type("WIN1");
        }
        const auto boxes = drawn(1, "TSCT 40.00 100.00", "time_section" + std::to_string(size.width()));
        EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
        std::vector<NamedBox> numbers;
        for (const NamedBox& b : boxes) {
            if (b.name.find_first_not_of("-0123456789") != std::string::npos) continue;
            bool again = false;
            for (const NamedBox& o : numbers)
                again = again || (o.name == b.name && o.x0 == b.x0 && o.y0 == b.y0 && o.x1 == b.x1 && o.y1 == b.y1);
            if (!again) numbers.push_back(b);
        }
        EXPECT_GT(numbers.size(), 8u);
        const DrawSurface* s = app::panelSurface(1);
        EXPECT_EQ(overlaps(numbers, s->width(), s->height()), "");
    }
}

// The winds of a section's edge columns show whole: the barbs of the 30 N
// column of a section from 30 N to 50 N along 100 W point west, out of the
// frame, at 200, 300, 500 and 700 hPa; they are moved in, never lost. A
// symbol cut away at the frame would keep a box of no width or no height on
// the frame's edge.
TEST_F(TextsApart, SectionWindsOfTheEdgeColumnsShowWhole) {
    panelSize(1000, 700);
    type("ALVL");
    type("XSCT 30 100 50 100");
    EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    graphics::setTextBoxRecording(true);
    graphics::clearRecordedTextBoxes();
    type("BARB WIND");
    std::vector<NamedBox> winds;
    for (const auto& b : graphics::recordedTextBoxes())
        if (b.text == "(wind)") winds.push_back({b.text, b.x0, b.y0, b.x1, b.y1});
    graphics::setTextBoxRecording(false);
    // Five places (30, 35, 40, 45 and 50 N) at most of the section's levels.
    EXPECT_GE(winds.size(), 20u);
    std::string cut;
    for (const NamedBox& w : winds)
        if (w.x1 - w.x0 < 0.5 || w.y1 - w.y0 < 0.5)
            cut += "(" + std::to_string(int(w.x0)) + "," + std::to_string(int(w.y0)) + ")-(" +
                   std::to_string(int(w.x1)) + "," + std::to_string(int(w.y1)) + ") ";
    EXPECT_EQ(cut, "") << "wind symbols cut away at the frame";
}

// A trajectory's hour and level labels at each arrowhead keep apart, and
// on the path forward from 40 N the hour labels follow one another as the
// hours do (24 and 48 interleaved): along the line from the first hour's
// label to the last one's, each stands further on than the one before.
// (The backward path from 35 N crowds its last arrowheads into one spot.)
TEST_F(TextsApart, Trajectory) {
    panelSize(1000, 700);
    type("HGHT 500");
    for (const char* line : {"TRAJ LAT40.00N LON100.00W", "TRAJ LAT35.00N LON100.00W BKW"}) {
        SCOPED_TRACE(line);
        const auto boxes = drawn(1, line, std::string("trajectory_") + (line[8] == '4' ? "40" : "35"));
        std::vector<NamedBox> labels;
        for (const auto& b : boxes)
            if (b.name == "500" || (b.name.find_first_not_of("0123456789") == std::string::npos && b.name.size() <= 2))
                labels.push_back(b);
        EXPECT_GT(labels.size(), 6u);
        const DrawSurface* s = app::panelSurface(1);
        EXPECT_EQ(overlaps(labels, s->width(), s->height()), "");

        if (std::string(line).find("BKW") != std::string::npos) continue;
        std::vector<std::pair<int, std::pair<double, double>>> hours;
        for (const NamedBox& b : labels)
            if (b.name != "500") hours.push_back({std::stoi(b.name), {0.5 * (b.x0 + b.x1), 0.5 * (b.y0 + b.y1)}});
        std::sort(hours.begin(), hours.end());
        ASSERT_GE(hours.size(), 4u);
        const auto [x0, y0] = hours.front().second;
        const double dx = hours.back().second.first - x0, dy = hours.back().second.second - y0;
        std::string order;
        double before = -1.0e9;
        for (const auto& [hour, at] : hours) {
            const double along = (at.first - x0) * dx + (at.second - y0) * dy;
            if (along <= before) order += std::to_string(hour) + " stands before the hour ahead of it; ";
            before = along;
        }
        EXPECT_EQ(order, "");
    }
}

// The numbers of a colour key (a value with its decimals: "-32.00").
std::vector<NamedBox> keyLabels(const std::vector<NamedBox>& boxes) {
    std::vector<NamedBox> out;
    for (const NamedBox& b : boxes)
        if (b.name.find('.') != std::string::npos && b.name.find_first_not_of("-.0123456789") == std::string::npos)
            out.push_back(b);
    return out;
}

// The temperature fill of the Products menu (the shipped macro T8FC) over a
// map whose lowest parallel (20 N) lies along the bottom edge, where the
// colour key stands: the key's numbers and the degree labels of the map's
// net keep apart, at the panel of the window of 1280 by 800 and smaller
// ones; and over the whole globe.
TEST_F(TextsApart, ColourKeyKeepsClearOfTheMapLabels) {
    for (const char* area : {"AREA 40.00 100.00 40.00", "AREA 0 0 0"})
    for (const QSize size : {QSize(1262, 610), QSize(1000, 700), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(area);
        panelSize(size.width(), size.height());
        type(area);
        const auto boxes = drawn(1, "T8FC.", std::string("key_") + area[5] + std::to_string(size.width()));
        EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
        std::vector<NamedBox> both = keyLabels(boxes);
        EXPECT_GE(both.size(), 4u);
        int net = 0;
        for (const NamedBox& b : boxes)
            if (b.name == "(net label)") {
                both.push_back(b);
                ++net;
            }
        EXPECT_GT(net, 6);
        const DrawSurface* s = app::panelSurface(1);
        std::string meet;
        for (size_t a = 0; a < both.size(); ++a)
            for (size_t k = a + 1; k < both.size(); ++k) {
                const NamedBox& b = both[a];
                const NamedBox& o = both[k];
                if (b.name == o.name) continue;  // two of a kind stand apart by their own rules
                if (b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
                meet += "\"" + b.name + "\" (" + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) +
                        ") on \"" + o.name + "\" (" + std::to_string(int(o.x0)) + "," + std::to_string(int(o.y0)) +
                        "); ";
            }
        EXPECT_EQ(meet, "") << s->width() << "x" << s->height();
    }
}

// The end values of the colour key stand whole inside a small panel (that
// of the window of 800 by 560): no stroke of "-32.00" is cut at the left
// edge. In the picture, the two outer columns of pixels along the key's
// numbers hold no dark ink, and each number's box keeps a pixel from the
// edges.
TEST_F(TextsApart, ColourKeyEndValuesStandWhole) {
    for (const QSize size : {QSize(800, 560), QSize(1262, 610)}) {
        SCOPED_TRACE(size.width());
        panelSize(size.width(), size.height());
        type("AREA 40.00 100.00 40.00");
        const auto labels = keyLabels(drawn(1, "T8FC.", "key_ends" + std::to_string(size.width())));
        ASSERT_GE(labels.size(), 2u);
        DrawSurface* s = app::panelSurface(1);
        const QImage picture = platform::surfaceImage(*s);
        ASSERT_EQ(picture.width(), s->width());
        double low = 1.0e9, high = -1.0e9;
        for (const NamedBox& b : labels) {
            EXPECT_GE(b.x0, 1.0) << b.name;
            EXPECT_LE(b.x1, s->width() - 2.0) << b.name;
            low = std::min(low, b.y0);
            high = std::max(high, b.y1);
        }
        std::string cut;
        for (int column : {0, 1, picture.width() - 2, picture.width() - 1})
            for (int row = std::max(0, s->height() - 1 - int(high) - 1);
                 row <= std::min(picture.height() - 1, s->height() - 1 - int(low) + 1); ++row) {
                const QColor c = picture.pixelColor(column, row);
                if (std::max({c.red(), c.green(), c.blue()}) < 60)
                    cut += "(" + std::to_string(column) + "," + std::to_string(row) + ") ";
            }
        EXPECT_EQ(cut, "") << "ink of the key's numbers at the panel's edge";
    }
}

// Each level marker reads apart from every other text of its picture (the
// isotherm labels along the frame's bottom, the isobar labels, the other
// markers, the winds, the index panel): at least 2 pixels of blank between
// its letters and any other's. In the window sizes a forecaster used, at
// the sample's points (a station among them) and two of its hours; in one
// panel the parcel's level and its LCL are always marked, while in four
// small panels a marker that finds no such place is left out rather than
// piled on the others.
TEST_F(TextsApart, LevelMarkersReadApart) {
    const char* points[] = {"STIDKOUN",
                            "LAT25.00N LON80.00W",
                            "LAT35.00N LON100.00W",
                            "LAT45.00N LON110.00W",
                            "LAT30.00N LON90.00W",
                            "LAT40.00N LON75.00W"};
    auto near = [](const NamedBox& m, const NamedBox& o) {
        constexpr double gap = 2.0;
        return m.x0 - gap < o.x1 && o.x0 < m.x1 + gap && m.y0 - gap < o.y1 && o.y0 < m.y1 + gap;
    };
    struct Layout {
        QSize window;
        int panels;
    };
    for (const Layout layout : {Layout{{1262, 610}, 1}, Layout{{1000, 700}, 1}, Layout{{800, 560}, 1},
                                Layout{{1262, 610}, 4}}) {
        SCOPED_TRACE(std::to_string(layout.window.width()) + "x" + std::to_string(layout.window.height()) + " in " +
                     std::to_string(layout.panels));
        type(layout.panels == 1 ? "1PNL" : "4PNL");
        windowSize(layout.window);
        for (const char* hour : {"0", "48"}) {
            type(std::string("SFHR ") + hour);
            for (const char* point : points)
                for (const char* word : {"SKEW", "STUV", "TEPH"}) {
                    const std::string line = std::string(word) + " " + point;
                    SCOPED_TRACE(line + " at hour " + hour);
                    const int panel = layout.panels == 1 ? 1 : 1 + int(line[1] == 'T') + 2 * int(line[0] == 'T');
                    type("WIN" + std::to_string(panel));
                    const auto boxes = drawn(panel, line, "apart_" + std::string(word) + hour);
                    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
                    const auto markers = levelMarkers(boxes);
                    std::string meet;
                    for (const NamedBox& m : markers)
                        for (const NamedBox& o : boxes)
                            if (&o != &m && !(o.name == m.name && o.x0 == m.x0 && o.y0 == m.y0) && near(m, o))
                                meet += "\"" + m.name + "\" (" + std::to_string(int(m.x0)) + "," +
                                        std::to_string(int(m.y0)) + ") by \"" + o.name + "\" (" +
                                        std::to_string(int(o.x0)) + "," + std::to_string(int(o.y0)) + "); ";
                    EXPECT_EQ(meet, "");
                    if (layout.panels == 1) {
                        int shown = 0;
                        for (const NamedBox& m : markers) shown += m.name == "--MULPL" || m.name == "--MULCL";
                        EXPECT_EQ(shown, 2);
                    }
                }
        }
    }
}

}  // namespace
}  // namespace kest::test
