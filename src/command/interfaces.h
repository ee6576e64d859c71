// The pieces the command folder works through and that a test puts its own
// in place of: the command-set evaluator (for the command line processor's
// tests), the open grid files, the field fetches and the displays of the
// evaluator, and the panel choice of the window (which lies above this
// folder). Each is a small interface; app/bindings.cpp binds the program's
// own implementation of every one at start-up (and for every test case), and
// tests bind fakes of their own for a case.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"
#include "language/command_types.h"

namespace kest {

// Evaluates one command set: 0 done, 11 failed. statusIn is the macro switch
// (1 while a macro runs).
class CommandSetEvaluator {
  public:
    virtual ~CommandSetEvaluator() = default;
    virtual int evaluate(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx,
                         int ny, EnsembleAccumulators& acc, int statusIn) = 0;
};

// What the command processor reads of the open grid file.
struct GridFileView {
    int FileOpenFlag = 0;  // 0 until the first grid file opened, -1 afterwards
    int NX = 0, NY = 0;
    int CurrentFileNumber = 0;
    int OpenFileCount = 0;
    Word modelId;
    std::string fileName;  // name of the current file in the open-file table
    int runYear = 0, runMonth = 0, runDay = 0, runHour = 0;
};

// The open grid files and the plan area over them.
class GridFiles {
  public:
    virtual ~GridFiles() = default;
    virtual GridFileView view() = 0;
    // Makes file fileNumber of the open-file table the current one (the
    // caller opens it again with open(false, ...)).
    virtual void makeCurrent(int fileNumber) = 0;
    // newFile true opens the file named after "OPEN" (or chosen in the Open
    // dialog); false opens the current file again. The status of GRDOPN.
    virtual int open(bool newFile, int& nx, int& ny) = 0;
    // After a change of file the user asked for: a file without the hour in
    // use starts at its first hour (and says so).
    virtual void startAtAnHourOfTheFile() {}
    // Lists the open file's inventory (MGRDLST); a positive value is an error.
    virtual int listInventory() = 0;
    // Sets up the plan area and its map again (SETQCN; 999 for all three:
    // from "INITMAP.CRD").
    virtual void setUpPlanArea(float lat, float lon, float size) = 0;
};

// The fields of the evaluator.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    // The field of code into the first NX*NY values of grids (GRDGET).
    virtual void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) = 0;
    // A map-constant field of the open grid ("ALAT", "ALON", ...; MPFLTN).
    virtual void mapField(float* field, int32_t npts, Word code, int32_t& status) = 0;
};

// The displays the evaluator hands a drawn set to.
class PlanDisplay {
  public:
    virtual ~PlanDisplay() = default;
    // Scalar display of one grid ('M' plan view, 'X' section; DOQCON).
    virtual void scalar(float* grid, int nx, int ny, float cint, float secondInterval, Word style,
                        Word extrema, int unused, char mode) = 0;
    // Vector display of u, v with the latitude of every point (VECTOR).
    virtual void vectors(float* u, float* v, float* lat, int nx, int ny, int npts, char mode,
                         int& status) = 0;
    // Title and label lines of the display just drawn (WRTLBL).
    virtual void labels(bool flag, std::span<const Word> words, std::string_view delims, int nwords,
                        float lat1, float lon1, float lat2, float lon2) = 0;
    // The map over a new picture (DUMPMP).
    virtual void map() = 0;
    // Station identifiers, station models and fronts over the map.
    virtual void stationIds(int32_t nx, int32_t ny, int32_t mode) = 0;
    virtual void stationModels(int32_t nx, int32_t ny) = 0;
    virtual void fronts(std::span<float> gridStack, int32_t nx, int32_t ny, std::string& text,
                        int32_t& status) = 0;
    // Interpolation of a grid into column `column`, level `levelPass` of a
    // section array (XSCOUT), and the hole fillers of its value plots
    // (XLFTCL, XBTMRW).
    virtual void sectionColumn(const float* grid, int32_t nx, int32_t ny, int32_t column, int32_t levelPass,
                               float* out) = 0;
    virtual void fillSectionRows(float* values, int32_t columns, int32_t rows) = 0;
    virtual void fillSectionColumns(float* values, int32_t columns, int32_t rows) = 0;
};

// The main window as the command folder drives it. selectPanel chooses panel
// n (1..4) as the drawing window and puts the panel menu items in step ("4
// Pannel Window Mode" enabled, the item of panel n checked, the others
// unchecked and enabled); saveBackingImages saves each panel's picture as its
// backing image and shows the panels as they now stand; showStatus puts a
// line into field 1 of the status bar. A macro tells each of its lines as
// it starts and once it has run (before the pause that follows it), so that
// the window knows which of them drew what a panel shows.
class WindowPanels {
  public:
    virtual ~WindowPanels() = default;
    virtual void selectPanel(int panel) = 0;
    virtual void saveBackingImages() = 0;
    virtual void showStatus(std::string_view text) = 0;
    virtual void macroLineStarts(std::string_view /*line*/) {}
    virtual void macroLineRan(int /*status*/) {}
};

// The menu items and toolbar buttons that follow the display mode; kind 2
// is the cross section, 3 the time section.
class DisplayModeMenus {
  public:
    virtual ~DisplayModeMenus() = default;
    virtual void sectionEntered(int kind) = 0;
    virtual void sectionLeft(int kind) = 0;
    virtual void planView() = 0;
};

// The main program's animations: builds one frame per forecast hour (kind 1
// "ANIM", 2 "ANMA") or per LOOP ... ENDL block of the macro (3 "ANFA") by
// running the line or the macro file (read anew from macroFile) once per
// frame, then plays the frames. The line's status: 0 when frames were built
// (or the user stopped the build), not 0 when no frame could be built.
class Animations {
  public:
    virtual ~Animations() = default;
    virtual int animate(std::vector<float>& gridStack, const CommandLineWords& line, int nx, int ny,
                        int macroModeFlag, int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
                        const std::filesystem::path& macroFile) = 0;
};

namespace command {
// The bound implementations. Binding null is not allowed; app/bindings.cpp
// binds them all before the first command line.
CommandSetEvaluator& commandSetEvaluator();
GridFiles& gridFiles();
FieldSource& fieldSource();
PlanDisplay& planDisplay();
WindowPanels& windowPanels();
DisplayModeMenus& displayModeMenus();
Animations& animations();
void bindCommandSetEvaluator(CommandSetEvaluator& e);
void bindGridFiles(GridFiles& g);
void bindFieldSource(FieldSource& f);
void bindPlanDisplay(PlanDisplay& d);
void bindWindowPanels(WindowPanels& p);
void bindDisplayModeMenus(DisplayModeMenus& m);
void bindAnimations(Animations& a);
}  // namespace command

}  // namespace kest
