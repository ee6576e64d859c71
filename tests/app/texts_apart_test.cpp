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
        }
    }
}

// The same displays in one panel, at the point of the issue and at a second
// point whose levels lie close together.
TEST_F(TextsApart, SoundingsInOnePanel) {
    panelSize(1000, 700);
    type("SFHR 48");
    const char* lines[] = {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W",
                           "HODO LAT35.00N LON100.00W", "STUV LAT52.00N LON0.00W",   "TEPH LAT52.00N LON0.00W"};
    int n = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const auto boxes = drawn(1, line, "one_" + std::to_string(++n));
        EXPECT_GT(boxes.size(), 30u);
        const DrawSurface* s = app::panelSurface(1);
        const bool hodograph = std::string(line).rfind("HODO", 0) == 0;
        EXPECT_EQ(overlaps(hodograph ? panelAndLegend(boxes) : boxes, s->width(), s->height()), "");
    }
}

// A cross section with its frame, temperatures and winds: the labels under
// the columns, the pressure labels, the contour labels, the title lines and
// the wind symbols keep apart.
TEST_F(TextsApart, CrossSection) {
    panelSize(1000, 700);
    // The frame is drawn when the section is set up, and kept as the
    // background of every chart of the section.
    // The series of the frame's sets runs twice: each label is put down
    // twice in the same place, and counts once.
    std::vector<NamedBox> frame;
    for (const NamedBox& b : drawn(1, "XSCT 40.00 110.00 45.00 90.00", "section_frame")) {
        bool again = false;
        for (const NamedBox& o : frame)
            again = again || (o.name == b.name && o.x0 == b.x0 && o.y0 == b.y0 && o.x1 == b.x1 && o.y1 == b.y1);
        if (!again) frame.push_back(b);
    }
    EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    EXPECT_GT(frame.size(), 20u);
    for (const char* line : {"TEMP", "BARB WIND"}) {
        SCOPED_TRACE(line);
        auto boxes = drawn(1, line, std::string("section_") + line[0]);
        boxes.insert(boxes.end(), frame.begin(), frame.end());
        EXPECT_GT(boxes.size(), 10u);
        const DrawSurface* s = app::panelSurface(1);
        EXPECT_EQ(overlaps(boxes, s->width(), s->height()), "");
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

// A trajectory's hour and level labels at each arrowhead keep apart.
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
    }
}

}  // namespace
}  // namespace kest::test
