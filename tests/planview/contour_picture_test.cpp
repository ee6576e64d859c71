// A whole picture: an analytic 500 hPa height field (westerlies with a wave,
// a closed low and a high) contoured at 60 m on a panel-sized surface and
// saved as PNG. Set KEST_PICTURE_DIR to keep a copy of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "graphics/state.h"
#include "planview/display_dispatcher.h"
#include "planview_support.h"

namespace kest {
namespace {

double height500(double x, double y) {  // x, y in 0..1 across the window
    const double pi = 3.14159265358979;
    return 5780.0 - 420.0 * y + 90.0 * std::sin(2 * pi * (2 * x - 0.1)) * std::sin(pi * y) -
           210.0 * std::exp(-((x - 0.33) * (x - 0.33) / 0.008 + (y - 0.62) * (y - 0.62) / 0.012)) +
           110.0 * std::exp(-((x - 0.74) * (x - 0.74) / 0.02 + (y - 0.3) * (y - 0.3) / 0.015));
}

class ContourPicture : public test::PanelTest {};

TEST_F(ContourPicture, HeightFieldDrawsAsALabelledContourChart) {
    makeSurface(1000, 750);
    auto& s = settingsState().settingsStore;
    s.PlotColourRgb[0] = RgbColour{0, 0, 150};
    LOADCOLOR();
    const int nx = 81, ny = 61;
    auto g = test::analyticGrid(
        nx, ny, [&](double i, double j) { return height500((i - 1) / (nx - 1), (j - 1) / (ny - 1)); });
    test::plotWholeGrid(nx, ny);
    graphicsState().plotState.ContourInterval = 60.0f;
    DOQCON(g.data(), nx, ny, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'M');

    const auto file = test::scratchDir() / "HGHT500.PNG";
    ASSERT_EQ(surface->save(file), 0);
    if (const char* keep = std::getenv("KEST_PICTURE_DIR"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "HGHT500.PNG",
                                   std::filesystem::copy_options::overwrite_existing);

    // Lines are drawn across the whole picture: every tenth of the width and
    // of the height holds contour pixels.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (surface->pixel(x, y) != platform::rgbColour(255, 255, 255)) ++n;
        return n;
    };
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(inked(k * 100, k * 100 + 100, 0, 750), 200) << "column band " << k;
        EXPECT_GT(inked(0, 1000, k * 75, k * 75 + 75), 200) << "row band " << k;
    }
    EXPECT_EQ(planviewState().contourControlBlock.TracerInterval, 60.0f);
}

}  // namespace
}  // namespace kest
