/*
 * Draws the hodograph. setUpHodographFrame clears the window, outlines the frame, makes it the
 * graphics area and stores its pixel corners in the shared soundings state. DRAW_HODO then sets
 * the speedRange that HODO_TO_PIX divides by, draws axes, rings and their labels, works out a mean
 * wind and storm motions, reserves room for their markers and calls TRACE_HODO. TRACE_HODO draws
 * the trace by height band, with boxed band labels kept clear of the trace and of earlier labels.
 */
#include "soundings/hodograph.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/state.h"
#include "gridmath/wind_direction.h"
#include "settings/colour_table.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"
#include "soundings/internal.h"
#include "soundings/state.h"

namespace kest {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Height band of a level: 0 surface to 3 km ... 4 above 12 km.
int band(float z) {
    // Upper bounds are inclusive: 3000 m falls in band 0, 3000.1 m in band 1.
    if (z <= 3000.0f) return 0;
    if (z <= 6000.0f) return 1;
    if (z <= 9000.0f) return 2;
    if (z <= 12000.0f) return 3;
    return 4;
}
constexpr const char* kBandNames[5] = {"SFC", "3KM", "6KM", "9KM", "12KM"};

bool insideFrame(int32_t x, int32_t y) {
    const HodographFrame& f = soundingsState().hodographFrame;
    // Edges count as inside.
    return x >= f.left && x <= f.right && y >= f.bottom && y <= f.top;
}

// A marker at a wind, left out when the wind is missing or off the frame.
void windMarker(int symbol, float dir, float spd) {
    if (dir == kProfileMissing || spd == kProfileMissing) return;
    int32_t x, y;
    HODO_TO_PIX(dir, spd, x, y);
    if (insideFrame(x, y)) soundings::markerAtPixel(symbol, x, y);
}

// The level-number weighted mean wind of the first n levels with components.
void weightedMean(const float* u, const float* v, int n, float& dir, float& spd) {
    double su = 0.0, sv = 0.0, sw = 0.0;
    // Level i weighs i + 1: u = 10 at level 0 and 20 at level 1 give (10 + 40) / 3 ≈ 16.7. A
    // missing level adds nothing but keeps its index; if none is present, the result is missing.
    for (int i = 0; i < n; ++i) {
        if (u[i] == kProfileMissing || v[i] == kProfileMissing) continue;
        const double w = double(i + 1);
        su += w * u[i];
        sv += w * v[i];
        sw += w;
    }
    if (sw == 0.0) {
        dir = spd = kProfileMissing;
        return;
    }
    const float mu = float(su / sw), mv = float(sv / sw);
    DDFF(&mu, &mv, &dir, &spd, 1);
}

// A storm motion turned right of a mean wind and slowed.
void turned(float meanDir, float meanSpd, float turn, float factor, float& dir, float& spd) {
    if (meanDir == kProfileMissing || meanSpd == kProfileMissing) {
        dir = spd = kProfileMissing;
        return;
    }
    dir = meanDir + turn;
    // Only one wrap: a 350° mean turned 30° gives 20°; with factor 0.75, a speed of 40 gives 30.
    if (dir > 360.0f) dir -= 360.0f;
    spd = factor * meanSpd;
}

// The box (pixels) of a boxed band label of `columns` characters whose
// anchor is (x, y), at the text slots (slotX, slotY), as the text symbol
// draws it (left-justified).
PlacedLabelRoom bandLabelBox(float x, float y, int32_t slotX, int32_t slotY, int columns) {
    // The justification is set on the shared graphics state and left set.
    graphicsState().kernel.TextJustification = 1;
    PlacedLabelRoom b;
    graphics::textBlockBox(x, y, slotX, slotY, columns, 1, b.x0, b.y0, b.x1, b.y1);
    return b;
}

}  // namespace

void HODO_TO_PIX(float direction, float speed, int32_t& x, int32_t& y) {
    const HodographFrame& f = soundingsState().hodographFrame;
    const float cx = float(f.left) + 0.5f * float(f.right - f.left);
    const float cy = float(f.bottom) + 0.5f * float(f.top - f.bottom);
    // Pixels per speed unit: speedRange is twice the outermost speed, so that speed reaches the
    // frame edge; a 400-pixel frame with an outermost speed of 50 gives 400 / 100 = 4.
    const float s = float(f.right - f.left) / float(f.speedRange);
    const float a = direction * kRadiansPerDegree;
    // Points lie opposite the direction: 270° at speed 20 gives u = 20, which is 80 pixels right
    // of the centre at 4 per unit.
    const float u = -speed * std::sin(a), v = -speed * std::cos(a);
    x = int32_t(std::trunc(cx + u * s));
    y = int32_t(std::trunc(cy + v * s));
}

