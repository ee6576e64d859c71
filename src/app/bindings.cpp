// The one place where the program's own implementations are bound to the
// interfaces that lower folders declare, each handing on to the routines
// that do the work:
//
// clang-format off
// | interface                | declared in            | bound to                                        |
// |--------------------------|------------------------|-------------------------------------------------|
// | CommandSetEvaluator      | command/interfaces.h   | DOIT                                            |
// | GridFiles                | command/interfaces.h   | the grid-file opener, inventory and plan area   |
// | FieldSource              | command/interfaces.h   | GRDGET and MPFLTN                               |
// | PlanDisplay              | command/interfaces.h   | the plan view, labels, map, stations, sections  |
// | WindowPanels             | command/interfaces.h   | the main window: panels, status bar             |
// | MenuServices             | app/menu_services.h    | programMenuServices() (dialogs of other parts)  |
// | platform::UserInput      | platform/user_input.h  | WindowWaits: the main window's buttons and keys |
// | platform::TimeSource     | platform/waits.h       | WindowWaits: the main window's pause            |
// | BackgroundPictures       | maps/map_background.h  | the panels' XFERMAP and DMPXYMAP                |
// | StoredSurfaceFields      | maps/map_constants.h   | the grid file's reader (GridFileSurfaceFields)  |
// | GridFieldSource          | gridmath/field_source.h | GRDGET, MPFLTN and the current level           |
// | PlanMap                  | planview/plan_map.h    | SETQCN, DUMPMP, REDRAWBG and PLOTMP             |
// | PictureRecorder          | graphics/picture_recorder.h | the pages of output (PagePictureRecorder)  |
// | EarthGeometry            | graphics/earth_geometry.h   | the map projection (ProjectionEarthGeometry) |
// | platform::DialogPlatform | platform/tabbed_dialog.h | the Qt tabbed dialogs and choosers            |
// | platform::MenuDialogs    | platform/menu_dialogs.h | the Qt dialogs of the menu commands            |
// | DrawnGridStatistics      | output/label_inputs.h  | the contour control block of the plan view      |
// | DisplayModeMenus         | command/interfaces.h   | the menu states of the display modes            |
// | LabelRows                | output/label_draw.h    | the label rows of the current panel             |
// | PlanAreaServices         | maps/plan_area.h       | SUBSET and the platform's text prompt           |
// | GraphicsArea             | output/graphics_area.h | the panels of the graphics area                 |
// | platform::Printer        | platform/printing.h    | the Qt printer (a PDF file where there is none) |
// | platform::ProgressDialog | platform/progress_dialog.h | the Qt progress window over the main window |
// | Animations               | command/interfaces.h   | ANIMATION, the main program's animations        |
// | SectionHost              | sections/section_host.h | DOIT and the menu states of the sections       |
// | FileInUseShown           | griddata/grid_open.h   | the status bar line (WTSPECLN)                  |
// clang-format on
#include "app/bindings.h"

#include <algorithm>
#include <string_view>

#include "app/animation.h"
#include "app/backing_images.h"
#include "app/main_loop.h"
#include "app/menu_services.h"
#include "app/menu_states.h"
#include "app/panels.h"
#include "app/state.h"
#include "command/evaluator.h"
#include "command/interfaces.h"
#include "command/said_texts.h"
#include "command/spec_line.h"
#include "command/words.h"

#include "dynamics/brunt_vaisala.h"
#include "dynamics/vertical_levels.h"
#include "graphics/earth_geometry.h"
#include "graphics/picture_recorder.h"
#include "griddata/field_reader.h"
#include "griddata/field_request.h"
#include "griddata/grid_open.h"
#include "griddata/inventory_listing.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "gridmath/field_source.h"
#include "language/word_registry.h"
#include "maps/map_background.h"
#include "maps/map_constants.h"
#include "maps/plan_area.h"
#include "maps/projection_link.h"
#include "maps/state.h"
#include "observations/front_plot.h"
#include "observations/station_plots.h"
#include "output/graphics_area.h"
#include "output/label_draw.h"
#include "output/label_inputs.h"
#include "output/label_lines.h"
#include "output/page_recording.h"
#include "planview/display_entry.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/menu_dialogs.h"
#include "platform/printing.h"
#include "platform/progress_dialog.h"
#include "platform/shell_window.h"
#include "platform/tabbed_dialog.h"
#include "platform/user_input.h"
#include "platform/waits.h"

#include "sections/sampling.h"
#include "sections/section_host.h"
#include "sections/state.h"
#include "sections/words.h"
#include "thermo/grid_builders.h"

