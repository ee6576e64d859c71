/*
 * Derives the graphics parameters from the pixel size of the window. textCellFor picks the text
 * cell, and setTextCellGeometry turns that cell into window fractions. graphicsParametersFor adds
 * the device, symbol and frame values, and SETGRAPHICSPARMS stores the result in settingsState().
 * Most sizes divide by the window width or height, which is why the metrics are first raised to at
 * least one pixel.
 */
#include "settings/graphics_parameters.h"

#include <algorithm>

#include "core/log.h"
#include "settings/state.h"

namespace kest {

TextCell settings::textCellFor(int w, int h) {
    TextCell cell{13, 8};
    const float aspect = float(w) / float(h);
    // The rules run in order, so a window lower than 700 pixels overrides the narrow-aspect
    // height. Example: 1024 x 600 has aspect 1.71 and height below 700, which gives 12 x 6.
    if (aspect < 1.5f) cell.height = 14;
    if (h < 700) {
        cell.height = 12;
        cell.width = 6;
    }
    // This test comes last, so at exactly this aspect c is 14 even when a low window had set it to
    // 12. K keeps whatever value the earlier rules gave it.
    if (aspect == 1.976816f) cell.height = 14;
    return cell;
}

void settings::setTextCellGeometry(GraphicsParameters& g, int w, int h, int c, int K, int rows, int columns) {
    const float fw = float(w), fh = float(h);
    g.pixelWidth = 1.0f / fw;
    g.pixelHeight = 1.0f / fh;
    // The text height leaves two pixels of the cell free: c = 13 and h = 1000 give 11/1000 =
    // 0.011.
    g.textHeight = float(c - 2) / fh;
    g.textWidth = float(K) / fw;
    g.cellHeight = float(c) / fh;
    g.cellWidth = float(K) / fw;
    g.textRows = float(rows);
    g.textColumns = float(columns);
    g.rowsHeight = g.textRows * float(c) / fh;
    g.columnsWidth = g.textColumns * float(K) / fw;
    g.aspect = fw / fh;
    g.halfCellHeight = float(c) / (2.0f * fh);
    g.deviceAspect = fw / fh;
    g.textSizePixels = float(c - 2);
    g.textCellWidthPixels = float(K);
    g.fontWidth = float(K) / fw;
    g.fontHeight = float(c - 2) / fh;
}

GraphicsParameters settings::graphicsParametersFor(const WindowMetrics& m) {
    // A window that has not been laid out yet (no pixels) would divide by
    // zero below; it is measured as one pixel.
    const int w = std::max(m.width, 1);
    const int h = std::max(m.height, 1);
    const float p = m.fourPanelLayout ? 4.0f : 1.0f;
    const TextCell cell = textCellFor(w, h);
    const int c = cell.height;
    const int K = cell.width;
    const float fw = float(w), fh = float(h);

    GraphicsParameters g;
    g.width = w;
    g.height = h;
    g.displayInfo = m.displayInfo;
    // Rows and columns use integer division, so a partial cell is dropped. Example: 1920 x 1080
    // with 13 x 8 cells gives 83 rows and 240 columns.
    setTextCellGeometry(g, w, h, c, K, h / c, w / K);
    g.cellWidthPixels = K;
    g.messageLineCounter = c;
    g.columns = w / K;
    g.rows = h / g.messageLineCounter;
    g.textCellSize = c;

    g.deviceWindow = {0, 0, w, h};
    g.clipWindow = {0, 0, w, h};
    g.axisSignX = 1;
    g.axisSignY = 1;
    g.transformOriginX = 0.0f;
    g.transformOriginY = 0.0f;
    g.transformScaleX = fw;
    g.transformScaleY = fh;
    g.textStyleWords = {31, 1};
    g.textSymbolScale = 1.0f;
    g.lineStateWords = {1, 1, 1, 1, 1, 1};
    g.resetWords = {0, 0};

    // p divides every symbol size, so the four-panel layout draws each symbol at a quarter of its
    // size: barbs are 5 instead of 20.
    g.generalSymbolSize = 1.0f / p;
    g.secondSymbolSize = 1.0f / p;
    g.arrowSize = 5.0f / p;
    g.barbSize = 20.0f / p;
    g.weatherSymbolSize = 2.0f / p;
    g.initialSize = 1.4f / p;
    g.specialLineSize = 25.0f / p;
    g.smoothingSize = 30.0f / p;
    g.patternSizes = {2.0f / p, 2.0f / p, 13.5f / p, 20.0f / p, 5.0f / p};
    g.initialSize2 = 1.0f / p;

    // The sounding frame is inset 100 pixels from every edge of the window.
    g.frameLeft = 100;
    g.frameBottom = 100;
    g.frameRight = w - 100;
    g.frameTop = h - 100;

    g.fontId = 103;
    return g;
}

void SETGRAPHICSPARMS() {
    // The trace flag is read once, so the start and end lines are always logged as a pair.
    const bool trace = core::tracing();
    if (trace) core::logLine("SETGRAPHICSPARMS start ");
    settingsState().graphicsParameters = settings::graphicsParametersFor(settingsState().windowMetrics);
    if (trace) core::logLine("SETGRAPHICSPARMS end ");
}

}  // namespace kest
