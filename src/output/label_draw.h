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
};

namespace output {
// The rows of the current panel (what the program binds).
LabelRows& panelLabelRows();
void bindLabelRows(LabelRows& rows);

// Row `row` of the label lines through the bound rows (the panel's until
// something else is bound).
void drawLabelText(int row, std::string_view text);
}  // namespace output

}  // namespace kest
