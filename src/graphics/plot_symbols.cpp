// Application and device layers of the station-model symbols: colours,
// present and past weather, sky cover, pressure tendency, wind arrows and
// barbs, and the sizes a station model is laid out with.
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/text_boxes.h"
#include "graphics/strings.h"
#include "settings/state.h"

namespace kest {

namespace {

// Stored as the size factor of each symbol kind before it is drawn, and multiplies the sizes they
// are drawn with.
constexpr float kSymbolSize = 2.2f;

// word is 1-based: the callers below use 1 for sky cover, 3 present weather, 5 tendency and 7 past
// weather.
int32_t symbolColour(int word) { return settingsState().colourTable.SymbolColours[size_t(word - 1)]; }

using DeviceSymbol = int (*)(int&, const float*, const float*, const float*, const int32_t*, const int32_t*);

// One device call per point, in the symbol's colour.
int eachPoint(int n, int colourWord, DeviceSymbol draw, const float* code, const float* x, const float* y,
              const int32_t* xOffset, const int32_t* yOffset) {
    // An empty or negative count sets no colour.
    if (n <= 0) return 0;
    // The colour is set once for all the points.
    IGrColourN(symbolColour(colourWord));
    for (int i = 0; i < n; ++i) {
        // The device routines set their count argument, so each point gets a fresh count of 1.
        int one = 1;
        draw(one, code + i, x + i, y + i, xOffset + i, yOffset + i);
    }
    return 0;
}

// A wind from the station model: the direction turned to the grid at the
// point's longitude, then drawn by the device routine. Missing winds are
// not drawn at all.
template <typename Draw>
int eachWind(int n, const float* x, const float* y, const float* latitude, const float* longitude,
             const float* speed, const float* direction, bool hemisphere, Draw draw) {
    for (int i = 0; i < n; ++i) {
        if (graphics::kernelMissing(speed[i]) || graphics::kernelMissing(direction[i])) continue;
        float s = speed[i], d = direction[i], turned = direction[i];
        XDDROTUV(1, longitude + i, &d, &s, &turned);
        // For barbs a southern latitude negates the speed; DBARB turns that sign into IBARB's side
        // argument and draws the absolute speed.
        if (hemisphere && latitude[i] < 0.0f) s = -s;
        draw(1, x + i, y + i, &s, &turned);
    }
    return 0;
}

}  // namespace

// A colour of zero or less leaves the major colour as it is; the minor colour always follows the
// major.
int GSCOLR(int32_t colour) {
    auto& a = graphicsState().attributes;
    if (colour != a.MajorColour && colour > 0) a.MajorColour = colour;
    a.MinorColour = a.MajorColour;
    return 0;
}

// Each colour changes only when the new value is positive.
int GSCLR2(int32_t colour1, int32_t colour2) {
    auto& a = graphicsState().attributes;
    if (colour1 != a.MajorColour && colour1 > 0) a.MajorColour = colour1;
    if (colour2 != a.MinorColour && colour2 > 0) a.MinorColour = colour2;
    return 0;
}

int GWTHR(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    return eachPoint(n, 3, DWTHR, code, x, y, xOffset, yOffset);
}
int GPWTH(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    return eachPoint(n, 7, DPWTH, code, x, y, xOffset, yOffset);
}
int GSKY(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
         const int32_t* yOffset) {
    return eachPoint(n, 1, DSKY, code, x, y, xOffset, yOffset);
}
int GPTND(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    return eachPoint(n, 5, DPTND, code, x, y, xOffset, yOffset);
}

int GARRW(int n, const float* x, const float* y, const float* latitude, const float* longitude,
          const float* speed, const float* direction) {
    return eachWind(n, x, y, latitude, longitude, speed, direction, false, DARRW);
}

int GBARB(int n, const float* x, const float* y, const float* latitude, const float* longitude,
          const float* speed, const float* direction) {
    return eachWind(n, x, y, latitude, longitude, speed, direction, true, DBARB);
}

// Sizes in plot units: device sizes divided by |xScale|, used for heights too, and all zero when
// the scale is zero; marker size 1 and scale 1 give 7 pixels, 0.01 at an x scale of 700.
int GQSYSZ(float& markerWidth, float& markerHeight, float& textWidth, float& textHeight, float& barbWidth,
           float& barbHeight) {
    const auto& k = graphicsState().kernel;
    float xScale, xOrigin, yScale, yOrigin;
    UPDNXY(xScale, xOrigin, yScale, yOrigin);
    const float unit = xScale != 0.0f ? 1.0f / std::fabs(xScale) : 0.0f;
    markerWidth = markerHeight = k.MarkerSize * k.MarkerScale * 7.0f * unit;
    textWidth = k.TextScale * k.SymbolUnit * 7.0f * unit;
    textHeight = k.TextScale * k.SymbolUnit * 9.0f * unit;
    barbWidth = barbHeight = k.BarbSize * k.BarbUnit * unit;
    return 0;
}

int DWTHR(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    n = 1;
    auto& k = graphicsState().kernel;
    k.WeatherSize = kSymbolSize;
    // With WeatherUnit 2 the symbol size is 2 × 2.2 / 3, about 1.47.
    const float size = k.WeatherUnit * kSymbolSize / 3.0f;
    const int32_t type = k.DevLineType, typeMode = k.DevLineTypeMode, width = k.DevLineWidth,
                  widthMode = k.DevLineWidthMode;
    // The line is switched to type 1 with the weather width when the type is not 1 or a positive
    // weather width differs; the saved state is put back afterwards.
    const bool change = type != 1 || (k.WeatherWidth > 0 && width != k.WeatherWidth);
    int32_t a, b, c, d;
    if (change) DSLINE(1, 0, k.WeatherWidth, 0, a, b, c, d);
    IWTHR(graphics::roundHalfAway(code[0]), graphics::roundHalfAway(x[0]), graphics::roundHalfAway(y[0]),
          xOffset[0], yOffset[0], size);
    // The line state is also restored when drawing changed the width, and DevLineWidth is set back
    // explicitly.
    if (change || k.DevLineWidth != width) {
        DSLINE(type, typeMode, width, widthMode, a, b, c, d);
        k.DevLineWidth = width;
    }
    return 0;
}

int DPWTH(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    n = 1;
    auto& k = graphicsState().kernel;
    k.PastWeatherSize = kSymbolSize;
    const float size = k.PastWeatherSize * k.WeatherUnit / 3.0f;
    // A zero or negative weather unit draws nothing.
    if (size <= 0.0f) return 0;
    IPWTH(graphics::roundHalfAway(code[0]), graphics::roundHalfAway(x[0]), graphics::roundHalfAway(y[0]),
          xOffset[0], yOffset[0], size);
    return 0;
}

int DSKY(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
         const int32_t* yOffset) {
    n = 1;
    auto& k = graphicsState().kernel;
    k.SymbolSizeFactor = kSymbolSize;
    ISKY(graphics::roundHalfAway(code[0]), graphics::roundHalfAway(x[0]), graphics::roundHalfAway(y[0]),
         xOffset[0], yOffset[0], k.SymbolUnit * kSymbolSize);
    return 0;
}

int DPTND(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    n = 1;
    auto& k = graphicsState().kernel;
    k.TendencySize = kSymbolSize;
    const int32_t c = graphics::roundHalfAway(code[0]);
    // The thousands are the characteristic and the rest the change: code 3012 gives characteristic
    // 3 and change 12; a change of 999 draws no figure text.
    const int32_t characteristic = c / 1000, change = c % 1000;
    int32_t symbolX = xOffset[0];
    if (change != 999) {
        std::string text;
        if (change == 0) {
            text = "0";
        } else {
            std::string digits;
            int length = 0;
            ST_INLN(change, digits, length);
            // Characteristics below 5 get a plus sign, the others a minus, before the digits
            // ST_INLN gives.
            text = (characteristic < 5 ? "+" : "-") + digits.substr(0, size_t(length));
        }
        const int length = int(text.size());
        // ratio converts offsets between tendency and text sizes; TextSize is switched to the
        // tendency size only for DTEXT and restored.
        const float ratio = k.TextSize / k.TendencySize;
        const int32_t textX = graphics::roundHalfAway(xOffset[0] * ratio),
                      textY = graphics::roundHalfAway(yOffset[0] * ratio);
        const float textSize = k.TextSize;
        k.TextSize = k.TendencySize;
        DTEXT(0, x[0], y[0], text, length, 0.0f, textX, textY);
        k.TextSize = textSize;
        // The symbol offset after the text, back in symbol units: with three characters, sx 1,
        // textX 0 and ratio 1 it is 7 - 11 = -4.
        symbolX = graphics::roundHalfAway(float((2 * length + 1) * k.clip.sx + textX) / ratio) - 11;
        // The figure stands as far beyond the end of the text whatever its
        // length: 17 symbol units from the last character's end to the
        // figure's centre (slot 13 after three characters, 11 after two, 9
        // after the single "0").
        if (length == 2) symbolX += 2;
        if (length == 1) symbolX += 5;
    }
    // The tendency figure is drawn at SymbolUnit × 13.2.
    IPTND(characteristic, graphics::roundHalfAway(x[0]), graphics::roundHalfAway(y[0]), symbolX, yOffset[0],
          k.SymbolUnit * 13.2f);
    return 0;
}

int DARRW(int n, const float* x, const float* y, const float* speed, const float* direction) {
    auto& k = graphicsState().kernel;
    k.SymbolSizeFactor = kSymbolSize;
    // With the values HINIT sets, 5 × 0.7 = 3.5 for the arrow and 25 × 0.4 = 10 for the head.
    const float size = k.ArrowUnit * 0.7f, head = k.ArrowHeadUnit * 0.4f;
    // A zero or negative arrow unit draws nothing.
    if (size <= 0.0f) return 0;
    const int32_t style[3] = {1, 1, 1};
    for (int i = 0; i < n; ++i) {
        if (graphics::kernelMissing(speed[i]) || graphics::kernelMissing(direction[i])) continue;
        // Each arrow is drawn inside its own text box, so its extent is tracked on its own.
        graphics::openTextBox("(wind)");
        // The direction passed is 270 minus the given direction, so 270 becomes 0.
        IARRW(graphics::roundHalfAway(x[i]), graphics::roundHalfAway(y[i]), speed[i], 270.0f - direction[i],
              style, size, head);
        graphics::closeTextBox();
    }
    return 0;
}

int DBARB(int n, const float* x, const float* y, const float* speed, const float* direction) {
    auto& k = graphicsState().kernel;
    k.SymbolSizeFactor = kSymbolSize;
    k.BarbSize = kSymbolSize;
    // 20 × 2.2 = 44 with the values HINIT sets.
    const float size = k.BarbUnit * kSymbolSize;
    if (size <= 0.0f) return 0;
    const int32_t style[3] = {1, 1, 1};
    for (int i = 0; i < n; ++i) {
        if (graphics::kernelMissing(speed[i]) || graphics::kernelMissing(direction[i])) continue;
        // The side comes from the rounded speed, so a speed of -0.4 rounds to 0 and still gets
        // side +1.
        const int32_t side = graphics::roundHalfAway(speed[i]) >= 0 ? 1 : -1;
        graphics::openTextBox("(wind)");
        IBARB(graphics::roundHalfAway(x[i]), graphics::roundHalfAway(y[i]), std::fabs(speed[i]),
              90.0f - direction[i], side, style, size);
        graphics::closeTextBox();
    }
    return 0;
}

}  // namespace kest
