// What the window shows after one action hands over to the next, driven as
// a forecaster drives it on the program started with the bundled sample:
// lines typed into the command bar and sent with GO, menu entries and
// buttons clicked, dialogs answered through their own widgets. With
// KEST_SCREENSHOT_WINSTATE set to a folder, the window and the dialogs are
// saved there as pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <functional>

#include "app/animation.h"
#include "app/dialog_steps.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_window.h"
#include "app/startup.h"
#include "common/menu_dialogs_fake.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "platform/draw_surface_qt.h"
#include "platform/menu_dialogs.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

void stateShot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("KEST_SCREENSHOT_WINSTATE"))
        w.grab().save(QString("%1/%2.png").arg(dir, name));
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

using GuiWindowState = SampleMenuWindowTest;

// ---------------------------------------------------------------------------
// The message rows say what is happening now: a menu entry starts without
// the rows of the command before it, a program run from the menu names its
// log once, and a section drawn leaves no progress row behind.

TEST_F(GuiWindowState, TheMessageRowsSayWhatIsHappeningNow) {
    platform::bindMenuDialogs(menuDialogs);
    type("OPEN NOPE.QAV");
    ASSERT_NE(rows().find("ERROR OPENING FORECAST FILE NOPE.QAV"), std::string::npos) << rows();
    // File > Open: the chooser comes up under rows without that error.
    std::string rowsWhileChoosing = "(no chooser)";
    menuDialogs.fileChooser = [&](std::string_view, std::string_view, const fs::path&) {
        rowsWhileChoosing = rows();
        stateShot(*main, "rows-while-choosing");
        return std::optional<std::string>();
    };
    press(kOpenNewFile);
    EXPECT_EQ(rowsWhileChoosing.find("ERROR OPENING"), std::string::npos) << rowsWhileChoosing;

    // A converter run three times from the menu names its log once each
    // time: the second run's last line is too long to follow the outcome on
    // its row, so the log's name goes a row lower, where the third run's
    // shorter rows leave it unless the rows start empty.
    writeText("BIN/NELMARIK32",
              "#!/bin/sh\n"
              "runs=\"$(dirname \"$0\")/runs\"\n"
              "echo x >> \"$runs\"\n"
              "if [ \"$(wc -l < \"$runs\")\" -eq 2 ]; then\n"
              "  echo \"NELMARIK32: NOTHING CONVERTED FROM THE 12 FILES (THE REASONS ARE IN NELMARIK32.LOG)\"\n"
              "else\n"
              "  echo \"NELMARIK32: 3 GRIB FILES CONVERTED\"\n"
              "fi\n"
              "exit 0\n");
    fs::permissions(scratchDir() / "BIN" / "NELMARIK32", fs::perms::owner_all);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        press(kConvertRegular);
        EXPECT_EQ(occurrences(rows(), "ITS LOG: NELMARIK32.LOG"), 1u) << rows();
        EXPECT_EQ(occurrences(rows(), run == 2 ? "NOTHING CONVERTED FROM THE 12 FILES"
                                                : "NELMARIK32 DONE: 3 GRIB FILES CONVERTED"),
                  1u)
            << rows();
    }
    stateShot(*main, "rows-after-two-conversions");

    // A cross section drawn: its passes' progress row is gone.
    type("XSCT 40 100 40 80");
    type("HGHT");
    stateShot(*main, "rows-after-section");
    EXPECT_EQ(rows().find("PROCESSING LEVEL"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// Window and tab titles are readable whole.

TEST_F(GuiWindowState, TitlesAreReadableWhole) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    // The "Animation Control" window: its title bar holds the title beside
    // the window manager's icon and three buttons, each about as wide as the
    // bar is high.
    QWidget* control = main->animationWindow();
    ASSERT_NE(control, nullptr);
    const QFontMetrics title(QApplication::font());
    const int bar = title.height() + 8;
    EXPECT_GE(control->width(), title.horizontalAdvance("Animation Control") + 4 * bar) << control->width();
    // The Properties tabs: each holds its whole title, broken at blanks
    // onto lines where it is narrower than the title.
    std::vector<std::string> cut;
    int tabs = 0;
    withDialogs(kProperties, {{"dialog125", [&](QWidget& d) {
                                   auto* tabBar = d.findChild<QTabBar*>();
                                   ASSERT_NE(tabBar, nullptr);
                                   tabs = tabBar->count();
                                   const QFontMetrics m(tabBar->font());
                                   for (int i = 0; i < tabBar->count(); ++i) {
                                       const QRect r = tabBar->tabRect(i);
                                       const QRect need = m.boundingRect(
                                           r, Qt::AlignCenter | Qt::TextWordWrap, tabBar->tabText(i));
                                       if (!r.contains(need) || !tabBar->rect().contains(r))
                                           cut.push_back(tabBar->tabText(i).toStdString());
                                   }
                                   stateShot(d, "properties-tabs");
                                   click(d, "button1467");
                               }}});
    EXPECT_EQ(tabs, 8);
    EXPECT_TRUE(cut.empty()) << cut.front();
}

// ---------------------------------------------------------------------------
// After an animation is stopped, the status bar and the next step go on
// from the hour of the frame left on the screen.

TEST_F(GuiWindowState, AStoppedAnimationLeavesTheHourOfTheFrameShown) {
    if (!personAtTheScreen()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    auto animationButton = [this](int id) {
        return qobject_cast<QToolButton*>(main->animationToolBar()->widgetForAction(main->commandAction(id)));
    };
    auto panelShows = [](int frame) {
        QImage file(QString::fromStdString(app::animationFramePath(frame).string()));
        const QImage shown = platform::surfaceImage(*app::panelSurface(1));
        return !file.isNull() &&
               file.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32);
    };
    // The sample's hours are 0 24 48 72 96, one frame each: frame 3 is the
    // chart of hour 48.
    int step = 0, ticks = 0, shownFrame = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks > 600) {
            main->commandAction(kAnimationStop)->trigger();
            return;
        }
        if (!shownWindow("animationControl")) return;
        switch (step++) {
            case 0:
                animationButton(kAnimationPause)->click();
                return;
            case 1:
                for (int f = 1; f <= 5 && shownFrame == 0; ++f)
                    if (panelShows(f)) shownFrame = f;
                // Step forward to frame 3 from wherever it paused.
                if (shownFrame != 3) {
                    animationButton(kAnimationStepForward)->click();
                    shownFrame = 0;
                    step = 1;
                }
                return;
            case 2:
                stateShot(*main, "animation-paused-at-48");
                animationButton(kAnimationStop)->click();
                return;
            default:
                return;
        }
    });
    poll.start(20);
    type("ANI.");
    poll.stop();
    ASSERT_EQ(shownFrame, 3) << "the player never showed frame 3";
    EXPECT_TRUE(panelShows(3));
    stateShot(*main, "animation-stopped-at-48");
    EXPECT_NE(status().find("FHR= 48"), std::string::npos) << status();
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
}

