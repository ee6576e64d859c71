// The real main window with the real command processor and evaluator on the
// bundled sample, driven as a forecaster would: charts in the right place at
// any panel size and in four panels, zoom and pan redrawing the chart, failed
// requests and errors as the user sees them, and every toolbar button once.
// With KEST_SCREENSHOT_WINDOW set to a folder, the window is saved there at
// each step as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/main_loop.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/state.h"
#include "common/menu_dialogs_fake.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/state.h"
#include "platform/draw_surface_qt.h"
#include "platform/menu_dialogs.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class GuiSample : public ::testing::Test {
  protected:
    test::MenuDialogsFake menuDialogs;
    void SetUp() override {
        installEveryShippedFile();
        menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
            return std::optional<std::string>((scratchDir() / "SAMPLE.QAV").string());
        };
        ProgramStart s;
        s.displayAvailable = true;
        s.openFirst = {"SAMPLE.QAV"};
        ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    void TearDown() override {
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
    void press(int id) {
        QAction* a = main->commandAction(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        settle();
    }
    // Resizes the window so that its one panel draws width x height pixels.
    void panelSize(int width, int height) {
        for (int i = 0; i < 5; ++i) {
            const QSize now = main->graphicsArea()->panel(1)->drawingSize();
            if (now == QSize(width, height)) break;
            main->resize(main->width() + width - now.width(), main->height() + height - now.height());
            settle([&] { return main->graphicsArea()->panel(1)->drawingSize() == QSize(width, height); });
        }
        ASSERT_EQ(main->graphicsArea()->panel(1)->drawingSize(), QSize(width, height));
    }
    static QImage picture(int panel) { return platform::surfaceImage(*app::panelSurface(panel)).copy(); }
    static QImage mapBackground() {
        const DrawSurface* kept = app::workPicture("PLAN.BMP");
        if (!kept) return QImage();
        DrawSurface copy(kept->width(), kept->height());
        copy.drawPicture(*kept, "PLAN.BMP");
        return platform::surfaceImage(copy).copy();
    }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            main->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    std::string rows() const { return main->messageRows()->text().toStdString(); }
    std::string status() const { return main->statusField()->text().toStdString(); }

    MainLoop loop;
    std::unique_ptr<platform::MainWindow> main;
};

// The centres of the runs of rows in which at least `share` of the columns
// hold a pixel for which `hit` is true.
std::vector<double> lineRows(const QImage& img, const std::function<bool(int, int)>& hit, double share) {
    std::vector<double> centres;
    int first = -1;
    for (int y = 0; y <= img.height(); ++y) {
        int n = 0;
        if (y < img.height())
            for (int x = 0; x < img.width(); ++x) n += hit(x, y) ? 1 : 0;
        const bool line = y < img.height() && n >= share * img.width();
        if (line && first < 0) first = y;
        if (!line && first >= 0) {
            centres.push_back(0.5 * (first + y - 1));
            first = -1;
        }
    }
    return centres;
}

// The rows of the latitude net of the map alone (its exact colour, dotted:
// one pixel in twenty will do), and the rows of the contour lines of the
// chart over it (pixels the map does not have, over a third of the width;
// the label gaps leave the rest). Each contour row must lie within one
// pixel of a net row: "ALAT" contours every 30 degrees lie on the net's
// latitudes. Returns the number of contour rows found on the map.
int checkContoursOnTheNet(const QImage& map, const QImage& chart, const char* where) {
    EXPECT_EQ(map.size(), chart.size()) << where;
    if (map.size() != chart.size()) return 0;
    const QRgb net = QRgb(settingsState().colourTable.LatLonLineColour) | 0xFF000000u;
    const auto netRows = lineRows(
        map, [&](int x, int y) { return (map.pixel(x, y) | 0xFF000000u) == net; }, 0.05);
    const auto contourRows = lineRows(
        chart,
        [&](int x, int y) {
            // A line between two pixel rows shows in both, lighter.
            const QRgb c = chart.pixel(x, y);
            return c != map.pixel(x, y) && qGray(c) < 200;
        },
        0.33);
    if (netRows.size() < 5) {
        ADD_FAILURE() << where << ": no latitude net found";
        return 0;
    }
    // Only the rows of the map count: the label lines above it and the
    // panel's frame are no contours.
    int found = 0;
    for (double r : contourRows) {
        if (r < netRows.front() - 2.0 || r > netRows.back() + 2.0) continue;
        ++found;
        double best = 1e9;
        for (double n : netRows) best = std::min(best, std::fabs(n - r));
        EXPECT_LE(best, 1.0) << where << ": contour row " << r << " lies " << best << " px off the net";
    }
    return found;
}

TEST_F(GuiSample, LatitudeContoursLieOnTheMapsLatitudeLinesAtEverySize) {
    panelSize(1120, 800);
    type("ALAT SFC C030");
    // 60N, 30N, the equator, 30S and 60S at least.
    EXPECT_GE(checkContoursOnTheNet(mapBackground(), picture(1), "1120x800"), 5);
    screenshot("latitudes_1120x800");

    // A resize draws the chart again at the new size.
    panelSize(800, 600);
    EXPECT_EQ(app::panelSurface(1)->width(), 800);
    EXPECT_EQ(app::panelSurface(1)->height(), 600);
    EXPECT_GE(checkContoursOnTheNet(mapBackground(), picture(1), "800x600"), 5);
    screenshot("latitudes_800x600");

    // Panel 2 of four.
    type("4PNL");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    type("WIN2");
    type("ALAT SFC C030");
    EXPECT_EQ(mapBackground().size(), picture(2).size());
    EXPECT_GE(checkContoursOnTheNet(mapBackground(), picture(2), "panel 2 of four"), 5);
    screenshot("latitudes_panel2");
    type("1PNL");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// Pixels of the panel that its map background does not have: the chart.
long chartPixels(const QImage& panel, const QImage& map) {
    if (panel.size() != map.size()) return -1;
    long n = 0;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) n += panel.pixel(x, y) != map.pixel(x, y) ? 1 : 0;
    return n;
}

TEST_F(GuiSample, ZoomAndPanChangeTheMapAndDrawTheChartAgain) {
    panelSize(1120, 800);
    type("HGHT 500");
    const PlanArea start = mapsState().planArea;
    ASSERT_GE(start.BLOWUP, 50.0f);  // the whole globe: steps of 25 degrees
    QImage map = mapBackground();
    const long chart = chartPixels(picture(1), map);
    ASSERT_GT(chart, 2000);

    struct WindowStep {
        int id;
        float dlat, dlon, dsize;  // the change of the plan area, by hand
        const char* name;
    };
    const WindowStep steps[] = {
        {kZoomIn, 0.0f, 0.0f, -25.0f, "zoom_in"},
        {kZoomOut, 0.0f, 0.0f, 0.0f, "zoom_out"},   // back to the whole globe
        {kPanWest, 0.0f, 25.0f, 0.0f, "pan_west"},  // west-positive longitudes
    };
    for (const WindowStep& s : steps) {
        const QImage before = map;
        press(s.id);
        const PlanArea& a = mapsState().planArea;
        // The macro writes one decimal.
        EXPECT_NEAR(a.FLAT, start.FLAT + s.dlat, 0.051) << s.name;
        EXPECT_NEAR(std::remainder(a.FLON - (start.FLON + s.dlon), 360.0f), 0.0f, 0.051) << s.name;
        EXPECT_NEAR(a.BLOWUP, start.BLOWUP + s.dsize, 0.051) << s.name;
        map = mapBackground();
        if (s.id != kZoomOut) {
            EXPECT_TRUE(map != before) << s.name << ": the map did not change";
        }
        // The heights are drawn over the new map.
        EXPECT_GT(chartPixels(picture(1), map), chart / 3) << s.name;
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << s.name << ": " << rows();
        EXPECT_EQ(rows().find("DECLINED"), std::string::npos) << s.name << ": " << rows();
        screenshot(s.name);
    }
}

TEST_F(GuiSample, AFailedRequestLeavesTheLevelAndHourAsTheyWere) {
    type("HGHT 500");
    const std::string shown = status();
    ASSERT_NE(shown.find("LEVEL= 500"), std::string::npos) << shown;
    type("HGHT 555");  // no such level in the sample
    EXPECT_NE(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(status(), shown);
    type("TEMP 850 F999");  // no such hour
    EXPECT_EQ(status(), shown);
    type("HGHT 500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(status(), shown);
    screenshot("failed_request");
}

// The hour and level buttons step what the next chart shows, through the
// real words: the sample holds hours 0, 24, ... and levels 1000, 925, 850,
// 700, 500, 300, ...
TEST_F(GuiSample, HourAndLevelButtonsStepTheNextChart) {
    type("HGHT 500");
    ASSERT_NE(status().find("FHR=  0"), std::string::npos) << status();
    press(kHourForward);
    type("HGHT");
    EXPECT_NE(status().find("FHR= 24"), std::string::npos) << status();
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    press(kHourBack);
    type("HGHT");
    EXPECT_NE(status().find("FHR=  0"), std::string::npos) << status();
    press(kLevelUp);
    type("HGHT");
    EXPECT_EQ(status().find("LEVEL= 500"), std::string::npos) << status();
    press(kLevelDown);
    type("HGHT");
    EXPECT_NE(status().find("LEVEL= 500"), std::string::npos) << status();
}

TEST_F(GuiSample, ErrorsStayOnTheMessageRowsUntilTheNextCommand) {
    type("HGHT 500 C001");  // far too many lines
    EXPECT_NE(rows().find("CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR"), std::string::npos) << rows();
    EXPECT_NE(rows().find("INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT"), std::string::npos) << rows();
    screenshot("spec_error");
    type("NONE.");
    EXPECT_NE(rows().find("MACRO FILE MACROS\\NONE.CMD NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(rows().find("SPEC ERROR"), std::string::npos) << rows();  // the next command cleared it
    type("HGHT 500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// A set typed in the command bar that fails says why on the message rows:
// an operator written after its operand, and one with no operand at all.
TEST_F(GuiSample, AFailedSetSaysWhyOnTheMessageRows) {
    const std::pair<const char*, const char*> cases[] = {
        {"HGHT 500 SMTH", "SMTH AFTER ITS OPERAND: THE OPERATOR GOES FIRST (SMTH HGHT 500)"},
        {"HGHT 500 SMT9", "SMT9 AFTER ITS OPERAND: THE OPERATOR GOES FIRST (SMT9 HGHT 500)"},
        {"DUMP RVRT", "RVRT HAS NO OPERAND: THE FIELD IT WORKS ON GOES AFTER IT"},
    };
    for (const auto& [line, reason] : cases) {
        type(line);
        EXPECT_NE(rows().find(reason), std::string::npos) << line << "\n" << rows();
    }
    type("SMTH HGHT 500");
    EXPECT_EQ(rows().find("OPERAND"), std::string::npos) << rows();
}

TEST_F(GuiSample, RedisplayAfterAProductsEntryRunsTheSameMacro) {
    // "Heights and temperatures", its line "Z500".
    menuDialogs.listChooser = [](std::string_view, const std::vector<std::string>& lines) {
        platform::ListChoice c;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("Z500", 0) == 0) c = {int(i), true};
        return c;
    };
    loop.menuCommand(50100);
    settle();
    menuDialogs.listChooser = nullptr;
    EXPECT_EQ(core::trimRight(appState().PreviousCommandLine), " Z500.");
    const long before = core::logContents().size();
    press(kRedisplay);
    const std::string after = core::logContents().substr(size_t(before));
    EXPECT_NE(after.find(" OPENING COMMAND FILE MACROS\\Z500.CMD"), std::string::npos) << after;
    EXPECT_EQ(after.find("NOT FOUND"), std::string::npos) << after;
}

// Every button of the main toolbar once, with the real evaluator on the
// sample: a button either changes what the panel shows, or is greyed, or is
// one whose job draws nothing (said here for each).
TEST_F(GuiSample, EveryToolbarButtonDrawsOrIsGreyed) {
    type("HGHT 500");
    enum Expect { Draws, Greyed, NoPicture };
    const std::map<int, Expect> expected = {
        {kOpenQavFile, NoPicture},         // the sample is open already: "FILE ALREADY OPENED"
        {kChangeForecastFile, NoPicture},  // its dialog: nobody answers, the file stays
        {kListForecastFile, NoPicture},    // the inventory listing: a window of text
        {kPrintScreen, NoPicture},         // to the printer
        {kOverlay, NoPicture},             // arms the next command
        {kRedisplay, Draws},
        {kEraseMap, Draws},
        {kHourBack, NoPicture},  // the steps change the hour or level of the next chart
        {kHourForward, NoPicture},
        {kLevelDown, NoPicture},
        {kLevelUp, NoPicture},
        {kFileBack, NoPicture},  // one file open: the step stays on it
        {kFileForward, NoPicture},
        {kStationPlot, Greyed},  // a file of model output has no stations
        {kSurfaceFronts, Greyed},
        {kZoomOut, Draws},
        {kZoomIn, Draws},
        {kPanWest, Draws},
        {kPanEast, Draws},
        {kPanNorth, Draws},
        {kPanSouth, Draws},
        {kChoosePlan, NoPicture},  // the plan view is shown already
        {kChooseCross, Greyed},    // no section defined
        {kChooseTime, Greyed},
        {kPanelSwitch, Draws},  // four panels, then one again
        {kWindow1, Greyed},     // one panel
        {kWindow2, Greyed},
        {kWindow3, Greyed},
        {kWindow4, Greyed},
    };
    int seen = 0;
    for (QAction* a : main->mainToolBar()->actions()) seen += a->isSeparator() ? 0 : 1;
    EXPECT_EQ(seen, int(expected.size()));  // the table holds every button
    for (const auto& [id, expect] : expected) {
        QAction* a = main->commandAction(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(main->mainToolBar()->actions().contains(a)) << id;
        const std::string name = a->toolTip().toStdString();
        if (expect == Greyed) {
            EXPECT_FALSE(a->isEnabled()) << name;
            continue;
        }
        ASSERT_TRUE(a->isEnabled()) << name;
        // A chart to change (after the buttons that left an empty map), then
        // a cleared panel: what is on it afterwards, the button drew.
        type("HGHT 500");
        app::panelSurface(1)->clear(app::panelBackground());
        const QImage before = picture(1);
        a->trigger();
        settle();
        ASSERT_FALSE(appState().ended) << name;
        if (id == kPanelSwitch) {
            EXPECT_EQ(main->graphicsArea()->panelCount(), 4) << name;
            a->trigger();
            settle();
            EXPECT_EQ(main->graphicsArea()->panelCount(), 1) << name;
        } else if (expect == Draws) {
            EXPECT_TRUE(picture(1) != before) << name << ": nothing drawn";
        }
        if (id == kOpenQavFile) {
            EXPECT_NE(core::logContents().find("FILE ALREADY OPENED"), std::string::npos);
        }
        if (id == kOverlay) commandState().OverlayToggle = false;
    }
}

// "Overlay with Previous Display" over a sounding: the field is not laid
// over the diagram, also after the window was uncovered and its panel
// painted again; the panel keeps the diagram. Typed again without the
// overlay, the field is a new chart on its map.
TEST_F(GuiSample, TheOverlayButtonLaysNoFieldOverASounding) {
    type("SKEW LAT35.00N LON100.00W");
    EXPECT_EQ(rows().find("NOT DRAWN"), std::string::npos) << rows();
    loop.exposed();
    settle();
    const QImage diagram = picture(1);
    press(kOverlay);
    type("HGHT 500");
    EXPECT_NE(rows().find("FIELD NOT DRAWN OVER A SOUNDING: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"),
              std::string::npos)
        << rows();
    EXPECT_TRUE(picture(1) == diagram);
    type("HGHT 500");
    EXPECT_EQ(rows().find("NOT DRAWN"), std::string::npos) << rows();
    EXPECT_GT(chartPixels(picture(1), mapBackground()), 2000);
}

// A new panel layout starts blank panels: a field laid over what they show
// is no field over the diagram the old layout showed.
TEST_F(GuiSample, ANewLayoutShowsNoDiagramToRefuseAnOverlayFor) {
    for (const char* layout : {"4PNL", "1PNL"}) {
        SCOPED_TRACE(layout);
        type("SKEW LAT35.00N LON100.00W");
        type(layout);
        press(kOverlay);
        type("HGHT 500");
        EXPECT_EQ(rows().find("NOT DRAWN"), std::string::npos) << rows();
    }
}

TEST_F(GuiSample, AGridFileChosenOutsideTheInstallationFolderOpensThere) {
    const auto outside = scratchDir().parent_path() / (scratchDir().filename().string() + "_elsewhere");
    std::filesystem::create_directories(outside);
    std::filesystem::copy_file(scratchDir() / "SAMPLE.QAV", outside / "copy.qav",
                               std::filesystem::copy_options::overwrite_existing);
    menuDialogs.fileChooser = [&](std::string_view, std::string_view, const std::filesystem::path&) {
        return std::optional<std::string>((outside / "copy.qav").string());
    };
    press(kOpenQavFile);
    EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    EXPECT_NE(status().find("COPY.QAV"), std::string::npos) << status();
    type("HGHT 500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_GT(chartPixels(picture(1), mapBackground()), 2000);
    std::filesystem::remove_all(outside);
}

TEST_F(GuiSample, NoWorkFilesAreLeftAfterExit) {
    type("HGHT 500");
    press(kZoomIn);  // writes the temporary macro
    ASSERT_TRUE(std::filesystem::exists(core::mapPathExact("MACROS\\0000.CMD")));
    type("EXIT");
    ASSERT_TRUE(appState().ended);
    for (const char* f :
         {"DA.BMP", "DA1.BMP", "DA2.BMP", "DA3.BMP", "DA4.BMP", "PLAN.BMP", "CROS.BMP", "TIME.BMP", "MAP.BMP",
          "TSCTN.OUT", "XSCTN.OUT", "fort.97", "fort.98", "fort.946", "MACROS/0000.CMD"})
        EXPECT_FALSE(std::filesystem::exists(scratchDir() / f)) << f;
}

// In four panels the Skew-T and hodograph index panels keep their texts
// apart: no two text boxes of the panel overlap, each lies inside the panel,
// and the lines shown come in the order of the full panel's lines.
TEST_F(GuiSample, SoundingPanelTextsKeepApartInFourPanels) {
    panelSize(1000, 700);
    type("4PNL");
    ASSERT_EQ(main->graphicsArea()->panelCount(), 4);
    const auto& colours = settingsState().settingsStore.soundingDisplaySettings;
    struct Case {
        const char* line;
        RgbColour colour;
        std::vector<std::string> order;  // labels in the full panel's order
    };
    const Case cases[] = {
        {"SKEW LAT5.00S LON60.00W",
         colours.SoundingInfoText,
         {"MODEL", "STATION", "LAT/LON:", "FRZLVL:", "PRECIP", "PWATER:", "1000-500",
          "CONVT:", "CAPE:", "CIN:", "LIFTED:"}},
        {"HODO LAT35.00N LON100.00W", colours.HodoInfoText, {"MODEL", "STATION", "CAPE:", "CIN:", "LIFTED:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        type("WIN1");
        DrawSurface* s = app::panelSurface(1);
        s->setRecording(true);
        s->clearRecorded();
        type(c.line);
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        // The texts are recorded at their baseline's start, in pixels up from
        // the bottom; their widths in the font the window has last, the panel's.
        const double h = s->textLineHeightPixels();
        struct Box {
            std::string text;
            double x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        const Colour info(settings::packRgb(c.colour));
        bool panel = false;  // the panel's texts from its first line on (the diagram's labels come before)
        for (const auto& p : s->recorded()) {
            panel = panel || (p.kind == DrawnPrimitive::Text && p.text.rfind("MODEL DATA", 0) == 0);
            if (!panel || p.kind != DrawnPrimitive::Text || p.colour != info ||
                p.text.find_first_not_of(' ') == std::string::npos)
                continue;
            std::string t = p.text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            const double px = p.x[0], py = p.y[0];
            boxes.push_back({t, px, py - 0.2 * h, px + s->textWidthPixels(t), py + 0.75 * h});
        }
        s->setRecording(false);
        ASSERT_GT(boxes.size(), 15u);
        for (size_t a = 0; a < boxes.size(); ++a) {
            const Box& b = boxes[a];
            EXPECT_GE(b.x0, 0.0) << b.text;
            EXPECT_LE(b.x1, s->width()) << b.text;
            EXPECT_GE(b.y0, 0.0) << b.text;
            EXPECT_LE(b.y1, s->height()) << b.text;
            for (size_t k = a + 1; k < boxes.size(); ++k) {
                const Box& o = boxes[k];
                const bool apart = b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0;
                EXPECT_TRUE(apart) << "\"" << b.text << "\" over \"" << o.text << "\"";
            }
        }
        // Reading order: top down, then left to right within a line.
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return std::fabs(a.y0 - b.y0) > 1.0 ? a.y0 > b.y0 : a.x0 < b.x0;
        });
        size_t next = 0;
        for (const Box& b : boxes)
            if (next < c.order.size() && b.text.rfind(c.order[next], 0) == 0) ++next;
        EXPECT_EQ(next, c.order.size()) << "lines out of order or left out";
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            picture(1).save(QString::fromLocal8Bit(dir) + "/four_panels_" + QString(c.line).left(4) + ".png");
    }
}

// The texts of a sounding's index panel as the panel draws them, in drawing
// order, joined with blanks and with runs of blanks made single; rules of
// dashes left out (they are cut to the room). Also the smallest letter
// height used and whether every text lies within the panel.
struct PanelTexts {
    std::string joined;
    bool inside = true;
    std::string outside;
};
PanelTexts panelTexts(DrawSurface& s, const RgbColour& colour) {
    PanelTexts out;
    const Colour info(settings::packRgb(colour));
    const double h = s.textLineHeightPixels();
    bool panel = false;
    for (const auto& p : s.recorded()) {
        panel = panel || (p.kind == DrawnPrimitive::Text && p.text.rfind("MODEL DATA", 0) == 0);
        if (!panel || p.kind != DrawnPrimitive::Text || p.colour != info) continue;
        std::istringstream words(p.text);
        for (std::string w; words >> w;)
            if (w.find_first_not_of('-') != std::string::npos) out.joined += (out.joined.empty() ? "" : " ") + w;
        if (p.x[0] < 0.0 || p.x[0] + s.textWidthPixels(p.text) > s.width() + 0.5 || p.y[0] - 0.2 * h < 0.0 ||
            p.y[0] + 0.75 * h > s.height()) {
            out.inside = false;
            out.outside += "\"" + p.text + "\" ";
        }
    }
    return out;
}

// A quarter of four panels shows every text and value of the Skew-T and
// hodograph index panels that the one panel shows, all within the quarter.
TEST_F(GuiSample, SoundingPanelsInAQuarterShowEveryValue) {
    panelSize(1000, 700);
    const auto& colours = settingsState().settingsStore.soundingDisplaySettings;
    struct Case {
        const char* line;
        int panel;  // of four
        RgbColour colour;
    };
    const Case cases[] = {
        {"SKEW LAT52.00N LON0.00W", 3, colours.SoundingInfoText},
        {"HODO LAT52.00N LON0.00W", 4, colours.HodoInfoText},
    };
    std::vector<std::string> full;
    for (const Case& c : cases) {
        DrawSurface* s = app::panelSurface(1);
        s->setRecording(true);
        s->clearRecorded();
        type(c.line);
        full.push_back(panelTexts(*s, c.colour).joined);
        s->setRecording(false);
        EXPECT_NE(full.back().find("STP:"), std::string::npos) << "the one panel does not show it all:\n"
                                                                << full.back();
    }
    type("4PNL");
    ASSERT_EQ(main->graphicsArea()->panelCount(), 4);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.line);
        type("WIN" + std::to_string(c.panel));
        DrawSurface* s = app::panelSurface(c.panel);
        s->setRecording(true);
        s->clearRecorded();
        type(c.line);
        const PanelTexts quarter = panelTexts(*s, c.colour);
        s->setRecording(false);
        EXPECT_EQ(quarter.joined, full[k]);
        EXPECT_TRUE(quarter.inside) << quarter.outside;
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            picture(c.panel).save(QString::fromLocal8Bit(dir) + "/quarter_" + QString(c.line).left(4) + ".png");
    }
}

// The boxes of the texts recorded on a surface, from the first to (not
// including) the first one whose text starts with `until`: the height of
// capitals and digits above the baseline.
struct TextBox {
    std::string text;
    double x0, y0, x1, y1;
};
std::vector<TextBox> textBoxes(DrawSurface& s, const std::string& until) {
    std::vector<TextBox> out;
    for (const auto& p : s.recorded()) {
        if (p.kind != DrawnPrimitive::Text) continue;
        if (!until.empty() && p.text.rfind(until, 0) == 0) break;
        std::string t = p.text;
        const size_t first = t.find_first_not_of(' ');
        if (first == std::string::npos || p.x.size() < 3) continue;
        const size_t last = t.find_last_not_of(' ');
        // The blanks around the letters are no part of what shows.
        const double w = (p.x[2] - p.x[1]) / double(t.size());
        const double lh = p.y[2] - p.y[1];
        out.push_back({t.substr(first, last - first + 1), p.x[1] + w * double(first),
                       p.y[0] - 0.03 * lh, p.x[1] + w * double(last + 1), p.y[0] + 0.66 * lh});
    }
    return out;
}
std::string windowOverlaps(const std::vector<TextBox>& boxes) {
    std::string out;
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t k = a + 1; k < boxes.size(); ++k) {
            const TextBox& b = boxes[a];
            const TextBox& o = boxes[k];
            if (b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) continue;
            out += "\"" + b.text + "\" on \"" + o.text + "\"; ";
        }
    return out;
}

// The labels of the Skew-T diagram (isobars, isotherms, level markers) keep
// apart from one another, in one panel and in a quarter of four.
TEST_F(GuiSample, SkewTLabelsKeepApart) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::string> before;
        std::string line;
        int panel;
    };
    const Case cases[] = {
        {"one", 1000, 700, {}, "SKEW LAT52.00N LON0.00W", 1},
        {"one_south", 1000, 700, {}, "SKEW LAT5.00S LON60.00W", 1},
        {"small", 700, 450, {}, "SKEW LAT52.00N LON0.00W", 1},
        {"quarter", 1000, 700, {"4PNL", "WIN3"}, "SKEW LAT52.00N LON0.00W", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panelSize(c.width, c.height);
        for (const std::string& l : c.before) type(l);
        DrawSurface* s = app::panelSurface(c.panel);
        s->setRecording(true);
        s->clearRecorded();
        type(c.line);
        const std::vector<TextBox> boxes = textBoxes(*s, "MODEL DATA");
        s->setRecording(false);
        EXPECT_GT(boxes.size(), 20u);
        EXPECT_EQ(windowOverlaps(boxes), "");
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            picture(c.panel).save(QString::fromLocal8Bit(dir) + "/skewt_labels_" + c.name + ".png");
    }
}

// The degree labels of the map's latitude/longitude net stand clear of the
// colour strip along the panel's bottom edge, which would hide them: every
// stroke of a label (a line in the net's colour) lies above the strip's
// rows, on charts whose map reaches the bottom edge.
TEST_F(GuiSample, MapLabelsStandClearOfTheColourStrip) {
    struct Case {
        const char* name;
        int width, height;
        const char* area;  // whose bottom edge runs along a labelled parallel
    };
    const Case cases[] = {
        {"tall", 1000, 700, "AREA 40 100 20"},
        {"low", 1000, 450, "AREA 40 100 20"},
        {"wide", 1000, 700, "AREA 45 100 30"},
    };
    const Colour net = Colour(uint32_t(settingsState().colourTable.LatLonLineColour) & 0xFFFFFFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panelSize(c.width, c.height);
        // The map and its net are drawn when the area is set.
        DrawSurface* s = app::panelSurface(1);
        s->setRecording(true);
        s->clearRecorded();
        type(c.area);
        type("HGHT 500");
        // The strip: the rows at the bottom edge drawn in the plot colours.
        const int stripRows = c.height <= 600 ? 2 : c.height <= 999 ? 4 : 6;
        double lowest = 1e9;
        int strokes = 0;
        for (const auto& p : s->recorded()) {
            if (p.kind != DrawnPrimitive::Polyline || p.colour != net || p.x.size() < 2) continue;
            const auto [x0, x1] = std::minmax_element(p.x.begin(), p.x.end());
            const auto [y0, y1] = std::minmax_element(p.y.begin(), p.y.end());
            if (*x1 - *x0 < 0.5 && *y1 - *y0 < 0.5) continue;                         // a dot of the net
            if (*y1 - *y0 > 0.05 * c.height || *x1 - *x0 > 0.05 * c.width) continue;  // a line, not a letter
            ++strokes;
            lowest = std::min(lowest, *y0);
        }
        s->setRecording(false);
        EXPECT_GT(strokes, 20) << "no degree labels drawn";
        EXPECT_GE(lowest, stripRows) << "a degree label reaches into the colour strip";
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            picture(1).save(QString::fromLocal8Bit(dir) + "/strip_" + c.name + ".png");
    }
}

// The label lines at the top of a panel stand in white boxes that cover
// their text and a small margin, no more. On a dark map background every
// white pixel of the label rows is a box's: none may lie further right than
// a text cell past the letters of its row. Checked on a filled plan view,
// a cross section, and charts in a quarter of four panels.
TEST(GuiDarkBackground, LabelLinesClearOnlyTheirTextsBox) {
    installEveryShippedFile();
    std::vector<std::string> settings;
    ASSERT_TRUE(core::readLines(scratchDir() / "USER/KESTCFG.DAT", settings));
    settings[40] = "   0  96   0";  // the map background: dark green
    ASSERT_TRUE(core::writeLinesAtomic(scratchDir() / "USER/KESTCFG.DAT", settings));
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> main;
    ProgramStart s;
    s.displayAvailable = true;
    s.openFirst = {"SAMPLE.QAV"};
    ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
    auto settle = [] {
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle();
    main->resize(1100, 900);
    settle();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"filled", {"CTFC TEMP  850 C004"}},
        {"section", {"XSCT 40 -110 45 -90", "TEMP"}},
        {"quarter_plan", {"PLAN", "4PNL", "WIN1", "HGHT  500"}},
        {"quarter_section", {"WIN2", "XSCT 40 -110 45 -90", "TEMP"}},
    };
    const int cell = 14;  // pixels of a text row, at most
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& l : c.lines) {
            loop.commandBarGo(l);
            settle();
        }
        const int panel = std::string(c.name) == "quarter_section" ? 2 : 1;
        const QImage img = platform::surfaceImage(*app::panelSurface(panel)).copy();
        if (const char* dir = std::getenv("KEST_SCREENSHOT_WINDOW"))
            img.save(QString::fromLocal8Bit(dir) + "/label_boxes_" + c.name + ".png");
        const int rows = std::min(img.height(), 4 * cell);
        // Per pixel row: the right end of the letters (black, and the greys
        // of their edges on white) and of the white.
        std::vector<int> inkRight(size_t(rows), -1), whiteRight(size_t(rows), -1);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255)
                    whiteRight[size_t(y)] = x;
                else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qGray(p) < 160)
                    inkRight[size_t(y)] = x;
            }
        EXPECT_GT(*std::max_element(inkRight.begin(), inkRight.end()), 100) << "no label lines drawn";
        // A box is a rectangle: a run of pixel rows whose white ends at one
        // place; its text lies within those rows.
        int boxes = 0;
        for (int y = 0; y < rows;) {
            int end = y + 1;
            while (end < rows && whiteRight[size_t(end)] == whiteRight[size_t(y)]) ++end;
            if (whiteRight[size_t(y)] >= 0 && end - y >= 4) {
                ++boxes;
                const int text = *std::max_element(inkRight.begin() + y, inkRight.begin() + end);
                EXPECT_LE(whiteRight[size_t(y)], text + cell)
                    << "pixel rows " << y << " to " << end - 1 << ": the text ends at x=" << text
                    << ", its box at x=" << whiteRight[size_t(y)];
            }
            y = end;
        }
        EXPECT_GE(boxes, 1) << "no label boxes found";
    }
    app::releasePanels();
    main.reset();
}

}  // namespace
}  // namespace kest::test
