// Draws every printable character of the two stroke fonts into a picture,
// large and at the size the kernel draws them, through the kernel's own
// driver-layer text routines: strokefont_sheet <picture.png>
#include <cstdio>
#include <string>

#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: strokefont_sheet <picture.png>\n");
        return 2;
    }
    using namespace kest;
    const int width = 1260, height = 1060;
    DrawSurface surface(width, height, platform::rgbColour(255, 255, 255));
    platform::setCurrentSurface(&surface);
    graphicsState().windowGeometry = {width, height};
    HINIT();
    auto& k = graphicsState().kernel;
    k.clip = {0, 0, width - 1, height - 1, 1, 1};
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
    settingsState().colourTable.MapBackgroundColour = int32_t(platform::rgbColour(255, 255, 255));
    settingsState().colourTable.SymbolColours = {0, 0, 0, int32_t(platform::rgbColour(160, 0, 0)),
                                                 0, 0, 0, 0};

    // The characters 33..126 and the degree sign, 24 to a row.
    std::string chars;
    for (int c = 33; c <= 126; ++c) chars.push_back(char(c));
    chars.push_back(char(176));

    auto sheet = [&](int font, int top, float size, int perRow) {
        for (size_t i = 0; i < chars.size(); i += size_t(perRow)) {
            const std::string row = chars.substr(i, size_t(perRow));
            const int y = top - int(i / size_t(perRow)) * int(12 * size);
            if (font == 1)
                ITEXT1(int(8 * size), y, row, int(row.size()), 0, 0, 0.0f, size);
            else
                ITEXT2(int(8 * size), y, row, int(row.size()), 0, 0, 0.0f, size);
        }
    };
    IGrColourN(platform::rgbColour(0, 0, 0));
    sheet(1, height - 40, 6.0f, 24);
    IGrColourN(platform::rgbColour(0, 0, 160));
    sheet(2, height - 40 - 4 * 72 - 30, 6.0f, 24);
    // Kernel size (one pixel per cell unit), both fonts, and a rotated line.
    IGrColourN(platform::rgbColour(0, 0, 0));
    ITEXT1(10, 250, chars, int(chars.size()), 0, 0, 0.0f, 1.0f);
    ITEXT2(10, 230, chars, int(chars.size()), 0, 0, 0.0f, 1.0f);
    ITEXT1(10, 200, "Wind 25010KT 1013.2 hPa -5.3 C  temp 12\260", 44, 0, 0, 0.0f, 2.0f);
    ITEXT1(300, 20, "Turned 30 degrees", 17, 0, 0, 30.0f, 2.0f);
    std::string boxed = "1008";
    k.TextBorder = 221;
    k.TextJustification = 1;
    DTEXT(8, 900.0f, 60.0f, boxed, 4, 0.0f, 0, 0);
    k.TextBorder = 0;
    const int status = surface.save(argv[1]);
    if (status != 0) {
        std::fprintf(stderr, "strokefont_sheet: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
