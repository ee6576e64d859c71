// A drawing surface made current for the graphics kernel, with what it painted
// recorded in device pixels, and the kernel initialised for a window of its
// size (clip window 0..w-1, 0..h-1, axis signs +1).
#pragma once
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/state.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "platform/draw_surface.h"

namespace kest::test {

using Pt = std::pair<int, int>;
using Stroke = std::vector<Pt>;

class Canvas {
  public:
    explicit Canvas(int w = 200, int h = 200) : surface(w, h) {
        platform::setCurrentSurface(&surface);
        graphicsState().windowGeometry = {w, h};
        HINIT();
        auto& k = graphicsState().kernel;
        k.clip = {0, 0, w - 1, h - 1, 1, 1};
        surface.setAntialiasing(false);
        surface.setRecording(true);
    }
    ~Canvas() { platform::setCurrentSurface(nullptr); }

    // Painted polylines and polygons as whole pixels, repeated points merged
    // (a dot is a single point).
    std::vector<Stroke> strokes(DrawnPrimitive::Kind kind = DrawnPrimitive::Polyline) {
        std::vector<Stroke> out;
        for (const auto& p : surface.recorded()) {
            if (p.kind != kind) continue;
            Stroke s;
            for (size_t i = 0; i < p.x.size(); ++i) {
                Pt q{int(std::lround(p.x[i])), int(std::lround(p.y[i]))};
                if (s.empty() || s.back() != q) s.push_back(q);
            }
            out.push_back(s);
        }
        return out;
    }
    // The single-pixel strokes (dots) among the painted lines.
    std::set<Pt> dots() {
        std::set<Pt> out;
        for (const auto& s : strokes())
            if (s.size() == 1) out.insert(s[0]);
        return out;
    }
    // The strokes of more than one point.
    std::vector<Stroke> lines() {
        std::vector<Stroke> out;
        for (const auto& s : strokes())
            if (s.size() > 1) out.push_back(s);
        return out;
    }
    void reset() { surface.clearRecorded(); }

    DrawSurface surface;
};

inline GraphicsKernelState& kernel() { return graphicsState().kernel; }

}  // namespace kest::test