void DRAW_HODO(const float* z, const float* dir, const float* spd, int n, float rmDir, float rmSpd,
               float lmDir, float lmSpd, float corfDir, float corfSpd, float outermostSpeed) {
    const int keptTrace = core::traceFlag();
    // Tracing is off while drawing and is restored on both returns.
    core::setTraceFlag(0);
    SoundingsState& st = soundingsState();
    HodographFrame& f = st.hodographFrame;
    HodographScale& scale = st.hodographScale;

    // Label room starts empty for each hodograph.
    soundings::forgetPlacedLabels();
    soundings::setColour(soundings::displaySettings().HodoRings);
    const int32_t cx = int32_t(float(f.left) + 0.5f * float(f.right - f.left));
    const int32_t cy = int32_t(float(f.bottom) + 0.5f * float(f.top - f.bottom));
    soundings::moveToPixel(cx, f.top);
    soundings::lineToPixel(cx, f.bottom);
    soundings::moveToPixel(f.right, cy);
    soundings::lineToPixel(f.left, cy);

    // An outermost speed of 60 gives speedRange 120 and 10-unit rings, so 12 rings; 40 gives 80
    // and 5-unit rings, so 16 rings.
    f.speedRange = int32_t(std::trunc(outermostSpeed * 2.0f));
    f.ringInterval = outermostSpeed > 50.0f ? 10 : 5;
    // Cleared first, so motions from an earlier hodograph don't survive the early return.
    scale = HodographScale{};
    if (f.speedRange <= 0) {
        // No positive speed: no scale to draw rings, trace or markers with.
        core::setTraceFlag(keptTrace);
        return;
    }

    const int rings = f.speedRange / f.ringInterval;
    int32_t rx[361], ry[361];
    for (int k = 1; k <= rings; ++k) {
        const float speed = float(k * f.ringInterval);
        // 361 points, from 0° to 360° inclusive, close each ring.
        for (int d = 0; d <= 360; ++d) HODO_TO_PIX(float(d), speed, rx[d], ry[d]);
        soundings::polylinePixels(rx, ry, 361);
    }

    // Compaction: the levels with a direction and a speed.
    float cz[200] = {}, cdir[200] = {}, cspd[200] = {};
    int m = 0;
    // At most 200 levels are kept; a level with a missing direction, or a speed that missingSpeed
    // rejects, is dropped, so indices no longer match the input.
    for (int i = 0; i < n && m < 200; ++i) {
        if (dir[i] == kProfileMissing || soundings::missingSpeed(spd[i])) continue;
        cz[m] = z[i];
        cdir[m] = dir[i];
        cspd[m] = spd[i];
        ++m;
    }

    soundings::setDiagramFont(0.013333f, 0.04f);
    for (int k = 1; k <= rings; ++k) {
        const float speed = float(k * f.ringInterval);
        const std::string label = core::fmtI(k * f.ringInterval, 3);
        for (float d : {180.0f, 360.0f, 90.0f, 270.0f}) {
            int32_t x, y;
            HODO_TO_PIX(d, speed, x, y);
            const bool vertical = d == 180.0f || d == 360.0f;
            // Points on the vertical axis get a horizontal tick with the label to their right; the
            // others get a vertical tick with the label below. A label whose anchor leaves the
            // frame is not written, and since it has only one place, it is written even over
            // another label.
            if (vertical) {
                soundings::moveToPixel(x - 6, y);
                soundings::lineToPixel(x + 6, y);
                if (insideFrame(x + 10, y)) soundings::placeLabelAtPixels({{x + 10, y}}, label);
            } else {
                soundings::moveToPixel(x, y - 6);
                soundings::lineToPixel(x, y + 6);
                if (insideFrame(x, y - 20)) soundings::placeLabelAtPixels({{x, y - 20}}, label);
            }
        }
    }

    float u[200] = {}, v[200] = {};
    for (int i = 0; i < m; ++i) {
        // Out-of-range winds become missing components, which weightedMean skips.
        if (cspd[i] > 250.0f || cspd[i] < 0.0f || cdir[i] < 0.0f || cdir[i] > 360.0f) {
            u[i] = v[i] = kProfileMissing;
        } else {
            const float a = cdir[i] * kRadiansPerDegree;
            u[i] = -cspd[i] * std::sin(a);
            v[i] = -cspd[i] * std::cos(a);
        }
    }

    weightedMean(u, v, m, scale.meanDir, scale.meanSpd);
    int lower = 0;
    while (lower < m && cz[lower] <= 6000.0f) ++lower;
    float lowDir, lowSpd;
    weightedMean(u, v, lower, lowDir, lowSpd);
    turned(lowDir, lowSpd, 30.0f, 0.75f, scale.motion3075Dir, scale.motion3075Spd);
    turned(lowDir, lowSpd, 15.0f, 0.85f, scale.motion1585Dir, scale.motion1585Spd);
    // Only the supplied right-mover, left-mover and Corfidi speeds are scaled, by 1.9425; missing
    // stays missing.
    auto knots = [](float s) { return s == kProfileMissing ? kProfileMissing : s * 1.9425f; };
    const std::pair<int, std::pair<float, float>> markers[] = {
        {40, {scale.meanDir, scale.meanSpd}},
        {28, {scale.motion3075Dir, scale.motion3075Spd}},
        {27, {scale.motion1585Dir, scale.motion1585Spd}},
        {31, {rmDir, knots(rmSpd)}},
        {32, {lmDir, knots(lmSpd)}},
        {39, {corfDir, knots(corfSpd)}}};

    // The band labels of the trace keep clear of the markers, which are
    // drawn over it (each the size of the largest marker).
    for (const auto& [symbol, wind] : markers) {
        if (wind.first == kProfileMissing || wind.second == kProfileMissing) continue;
        int32_t x, y;
        HODO_TO_PIX(wind.first, wind.second, x, y);
        // 12 pixels square, one pixel beyond the largest marker's 11.
        soundings::reserveLabelRoom(x - 6.0, y - 6.0, x + 6.0, y + 6.0);
    }
    // The trace takes the compacted levels, while the guard tests the input count n.
    if (n >= 1) TRACE_HODO(cz, cdir, cspd, m);

    soundings::setDiagramFont(0.023333f, 0.05f);
    soundings::setColour(soundings::displaySettings().HodoRings);
    // Markers come after the trace, so they lie over it.
    for (const auto& [symbol, wind] : markers) windMarker(symbol, wind.first, wind.second);

    core::setTraceFlag(keptTrace);
}