namespace kest {
namespace {

class ProgramEvaluator final : public CommandSetEvaluator {
  public:
    int evaluate(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx, int ny,
                 EnsembleAccumulators& acc, int statusIn) override {
        return DOIT(set, line, gridStack, nx, ny, acc, statusIn);
    }
};

class ProgramGridFiles final : public GridFiles {
  public:
    GridFileView view() override {
        const auto& g = griddataState();
        const auto& cf = g.currentGridFile;
        GridFileView v;
        v.FileOpenFlag = g.flags.FileOpenFlag;
        v.NX = mapsState().gridGeometry.NX;
        v.NY = mapsState().gridGeometry.NY;
        v.CurrentFileNumber = cf.CurrentFileNumber;
        v.OpenFileCount = cf.OpenFileCount;
        v.modelId = cf.modelId;
        v.fileName = cf.name;
        v.runYear = cf.runYear;
        v.runMonth = cf.runMonth;
        v.runDay = cf.runDay;
        v.runHour = cf.runHour;
        return v;
    }
    void makeCurrent(int fileNumber) override {
        griddataState().currentGridFile.CurrentFileNumber = int16_t(fileNumber);
    }
    int open(bool newFile, int& nx, int& ny) override {
        int32_t x = 0, y = 0;
        const int status = GRDOPN(newFile, x, y);
        nx = x;
        ny = y;
        return status;
    }
    void startAtAnHourOfTheFile() override { griddata::startAtAnHourOfTheFile(); }
    int listInventory() override { return MGRDLST(); }
    void setUpPlanArea(float lat, float lon, float size) override {
        int status = 0;
        SETQCN(lat, lon, size, status);
    }
};

class ProgramFieldSource final : public FieldSource {
  public:
    void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) override {
        GRDGET(code, grids, nx, ny, status);
    }
    void mapField(float* field, int32_t npts, Word code, int32_t& status) override {
        MPFLTN(std::span<float>(field, size_t(std::max(npts, 0))), code, status);
    }
};

class ProgramGridFieldSource final : public GridFieldSource {
  public:
    void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) override {
        // The entry status is the request's: 0, or its mark for a quiet one.
        GRDGET(code, grids, nx, ny, status);
    }
    void mapField(Word code, std::span<float> grid, int32_t& status) override { MPFLTN(grid, code, status); }
    Word currentLevel() override { return griddataState().fieldSelection.CurrentLevelCode; }
    void setCurrentLevel(Word level) override { griddataState().fieldSelection.CurrentLevelCode = level; }
};

class ProgramPlanDisplay final : public PlanDisplay {
  public:
    void scalar(float* grid, int nx, int ny, float cint, float secondInterval, Word style, Word extrema,
                int unused, char mode) override {
        DOQCON(grid, nx, ny, cint, secondInterval, style, extrema, unused, mode);
    }
    void vectors(float* u, float* v, float* lat, int nx, int ny, int npts, char mode, int& status) override {
        VECTOR(u, v, lat, nx, ny, npts, mode, status);
    }
    void labels(bool flag, std::span<const Word> words, std::string_view delims, int nwords, float lat1,
                float lon1, float lat2, float lon2) override {
        WRTLBL(flag, words, delims, nwords, lat1, lon1, lat2, lon2);
    }
    void map() override { DUMPMP(); }
    void stationIds(int32_t nx, int32_t ny, int32_t mode) override { STATIONID(nx, ny, mode); }
    void stationModels(int32_t nx, int32_t ny) override { STATIONWX(nx, ny); }
    void fronts(std::span<float> gridStack, int32_t nx, int32_t ny, std::string& text,
                int32_t& status) override {
        PLOTFRONT(gridStack, nx, ny, text, status);
    }
    void sectionColumn(const float* grid, int32_t nx, int32_t ny, int32_t column, int32_t levelPass,
                       float* out) override {
        sections::sampleLevelPass(grid, nx, ny, column, levelPass, out);
    }
    void fillSectionRows(float* values, int32_t columns, int32_t rows) override {
        XLFTCL(values, columns, sectionsState().PathPointCount, rows);
    }
    void fillSectionColumns(float* values, int32_t columns, int32_t rows) override {
        XBTMRW(values, columns, sectionsState().PathPointCount, rows);
    }
};

// The section set-ups run their frame through the dispatcher and set the
// menu states of the display modes.
class ProgramSectionHost final : public SectionHost {
  public:
    int runSet(CommandSet& set, const CommandLineWords& line) override {
        auto& stack = command::gridStack();
        EnsembleAccumulators acc;
        const auto& g = mapsState().gridGeometry;
        return DOIT(set, line, stack, g.NX, g.NY, acc, 0);
    }
    void enableCommand(int id, bool on) override { WMenuSetState(id, kMenuEnabled, on ? 1 : 0); }
    void sectionEntered(int kind) override { app::menuStatesSectionEntered(kind); }
    void sectionLeft(int kind) override { app::menuStatesSectionLeft(kind); }
};

class ProgramWindowPanels final : public WindowPanels {
  public:
    void selectPanel(int panel) override { app::setCurrentPanel(panel); }
    void saveBackingImages() override { ::kest::app::saveBackingImages(); }
    void showStatus(std::string_view text) override {
        if (appState().window) appState().window->setStatusText(text);
    }
    void macroLineStarts(std::string_view line) override { app::macroLineStarts(line); }
    void macroLineRan(int status) override { app::macroLineRan(status); }
};

