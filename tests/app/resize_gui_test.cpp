// A resize of the main window draws each panel again at its new size, what
// it shows and nothing more, from what was drawn on it: no line of the
// user's runs again, so nothing is fetched, written, printed, recorded on a
// page, journalled or logged; an animation stopped with Escape leaves its
// frame and its hour through any number of resizes, and the program lives
// on. What a panel shows after a resize agrees with what a fresh draw at
// that size shows (frames, levels and fields of sections; sounding
// diagrams and hodographs, one panel and four, with round speed rings; a
// diagram grown or shrunk pixel for pixel, its top wind barbs included;
// station models symbol by symbol). Driven as a forecaster drives the window: lines typed into
// the command bar, the animation's buttons, the Escape key and the window's
// size changed to the sizes a forecaster used (1280x800, 1000x700,
// 1262x610, 800x560, maximised).
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <fstream>
#include <map>
#include <numbers>
#include <QRectF>
#include <sstream>
#include <string>
#include <vector>

#include "app/animation.h"
#include "app/dialog_steps.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/section_dialogs.h"
#include "app/sample_window.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/earth_geometry.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface_qt.h"
#include "platform/printing.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiResize : public SampleMenuWindowTest {
  protected:
    GuiResize() { waitsTakeNoTime = true; }

    // The window made wider and taller by the amounts, and back to where it
    // was taken from; the panel's size between.
    void resizeBy(int dx, int dy) {
        const QSize before = main->graphicsArea()->panel(1)->drawingSize();
        main->resize(main->width() + dx, main->height() + dy);
        for (int i = 0; i < 50 && app::panelSurface(1)->width() == before.width(); ++i) settle();
        settle();
    }
    static QSize panelSize() { return {app::panelSurface(1)->width(), app::panelSurface(1)->height()}; }
    static int hour() { return griddataState().fieldSelection.ForecastHour; }

    // The forecast hours of the fields fetched from the file since `from`,
    // as the log records them ("P-IFH/ILV/IPRFL/IER=      2      4"): the
    // sample's hours are 0, 24, 48, 72, 96, the first index 1.
    static std::vector<int> fetchedHours(size_t from) {
        const std::string log = core::logContents();
        const std::string key = "P-IFH/ILV/IPRFL/IER=";
        std::vector<int> hours;
        for (size_t at = log.find(key, from); at != std::string::npos; at = log.find(key, at + 1)) {
            int hourIndex = 0;
            if (std::sscanf(log.c_str() + at + key.size(), "%d", &hourIndex) == 1)
                hours.push_back(24 * (hourIndex - 1));
        }
        return hours;
    }

    // Files made by a typed line, dated back a day, so that a file written
    // again, however soon, shows a later time.
    struct Made {
        fs::path file;
        fs::file_time_type dated;
    };
    static Made dateBack(const fs::path& file) {
        const auto dated = fs::last_write_time(file) - std::chrono::hours(24);
        fs::last_write_time(file, dated);
        return Made{file, dated};
    }

    // The window given the size, as a forecaster drags it; an empty size
    // maximises it (the screen's whole available area where the display has
    // no window manager to do it). Returns when the panels have followed.
    void windowSize(QSize size) {
        if (size.isEmpty()) {
            main->showMaximized();
            settle();
            size = QGuiApplication::primaryScreen()->availableGeometry().size();
        }
        main->resize(size);
        for (int i = 0; i < 50 && !panelsFollowTheWindow(*main); ++i) settle();
        settle();
    }
    static std::string sizeName(QSize size) {
        return size.isEmpty() ? "maximised" : std::to_string(size.width()) + "x" + std::to_string(size.height());
    }
    static QImage picture(int panel) {
        return platform::surfaceImage(*app::panelSurface(panel)).convertToFormat(QImage::Format_RGB32);
    }
    static std::string readWhole(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // How far two pictures of one size show the same drawing: of the blocks
    // of 8 x 8 pixels that hold anything but the panel's ground in either
    // picture, the share that does in both (1 for the same drawing).
    static double sameInk(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return 0.0;
        const QRgb ground = QColor(platform::colourRed(app::panelBackground()),
                                   platform::colourGreen(app::panelBackground()),
                                   platform::colourBlue(app::panelBackground()))
                                .rgb();
        constexpr int kBlock = 8;
        long both = 0, either = 0;
        for (int by = 0; by < a.height(); by += kBlock)
            for (int bx = 0; bx < a.width(); bx += kBlock) {
                bool inkA = false, inkB = false;
                for (int y = by; y < std::min(by + kBlock, a.height()); ++y)
                    for (int x = bx; x < std::min(bx + kBlock, a.width()); ++x) {
                        inkA = inkA || (a.pixel(x, y) | 0xFF000000u) != (ground | 0xFF000000u);
                        inkB = inkB || (b.pixel(x, y) | 0xFF000000u) != (ground | 0xFF000000u);
                    }
                both += inkA && inkB;
                either += inkA || inkB;
            }
        return either == 0 ? 1.0 : double(both) / double(either);
    }
    // The rectangle that holds everything but the ground.
    static QRect inked(const QImage& a) {
        const QRgb ground = QColor(platform::colourRed(app::panelBackground()),
                                   platform::colourGreen(app::panelBackground()),
                                   platform::colourBlue(app::panelBackground()))
                                .rgb() |
                            0xFF000000u;
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) | 0xFF000000u) != ground) r |= QRect(x, y, 1, 1);
        return r;
    }
    // The picture after the resize and a fresh draw at the same size agree:
    // most of their ink in the same places, and their drawing's extent the
    // same to 2 % of the panel.
    static void expectSameDrawing(const QImage& resized, const QImage& fresh, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(resized.size(), fresh.size());
        EXPECT_GE(sameInk(resized, fresh), kSameInk);
        const QRect a = inked(resized), b = inked(fresh);
        const int dx = std::max(4, fresh.width() / 50), dy = std::max(4, fresh.height() / 50);
        EXPECT_LE(std::abs(a.left() - b.left()), dx) << a.left() << " " << b.left();
        EXPECT_LE(std::abs(a.right() - b.right()), dx) << a.right() << " " << b.right();
        EXPECT_LE(std::abs(a.top() - b.top()), dy) << a.top() << " " << b.top();
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), dy) << a.bottom() << " " << b.bottom();
        if (const char* dir = std::getenv("KEST_SCREENSHOT_RESIZE")) {
            resized.save(QString::fromStdString(std::string(dir) + "/" + what + "_resized.png"));
            fresh.save(QString::fromStdString(std::string(dir) + "/" + what + "_fresh.png"));
        }
    }
    static constexpr double kSameInk = 0.8;

    // The lines logged since `from`, but for the main loop's own line each
    // time it takes up the window's events again.
    static std::string loggedBesidesTheLoop(size_t from) {
        std::istringstream in(core::logContents().substr(from));
        std::string out, line;
        while (std::getline(in, line))
            if (core::trim(line) != "** BEGIN LOOP TO PROCESS COMMANDS") out += line + "\n";
        return out;
    }
};