void TRACE_HODO(const float* z, const float* dir, const float* spd, int n) {
    HodographTraceState& label = graphicsState().hodographTrace;
    // The flag and layer colour on the shared graphics state are set while the trace is drawn; the
    // flag is cleared at the end.
    label.HodographTraceFlag = 1;
    const int32_t kept = soundings::currentColourValue();
    soundings::setLineWidth(3);

    // The band labels keep clear of the trace itself, of the labels and
    // markers placed before them and of the frame's edges: each stands at
    // the first free one of a few places around its point.
    {
        bool first = true;
        int32_t qx = 0, qy = 0;
        for (int i = 0; i < n; ++i) {
            if (dir[i] == kProfileMissing || spd[i] == kProfileMissing) continue;
            int32_t x, y;
            HODO_TO_PIX(dir[i], spd[i], x, y);
            // Every segment between consecutive drawable points is reserved before any label is
            // placed, so labels also avoid parts of the trace drawn after them; missing levels are
            // bridged.
            if (!first) soundings::reserveLineRoom(qx, qy, x, y);
            first = false;
            qx = x;
            qy = y;
        }
    }
    const HodographFrame& frame = soundingsState().hodographFrame;

    bool pending = false;
    int counts[5] = {0, 0, 0, 0, 0};
    bool havePrevious = false;
    int32_t px = 0, py = 0;
    for (int i = 0; i < n; ++i) {
        const int b = band(z[i]);
        // A band's first level marks a label as due even when its wind is missing; the label then
        // goes on the next drawable point, under that point's band name.
        if (++counts[b] == 1) pending = true;
        const int32_t colour = settings::packRgb(soundings::displaySettings().WindLayerColours[size_t(b)]);
        soundings::setColourValue(colour);
        label.HodographLayerColour = colour;
        if (dir[i] == kProfileMissing || spd[i] == kProfileMissing) continue;
        int32_t x, y;
        HODO_TO_PIX(dir[i], spd[i], x, y);
        if (pending) {
            const float a = dir[i] * kRadiansPerDegree;
            const float ax = std::round(float(x) - std::cos(a));
            const float ay = std::round(float(y) - std::sin(a));
            GSSPCL(3.0f, 2);
            soundings::setLineWidth(1);
            const std::string name = kBandNames[b];
            const int columns = int(name.size());
            // Below the point first (the usual place), then above, beside,
            // and further away; where none is free, the first within the
            // frame.
            std::vector<std::pair<int32_t, int32_t>> slots;
            // Nine rows of four columns, with rows outer: for 12KM, the third x offset is -3 - 8 =
            // -11.
            for (int32_t sy : {-10, 8, -1, -14, 12, -18, 16, -22, 20})
                for (int32_t sx : {-3, 1, -3 - 2 * columns, 3}) slots.push_back({sx, sy});
            std::pair<int32_t, int32_t> chosen = slots[0];
            bool inside = false;
            for (const auto& slot : slots) {
                const PlacedLabelRoom box = bandLabelBox(ax, ay, slot.first, slot.second, columns);
                // Slots whose box leaves the frame are skipped; the first in-frame slot is kept as
                // the fallback, or slots[0] when none is in the frame.
                if (box.x0 < frame.left || box.x1 > frame.right || box.y0 < frame.bottom || box.y1 > frame.top)
                    continue;
                if (!inside) chosen = slot;
                inside = true;
                if (!soundings::roomIsFree(box)) continue;
                chosen = slot;
                break;
            }
            const PlacedLabelRoom box = bandLabelBox(ax, ay, chosen.first, chosen.second, columns);
            // Reserved so that later band labels keep clear of it.
            soundings::reserveLabelRoom(box.x0, box.y0, box.x1, box.y1);
            ITXSY(3, 0.0f, -1, chosen.first, chosen.second, 0.0f, ax, ay, name, columns);
            soundings::setLineWidth(3);
            soundings::setColourValue(colour);
            if (havePrevious) soundings::moveToPixel(px, py);
            pending = false;
        }
        // Each segment is drawn in the current level's band colour.
        if (havePrevious) {
            soundings::moveToPixel(px, py);
            soundings::lineToPixel(x, y);
        } else {
            soundings::moveToPixel(x, y);
        }
        havePrevious = true;
        px = x;
        py = y;
    }
    soundings::setLineWidth(1);
    // Width 1 and the colour in use before the trace are restored.
    soundings::setColourValue(kept);
    label.HodographTraceFlag = 0;
}

