// Greyed and checked states of the menu items and toolbar buttons: at start
// in one and four panels, after a grid file opened, after a dialog button,
// through the panel layout switches, and as the display mode changes between
// the plan view and the two sections.
#include "graphics/state.h"
#include "maps/state.h"
#include "menu_fixture.h"
#include "sections/state.h"

namespace kest::test {
namespace {

using States = MenuTest;

TEST_F(States, AtStartOnlyOpenIsAvailableOnTheToolbar) {
    startWithMenus(false);
    for (const ToolTip& t : app::toolTips()) {
        const bool expectEnabled = t.id == kOpenQavFile || t.id == kPanelSwitch;
        EXPECT_EQ(enabled(t.id), expectEnabled) << t.id;
        if (t.id != kOpenQavFile) {
            EXPECT_EQ(menuWindow.shown.at(t.id).first, expectEnabled) << t.id;
        }
    }
    EXPECT_FALSE(enabled(kSurfaceFronts));
    EXPECT_TRUE(checked(kWindow1));
    EXPECT_FALSE(checked(kPanelSwitch));
    // The menu's own items stay available.
    for (int id : {kOpenNewFile, kChangeFile, kListFile, kDisplayPlan, kMacroHelp, kExit})
        EXPECT_TRUE(enabled(id));
}

TEST_F(States, AFourPanelStartEnablesTheOtherWindows) {
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(scratchDir() / "USER/KESTCFG.DAT", lines));
    lines[14] = "4PNL";
    ASSERT_TRUE(core::writeLinesAtomic(scratchDir() / "USER/KESTCFG.DAT", lines));
    startWithMenus(false);
    EXPECT_TRUE(checked(kPanelSwitch));
    EXPECT_TRUE(checked(kWindow1));
    for (int id : {kWindow1, kWindow2, kWindow3, kWindow4}) EXPECT_TRUE(enabled(id));
}

TEST_F(States, StationPlotsAndFrontsFollowTheFileAndItsBulletin) {
    startWithMenus();
    struct Case {
        int profileSource;
        bool bulletin;
        bool stations, fronts;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{3, true, true, true},
                          Case{2, false, true, false}}) {
        app::menuStatesGridFileOpened(c.profileSource, c.bulletin);
        EXPECT_EQ(enabled(kStationPlot), c.stations) << c.profileSource;
        EXPECT_EQ(enabled(kSurfaceFronts), c.fronts) << c.profileSource;
    }
}

TEST_F(States, DialogButtonsMakeOverlayAndEraseAvailable) {
    startWithMenus();
    EXPECT_FALSE(enabled(kOverlay));
    EXPECT_FALSE(enabled(kEraseMap));
    loop.commandBarStop();
    EXPECT_TRUE(enabled(kOverlay));
    EXPECT_TRUE(enabled(kEraseMap));
}

// A time section chosen in its dialog keeps "Choose Time Section Display"
// available from the next pass of the main loop on.
TEST_F(States, AChosenTimeSectionMakesItsButtonAvailable) {
    startWithMenus();
    EXPECT_FALSE(enabled(kChooseTime));
    loop.commandBarGo("");
    EXPECT_FALSE(enabled(kChooseTime));
    sectionsState().TimeSectionChosenFlag = true;
    loop.commandBarGo("");
    EXPECT_TRUE(enabled(kChooseTime));
}

TEST_F(States, TheDisplayModeMovesTheChecksBetweenPlanAndSections) {
    startWithMenus();
    app::menuStatesGridFileOpened(0, false);

    app::menuStatesSectionEntered(2);  // a cross section
    EXPECT_TRUE(enabled(kChooseCross) && checked(kChooseCross) && checked(kDisplayCross));
    EXPECT_FALSE(checked(kChoosePlan));
    EXPECT_FALSE(checked(kDisplayPlan));
    EXPECT_TRUE(enabled(kChoosePlan));
    for (int id = kZoomOut; id <= kPanSouth; ++id) EXPECT_FALSE(enabled(id)) << id;

    app::menuStatesSectionEntered(3);  // then a time section
    EXPECT_TRUE(checked(kChooseTime) && checked(kDisplayTime));
    EXPECT_FALSE(checked(kChooseCross));
    EXPECT_FALSE(checked(kDisplayCross));
    EXPECT_TRUE(enabled(kChooseCross));  // it stays defined

    app::menuStatesPlanView();
    EXPECT_TRUE(checked(kChoosePlan) && checked(kDisplayPlan));
    EXPECT_FALSE(checked(kChooseTime) || checked(kDisplayTime));
    for (int id = kZoomOut; id <= kPanSouth; ++id) EXPECT_TRUE(enabled(id)) << id;
    for (int id : {kHourBack, kHourForward, kLevelDown, kLevelUp}) EXPECT_TRUE(enabled(id)) << id;

    app::menuStatesSectionEntered(2);
    app::menuStatesSectionLeft(2);  // the user left the cross-section set-up
    EXPECT_FALSE(checked(kChooseCross) || checked(kDisplayCross) || enabled(kChooseCross));
    // The window shows each state as last set.
    EXPECT_EQ(menuWindow.shown[kChooseCross], std::make_pair(false, false));
    EXPECT_EQ(menuWindow.shown[kDisplayPlan], std::make_pair(true, false));
}

TEST_F(States, PanelSwitchesSetTheWindowStatesAndRebuildTheMenuBar) {
    startWithMenus();
    const int builds = menuWindow.menuBuilds;
    loop.menuCommand(kPanelSwitch);
    EXPECT_TRUE(graphicsState().FourPanelFlag);
    EXPECT_TRUE(checked(kPanelSwitch) && checked(kWindow1));
    for (int id : {kWindow2, kWindow3, kWindow4}) EXPECT_TRUE(enabled(id));

    // Back to one panel while a cross section is shown.
    mapsState().sectionAndDisplayState.CrossSectionMode = 12;
    mapsState().sectionAndDisplayState.TimeSectionPoint = {40.0f, 100.0f};  // a time section is defined
    loop.menuCommand(kPanelSwitch);
    EXPECT_FALSE(graphicsState().FourPanelFlag);
    EXPECT_TRUE(enabled(kPanelSwitch));
    EXPECT_FALSE(checked(kPanelSwitch));
    for (int id : {kWindow2, kWindow3, kWindow4}) EXPECT_FALSE(enabled(id));
    EXPECT_TRUE(checked(kChooseCross) && enabled(kChooseCross) && checked(kDisplayCross));
    EXPECT_TRUE(enabled(kChooseTime));
    // The rebuilt menu bar has its Products entries again.
    EXPECT_EQ(menuWindow.menuBuilds, builds + 1);
    EXPECT_FALSE(menuWindow.inserted.empty());

    // A typed "4PNL" sets the same states as the button.
    loop.commandBarGo("4PNL");
    EXPECT_TRUE(checked(kPanelSwitch));
    EXPECT_TRUE(enabled(kWindow4));
}

}  // namespace
}  // namespace kest::test
