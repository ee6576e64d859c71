#include "output/label_draw.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/textio.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace {

class PanelLabelRows final : public LabelRows {
  public:
    void drawRow(int row, std::string_view text) override;
    int rowsAboveTheMap() const override;

  private:
    // Where the boxes of the rows drawn on a surface end (pixels from its
    // left edge), while the picture they were drawn on is still there.
    struct BoxesDrawn {
        const DrawSurface* surface = nullptr;
        uint64_t picture = 0;
        std::map<int, double> right;
    };
    std::vector<BoxesDrawn> drawn_;
    std::map<int, double>& boxesOn(const DrawSurface& s);
};

std::map<int, double>& PanelLabelRows::boxesOn(const DrawSurface& s) {
    for (BoxesDrawn& b : drawn_)
        if (b.surface == &s) {
            if (b.picture != s.blankPicture()) {
                b.picture = s.blankPicture();
                b.right.clear();
            }
            return b.right;
        }
    // A surface seen for the first time takes the place of one whose picture
    // has gone (a surface of the same address made since has a new number).
    drawn_.push_back({&s, s.blankPicture(), {}});
    return drawn_.back().right;
}

PanelLabelRows g_panelRows;
LabelRows* g_rows = &g_panelRows;

// Text row r (1 at the top) of the current panel: the text written in the
// message text colour, in the fixed-pitch face of the text cells the
// graphics parameters give, on a box of the message background that covers
// the text and a small margin. The box also covers what an earlier row drawn
// there still shows, so that a shorter row leaves nothing of a longer one;
// the chart beside the text is left as it is.
void PanelLabelRows::drawRow(int row, std::string_view text) {
    DrawSurface* s = platform::currentSurface();
    if (!s || s->height() <= 0 || s->width() <= 0) return;
    const auto& gp = settingsState().graphicsParameters;
    const int cell = gp.textCellSize > 4 ? gp.textCellSize : 14;  // pixels a row
    const int r = std::max(row, 1);
    const double h = double(s->height());
    const double top = 1.0 - double((r - 1) * cell) / h;
    const double bottom = 1.0 - double(r * cell) / h;
    if (bottom < 0.0) return;
    const auto& st = settingsState();
    const auto& bg = st.MessageBackgroundColour;
    const auto& fg = st.MessageTextColour;
    std::string t = core::trimRight(text);
    // Codes carry binary bytes (the grid number in a model identifier's
    // fourth byte): they are shown as blanks.
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
    const Colour before = s->colour();
    s->setTextStyle(cell - 2, true);
    constexpr double kLeft = 2.0, kMargin = 3.0;  // pixels
    const double box = t.empty() ? 0.0 : kLeft + s->textWidthPixels(t) + kMargin;
    double& shown = boxesOn(*s)[r];
    const double right = std::min(double(s->width()), std::max(box, shown));
    shown = box;
    if (right > 0.0) s->fillRect(0.0, bottom, right / s->width(), top, platform::rgbColour(bg[0], bg[1], bg[2]));
    s->setColour(platform::rgbColour(fg[0], fg[1], fg[2]));
    s->text(kLeft / s->width(), bottom + 3.0 / h, t);
    s->setColour(before);
}

// The map of a plan view reaches the top of the plot units (the top of the
// plan window), but for a latitude/longitude grid that reaches the north
// pole, whose map ends at the pole's row when the window reaches beyond it
// (a global chart). The rows are counted from the panel's top edge as
// drawRow places them.
int PanelLabelRows::rowsAboveTheMap() const {
    const DrawSurface* s = platform::currentSurface();
    const auto& maps = mapsState();
    if (!s || s->height() <= 0 || maps.sectionAndDisplayState.DisplayModeChar != 'M') return -1;
    double top = 1.0;
    const auto& w = maps.planWindow;
    const auto& g = maps.GridDescription;
    const auto& grid = maps.gridGeometry;
    const bool poleRow = maps.mapProjection.ProjectionCode == Word("LTLN") && g[0] == 0 &&
                         std::max(g[3], g[6]) >= 89999 && grid.step == 1 &&
                         grid.lastRow == griddataState().currentGridFile.IYNTH;
    if (poleRow && w.XLLFT < 1.0e29f && w.YURHT > w.YLLFT)
        top = std::min(1.0, (double(grid.lastRow) - w.YLLFT) / (double(w.YURHT) - w.YLLFT));
    const auto& gp = settingsState().graphicsParameters;
    const int cell = gp.textCellSize > 4 ? gp.textCellSize : 14;
    double px = 0.0, py = 0.0;
    s->unitsToPixels(0.0, top, px, py);
    const double fromTop = double(s->height()) - 1.0 - py;
    return std::max(0, int((fromTop + 0.5) / double(cell)));
}

}  // namespace

LabelRows& output::panelLabelRows() { return g_panelRows; }
void output::bindLabelRows(LabelRows& rows) { g_rows = &rows; }
void output::drawLabelText(int row, std::string_view text) { g_rows->drawRow(row, text); }
int output::labelRowsAboveTheMap() { return g_rows->rowsAboveTheMap(); }

}  // namespace kest
