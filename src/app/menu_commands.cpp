#include "app/menu_commands.h"

#include "app/menu_services.h"
#include "maps/map_zoom.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/main_loop.h"
#include "app/menu_states.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/products_menu.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/file_steps.h"
#include "command/state.h"
#include "core/chosen_folders.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/menu_dialogs.h"
#include "platform/shell_window.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace fs = std::filesystem;

namespace {

AppState& shell() { return appState(); }

// Hands CommandLine to the command processor.
void runCommandLine() {
    // The rows under the command bar belong to the previous command.
    messages::clearMessageArea();
    app::runPanelCommandLine();
}

// A four-character word as the whole command line (one blank in front).
// keepColour: the overlay colour is the same afterwards, so that stepping
// through hours, levels, files or panels does not advance it. overlay: with
// "Overlay with Previous Display" pressed, "&" follows the word and draws
// over the previous display.
void runWord(const char* word, bool keepColour, bool overlay = false) {
    auto& a = shell();
    std::string line = std::string(" ") + word;
    if (overlay && commandState().OverlayToggle) {
        commandState().OverlayToggle = false;
        line = " " + line + "&";
    }
    a.CommandLine = core::fmtA(line, 90);
    int32_t& colour = graphicsState().plotState.OverlayColourIndex;
    const int32_t saved = colour;
    runCommandLine();
    if (keepColour) colour = saved;
}

// The line as typed at the stepped level and hour: a word that names the
// level or the hour in use before the step ("500", "F096") names the one in
// use after it; every other word stays.
std::string atSteppedLevelAndHour(const std::string& text, const std::string& levelBefore,
                                  const std::string& levelAfter, int hourBefore, int hourAfter) {
    std::string out;
    size_t k = 0;
    while (k < text.size()) {
        if (text[k] == ' ' || text[k] == '&') {
            out += text[k++];
            continue;
        }
        size_t end = k;
        while (end < text.size() && text[end] != ' ' && text[end] != '&') ++end;
        std::string word = text.substr(k, end - k);
        const std::string upper = core::upper(word);
        const bool hourWord = upper.size() >= 2 && upper.size() <= 4 && upper[0] == 'F' &&
                              upper.find_first_not_of("0123456789", 1) == std::string::npos;
        if (hourBefore != hourAfter && hourWord && std::stoi(upper.substr(1)) == hourBefore) {
            word = "F" + core::fmtI(hourAfter, 3);
            for (char& c : word)
                if (c == ' ') c = '0';
        } else if (levelBefore != levelAfter && !levelBefore.empty() && upper == levelBefore) {
            word = levelAfter;
        }
        out += word;
        k = end;
    }
    return out;
}

// The hour and level step buttons: the word steps the hour or level, and
// the chart on the current panel is drawn again at the new one; where there
// is no step to take the message rows say so.
void stepAndRedraw(const char* word) {
    auto& a = shell();
    const std::vector<ShownLine> chart = app::panelLines(app::currentPanel());
    const FieldSelection before = griddataState().fieldSelection;
    runWord(word, true);
    const FieldSelection& after = griddataState().fieldSelection;
    const bool hourStep = word[0] == 'F';
    const bool forward = word[2] == '+';
    const std::string levelBefore = core::trim(before.CurrentLevelCode.str());
    const std::string levelAfter = core::trim(after.CurrentLevelCode.str());
    if (hourStep ? after.ForecastHour == before.ForecastHour : levelAfter == levelBefore) {
        const std::string text =
            hourStep ? " FORECAST HOUR " + std::to_string(after.ForecastHour) + " IS THE " +
                           (forward ? "LAST" : "FIRST") + " HOUR OF THE FILE"
                     : " LEVEL " + levelAfter + " IS THE " + (forward ? "LAST" : "FIRST") + " LEVEL OF THE FILE";
        core::logLine(text);
        WTQAVLN(1, text);
        return;
    }
    if (chart.empty()) return;
    const app::LevelAndHour now = app::currentLevelAndHour();
    for (const ShownLine& line : chart) {
        app::LevelAndHour at = line.at;
        at.selection.ForecastHour = now.selection.ForecastHour;
        at.selection.CurrentLevelCode = now.selection.CurrentLevelCode;
        at.planHour = now.planHour;
        at.planLevel = now.planLevel;
        app::restoreLevelAndHour(at);
        a.CommandLine = core::fmtA(atSteppedLevelAndHour(core::trimRight(line.text), levelBefore, levelAfter,
                                                         before.ForecastHour, after.ForecastHour),
                                   90);
        runCommandLine();
    }
    app::restoreLevelAndHour(now);
}

// The file step buttons: the word makes the previous or next open file the
// one in use, and the chart the panel showed is drawn again from that file,
// each line at its own level and at the hour now in use (a file that lacks
// the hour starts at its first). The other file's chart leaves the panel at
// once, not after the step's messages.
void fileStepAndRedraw(const char* word) {
    auto& a = shell();
    const std::vector<ShownLine> chart = app::panelLines(app::currentPanel());
    const auto& file = griddataState().currentGridFile;
    const int before = file.CurrentFileNumber;
    const int target = command::fileStepTarget(Word(word), before);
    const bool steps = target != 0 && target != before && target <= file.OpenFileCount;
    const bool redraw = steps && !chart.empty() && app::displayKind() == 1;
    if (redraw) {
        CLRSCRN();
        MainLoop::showOnWindow();
    }
    runWord(word, true);
    if (!redraw || app::displayKind() != 1) return;
    const app::LevelAndHour now = app::currentLevelAndHour();
    for (const ShownLine& line : chart) {
        app::LevelAndHour at = line.at;
        at.selection.ForecastHour = now.selection.ForecastHour;
        at.planHour = now.planHour;
        app::restoreLevelAndHour(at);
        a.CommandLine = core::fmtA(core::trimRight(line.text), 90);
        runCommandLine();
    }
    app::restoreLevelAndHour(now);
}

// A display set-up dialog that writes a temporary macro: the panels'
// pictures are saved before it; after OK the panels are restored, the line
// it returned runs and the panels are restored once more.
void dialogMacro(int (MenuServices::*dialog)(std::string& commandLine)) {
    auto& a = shell();
    WINSAVELOAD(1);
    a.CommandStatus = (app::menuServices().*dialog)(a.CommandLine);
    if (a.CommandStatus != 0) return;
    WINSAVELOAD(2);
    runCommandLine();
    WINSAVELOAD(2);
}

// The plan view's background picture holds the map colours and line
// patterns it was drawn with. After Properties it is drawn again from the
// map's lines with the settings now in the file, so that the next chart
// shows them; the panel keeps the picture it shows.
void redrawPlanBackgroundPicture() {
    if (!griddataState().flags.FileOpenFlag || app::displayKind() != 1) return;
    if (app::reloadSettings() != kSettingsLoaded) return;  // the main loop's next pass reports it
    WINSAVELOAD(1);
    app::redrawPlanBackgroundImage();
    WINSAVELOAD(2);
}

bool insideInstallation(const fs::path& p, fs::path& canonical) {
    std::error_code ec;
    canonical = fs::weakly_canonical(p, ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(core::installRoot(), ec);
    if (ec) return false;
    const fs::path rel = canonical.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// ---------------------------------------------------------------------------
// Opening a grid file.

void openGridFile() {
    auto& a = shell();
    auto& store = settingsState().settingsStore;
    const std::optional<std::string> chosen =
        platform::chooseFile("Select QAV Data File", "All files|*.*|",
                             core::mapPath(core::trimRight(store.ProcessedDataDirectory)));
    if (!chosen) {
        // The chooser may have changed the folder setting: read it again.
        core::logLine(" ** BEGIN LOOP TO PROCESS COMMANDS  ");
        if (app::reloadSettings() != kSettingsLoaded) app::shutdownProgram(kExitStartFailed);
        return;
    }
    std::string directory, fileName;
    if (!app::splitChosenPath(*chosen, directory, fileName)) {
        core::logLine("OPEN: " + *chosen + " NAMES NO FILE");
        platform::messageBox(platform::MessageKind::Error, "Error", *chosen + " names no file to open.");
        return;
    }
    a.CommandLine = core::fmtA("OPEN", 90);
    griddataState().openFileChoice.SelectedFileName =
        fileName.size() < 60 ? core::fmtA(fileName, 60) : fileName;
    store.ProcessedDataDirectory = directory.size() < 55 ? core::fmtA(directory, 55) : directory;
    store.GridDataDirectory = store.ProcessedDataDirectory;
    core::logLine("OPEN: " + directory + fileName);
    runCommandLine();

    switch (a.CommandStatus) {
        case 0: {
            app::menuStatesGridFileOpened(griddataState().flags.ProfileSourceMode,
                                          griddataState().flags.FrontBulletinFlag != 0);
            app::selectCurrentPanel();
            if (DrawSurface* s = platform::currentSurface()) s->clear(app::panelBackground());
            setShownDiagram(PanelDiagram::None);  // the panel is blank
            BLQAVLN(0);
            WTQAVLN(0, "INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT ");
            WINSAVELOAD(1);  // the backing image shows the cleared panel too
            break;
        }
        case -99:
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "USER ATTEMPTED TO OPEN A FILE THAT\nWAS MISSING INTERNAL LAT/LON VALUES");
            break;
        case 9999:
            platform::messageBox(platform::MessageKind::Error, "Error", "ERROR OPENING GRID DATA FILE");
            break;
        default:
            break;  // the command processor has reported it
    }
}

// ---------------------------------------------------------------------------
// Listing the grid file.

void listGridFile() {
    auto& text = griddataState().GridFileContentsText;
    text.clear();
    runWord("LIST", false);
    if (!text.empty()) {
        platform::showGridFileContents(text);
        return;
    }
    core::logLine("LIST: THE GRID FILE CONTENTS ARE NOT AVAILABLE");
    platform::messageBox(platform::MessageKind::Information, "Grid File Contents",
                         "There is no listing of the grid file's contents to show.");
}

// ---------------------------------------------------------------------------
// Replaying the previous command line.

void replayPreviousCommand() {
    auto& a = shell();
    std::string& p = a.PreviousCommandLine;
    p = core::fmtA(p, 90);
    const size_t end = core::trimRight(p).size();  // one past the last non-blank character
    // Before any command there is nothing to draw again: the rows say so.
    if (end == 0) {
        const std::string text = " NO PREVIOUS COMMAND TO REDISPLAY: NO COMMAND HAS RUN YET";
        core::logLine(text);
        messages::sayNotice(1, text);
        return;
    }
    if (commandState().OverlayToggle) {
        commandState().OverlayToggle = false;
        if (end > 0 && p[end - 1] != '&' && end < p.size()) p[end] = '&';
    } else {
        if (end > 0 && p[end - 1] == '&') p[end - 1] = ' ';
        graphicsState().plotState.OverlayColourIndex = 0;
    }
    a.CommandLine = core::fmtA(p.substr(0, 80), 90);
    runCommandLine();
}

// ---------------------------------------------------------------------------
// Deleting downloaded files.

struct DeletePattern {
    const char* pattern;  // "<folder>\<wildcards>" below the row's folder setting
    const char* failure;  // the text of the error box when it fails
    bool mayBeMissing;    // a folder that is not there holds nothing to delete
};

// The files a row deletes where its folders hold others too: the others
// stay, and the summary names both.
struct DeletedKind {
    bool (*is)(const fs::path& file);
    const char* singular;  // "GRIB file"
    const char* plural;    // "GRIB files"
    const char* other;   // "files that are not GRIB"
    const char* otherOne;  // "file that is not GRIB"
};

struct DeleteRow {
    int id;
    std::string SettingsFileValues::*directory;
    std::vector<DeletePattern> patterns;
    const char* summary;  // nullptr: none
    const char* title;
    const DeletedKind* only;  // nullptr: every file of the patterns
};

bool isGribFile(const fs::path& file);
bool isReportFile(const fs::path& file);
const DeletedKind kGribFiles{isGribFile, "GRIB file", "GRIB files", "files that are not GRIB",
                              "file that is not GRIB"};
const DeletedKind kReportFiles{isReportFile, "report file", "report files", "files that are not reports",
                                "file that is not a report"};

const std::vector<DeleteRow>& deleteRows() {
    static const std::vector<DeleteRow> rows = {
        // The WAFS octant files lie in the WAFS folder itself, where the
        // download puts them and the converter reads them, or in its octant
        // folders; only they go, not a file of the user's beside them.
        {kDeleteWafs,
         &SettingsFileValues::WafsGribDirectory,
         {{"*.*", "Failed to delete WAFS GRIB files", false},
          {"OctantI\\*.*", "Failed to delete WAFS\\OctantI files", true},
          {"OctantJ\\*.*", "Failed to delete WAFS\\OctantJ files", true},
          {"OctantK\\*.*", "Failed to delete WAFS\\OctantK files", true},
          {"OctantL\\*.*", "Failed to delete WAFS\\OctantL files", true},
          {"OctantM\\*.*", "Failed to delete WAFS\\OctantM files", true},
          {"OctantN\\*.*", "Failed to delete WAFS\\OctantN files", true},
          {"OctantO\\*.*", "Failed to delete WAFS\\OctantO files", true},
          {"OctantP\\*.*", "Failed to delete WAFS\\OctantP files", true}},
         "All WAFS GRIB files delete",
         "WAFS GRIB Files Delete",
         &kGribFiles},
        {kDeleteRegular,
         &SettingsFileValues::NwsGribDirectory,
         {{"*.*", "Failed to delete NWS GRIB files", false}},
         "All NWS GRIB files delete",
         "NWS GRIB Files Delete",
         nullptr},
        {kDeleteMos,
         &SettingsFileValues::MosGribDirectory,
         {{"*.*", "Failed to delete MOS GRIB files", false}},
         "All MOS GRIB files delete",
         "MOS GRIB Files Delete",
         nullptr},
        // The downloaded reports lie where the converter reads them: the
        // surface reports in Surface\ (its Front\ folder of bulletins has an
        // entry of its own and stays), the upper-air reports in Upper\. Only
        // the report files go, not a file of the user's beside them.
        {kDeleteObservations,
         &SettingsFileValues::ObservationDirectory,
         {{"Surface\\*.*", "Failed to delete Surface files", false},
          {"Upper\\*.*", "Failed to delete Upper files", false}},
         "All Observation files delete",
         "Observation Files Delete",
         &kReportFiles},
        {kDeleteFronts,
         &SettingsFileValues::ObservationDirectory,
         {{"SURFACE\\Front\\*.*", "Failed to delete SURFACE\\Front files", false}},
         nullptr,
         "Frontal Position Files Delete",
         nullptr},
    };
    return rows;
}

// True for a GRIB file: a message of edition 1 or 2 starts in its first
// bytes ("GRIB", and the edition number in the eighth octet), perhaps after
// a bulletin heading.
bool isGribFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[512];
    in.read(head, sizeof head);
    const std::string bytes(head, size_t(in.gcount()));
    for (size_t at = bytes.find("GRIB"); at != std::string::npos; at = bytes.find("GRIB", at + 1))
        if (at + 7 < bytes.size() && (bytes[at + 7] == 1 || bytes[at + 7] == 2)) return true;
    return false;
}

// True for a file of reports as the downloads and the observation converter
// name them: "METAR_<yyyymmddhh>.TXT" (surface) or "TEMP_<yyyymmddhh>.TXT"
// (upper air).
bool isReportFile(const fs::path& file) {
    const std::string name = file.filename().string();
    return platform::wildcardMatch("METAR_??????????.TXT", name) ||
           platform::wildcardMatch("TEMP_??????????.TXT", name);
}

// What one deletion did: the files deleted and those left as not GRIB (as
// "<folder>\<name>" the way the settings write them).
struct Deleted {
    std::vector<std::string> files, kept;
};

// Deletes the files of one pattern ("<folder>\<wildcards>"). The folder must
// exist (unless it may be missing) and be neither the installation folder
// nor a file-system root, so that an empty or wrong folder setting cannot
// empty the installation.
bool deletePattern(const std::string& name, const DeletePattern& p, const DeletedKind* only, Deleted& done) {
    const size_t cut = name.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
    const std::string wildcards = cut == std::string::npos ? name : name.substr(cut + 1);
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(core::mapPath(folder), ec);
    const fs::path root = fs::weakly_canonical(core::installRoot(), ec);
    const bool climbs = folder.find("..") != std::string::npos;
    if (core::trimRight(folder).empty() || climbs || dir == root || dir == dir.root_path()) {
        core::logLine("DELETE " + name +
                      ": REFUSED - THE FOLDER IS THE INSTALLATION FOLDER, A ROOT OR NOT PLAIN");
        return false;
    }
    fs::path inside;
    if (!insideInstallation(dir, inside) || !platform::directoryExists(dir)) {
        core::logLine("DELETE " + name + ": THE FOLDER " + dir.string() + " DOES NOT EXIST");
        return p.mayBeMissing;
    }
    bool ok = true;
    for (const std::string& f : platform::listDirectory(dir, wildcards)) {
        if (only && !only->is(dir / f)) {
            core::logLine("DELETE " + (dir / f).string() + ": NOT ONE OF THE " + core::upper(only->plural) +
                          ", KEPT");
            done.kept.push_back(folder + f);
            continue;
        }
        if (!platform::deleteFile(dir / f)) {
            core::logLine("DELETE " + (dir / f).string() + ": FAILED");
            ok = false;
        } else {
            done.files.push_back(folder + f);
        }
    }
    core::logLine("DELETE " + name + (ok ? ": DONE" : ": NOT ALL DELETED"));
    return ok;
}

// The summary of a row that keeps other files: its text, then what was
// deleted and what was kept (at most a few names of each).
std::string deletionSummary(const DeleteRow& row, const Deleted& done) {
    const auto names = [](const std::vector<std::string>& list) {
        constexpr size_t kShown = 12;
        std::string text;
        for (size_t k = 0; k < list.size() && k < kShown; ++k) text += "\n   " + list[k];
        if (list.size() > kShown) text += "\n   and " + std::to_string(list.size() - kShown) + " more";
        return text;
    };
    std::string text = row.summary;
    if (!row.only) return text;
    const std::string kind = row.only->plural;
    text += done.files.empty() ? std::string("\n\nThere was no ") + row.only->singular + " to delete."
                               : "\n\n" + std::to_string(done.files.size()) + " " +
                                     (done.files.size() == 1 ? std::string(row.only->singular) : kind) + " deleted:" +
                                     names(done.files);
    if (!done.kept.empty())
        text += "\n\n" + std::to_string(done.kept.size()) + " " +
                (done.kept.size() == 1 ? row.only->otherOne : row.only->other) + " kept:" + names(done.kept);
    return text;
}

// ---------------------------------------------------------------------------
// Documents.

// A document of the DOC folder, shown by the desktop's viewer. One that is
// not installed is named as it would lie in the installation folder.
// Where a document stands in for another that is not installed, `instead`
// says so after the note.
void openShippedDocument(const char* name, const char* title, const char* instead = nullptr) {
    fs::path file;
    if (!insideInstallation(core::mapPath(name), file) || !platform::fileExists(file)) {
        core::logLine(std::string("DOCUMENT ") + name + " NOT FOUND");
        platform::messageBox(platform::MessageKind::Information, title,
                             std::string("The ") + title + " is not installed: there is no file " +
                                 core::mapPath(name).string() + "." +
                                 (instead ? std::string(" ") + instead : std::string()));
        return;
    }
    if (!platform::openDocument(file))
        platform::messageBox(platform::MessageKind::Error, "Error",
                             std::string("No viewer could be started for ") + name + ".");
}

void runProductsEntry(int id) {
    auto& a = shell();
    WINSAVELOAD(2);
    int selection = -999;
    std::string code = "    ";
    CREATECOMMANDMENU(id, selection, code);
    if (selection == -999) return;
    char delimiter = '.';
    if (commandState().OverlayToggle) {
        commandState().OverlayToggle = false;
        delimiter = ':';
    }
    a.CommandLine = core::fmtA(" " + code + delimiter, 90);
    a.PreviousCommandLine = core::fmtA(a.CommandLine.substr(0, 80), 90);
    runCommandLine();
    app::menuStatesOverlayAvailable();
}

void showTheMenus() {
    auto* w = shell().window;
    if (!w) return;
    w->setMenus(app::menuBarLayout());
}

}  // namespace

