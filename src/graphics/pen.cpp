// Pen layer and plot colours.
#include "graphics/pen.h"

#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/hardware.h"
#include "graphics/picture_recorder.h"
#include "graphics/state.h"
#include "graphics/text_boxes.h"
#include "settings/state.h"

namespace kest {

namespace {

// Window size in pixels and the reciprocals the pixel entry multiplies by.
struct PenWindow {
    // These sizes of 1 remain when neither the settings nor a surface give a window.
    int width = 1, height = 1;
    float rw = 1.0f, rh = 1.0f;
};

PenWindow penWindow() {
    PenWindow w;
    const auto& gp = settingsState().graphicsParameters;
    // Positive sizes in the settings win, with their pixel sizes when positive or else the
    // reciprocal: a width of 800 gives rw 0.00125.
    if (gp.width > 0 && gp.height > 0) {
        w.width = gp.width;
        w.height = gp.height;
        w.rw = gp.pixelWidth > 0.0f ? gp.pixelWidth : 1.0f / float(gp.width);
        w.rh = gp.pixelHeight > 0.0f ? gp.pixelHeight : 1.0f / float(gp.height);
    } else if (const DrawSurface* s = platform::currentSurface()) {
        // The graphics parameters are not set up yet: the panel is the window.
        w.width = s->width();
        w.height = s->height();
        w.rw = 1.0f / float(w.width);
        w.rh = 1.0f / float(w.height);
    }
    return w;
}

// Steps shared by both entries: draw, then hand the call to page recording.
void penCommon(float x, float y, int16_t ipen) {
    // Drawing needs a surface, but the call is handed to page recording with or without one.
    if (DrawSurface* s = platform::currentSurface()) {
        if (ipen == 3) {
            s->moveTo(x, y);
        } else if (ipen == 2) {
            s->lineTo(x, y);
        } else if (ipen <= 4) {
            s->moveTo(x, y);
            s->lineTo(x, y);
        }
        // Each drawing pen code widens the open text box to the point, in pixels.
        if (ipen <= 4) {
            double px = 0.0, py = 0.0;
            s->unitsToPixels(x, y, px, py);
            graphics::widenTextBox(px, py);
        }
    }
    const auto& g = graphicsState();
    // The recorder gets the pen's stored pixel position, which only PLOTPX sets, so a PLOT call
    // records the last pixel position and not its own point.
    graphics::pictureRecorder().penCall(g.penState.IX, g.penState.IY, int16_t(g.plotState.OverlayColourIndex),
                                        ipen);
}

void kitLineType(int lineType) {
    if (DrawSurface* s = platform::currentSurface()) s->setLineStyle(graphics::lineStyleOf(lineType));
}

}  // namespace

LineStyle graphics::lineStyleOf(int lineType) {
    switch (lineType) {
        case 1:
            return LineStyle::Dotted;
        case 2:
            return LineStyle::Dashed;
        case 3:
            return LineStyle::LongDash;
        case 4:
            return LineStyle::DashDot;
        default:
            return LineStyle::Solid;
    }
}

void graphics::penWindowPixels(int& width, int& height) {
    const PenWindow w = penWindow();
    width = w.width;
    height = w.height;
}

void PLOT(float x, float y, int16_t ipen) {
    // Code 999 neither draws nor records.
    if (ipen == 999) return;
    penCommon(x, y, ipen);
}

void PLOTPX(float x, float y, int16_t ipen) {
    const PenWindow w = penWindow();
    auto& pen = graphicsState().penState;
    // Pen 18 stores a position one past the window's far corner.
    if (ipen == 18) {
        pen.IX = int16_t(w.width + 1);
        pen.IY = int16_t(w.height + 1);
    } else {
        // Truncated toward zero, then narrowed to 16 bits.
        pen.IX = int16_t(int32_t(x));
        pen.IY = int16_t(int32_t(y));
    }
    // The stored pixel is turned back into plot units: pixel 400 of a window 800 wide is 0.5.
    penCommon(float(pen.IX) * w.rw, float(pen.IY) * w.rh, ipen);
}

void SETCOLR(int16_t icolr) {
    auto& ct = settingsState().colourTable;
    // 1. The armed colour override replaces a code below 36, once.
    int c = icolr;
    // The override is spent on first use, even if the code was in range.
    if (ct.ColourOverride > 0 && icolr < 36) {
        c = ct.ColourOverride;
        ct.ColourOverride = 0;
    }
    // 2.
    ct.CurrentColourCode = c;
    // 3. Table entry e and line type l.
    int e = 0, l = 0;
    // Above 38 gives entry 17 solid; 38 gives 18 dotted; 36 and 37 give 17 dotted; step 6 clamps
    // 17 and 18 to entry 16.
    if (c > 38) {
        e = 17;
        l = 0;
    } else if (c == 38) {
        e = 18;
        l = 1;
    } else if (c == 36 || c == 37) {
        e = 17;
        l = 1;
    } else {
        // Codes up to 35: 20 gives dashed entry 4; 33 gives dotted entry 13 (33 - 20); -5 gives
        // -5, which is logged and clamped to entry 1; -16 gives 0, which becomes 16.
        int cc = c;
        if (ct.LineTypeOverride > 0) {
            l = ct.LineTypeOverride;
        } else if (cc <= 16) {
            l = 0;
        } else if (cc <= 32) {
            l = 2;
        } else {
            l = 1;
            cc -= 20;
        }
        e = cc % 16;  // the remainder takes the sign of cc
        if (e == 0) e = 16;
    }
    // 4.
    if (ct.LineTypeOverride < 0) l = 0;
    kitLineType(l);
    // 5.
    if (e < 1 || e > 22)
        core::logLine(" ICOLR,ICLR,CLRXX3" + core::fmtI(icolr, 12) + core::fmtI(e, 12) +
                      core::fmtI(ct.ColourOverride, 12));
    // 6.
    int entry = icolr == 0 ? 1 : e;
    if (entry < 1) entry = 1;
    if (entry > 16) entry = 16;
    IGrColourN(ct.PlotColourTable[size_t(entry - 1)]);
    ct.ChosenEntry = entry;
    // 7. The change goes into the page through the pixel entry.
    if (ct.LineTypeOverride < 0)
        PLOTPX(0.0f, float(entry), 5);
    else
        PLOTPX(0.0f, float(c), int16_t(5 + ct.LineTypeOverride));
}

// The window size is logged only once per run, at the first new picture.
void PLOTS() {
    graphics::pictureRecorder().newPicture();
    setShownDiagram(PanelDiagram::None);
    auto& pen = graphicsState().penState;
    if (!pen.pixelsLogged) {
        pen.pixelsLogged = true;
        int w = 1, h = 1;
        graphics::penWindowPixels(w, h);
        core::logLine(" X,Y PIXELS=" + core::fmtI(w, 12) + core::fmtI(h, 12));
    }
}

}  // namespace kest
