#include "soundings/sounding_panels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/textio.h"
#include "griddata/state.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"

namespace kest::soundings {
namespace {

std::string f102(float v) { return core::fmtF(v, 10, 2); }
std::string dashes() { return std::string(58, '-'); }

std::string leftJustified(std::string s) {
    const std::string t = core::trim(s);
    return core::fmtA(t, int(std::max<size_t>(s.size(), 10)));
}

PanelLine indexLine(const char* label, float value) { return {std::string(label) + f102(value)}; }

// The direction/speed line of the hodograph panel: the speed after the "/"
// with its leading blanks removed.
PanelLine motionLine(const char* label, float dir, float spd, int marker = 0) {
    return {std::string(label) + f102(dir) + " /" + core::trim(f102(spd)), 0, marker};
}

const char* precipitationName(int type) {
    switch (type) {
        case 1:
            return "SNOW      ";
        case 2:
            return "SLEET     ";
        case 3:
            return "FRZNG RAIN";
        case 4:
            return "RAIN      ";
        default:
            return "          ";
    }
}

}  // namespace

std::vector<PanelLine> panelHeader(const SoundingPointRequest& point, const std::string& title,
                                   bool leftJustifiedLongitude) {
    std::vector<PanelLine> out;
    const CurrentGridFile& file = griddataState().currentGridFile;
    std::string first;
    if (point.stationKnown == 1) {
        const std::string base = std::filesystem::path(file.name).filename().string();
        first = "OBS DATA   " + core::fmtA(base.size() > 7 ? base.substr(7) : std::string(), 6) + " " +
                (title.size() > 2 ? title.substr(2) : std::string());
    } else {
        first = "MODEL DATA " + core::printableText(file.modelId.str()) + " " +
                title.substr(0, std::min<size_t>(title.size(), 74));
    }
    out.push_back({core::trimRight(first)});
    out.push_back({dashes()});
    out.push_back({"STATION ID :  " + core::fmtA(point.stationId, 5) + "/" + core::fmtA(point.stationWmo, 6) +
                   " - " + core::trimRight(point.stationName)});
    const std::string lon = f102(-point.longitude);
    out.push_back(
        {"LAT/LON: " + f102(point.latitude) + " /" + (leftJustifiedLongitude ? leftJustified(lon) : lon)});
    out.push_back({"GRDX/GRDY: " + point.GRDX + "/" + point.GRDY});
    out.push_back({dashes()});
    return out;
}

std::vector<PanelLine> soundingPanelLines(const SoundingPointRequest& point, const PanelFacts& facts,
                                          const SoundingIndexSet& idx) {
    std::vector<PanelLine> out = panelHeader(point, facts.title, false);
    auto left = [&](const char* label, float v) { out.push_back(indexLine(label, v)); };
    auto right = [&](const char* label, float v) { out.push_back({std::string(label) + f102(v), 1}); };
    left("FRZLVL:    ", idx.FRZLVL);
    out.push_back({std::string("PRECIP TYPE: ") + precipitationName(facts.precipitationType), 1});
    left("PWATER:    ", idx.PWATER);
    right("1000-500 THKNS: ", facts.thickness[0]);
    left("CONVT:     ", idx.CONVT);
    right("1000-700 THKNS: ", facts.thickness[1]);
    left("HSIZE:     ", idx.HSIZE);
    right("1000-850 THKNS: ", facts.thickness[2]);
    left("DENBUOY:   ", idx.DENBUOY);
    right("700-500  THKNS: ", facts.thickness[3]);
    out.push_back({"-- PARCEL --"});
    right("850-500  THKNS: ", facts.thickness[4]);
    left("CAPE:      ", facts.cape);
    right("850-700  THKNS: ", facts.thickness[5]);
    left("CIN:       ", facts.cin);
    left("LIFTED:    ", idx.LIFTED);
    left("KINDEX:    ", idx.KINDEX);
    left("TOTAL:     ", idx.TOTAL);
    left("CRSTOT:    ", idx.CRSTOT);
    left("VERTOT:    ", idx.VERTOT);
    left("SHWLTR:    ", idx.SHWLTR);
    left("SWEATX:    ", idx.SWEATX);
    left("VVMAX:     ", idx.VVMAX);
    out.push_back({"-- WIND --"});
    left("AVG DIR:   ", idx.AVGDIR);
    left("AVG SPD:   ", idx.AVGSPD);
    left("BRSHEAR:   ", idx.BRSHEAR);
    out.push_back({"STORM MOTION (DIR/SPD):    " + f102(idx.RMDIR) + "/" + f102(idx.RMSPD)});
    left("STORM REL HELICITY:    ", idx.SRHRM);
    left("STORM REL HOLICITY:    ", idx.SRH2RM);
    out.push_back({"-- OTHER --"});
    left("BRN:       ", idx.BRN);
    left("EHI:       ", idx.EHI);
    left("VGP:       ", idx.VGP);
    left("SCP:       ", idx.SCP);
    left("STP:       ", idx.STP);
    return out;
}

std::vector<PanelLine> hodographPanelLines(const SoundingPointRequest& point, const PanelFacts& facts,
                                           const SoundingIndexSet& idx, const HodographScale& scale) {
    std::vector<PanelLine> out = panelHeader(point, facts.title, true);
    auto line = [&](const char* label, float v) { out.push_back({std::string(label) + f102(v) + " "}); };
    out.push_back({"-- PARCEL --"});
    line("CAPE:      ", facts.cape);
    line("CIN:       ", facts.cin);
    line("LIFTED:    ", idx.LIFTED);
    line("KINDEX:    ", idx.KINDEX);
    line("TOTAL:     ", idx.TOTAL);
    line("CRSTOT:    ", idx.CRSTOT);
    line("VERTOT:    ", idx.VERTOT);
    line("SHWLTR:    ", idx.SHWLTR);
    line("SWEATX:    ", idx.SWEATX);
    line("VVMAX:     ", idx.VVMAX);
    out.push_back({"-- WIND --"});
    out.push_back(motionLine("AVG DIR/SPD: ", idx.AVGDIR, idx.AVGSPD));
    out.push_back(motionLine("MEAN WIND DIR/SPD: ", scale.meanDir, scale.meanSpd, 40));
    out.push_back(motionLine("STORM MOTION 30/75 DIR/SPD: ", scale.motion3075Dir, scale.motion3075Spd, 28));
    out.push_back(motionLine("STORM MOTION 15/85 DIR/SPD: ", scale.motion1585Dir, scale.motion1585Spd, 27));
    out.push_back(motionLine("BUNKERS RM STORM MOTION (DIR/SPD): ", idx.RMDIR, idx.RMSPD, 31));
    out.push_back(motionLine("BUNKERS LM STORM MOTION (DIR/SPD): ", idx.LMDIR, idx.LMSPD, 32));
    out.push_back(motionLine("CORFIDI VECTOR (DIR/SPD):          ", idx.CORFDIR, idx.CORFSPD, 39));
    line("RM STORM REL HELICITY: ", idx.SRHRM);
    line("LM STORM REL HELICITY: ", idx.SRHLM);
    line("RM STORM REL HOLICITY: ", idx.SRH2RM);
    line("LM STORM REL HOLICITY: ", idx.SRH2LM);
    out.push_back({"-- OTHER --"});
    line("BRN:       ", idx.BRN);
    line("BRSHEAR:   ", idx.BRSHEAR);
    line("EHI:       ", idx.EHI);
    line("VGP:       ", idx.VGP);
    line("SCP:       ", idx.SCP);
    line("STP:       ", idx.STP);
    return out;
}

void standardThicknesses(const SoundingProfile& profile, float thickness[6]) {
    float z1000 = kProfileMissing, z850 = kProfileMissing, z700 = kProfileMissing, z500 = kProfileMissing;
    for (int i = 0; i < profile.N; ++i) {
        const float p = profile.P[size_t(i)], z = profile.Z[size_t(i)];
        if (p == 1000.0f) z1000 = z;
        if (p == 850.0f) z850 = z;
        if (p == 700.0f) z700 = z;
        if (p == 500.0f) z500 = z;
    }
    auto depth = [](float top, float bottom) {
        return top == kProfileMissing || bottom == kProfileMissing ? kProfileMissing : top - bottom;
    };
    thickness[0] = depth(z500, z1000);
    thickness[1] = depth(z700, z1000);
    thickness[2] = depth(z850, z1000);
    thickness[3] = depth(z500, z700);
    thickness[4] = depth(z500, z850);
    thickness[5] = depth(z700, z850);
}

int panelLeftPixel(int frameRight, int frameTop) {
    const int base = frameRight - 30;
    return frameTop > 900 ? base + 100 : frameTop > 500 ? base + 75 : base + 50;
}

int panelRightPixel(int frameRight, int frameTop) {
    const int left = panelLeftPixel(frameRight, frameTop);
    return frameTop > 900 ? left + 169 : frameTop > 500 ? left + 143 : left + 117;
}

namespace {

// A text made to fit `room` pixels: as it is when it fits, else with its runs
// of blanks made single, else a rule of dashes cut to the room, else broken
// at blanks (a word wider than the room at the room) over several lines.
std::vector<std::string> fittedText(const std::string& text, double room) {
    if (room <= 0.0 || textWidthPixels(text) <= room) return {text};
    std::string squeezed;
    for (char c : text)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (textWidthPixels(squeezed) <= room) return {squeezed};
    auto cut = [&](std::string& s) {  // the longest head of s that fits, taken off s
        size_t n = 1;
        while (n < s.size() && textWidthPixels(s.substr(0, n + 1)) <= room) ++n;
        std::string head = s.substr(0, n);
        s.erase(0, n);
        return head;
    };
    if (squeezed.find_first_not_of('-') == std::string::npos) return {cut(squeezed)};
    std::vector<std::string> out;
    std::string line;
    size_t at = 0;
    while (at < squeezed.size()) {
        size_t end = squeezed.find(' ', at);
        if (end == std::string::npos) end = squeezed.size();
        std::string word = squeezed.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (textWidthPixels(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.empty()) out.push_back(line);
        while (textWidthPixels(word) > room && word.size() > 1) out.push_back(cut(word));
        line = word;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace

namespace {

// One piece of a panel line where it stands: its column, its row (line
// heights below the window's top) and its legend marker.
struct PlacedText {
    bool right = false;
    int row = 0;
    std::string text;
    int marker = 0;
};

// The lines laid out in the current face between the left column and the
// window's right edge.
struct PanelLayout {
    int rightPixel = 0;
    std::vector<PlacedText> placed;
    int lastRow = 0;
};

PanelLayout layOutPanel(const std::vector<PanelLine>& lines, int leftPixel, int rightPixel, int width,
                        int firstLine, bool lastGroupBeside = false) {
    PanelLayout out;
    out.rightPixel = rightPixel;
    // The right column keeps its place where the left entries beside it
    // leave room; it moves right to keep a blank between them where they do
    // not, and where the two columns cannot stand side by side within the
    // window its entries take lines of their own under their left partners.
    bool twoColumns = true;
    if (width > 0) {
        double leftWide = 0.0, rightWide = 0.0;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].column != 1) continue;
            rightWide = std::max(rightWide, textWidthPixels(lines[k].text));
            for (size_t j = k; j-- > 0;)
                if (lines[j].column == 0) {
                    leftWide = std::max(leftWide, textWidthPixels(lines[j].text));
                    break;
                }
        }
        const double rightAt = std::max(double(rightPixel), leftPixel + leftWide + textWidthPixels(" "));
        twoColumns = rightAt + rightWide <= width - 1;
        if (twoColumns) out.rightPixel = int(std::ceil(rightAt));
    }
    // The last group of the left column (from its heading "-- ... --" on),
    // where the panel does not fit under itself: beside the left column's
    // short entries, in the right column's place (see below).
    size_t groupStart = lines.size();
    if (lastGroupBeside && twoColumns)
        for (size_t k = lines.size(); k-- > 0;)
            if (lines[k].column == 0 && lines[k].text.rfind("-- ", 0) == 0) {
                groupStart = k;
                break;
            }
    // The lines top down, each text made to fit between its column and the
    // window's right edge.
    int row = firstLine - 1;
    int partnerRow = row;
    for (size_t index = 0; index < groupStart; ++index) {
        const PanelLine& l = lines[index];
        const bool right = l.column == 1 && twoColumns;
        const int pixel = right ? out.rightPixel : leftPixel;
        const std::vector<std::string> parts = fittedText(l.text, width > 0 ? width - 1 - pixel : 0.0);
        int at = right ? partnerRow : row + 1;
        for (size_t k = 0; k < parts.size(); ++k, ++at) {
            out.placed.push_back({right, at, parts[k], k == 0 ? l.marker : 0});
            out.lastRow = std::max(out.lastRow, at);
        }
        if (!right) {
            partnerRow = row + 1;
            row += int(parts.size());
        }
    }
    if (groupStart < lines.size()) {
        // The group's parts in the right column's place, from the first row
        // on which they all stand free: no right entry there, and the left
        // entries end a blank before the column.
        std::vector<PlacedText> group;
        for (size_t index = groupStart; index < lines.size(); ++index) {
            const PanelLine& l = lines[index];
            const auto parts = fittedText(l.text, width > 0 ? width - 1 - out.rightPixel : 0.0);
            for (size_t k = 0; k < parts.size(); ++k) group.push_back({true, 0, parts[k], k == 0 ? l.marker : 0});
        }
        auto free = [&](int r) {
            for (const PlacedText& p : out.placed)
                if (p.row == r && (p.right || leftPixel + textWidthPixels(core::trimRight(p.text)) +
                                                      textWidthPixels(" ") > out.rightPixel))
                    return false;
            return true;
        };
        for (int start = firstLine; start + int(group.size()) - 1 <= out.lastRow; ++start) {
            bool all = true;
            for (int r = start; all && r < start + int(group.size()); ++r) all = free(r);
            if (!all) continue;
            for (size_t k = 0; k < group.size(); ++k) {
                group[k].row = start + int(k);
                out.placed.push_back(group[k]);
            }
            return out;
        }
        // No room beside: under the left column after all.
        return layOutPanel(lines, leftPixel, rightPixel, width, firstLine, false);
    }
    return out;
}

// The smallest face (pixels) a panel is made smaller to: below it the
// letters cannot be told apart.
constexpr int kSmallestPanelFace = 6;

}  // namespace

void writePanel(const std::vector<PanelLine>& lines, int frameRight, int frameTop, int firstLine,
                int leftAtLeast) {
    const GraphicsParameters& g = settingsState().graphicsParameters;
    const float fullLineHeight = g.cellHeight > 0.0f ? g.cellHeight : 0.02f;
    const float top = 1.0f;
    const int shift = std::max(0, leftAtLeast - panelLeftPixel(frameRight, frameTop));
    const int leftPixel = panelLeftPixel(frameRight, frameTop) + shift;
    const int rightPixel = panelRightPixel(frameRight, frameTop) + shift;
    int32_t width = 0, height = 0;
    surfacePixels(width, height);

    // Every line is shown: where the panel in the window's face would run
    // below the window's bottom (a small window, a quarter of four panels),
    // the face and the line height are made smaller together until it fits.
    const int fullFace =
        std::max(kSmallestPanelFace, int(std::lround(double(height) * (g.fontHeight > 0.0f ? g.fontHeight : 0.02f))));
    float lineHeight = fullLineHeight;
    auto fits = [&](const PanelLayout& l) {
        return height <= 0 || top - float(l.lastRow) * lineHeight >= 0.25f * lineHeight;
    };
    PanelLayout layout = layOutPanel(lines, leftPixel, rightPixel, width, firstLine);
    for (int face = fullFace - 1; !fits(layout) && face >= kSmallestPanelFace; --face) {
        setTextHeightPixels(face);
        lineHeight = fullLineHeight * float(face) / float(fullFace);
        layout = layOutPanel(lines, leftPixel, rightPixel, width, firstLine);
    }
    // Still too long in the smallest face: its last group stands beside the
    // left column's short entries.
    if (!fits(layout)) layout = layOutPanel(lines, leftPixel, rightPixel, width, firstLine, true);

    float leftX, rightX, unused;
    pixelToUnits(leftPixel, 0, leftX, unused);
    pixelToUnits(layout.rightPixel, 0, rightX, unused);
    for (const PlacedText& p : layout.placed) {
        const float y = top - float(p.row) * lineHeight;
        if (height > 0 && y < 0.25f * lineHeight) continue;  // its letters would leave the window
        const float x = p.right ? rightX : leftX;
        textAtUnits(x, y, p.text);
        // A legend marker is no taller than its line, so that a smaller
        // panel's markers keep apart as its lines do.
        if (p.marker != 0) markerAtUnits(p.marker, x - 0.01f, y, int(lineHeight * float(height)));
    }
}

}  // namespace kest::soundings
