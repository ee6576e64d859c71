// Animations: the player's buttons, the frame files, and frames built on the
// sample through the command processor.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "app/animation.h"
#include "app/menu_table.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "core/log.h"
#include "graphics/state.h"
#include "griddata/level_lists.h"
#include "messages/state.h"
#include "platform/dialogs.h"
#include "sections/state.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;
using app::AnimationPlayer;
using State = AnimationPlayer::State;

TEST(AnimationPlayer, ButtonsStepWithinTheFramesAndTheDelayStaysAtOrAboveZero) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        State state;
        int frame;
        int delay;
    };
    const Case cases[] = {
        {"plays on", {0, 0}, State::Playing, 3, 250},
        {"to the end of the cycle", {0, 0, 0, 0}, State::CyclePause, 4, 250},
        {"and round again", {0, 0, 0, 0, 0}, State::Playing, 1, 250},
        {"back from 1 gives the last", {kAnimationPause, kAnimationStepBack}, State::Paused, 4, 250},
        {"forward from the last gives 1",
         {0, 0, 0, kAnimationPause, kAnimationStepForward},
         State::Paused,
         1,
         250},
        {"start resumes where it paused", {0, kAnimationPause, kAnimationStart}, State::Playing, 2, 250},
        {"restart at the end of the cycle", {0, 0, 0, 0, kAnimationStart}, State::Playing, 1, 250},
        {"slower", {kAnimationSlower, kAnimationSlower}, State::Playing, 3, 270},
        {"stop", {0, kAnimationStop}, State::Stopped, 2, 250},
        {"pause twice stops", {kAnimationPause, kAnimationPause}, State::Stopped, 1, 250},
        {"another button while paused stops", {kAnimationPause, kAnimationFaster}, State::Stopped, 1, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationPlayer p(4);
        for (int id : c.presses) p.press(id);
        EXPECT_EQ(p.state(), c.state);
        EXPECT_EQ(p.frame(), c.frame);
        EXPECT_EQ(p.delay(), c.delay);
    }
    // 30 presses of "Increase Animation Speed" from 250 ms: 0, never below.
    AnimationPlayer p(5);
    for (int k = 0; k < 30; ++k) p.press(kAnimationFaster);
    EXPECT_EQ(p.delay(), 0);
    // The frames went on meanwhile: five presses to the end of the cycle, a
    // sixth starts it again, five times over.
    EXPECT_EQ(p.state(), State::Playing);
    EXPECT_EQ(p.frame(), 1);
}

TEST(AnimationFrames, NamesHoldNoBlanks) {
    EXPECT_EQ(app::animationFramePath(1).filename(), "001.BMP");
    EXPECT_EQ(app::animationFramePath(12, 'a').filename(), "012a.BMP");
    EXPECT_EQ(app::animationFramePath(123, 'd').filename(), "123d.BMP");
    EXPECT_EQ(app::animationFramePath(7).parent_path(), scratchDir() / "KESTOVARN" / "ANIMATE");
}

