// The map selection panels on the sample, played by scripts of mouse
// messages over the pane: the area of a drag either way up and across the
// date line, the ends of a line, a point fixed at its press, and the panel
// without a grid file.
#include <gtest/gtest.h>

#include "command/history.h"
#include "command/sample_fixture.h"
#include "common/dialog_fakes.h"
#include "core/log.h"
#include "maps/map_select.h"
#include "maps/map_select_view.h"
#include "platform/dialogs.h"

namespace kest::test {
namespace {

using platform::DialogMessage;
using Type = DialogMessage::Type;

// Runs on the sample with the shipped outline installed; every scripted mouse position is worked
// out through this fixture's own copy of the panel's view.
class MapSelectPanels : public SampleOnPanel {
  protected:
    void SetUp() override {
        SampleOnPanel::SetUp();
        installShipped("DATA/WRLD1.MAP");
        // The view must match the one the panel opens with, so the pane positions computed here
        // land where the panel expects them.
        view.FLAT = 999.0f;  // the panel's first view: the grid's default
        maps::layOutView(view);
    }
    // The pane position of a point (longitude west-positive).
    std::pair<double, double> at(float lat, float lonWest) const {
        // Goes from earth to grid to pane, the same way the panel maps a point onto its pane.
        float x = 0, y = 0, px = 0, py = 0;
        maps::earthToGrid(lat, lonWest, x, y);
        maps::gridToPane(view, x, y, px, py);
        return {px, py};
    }
    // Builds a scripted mouse message at the pane position of a point; the button defaults to 1.
    FakeDialog::Step mouse(Type t, float lat, float lonWest, int button = 1) const {
        const auto [x, y] = at(lat, lonWest);
        return FakeDialog::mouse(t, maps::kSelectPane, x, y, button);
    }
    maps::SelectView view;
    FakeDialogPlatform dialogs;
};

TEST_F(MapSelectPanels, ADragGivesTheCentreAndDistanceEitherWayUp) {
    const auto& k = maps::kPlanSelect;
    struct Case {
        const char* name;
        float lat0, lon0, lat1, lon1;  // west-positive
        float lat, lon, distance;
        char ns, ew;
    };
    // The area's centre and distance are halfway between and the span of the two latitudes, e.g.
    // 50 and 30 give 40 and 20. Across the date line, 160 E (-160) and 170 W (170) meet at 175 E,
    // reported as 175 with the letter 'E'.
    const Case cases[] = {
        {"downwards", 50, 110, 30, 90, 40, 100, 20, 'N', 'W'},
        {"upwards", 30, 90, 50, 110, 40, 100, 20, 'N', 'W'},
        {"across the date line", 12, -160, -8, 170, 2, 175, 20, 'N', 'E'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle move changes only the latitude, so the drag's path does not affect the
        // result. Only the press and release positions decide the area.
        dialogs.script = {mouse(Type::MouseMove, c.lat0, c.lon0),
                          mouse(Type::MouseDown, c.lat0, c.lon0),
                          mouse(Type::MouseMove, 0.5f * (c.lat0 + c.lat1), c.lon0),
                          mouse(Type::MouseMove, c.lat1, c.lon1),
                          mouse(Type::MouseUp, c.lat1, c.lon1),
                          mouse(Type::MouseMove, 0.0f, 0.0f),  // moves after the release change nothing
                          FakeDialog::press(k.ok)};
        MapSelectResult r;
        ASSERT_EQ(MAPSELECTPLAN(r), 0);
        EXPECT_NEAR(r.latitude, c.lat, 0.01f);
        EXPECT_NEAR(r.longitude, c.lon, 0.01f);
        EXPECT_NEAR(r.distance, c.distance, 0.01f);
        EXPECT_EQ(r.latitudeLetter, c.ns);
        EXPECT_EQ(r.longitudeLetter, c.ew);
        EXPECT_EQ(dialogs.specs.back().id, 134);
    }
    // Cancel: 1; OK without a pick returns what was kept.
    dialogs.script = {FakeDialog::press(k.cancel)};
    MapSelectResult r;
    EXPECT_EQ(MAPSELECTPLAN(r), 1);
    // Neither the clear button nor the unknown id 9999 drops that pick, so the kept 175 is still
    // returned.
    dialogs.script = {FakeDialog::press(k.clear), FakeDialog::press(9999), FakeDialog::press(k.ok)};
    EXPECT_EQ(MAPSELECTPLAN(r), 0);
    EXPECT_NEAR(r.longitude, 175.0f, 0.01f);
}

TEST_F(MapSelectPanels, ALineReturnsItsEndsAndAPointStaysAtItsPress) {
    // The moves before the press do not fix the start. The press at 40 N 125 W fixes it, and the
    // release at 70 W gives the second end.
    dialogs.script = {mouse(Type::MouseMove, 20, 100),  // the start follows the cursor
                      mouse(Type::MouseMove, 40, 125), mouse(Type::MouseDown, 40, 125),
                      mouse(Type::MouseMove, 40, 100), mouse(Type::MouseMove, 40, 70),
                      mouse(Type::MouseUp, 40, 70),    FakeDialog::press(maps::kLineSelect.ok)};
    MapSelectResult r;
    ASSERT_EQ(MAPSELECTCROS(r), 0);
    EXPECT_NEAR(r.latitude, 40.0f, 0.01f);
    EXPECT_NEAR(r.longitude, 125.0f, 0.01f);
    EXPECT_EQ(r.longitudeLetter, 'W');
    EXPECT_NEAR(r.latitude2, 40.0f, 0.01f);
    EXPECT_NEAR(r.longitude2, 70.0f, 0.01f);
    EXPECT_EQ(r.longitudeLetter2, 'W');

    // For a point, the moves before the press, the drag, the release and the move after it are all
    // ignored. The press at -20 west-positive is 20 E.
    dialogs.script = {mouse(Type::MouseMove, 10, 10),  mouse(Type::MouseDown, 35, -20),
                      mouse(Type::MouseMove, 50, -30), mouse(Type::MouseUp, 50, -30),
                      mouse(Type::MouseMove, 60, -40), FakeDialog::press(maps::kPointSelect.ok)};
    ASSERT_EQ(MAPSELECTTSHBT(r), 0);
    EXPECT_NEAR(r.latitude, 35.0f, 0.01f);
    EXPECT_NEAR(r.longitude, 20.0f, 0.01f);
    EXPECT_EQ(r.longitudeLetter, 'E');
}

TEST_F(MapSelectPanels, ZoomStartsFromThePressAndEveryPassDrawsThePane) {
    // The check steps read how many times the pane picture was drawn. There is one draw after the
    // first pass and a second after zooming in.
    dialogs.script = {mouse(Type::MouseDown, 40, 100), mouse(Type::MouseUp, 40, 100),
                      [](FakeDialog& d) {
                          EXPECT_EQ(d.pictures[maps::kSelectPane], 1);
                          return DialogMessage{Type::Button, maps::kPlanSelect.zoomIn};
                      },
                      [](FakeDialog& d) {
                          EXPECT_EQ(d.pictures[maps::kSelectPane], 2);
                          // The band is gone with the new pass.
                          EXPECT_EQ(d.bands[maps::kSelectPane].back().kind, platform::CanvasBand::Kind::None);
                          return DialogMessage{Type::Button, maps::kPlanSelect.cancel};
                      }};
    MapSelectResult r;
    EXPECT_EQ(MAPSELECTPLAN(r), 1);
}

// Has no fixture, so no grid file is open. With the platform not interactive, the panel must
// return 1 without opening any dialog and must log the notice instead.
TEST(MapSelectWithoutAFile, SaysSoAndCancels) {
    FakeDialogPlatform dialogs;
    platform::setInteractive(false);
    MapSelectResult r;
    EXPECT_EQ(MAPSELECTPLAN(r), 1);
    EXPECT_TRUE(dialogs.specs.empty());
    EXPECT_NE(core::logContents().find("OPEN A GRID FILE FIRST"), std::string::npos);
}

}  // namespace
}  // namespace kest::test
