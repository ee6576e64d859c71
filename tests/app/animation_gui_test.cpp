// Animations as the forecaster starts and stops them: the typed form and
// what a refused one says, the unattended run's status when no frame could
// be built, the command bar's STOP and the key S while the frames are
// built (a line sent meanwhile waits for the animation to end), and the
// message rows while they play.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/animation.h"
#include "app/dialog_steps.h"
#include "app/main_loop.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_window.h"
#include "app/startup.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHowTyped =
    "NO ANIMATION BUILT: ANIM IS A SET OF ITS OWN AFTER AN &, AS IN  HGHT 500&ANIM";

size_t frameCount() {
    const fs::path folder = scratchDir() / "KESTOVARN" / "ANIMATE";
    size_t n = 0;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
    return n;
}

class GuiAnimation : public SampleWindowTest {
  protected:
    GuiAnimation() { waitsTakeNoTime = true; }

    // Types the line and, once the Animation Control window shows, stops the
    // playing; the message rows as they stood then. False when the window
    // never showed.
    bool playUntilControlShows(const QString& line, std::string& shownRows) {
        int ticks = 0;
        bool stopped = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (stopped) return;
            if (++ticks > 400 || shownWindow("animationControl")) {
                shownRows = rows();
                stopped = true;
                main->commandAction(kAnimationStop)->trigger();
            }
        });
        poll.start(20);
        type(line);
        poll.stop();
        return stopped && ticks <= 400;
    }
};

// Typed, an animation is the display's sets and "&ANIM": the line animates.
// ANIM opening the line, or standing inside a set, builds nothing and the
// rows say how the line is written.
TEST_F(GuiAnimation, ARefusedTypedAnimationSaysHowItIsWritten) {
    for (const char* line : {"HGHT 500 ANIM", "ANIM HGHT 500"}) {
        SCOPED_TRACE(line);
        type(line);
        EXPECT_NE(rows().find(kHowTyped), std::string::npos) << rows();
        EXPECT_EQ(rows().find("ANIM 500"), std::string::npos) << rows();  // no field ANIM looked for
        EXPECT_EQ(frameCount(), 0u);
    }
    type("HGHT 500&ANIM");
    EXPECT_EQ(frameCount(), 5u);  // hours 0 to 96 of the sample
    EXPECT_NE(rows().find("ANIMATION: 5 FRAMES SAVED"), std::string::npos) << rows();
}

// While the frames are built, the command bar's STOP and the key S that the
// message names end the build: nothing more is built and nothing plays. The
// user acts during the wait after the first frame is stored.
TEST_F(GuiAnimation, StopOrTheKeySEndTheBuild) {
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"STOP of the command bar", [&] { main->findChild<QPushButton*>("button2")->click(); }},
        {"the key S",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
             QApplication::sendEvent(field(), &press);
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, "s");
             QApplication::sendEvent(field(), &release);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratchDir() / "KESTOVARN" / "ANIMATE");
        int waits = 0;
        fakeSleeper([&](double) {
            if (waits++ == 0) c.act();
        });
        type("ANI.");
        EXPECT_GE(waits, 1);
        EXPECT_EQ(frameCount(), 1u) << "the build went on";
        EXPECT_NE(rows().find("ANIMATION STOPPED WHILE BUILDING: 1 FRAME SAVED, NOT PLAYED"),
                  std::string::npos)
            << rows();
        EXPECT_EQ(rows().find("BUILDING ANIMATION"), std::string::npos) << rows();
        EXPECT_TRUE(field()->text().isEmpty()) << field()->text().toStdString();
        EXPECT_FALSE(main->animationWindow()->isVisible());
    }
}

// A line sent with GO, or with Return in the command bar, while the frames
// are built does not end the build: it is typed ahead as any other line and
// runs once the animation has ended. The user sends it during the wait after
// the first frame is stored.
TEST_F(GuiAnimation, ALineSentWhileTheFramesAreBuiltRunsAfterThem) {
    struct Case {
        const char* name;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"GO", [&] { main->findChild<QPushButton*>("button1")->click(); }},
        {"Return",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(field(), &press);
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(field(), &release);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratchDir() / "KESTOVARN" / "ANIMATE");
        type("TEMP 850");
        int waits = 0;
        fakeSleeper([&](double) {
            if (waits++ != 0) return;
            field()->setText("HGHT 300");
            c.send();
        });
        type("HGHT 500&ANIM");
        fakeSleeper([](double) {});
        EXPECT_EQ(frameCount(), 5u) << "the build did not go on";
        EXPECT_EQ(rows().find("STOPPED WHILE BUILDING"), std::string::npos) << rows();
        const std::string journal = readText(scratchDir() / "CMDS.OUT");
        EXPECT_EQ(journal.substr(journal.size() - 80), core::fmtA("HGHT 300", 79) + "\n");
        const std::string status = main->statusField()->text().toStdString();
        EXPECT_NE(status.find("LEVEL= 300"), std::string::npos) << status;
        EXPECT_TRUE(field()->text().isEmpty()) << field()->text().toStdString();
    }
}

