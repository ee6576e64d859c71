// Dialog 133, the point set-up of the sounding, hodograph, BUFKIT and
// trajectory displays, played by scripts. The open grid is a 1-degree
// latitude/longitude grid whose column 0 lies at 180 W and row 0 at 90 S
// (pole position (1, 1)), so 45.30 N 100.50 W is grid point (80, 136) and
// grid point (90, 140) is 49.00 N 91.00 W.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/point_dialog.h"
#include "app/state.h"
#include "common/dialog_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "maps/state.h"
#include "platform/dialogs.h"

namespace kest::test {
namespace {

using platform::DialogMessage;
using Step = FakeDialog::Step;

class PointDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setInteractive(false);
        std::filesystem::create_directories(scratchDir() / "MACROS");
        MapProjection& mp = mapsState().mapProjection;
        mp.ProjectionCode = Word("LTLN");
        mapsState().WafsLatLonFlag = 1;
        mp.workXmeshl = 1.0f / 0.009f;
        mp.ORIENT = 180.0f;
        mp.workTrulat = -90.0f;
        mp.workPoleI = 1.0f;
        mp.workPoleJ = 1.0f;
    }
    int run() {
        commandLine = std::string(90, ' ');
        return MENUDISPLAYSNDHDOBUFTRJENTRY(commandLine);
    }
    std::string macro() { return readText(scratchDir() / "MACROS" / "0000.CMD"); }

    // A press of a type button (the group's other buttons go off).
    static Step choose(int type) {
        return [type](FakeDialog& d) {
            for (int t = 1; t <= 6; ++t) d.checks[app::pointTypeButton(t)] = t == type;
            return DialogMessage{DialogMessage::Type::FieldChanged, app::pointTypeButton(type)};
        };
    }
    static Step typePoint(double lat, const char* latLetter, double lon, const char* lonLetter) {
        return [=](FakeDialog& d) {
            d.reals[app::kPointLatitude] = lat;
            d.texts[app::kPointLatitudeLetter] = latLetter;
            d.reals[app::kPointLongitude] = lon;
            d.texts[app::kPointLongitudeLetter] = lonLetter;
            return DialogMessage{DialogMessage::Type::FieldChanged, app::kPointLatitude};
        };
    }
    static Step typeGrid(int x, int y) {
        return [=](FakeDialog& d) {
            d.ints[app::kPointGridX] = x;
            d.ints[app::kPointGridY] = y;
            return DialogMessage{DialogMessage::Type::FieldChanged, app::kPointGridX};
        };
    }
    struct Shown {
        std::map<int, double> reals;
        std::map<int, std::string> texts;
        std::map<int, int> ints;
    };
    Step snapshot() {
        return [this](FakeDialog& d) {
            shown.push_back({d.reals, d.texts, d.ints});
            return DialogMessage{DialogMessage::Type::FieldChanged, 0};
        };
    }

    FakeDialogPlatform dialogs;
    std::string commandLine;
    std::vector<Shown> shown;
};

TEST_F(PointDialog, OkWritesTheMacroOfEachDisplay) {
    struct Case {
        int type;
        double lat;
        const char* latLetter;
        double lon;
        const char* lonLetter;
        bool backward;
        const char* line;
    } const cases[] = {
        {1, 45.0, "N", 100.5, "W", false, "SKEW LAT45.00N LON100.50W"},
        {4, 12.25, "S", 30.0, "E", false, "HODO LAT12.25S LON30.00E"},
        {6, 45.0, "N", 100.5, "W", true, "TRAJ LAT45.00N LON100.50W BKW"},
        {6, 45.0, "N", 100.5, "W", false, "TRAJ LAT45.00N LON100.50W FWD"},
        {3, 0.0, "N", 0.0, "W", false, "TEPH LAT0.00N LON0.00W"},
        {5, 5.0, "S", 60.0, "W", false, "BUFK LAT5.00S LON60.00W"},
    };
    for (const Case& c : cases) {
        appState().pointSetup = {};
        dialogs.script = {choose(c.type), typePoint(c.lat, c.latLetter, c.lon, c.lonLetter)};
        if (c.backward)
            dialogs.script.push_back([](FakeDialog& d) {
                d.checks[app::kPointForward] = false;
                d.checks[app::kPointBackward] = true;
                return DialogMessage{DialogMessage::Type::FieldChanged, app::kPointBackward};
            });
        dialogs.script.push_back(FakeDialog::press(app::kPointOk));
        EXPECT_EQ(run(), 0) << c.line;
        EXPECT_EQ(macro(), "LOOP\n" + std::string(c.line) + "\nENDL\n");
        EXPECT_EQ(commandLine, core::fmtA("0000.", 90));
        EXPECT_NE(core::logContents().find(c.line), std::string::npos);
    }
}

