// Device layer: line, special-line, fill and special-symbol attributes, and
// the loading of the special-line pattern table.
#include "graphics/device.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "graphics/strings.h"

namespace kest {

namespace {

// Dash patterns of line types 0..9 in dash units: positive elements alternate
// drawn and skipped stretches, -L is a gap of L with a dot at its middle.
constexpr int32_t kBuiltInPatterns[10][8] = {
    {-3, -3, 0, 0, 0, 0, 0, 0},  {1000000, 0, 0, 0, 0, 0, 0, 0}, {2, 3, 0, 0, 0, 0, 0, 0},
    {4, 4, 0, 0, 0, 0, 0, 0},    {6, 3, 2, 3, 0, 0, 0, 0},       {5, 2, 0, 0, 0, 0, 0, 0},
    {8, 3, 2, 3, 2, 3, 2, 3},    {8, -4, 0, 0, 0, 0, 0, 0},      {6, -3, -3, -3, 0, 0, 0, 0},
    {15, -5, -5, 0, 0, 0, 0, 0},
};

// Pattern file lines are cut to 80 characters before parsing.
constexpr size_t kPatternLineLength = 80;

// Decodes the dash pattern of the current line type into the dash state.
void decodeDashPattern(GraphicsKernelState& k) {
    const int type = k.DevLineType;
    // The units digit picks the pattern and the tens digit the scale: 0 and 2 give 1, 1 gives 0.5,
    // and 3 and up give tens - 1. Type 35 takes pattern 5, {5, 2}, at scale 2, giving {10, 4}
    // times DashMultiplier.
    const int pattern = type % 10;
    const int tens = (type / 10) % 10;
    const float scale = tens == 0 ? 1.0f : tens == 1 ? 0.5f : float(tens - 1);
    k.DashCount = 0;
    for (int i = 0; i < 8; ++i) {
        k.DashLengths[size_t(i)] =
            float(k.LinePatternTable[size_t(pattern)][size_t(i)]) * scale * float(k.DashMultiplier);
        // DashCount is one past the last nonzero element, so zeros inside a pattern still count.
        if (k.DashLengths[size_t(i)] != 0.0f) k.DashCount = i + 1;
    }
    // A positive first element starts drawing for its length. A negative one starts in dot mode at
    // half its gap, where the dot falls. DashIndex 1 names the element that comes next.
    if (k.DashLengths[0] > 0.0f) {
        k.DashPenDown = true;
        k.DashDot = false;
        k.DashRemaining = k.DashLengths[0];
    } else {
        k.DashDot = true;
        k.DashPenDown = false;
        k.DashRemaining = -k.DashLengths[0] / 2.0f;
    }
    k.DashIndex = 1;
}

}  // namespace

void DINIT() {
    auto& k = graphicsState().kernel;
    for (size_t p = 0; p < 10; ++p)
        for (size_t i = 0; i < 8; ++i) k.LinePatternTable[p][i] = kBuiltInPatterns[p][i];
    // The table is cleared first, so entries not read from the file, and lists of an entry cut
    // short, stay zero.
    k.SpecialLinePatternTable = {};

    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("DATA\\spclpatntbl.dat"), lines)) {
        core::logLine("DINIT - UNABLE TO OPEN spclpatntbl.dat");
        return;
    }
    for (auto& l : lines)
        if (l.size() > kPatternLineLength) l.resize(kPatternLineLength);

    int entries = 0;
    bool overflowLogged = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        // Each entry is a line starting "TYPE" whose second word is the type number, followed by
        // three lines (lengths, codes, attributes) of up to kPatternElements integers each; other
        // lines between entries are skipped.
        if (lines[li].compare(0, 4, "TYPE") != 0) continue;
        std::vector<std::string> words;
        int count = 0;
        ST_CLST(lines[li], " ", " ", 2, 8, words, count);
        int32_t type = kStringMissing;
        ST_NUMB(words[1], type);
        if (entries >= kSpecialLinePatterns) {
            // The table holds no more; further entries are ignored.
            if (!overflowLogged)
                core::logLine("DINIT - MORE THAN 50 PATTERNS IN spclpatntbl.dat, THE REST IGNORED");
            overflowLogged = true;
            // Skips the three list lines of the entry that does not fit.
            li += 3;
            continue;
        }
        SpecialLinePattern& row = k.SpecialLinePatternTable[size_t(entries++)];
        row.type = type;
        std::array<int32_t, kPatternElements>* lists[3] = {&row.lengths, &row.codes, &row.attributes};
        for (int part = 0; part < 3; ++part) {
            // A file that ends inside an entry leaves that entry's remaining lists zero.
            if (li + 1 >= lines.size()) {
                core::logLine("DINIT - spclpatntbl.dat ENDS INSIDE TYPE " + std::to_string(type));
                break;
            }
            ++li;
            std::vector<int32_t> items;
            ST_ILST(lines[li], " ", 0, kPatternElements, items, count);
            for (int i = 0; i < kPatternElements; ++i) (*lists[part])[size_t(i)] = items[size_t(i)];
        }
    }
}

