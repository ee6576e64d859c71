// Panels and their pictures: the four-panel layout and back, the repaint
// from the backing images, the map background pictures.
#include <algorithm>
#include <string>

#include "app_fixture.h"
#include "common/platform_fakes.h"
#include "core/binio.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/map_background.h"
#include "maps/state.h"
#include "planview/external_words.h"
#include "planview/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

// The height (plot units) of the one line each map line cache holds, by the
// cache's number: 0 the latitude/longitude net, 1 the map outlines, 2 the
// section marks, 3 the cross section's and 4 the time section's lines.
constexpr float kLineHeight[5] = {0.4f, 0.2f, 0.6f, 0.7f, 0.8f};

class Panels : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        file.FileOpenFlag = -1;
        ASSERT_EQ(start({}), kEnterMainLoop);
        // Each cache (the start-up removes those of an earlier run): a move
        // to the line's start, a draw to its end, the end record.
        for (int set = 0; set < 5; ++set) {
            ByteWriter w;
            for (float v : {1000.1f, kLineHeight[set], 0.9f, kLineHeight[set], 1.0e30f, 1.0e30f}) w.f32(v);
            writeText(maps::mapCacheFileName(set), std::string(w.bytes.begin(), w.bytes.end()));
        }
    }
    static int32_t pack(int r, int g, int b) { return r + 256 * g + 65536 * b; }

    // Whether a pixel is the colour laid over the background with a coverage
    // of at least a third (the lines are antialiased).
    static bool covers(Colour pixel, Colour colour, Colour background) {
        const int p[3] = {platform::colourRed(pixel), platform::colourGreen(pixel),
                          platform::colourBlue(pixel)};
        const int c[3] = {platform::colourRed(colour), platform::colourGreen(colour),
                          platform::colourBlue(colour)};
        const int b[3] = {platform::colourRed(background), platform::colourGreen(background),
                          platform::colourBlue(background)};
        double lo = 2.0, hi = -1.0;
        for (int k = 0; k < 3; ++k) {
            if (c[k] == b[k]) {
                if (p[k] != b[k]) return false;
                continue;
            }
            const double t = double(p[k] - b[k]) / double(c[k] - b[k]);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        return lo >= 0.33 && hi <= 1.05 && hi - lo <= 0.1;
    }
    // Whether the line of cache `set` shows in the colour on the surface:
    // some pixel of the rows around its height, in the middle of the panel
    // (the line may be dotted or dashed).
    static bool lineShows(DrawSurface* s, int set, int32_t colour) {
        const int row = int(kLineHeight[set] * float(s->height()));  // rows count from the bottom
        const Colour c(uint32_t(colour) & 0xFFFFFFu);
        for (int y = row - 2; y <= row + 2; ++y)
            for (int x = s->width() / 3; x < 2 * s->width() / 3; ++x)
                if (covers(s->pixel(x, y), c, app::panelBackground())) return true;
        return false;
    }
    // The colour bars drawn, as the routine trace writes them ("CLRBAR start").
    static size_t colourBars() {
        const std::string& log = core::logContents();
        size_t n = 0;
        for (size_t at = log.find("CLRBAR start"); at != std::string::npos;
             at = log.find("CLRBAR start", at + 1))
            ++n;
        return n;
    }
};

TEST_F(Panels, FourPanelsKeepTheirOwnPicturesThroughARepaint) {
    window.field = "4PNL";
    core::setTraceFlag(1);
    loop.commandBarGo("4PNL");
    core::setTraceFlag(0);
    ASSERT_EQ(app::panelCount(), 4);
    // The switch: blank panels, the map lines over panel 1 (outlines and net,
    // no section marks), the colour bar, four backing images.
    EXPECT_TRUE(lineShows(app::panelSurface(1), 1, pack(90, 90, 90)));
    EXPECT_TRUE(lineShows(app::panelSurface(1), 0, pack(150, 150, 150)));
    EXPECT_FALSE(lineShows(app::panelSurface(1), 2, settingsState().colourTable.SectionPointColour));
    EXPECT_EQ(colourBars(), 1u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NE(app::workPicture(app::backingImageName(k)), nullptr);
        EXPECT_EQ(app::panelSurface(k)->pixel(20, 20), app::panelBackground());
        EXPECT_EQ(app::panelSurface(k)->width(), 399);
        if (k > 1) {
            EXPECT_FALSE(lineShows(app::panelSurface(k), 1, pack(90, 90, 90))) << k;
        }
    }

    // Each panel gets its own picture, saved as the command processor does.
    const Colour colours[4] = {platform::rgbColour(200, 0, 0), platform::rgbColour(0, 150, 0),
                               platform::rgbColour(0, 0, 220), platform::rgbColour(220, 160, 0)};
    for (int k = 1; k <= 4; ++k) app::panelSurface(k)->clear(colours[k - 1]);
    WINSAVELOAD(1);
    app::panelSurface(2)->clear(platform::rgbColour(0, 0, 0));  // drawn but never saved
    app::setCurrentPanel(3);

    // A resize: every panel shows its backing image's drawing spread over
    // its new size, to the far corners.
    window.sizes.assign(4, platform::PanelSize{450, 320});
    loop.panelsResized();
    for (int k = 1; k <= 4; ++k) {
        DrawSurface* s = app::panelSurface(k);
        ASSERT_EQ(s->width(), 450);
        ASSERT_EQ(s->height(), 320);
        EXPECT_EQ(s->pixel(5, 315), colours[k - 1]) << k;
        EXPECT_EQ(s->pixel(440, 5), colours[k - 1]) << k;
    }
    EXPECT_EQ(platform::currentSurface(), app::panelSurface(3));
    EXPECT_EQ(window.surfaces[2], app::panelSurface(3));
    EXPECT_EQ(settingsState().windowMetrics.width, 450);
    // The repaint's text rows: cell height 13 at an aspect other than 1.3.
    EXPECT_FLOAT_EQ(settingsState().graphicsParameters.textRows, float(321 / 13));

    // Back to one panel: a blank map, and a backing image that is that picture.
    window.field = "1PNL";
    loop.commandBarGo("1PNL");
    ASSERT_EQ(app::panelCount(), 1);
    EXPECT_EQ(app::panelSurface(1)->width(), 800);
    EXPECT_NE(app::workPicture("DA.BMP"), nullptr);
    DrawSurface kept(800, 600, platform::rgbColour(1, 2, 3));
    ASSERT_NE(app::workPicture("DA1.BMP"), nullptr);
    kept.drawPicture(*app::workPicture("DA1.BMP"), "DA1.BMP");
    EXPECT_EQ(kept.pixel(5, 5), app::panelBackground());
    EXPECT_EQ(kept.pixel(790, 590), app::panelBackground());
}