// Forward and backward mean something for a trajectory only: the buttons
// are greyed out for the soundings, the hodograph and BUFKIT.
TEST_F(PointDialog, TheDirectionIsOfferedForATrajectoryOnly) {
    std::vector<std::pair<bool, bool>> seen;
    auto look = [&seen](FakeDialog& d) {
        seen.push_back({d.enabled.count(app::kPointForward) && d.enabled[app::kPointForward],
                        d.enabled.count(app::kPointBackward) && d.enabled[app::kPointBackward]});
        return DialogMessage{DialogMessage::Type::FieldChanged, 0};
    };
    dialogs.script.clear();
    for (int type = 1; type <= 6; ++type) {
        dialogs.script.push_back(choose(type));
        dialogs.script.push_back(look);
    }
    dialogs.script.push_back(FakeDialog::press(app::kPointCancel));
    run();
    ASSERT_EQ(seen.size(), 6u);
    for (int type = 1; type <= 6; ++type) {
        EXPECT_EQ(seen[size_t(type - 1)].first, type == 6) << type;
        EXPECT_EQ(seen[size_t(type - 1)].second, type == 6) << type;
    }
}

// Until a point is given in the dialog, each kind brings the point its
// group remembers: the three soundings share one, the hodograph has its own.
TEST_F(PointDialog, SoundingsShareAPointAndTheHodographHasItsOwn) {
    PointSetupMemory& m = appState().pointSetup;
    m.type = 1;
    m.latitude = {45.3f, -12.0f, 0.0f, 0.0f};
    m.longitude = {100.5f, -30.0f, 0.0f, 0.0f};
    dialogs.script = {choose(2), snapshot(), choose(4), snapshot(), choose(3), snapshot(),
                      FakeDialog::press(app::kPointCancel)};
    EXPECT_EQ(run(), 999);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[0].reals[app::kPointLatitude], 45.3, 1e-4);  // Stuve: the Skew-T point
    EXPECT_EQ(shown[0].texts[app::kPointLatitudeLetter], "N");
    EXPECT_NEAR(shown[1].reals[app::kPointLatitude], 12.0, 1e-4);  // Hodograph: its own
    EXPECT_EQ(shown[1].texts[app::kPointLatitudeLetter], "S");
    EXPECT_EQ(shown[1].texts[app::kPointLongitudeLetter], "E");
    EXPECT_NEAR(shown[2].reals[app::kPointLatitude], 45.3, 1e-4);  // Tephigram: the sounding point again
    EXPECT_EQ(m.type, 3);
}

// A point typed before the kind is chosen is the point of the display:
// choosing the kind afterwards keeps it, and the kind's group remembers
// it (also when the dialog is then cancelled).
TEST_F(PointDialog, APointTypedStaysWhenTheKindIsChosenAfterIt) {
    PointSetupMemory& m = appState().pointSetup;
    m.type = 1;
    m.latitude = {45.0f, 45.0f, 45.0f, 45.0f};
    m.longitude = {100.5f, 100.5f, 100.5f, 100.5f};
    dialogs.script = {typePoint(35.0, "N", 97.5, "W"), choose(5), snapshot(), FakeDialog::press(app::kPointOk)};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].reals[app::kPointLatitude], 35.0, 1e-4);
    EXPECT_NEAR(shown[0].reals[app::kPointLongitude], 97.5, 1e-4);
    EXPECT_EQ(macro(), "LOOP\nBUFK LAT35.00N LON97.50W\nENDL\n");
    EXPECT_NEAR(m.latitude[2], 35.0f, 1e-4f);  // BUFKIT's group
    EXPECT_NEAR(m.longitude[2], 97.5f, 1e-4f);
    // Typed, then two kinds chosen one after the other: still the typed point.
    dialogs.script = {typePoint(12.0, "S", 30.0, "E"), choose(4), choose(1), snapshot(),
                      FakeDialog::press(app::kPointCancel)};
    EXPECT_EQ(run(), 999);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[1].reals[app::kPointLatitude], 12.0, 1e-4);
    EXPECT_EQ(shown[1].texts[app::kPointLatitudeLetter], "S");
    EXPECT_NEAR(m.latitude[1], -12.0f, 1e-4f);
    EXPECT_NEAR(m.latitude[0], -12.0f, 1e-4f);
}

