// Storage areas filled by the griddata folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::griddataState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/word.h"
#include "griddata/record_file.h"
#include "griddata/request_log.h"
#include "platform/files.h"
#include "settings/initgrid.h"

namespace kest {

// The open grid file: its header, record layout, run date and the open-file
// table counters.
struct CurrentGridFile {
    int16_t runYear = 0, runMonth = 0, runDay = 0, runHour = 0;
    int32_t packedWordsPerGrid = 0;  // W: 16-bit words that hold one grid's codes
    int16_t GridRecordLength = 0;    // bytes per record
    int16_t recordsPerGrid = 1;      // O
    int32_t lastFieldSlot = 2;       // slot position of the last field found
    int16_t OpenFileCount = 0;       // files in the open-file table
    int16_t CurrentFileNumber = 0;   // the active file
    int16_t newestFileNumber = 0;    // the file opened last
    std::string name;                // name of the active file as given to the open (at most 60 characters)
    int32_t sizeWord = 0;            // point count, or records per grid
    Word modelId{0u};                // three characters and the grid number byte
    int16_t IXWST = 0, IXEST = 0, IYSTH = 0, IYNTH = 0;  // index bounds of the file's grid
    int32_t NENT = 0;                                    // slots per directory record, header included
    int32_t lastRecord = 0;                              // the file's last-record number
};

// Flags of the open grid file.
struct GridFileFlags {
    int32_t FileOpenFlag = 0;              // 0 until the first file opens, then -1
    int16_t GridFileVersion = 0;           // 1 or 2
    bool EnsembleProbabilityFlag = false;  // the file holds ensemble probabilities
    std::string GridFilePath;              // the file's name the system's way (map with mapPath)
    bool GridFileConnectedFlag = false;    // the grid file is being read
    int32_t WafsGridFlag = 0;              // 1: WAFS latitude/longitude grid or a MAPTYPE.DAT grid
    int32_t ProfileSourceMode = 0;         // word 99 of a version-2 grid description (version 1: 0)
    // -1 when a frontal-position bulletin valid at the time of an observation
    // grid file was found, else 0.
    int32_t FrontBulletinFlag = 0;
};

// The frontal-position bulletin found for an observation grid file (while
// FrontBulletinFlag is set): its name in the bulletin folder and the valid
// time it was found for.
struct FrontBulletinChoice {
    std::string name;
    int32_t year = 0, month = 0, day = 0, hour = 0;
};

// The field inventory of the open file. The lists and slot matrices live in
// pages of "GRIDRCTY.DAT" from pageBase on; the indices are those the last
// lookups found.
struct FieldInventory {
    int32_t parameterCount = 0;
    int32_t levelCount = 0;
    int32_t hourCount = 0;
    int32_t pageBase = 0;
    int16_t hourIndex = -99;
    int32_t levelIndex = -99;
    int32_t parameterIndex = -99;
    Word currentLevelCode{"...."};
    int16_t currentHour = -9876;
    bool HybridLevelFlag = false;  // a level code of the file begins with "Y"
    // The file for which the field reader's remembered hour and level
    // (currentHour, currentLevelCode and their indices) are valid: its
    // number and its inventory's page base (-99: none).
    int32_t memoFileNumber = -99;
    int32_t memoPageBase = -99;
};

// Projection values of the file being read, before they go to MapProjection
// (also kept in the file's table record of the inventory cache).
struct ProjectionStaging {
    Word ProjectionCode;
    float ORIENT = 0.0f, XI = 0.0f, YJ = 0.0f, XMESHL = 0.0f, TRULAT = 0.0f;
    float firstLatitude = 0.0f, firstLongitude = 0.0f;  // NLCC only
    int16_t columns = 0, rows = 0;                      // the projection grid
};

// The absolute grid indices and thinning step from which fields are unpacked.
struct RetrievalWindow {
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, step = 1;
};

// The current field request: level, layer, modes, forecast hour and hour pair.
struct FieldSelection {
    Word CurrentLevelCode;  // set from "USER\INITGRID.SPC" at start
    std::array<Word, 2> LayerLevels{};
    int16_t LevelMode = 0;
    int16_t HourMode = 0;
    int16_t ForecastHour = 0;
    std::array<int16_t, 2> HourPair{0, 0};
};

// The inventory cache files, connected for the whole run, and the run-wide
// record at which the next inventory page is written.
struct InventoryCache {
    RecordFile rcty;  // "GRIDRCTY.DAT", 164-byte records: file table 1-99, pages from 100
    RecordFile gds;   // "GRIDGDS.DAT", 400-byte records: grid description of file k
    int32_t NextPageRecord = 100;
    bool tableReset = false;  // the file table was cleared in this run
};

// The stored-field reader's switches.
struct FieldReaderState {
    Word CurrentParameterCode;           // parameter of the field last read
    int16_t PresenceCheckSwitch = 0;     // 1: every field read is a presence check only
    int16_t PrecipitationFieldFlag = 0;  // 1 after a "CPCP", "TPCP" or "LPCP" request
};

// The last field request, for the label lines and the section loops.
struct RequestedFieldRecord {
    int16_t hourPass = 0;   // the evaluator's or a section loop's hour pass (written by those loops)
    int16_t levelPass = 0;  // its level pass
    int32_t hour1 = -999, hour2 = -999;
    Word level1{"-999"}, level2{"-999"};
    int32_t fileNumber = 0;
    // The passes taken when the logged flag was clear: only requests of
    // these passes are written to "KESTLBL.GRD".
    int16_t loggedHourPass = 0, loggedLevelPass = 0;
    // Set once a request of the command set is in the request log; the label
    // commands clear it.
    bool requestLogged = false;
    // The current request as the field request gave it last, or as the label
    // lines read it back from the request log.
    FieldRequest published;
    // The code of the last quiet request that failed (a section's hole), so
    // that a section no level gave can name what it lacked.
    Word quietMiss;
};

// Switches of the field requests.
struct FieldRequestControl {
    // 1: a failed request in plan view pauses a second after its message;
    // builders that fetch many fields set another value meanwhile.
    int32_t NotFoundPauseSwitch = 1;
};

// What the subset choice reads besides the plan area and the window size.
struct SubsetControl {
    int32_t ThinFlag = 0;          // -1: full resolution asked for ("FULG"), 0: thinned ("NRMG")
    int32_t MaxGridPoints = 5000;  // the point limit the last subset choice used
};

// The grid dump file "GRIDS.OUT": begun afresh by the first dump of a run,
// every later dump of the run appended. The dumps of a command set are held
// while it runs and go into the file only when the set did what it was
// asked.
struct GridDumpState {
    bool begun = false;
    bool setRunning = false;   // a set is running: its dumps are held
    std::string held;          // the lines of the running set's dumps
    int32_t dumpsInSet = 0;    // dumps the running set made
};

// The initial display specification read from "USER\INITGRID.SPC" (line 1),
// in the form the grid-file opener logs it.
struct InitialSpecs {
    Word level;
    std::array<Word, 2> layerLevels{};
    int forecastHour = 0;
    int alwaysZero = 0;
    std::array<int, 2> hourPair{0, 0};
    int levelMode = 0;
    int hourMode = 0;
};

// The grid file chosen for the "OPEN" command: in the Open dialog, or from the
// command line in an unattended run.
struct OpenFileChoice {
    std::string SelectedFileName;   // name part of the file chosen in the Open dialog (60 characters)
    std::string AutoFileName;       // unattended run: the grid file of the current argument (44 characters)
    int32_t AutomaticModeFlag = 0;  // not 0 while the unattended run from the command line lasts
};

// Animation frames being built: while active is 1 and holdWord is 0, the
// field requests take the frame's forecast hour.
struct AnimationFrameState {
    int32_t active = 0;
    int32_t holdWord = 0;
    int16_t ForecastHour = 0;
};

// The level codes of the current cross or time section, in section order
// (at most 1000).
struct SectionLevelList {
    std::vector<Word> levels;
};

// The level lists the cross-section and time-section set-ups keep, and
// whether each is in use; the level stepping takes the one in use.
struct SectionLevelChoice {
    bool crossListInUse = false;
    std::vector<Word> crossLevels;
    bool timeListInUse = false;
    std::vector<Word> timeLevels;
};

// The forecast hours of the current time section or of the hour stepping
// (at most 1000) and the hour increment.
struct ForecastHourList {
    int16_t increment = 1;
    std::vector<int16_t> hours;
};

struct GridDataState {
    SectionLevelList sectionLevelList;
    SectionLevelChoice sectionLevelChoice;
    ForecastHourList forecastHourList;
    OpenFileChoice openFileChoice;
    InitialSpecs initialSpecs;
    InitialDisplaySpec initialDisplaySpec;  // all three lines of USER\INITGRID.SPC
    AnimationFrameState animationFrameState;
    CurrentGridFile currentGridFile;
    GridFileFlags flags;
    FrontBulletinChoice frontBulletinChoice;
    FieldInventory fieldInventory;
    ProjectionStaging projectionStaging;
    RetrievalWindow retrievalWindow;
    FieldSelection fieldSelection;
    InventoryCache inventoryCache;
    int32_t openCounter = 0;  // new files opened successfully in this run
    // File k of the open-file table at [k] as it was when it was last read,
    // so that a file written anew while open is seen and read again.
    std::array<std::optional<platform::FileIdentity>, 100> readFileIdentities{};
    FieldReaderState fieldReader;
    RequestedFieldRecord requestedFieldRecord;
    FieldRequestControl fieldRequestControl;
    SubsetControl subsetControl;
    GridDumpState gridDump;
    // The text of field 1122 of dialog 102 "Grid File Contents": the lines of
    // the last inventory listing, each ended by a carriage return and a line
    // feed (at most 65534 characters).
    std::string GridFileContentsText;
    // The paths of grid files named with their folder, as typed: each is
    // the file of its case as written.
    std::set<std::string> typedGridPaths;
};

// The one GridDataState of the program, and its return to the initial state.
GridDataState& griddataState();
void resetGridDataState();

}  // namespace kest
