// The band clearing of the message rows' pixel rows (BLNKLN).
#include <gtest/gtest.h>

#include <memory>

#include "graphics/erase_screen.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace {

TEST(BlankBand, ClearsFourteenPixelRowsAcrossHalfTheWindow) {
    const Colour picture = platform::rgbColour(200, 30, 30), background = platform::rgbColour(10, 20, 240);
    auto surface = std::make_unique<DrawSurface>(200, 150, picture);
    surface->setUnits(0.0, 0.0, 1.0, 1.0);
    platform::setCurrentSurface(surface.get());
    settingsState().colourTable.MapBackgroundColour = int32_t(background);
    BLNKLN(100);
    platform::setCurrentSurface(nullptr);
    // Pixel rows counted from the top: row r is device row 149 - r.
    auto at = [&](int x, int r) { return surface->pixel(x, 149 - r); };
    for (int r : {100, 106, 113}) {
        EXPECT_EQ(at(0, r), background) << r;
        EXPECT_EQ(at(99, r), background) << r;
        EXPECT_EQ(at(100, r), picture) << r;  // the right half stays
        EXPECT_EQ(at(199, r), picture) << r;
    }
    for (int r : {0, 99, 114, 149}) EXPECT_EQ(at(0, r), picture) << r;
    // The older screen layer's row clearing draws nothing.
    CUQAVLN(3);
    EXPECT_EQ(at(0, 0), picture);
}

}  // namespace
}  // namespace kest