class DisplayModeMenuStates final : public DisplayModeMenus {
  public:
    void sectionEntered(int kind) override { app::menuStatesSectionEntered(kind); }
    void sectionLeft(int kind) override { app::menuStatesSectionLeft(kind); }
    void planView() override { app::menuStatesPlanView(); }
};

class ProgramAnimations final : public Animations {
  public:
    int animate(std::vector<float>& gridStack, const CommandLineWords& line, int nx, int ny,
                int macroModeFlag, int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
                const std::filesystem::path& macroFile) override {
        return ANIMATION(gridStack, line, nx, ny, macroModeFlag, animationKind, acc, lineRepeatCount,
                         macroFile);
    }
};

class MapBackgroundPlanMap final : public PlanMap {
  public:
    void setUpPlanArea() override {
        int status = 0;
        SETQCN(999.0f, 999.0f, 999.0f, status);
    }
    void drawBackground() override { DUMPMP(); }
    void redrawOverPlot() override { REDRAWBG(); }
    void recordSegment(float x, float y, int pen) override { PLOTMP(x, y, pen); }
};

// The status bar names a file as soon as its open has read its directory.
class StatusBarFileInUse final : public FileInUseShown {
  public:
    void fileInUseChanged() override { WTSPECLN(); }
};

class PanelPictures final : public BackgroundPictures {
  public:
    void XFERMAP(int mode) override { ::kest::XFERMAP(mode); }
    void DMPXYMAP() override { ::kest::DMPXYMAP(); }
};

class ProgramPlanAreaServices final : public PlanAreaServices {
  public:
    void chooseSubGrid() override { SUBSET(); }
    std::optional<std::string> askArea(const std::string& prompt) override {
        return platform::askText("KESTOVARN", prompt, "");
    }
};

class ContourStatistics final : public DrawnGridStatistics {
  public:
    LabelGridStatistics lastDrawn() override {
        const auto& c = planviewState().contourControlBlock;
        return {c.GridMinimum, c.GridMaximum, c.GridMean, c.GridStdDev};
    }
};

class PanelGraphicsArea final : public GraphicsArea {
  public:
    std::vector<DrawSurface*> panels() override {
        std::vector<DrawSurface*> all;
        for (int k = 1; k <= app::panelCount(); ++k) all.push_back(app::panelSurface(k));
        return all;
    }
};

}  // namespace

void app::bindInterfaces() {
    static PagePictureRecorder pages;
    static ProjectionEarthGeometry projection;
    graphics::bindPictureRecorder(pages);
    graphics::bindEarthGeometry(projection);
    static ContourStatistics statistics;
    output::bindDrawnGridStatistics(statistics);
    output::bindLabelRows(output::panelLabelRows());
    static ProgramPlanAreaServices planArea;
    maps::bindPlanAreaServices(planArea);
    static ProgramEvaluator evaluator;
    static ProgramGridFiles gridFiles;
    static ProgramFieldSource fields;
    static ProgramPlanDisplay display;
    static ProgramWindowPanels panels;
    command::bindCommandSetEvaluator(evaluator);
    command::bindGridFiles(gridFiles);
    command::bindFieldSource(fields);
    command::bindPlanDisplay(display);
    command::bindWindowPanels(panels);
    static ProgramGridFieldSource gridFields;
    gridmath::bindGridFieldSource(gridFields);
    static DisplayModeMenuStates menus;
    command::bindDisplayModeMenus(menus);
    static PanelGraphicsArea graphicsArea;
    output::bindGraphicsArea(graphicsArea);
    platform::bindPrinter(platform::systemPrinter());
    core::bindSaidKinds(&command::saidKindsOfTheTable());
    platform::bindProgressDialog(platform::windowProgressDialog());
    static ProgramAnimations animationsOfTheProgram;
    command::bindAnimations(animationsOfTheProgram);
    static ProgramSectionHost sectionHostOfTheProgram;
    sections::bindSectionHost(sectionHostOfTheProgram);
    static StatusBarFileInUse statusBarFileInUse;
    griddata::bindFileInUseShown(statusBarFileInUse);

    static WindowWaits waits;
    static PanelPictures pictures;
    static MapBackgroundPlanMap planMapOfTheProgram;
    planview::bindPlanMap(planMapOfTheProgram);
    static GridFileSurfaceFields surfaceFields;
    maps::bindBackgroundPictures(pictures);
    maps::bindStoredSurfaceFields(surfaceFields);
    bindMenuServices(programMenuServices());
    platform::bindUserInput(&waits);
    platform::bindTimeSource(waits);
    platform::bindDialogPlatform(platform::qtDialogPlatform());
    platform::bindMenuDialogs(platform::qtMenuDialogs());

    // The field builders of the folders that derive fields.
    thermo::registerThermoFields();
    dynamics::registerDynamicsFields();
    dynamics::registerBruntVaisalaWords();

    // Each folder's words.
    command::registerWords();
    sections::registerWords();
}

}  // namespace kest
