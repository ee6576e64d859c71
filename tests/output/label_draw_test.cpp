// Label rows drawn on the panel: a row drawn over a longer one leaves nothing
// of the longer one behind.
#include <gtest/gtest.h>

#include "output/label_draw.h"
#include "platform/draw_surface.h"

namespace kest {
namespace {

// Pixels in the right half of text row 2 that are not the background.
long inkRightOfMiddle(const DrawSurface& s) {
    long n = 0;
    for (int y = s.height() - 28; y < s.height() - 14; ++y)
        for (int x = s.width() / 2; x < s.width(); ++x)
            n += s.pixel(x, y) != platform::rgbColour(255, 255, 255);
    return n;
}

TEST(LabelDraw, AShorterRowClearsTheLongerOneBeforeIt) {
    DrawSurface s(400, 200);
    s.setUnits(0.0, 0.0, 1.0, 1.0);
    platform::setCurrentSurface(&s);
    output::drawLabelText(2, "1987/ 1/ 2/ 0--HGHT  850&TEMP  850&      MORE TEXT HERE");
    ASSERT_GT(inkRightOfMiddle(s), 0);
    // The label routines hand rows 1 to 3 over as 80 columns: blank-padded.
    output::drawLabelText(2, std::string("1987/ 1/ 2/ 0--CI60") + std::string(61, ' '));
    EXPECT_EQ(inkRightOfMiddle(s), 0);
    platform::setCurrentSurface(nullptr);
}

}  // namespace
}  // namespace kest