bool app::splitChosenPath(const std::string& chosen, std::string& directory, std::string& fileName) {
    fs::path canonical;
    std::error_code ec;
    if (!insideInstallation(fs::path(chosen), canonical)) {
        // A file chosen elsewhere is read where it lies: its folder, as an
        // absolute path, becomes a chosen folder.
        canonical = fs::weakly_canonical(fs::path(chosen), ec);
        if (ec || !canonical.is_absolute() || !canonical.has_filename()) return false;
        directory = canonical.parent_path().generic_string();
        if (directory.empty() || directory.back() != '/') directory += '/';
        fileName = canonical.filename().string();
        core::addChosenFolder(canonical.parent_path());
        return true;
    }
    const fs::path rel = canonical.lexically_relative(fs::weakly_canonical(core::installRoot(), ec));
    std::string name = rel.generic_string();
    for (char& c : name)
        if (c == '/') c = '\\';
    const size_t cut = name.find_last_of('\\');
    if (cut == std::string::npos) {
        directory = ".\\";
        fileName = name;
    } else {
        directory = name.substr(0, cut + 1);
        fileName = name.substr(cut + 1);
    }
    return !fileName.empty();
}

void app::deleteDownloadedFiles(int id) {
    const DeleteRow* row = nullptr;
    for (const DeleteRow& r : deleteRows())
        if (r.id == id) row = &r;
    if (!row) return;
    const std::string dir = core::trim(settingsState().settingsStore.*(row->directory));
    std::string folders;
    for (const DeletePattern& p : row->patterns) folders += "\n   " + dir + p.pattern;
    if (row->only) folders += std::string("\n(") + row->only->plural + " only)";
    // Deleting cannot be undone: nothing happens unless the person says yes.
    if (!platform::confirm(row->title, "Delete these downloaded files?" + folders)) {
        core::logLine(std::string(row->title) + ": NOT CONFIRMED - NOTHING DELETED");
        return;
    }
    bool allDone = true;
    Deleted done;
    for (const DeletePattern& p : row->patterns) {
        // The name is not cut to a fixed width: a cut name would delete
        // other files than the row names.
        if (!deletePattern(dir + p.pattern, p, row->only, done)) {
            allDone = false;
            platform::messageBox(platform::MessageKind::Error, "Error", p.failure);
        }
    }
    if (allDone && row->summary)
        platform::messageBox(platform::MessageKind::Information, row->title, deletionSummary(*row, done));
}