// The key S stops the build only as a key of its own: typed into a line the
// user has begun in the command bar ("PRE" and then S of "PRES SFC") it is a
// letter of that line, the build goes on, and the line runs after it.
TEST_F(GuiAnimation, AnSInALineTypedAheadIsALetterOfIt) {
    fs::remove_all(scratchDir() / "KESTOVARN" / "ANIMATE");
    int waits = 0;
    fakeSleeper([&](double) {
        if (waits++ != 0) return;
        field()->setText("PRE");
        field()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ShiftModifier, "S");
        QApplication::sendEvent(field(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ShiftModifier, "S");
        QApplication::sendEvent(field(), &release);
        EXPECT_EQ(field()->text().toStdString(), "PRES");
        field()->setText("PRES SFC");
        main->findChild<QPushButton*>("button1")->click();
    });
    type("HGHT 500&ANIM");
    fakeSleeper([](double) {});
    EXPECT_EQ(frameCount(), 5u) << "the build did not go on";
    EXPECT_EQ(rows().find("STOPPED WHILE BUILDING"), std::string::npos) << rows();
    const std::string journal = readText(scratchDir() / "CMDS.OUT");
    EXPECT_EQ(journal.substr(journal.size() - 80), core::fmtA("PRES SFC", 79) + "\n");
}

// While the frames play, the rows say so and how to end it, not that they
// are being built.
TEST_F(GuiAnimation, WhileFramesPlayTheRowsSaySo) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    std::string shown;
    ASSERT_TRUE(playUntilControlShows("ANI.", shown)) << "the Animation Control window never showed";
    EXPECT_NE(shown.find("ANIMATION PLAYING"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("BUILDING ANIMATION"), std::string::npos) << shown;
}

// While the frames play, the status bar names the level and hour of the
// frame on the screen: from a chart at 850 hPa and hour 0, the 500 hPa
// heights of the five hours 0 to 96 of the sample.
TEST_F(GuiAnimation, TheStatusBarFollowsTheFramesAsTheyPlay) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    type("TEMP 850");
    ASSERT_NE(main->statusField()->text().toStdString().find("LEVEL= 850"), std::string::npos);
    std::vector<std::string> seen;
    int ticks = 0;
    bool stopped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (stopped || !shownWindow("animationControl")) return;
        const std::string status = main->statusField()->text().toStdString();
        if (seen.empty() || seen.back() != status) seen.push_back(status);
        bool lastHourSeen = false;
        for (const auto& s : seen) lastHourSeen = lastHourSeen || s.find("FHR= 96") != std::string::npos;
        if (++ticks > 500 || (lastHourSeen && seen.size() >= 5)) {
            stopped = true;
            main->commandAction(kAnimationStop)->trigger();
        }
    });
    poll.start(20);
    type("HGHT 500&ANIM");
    poll.stop();
    ASSERT_TRUE(stopped) << "the Animation Control window never showed";
    std::string all;
    for (const auto& s : seen) all += s + "\n";
    for (const char* hour : {"FHR=  0", "FHR= 24", "FHR= 48", "FHR= 72", "FHR= 96"}) {
        SCOPED_TRACE(hour);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [&](const std::string& s) { return s.find(hour) != std::string::npos; }))
            << all;
    }
    for (const auto& s : seen) EXPECT_NE(s.find("LEVEL= 500"), std::string::npos) << s;
    // Once stopped, the bar names the frame left on the screen.
    EXPECT_NE(main->statusField()->text().toStdString().find("LEVEL= 500"), std::string::npos);
}

// In the window, an animation of which a frame failed plays the frames that
// worked; when the playing ends the rows say which frame failed and why.
TEST_F(GuiAnimation, AFailedFrameIsSaidWhenThePlayingEnds) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANX.CMD", "ANFA\nLOOP\nHGHT  500\nENDL\nLOOP\nHGTH  500\nENDL\n");
    std::string shown;
    ASSERT_TRUE(playUntilControlShows("ANX.", shown)) << "the Animation Control window never showed";
    EXPECT_EQ(frameCount(), 1u);
    EXPECT_NE(rows().find("ANIMATION FRAME 2 NOT SAVED: HGTH  500   0 NOT FOUND - TRY AGAIN"), std::string::npos)
        << rows();
}

// Unattended, an animation whose every frame fails is a failed macro, as
// the same lines without ANIM are; one whose frames are built is not. (One
// run a case: a run leaves the program's state behind it.)
int runUnattended(const char* macro, const char* lines) {
    installEveryShippedFile();
    writeText(std::string("MACROS/") + macro + "CMD", lines);
    MainLoop loop;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", macro};
    const int status = KESTOVARN(start, nullptr, loop);
    app::releasePanels();
    return status;
}

TEST(AnimationUnattended, AnAnimationWhoseSetsAllFailFailsTheRun) {
    EXPECT_EQ(runUnattended("AXX.", "ANIM\nLOOP\nXXXX  500\nENDL\n"), kExitMacroFailed);
    const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_NE(log.find("MSG 1: NO ANIMATION BUILT: EVERY FRAME FAILED"), std::string::npos);
}

TEST(AnimationUnattended, TheSameSetsWithoutAnimationFailTheRun) {
    EXPECT_EQ(runUnattended("NXX.", "LOOP\nXXXX  500\nENDL\n"), kExitMacroFailed);
}

TEST(AnimationUnattended, AnAnimationOfFramesEndsWell) {
    EXPECT_EQ(runUnattended("AOK.", "ANIM\nLOOP\nHGHT  500\nENDL\n"), kExitDone);
    EXPECT_EQ(frameCount(), 5u);
}

}  // namespace
}  // namespace kest::test