int DSLINE(int32_t type, int32_t typeMode, int32_t width, int32_t widthMode, int32_t& typeOut,
           int32_t& typeModeOut, int32_t& widthOut, int32_t& widthModeOut) {
    auto& k = graphicsState().kernel;
    bool changed = false;
    // changed is set only by a new type, or by a mode going from 2 back to 1. Only then is the
    // dash pattern decoded again, so repeating the same settings keeps the dash position along the
    // line.
    if (type > 0) {
        changed = type != k.DevLineType;
        k.DevLineType = type;
    }
    if (typeMode == 1) {
        if (k.DevLineTypeMode == 2) changed = true;
        k.DevLineTypeMode = 1;
    } else if (typeMode == 2) {
        // Mode 2 is granted only when DeviceLineTypes is 1; otherwise the mode becomes 1.
        k.DevLineTypeMode = k.DeviceLineTypes == 1 ? 2 : 1;
    }
    if (width > 0) k.DevLineWidth = width;
    if (widthMode == 1)
        k.DevLineWidthMode = 1;
    else if (widthMode == 2)
        k.DevLineWidthMode = k.DeviceLineWidths == 1 ? 2 : 1;
    // In mode 1, types above 99 fall back to type 1 after changed is worked out, so a decode then
    // uses pattern 1.
    if (k.DevLineTypeMode == 1 && k.DevLineType > 99) k.DevLineType = 1;
    if (changed) decodeDashPattern(k);
    typeOut = k.DevLineType;
    typeModeOut = k.DevLineTypeMode;
    widthOut = k.DevLineWidth;
    widthModeOut = k.DevLineWidthMode;
    return 0;
}

int DSSPLN(int32_t type, int32_t stroke, int32_t direction, float size, int32_t width, int32_t& typeOut,
           int32_t& strokeOut, int32_t& directionOut, float& sizeOut, int32_t& widthOut) {
    auto& k = graphicsState().kernel;
    // Called with all zeros, this only reads back the attributes; direction is kept only on 0, so
    // negative directions are taken.
    if (type > 0) k.SpecialLineType = type;
    if (stroke > 0) k.SpecialLineStroke = stroke;
    if (direction != 0) k.SpecialLineDirection = direction;
    if (size > 0.0f) k.SpecialLineSize = size;
    if (width > 0) k.SpecialLineWidth = width;
    typeOut = k.SpecialLineType;
    strokeOut = k.SpecialLineStroke;
    directionOut = k.SpecialLineDirection;
    sizeOut = k.SpecialLineSize;
    widthOut = k.SpecialLineWidth;
    return 0;
}

int DSFILL(float size, int32_t type, float& sizeOut, int32_t& typeOut) {
    auto& k = graphicsState().kernel;
    // Zero or negative arguments leave the current values, so this call also serves as a query.
    if (size > 0.0f) k.FillSize = size;
    if (type > 0) k.FillType = type;
    sizeOut = k.FillSize;
    typeOut = k.FillType;
    return 0;
}

int DSSPCL(float size, int32_t width, float& sizeOut, int32_t& widthOut) {
    auto& k = graphicsState().kernel;
    if (size > 0.0f) k.SpecialSymbolSize = size;
    if (width > 0) k.SpecialSymbolWidth = width;
    sizeOut = k.SpecialSymbolSize;
    widthOut = k.SpecialSymbolWidth;
    return 0;
}

}  // namespace kest
