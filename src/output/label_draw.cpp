#include "output/label_draw.h"

#include <algorithm>
#include <string>

#include "core/textio.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace {

class PanelLabelRows final : public LabelRows {
  public:
    void drawRow(int row, std::string_view text) override;
};

PanelLabelRows g_panelRows;
LabelRows* g_rows = &g_panelRows;

// Text row r (1 at the top) of the current panel: its band is cleared to the
// message background and the text written in the message text colour, in the
// fixed-pitch face of the text cells the graphics parameters give.
void PanelLabelRows::drawRow(int row, std::string_view text) {
    DrawSurface* s = platform::currentSurface();
    if (!s || s->height() <= 0) return;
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
    // The band is cleared over the whole text as given, trailing blanks
    // included: a row drawn over 80 columns clears what stood there before.
    s->fillRect(0.0, bottom,
                std::min(1.0, (double(text.size()) + 1.0) * s->textWidthPixels("0") / s->width()), top,
                platform::rgbColour(bg[0], bg[1], bg[2]));
    s->setColour(platform::rgbColour(fg[0], fg[1], fg[2]));
    s->setTextStyle(cell - 2, true);
    s->text(2.0 / s->width(), bottom + 3.0 / h, t);
    s->setColour(before);
}

}  // namespace

LabelRows& output::panelLabelRows() { return g_panelRows; }
void output::bindLabelRows(LabelRows& rows) { g_rows = &rows; }
void output::drawLabelText(int row, std::string_view text) { g_rows->drawRow(row, text); }

}  // namespace kest
