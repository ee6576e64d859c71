// Panels and their pictures: the four-panel layout and back, the repaint
// from the backing images, the map background pictures.
#include "app_fixture.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class Panels : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        file.FileOpenFlag = -1;
        auto& links = appState().links;
        links.DMPMAP = [this](int set, int32_t colour) {
            drawn.push_back({set, colour});
            redrawFlagSeen = appState().panels.BackgroundRedrawFlag;
        };
        links.CLRBAR = [this] { ++colourBars; };
        links.PLOT = [this](float x, float y, int pen) { marks.push_back({x, y, float(pen)}); };
        links.displayKind = [this] { return kind; };
        links.mapPlotMode = [this] { return plotMode; };
        ASSERT_EQ(start({}), kEnterMainLoop);
        platform::setSleeper([this](double s) { slept += s; });  // after the window's own
    }
    static int32_t pack(int r, int g, int b) { return r + 256 * g + 65536 * b; }

    std::vector<std::pair<int, int32_t>> drawn;
    std::vector<std::array<float, 3>> marks;
    int colourBars = 0, kind = 1, plotMode = 0, redrawFlagSeen = -1;
};

TEST_F(Panels, FourPanelsKeepTheirOwnPicturesThroughARepaint) {
    window.field = "4PNL";
    loop.commandBarGo("4PNL");
    ASSERT_EQ(panelCount(), 4);
    // The switch: blank panels, the map lines over panel 1, the colour bar,
    // four backing images.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int32_t>>{{1, pack(90, 90, 90)}, {0, pack(150, 150, 150)}}));
    EXPECT_EQ(colourBars, 1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(exists(backingImageName(k)));
        EXPECT_EQ(panelSurface(k)->pixel(20, 20), panelBackground());
        EXPECT_EQ(panelSurface(k)->width(), 399);
    }

    // Each panel gets its own picture, saved as the command processor does.
    const Colour colours[4] = {rgbColour(200, 0, 0), rgbColour(0, 150, 0), rgbColour(0, 0, 220),
                               rgbColour(220, 160, 0)};
    for (int k = 1; k <= 4; ++k) panelSurface(k)->clear(colours[k - 1]);
    WINSAVELOAD(1);
    panelSurface(2)->clear(rgbColour(0, 0, 0));  // drawn but never saved
    setCurrentPanel(3);

    // A resize: every panel is rebuilt at its new size from its backing
    // image, top-left aligned; the rest is background.
    window.sizes.assign(4, platform::PanelSize{450, 320});
    loop.panelsResized();
    for (int k = 1; k <= 4; ++k) {
        DrawSurface* s = panelSurface(k);
        ASSERT_EQ(s->width(), 450);
        ASSERT_EQ(s->height(), 320);
        EXPECT_EQ(s->pixel(5, 315), colours[k - 1]) << k;  // inside the 399 x 299 picture
        EXPECT_EQ(s->pixel(440, 5), panelBackground()) << k;
    }
    EXPECT_EQ(currentSurface(), panelSurface(3));
    EXPECT_EQ(window.surfaces[2], panelSurface(3));
    EXPECT_EQ(settingsState().windowMetrics.width, 450);
    // The repaint's text rows: cell height 13 at an aspect other than 1.3.
    EXPECT_FLOAT_EQ(settingsState().graphicsParameters.textRows, float(321 / 13));

    // Back to one panel: a blank map, and a backing image that is that picture.
    window.field = "1PNL";
    loop.commandBarGo("1PNL");
    ASSERT_EQ(panelCount(), 1);
    EXPECT_EQ(panelSurface(1)->width(), 800);
    EXPECT_TRUE(exists("DA.BMP"));
    DrawSurface fromDisk(800, 600, rgbColour(1, 2, 3));
    ASSERT_EQ(fromDisk.load(scratchDir() / "DA1.BMP"), 0);
    EXPECT_EQ(fromDisk.pixel(5, 5), panelBackground());
    EXPECT_EQ(fromDisk.pixel(790, 590), panelBackground());
}

TEST_F(Panels, MapBackgroundIsSavedLoadedAndRedrawn) {
    plotMode = 3;
    XFERMAP(1);
    const auto& t = settingsState().colourTable;
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int32_t>>{
                         {1, t.BoundaryColour}, {0, t.LatLonLineColour}, {2, t.SectionPointColour}}));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], (std::array<float, 3>{801.0f, 601.0f, 18.0f}));  // the panel's far corner, pen 18
    EXPECT_TRUE(exists("PLAN.BMP"));
    EXPECT_DOUBLE_EQ(slept, 2.0);  // interactive: a two-second pause after saving

    appState().openFileChoice.AutomaticModeFlag = -1;
    XFERMAP(1);
    EXPECT_DOUBLE_EQ(slept, 2.0);  // unattended: no pause
    appState().openFileChoice.AutomaticModeFlag = 0;

    // DMPXYMAP erases the picture with the saved background.
    currentSurface()->clear(rgbColour(255, 0, 0));
    DMPXYMAP();
    EXPECT_EQ(currentSurface()->pixel(30, 30), panelBackground());

    // REDRAWBG of a time section draws only the cached time-section lines.
    drawn.clear();
    kind = 3;
    REDRAWBG();
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int32_t>>{{4, t.SectionPointColour}}));
    EXPECT_EQ(redrawFlagSeen, 1);
    EXPECT_EQ(appState().panels.BackgroundRedrawFlag, 0);
}

TEST_F(Panels, MapPictureOfAnUnknownDisplayKindAtTheFirstCallLoadsNothing) {
    kind = 7;
    currentSurface()->clear(rgbColour(255, 0, 0));
    DMPXYMAP();
    EXPECT_EQ(currentSurface()->pixel(30, 30), rgbColour(255, 0, 0));
}

}  // namespace
}  // namespace kest::test