TEST_F(PointDialog, GridLocationAndLatitudeLongitudeRefillEachOther) {
    dialogs.script = {choose(1),  typePoint(45.3, "N", 100.5, "W"), snapshot(), typeGrid(90, 140),
                      snapshot(), FakeDialog::press(app::kPointOk)};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].ints[app::kPointGridX], 80);
    EXPECT_EQ(shown[0].ints[app::kPointGridY], 136);
    EXPECT_NEAR(shown[1].reals[app::kPointLatitude], 49.0, 1e-3);
    EXPECT_EQ(shown[1].texts[app::kPointLatitudeLetter], "N");
    EXPECT_NEAR(shown[1].reals[app::kPointLongitude], 91.0, 1e-3);
    EXPECT_EQ(shown[1].texts[app::kPointLongitudeLetter], "W");
    EXPECT_EQ(shown[1].ints[app::kPointGridX], 90);  // the typed location stays
    EXPECT_EQ(macro(), "LOOP\nSKEW LAT49.00N LON91.00W\nENDL\n");
}

TEST_F(PointDialog, RemembersThroughGdpntInfOnlyWhenItExists) {
    // Present: read at opening (190 W shows as 170 E), rewritten after OK.
    writeText("GDPNT.INF", "  10.00  190.00  -20.00   30.00    0.00    0.00    0.00    0.00\n  2    17\n");
    dialogs.script = {snapshot(), FakeDialog::press(app::kPointOk)};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].reals[app::kPointLatitude], 10.0, 1e-4);
    EXPECT_NEAR(shown[0].reals[app::kPointLongitude], 170.0, 1e-4);
    EXPECT_EQ(shown[0].texts[app::kPointLongitudeLetter], "E");
    EXPECT_EQ(macro(), "LOOP\nSTUV LAT10.00N LON170.00E\nENDL\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(scratchDir() / "GDPNT.INF", lines));
    ASSERT_EQ(lines.size(), 2u);
    std::istringstream first(lines[0]), second(lines[1]);
    float v[8];
    for (float& x : v) first >> x;
    EXPECT_NEAR(v[0], 10.0f, 1e-4f);
    EXPECT_NEAR(v[1], 190.0f, 1e-4f);  // the point keeps its own sign and size
    EXPECT_NEAR(v[2], -20.0f, 1e-4f);
    EXPECT_NEAR(v[3], 30.0f, 1e-4f);
    int type = 0, carried = 0;
    second >> type >> carried;
    EXPECT_EQ(type, 2);
    EXPECT_EQ(carried, 17);  // carried unchanged

    // Absent: never created.
    std::filesystem::remove(scratchDir() / "GDPNT.INF");
    dialogs.script = {FakeDialog::press(app::kPointOk)};
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "GDPNT.INF"));
}

TEST_F(PointDialog, OkWithoutADisplayIsRefused) {
    writeText("MACROS/0000.CMD", "LOOP\nHGHT\nENDL\n");
    dialogs.script = {FakeDialog::press(app::kPointOk), FakeDialog::press(app::kPointCancel)};
    const size_t before = core::logContents().size();
    EXPECT_EQ(run(), 999);
    EXPECT_NE(core::logContents().find("Choose a display", before), std::string::npos);
    EXPECT_EQ(macro(), "LOOP\nHGHT\nENDL\n");  // the earlier macro is not run again
    EXPECT_EQ(commandLine, std::string(90, ' '));
}

TEST_F(PointDialog, AnUnwritableMacroGivesABoxAndStatus999) {
    std::filesystem::remove_all(scratchDir() / "MACROS");
    writeText("MACROS", "a file where the folder should be\n");
    dialogs.script = {choose(1), FakeDialog::press(app::kPointOk)};
    const size_t before = core::logContents().size();
    EXPECT_EQ(run(), 999);
    EXPECT_NE(core::logContents().find("cannot be written", before), std::string::npos);
    EXPECT_EQ(commandLine, std::string(90, ' '));
}

}  // namespace
}  // namespace kest::test
