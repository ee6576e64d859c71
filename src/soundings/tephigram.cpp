/*
 * Maps a temperature and pressure onto the tephigram's cm axes, where both x and y are linear in
 * Celsius temperature and ln theta, and inverts that map. It turns cm into pixels through
 * diagramFrame and tephigramFrame, and clips polylines to the XMin..XMax band. DRAW_TEPHI draws
 * the background in this order: isobars, isotherms, dry adiabats, mixing-ratio lines, saturated
 * adiabats. layOutTephigram sets YMin, YMax and the frame pixel sizes that XYCM2PIX reads, so it
 * must run before any conversion; DRAW_TEPHI calls it first.
 */
#include "soundings/tephigram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"
#include "soundings/internal.h"
#include "soundings/state.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

// The tephigram axes (cm): x = a Tc + b ln(theta) + c, y = d Tc + e ln(theta) + f,
// Tc in deg C; the full transform adds 1.0 to x and 1.35365 to y.
constexpr float kA = 0.2450394f, kB = 50.17733f, kC = -281.4691f;
constexpr float kD = -0.218579f, kE = 57.40971f, kF = -322.0388f;
constexpr float kOffsetX = 1.0f, kOffsetY = 1.35365f;

// t is in kelvin and theta = t (1000/p)^0.286; at t = 300 K and p = 1000 hPa this gives ln 300,
// about 5.704.
float lnTheta(float t, float p) { return std::log(t * std::pow(1000.0f / p, 0.286f)); }

// The saturation mixing ratios (g/kg) of the background and whether each is drawn.
struct MixingRatioLine {
    float w;
    bool drawn;
};
// An entry with drawn false is skipped when drawing, but it still counts when DRAW_TEPHI works out
// how many entries fit left of XMax.
constexpr MixingRatioLine kTephiMixingRatioLines[27] = {
    {0.15f, true}, {0.2f, true}, {0.3f, true}, {0.4f, true}, {0.6f, true}, {0.8f, false}, {1, true},
    {1.5f, true},  {2, true},    {3, true},    {4, true},    {5, false},   {6, true},     {7, false},
    {8, true},     {9, false},   {10, true},   {12, false},  {14, true},   {16, false},   {18, true},
    {20, false},   {25, true},   {30, true},   {35, true},   {40, true},   {50, true}};

// Converts cm points to pixels and draws them as one polyline.
void drawCm(const float* x, const float* y, int n) {
    std::vector<int32_t> px(static_cast<size_t>(n)), py(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) XYCM2PIX(x[i], y[i], px[size_t(i)], py[size_t(i)]);
    soundings::polylinePixels(px.data(), py.data(), n);
}

// Moves an end of a two-point line that lies beyond XMin or XMax onto that
// edge, along the line.
void clipEnds(float* x, float* y, float xMin, float xMax) {
    // The original ends are copied first, so moving the first end cannot change the line that the
    // second end is interpolated along.
    const float x1 = x[0], y1 = y[0], x2 = x[1], y2 = y[1];
    for (int k = 0; k < 2; ++k) {
        if (x[k] < xMin) {
            y[k] = AINTRP(xMin, x1, y1, x2, y2);
            x[k] = xMin;
        } else if (x[k] > xMax) {
            y[k] = AINTRP(xMax, x1, y1, x2, y2);
            x[k] = xMax;
        }
    }
}

}  // namespace

// t is in kelvin. For example, t = 273.16 K at 1000 hPa gives ln theta of about 5.6101 and x of
// about 0.031 + 1 = 1.03 cm; YTEPH gives about 0.035 + 1.354 = 1.39 cm.
float XTEPH(float t, float p) { return kA * (t - 273.16f) + kB * lnTheta(t, p) + kC + kOffsetX; }

float YTEPH(float t, float p) { return kD * (t - 273.16f) + kE * lnTheta(t, p) + kF + kOffsetY; }