TEST_F(Panels, MapBackgroundIsSavedLoadedAndRedrawn) {
    // Colours that cannot be mistaken for each other.
    auto& t = settingsState().colourTable;
    t.BoundaryColour = pack(200, 0, 0);
    t.LatLonLineColour = pack(0, 150, 0);
    t.SectionPointColour = pack(0, 0, 220);
    planview::mapPlotMode() = 3;  // the section marks are cached too
    XFERMAP(1);
    DrawSurface saved(800, 600, platform::rgbColour(1, 2, 3));
    ASSERT_NE(app::workPicture("PLAN.BMP"), nullptr);
    saved.drawPicture(*app::workPicture("PLAN.BMP"), "PLAN.BMP");
    EXPECT_TRUE(lineShows(&saved, 1, t.BoundaryColour));
    EXPECT_TRUE(lineShows(&saved, 0, t.LatLonLineColour));
    EXPECT_TRUE(lineShows(&saved, 2, t.SectionPointColour));
    EXPECT_FALSE(lineShows(&saved, 4, t.SectionPointColour));  // no time-section lines on a plan view
    // The background mark of a page: pen 18 at the panel's far corner.
    EXPECT_EQ(graphicsState().penState.IX, 801);
    EXPECT_EQ(graphicsState().penState.IY, 601);
    EXPECT_DOUBLE_EQ(slept, 2.0);  // interactive: a two-second pause after saving

    griddataState().openFileChoice.AutomaticModeFlag = -1;
    XFERMAP(1);
    EXPECT_DOUBLE_EQ(slept, 2.0);  // unattended: no pause
    griddataState().openFileChoice.AutomaticModeFlag = 0;

    // DMPXYMAP erases the picture with the saved background.
    platform::currentSurface()->clear(platform::rgbColour(255, 0, 0));
    DMPXYMAP();
    EXPECT_EQ(platform::currentSurface()->pixel(30, 30), app::panelBackground());
    EXPECT_TRUE(lineShows(platform::currentSurface(), 1, t.BoundaryColour));
    // The map background reloads it through the shell the program binds.
    platform::currentSurface()->clear(platform::rgbColour(255, 0, 0));
    DUMPMP();
    EXPECT_EQ(platform::currentSurface()->pixel(30, 30), app::panelBackground());
    EXPECT_TRUE(lineShows(platform::currentSurface(), 1, t.BoundaryColour));

    // REDRAWBG of a time section draws only the cached time-section lines.
    platform::currentSurface()->clear(app::panelBackground());
    mapsState().sectionAndDisplayState.TimeSectionMode = 13;
    REDRAWBG();
    platform::currentSurface()->flush();
    EXPECT_TRUE(lineShows(platform::currentSurface(), 4, t.SectionPointColour));
    EXPECT_FALSE(lineShows(platform::currentSurface(), 1, t.BoundaryColour));
    EXPECT_FALSE(lineShows(platform::currentSurface(), 3, t.SectionPointColour));
    EXPECT_EQ(appState().panels.BackgroundRedrawFlag, 0);
}

TEST_F(Panels, DisplayKindFollowsTheSectionModes) {
    struct Case {
        int16_t crossMode, timeMode;
        int kind;
        const char* picture;
    } cases[] = {{1, 1, 1, "PLAN.BMP"}, {12, 1, 2, "CROS.BMP"}, {12, 24, 3, "TIME.BMP"}};
    for (const Case& c : cases) {
        auto& modes = mapsState().sectionAndDisplayState;
        modes.CrossSectionMode = c.crossMode;
        modes.TimeSectionMode = c.timeMode;
        EXPECT_EQ(app::displayKind(), c.kind) << c.picture;
        XFERMAP(1);
        EXPECT_NE(app::workPicture(c.picture), nullptr) << c.picture;
    }
}

}  // namespace
}  // namespace kest::test
