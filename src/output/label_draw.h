// The one place where the label routines put a text line on the window: a
// text row of the current panel, its band cleared first. The rows go through
// a small interface so that a test can see which rows the label routines
// wrote, and with what text, while the panel still draws them.
#pragma once
#include <string_view>

namespace kest {

class LabelRows {
  public:
    virtual ~LabelRows() = default;
    // Text row `row` (1 at the top) shows `text` (trailing blanks do not
    // count); the box cleared covers the text with a small margin and what
    // an earlier row drawn there on the same picture still shows.
    virtual void drawRow(int row, std::string_view text) = 0;
    // The whole rows that stand above the map of the plan view being drawn
    // (where the label lines cover nothing of the chart); -1 where there is
    // no such limit (no map, or a section or diagram).
    virtual int rowsAboveTheMap() const { return -1; }
};

namespace output {
// The rows of the current panel (what the program binds).
LabelRows& panelLabelRows();
void bindLabelRows(LabelRows& rows);

// Row `row` of the label lines through the bound rows (the panel's until
// something else is bound).
void drawLabelText(int row, std::string_view text);
// The rows above the map through the bound rows (-1: no limit).
int labelRowsAboveTheMap();
}  // namespace output

}  // namespace kest
