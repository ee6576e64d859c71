#include "graphics/hardware.h"

#include <cmath>
#include <vector>

#include "graphics/state.h"
#include "platform/draw_surface.h"

namespace kest {

void HINIT() {
    auto& k = graphicsState().kernel;
    const auto& win = graphicsState().windowGeometry;
    k.DevLineType = 1;
    k.DeviceLineTypes = 1;
    k.DeviceLineWidths = 1;
    k.DashMultiplier = 1;
    k.ColourCount = 32;
    k.clip.sx = win.width < 0 ? -1 : 1;
    k.clip.sy = win.height < 0 ? -1 : 1;
    k.DeviceAspectScale = 1.0f;
    k.SymbolUnit = 1.0f;
    k.ArrowUnit = 5.0f;
    k.ArrowHeadUnit = 25.0f;
    k.BarbUnit = 20.0f;
    k.MarkerSize = 1.0f;
    k.MarkerScale = 1.0f;
    k.TextScale = 1.0f;
    k.BarbSize = 1.0f;
    k.WeatherUnit = 2.0f;
    k.PatternScale = 2.0f;
    k.SpecialLineSize = 1.0f;
    k.DashScale = 4.0f;
    k.CurveScale = 30.0f;
}

void graphics::fitKernelWindow(int32_t width, int32_t height) {
    graphicsState().windowGeometry = {width, height};
    graphicsState().kernel.clip = {0, 0, width, height, 1, 1};
}

int HLINE(int n, const float* x, const float* y, int mode) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return 0;
    const auto& k = graphicsState().kernel;
    // A width the driver layer builds from offset strokes is drawn with thin
    // strokes; otherwise every stroke would carry the full width again.
    s->setLineWidth(k.DevLineWidthMode == 1 ? 1 : k.DevLineWidth);
    if (mode == 0) {
        if (n >= 1) s->moveTo(x[0], y[0]);
    } else {
        for (int i = 0; i < n; ++i) s->lineTo(x[i], y[i]);
    }
    s->setLineWidth(1);
    return 0;
}

int HFILL(int n, const int32_t* ix, const int32_t* iy) {
    DrawSurface* s = platform::currentSurface();
    if (!s || n < 3) return 0;
    std::vector<double> ux(static_cast<size_t>(n)), uy(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float fx, fy;
        KitPixelsToUnits(ix[i], iy[i], fx, fy);
        ux[size_t(i)] = fx;
        uy[size_t(i)] = fy;
    }
    s->fillPolygon(ux.data(), uy.data(), n);
    return 0;
}

void IGrColourN(int32_t colour) {
    if (DrawSurface* s = platform::currentSurface()) s->setColour(Colour(uint32_t(colour) & 0xFFFFFFu));
}

void KitPixelsToUnits(int32_t px, int32_t py, float& ux, float& uy) {
    DrawSurface* s = platform::currentSurface();
    if (!s) {
        ux = float(px);
        uy = float(py);
        return;
    }
    double dx, dy;
    s->pixelsToUnits(px, py, dx, dy);
    ux = float(dx);
    uy = float(dy);
}

void KitUnitsToPixels(float ux, float uy, int32_t& px, int32_t& py) {
    double dx = ux, dy = uy;
    if (DrawSurface* s = platform::currentSurface()) s->unitsToPixels(ux, uy, dx, dy);
    // The surface puts the edge of the plot area half a pixel before the
    // centre of its first pixel: halves round upwards, so that the corner
    // (0, 0) of a plot area is its first pixel, not the one before it.
    px = int32_t(std::floor(dx + 0.5));
    py = int32_t(std::floor(dy + 0.5));
}

void HUNITS(float& x1, float& y1, float& x2, float& y2) {
    DrawSurface* s = platform::currentSurface();
    if (!s) {
        x1 = y1 = 0.0f;
        x2 = y2 = 1.0f;
        return;
    }
    double a, b, c, d;
    s->units(a, b, c, d);
    x1 = float(a);
    y1 = float(b);
    x2 = float(c);
    y2 = float(d);
}

}  // namespace kest
