// The display steps of the sounding commands on a built profile: the Skew-T
// and Stuve diagrams, the tephigram and the hodograph, each with its level
// markers, wind column and text panel.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <utility>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/text_boxes.h"
#include "griddata/state.h"
#include "output/date_texts.h"
#include "output/page_recording.h"
#include "platform/draw_surface.h"
#include "settings/graphics_parameters.h"
#include "settings/state.h"
#include "soundings/diagram_frame.h"
#include "soundings/diagram_pen.h"
#include "soundings/hodograph.h"
#include "soundings/skewt_diagram.h"
#include "soundings/sounding_commands.h"
#include "soundings/sounding_indices.h"
#include "soundings/sounding_panels.h"
#include "soundings/sounding_point.h"
#include "soundings/sounding_traces.h"
#include "soundings/state.h"
#include "soundings/tephigram.h"
#include "thermo/grid_builders.h"
#include "thermo/parcel_engine.h"
#include "thermo/state.h"

namespace kest::soundings {
namespace {

const SoundingDisplaySettings& display() { return settingsState().settingsStore.soundingDisplaySettings; }

// What a display says that does not come from its store alone: the first
// line of its panel (the file and the time the profile came from, which may
// have changed since). That of the display drawn last, and that it said when
// first drawn while it is drawn again at a new size.
struct DisplayWording {
    std::string firstLine;
};
DisplayWording g_drawnWording;
const DisplayWording* g_wordingAgain = nullptr;

void keepFirstLine(std::vector<PanelLine>& lines) {
    if (lines.empty()) return;
    if (g_wordingAgain) lines.front().text = g_wordingAgain->firstLine;
    g_drawnWording.firstLine = lines.front().text;
}

std::string validTitle() {
    return core::trimRight(FMTDAT(0, griddataState().fieldSelection.ForecastHour, 90));
}

// The parcel analysis of the display: the most unstable parcel of the
// temperatures and the gap-filled dew points, its buoyancy on the virtual
// temperatures of parcel and environment. The user's parcel choice and
// virtual-temperature setting are put back afterwards.
ParcelResultSet mostUnstableParcel(SoundingProfile& profile) {
    ParcelSettings& ps = thermoState().parcelSettings;
    const int32_t kept = ps.ParcelChoice;
    ps.ParcelChoice = 0;
    ParcelResultSet parcel;
    ProfileColumn t = profile.T, tdx = profile.TDX;
    fillAnalysisColumn(profile.P, t, profile.N);  // gaps filled as the dew points' are
    thermo::virtualParcelAnalysis(profile.P.data(), t.data(), tdx.data(), profile.Z.data(), profile.N, parcel);
    ps.ParcelChoice = kept;
    return parcel;
}

// The pressure at height h (m) of the profile, linear in ln p between the
// levels around it; missing when no layer of the profile holds it (a
// parcel whose energy is never used up has no top).
float pressureAtHeight(const SoundingProfile& pr, float h) {
    for (int k = 0; k + 1 < pr.N; ++k) {
        const float z0 = pr.Z[size_t(k)], z1 = pr.Z[size_t(k + 1)];
        const float p0 = pr.P[size_t(k)], p1 = pr.P[size_t(k + 1)];
        if (z0 == kProfileMissing || z1 == kProfileMissing || !(p0 > 0.0f) || !(p1 > 0.0f) || !(z1 > z0))
            continue;
        if (z0 <= h && h <= z1) {
            const double f = (double(h) - z0) / (double(z1) - z0);
            return float(std::exp(std::log(double(p0)) + f * (std::log(double(p1)) - std::log(double(p0)))));
        }
    }
    return kProfileMissing;
}

// One level marker at a pixel row, skipped when its pressure is missing.
template <class RowOf>
void levelMarker(const char* label, float p, int32_t column, RowOf rowOf) {
    if (p == kProfileMissing || p <= 0.0f) return;
    // On its level's row, moved up or down by a few pixels at most, so that
    // it still marks its level; where another label, a wind or a trace
    // stands there, moved left along its row in small steps, so that it
    // stands close beside what it makes way for. It keeps a blank's room
    // from the labels beside it and a quarter line from those above and
    // below, so that it never reads as one with an axis label or another
    // marker; where a crowded small panel leaves it no such place it is left
    // out, since written over another text it would hide both.
    const int32_t row = rowOf(p);
    const int32_t leftmost = soundingsState().diagramFrame.left + 2;
    constexpr int32_t kStep = 3;
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t x = column; x >= leftmost; x -= kStep) {
        places.push_back({x, row});
        for (int32_t d = 1; d <= 4; ++d) {
            places.push_back({x, row + d});
            places.push_back({x, row - d});
        }
    }
    // Where the winds, the traces and the labels beside them leave no room
    // on the row, a little above or below it.
    for (int32_t d = 1; d <= 3; ++d)
        for (int32_t x = column; x >= leftmost; x -= kStep) {
            places.push_back({x, row + d * labelLinePixels()});
            places.push_back({x, row - d * labelLinePixels()});
        }
    // Within the frame, whose rows are the diagram's.
    const DiagramFrame& f = soundingsState().diagramFrame;
    std::erase_if(places, [&](const std::pair<int32_t, int32_t>& at) {
        return at.second < f.bottom + 1 || at.second + labelLinePixels() > f.top - 1;
    });
    placeLabelApart(places, label);
}

// Steps D2 to D4: background, frame and the frame as the graphics area.
void frameTheDiagram(bool tephigram) {
    forgetPlacedLabels();
    setColour(display().SoundingBackground);
    fillArea(display().SoundingBackground);
    float ux1, uy1, ux2, uy2;
    layOutDiagramFrame(tephigram, ux1, uy1, ux2, uy2);
    const DiagramFrame& f = soundingsState().diagramFrame;
    clearWindow(display().SoundingBackground, PanelDiagram::Sounding);
    setColour(display().SoundingBorder);
    setLineType(0);
    rectanglePixels(f.left, f.bottom, f.right, f.top);
    setAreaUnits(ux1, uy1, ux2, uy2);
    clipToArea(true);
    if (!tephigram) setDiagramFont(0.013333f, 0.04f);
}

// Step D12.4 and the panel font.
void wholeWindowForThePanel() {
    clipToArea(false);
    setWholeWindowArea();
    const GraphicsParameters& g = settingsState().graphicsParameters;
    setFont(g.fontWidth, g.fontHeight > 0.0f ? g.fontHeight : 0.02f);
}

// The panel lines are composed one after another in the command's buffer,
// which keeps the last.
void keepLastLine(const std::vector<PanelLine>& lines, std::string& lineBuffer) {
    lineBuffer = lines.empty() ? std::string() : lines.back().text;
}

// Everything the Skew-T and the tephigram share, around their own drawing.
template <class Diagram>
void drawThermoDisplay(SoundingCommandStore& store, bool tephigram, Diagram& diagram, std::string& lineBuffer,
                       int32_t& status) {
    SoundingProfile& pr = store.profile;
    PanelFacts facts;
    facts.title = validTitle();
    frameTheDiagram(tephigram);
    // The diagram's labels keep clear of the index panel's place and of the
    // winds of the column (each barb reaches its length, the barb size
    // times the kernel's symbol size of 2.2, every way from its level's
    // point on the frame's right edge).
    const DiagramFrame& f = soundingsState().diagramFrame;
    reserveLabelRoom(panelLeftPixel(f.right, f.top) - 2.0, -1.0e6, 1.0e6, 1.0e6);
    const double reach = 2.2 * double(windColumnBarbSize(f.top)) + 2.0;
    diagram.layOut();
    for (int i = 0; i < pr.N; ++i) {
        const float p = pr.P[size_t(i)];
        if (!(p > 0.0f) || pr.DIR[size_t(i)] == kProfileMissing) continue;
        const double row = diagram.row(p);
        reserveLabelRoom(f.right - reach, row - reach, f.right + reach, row + reach);
    }
    diagram.background(pr);
    // The traces and the parcel's curve, which the level markers keep clear of.
    std::vector<PlacedLabelRoom> traces;
    ParcelResultSet parcel;
    float wbzP = kProfileMissing, wbzZ = kProfileMissing, wbzT = kProfileMissing;
    {
        const LineCapture capture;
        diagram.traces(pr);
        parcel = mostUnstableParcel(pr);
        WBZERO(pr.Z[0], pr.P.data(), pr.Z.data(), pr.TVIR.data(), pr.TDX.data(), pr.N, wbzP, wbzZ, wbzT);
        diagram.parcel(parcel);
        traces = capture.lines();
    }
    facts.precipitationType = PRECIPTYPE(pr.N, pr.P.data(), pr.Z.data(), pr.TVIR.data(), pr.TDX.data());

    SoundingIndexSet idx;
    SOUNDINGPARMS(pr.P.data(), pr.T.data(), pr.TDX.data(), pr.DIR.data(), pr.SPD.data(), pr.Z.data(), pr.N,
                  parcel, idx);
    standardThicknesses(pr, facts.thickness);

    // The wind column stands on the frame's right edge, the level markers
    // beside it and the index panel right of both. The winds are drawn
    // first: the markers and the panel keep clear of the room they take.
    clipToArea(false);
    std::vector<RecordedTextBox> winds;
    {
        const graphics::TextBoxCapture capture;
        diagram.winds(pr);
        winds = capture.boxes();
    }
    int32_t windsRight = f.right;
    for (const RecordedTextBox& b : winds) {
        reserveLabelRoom(b.x0 - 1.0, b.y0 - 1.0, b.x1 + 1.0, b.y1 + 1.0);
        windsRight = std::max(windsRight, int32_t(std::ceil(b.x1)));
    }
    const int panelLeft = std::max(panelLeftPixel(f.right, f.top), int(windsRight) + 4);
    reserveLabelRoom(panelLeft - 2.0, -1.0e6, 1.0e6, 1.0e6);

    // The level markers stand beside the frame's right edge, clear of the
    // traces.
    for (const PlacedLabelRoom& l : traces) reserveLineRoom(l.x0, l.y0, l.x1, l.y1);
    setColour(display().SoundingConvectiveLabels);
    const int32_t column = f.right - 30;
    auto rowOf = [&](float p) { return diagram.row(p); };
    levelMarker("--MULPL", parcel.parcelP, column, rowOf);
    levelMarker("--MULCL", parcel.lclP, column, rowOf);
    levelMarker("--MULFC", parcel.lfcP, column, rowOf);
    levelMarker("--MUEQL", parcel.elP, column, rowOf);
    // The maximum parcel level is a height: its marker stands at its pressure.
    levelMarker("--MUCTOP", pressureAtHeight(pr, parcel.maxParcelLevel), column, rowOf);
    levelMarker("--TROP", store.point.tropopausePressure, column, rowOf);
    levelMarker("--WBZ", wbzP, column, rowOf);
    levelMarker("--FRZLVL", idx.FRZP, column, rowOf);

    wholeWindowForThePanel();
    facts.cape = parcel.cape;
    facts.cin = parcel.cin;
    setColour(display().SoundingInfoText);
    std::vector<PanelLine> lines = soundingPanelLines(store.point, facts, idx);
    keepFirstLine(lines);
    writePanel(lines, f.right, f.top, tephigram ? 3 : 2, panelLeft);
    keepLastLine(lines, lineBuffer);
    status = 0;
}

struct SkewTDiagram {
    void layOut() {}
    void background(SoundingProfile& pr) {
        drawSkewTBackgroundFor(pr.P.data(), pr.T.data(), pr.TD.data(), pr.N);
    }
    void traces(SoundingProfile& pr) { PLOT_SKEWTTEMP(pr.P.data(), pr.T.data(), pr.TD.data(), pr.N); }
    void parcel(ParcelResultSet& r) {
        ProfileColumn unused{};
        PLOT_SKEWTPARCEL(unused.data(), unused.data(), unused.data(), r.parcelP, r.parcelT, r.parcelTd);
    }
    int32_t row(float p) { return int32_t(PRES_TO_PIX(p)); }
    void winds(SoundingProfile& pr) {
        PLOT_SKEWTWIND(pr.P.data(), pr.Z.data(), pr.DIR.data(), pr.SPD.data(), pr.N);
    }
};

struct TephigramDiagram {
    void layOut() { layOutTephigram(); }
    void background(SoundingProfile&) { DRAW_TEPHI(); }
    void traces(SoundingProfile& pr) { PLOT_TEPHITEMP(pr.P.data(), pr.T.data(), pr.TD.data(), pr.N); }
    void parcel(ParcelResultSet& r) { PLOT_TEPHIPARCEL(r.parcelP, r.parcelT, r.parcelTd); }
    int32_t row(float p) {
        const float edge = XTEPH(soundingsState().tephigramFrame.RightEdgeTemperature, 1000.0f);
        int32_t px, py;
        XYCM2PIX(edge, YTEPH(FINDT(edge, p), p), px, py);
        return py;
    }
    void winds(SoundingProfile& pr) {
        PLOT_TEPHIWIND(pr.P.data(), pr.Z.data(), pr.DIR.data(), pr.SPD.data(), pr.N);
    }
};

}  // namespace

