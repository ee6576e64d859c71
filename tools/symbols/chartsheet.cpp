// Draws the chart sheet of the station-model symbols, fronts, barbs and
// arrows through the graphics kernel and saves it: symbol_chart_sheet <picture.png>
#include <cstdio>

#include "chart_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: symbol_chart_sheet <picture.png>\n");
        return 2;
    }
    kest::DrawSurface surface(kest::chart::kWidth, kest::chart::kHeight);
    kest::chart::drawChartSheet(surface);
    const int status = surface.save(argv[1]);
    kest::platform::setCurrentSurface(nullptr);
    if (status != 0) {
        std::fprintf(stderr, "symbol_chart_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