namespace soundings {

void setUpHodographFrame() {
    HodographFrame& f = soundingsState().hodographFrame;
    int32_t l, b, r, t;
    unitsToPixel(0.0f, 0.0f, l, b);
    unitsToPixel(1.0f, 1.0f, r, t);
    // The same margin rule as the diagram frame, without the wide-margin flag.
    const int32_t margin = t > 530 ? 50 : 10;
    l += margin;
    b += margin;
    t -= margin;
    r = t - b;
    float ux1, uy1, ux2, uy2;
    pixelToUnits(l, b, ux1, uy1);
    pixelToUnits(r, t, ux2, uy2);
    clearWindow(soundings::displaySettings().HodoBackground, PanelDiagram::Hodograph);
    setColour(soundings::displaySettings().HodoBorder);
    setLineType(0);
    rectanglePixels(l, b, r, t);
    // The frame becomes the graphics area with units 0..1, so the next two calls read its pixel
    // corners.
    setAreaUnits(ux1, uy1, ux2, uy2);
    unitsToPixel(0.0f, 0.0f, f.left, f.bottom);
    unitsToPixel(1.0f, 1.0f, f.right, f.top);
}

float hodographOutermostSpeed(const float* spd, int n) {
    // Any flag value but 1 uses the manual range; auto takes the largest speed, or 0 when n < 1.
    if (soundings::displaySettings().HodoAutoRangeFlag != 1)
        return float(soundings::displaySettings().HodoManualRange);
    float top = 0.0f;
    for (int i = 0; i < n; ++i) top = std::max(top, spd[i]);
    return top;
}

}  // namespace soundings
}  // namespace kest