// ---------------------------------------------------------------------------
// The Vertical Level dialog lists the levels of the hour in use, also when
// a line's hour word chose it.

TEST_F(GuiWindowState, TheLevelDialogListsTheLevelsOfTheHourInUse) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    // Hour 0 holds the surface only; hour 12 also 850 and 500 hPa.
    writeFixture(
        fixtureFile(2, 73, 37,
                    {{"HGHT", " SFC", 0}, {"HGHT", " SFC", 12}, {"HGHT", " 850", 12}, {"HGHT", " 500", 12}}),
        "LVLS.QAV");
    type("OPEN LVLS.QAV");
    ASSERT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    type("HGHT  SFC F000");
    type("HGHT  500 F012");
    ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    std::vector<std::string> listed;
    withDialogs(kSpecsVerticalLevel, {{"dialog106", [&](QWidget& d) {
                                           auto* list = d.findChild<QListWidget*>("field1026");
                                           ASSERT_NE(list, nullptr);
                                           for (int i = 0; i < list->count(); ++i)
                                               listed.push_back(list->item(i)->text().toStdString());
                                           stateShot(d, "vertical-level-at-12");
                                           click(d, "button2");
                                       }}});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{" 500", " 850", " SFC"}));
}

// ---------------------------------------------------------------------------
// Pan North on the whole globe stops at the edge of the data: the chart
// stays as it was, with no band without data; zoomed in, it pans until the
// view's northern edge reaches 90 N.

