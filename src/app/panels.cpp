#include "app/panels.h"
#include "maps/state.h"

#include <algorithm>
#include <optional>

#include "app/menu_commands.h"
#include "app/menu_states.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/file_steps.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "command/status_bar.h"
#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/hardware.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "maps/map_background.h"
#include "messages/state.h"
#include "messages/waits.h"
#include "output/page_recording.h"
#include "output/state.h"
#include "planview/external_words.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/shell_window.h"
#include "settings/graphics_parameters.h"
#include "settings/state.h"

namespace kest {
namespace {

PanelSet& panels() { return appState().panels; }

PanelSet::Content& contentOf(int panel) { return panels().content[size_t(std::clamp(panel, 1, 4) - 1)]; }

}  // namespace

namespace app {

int displayKind() {
    const auto& s = mapsState().sectionAndDisplayState;
    if (s.TimeSectionMode != 1) return 3;
    if (s.CrossSectionMode != 1) return 2;
    return 1;
}

bool crossSectionDefined() { return mapsState().sectionAndDisplayState.CrossSectionEndPoints[0] < 99.9f; }

bool timeSectionDefined() { return mapsState().sectionAndDisplayState.TimeSectionPoint[0] < 99.9f; }

}  // namespace app

namespace {

// The sizes of the window's panels in a layout of `count`, or the fixed
// sizes of a run without a window.
std::vector<platform::PanelSize> sizesFor(int count, bool newLayout) {
    auto* w = appState().window;
    std::vector<platform::PanelSize> sizes;
    if (w) {
        const bool captions =
            count == 4 && core::trimRight(settingsState().settingsStore.FourPanelBannerMode) == "BANNER";
        sizes = newLayout ? w->layOutPanels(count, captions) : w->panelSizes();
    }
    if (int(sizes.size()) != count) {
        const int div = count == 4 ? 2 : 1;
        sizes.assign(size_t(count), platform::PanelSize{kDefaultPanelWidth / div, kDefaultPanelHeight / div});
    }
    for (auto& s : sizes) {
        s.width = std::max(s.width, 1);
        s.height = std::max(s.height, 1);
    }
    return sizes;
}

void attachToWindow() {
    auto* w = appState().window;
    if (!w) return;
    std::vector<DrawSurface*> ptrs;
    for (auto& s : panels().surfaces) ptrs.push_back(s.get());
    w->attachSurfaces(ptrs);
}

LineStyle lineStyleOf(int32_t pattern) {
    switch (pattern) {
        case 1:
            return LineStyle::Dashed;
        case 2:
            return LineStyle::Dotted;
        case 3:
            return LineStyle::LongDash;
        case 4:
            return LineStyle::DashDot;
        default:
            return LineStyle::Solid;
    }
}

// One cached line set in a colour and line pattern of the colour table.
void drawLineSet(int lineSet, int32_t colour, int32_t pattern) {
    if (DrawSurface* s = platform::currentSurface()) s->setLineStyle(lineStyleOf(pattern));
    DMPMAP(lineSet, colour);
    if (DrawSurface* s = platform::currentSurface()) s->setLineStyle(LineStyle::Solid);
}

// The plan view's line sets in drawing order: the map outlines, the
// latitude/longitude net and, while sections are marked, their marks.
struct PlanLineSet {
    int cacheMode;
    int32_t colour, pattern;
};

std::vector<PlanLineSet> planLineSets() {
    const auto& t = settingsState().colourTable;
    std::vector<PlanLineSet> sets = {{1, t.BoundaryColour, t.BoundaryLinePattern},
                                     {0, t.LatLonLineColour, t.LatLonLinePattern}};
    if (planview::mapPlotMode() > 2) sets.push_back({2, t.SectionPointColour, t.SectionLinePattern});
    return sets;
}

// The background marker for a page being recorded and the plan view's line
// sets.
void drawPlanBackground() {
    if (DrawSurface* s = platform::currentSurface())
        PLOTPX(float(s->width() + 1), float(s->height() + 1), 18);
    for (const PlanLineSet& set : planLineSets()) drawLineSet(set.cacheMode, set.colour, set.pattern);
}

// The map background of an unattended run waits until it is read: no wait
// shows it at open, and a run that draws no map never needs it. A page being
// recorded takes the background's pen calls at open, so it is drawn then.
bool planBackgroundCanWait() {
    return griddataState().openFileChoice.AutomaticModeFlag != 0 &&
           outputState().pages.PageRecordingSwitch != 1;
}

// What drawPlanBackground does on the current panel s (cleared just before),
// except the drawing itself: the marker, and the colour and line style the
// line sets leave. The picture is drawn later from what is kept here.
PanelSet::PendingPlanBackground deferPlanBackground(DrawSurface& s) {
    PanelSet::PendingPlanBackground pending;
    pending.width = s.width();
    pending.height = s.height();
    pending.background = app::panelBackground();
    s.area(pending.area[0], pending.area[1], pending.area[2], pending.area[3]);
    s.units(pending.units[0], pending.units[1], pending.units[2], pending.units[3]);
    pending.colour = s.colour();
    pending.lineStyle = s.lineStyle();
    pending.lineWidth = s.lineWidth();
    PLOTPX(float(s.width() + 1), float(s.height() + 1), 18);
    for (const PlanLineSet& set : planLineSets()) {
        PanelSet::PendingPlanBackground::LineSet kept;
        kept.cacheMode = set.cacheMode;
        kept.colour = set.colour;
        kept.pattern = set.pattern;
        kept.present = maps::readMapCache(set.cacheMode, kept.bytes);
        if (kept.present) s.setColour(Colour(uint32_t(set.colour) & 0xFFFFFFu));
        pending.lineSets.push_back(std::move(kept));
    }
    s.setLineStyle(LineStyle::Solid);
    return pending;
}

// Draws the waiting map background on target as it would have been drawn
// on the panel at open. Its attributes, the pen and page recording are left
// as they were.
void drawPendingOn(DrawSurface& target, const PanelSet::PendingPlanBackground& pending) {
    double area[4], units[4];
    target.area(area[0], area[1], area[2], area[3]);
    target.units(units[0], units[1], units[2], units[3]);
    const Colour colour = target.colour();
    const LineStyle style = target.lineStyle();
    const int lineWidth = target.lineWidth();
    target.setArea(pending.area[0], pending.area[1], pending.area[2], pending.area[3]);
    target.setUnits(pending.units[0], pending.units[1], pending.units[2], pending.units[3]);
    target.setColour(pending.colour);
    target.setLineStyle(pending.lineStyle);
    target.setLineWidth(pending.lineWidth);
    DrawSurface* const current = platform::currentSurface();
    const auto pen = graphicsState().penState;
    platform::setCurrentSurface(&target);
    {
        const output::PageRecordingHeld held;
        for (const auto& set : pending.lineSets) {
            target.setLineStyle(lineStyleOf(set.pattern));
            if (set.present) maps::replayMapCache(set.cacheMode, set.colour, set.bytes);
            target.setLineStyle(LineStyle::Solid);
        }
    }
    platform::setCurrentSurface(current);
    graphicsState().penState = pen;
    target.setArea(area[0], area[1], area[2], area[3]);
    target.setUnits(units[0], units[1], units[2], units[3]);
    target.setColour(colour);
    target.setLineStyle(style);
    target.setLineWidth(lineWidth);
}

// Draws the waiting map background into its own picture and keeps it as
// "PLAN.BMP".
void drawPendingPlanBackground() {
    auto& p = panels();
    if (!p.pendingPlanBackground) return;
    const PanelSet::PendingPlanBackground pending = std::move(*p.pendingPlanBackground);
    p.pendingPlanBackground.reset();
    DrawSurface picture(pending.width, pending.height, pending.background);
    drawPendingOn(picture, pending);
    p.workPictures.insert_or_assign("PLAN.BMP", std::move(picture));
}

const char* mapImageOf(int kind) {
    switch (kind) {
        case 1:
            return "PLAN.BMP";
        case 2:
            return "CROS.BMP";
        case 3:
            return "TIME.BMP";
        default:
            return nullptr;
    }
}

// The text geometry of a repainted panel: the rule of the repaint differs
// from SETGRAPHICSPARMS' in the cell height (14 only at the two exact
// aspects) and keeps the cell width and the stored size of the last
// SETGRAPHICSPARMS call.
void repaintTextGeometry(int w, int h) {
    auto& g = settingsState().graphicsParameters;
    const float fw = float(w), fh = float(h);
    const float aspect = fw / fh;
    const int c = (aspect == 1.3f || aspect == 1.976816f) ? 14 : 13;
    const int K = std::max(g.cellWidthPixels, 1);
    settings::setTextCellGeometry(g, w, h, c, K, (h + 1) / c, (w + 1) / K);
    g.deviceWindow = {0, 0, g.width, g.height};
    g.clipWindow = {0, 0, g.width, g.height};
    g.transformScaleX = float(g.width);
    g.transformScaleY = float(g.height);
}

}  // namespace

namespace {

// After a layout switch panel 1 shows the map of the open grid file: a
// resize draws it again at the new size.
void panel1ShowsTheMap() {
    if (app::displayKind() == 1 && griddataState().flags.FileOpenFlag != 0) contentOf(1).background = true;
}

}  // namespace

std::string app::backingImageName(int panel) { return "DA" + std::to_string(panel) + ".BMP"; }

void app::keepWorkPicture(const std::string& name, const DrawSurface& surface) {
    if (name == mapImageOf(1)) panels().pendingPlanBackground.reset();
    panels().workPictures.insert_or_assign(name, surface.copy());
}

const DrawSurface* app::workPicture(const std::string& name) {
    if (name == mapImageOf(1)) drawPendingPlanBackground();
    const auto& held = panels().workPictures;
    const auto it = held.find(name);
    return it == held.end() ? nullptr : &it->second;
}

void app::forgetWorkPictures() {
    panels().workPictures.clear();
    panels().pendingPlanBackground.reset();
}

namespace {

// Draws the work picture of that name over the surface, top-left aligned;
// false (the surface untouched) when none is kept.
bool drawWorkPicture(DrawSurface& s, const std::string& name) {
    const DrawSurface* picture = app::workPicture(name);
    if (!picture) return false;
    s.drawPicture(*picture, name);
    return true;
}

}  // namespace

Colour app::panelBackground() {
    return Colour(uint32_t(settingsState().colourTable.MapBackgroundColour) & 0xFFFFFFu);
}

int app::panelCount() { return int(panels().surfaces.size()); }

DrawSurface* app::panelSurface(int panel) {
    return panel >= 1 && panel <= app::panelCount() ? panels().surfaces[size_t(panel - 1)].get() : nullptr;
}

namespace {

// A surface of the panel's size and ground, its drawing kept where a window
// may resize it.
std::unique_ptr<DrawSurface> blankPanel(int width, int height) {
    auto surface = std::make_unique<DrawSurface>(width, height, app::panelBackground());
    surface->setKeepDrawing(appState().window != nullptr);
    // The drawing of every panel is in plot units 0 to 1 of the whole panel.
    surface->setArea(0.0, 0.0, 1.0, 1.0);
    surface->setUnits(0.0, 0.0, 1.0, 1.0);
    return surface;
}

}  // namespace

void app::layOutPanels(int count) {
    const auto sizes = sizesFor(count, true);
    auto& p = panels();
    p.surfaces.clear();
    p.content = {};
    // The new panels are blank: none shows a diagram.
    graphicsState().plotState.PanelDiagram.fill(0);
    for (const auto& s : sizes) {
        auto surface = blankPanel(s.width, s.height);
        // Its pixels are made beside what comes before its first drawing.
        DrawSurface::preparePixels(s.width, s.height);
        p.surfaces.push_back(std::move(surface));
    }
    if (app::currentPanel() > count)
        graphicsState().panelWindowHandles.current = graphicsState().panelWindowHandles.panel[0];
    attachToWindow();
}

namespace {

// The window of the graphics kernel is the panel: its clip window, and the
// text style and scale of its station-model texts and symbol labels.
void fitKernelToPanel(const DrawSurface& s) {
    graphics::fitKernelWindow(s.width(), s.height());
    auto& k = graphicsState().kernel;
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
}

}  // namespace

void app::selectPanel(int panel) {
    DrawSurface* s = app::panelSurface(panel);
    platform::setCurrentSurface(s);
    if (!s) return;
    auto& m = settingsState().windowMetrics;
    m.width = s->width();
    m.height = s->height();
    m.displayInfo = 24;  // true colour
    m.fourPanelLayout = graphicsState().FourPanelFlag;
    fitKernelToPanel(*s);
}

int app::currentPanel() {
    const auto& h = graphicsState().panelWindowHandles;
    for (size_t k = 0; k < h.panel.size(); ++k)
        if (h.panel[k] == h.current) return int(k) + 1;
    return 1;
}

void app::selectCurrentPanel() { app::selectPanel(app::currentPanel()); }

void app::setCurrentPanel(int panel) {
    if (panel < 1 || panel > app::panelCount()) return;
    auto& h = graphicsState().panelWindowHandles;
    h.current = h.panel[size_t(panel - 1)];
    app::selectCurrentPanel();
}

void WINSAVELOAD(int mode) {
    if (core::tracing()) core::logLine("WINSAVELOAD STARTING " + std::to_string(mode));
    if (mode == 1 || mode == 2) {
        for (int k = 1; k <= app::panelCount(); ++k) {
            app::selectPanel(k);
            DrawSurface* s = app::panelSurface(k);
            if (mode == 1)
                app::keepWorkPicture(app::backingImageName(k), *s);
            else
                drawWorkPicture(*s, app::backingImageName(k));
        }
        app::selectCurrentPanel();
        if (mode == 2 && appState().window) appState().window->refreshPanels();
    }
    if (core::tracing()) core::logLine("WINSAVELOAD END ");
}

void app::buildFourPanels() {
    layOutPanels(4);
    graphicsState().FourPanelFlag = app::panelCount() == 4;
}

void app::switchToFourPanels() {
    if (graphicsState().FourPanelFlag) return;
    buildFourPanels();
    setCurrentPanel(1);
    SETGRAPHICSPARMS();
    REDRAWBG();
    panel1ShowsTheMap();
    CLRBAR();
    WINSAVELOAD(1);
    app::selectCurrentPanel();
    menuStatesFourPanels();
}

void app::switchToOnePanel() {
    auto& app = appState();
    if (!graphicsState().FourPanelFlag) return;
    graphicsState().FourPanelFlag = false;
    layOutPanels(1);
    if (app.window) app.window->moveAnimationWindow(1000, 0);
    setCurrentPanel(1);
    SETGRAPHICSPARMS();
    app::panelSurface(1)->clear(app::panelBackground());
    WRITESTATUSBAR();
    REDRAWBG();
    panel1ShowsTheMap();
    CLRBAR();
    app::keepWorkPicture("DA.BMP", *app::panelSurface(1));
    // The backing image of the one panel must show what the panel shows: an
    // expose before the next command would otherwise load the picture of
    // the small panel 1 of the four-panel layout.
    app::keepWorkPicture(app::backingImageName(1), *app::panelSurface(1));
    // The rebuilt window's menu bar, its Products menu and the states that
    // follow the display mode.
    rebuildMenuBar();
    const auto& sections = mapsState().sectionAndDisplayState;
    menuStatesOnePanel(sections.CrossSectionMode, sections.TimeSectionMode, app::crossSectionDefined(),
                       app::timeSectionDefined());
}

namespace {

// A line that the hour and level steps and the map's zoom and pan can run
// again to draw the panel's chart anew: not a file word (the
// file is open already) nor a panel layout word, not the temporary macro of the set-up dialogs and
// the map zoom and pan (it may have been replaced since; the plan area it
// set stays), and not a line of the prefix characters, which stand for
// whatever macro ran last.
bool replayable(const std::string& line) {
    const std::string t = core::trim(line);
    if (t.empty()) return false;
    if (t[0] == '.' || t[0] == '<' || t[0] == '^' || t[0] == '>') return false;
    const Word first(std::string_view(t).substr(0, std::min<size_t>(4, t.size())));
    if (first.isOneOf({"OPEN", "BSMP", "4PNL", "1PNL"})) return false;
    // The steps of the hour, level and file draw nothing; run again they
    // would step once more, or go back to the file they name (FIL1, SFIL).
    for (const char* step : {"FH+", "FH-", "LV+", "LV-", "FI+", "FI-"})
        if (core::upper(t).rfind(step, 0) == 0) return false;
    const Word upperFirst(core::upper(first.str()));
    if (upperFirst == Word("SFIL") || command::fileStepTarget(upperFirst, 1) != 0) return false;
    return t.rfind("0000.", 0) != 0 && t.rfind("0000:", 0) != 0;
}

}  // namespace

std::vector<ShownLine> app::panelLines(int panel) {
    return panel >= 1 && panel <= app::panelCount() ? contentOf(panel).lines : std::vector<ShownLine>{};
}

app::LevelAndHour app::currentLevelAndHour() {
    const auto& sd = mapsState().sectionAndDisplayState;
    return LevelAndHour{griddataState().fieldSelection, sd.PlanLevelCopy, sd.PlanHourCopy};
}

void app::restoreLevelAndHour(const LevelAndHour& at) {
    auto& sd = mapsState().sectionAndDisplayState;
    griddataState().fieldSelection = at.selection;
    sd.PlanLevelCopy = at.planLevel;
    sd.PlanHourCopy = at.planHour;
}

namespace {

// A line that animated shows the frame it stopped at: it is kept without
// its animation sets ("HGHT 500&ANIM" as "HGHT 500"), at the level and hour
// of that frame, which the animation left in use.
ShownLine withoutAnimation(const ShownLine& line) {
    std::vector<std::string> sets;
    bool animated = false;
    for (size_t from = 0; from <= line.text.size();) {
        size_t end = line.text.find('&', from);
        if (end == std::string::npos) end = line.text.size();
        const std::string set = line.text.substr(from, end - from);
        const std::string t = core::upper(core::trim(set));
        const Word first(std::string_view(t).substr(0, std::min<size_t>(4, t.size())));
        if (first.isOneOf({"ANIM", "ANMA", "ANFA"}) && (t.size() == 4 || t[4] == ' '))
            animated = true;
        else
            sets.push_back(set);
        from = end + 1;
    }
    if (!animated) return line;
    std::string text;
    for (const std::string& s : sets) text += (text.empty() ? "" : "&") + s;
    return ShownLine{core::fmtA(text, 90), app::currentLevelAndHour()};
}

// The line that ran with that status is what the panels show: as the first
// line of each panel it started a new picture on, or drawn over the current
// panel's picture.
void keepShownLine(const ShownLine& ran, int status) {
    const ShownLine line = withoutAnimation(ran);
    const bool again = replayable(line.text);
    bool restarted = false;
    for (int k = 1; k <= app::panelCount(); ++k) {
        PanelSet::Content& c = contentOf(k);
        if (!c.restarted) continue;
        restarted = true;
        c.restarted = false;
        c.background = app::displayKind() == 1;
        c.lines.clear();
        if (again) c.lines.push_back(line);
    }
    // A line that started no new picture drew over the current one.
    constexpr size_t kMaxOverlays = 32;
    PanelSet::Content& c = contentOf(app::currentPanel());
    if (!restarted && again && status == 0 && (c.background || !c.lines.empty()) &&
        c.lines.size() < kMaxOverlays)
        c.lines.push_back(line);
}

// The lines of a macro that steer it and draw nothing.
bool macroControlLine(const std::string& line) {
    const std::string t = core::trim(line);
    const Word first(std::string_view(t).substr(0, std::min<size_t>(4, t.size())));
    return first.isOneOf({"LOOP", "ENDL", "EMAC", "STOP", "BEGT", "ENDT", "DELT"});
}

}  // namespace

void app::readGridFileAgainIfReplaced() {
    const auto& G = griddataState();
    if (G.flags.FileOpenFlag == 0 || !griddata::gridFileReplaced(G.currentGridFile.CurrentFileNumber)) return;
    auto& app = appState();
    int32_t nx = app.NX, ny = app.NY;
    const int status = GRDOPN(false, nx, ny);
    if (status > 0 || status == -99) return;  // the opener said why
    app.NX = nx;
    app.NY = ny;
    WTSPECLN();
}

void app::runPanelCommandLine() {
    auto& app = appState();
    auto& p = panels();
    // An "OPEN" of the file reads it again itself.
    const std::string typed = core::trim(app.CommandLine);
    if (Word(std::string_view(typed).substr(0, std::min<size_t>(4, typed.size()))) != Word("OPEN"))
        app::readGridFileAgainIfReplaced();
    for (auto& c : p.content) c.restarted = false;
    const ShownLine line{app.CommandLine, app::currentLevelAndHour()};
    auto& m = p.macroLines;
    m = {};
    // The temporary macros of the set-up dialogs and the map zoom and pan
    // are kept as before: not at all.
    m.watching = replayable(line.text);
    DUFELMAR32(command::gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
    const bool macroRan = m.macroRan;
    m = {};
    if (!macroRan) keepShownLine(line, app.CommandStatus);
}

void app::macroLineStarts(std::string_view line) {
    auto& m = panels().macroLines;
    if (!m.watching) return;
    m.macroRan = true;
    m.lineOpen = !macroControlLine(std::string(line));
    if (!m.lineOpen) return;
    for (auto& c : panels().content) c.restarted = false;
    m.line = ShownLine{core::fmtA(std::string(line), 90), app::currentLevelAndHour()};
}

void app::macroLineRan(int status) {
    auto& m = panels().macroLines;
    if (!m.watching || !m.lineOpen) return;
    m.lineOpen = false;
    keepShownLine(m.line, status);
}

namespace {

// The map backgrounds of the display kinds, drawn again at the size of
// the panel they serve now; the next chart erases its panel with them.
void redrawMapBackgrounds(int width, int height) {
    auto& held = panels().workPictures;
    for (int kind = 1; kind <= 3; ++kind) {
        const auto it = held.find(mapImageOf(kind));
        if (it == held.end() || (it->second.width() == width && it->second.height() == height)) continue;
        it->second = it->second.redrawnAt(width, height);
    }
}

}  // namespace

void app::repaintPanels() {
    auto& p = panels();
    const int count = app::panelCount();
    if (count == 0) return;
    const auto sizes = sizesFor(count, false);
    for (int k = 1; k <= count; ++k) {
        const auto& sz = sizes[size_t(k - 1)];
        const DrawSurface* old = app::panelSurface(k);
        const bool sizeChanged = old->width() != sz.width || old->height() != sz.height;
        repaintTextGeometry(sz.width, sz.height);
        if (!sizeChanged) {
            // The panel is cleared and loaded from its backing image (a
            // missing picture leaves it cleared).
            auto fresh = blankPanel(sz.width, sz.height);
            drawWorkPicture(*fresh, app::backingImageName(k));
            p.surfaces[size_t(k - 1)] = std::move(fresh);
            continue;
        }
        // At a new size the panel shows the same drawing spread over it:
        // what it showed, drawn again from what was drawn, with no command
        // run again. Its backing image follows.
        const DrawSurface* shown = app::workPicture(app::backingImageName(k));
        if (!shown || shown->width() != old->width() || shown->height() != old->height()) shown = old;
        auto fresh = std::make_unique<DrawSurface>(shown->redrawnAt(sz.width, sz.height));
        fresh->setArea(0.0, 0.0, 1.0, 1.0);
        fresh->setUnits(0.0, 0.0, 1.0, 1.0);
        app::keepWorkPicture(app::backingImageName(k), *fresh);
        p.surfaces[size_t(k - 1)] = std::move(fresh);
        if (k == app::currentPanel()) redrawMapBackgrounds(sz.width, sz.height);
    }
    attachToWindow();
    app::selectCurrentPanel();
    if (appState().window) appState().window->refreshPanels();
}

void app::followWindowSize() {
    const int count = app::panelCount();
    if (count == 0 || !appState().window) return;
    const auto sizes = sizesFor(count, false);
    for (int k = 1; k <= count; ++k) {
        const DrawSurface* s = app::panelSurface(k);
        if (s->width() != sizes[size_t(k - 1)].width || s->height() != sizes[size_t(k - 1)].height) {
            repaintPanels();
            return;
        }
    }
}

void app::releasePanels() {
    if (auto* w = appState().window) w->attachSurfaces({});
    platform::setCurrentSurface(nullptr);
    panels().surfaces.clear();
}

void DMPXYMAP() {
    if (core::tracing()) core::logLine("dmpxymap start");
    auto& p = panels();
    if (const char* name = mapImageOf(app::displayKind())) p.lastMapImage = name;
    if (!p.lastMapImage.empty()) {
        if (DrawSurface* s = platform::currentSurface()) {
            // Cleared first, so that the previous picture is erased even where
            // the background picture is missing or smaller than the panel.
            s->clear(app::panelBackground());
            auto& pending = p.pendingPlanBackground;
            if (p.lastMapImage == mapImageOf(1) && pending && !pending->drawnOnPanel &&
                pending->width == s->width() && pending->height == s->height() &&
                pending->background == app::panelBackground()) {
                // The first display of a map that waited: drawn straight onto
                // the panel, so that no picture of it is held beside the
                // panel. Its own picture is made when a later display asks.
                drawPendingOn(*s, *pending);
                pending->drawnOnPanel = true;
                contentOf(app::currentPanel()).restarted = true;
                if (core::tracing()) core::logLine("dmpxymap end");
                return;
            }
            const DrawSurface* kept = app::workPicture(p.lastMapImage);
            const bool otherSize = kept && (kept->width() != s->width() || kept->height() != s->height());
            if (otherSize && p.lastMapImage == "PLAN.BMP") {
                // The map was drawn for a panel of another size (before a
                // resize, or in another layout): it is drawn again from the
                // map cache at this panel's size and kept for the next plot.
                // A missing picture leaves the panel cleared. It stands for
                // the picture loaded, so a page being recorded takes none of
                // its lines.
                {
                    const output::PageRecordingHeld held;
                    drawPlanBackground();
                }
                app::keepWorkPicture(p.lastMapImage, *s);
            } else {
                drawWorkPicture(*s, p.lastMapImage);
            }
        }
        contentOf(app::currentPanel()).restarted = true;
    }
    if (core::tracing()) core::logLine("dmpxymap end");
}

void XFERMAP(int mode) {
    const int kind = app::displayKind();
    if (core::tracing())
        core::logLine("xfermap start " + std::to_string(mode) + " " +
                      std::to_string(planview::mapPlotMode()) + " " + std::to_string(kind));
    SETCOLR(0);
    app::selectCurrentPanel();
    DrawSurface* s = platform::currentSurface();
    if (s && mode == 1) {
        std::optional<PanelSet::PendingPlanBackground> pending;
        if (kind == 1) {
            s->clear(app::panelBackground());
            if (planBackgroundCanWait())
                pending = deferPlanBackground(*s);
            else
                drawPlanBackground();
        }
        s->setArea(0.0, 0.0, 1.0, 1.0);
        fitKernelToPanel(*s);
        settingsState().graphicsParameters.width = s->width();
        settingsState().graphicsParameters.height = s->height();
        if (const char* name = mapImageOf(kind)) app::keepWorkPicture(name, *s);
        if (pending) panels().pendingPlanBackground = std::move(pending);
        contentOf(app::currentPanel()).restarted = true;
        if (griddataState().openFileChoice.AutomaticModeFlag == 0) TWAIT(-2);
    } else if (s && mode == 2) {
        drawPlanBackground();
    }
    if (core::tracing()) core::logLine("xfermap end");
}

void app::redrawPlanBackgroundImage() {
    if (app::displayKind() != 1) return;
    SETCOLR(0);
    app::selectCurrentPanel();
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    s->clear(app::panelBackground());
    drawPlanBackground();
    s->setArea(0.0, 0.0, 1.0, 1.0);
    app::keepWorkPicture(mapImageOf(1), *s);
}

void REDRAWBG() {
    auto& p = panels();
    if (core::tracing()) core::logLine("REDRAWBG start ");
    p.BackgroundRedrawFlag = 1;
    const auto& t = settingsState().colourTable;
    switch (app::displayKind()) {
        case 1:
            XFERMAP(2);
            break;
        case 2:
            DMPMAP(3, t.SectionPointColour);
            break;
        case 3:
            DMPMAP(4, t.SectionPointColour);
            break;
        default:
            break;
    }
    p.BackgroundRedrawFlag = 0;
    if (core::tracing()) core::logLine("REDRAWBG end");
}

}  // namespace kest
