// Device layer text: escapes, layouts, boxes and text symbols, drawn with
// the driver layer's stroke fonts.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/strings.h"
#include "graphics/text_boxes.h"
#include "settings/state.h"

namespace kest {

namespace {

constexpr size_t kExpandedLength = 400;  // longest expanded text
constexpr size_t kSymbolTextLength = 160;

// The colour a colour code selects; the previous text colour when it
// selects nothing new.
int32_t textColour(int32_t code, int32_t previous) {
    // For code 0 or less, the overlay colour index counts from 0, so index 0 picks the table's
    // first entry; an index outside the table keeps the previous colour.
    if (code <= 0) {
        const int entry = graphicsState().plotState.OverlayColourIndex + 1;
        const auto& table = settingsState().colourTable.PlotColourTable;
        if (entry >= 1 && entry <= int(table.size())) return table[size_t(entry - 1)];
        return previous;
    }
    // Codes 4, 5 and 8 pick entries 1, 5 and 3 of SymbolColours.
    switch (code) {
        case 4:
            return settingsState().colourTable.SymbolColours[1];
        case 5:
            return settingsState().colourTable.SymbolColours[5];
        case 8:
            return settingsState().colourTable.SymbolColours[3];
        case 9:
            return graphicsState().hodographTrace.HodographLayerColour;
        default:
            return previous;
    }
}

// Expands "\\" to a backslash and "\ddd" to the character of octal code ddd.
std::string expandEscapes(std::string_view in) {
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        if (in[i] != '\\') {
            out.push_back(in[i]);
            i += 1;
        } else if (i + 1 < in.size() && in[i + 1] == '\\') {
            out.push_back('\\');
            i += 2;
        } else {
            int32_t v = 0;
            // The three characters after the backslash are read as a number whose digits are taken
            // as octal: "\101" gives 101, then 64 + 0 + 1 = 65, and & 255 keeps it within a byte.
            // If fewer than three follow or ST_NUMB returns non-zero, the backslash is kept as is.
            if (i + 3 < in.size() && ST_NUMB(in.substr(i + 1, 3), v) == 0) {
                const int32_t code = 64 * (v / 100) + 8 * ((v / 10) % 10) + v % 10;
                out.push_back(char(uint8_t(code & 255)));
                i += 4;
            } else {
                out.push_back('\\');
                i += 1;
            }
        }
    }
    if (out.size() > kExpandedLength) out.resize(kExpandedLength);
    return out;
}

}  // namespace