void app::buildMenuBarAndToolBars() {
    if (auto* w = shell().window) {
        w->setMenus(app::menuBarLayout());
        w->setToolBar(kMainToolBar, mainToolBarButtons());
        w->setToolBar(kAnimationToolBar, animationToolBarButtons());
    }
}

void app::setUpMenusAndToolBars() {
    if (auto* w = shell().window)
        for (const ToolTip& t : toolTips()) w->setToolTip(t.id, t.text);
    menuStatesAtStart(false);
    CREATEPRODMENU(kProductsPlaceholder);
}

void app::rebuildMenuBar() {
    showTheMenus();
    showAllMenuStates();
    CREATEPRODMENU(kProductsPlaceholder);
}

bool app::isMenuCommand(int id) {
    if (id >= kProductsFirstId && id <= kProductsLastId) return true;
    if (id >= kAnimationStop && id <= kAnimationFaster) return false;
    return id >= kOpenNewFile && id <= kWindow4;
}

void app::menuCommandEntry(int id) {
    auto& a = shell();
    auto& links = app::menuServices();
    if (id >= kProductsFirstId && id <= kProductsLastId) {
        runProductsEntry(id);
        return;
    }
    switch (id) {
        case kOpenNewFile:
        case kOpenQavFile:
            openGridFile();
            return;
        case kChangeFile:
        case kChangeForecastFile:
            links.CHANGEFORECASTFILE();
            return;
        case kListFile:
        case kListForecastFile:
            listGridFile();
            return;
        case kSpecsForecastHour:
            links.MENUSPECSFORECASTENTRY(a.CommandStatus);
            return;
        case kSpecsVerticalLevel:
            links.MENUSPECSVERTICALENTRY(a.CommandStatus);
            return;
        case kDisplayPlan:
            dialogMacro(&MenuServices::MENUDISPLAYPLANENTRY);
            return;
        case kDisplayCross:
            dialogMacro(&MenuServices::MENUDISPLAYCROSSENTRY);
            return;
        case kDisplayTime:
            dialogMacro(&MenuServices::MENUDISPLAYTIMEENTRY);
            return;
        case kDisplayPoint:
            dialogMacro(&MenuServices::MENUDISPLAYSNDHDOBUFTRJENTRY);
            return;
        case kExit:
            app::shutdownProgram(kExitDone);
            return;
        case kConvertWafs:
            links.INGESTGRIB(1);
            return;
        case kConvertRegular:
            links.INGESTGRIB(2);
            return;
        case kConvertMos:
            links.INGESTGRIB(3);
            return;
        case kConvertObservations:
            links.INGESTOBS();
            return;
        case kDownloadWafs:
        case kDownloadRegular:
        case kDownloadMos:
        case kDownloadEnsembleRegular:
        case kDownloadEnsembleWafs:
        case kDownloadObservations:
        case kDownloadFronts:
            links.CREATEDLMENU1(id);
            return;
        case kDeleteWafs:
        case kDeleteRegular:
        case kDeleteMos:
        case kDeleteObservations:
        case kDeleteFronts:
            deleteDownloadedFiles(id);
            return;
        case kProperties:
            links.PROPERTIESCONFIG();
            redrawPlanBackgroundPicture();
            return;
        case kMacroHelp:
            MACROHELP();
            return;
        case kDocKestovarn:
            openShippedDocument("DOC\\KESTOVARN Users Guide.pdf", "KESTOVARN user guide",
                                "The README.md that comes with the program is its guide.");
            return;
        case kDocGrib1:
            openShippedDocument("DOC\\GRIB1\\grib1_doc.html", "GRIB 1 documentation");
            return;
        case kDocGrib2:
            openShippedDocument("DOC\\GRIB2\\grib2_doc.html", "GRIB 2 documentation");
            return;
        case kAbout:
            platform::messageBox(platform::MessageKind::Information, "About", platform::kMainWindowTitle);
            return;
        case kPrintScreen:
            runWord("PRNT", true);
            return;
        case kOverlay:
            commandState().OverlayToggle = true;
            return;
        case kRedisplay:
            replayPreviousCommand();
            return;
        case kEraseMap:
            runWord("EMAP", false);
            return;
        case kHourBack:
            stepAndRedraw("FH-1");
            return;
        case kHourForward:
            stepAndRedraw("FH+1");
            return;
        case kLevelDown:
            stepAndRedraw("LV-1");
            return;
        case kLevelUp:
            stepAndRedraw("LV+1");
            return;
        case kFileBack:
            fileStepAndRedraw("FI-1");
            return;
        case kFileForward:
            fileStepAndRedraw("FI+1");
            return;
        case kChoosePlan: {
            // Leaving a section, the panel shows the plan view's map at
            // once, ready for a chart, not the section's empty panel.
            const bool sectionShown = app::displayKind() != 1;
            runWord("PLAN", false);
            if (sectionShown && app::displayKind() == 1 && griddataState().flags.FileOpenFlag != 0)
                runWord("EMAP", false);
            return;
        }
        case kChooseCross:
        case kChooseTime: {
            const char first = griddataState().fieldSelection.CurrentLevelCode.at(0);
            const bool cross = id == kChooseCross;
            runWord(first == 'I'   ? (cross ? "CRSI" : "TIMI")
                    : first == 'H' ? (cross ? "CRSH" : "TIMH")
                                   : (cross ? "CROS" : "TIME"),
                    false);
            return;
        }
        case kZoomOut:
        case kZoomIn:
        case kPanWest:
        case kPanEast:
        case kPanNorth:
        case kPanSouth: {
            // The new area gets its map; then the chart the panel showed is
            // drawn again over it, each line at the level and hour it ran
            // at. The level and hour stay as they were.
            const std::vector<ShownLine> chart = panelLines(currentPanel());
            const app::LevelAndHour now = app::currentLevelAndHour();
            ADJMAP(a.CommandLine, id - kZoomOut + 1);
            runCommandLine();
            for (const ShownLine& line : chart) {
                app::restoreLevelAndHour(line.at);
                a.CommandLine = core::fmtA(line.text, 90);
                runCommandLine();
            }
            app::restoreLevelAndHour(now);
            return;
        }
        case kStationPlot:
            runWord("STWX", false, true);
            return;
        case kSurfaceFronts:
            runWord("FRNT", false, true);
            return;
        case kPanelSwitch:
            if (graphicsState().FourPanelFlag)
                switchToOnePanel();
            else
                switchToFourPanels();
            return;
        case kWindow1:
            runWord("WIN1", true);
            return;
        case kWindow2:
            runWord("WIN2", true);
            return;
        case kWindow3:
            runWord("WIN3", true);
            return;
        case kWindow4:
            runWord("WIN4", true);
            return;
        default:
            core::logLine("MENU COMMAND " + std::to_string(id) + " IGNORED");
            return;
    }
}

}  // namespace kest
