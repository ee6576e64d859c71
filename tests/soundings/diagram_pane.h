// A recording pane for the sounding diagrams: a surface of the given size made
// current, whose plot-unit corners (0, 0) and (1, 1) fall on the pixels (0, 0)
// and (width, height), with the graphics kernel set up for it and every
// diagram colour and switch of the settings given a value of its own.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "graphics/hardware.h"
#include "graphics/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest::test {

// Distinct colours of the diagram elements (element k: red 10 + k).
inline RgbColour elementColour(int k) { return {10 + k, 20, 30}; }
inline Colour packed(const RgbColour& c) { return Colour(settings::packRgb(c)); }

class DiagramPane {
  public:
    explicit DiagramPane(int w = 1000, int h = 700) : surface(w, h) {
        platform::setCurrentSurface(&surface);
        graphicsState().windowGeometry = {w, h};
        HINIT();
        auto& kernel = graphicsState().kernel;
        kernel.clip = {0, 0, w - 1, h - 1, 1, 1};
        // The panel's text style, as the program sets it for every panel.
        kernel.TextSize = 1.0f;
        kernel.TextFont = 31;
        kernel.TextMode = 1;
        // Pixel x = -0.5 + (u - x1) w / (x2 - x1): units 0 and 1 on pixels 0 and w.
        surface.setUnits(-0.5 / w, -0.5 / h, 1.0 - 0.5 / w, 1.0 - 0.5 / h);
        surface.setRecording(true);
        auto& s = settingsState().settingsStore.soundingDisplaySettings;
        for (int k = 0; k < 10; ++k) {
            s.ElementColours[size_t(k)] = elementColour(k);
            s.ElementSwitches[size_t(k)] = 1;
        }
        s.SoundingInfoText = {200, 1, 1};
        s.HodoRings = {201, 2, 2};
        s.HodoBorder = {202, 3, 3};
        s.HodoBackground = {250, 250, 250};
        for (int k = 0; k < 5; ++k) s.WindLayerColours[size_t(k)] = {100 + k, 50, 50};
        s.HodoAutoRangeFlag = 1;
    }
    ~DiagramPane() { platform::setCurrentSurface(nullptr); }

    std::vector<DrawnPrimitive> drawn(DrawnPrimitive::Kind kind, Colour colour) {
        std::vector<DrawnPrimitive> out;
        for (const auto& p : surface.recorded())
            if (p.kind == kind && p.colour == colour) out.push_back(p);
        return out;
    }
    std::vector<DrawnPrimitive> drawn(DrawnPrimitive::Kind kind) {
        std::vector<DrawnPrimitive> out;
        for (const auto& p : surface.recorded())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    std::vector<std::string> texts(Colour colour) {
        std::vector<std::string> out;
        for (const auto& p : drawn(DrawnPrimitive::Text, colour)) out.push_back(p.text);
        return out;
    }

    DrawSurface surface;
};

}  // namespace kest::test