// Solves the two axis equations by Cramer's rule for the Celsius temperature, then adds 273.16, so
// the result is in kelvin.
float TINV(float x, float y) {
    const float det = kA * kE - kB * kD;
    return ((x - kC) * kE - (y - kF) * kB) / det + 273.16f;
}

// Solves the same system for ln theta and returns theta itself, in kelvin.
float OINV(float x, float y) {
    const float det = kA * kE - kB * kD;
    return std::exp(((y - kF) * kA - (x - kC) * kD) / det);
}

float FINDT(float x, float p) {
    const float ratio = kB / kA;
    const float rest = (0.286f * kB * std::log(1000.0f / p) + kC - x) / kA;
    float t = 2.0f;
    for (int step = 0; step < 15; ++step) {
        const float g = t + ratio * std::log(t + 273.16f) + rest;
        const float dg = 1.0f + ratio / (t + 273.16f);
        const float change = g / dg;
        t -= change;
        if (std::fabs(change) <= 0.001f) break;
    }
    return t + 273.16f;
}

// Straight-line interpolation, which needs x2 different from x1; for example x = 2 between (1, 10)
// and (3, 20) gives 15.
float AINTRP(float x, float x1, float y1, float x2, float y2) {
    return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

// Horizontally there are right/37 pixels per cm; vertically there are top/k pixels per cm, with k
// picked by the frame height. Both are measured back from XMax and YMax, so x = XMax lands at 50 +
// FrameHeightPixels. For example, an unlisted height of 500 with top 600 and a 28 cm span gives k
// = max(32.5, 600*28/490) = 34.29.
void XYCM2PIX(float x, float y, int32_t& ipx, int32_t& ipy) {
    const DiagramFrame& f = soundingsState().diagramFrame;
    const TephigramFrame& tf = soundingsState().tephigramFrame;
    const int32_t h = f.top - f.bottom;
    float k = 32.5f;
    switch (h) {
        case 947:
            k = 30.5f;
            break;
        case 771:
            k = 30.9f;
            break;
        case 421:
            k = 32.8f;
            break;
        case 347:
            k = 33.7f;
            break;
        case 333:
            k = 33.8f;
            break;
        case 205:
            k = 37.0f;
            break;
        case 121:
            k = 42.0f;
            break;
        default:
            // A frame of another height keeps the diagram's 28 cm of height
            // within it: in a small panel (the four panels) the scale of
            // the standard window would put 1000 hPa below the frame.
            if (h > 10 && tf.YMax > tf.YMin)
                k = std::max(k, float(f.top) * (tf.YMax - tf.YMin) / float(h - 10));
            break;
    }
    const float sx = float(f.right) / 37.0f;
    const float sy = float(f.top) / k;
    ipx = int32_t(std::trunc(100.0f - std::trunc((tf.XMax - x) * sx + 50.0f) + tf.FrameHeightPixels));
    ipy = int32_t(std::trunc(145.0f - std::trunc((tf.YMax - y) * sy + 50.0f) + tf.FrameWidthPixels));
}

// i1 is the last point left of xl, and i2 the first point right of xr. The result keeps points
// i1+1 to i2-1, plus an interpolated point on each cut edge, written back in place; it never holds
// more than n points. For example, x = {0,1,2,3} with xl = 0.5 and xr = 2.5 gives (0.5, …), 1, 2,
// (2.5, …) and nout = 4.
void TRIM(float* x, float* y, int n, int& nout, float xl, float xr) {
    // 1-based indices as the clipping rule counts them.
    auto X = [&](int i) { return x[i - 1]; };
    auto Y = [&](int i) { return y[i - 1]; };
    int i1 = 0;
    for (int i = 1; i <= n; ++i)
        if (X(i) < xl) i1 = i;
    int i2 = n + 1;
    for (int i = 1; i <= n; ++i)
        if (X(i) > xr) {
            i2 = i;
            break;
        }
    const bool clippedRight = i2 <= n;
    const int j2 = clippedRight ? i2 - 1 : n + 1;
    // The result is empty when the first point already lies right of xr, or when at most the last
    // point lies at or right of xl.
    if (j2 < 2 || i1 >= n - 1) {
        nout = 0;
        return;
    }
    const int count = clippedRight ? j2 - i1 : n - i1;
    if (count <= 0) {
        nout = 0;
        return;
    }
    // Nothing was cut, so the arrays are left as they are.
    if (count == n) {
        nout = n;
        return;
    }
    std::vector<float> ox, oy;
    ox.reserve(size_t(count) + 2);
    oy.reserve(size_t(count) + 2);
    // The edge point is skipped when the first kept point already sits on xl.
    if (i1 > 0 && X(i1 + 1) != xl) {
        ox.push_back(xl);
        oy.push_back(AINTRP(xl, X(i1), Y(i1), X(i1 + 1), Y(i1 + 1)));
    }
    for (int i = i1 + 1; i <= i1 + count; ++i) {
        ox.push_back(X(i));
        oy.push_back(Y(i));
    }
    if (clippedRight && X(j2) != xr) {
        ox.push_back(xr);
        oy.push_back(AINTRP(xr, X(j2), Y(j2), X(j2 + 1), Y(j2 + 1)));
    }
    nout = int(ox.size());
    std::copy(ox.begin(), ox.end(), x);
    std::copy(oy.begin(), oy.end(), y);
}

void soundings::layOutTephigram() {
    SoundingsState& st = soundingsState();
    TephigramFrame& tf = st.tephigramFrame;
    const DiagramFrame& f = st.diagramFrame;
    // With edgeFlag not 1, XMin and XMax keep whatever they last held.
    if (tf.edgeFlag == 1) {
        tf.XMin = XTEPH(tf.LeftEdgeTemperature, 1000.0f);
        tf.XMax = XTEPH(tf.RightEdgeTemperature, 1000.0f);
    }
    float xs[24];
    for (int i = 0; i < 24; ++i) xs[i] = tf.XMin + (tf.XMax - tf.XMin) * float(i) / 23.0f;
    // The start values 100 and -100 are outside any sampled y, so the first sample sets both. The
    // height then runs from the lowest 1000 hPa point to the highest 200 hPa point over 24 x
    // positions, padded by 0.1 cm below and 0.5 cm above.
    tf.YMin = 100.0f;
    tf.YMax = -100.0f;
    for (int i = 0; i < 24; ++i) {
        const float t200 = FINDT(xs[i], 200.0f), t1000 = FINDT(xs[i], 1000.0f);
        tf.YMax = std::max(tf.YMax, YTEPH(t200, 200.0f));
        tf.YMin = std::min(tf.YMin, YTEPH(t1000, 1000.0f));
    }
    tf.YMin -= 0.1f;
    tf.YMax += 0.5f;
    tf.FrameWidthPixels = float(f.right - f.left);
    tf.FrameHeightPixels = float(f.top - f.bottom);
}

void DRAW_TEPHI() {
    const TephigramFrame& tf = soundingsState().tephigramFrame;
    const int32_t saved = soundings::currentColourValue();
    soundings::setDiagramFont(0.013333f, 0.04f);
    soundings::layOutTephigram();
    float xs[24];
    for (int i = 0; i < 24; ++i) xs[i] = tf.XMin + (tf.XMax - tf.XMin) * float(i) / 23.0f;

    float lx[60], ly[60];
    if (soundings::switchedOn(soundings::kPressure)) {
        // Isobars from 200 to 1000 hPa in steps of 100, each drawn through the 24 x positions and
        // labelled at its left end; 1000 takes four digits.
        for (int p = 200; p <= 1000; p += 100) {
            for (int i = 0; i < 24; ++i) {
                lx[i] = xs[i];
                ly[i] = YTEPH(FINDT(xs[i], float(p)), float(p));
            }
            soundings::elementColour(soundings::kPressure);
            drawCm(lx, ly, 24);
            int32_t px, py;
            XYCM2PIX(lx[0], ly[0], px, py);
            soundings::placeLabelAtPixels({{px, py}}, core::fmtI(p, p == 1000 ? 4 : 3));
        }
        core::logLine("Pressure lines plotted");
    }

    if (soundings::switchedOn(soundings::kTemperature)) {
        const float topLeft = TINV(tf.XMin, tf.YMax) - 273.16f;
        const float bottomRight = TINV(tf.XMax, tf.YMin) - 273.16f;
        // For example, topLeft = -83.4 gives first = 10*trunc(-7.34) = -70, and bottomRight = 41.7
        // gives last = 40, so count = 12 isotherms from -70 to 40.
        const int first = 10 * int(std::trunc(topLeft / 10.0f + 1.0f));
        const int last = 10 * int(std::trunc(bottomRight / 10.0f));
        const int count = (last - first + 10) / 10;
        for (int k = 0; k < count; ++k) {
            const float t = float(first + 10 * k);
            float x[2], y[2] = {tf.YMin, tf.YMax};
            // Eliminates ln theta between the two axis equations to get x at each frame edge y for
            // this isotherm.
            for (int j = 0; j < 2; ++j) x[j] = kA * t + kB * (y[j] - kF - kD * t) / kE + kC;
            clipEnds(x, y, tf.XMin, tf.XMax);
            soundings::elementColour(soundings::kTemperature);
            drawCm(x, y, 2);
            // At the isotherm's lower end, or where a pressure label or
            // another isotherm's label stands there (the isotherms that end
            // on the diagram's left edge), a little further up its line.
            int32_t px0, py0, px1, py1;
            XYCM2PIX(x[0], y[0], px0, py0);
            XYCM2PIX(x[1], y[1], px1, py1);
            const double length = std::hypot(double(px1 - px0), double(py1 - py0));
            std::vector<std::pair<int32_t, int32_t>> places{{px0, py0}};
            if (length > 0.0)
                for (int step = 1; step <= 12; ++step) {
                    // Candidate places go up the line one label-line step at a time, at most 12 of
                    // them, stopping before the line's far end.
                    const double along = double(step * soundings::labelLinePixels()) / length;
                    if (along >= 1.0) break;
                    places.push_back({int32_t(std::lround(px0 + along * (px1 - px0))),
                                      int32_t(std::lround(py0 + along * (py1 - py0)))});
                }
            // Near the right edge, where the wind column and the index
            // panel stand: ending at the line's lower end instead.
            const std::string label = core::fmtI(first + 10 * k, 3);
            const int32_t wide = int32_t(std::ceil(soundings::textWidthPixels(label)));
            for (int step = 1; step <= 4; ++step) places.push_back({px0 - step * wide / 2, py0});
            // A line whose label has no free place gets none.
            soundings::placeLabelAtPixels(places, label, true);
        }
        core::logLine("Temperature lines plotted");
    }

    if (soundings::switchedOn(soundings::kDryAdiabats)) {
        const float bottomLeft = OINV(tf.XMin, tf.YMin);
        const float topRight = OINV(tf.XMax, tf.YMax);
        const int first = 10 * int(std::trunc(bottomLeft / 10.0f + 1.0f));
        const int last = 10 * int(std::trunc(topRight / 10.0f));
        const int count = (last - first + 10) / 10;
        // k starts at 1, so the coolest multiple, first, is not drawn; for example, a bottomLeft
        // of 243.2 K gives first = 250, and the first line drawn is 260 K.
        for (int k = 1; k < count; ++k) {
            const float theta = float(first + 10 * k);
            float x[2], y[2] = {tf.YMax, tf.YMin};
            for (int j = 0; j < 2; ++j) {
                // The y equation solved for temperature at this theta, then Poisson's relation
                // with exponent 1/0.286 gives the pressure.
                const float t = (y[j] - kE * std::log(theta) - kF) / kD + 273.16f;
                const float p = 1000.0f * std::pow(t / theta, 3.496503f);
                x[j] = XTEPH(t, p);
            }
            clipEnds(x, y, tf.XMin, tf.XMax);
            soundings::elementColour(soundings::kDryAdiabats);
            drawCm(x, y, 2);
        }
        core::logLine("Theta lines plotted");
    }

    if (soundings::switchedOn(soundings::kMixingRatios)) {
        int lines = 0;
        // lines becomes one past the last table entry whose 1000 hPa point lies left of XMax; if
        // none does, all 27 are tried.
        for (int k = 0; k < 27; ++k)
            if (XTEPH(TMR(kTephiMixingRatioLines[k].w, 1000.0f) + 273.16f, 1000.0f) < tf.XMax) lines = k + 1;
        if (lines == 0) lines = 27;
        for (int k = 0; k < lines; ++k) {
            if (!kTephiMixingRatioLines[k].drawn) continue;
            // Filled from 1000 hPa up to 200 hPa, so x rises along the line, as TRIM expects.
            for (int i = 23, j = 0; i >= 0; --i, ++j) {
                const float p = 200.0f + 800.0f * float(i) / 23.0f;
                const float t = TMR(kTephiMixingRatioLines[k].w, p) + 273.16f;
                lx[j] = XTEPH(t, p);
                ly[j] = YTEPH(t, p);
            }
            int nout = 0;
            TRIM(lx, ly, 24, nout, tf.XMin, tf.XMax);
            soundings::elementColour(soundings::kMixingRatios);
            soundings::setLineType(2);
            drawCm(lx, ly, nout);
        }
        core::logLine("Mixing ratio lines plotted");
    }

    if (soundings::switchedOn(soundings::kSaturatedAdiabats)) {
        const float tLeft = FINDT(tf.XMin, 1000.0f), tRight = FINDT(tf.XMax, 1000.0f);
        // Since 273.16*0.2 = 54.632, first is 5*trunc(Tc/5 + 1) and last is 5*trunc(Tc/5), with Tc
        // the Celsius edge temperatures at 1000 hPa. first is never below -5; for example, a right
        // edge at 40 deg C gives count = 11, from -5 to 45.
        int first = 5 * int(std::trunc(tLeft * 0.2f - 53.632f));
        const int last = 5 * int(std::trunc(tRight * 0.2f - 54.632f));
        if (first < -5) first = -5;
        const int count = (last - first + 10) / 5;
        for (int k = 0; k < count; ++k) {
            // The OS value in kelvin: TSA takes one below 220 for Celsius.
            const float os = OS(float(first + 5 * k) + 273.16f, 1000.0f);
            bool inside = false;
            for (int i = 0; i < 24; ++i) {
                const float p = 200.0f + 800.0f * float(i) / 23.0f;
                const float t = TSA(os + 273.16f, p) + 273.16f;
                lx[i] = XTEPH(t, p);
                ly[i] = YTEPH(t, p);
                inside = inside || (lx[i] >= tf.XMin && lx[i] <= tf.XMax);
            }
            int nout = 0;
            TRIM(lx, ly, 24, nout, tf.XMin, tf.XMax);
            // The warmest adiabats bend back left near the top, where TRIM,
            // which walks a line of rising x, finds nothing; the frame's
            // clipping cuts them instead.
            if (nout == 0 && inside) nout = 24;
            if (nout > 0) {
                soundings::elementColour(soundings::kSaturatedAdiabats);
                soundings::setLineType(2);
                drawCm(lx, ly, nout);
            }
        }
        core::logLine("Sat. adiabats plotted.");
    }

    // Restores the colour that was current on entry and solid lines.
    soundings::setColourValue(saved);
    soundings::setLineType(0);
}

}  // namespace kest