int DTEXT(int32_t colourCode, float x, float y, std::string& text, int count, float rotation, int32_t xOffset,
          int32_t yOffset) {
    auto& k = graphicsState().kernel;
    // The count is clamped to 0..text size, so a negative count expands nothing.
    const size_t n = size_t(std::clamp(count, 0, int(text.size())));
    const std::string expanded = expandEscapes(std::string_view(text).substr(0, n));

    // The caller's text takes the expanded form, blank-padded.
    const size_t fieldLength = text.size();
    // Empty text becomes a single blank; the result is padded to the caller's original length but
    // not cut if it is longer.
    text = expanded.empty() ? std::string(" ") : expanded;
    if (text.size() < fieldLength) text.resize(fieldLength, ' ');

    // The colour lives in shared memory, so codes that select nothing reuse the last text's
    // colour; it is set even when the text is then not drawn.
    int32_t& colour = graphicsState().memory.textColour;
    colour = textColour(colourCode, colour);
    IGrColourN(colour);

    // At zero or negative size the colour is set and the text rewritten, but nothing is drawn.
    if (k.TextSize * k.SymbolUnit <= 0.0f) return 0;

    std::string laid;
    // Units digit of TextBorder: 2 adds a line "L" after the text, 3 a line "H" before it, 4 a
    // prefix of "0", the character of code 176 and ": ". The cuts keep the laid text within
    // kExpandedLength.
    switch (k.TextBorder % 10) {
        case 2:
            laid = expanded + "\rL";
            break;
        case 3:
            laid = "H\r" + expanded.substr(0, std::min(expanded.size(), kExpandedLength - 2));
            break;
        case 4:
            laid = std::string("0") + char(176) + ": " +
                   expanded.substr(0, std::min(expanded.size(), kExpandedLength - 4));
            break;
        default:
            laid = expanded;
            break;
    }

    std::vector<std::string> lines(1);
    // CR and LF both start a new line; the longest line and the line count size the box.
    for (char c : laid) {
        if (c == '\r' || c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    const int nLines = int(lines.size());

    graphics::openTextBox(expanded);
    const int hundreds = (k.TextBorder / 100) % 10, tens = (k.TextBorder / 10) % 10;
    // A box is drawn when the hundreds or tens digit is 2. With TextMode 2 the box is unrotated
    // and the text itself is not drawn.
    if (hundreds == 2 || tens == 2) {
        ITXBOX(x, y, xOffset, yOffset, int(longest), nLines, colour, k.TextMode == 2 ? 0.0f : rotation);
    }

    if (k.TextMode == 2) {
        graphics::closeTextBox();
        return 0;
    }
    const int font = k.TextFont % 10;
    const int32_t ix = graphics::roundHalfAway(x), iy = graphics::roundHalfAway(y);
    for (int j = 1; j <= nLines; ++j) {
        const std::string& line = lines[size_t(j - 1)];
        if (line.empty()) continue;
        // Lines are two slots apart, centred on yOffset: three lines sit at +2, 0 and -2. Empty
        // lines draw nothing but keep their slot.
        const int32_t slotY = yOffset + (nLines - 1) - 2 * (j - 1);
        // Fonts other than 1 or 2 draw no strokes.
        if (font == 1)
            ITEXT1(ix, iy, line, int(line.size()), xOffset, slotY, rotation, 1.0f);
        else if (font == 2)
            ITEXT2(ix, iy, line, int(line.size()), xOffset, slotY, rotation, 1.0f);
    }
    graphics::closeTextBox();
    return 0;
}

int ITXSY(int32_t type, float, int32_t, int32_t slotX, int32_t slotY, float angle, float x, float y,
          std::string_view text, int count) {
    auto& k = graphicsState().kernel;
    if (k.TextSize * k.SymbolUnit == 0.0f) return 0;
    int32_t boxCode = 0;
    // The box code becomes TextBorder: type 2 gives 223, boxed (hundreds and tens 2) with the "H"
    // line layout (units 3), while type 7 gives 111, with no box.
    switch (type) {
        case 1:
            boxCode = 222;
            break;
        case 2:
            boxCode = 223;
            break;
        case 3:
            boxCode = 211;
            break;
        case 4:
            boxCode = 221;
            break;
        case 5:
            boxCode = 121;
            break;
        case 6:
            boxCode = 214;
            break;
        case 7:
            boxCode = 111;
            break;
        case 10:
            boxCode = 215;
            break;
        case 11:
            boxCode = 225;
            break;
        case 13:
            boxCode = 216;
            break;
        case 14:
            boxCode = 226;
            break;
        default:
            return 0;
    }
    std::string buffer(text.substr(0, std::min(text.size(), kSymbolTextLength)));
    // Type 7 cuts the text to count and appends "/" only when the text holds none; its angle is
    // forced to 0.
    if (type == 7) {
        angle = 0.0f;
        if (buffer.find('/') == std::string::npos) {
            buffer.resize(size_t(std::clamp(count, 0, int(buffer.size()))));
            buffer += '/';
        }
    }
    int length = 0;
    // ST_LSTR's length becomes DTEXT's count, and the buffer is padded to 160 so the rewritten
    // text keeps that width.
    ST_LSTR(buffer, length);
    buffer.resize(kSymbolTextLength, ' ');
    // TextBorder and TextJustification stay as set here after the call.
    k.TextBorder = boxCode;
    k.TextJustification = 1;
    // Colour code 9 (the hodograph layer colour) while the hodograph trace flag is 1, otherwise 0
    // (the overlay colour).
    const int32_t colourCode = graphicsState().hodographTrace.HodographTraceFlag == 1 ? 9 : 0;
    return DTEXT(colourCode, x, y, buffer, length, angle, slotX, slotY);
}

}  // namespace kest