void drawKeptForNewSizes(const std::function<void(SoundingCommandStore&, std::string&, int32_t&)>& draw,
                         SoundingCommandStore& store, std::string& lineBuffer, int32_t& status) {
    DrawSurface* s = platform::currentSurface();
    if (!s || !s->keepsDrawing()) {
        draw(store, lineBuffer, status);
        return;
    }
    // The plot area and units the display starts from, which it lays its
    // frame out in.
    std::array<double, 4> area{}, units{};
    s->area(area[0], area[1], area[2], area[3]);
    s->units(units[0], units[1], units[2], units[3]);
    const DrawSurface::PartMark mark = s->partMark();
    draw(store, lineBuffer, status);
    if (status != 0) return;
    s->layOutAfresh(mark, [draw, kept = store, wording = g_drawnWording, area, units] {
        DrawSurface* now = platform::currentSurface();
        if (!now) return;
        now->setArea(area[0], area[1], area[2], area[3]);
        now->setUnits(units[0], units[1], units[2], units[3]);
        // Only the picture changes: no page, log or trace takes it, and the
        // state of the diagrams and of the pen is as it was.
        const SoundingsState soundingsBefore = soundingsState();
        const GraphicsState graphicsBefore = graphicsState();
        // The kernel's window is the panel at its new size: a wind of the
        // column that stands beyond the old size is drawn as a fresh draw
        // draws it (the kernel leaves out a symbol outside its window).
        graphics::fitKernelWindow(now->width(), now->height());
        // The text cells of a fresh line at this size.
        GraphicsParameters& parameters = settingsState().graphicsParameters;
        const GraphicsParameters parametersBefore = parameters;
        WindowMetrics metrics = settingsState().windowMetrics;
        metrics.width = now->width();
        metrics.height = now->height();
        parameters = settings::graphicsParametersFor(metrics);
        const core::LogHeld quiet;
        const output::PageRecordingHeld pages;
        g_wordingAgain = &wording;
        SoundingCommandStore again = kept;
        std::string buffer;
        int32_t drawn = 0;
        draw(again, buffer, drawn);
        g_wordingAgain = nullptr;
        parameters = parametersBefore;
        graphicsState() = graphicsBefore;
        soundingsState() = soundingsBefore;
    });
}