TEST_F(GuiWindowState, PanNorthStopsAtTheEdgeOfTheData) {
    type("HGHT  500");
    const PlanArea whole = mapsState().planArea;
    ASSERT_GT(whole.BLOWUP, 180.0f);  // the whole globe
    const QImage before = platform::surfaceImage(*app::panelSurface(1)).convertToFormat(QImage::Format_RGB32);
    press(kPanNorth);
    stateShot(*main, "pan-north-whole-globe");
    EXPECT_NEAR(mapsState().planArea.FLAT, whole.FLAT, 0.051);
    // The map's first row under the label lines (the top 80 rows): a band
    // without data above it would push it down.
    auto mapTop = [](const QImage& picture) {
        const QRgb background = picture.pixel(picture.width() / 2, 90);
        for (int y = 90; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != background) return y;
        return -1;
    };
    const QImage after = platform::surfaceImage(*app::panelSurface(1)).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(mapTop(before), 90);
    EXPECT_NEAR(mapTop(after), mapTop(before), 3);
    // Zoomed in to a north-south distance of 60 (steps of 25): the view
    // reaches 1.35 half-distances north of its centre, so the centre may
    // go up to 90 - 1.35 x 30 = 49.5 N and no further.
    type("AREA 0 0 60");
    type("HGHT  500");
    for (float expected : {25.0f, 49.5f, 49.5f}) {
        press(kPanNorth);
        EXPECT_NEAR(mapsState().planArea.FLAT, expected, 0.051);
    }
    stateShot(*main, "pan-north-zoomed");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// Station models after a hodograph or a trajectory (of the sample's winds)
// are drawn as they are drawn first thing: no box or blank from the labels
// of the display before.

TEST_F(GuiWindowState, StationPlotsAfterAnotherDisplayAreDrawnAsTheyAreAlone) {
    type("OPEN DEC1505S12.QAV");  // file 2, the observations
    auto stationPlot = [&] {
        type("AREA 37 98 20");
        type("SLVL  SFC");
        type("STWX");
        return platform::surfaceImage(*app::panelSurface(1)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage alone = stationPlot();
    stateShot(*main, "stations-alone");
    struct Case {
        const char* display;
        const char* name;
    };
    for (const Case& c : {Case{"HODO LAT35.00N LON100.00W", "stations-after-hodograph"},
                          Case{"TRAJ LAT35.00N LON100.00W FWD", "stations-after-trajectory"}}) {
        SCOPED_TRACE(c.display);
        type("FIL1");
        type(c.display);
        stateShot(*main, c.name + 9);
        type("PLAN");
        type("FIL2");
        const QImage after = stationPlot();
        stateShot(*main, c.name);
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        EXPECT_TRUE(after == alone) << "the station plot differs from the one drawn alone";
    }
}

}  // namespace

using GuiWithoutAFileOpen = NoFileWindowTest;

// Started with no grid file, a typed field word changes only the message:
// the status bar keeps its empty specification.
TEST_F(GuiWithoutAFileOpen, AFieldWordChangesOnlyTheMessage) {
    const std::string before = main->statusField()->text().toStdString();
    EXPECT_NE(before.find("LEVEL=****"), std::string::npos) << before;
    type("HGHT");
    EXPECT_EQ(main->statusField()->text().toStdString(), before);
    EXPECT_NE(main->messageRows()->text().toStdString().find("Data File Must be Opened First"),
              std::string::npos);
}

}  // namespace kest::test