class AnimationOnSample : public SampleOnPanel {
  protected:
    void SetUp() override {
        SampleOnPanel::SetUp();
        platform::setInteractive(false);
        char result = ' ';
        SAVLVTM(result);  // CURRTIM.DSP: hours 0 to 96
        ASSERT_EQ(result, '0');
    }
    static fs::path frame(const std::string& name) { return scratchDir() / "KESTOVARN" / "ANIMATE" / name; }
    // The message shows on one of the rows (under the prompt).
    bool shows(const std::string& text) const {
        for (const auto& r : messagesState().messageArea.rows)
            if (core::trimRight(r) == text) return true;
        return false;
    }
    static std::vector<std::string> frames() {
        std::vector<std::string> out;
        if (!fs::exists(scratchDir() / "KESTOVARN" / "ANIMATE")) return out;
        for (const auto& e : fs::directory_iterator(scratchDir() / "KESTOVARN" / "ANIMATE"))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AnimationOnSample, AMacroOverFiveHoursLeavesFiveFramesOneAnHour) {
    fs::create_directories(scratchDir() / "KESTOVARN" / "ANIMATE");
    writeText("KESTOVARN/ANIMATE/009.BMP", "a frame of an earlier, longer animation");
    // As in an unattended run, no listing has written the hour list yet.
    fs::remove(scratchDir() / "CURRTIM.DSP");
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    run("ANI.");
    EXPECT_EQ(frames(), (std::vector<std::string>{"001.BMP", "002.BMP", "003.BMP", "004.BMP", "005.BMP"}));
    EXPECT_TRUE(shows("ANIMATION: 5 FRAMES SAVED, NOT PLAYED"));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 96);
    // Frame k is the chart of hour 24 (k - 1), as the line draws it alone.
    std::vector<QImage> pictures;
    for (const auto& f : frames()) pictures.emplace_back(QString::fromStdString(frame(f).string()));
    for (size_t k = 1; k < pictures.size(); ++k) EXPECT_NE(pictures[k], pictures[k - 1]) << k;
    for (int k = 1; k <= 5; ++k) {
        griddataState().fieldSelection.ForecastHour = int16_t(24 * (k - 1));
        run("HGHT  500");
        const fs::path alone = scratchDir() / "alone.BMP";
        ASSERT_EQ(surface->save(alone), 0);
        EXPECT_EQ(QImage(QString::fromStdString(alone.string())), pictures[size_t(k - 1)])
            << "hour " << 24 * (k - 1);
    }
    EXPECT_EQ(griddataState().animationFrameState.active, 0);
}

TEST_F(AnimationOnSample, BlocksOfAnAnfaMacroAreTheFramesAndTheHourStays) {
    griddataState().fieldSelection.ForecastHour = 48;
    writeText("MACROS/ANF.CMD",
              "ANFA\nLOOP\nHGHT  500\nENDL\nLOOP\nTEMP  850\nENDL\nLOOP\nHGHT  300\nENDL\n");
    run("ANF.");
    EXPECT_EQ(frames(), (std::vector<std::string>{"001.BMP", "002.BMP", "003.BMP"}));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
}

// A typed line animates with ANIM as a set of its own after an "&": one
// that opens the line, or stands inside a set, builds nothing, fails, and
// says how the line is written.
TEST_F(AnimationOnSample, TypedAnimBuildsNothing) {
    for (const char* line : {"ANIM", "ANIM HGHT  500", "HGHT  500 ANIM"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(run(line), 0);
        EXPECT_TRUE(frames().empty());
        EXPECT_TRUE(shows("NO ANIMATION BUILT: ANIM IS A SET OF ITS OWN AFTER AN &, AS IN  HGHT 500&ANIM"));
    }
    EXPECT_EQ(run("HGHT  500&ANIM"), 0);
    EXPECT_EQ(frames().size(), 5u);
}

TEST_F(AnimationOnSample, AFrameThatCannotBeSavedEndsBuildingNamingIt) {
    fs::create_directories(frame("002.BMP"));  // a folder where frame 2 goes
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    run("ANI.");
    EXPECT_TRUE(shows(" ANIMATION FRAME 002.BMP NOT SAVED: A FOLDER HAS THAT NAME"));
    EXPECT_TRUE(fs::exists(frame("001.BMP")));
    EXPECT_FALSE(fs::exists(frame("003.BMP")));
}

// A section line keeps its fixed columns in an animation macro as it does in
// any macro: the section runs between the points it names. (Reformatted as
// free typing, the numbers fall apart and no section is set up.)
TEST_F(AnimationOnSample, ASectionLineOfAMacroKeepsItsPoints) {
    run("XSCH  40.00  125.00  40.00   70.00");
    const auto typed = sectionsState().PathEndsGrid;
    ASSERT_GT(sectionsState().PathPointCount, 1);
    run("PLAN");
    sectionsState().PathEndsGrid = {};
    writeText("MACROS/ANX.CMD", "ANFA\nLOOP\nXSCH  40.00  125.00  40.00   70.00\nENDL\n");
    run("ANX.");
    EXPECT_EQ(sectionsState().PathEndsGrid, typed);
}

TEST_F(AnimationOnSample, AllWindowsOnOnePanelSavesThatPanel) {
    graphicsState().AllPanelsFlag = -1;
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    run("ANI.");
    EXPECT_EQ(frames().size(), 5u);
    EXPECT_EQ(frames().front(), "001.BMP");
}

}  // namespace
}  // namespace kest::test