void drawSoundingDisplay(SoundingCommandStore& store, int32_t kind, std::string& lineBuffer,
                         int32_t& status) {
    soundingsState().DiagramKind = kind;
    SkewTDiagram diagram;
    drawThermoDisplay(store, false, diagram, lineBuffer, status);
}

void drawTephigramDisplay(SoundingCommandStore& store, std::string& lineBuffer, int32_t& status) {
    SoundingsState& st = soundingsState();
    st.DiagramKind = 0;
    st.tephigramFrame.LeftEdgeTemperature = 233.16f;
    st.tephigramFrame.RightEdgeTemperature = 318.16f;
    st.tephigramFrame.edgeFlag = 1;
    TephigramDiagram diagram;
    drawThermoDisplay(store, true, diagram, lineBuffer, status);
}

void drawHodographDisplay(SoundingCommandStore& store, std::string& lineBuffer, int32_t& status) {
    SoundingProfile& pr = store.profile;
    PanelFacts facts;
    facts.title = validTitle();
    setUpHodographFrame();
    clipToArea(true);
    const float outermost = hodographOutermostSpeed(pr.SPD.data(), pr.N);
    const ParcelResultSet parcel = mostUnstableParcel(pr);
    SoundingIndexSet idx;
    SOUNDINGPARMS(pr.P.data(), pr.T.data(), pr.TDX.data(), pr.DIR.data(), pr.SPD.data(), pr.Z.data(), pr.N,
                  parcel, idx);
    DRAW_HODO(pr.Z.data(), pr.DIR.data(), pr.SPD.data(), pr.N, idx.RMDIR, idx.RMSPD, idx.LMDIR, idx.LMSPD,
              idx.CORFDIR, idx.CORFSPD, outermost);
    wholeWindowForThePanel();
    facts.cape = parcel.cape;
    facts.cin = parcel.cin;
    setColour(display().HodoInfoText);
    const HodographFrame& f = soundingsState().hodographFrame;
    std::vector<PanelLine> lines = hodographPanelLines(store.point, facts, idx, soundingsState().hodographScale);
    keepFirstLine(lines);
    writePanel(lines, f.right, f.top, 3);
    keepLastLine(lines, lineBuffer);
    status = 0;
}

}  // namespace kest::soundings