// The sizes a forecaster gave the window in turn; the empty one maximises it.
const QSize kWindowSizes[] = {QSize(1000, 700), QSize(1262, 610), QSize(800, 560), QSize(), QSize(1280, 800)};

// A picture saved, a profile written and the screen printed: a resize draws
// the chart again at the new size and leaves the three files as they were.
TEST_F(GuiResize, AResizeWritesSavesAndPrintsNothingAgain) {
    fs::create_directories(scratchDir() / "BUFKIT");  // an installation has it
    type("HGHT 500");
    type("SAVS TYP1");
    type("BUFK LAT40.00N LON100.00W");
    ASSERT_NE(rows().find("PROCESSING BUFKIT DATA COMPLETE"), std::string::npos) << rows();
    const bool pdf = platform::systemPrinter().defaultPrinterName().empty();
    type("PRNT");
    std::vector<Made> made{dateBack(scratchDir() / "PRTFIL" / "TYP1.PNG")};
    for (const auto& e : fs::directory_iterator(scratchDir() / "BUFKIT"))
        if (e.path().extension() == ".buf") made.push_back(dateBack(e.path()));
    ASSERT_EQ(made.size(), 2u) << "SAVS and BUFK should have written a picture and a profile";
    if (pdf) made.push_back(dateBack(scratchDir() / "Screen.pdf"));
    const QSize saved = QImage(QString::fromStdString(made[0].file.string())).size();
    const QSize panelBefore = panelSize();
    const size_t logAt = core::logContents().size();

    resizeBy(120, 90);
    ASSERT_NE(panelSize(), panelBefore) << "the window did not resize";
    // The chart was drawn again at the new size from what was drawn: nothing
    // was read from the file.
    EXPECT_EQ(fetchedHours(logAt), std::vector<int>{}) << core::logContents().substr(logAt);
    for (const Made& m : made) EXPECT_EQ(fs::last_write_time(m.file), m.dated) << m.file << " written again";
    EXPECT_EQ(QImage(QString::fromStdString(made[0].file.string())).size(), saved);
    const std::string log = core::logContents().substr(logAt);
    EXPECT_EQ(log.find("SAVEBMP"), std::string::npos) << log;
    EXPECT_EQ(log.find("PRINTSCREEN"), std::string::npos) << log;
}

// HGHT 500&ANIM stopped with Escape at the frame of hour 24, then the window
// made smaller and larger again: the program lives, no frame is built again,
// and the panel shows the chart of hour 24 at each size, the status bar too.
TEST_F(GuiResize, AnAnimationStoppedWithEscapeKeepsItsFrameThroughTwoResizes) {
    if (!personAtTheScreen()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    auto animationButton = [this](int id) {
        return qobject_cast<QToolButton*>(main->animationToolBar()->widgetForAction(main->commandAction(id)));
    };
    auto panelShows = [](int frame) {
        QImage file(QString::fromStdString(app::animationFramePath(frame).string()));
        const QImage shown = platform::surfaceImage(*app::panelSurface(1));
        return !file.isNull() &&
               file.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32);
    };
    // The sample's hours 0 24 48 72 96 are frames 1 to 5: frame 2 is hour 24.
    int step = 0, ticks = 0;
    bool atFrame2 = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks > 600) {
            main->commandAction(kAnimationStop)->trigger();
            return;
        }
        if (!shownWindow("animationControl")) return;
        if (step == 0) {
            animationButton(kAnimationPause)->click();
            step = 1;
        } else if (step == 1) {
            if (panelShows(2)) {
                atFrame2 = true;
                step = 2;
                QTest::keyClick(main.get(), Qt::Key_Escape);
            } else {
                animationButton(kAnimationStepForward)->click();
            }
        }
    });
    poll.start(20);
    type("HGHT 500&ANIM");
    poll.stop();
    ASSERT_TRUE(atFrame2) << "the player never showed frame 2";
    ASSERT_EQ(hour(), 24);
    std::vector<Made> frames;
    for (int f = 1; f <= 5; ++f) frames.push_back(dateBack(app::animationFramePath(f)));
    const size_t logAt = core::logContents().size();

    const QSize first = panelSize();
    resizeBy(-180, -40);
    const QSize smaller = panelSize();
    EXPECT_NE(smaller, first) << "the window did not resize";
    resizeBy(180, 40);
    EXPECT_NE(panelSize(), smaller) << "the window did not resize back";

    EXPECT_EQ(hour(), 24);
    EXPECT_NE(status().find("FHR= 24"), std::string::npos) << status();
    // The resizes ran no line: nothing was fetched, and the log holds no
    // line of the animation run again.
    EXPECT_EQ(fetchedHours(logAt), std::vector<int>{}) << core::logContents().substr(logAt);
    EXPECT_EQ(core::logContents().find("HGHT 500", logAt), std::string::npos) << core::logContents().substr(logAt);
    for (const Made& m : frames) EXPECT_EQ(fs::last_write_time(m.file), m.dated) << m.file << " built again";
    const auto lines = app::panelLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(core::trim(lines[0].text), "HGHT 500");
    EXPECT_EQ(lines[0].at.selection.ForecastHour, 24);
    // The next line goes on from that hour.
    const size_t nextAt = core::logContents().size();
    type("TEMP 850");
    EXPECT_EQ(fetchedHours(nextAt), std::vector<int>{24});
}

// An animation whose window is resized while its frames are built, while
// they play or while they are paused: the frame on the screen fills its
// panel at the new size as a fresh chart there does (the map whole, no grey
// band), and the frame it is stopped at is that frame. The frame shown is
// compared with the chart of its hour drawn afresh at the same size.
struct AnimationResizeCase {
    enum When { Building, Playing, Paused };
    const char* name;
    bool fourPanels;
    When when;
    QSize from, to;
};
class GuiResizeAnimation : public GuiResize, public ::testing::WithParamInterface<AnimationResizeCase> {};

TEST_P(GuiResizeAnimation, TheFrameShownFillsItsPanelAtTheNewSize) {
    if (!personAtTheScreen()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    const AnimationResizeCase& c = GetParam();
    windowSize(c.from);
    if (c.fourPanels) type("4PNL");
    const QSize before = panelSize();
    // The window is resized at the first poll that sees the building, the
    // playing or the pause; three frames later (paused: once the panel took
    // the new size, or after a second) the frame shown is taken and the
    // animation stopped there.
    int ticks = 0, pausedAt = 0, framesAfter = 0, lastHour = -1, shownHour = -1;
    bool resized = false, taken = false, followed = true;
    QImage shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken) return;
        if (++ticks > 1500) {
            main->commandAction(kAnimationStop)->trigger();
            return;
        }
        const bool playing = shownWindow("animationControl") != nullptr;
        if (!resized) {
            bool now = playing;
            if (c.when == AnimationResizeCase::Building)
                now = !playing && rows().find("BUILDING ANIMATION") != std::string::npos;
            if (c.when == AnimationResizeCase::Paused && playing && pausedAt == 0) {
                qobject_cast<QToolButton*>(
                    main->animationToolBar()->widgetForAction(main->commandAction(kAnimationPause)))
                    ->click();
                pausedAt = ticks;
            }
            if (c.when == AnimationResizeCase::Paused) now = pausedAt > 0 && ticks > pausedAt + 20;
            if (now) {
                main->resize(c.to);
                resized = true;
                pausedAt = ticks;
            }
            return;
        }
        if (!playing) return;
        if (c.when == AnimationResizeCase::Paused) {
            if (!panelsFollowTheWindow(*main) && ticks < pausedAt + 100) return;
        } else {
            if (hour() != lastHour) {
                lastHour = hour();
                ++framesAfter;
            }
            if (framesAfter < 3) return;
        }
        followed = panelsFollowTheWindow(*main);
        shown = picture(1);
        shownHour = hour();
        taken = true;
        main->commandAction(kAnimationStop)->trigger();
    });
    poll.start(10);
    type("HGHT 500&ANIM");
    poll.stop();
    ASSERT_TRUE(resized) << "the animation was never seen building, playing or paused";
    ASSERT_TRUE(taken) << "no frame was seen playing after the resize";
    EXPECT_TRUE(followed) << "the playing frame's panel kept the size it had before the resize";
    const QSize now = panelSize();
    ASSERT_NE(now, before) << "the window did not resize";
    EXPECT_EQ(shown.size(), now);
    // Stopped, the panel shows the frame that played.
    EXPECT_EQ(hour(), shownHour);
    EXPECT_GE(sameInk(picture(1), shown), 0.95);

    type("HGHT 500");
    ASSERT_EQ(hour(), shownHour);
    expectSameDrawing(shown, picture(1), std::string("animation_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GuiResizeAnimation,
    ::testing::Values(
        AnimationResizeCase{"OnePanelPlayingSmaller", false, AnimationResizeCase::Playing, {1000, 700}, {800, 560}},
        AnimationResizeCase{"OnePanelPlayingWider", false, AnimationResizeCase::Playing, {1000, 700}, {1262, 610}},
        AnimationResizeCase{"OnePanelBuildingSmaller", false, AnimationResizeCase::Building, {1000, 700}, {800, 560}},
        AnimationResizeCase{"OnePanelPausedLarger", false, AnimationResizeCase::Paused, {800, 560}, {1280, 800}},
        AnimationResizeCase{"FourPanelsPlayingWider", true, AnimationResizeCase::Playing, {1000, 700}, {1262, 610}},
        AnimationResizeCase{"FourPanelsBuildingSmaller", true, AnimationResizeCase::Building, {1262, 610},
                            {800, 560}}),
    [](const ::testing::TestParamInfo<AnimationResizeCase>& p) { return std::string(p.param.name); });

// A page being recorded holds what the user drew: SAVE ... ENDS around
// resizes records the very page recorded without them, record for record
// (the same bytes), whichever sizes the window passes through. The first
// chart after resizes, the map of the file opened at the start drawn with
// it, records that page too: the map is the chart's background, loaded, and
// no line of it goes into the page.
TEST_F(GuiResize, APageBeingRecordedIsNotRewrittenByAResize) {
    const fs::path page = scratchDir() / "PRTFIL" / "WX3.SVG";
    auto beginPage = [this] {
        windowSize({1280, 800});
        type("SAVE WX3 HGHT 500");
    };
    windowSize({1262, 610});
    beginPage();
    type("ENDS");
    ASSERT_TRUE(fs::exists(page)) << rows();
    const std::string firstChart = readWhole(page);
    beginPage();
    type("ENDS");
    const std::string quiet = readWhole(page);
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(firstChart.size(), quiet.size()) << "the first chart after a resize";
    EXPECT_TRUE(firstChart == quiet) << "the first chart after a resize";

    const std::vector<std::vector<QSize>> passes = {
        {QSize(1000, 700)},
        {QSize(1000, 700), QSize(1280, 800)},
        {QSize(800, 560), QSize(1262, 610), QSize(), QSize(1280, 800)},
    };
    for (const auto& sizes : passes) {
        std::string names;
        for (const QSize& size : sizes) names += sizeName(size) + " ";
        SCOPED_TRACE(names);
        beginPage();
        for (const QSize& size : sizes) windowSize(size);
        ASSERT_EQ(app::panelSurface(1)->width(), main->graphicsArea()->panel(1)->drawingSize().width());
        type("ENDS");
        EXPECT_EQ(rows().find("NO PAGE IS OPEN"), std::string::npos) << rows();
        const std::string resized = readWhole(page);
        EXPECT_EQ(resized.size(), quiet.size());
        EXPECT_TRUE(resized == quiet) << "the page differs from the one recorded without a resize";
    }
}

// The journal CMDS.OUT and the log record only what ran: after a macro
// that draws and saves (S500.), a macro with a profile export, a grid dump
// and a saved picture, and a page recorded and closed, resizes to every
// size append nothing to the journal, write none of the files again and
// log no command.
TEST_F(GuiResize, TheJournalAndTheLogRecordNothingOnAResize) {
    fs::create_directories(scratchDir() / "BUFKIT");
    {
        std::ofstream macro(scratchDir() / "MACROS" / "RSZ1.CMD");
        macro << "HGHT 500&DUMP\nBUFK LAT40.00N LON100.00W\nSAVS RSZ1\n";
    }
    windowSize({1280, 800});
    type("S500.");
    type("RSZ1.");
    ASSERT_TRUE(fs::exists(scratchDir() / "PRTFIL" / "RSZ1.PNG")) << rows();
    type("SAVE WX5 HGHT 500");
    type("ENDS");
    std::vector<Made> made;
    for (const char* f : {"PRTFIL/H500.PNG", "PRTFIL/RSZ1.PNG", "PRTFIL/WX5.SVG"})
        made.push_back(dateBack(scratchDir() / f));
    for (const auto& e : fs::directory_iterator(scratchDir() / "BUFKIT"))
        if (e.path().extension() == ".buf") made.push_back(dateBack(e.path()));
    ASSERT_EQ(made.size(), 4u);
    const std::string journal = readWhole(scratchDir() / "CMDS.OUT");
    ASSERT_NE(journal.find("S500"), std::string::npos) << journal;
    ASSERT_NE(journal.find("RSZ1"), std::string::npos) << journal;
    const size_t logAt = core::logContents().size();

    for (const QSize& size : kWindowSizes) {
        SCOPED_TRACE(sizeName(size));
        const QSize before = panelSize();
        windowSize(size);
        EXPECT_NE(panelSize(), before);
    }
    EXPECT_EQ(readWhole(scratchDir() / "CMDS.OUT"), journal);
    const std::string log = core::logContents().substr(logAt);
    for (const char* word : {"SAVS", "BUFK", "DUMP", "HGHT", "ENDS", "COMMAND SET FAILED", "P-IFH"})
        EXPECT_EQ(log.find(word), std::string::npos) << word << " in\n" << log;
    for (const Made& m : made) EXPECT_EQ(fs::last_write_time(m.file), m.dated) << m.file << " written again";
}

// A cross section and a time section after a resize: the frame, the level
// labels and the field agree at the new size as a fresh draw there shows
// them, and a field typed after the resize is drawn in that same frame.
struct SectionCase {
    const char* setUp;
    const char* field;
    const char* next;
    QSize from, to;
};
class GuiResizeSection : public GuiResize, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(GuiResizeSection, FrameLevelsAndFieldAgreeAfterAResize) {
    const SectionCase& c = GetParam();
    windowSize(c.from);
    type(c.setUp);
    ASSERT_EQ(rows().find("REFUSED"), std::string::npos) << rows();
    type(c.field);
    windowSize(c.to);
    ASSERT_EQ(panelSize(), main->graphicsArea()->panel(1)->drawingSize());
    const QImage resized = picture(1);
    type(c.next);
    const QImage nextAfterResize = picture(1);

    // Fresh at the new size.
    type(c.setUp);
    type(c.field);
    const QImage fresh = picture(1);
    type(c.next);
    const QImage nextFresh = picture(1);
    const std::string name = std::string(c.setUp).substr(0, 4) + "_" + sizeName(c.to);
    expectSameDrawing(resized, fresh, name + "_" + c.field);
    expectSameDrawing(nextAfterResize, nextFresh, name + "_" + c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GuiResizeSection,
    ::testing::Values(SectionCase{"XSCT 40.00 110.00 45.00 90.00", "THTA", "TEMP", {1280, 800}, {1000, 700}},
                      SectionCase{"XSCT 40.00 110.00 45.00 90.00", "WIND", "THTA", {1280, 800}, {800, 560}},
                      SectionCase{"XSCT 40.00 110.00 45.00 90.00", "TEMP", "WIND", {1000, 700}, {1262, 610}},
                      SectionCase{"TSCT 40.00 100.00", "TEMP", "RELH", {1280, 800}, {1000, 700}},
                      SectionCase{"TSCT 40.00 100.00", "WIND", "TEMP", {1280, 800}, QSize()}));

// A time section chosen as a forecaster chooses it: Display > Time Section,
// the point 40 N 100 W typed into the dialog with the preset levels and
// hours, OK, then a field typed; the window resized. The frame, its levels
// and the field agree with what the same choice and field show drawn afresh
// at the new size, and so does a field typed after the resize.
TEST_F(GuiResize, ATimeSectionChosenInItsDialogAgreesAfterAResize) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    auto choose = [&] {
        withDialogs(kDisplayTime, {{"dialog113", [](QWidget& d) {
                                        auto real = [&](int id, double v) {
                                            auto* f = d.findChild<QDoubleSpinBox*>(QString("field%1").arg(id));
                                            ASSERT_NE(f, nullptr) << id;
                                            f->setValue(v);
                                        };
                                        auto text = [&](int id, const char* t) {
                                            auto* f = d.findChild<QLineEdit*>(QString("field%1").arg(id));
                                            ASSERT_NE(f, nullptr) << id;
                                            f->setText(t);
                                        };
                                        real(app::kTimeLatitude, 40.0);
                                        text(app::kTimeLatitudeLetter, "N");
                                        real(app::kTimeLongitude, 100.0);
                                        text(app::kTimeLongitudeLetter, "W");
                                        text(app::kTimeLevelLetter, "U");
                                        text(app::kTimeTimeLetter, "U");
                                        click(d, QString("button%1").arg(app::kTimeOk));
                                    }}});
        const auto& shown = mapsState().sectionAndDisplayState;
        EXPECT_EQ(shown.DisplayModeChar, 'T') << rows();
        EXPECT_FLOAT_EQ(shown.TimeSectionPoint[0], 40.0f);
        // West-positive, in the range of the grid's longitudes (-260 for 100 W).
        EXPECT_NEAR(std::fmod(double(shown.TimeSectionPoint[1]) + 720.0, 360.0), 100.0, 0.05);
    };
    for (const QSize& to : {QSize(1000, 700), QSize(800, 560)}) {
        const std::string name = "TSCT_dialog_" + sizeName(to);
        SCOPED_TRACE(name);
        windowSize({1280, 800});
        choose();
        type("TEMP");
        ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        windowSize(to);
        ASSERT_EQ(panelSize(), main->graphicsArea()->panel(1)->drawingSize());
        const QImage resized = picture(1);
        type("RELH");
        const QImage nextAfterResize = picture(1);

        // The same choice afresh at the new size.
        choose();
        type("TEMP");
        const QImage fresh = picture(1);
        type("RELH");
        const QImage nextFresh = picture(1);
        expectSameDrawing(resized, fresh, name + "_TEMP");
        expectSameDrawing(nextAfterResize, nextFresh, name + "_RELH");
    }
}

// The label lines of a section's picture (the only texts a section draws
// with the window's face: its frame and fields draw their numbers in
// strokes) keep clear of the frame and the field. Each line stands on a box
// that reaches from the panel's left edge to 3 pixels past its text, and 3
// pixels above and below the text, and covers what lies under it: no line
// of the picture (of the frame, its level numbers, the contours, their
// numbers, the wind symbols) may run through such a box. The drawing
// recorded while the panel drew it, or while a resize drew it again.
std::string linesUnderTheLabels(DrawSurface& s) {
    std::vector<QRectF> boxes;
    for (const DrawnPrimitive& p : s.recorded())
        if (p.kind == DrawnPrimitive::Text && p.x.size() >= 3 && !core::trim(p.text).empty())
            boxes.emplace_back(QPointF(0.0, p.y[0] - 3.0), QPointF(p.x[2] + 3.0, p.y[2] + 3.0));
    if (boxes.size() < 3) return "fewer than three label lines";
    std::string out;
    int lines = 0;
    for (const DrawnPrimitive& p : s.recorded()) {
        if (p.kind != DrawnPrimitive::Polyline) continue;
        ++lines;
        for (size_t i = 0; i < p.x.size(); ++i)
            for (const QRectF& b : boxes) {
                // A point inside the box, or a step that crosses it.
                const QPointF a(p.x[i], p.y[i]);
                const QPointF c = i + 1 < p.x.size() ? QPointF(p.x[i + 1], p.y[i + 1]) : a;
                bool meets = b.contains(a);
                for (int k = 1; k < 8 && !meets; ++k) meets = b.contains(a + (c - a) * (k / 8.0));
                if (meets) {
                    out += "(" + std::to_string(int(a.x())) + "," + std::to_string(int(a.y())) + ") under the label box to (" +
                           std::to_string(int(b.right())) + "," + std::to_string(int(b.top())) + "); ";
                    break;
                }
            }
        if (out.size() > 400) break;
    }
    if (!out.empty()) return out;
    return lines < 100 ? "only " + std::to_string(lines) + " lines drawn" : "";
}

struct LabelCase {
    const char* setUp;
    const char* field;
};
class GuiSectionLabels : public GuiResize, public ::testing::WithParamInterface<LabelCase> {};

// A cross or time section with its field, drawn afresh at each size a
// forecaster gave the window, and drawn at 1280x800 and then resized to
// each: the label block keeps clear of the frame (the "100" beside its top
// level) and of the field.
TEST_P(GuiSectionLabels, TheLabelBlockKeepsClearOfTheFrameAtEachSize) {
    const LabelCase& c = GetParam();
    const std::string name = std::string(c.setUp).substr(0, 4) + "_" + c.field;
    for (const QSize& size : kWindowSizes) {
        SCOPED_TRACE("fresh at " + sizeName(size));
        windowSize(size);
        app::panelSurface(1)->setRecording(true);
        app::panelSurface(1)->clearRecorded();
        type(c.setUp);
        type(c.field);
        ASSERT_EQ(rows().find("REFUSED"), std::string::npos) << rows();
        EXPECT_EQ(linesUnderTheLabels(*app::panelSurface(1)), "");
        app::panelSurface(1)->setRecording(false);
        if (const char* dir = std::getenv("KEST_SCREENSHOT_RESIZE"))
            picture(1).save(QString::fromStdString(std::string(dir) + "/labels_" + name + "_" + sizeName(size) + ".png"));
    }
    for (const QSize& size : {QSize(1000, 700), QSize(1262, 610), QSize(800, 560), QSize()}) {
        SCOPED_TRACE("resized from 1280x800 to " + sizeName(size));
        windowSize({1280, 800});
        app::panelSurface(1)->setRecording(true);
        type(c.setUp);
        type(c.field);
        // The panel drawn again at its new size records what it draws.
        windowSize(size);
        EXPECT_EQ(linesUnderTheLabels(*app::panelSurface(1)), "");
        app::panelSurface(1)->setRecording(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, GuiSectionLabels,
                         ::testing::Values(LabelCase{"XSCT 40.00 110.00 45.00 90.00", "THTA"},
                                           LabelCase{"XSCT 40.00 110.00 45.00 90.00", "TEMP"},
                                           LabelCase{"XSCT 40.00 110.00 45.00 90.00", "WIND"},
                                           LabelCase{"TSCT 40.00 100.00", "TEMP"},
                                           LabelCase{"TSCT 40.00 100.00", "WIND"},
                                           LabelCase{"TSCT 40.00 100.00", "RELH"}));

// The same in the first of four panels of the window of 1280 by 800, and
// after the window is maximised.
TEST_F(GuiResize, TheLabelBlockKeepsClearOfTheFrameInFourPanels) {
    for (const LabelCase& c : {LabelCase{"XSCT 40.00 110.00 45.00 90.00", "THTA"}, LabelCase{"TSCT 40.00 100.00", "WIND"}}) {
        SCOPED_TRACE(c.setUp);
        windowSize({1280, 800});
        type("4PNL");
        type("WIN1");
        ASSERT_EQ(app::panelCount(), 4);
        app::panelSurface(1)->setRecording(true);
        app::panelSurface(1)->clearRecorded();
        type(c.setUp);
        type(c.field);
        EXPECT_EQ(linesUnderTheLabels(*app::panelSurface(1)), "")
            << app::panelSurface(1)->width() << "x" << app::panelSurface(1)->height();
        windowSize(QSize());
        EXPECT_EQ(linesUnderTheLabels(*app::panelSurface(1)), "") << "maximised";
        app::panelSurface(1)->setRecording(false);
        type("1PNL");
    }
}

// Four panels of soundings and a hodograph drawn at 1280x800, then the
// window given each of the forecaster's sizes: every panel says what the
// same four lines drawn afresh at that size say (its frame, traces, labels
// and index panel where a fresh draw puts them), and a resize logs nothing.
TEST_F(GuiResize, FourSoundingPanelsAgreeWithAFreshDrawAfterEachResize) {
    const char* lines[] = {"SKEW STIDKOUN", "STUV STIDKOUN", "TEPH STIDKOUN", "HODO STIDKOUN"};
    auto drawAll = [&] {
        for (int k = 1; k <= 4; ++k) {
            type("WIN" + QString::number(k));
            type(lines[k - 1]);
            ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        }
    };
    // The resizes in turn from the drawing at 1280x800, then the fresh
    // draws at each size.
    windowSize({1280, 800});
    type("4PNL");
    ASSERT_EQ(app::panelCount(), 4);
    drawAll();
    std::vector<std::vector<QImage>> resized;
    for (const QSize& size : kWindowSizes) {
        const size_t logAt = core::logContents().size();
        windowSize(size);
        EXPECT_EQ(loggedBesidesTheLoop(logAt), "") << sizeName(size);
        resized.emplace_back();
        for (int k = 1; k <= 4; ++k) resized.back().push_back(picture(k));
    }
    for (size_t n = 0; n < std::size(kWindowSizes); ++n) {
        windowSize(kWindowSizes[n]);
        drawAll();
        for (int k = 1; k <= 4; ++k)
            expectSameDrawing(resized[n][size_t(k - 1)], picture(k),
                              std::string(lines[k - 1]).substr(0, 4) + "_4pnl_" + sizeName(kWindowSizes[n]));
    }
    type("1PNL");
}

// A sounding diagram or a hodograph in one panel, resized: it says what a
// fresh draw at the new size says (the Skew-T from 1262x610 to 800x560 was
// squeezed into a frame 245 pixels wide where a fresh one is 333, its
// index text about 5 pixels high).
struct DiagramCase {
    const char* line;
    QSize from, to;
};
class GuiResizeDiagram : public GuiResize, public ::testing::WithParamInterface<DiagramCase> {};

TEST_P(GuiResizeDiagram, AgreesWithAFreshDraw) {
    const DiagramCase& c = GetParam();
    windowSize(c.from);
    type(c.line);
    ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    const size_t logAt = core::logContents().size();
    windowSize(c.to);
    EXPECT_EQ(loggedBesidesTheLoop(logAt), "");
    const QImage resized = picture(1);
    type(c.line);
    expectSameDrawing(resized, picture(1), std::string(c.line).substr(0, 4) + "_" + sizeName(c.to));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuiResizeDiagram,
                         ::testing::Values(DiagramCase{"SKEW STIDKOUN", {1262, 610}, {800, 560}},
                                           DiagramCase{"STUV STIDKOUN", {1000, 700}, {1262, 610}},
                                           DiagramCase{"TEPH STIDKOUN", {800, 560}, QSize()},
                                           DiagramCase{"HODO STIDKOUN", {1280, 800}, {800, 560}}));

// A picture after a resize is the fresh draw at the same size, pixel for
// pixel; where not, the message says in which rectangle they differ.
void expectSamePixels(const QImage& resized, const QImage& fresh, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(resized.size(), fresh.size());
    long pixels = 0;
    QRect where;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            if ((resized.pixel(x, y) | 0xFF000000u) != (fresh.pixel(x, y) | 0xFF000000u)) {
                ++pixels;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(pixels, 0) << "differing in x " << where.left() << " to " << where.right() << ", y " << where.top()
                         << " to " << where.bottom();
    if (const char* dir = std::getenv("KEST_SCREENSHOT_RESIZE")) {
        resized.save(QString::fromStdString(std::string(dir) + "/" + what + "_resized.png"));
        fresh.save(QString::fromStdString(std::string(dir) + "/" + what + "_fresh.png"));
    }
}

// A sounding diagram drawn in a small window, then the window grown (as a
// forecaster maximises it to read the upper winds), or drawn in a large one
// and the window shrunk: the panel is the one the same line typed again at
// the new size draws, pixel for pixel, its top wind barbs (100 and 200 hPa
// at the frame's right edge, beyond the panel's old height) included. In
// one panel and in four (SKEW, STUV and TEPH in windows 1 to 3); the sizes
// grown to are those the barbs were lost at (1600x981 a maximised window).
struct LaidOutCase {
    QSize from, to;
};
class GuiDiagramLaidOutAgain : public GuiResize, public ::testing::WithParamInterface<LaidOutCase> {};

TEST_P(GuiDiagramLaidOutAgain, KeepsEveryPartOfAFreshDrawInOnePanel) {
    const LaidOutCase& c = GetParam();
    for (const char* line : {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W"}) {
        const std::string name = std::string(line).substr(0, 4) + "_" + sizeName(c.from) + "_to_" + sizeName(c.to);
        SCOPED_TRACE(name);
        windowSize(c.from);
        type(line);
        ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        const QSize before = panelSize();
        windowSize(c.to);
        ASSERT_NE(panelSize(), before) << "the window kept its size";
        const QImage grown = picture(1);
        type(line);
        expectSamePixels(grown, picture(1), name);
    }
}

TEST_P(GuiDiagramLaidOutAgain, KeepsEveryPartOfAFreshDrawInFourPanels) {
    const LaidOutCase& c = GetParam();
    const char* lines[] = {"SKEW LAT35.00N LON100.00W", "STUV LAT35.00N LON100.00W", "TEPH LAT35.00N LON100.00W"};
    auto drawAll = [&] {
        for (int k = 1; k <= 3; ++k) {
            type("WIN" + QString::number(k));
            type(lines[k - 1]);
            ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        }
    };
    windowSize(c.from);
    type("4PNL");
    ASSERT_EQ(app::panelCount(), 4);
    drawAll();
    const QSize before = panelSize();
    windowSize(c.to);
    ASSERT_NE(panelSize(), before) << "the window kept its size";
    std::vector<QImage> grown;
    for (int k = 1; k <= 3; ++k) grown.push_back(picture(k));
    drawAll();
    for (int k = 1; k <= 3; ++k) {
        expectSamePixels(grown[size_t(k - 1)], picture(k),
                         std::string(lines[k - 1]).substr(0, 4) + "_4pnl_" + sizeName(c.from) + "_to_" + sizeName(c.to));
    }
    type("1PNL");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuiDiagramLaidOutAgain,
                         ::testing::Values(LaidOutCase{{1000, 680}, {1380, 960}}, LaidOutCase{{1280, 800}, {1600, 981}},
                                           LaidOutCase{{800, 560}, {1262, 900}}, LaidOutCase{{1380, 960}, {1000, 680}}),
                         [](const ::testing::TestParamInfo<LaidOutCase>& sizes) {
                             const LaidOutCase& c = sizes.param;
                             return std::string(c.to.height() > c.from.height() ? "Grown" : "Shrunk") + "To" +
                                    std::to_string(c.to.width()) + "x" + std::to_string(c.to.height());
                         });

// The speed rings of a hodograph (closed lines of 361 points) are circles
// at every size: as wide as they are high, to a pixel, drawn afresh in one
// panel maximised and after each resize from 1262x610.
TEST_F(GuiResize, HodographRingsAreRoundAtEverySize) {
    auto expectRoundRings = [&](const std::string& what) {
        SCOPED_TRACE(what);
        int rings = 0;
        for (const DrawnPrimitive& p : app::panelSurface(1)->recorded()) {
            if (p.kind != DrawnPrimitive::Polyline || p.x.size() != 361) continue;
            const auto [x0, x1] = std::minmax_element(p.x.begin(), p.x.end());
            const auto [y0, y1] = std::minmax_element(p.y.begin(), p.y.end());
            EXPECT_NEAR(*x1 - *x0, *y1 - *y0, 1.5) << "ring " << rings;
            ++rings;
        }
        EXPECT_GE(rings, 2);
    };
    auto drawn = [&](QSize size) {
        windowSize(size);
        app::panelSurface(1)->setRecording(true);
        app::panelSurface(1)->clearRecorded();
        type("HODO STIDKOUN");
        ASSERT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    };
    drawn(QSize());
    expectRoundRings("fresh maximised");
    drawn({1262, 610});
    for (const QSize& size : {QSize(800, 560), QSize(), QSize(1000, 700)}) {
        windowSize(size);
        expectRoundRings("resized to " + sizeName(size));
        app::panelSurface(1)->clearRecorded();
    }
}

// The station models of DEC1505S12.QAV (STWX SFC) drawn at 800x560, then the
// window given each size in turn: each station's model reads as a fresh
// plot at that size draws it. Looked at through its sky-cover symbol, a
// disc of radius 8 pixels (3.5 symbol sizes of 2.2, rounded up) centred on
// the station's pixel: the pixels inside its outline (the cover's fill or
// blank) are those of the fresh plot, the resized model standing at most two
// pixels from the fresh one. Every station drawn at the first size and in the
// fresh plot is compared.
TEST_F(GuiResize, StationModelsReadAsAFreshPlotAfterEachResize) {
    // The stations of the observation file: two lines each, the first with
    // the identifier, the WMO number, the latitude and the longitude (east
    // positive).
    std::vector<std::pair<float, float>> stations;
    {
        std::ifstream in(scratchDir() / "OBS" / "DEC1505S12.DAT");
        std::string first, second;
        while (std::getline(in, first) && std::getline(in, second)) {
            std::istringstream words(first);
            std::string id, wmo;
            float latitude = 0.0f, longitude = 0.0f;
            if (words >> id >> wmo >> latitude >> longitude) stations.push_back({latitude, -longitude});
        }
    }
    ASSERT_GE(stations.size(), 10u);
    constexpr int kRadius = 8;
    // The stations' pixels (image rows, y down) on the panel as drawn now.
    auto pixelsOfStations = [&] {
        std::vector<QPoint> out;
        const int h = app::panelSurface(1)->height();
        for (auto [latitude, longitude] : stations) {
            float x = 0.0f, y = 0.0f;
            graphics::earthGeometry().earthToDevice(1, &latitude, &longitude, &x, &y, true);
            out.push_back(QPoint(int(std::lround(x)), h - 1 - int(std::lround(y))));
        }
        return out;
    };
    const QRgb ground = QColor(platform::colourRed(app::panelBackground()),
                               platform::colourGreen(app::panelBackground()),
                               platform::colourBlue(app::panelBackground()))
                            .rgb();
    // A station is drawn where most of its circle's outline is inked.
    auto drawnAt = [&](const QImage& p, QPoint c) {
        int inked = 0;
        for (int k = 0; k < 32; ++k) {
            const double a = k * std::numbers::pi / 16;
            const QPoint q(c.x() + int(std::lround(kRadius * std::cos(a))), c.y() + int(std::lround(kRadius * std::sin(a))));
            inked += p.rect().contains(q) && (p.pixel(q) | 0xFF000000u) != (ground | 0xFF000000u);
        }
        return inked >= 24;
    };
    // The share of the disc's inside that is the same in both pictures (to
    // the shade an edge smoothed a little differently takes).
    constexpr int kShade = 64;
    auto sameInside = [&](const QImage& a, QPoint ca, const QImage& b, QPoint cb) {
        const int r = kRadius - 1;
        int inside = 0, equal = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy > r * r) continue;
                const QPoint pa = ca + QPoint(dx, dy), pb = cb + QPoint(dx, dy);
                if (!a.rect().contains(pa) || !b.rect().contains(pb)) continue;
                ++inside;
                const QRgb u = a.pixel(pa), v = b.pixel(pb);
                equal += std::abs(qRed(u) - qRed(v)) <= kShade && std::abs(qGreen(u) - qGreen(v)) <= kShade &&
                         std::abs(qBlue(u) - qBlue(v)) <= kShade;
            }
        return inside == 0 ? 0.0 : double(equal) / double(inside);
    };

    const QSize sizes[] = {QSize(1262, 610), QSize(1000, 700), QSize(), QSize(800, 560)};
    windowSize({800, 560});
    type("OPEN DEC1505S12.QAV");
    type("STWX SFC");
    const QImage first = picture(1);
    std::vector<bool> drawnFirst;
    for (const QPoint& c : pixelsOfStations()) drawnFirst.push_back(drawnAt(first, c));
    ASSERT_GE(std::count(drawnFirst.begin(), drawnFirst.end(), true), 2) << rows();
    std::vector<QImage> resized;
    for (const QSize& size : sizes) {
        windowSize(size);
        resized.push_back(picture(1));
    }
    for (size_t n = 0; n < std::size(sizes); ++n) {
        SCOPED_TRACE(sizeName(sizes[n]));
        windowSize(sizes[n]);
        type("STWX SFC");
        const QImage fresh = picture(1);
        const QImage& after = resized[n];
        ASSERT_EQ(after.size(), fresh.size());
        const std::vector<QPoint> at = pixelsOfStations();
        int compared = 0;
        for (size_t k = 0; k < stations.size(); ++k) {
            if (!drawnFirst[k] || !drawnAt(fresh, at[k])) continue;
            ++compared;
            double best = 0.0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    best = std::max(best, sameInside(fresh, at[k], after, at[k] + QPoint(dx, dy)));
            EXPECT_GE(best, 0.97) << "the station at " << stations[k].first << " N " << stations[k].second << " W";
        }
        EXPECT_GE(compared, 2);
        if (const char* dir = std::getenv("KEST_SCREENSHOT_RESIZE")) {
            after.save(QString::fromStdString(std::string(dir) + "/stwx_" + sizeName(sizes[n]) + "_resized.png"));
            fresh.save(QString::fromStdString(std::string(dir) + "/stwx_" + sizeName(sizes[n]) + "_fresh.png"));
        }
    }
}

}  // namespace
}  // namespace kest::test
