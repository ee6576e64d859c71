// GRDOPN and LSTFIL: opening grid files and listing the open-file table.
#include "griddata/grid_open.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/binio.h"
#include "core/chosen_folders.h"
#include "core/log.h"
#include "core/said.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/directory.h"
#include "griddata/field_reader.h"
#include "griddata/geometry.h"
#include "griddata/inventory.h"
#include "griddata/inventory_cache.h"
#include "griddata/level_lists.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "maps/map_constants.h"
#include "maps/plan_area.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/files.h"

namespace kest {
namespace {

class NothingShown final : public FileInUseShown {
  public:
    void fileInUseChanged() override {}
};

FileInUseShown* g_fileInUseShown = nullptr;

FileInUseShown& fileInUseShown() {
    static NothingShown none;
    return g_fileInUseShown ? *g_fileInUseShown : none;
}

// Everything an open changes, so that a failed open can leave the previous
// file active exactly as it was.
struct Snapshot {
    CurrentGridFile cf;
    GridFileFlags flags;
    FieldInventory inventory;
    ProjectionStaging staging;
    GridGeometry geometry;
    RetrievalWindow window;
    int32_t openCounter = 0;
    MapProjection projection;
    std::array<int32_t, 100> description{};
    int32_t wafsLatLon = 0;
    int32_t refresh = 0;

    void take() {
        const auto& G = griddataState();
        cf = G.currentGridFile;
        flags = G.flags;
        inventory = G.fieldInventory;
        staging = G.projectionStaging;
        geometry = mapsState().gridGeometry;
        window = G.retrievalWindow;
        openCounter = G.openCounter;
        const auto& M = mapsState();
        projection = M.mapProjection;
        description = M.GridDescription;
        wafsLatLon = M.WafsLatLonFlag;
        refresh = M.MapBackgroundRefreshFlag;
    }
    void restore() const {
        auto& G = griddataState();
        G.currentGridFile = cf;
        G.flags = flags;
        G.fieldInventory = inventory;
        G.projectionStaging = staging;
        mapsState().gridGeometry = geometry;
        G.retrievalWindow = window;
        G.openCounter = openCounter;
        auto& M = mapsState();
        M.mapProjection = projection;
        M.GridDescription = description;
        M.WafsLatLonFlag = wafsLatLon;
        M.MapBackgroundRefreshFlag = refresh;
    }
};

// The text typed after the first word of the newest history line, to the
// end of the line: a path longer than the name field is refused whole, not
// cut to another name.
std::string historyName() {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("CMDS.LST"), lines) || lines.empty()) return "";
    return core::columns(lines[0], 6, int(std::max<size_t>(lines[0].size(), 6)));
}

bool hasFolder(const std::string& name) {
    return name.find('/') != std::string::npos && name.find('\\') == std::string::npos &&
           name.find(':') == std::string::npos;
}

std::string headerText(Word model, int32_t size, int16_t w, int16_t e, int16_t s, int16_t n) {
    return " OPENED - " + model.str() + core::fmtI(size, 6) + core::fmtI(w, 6) + core::fmtI(e, 6) +
           core::fmtI(s, 6) + core::fmtI(n, 6);
}

}  // namespace

int GRDOPN(bool newFile, int32_t& NX, int32_t& NY) {
    core::traceStart("GRDOPN");
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& fl = G.flags;
    const auto& choice = griddataState().openFileChoice;

    Snapshot snap;
    snap.take();
    int status = 999;
    std::string replacedText;  // a file written anew since it was read, read again
    int tableEntered = 0;  // the table record a new file took (step 13)
    std::string name;
    std::string prompt;

    auto finish = [&](int st) {
        NX = mapsState().gridGeometry.NX;
        NY = mapsState().gridGeometry.NY;
        core::traceEnd("GRDOPN");
        return st;
    };
    // Undoes the open: the previous file stays active and the table as it was.
    bool newFileShown = false;  // the new file was shown as the one in use
    auto rollBack = [&]() {
        snap.restore();
        if (tableEntered) griddata::clearFileTableRecord(tableEntered);
        if (newFileShown) fileInUseShown().fileInUseChanged();
    };
    auto errorExit = [&](const std::string& text, const std::string& shown) {
        core::logLine(text + " " + shown);
        messages::sayError(text, shown, 1, 1);
        rollBack();
        return finish(status);
    };

    if (newFile) {
        // 1-2. The name: the history line after "OPEN", else the unattended
        // run's argument or the Open dialog's choice.
        name = core::trim(historyName());
        if (name.empty())
            name = core::trim(choice.AutomaticModeFlag ? choice.AutoFileName : choice.SelectedFileName);
        // A path written with "/" (a grid file named with its folder on the
        // program's command line) names the file as it stands; every other
        // name is upper-cased and found without regard to case.
        // A bare name given on the program's command line of a file there
        // exactly as written ("sample.qav" beside another "SAMPLE.QAV") is
        // that file.
        if (name.find('/') == std::string::npos &&
            !(choice.AutomaticModeFlag != 0 && name != core::upper(name) &&
              platform::fileExists(core::mapPathExact(griddata::gridFilePath(name)))))
            name = core::upper(name);
        if (name == "EXIT" || name == "X") return finish(9999);
        prompt = "Select new forecast data file:";  // 3.
        if (name.empty()) return errorExit("ERROR OPENING FORECAST FILE", "");
        // The table keeps the name as it was typed, never a longer form of
        // it: a short path opens wherever the installation lies.
        if (name.size() > size_t(kFileNameLength))
            return errorExit("FILE NAME LONGER THAN " + std::to_string(kFileNameLength) + " CHARACTERS:",
                             name);
        if (G.openCounter >= kFileTableRecords) return errorExit("MAXIMUM FILES OPEN", name);  // 4.
        const std::string want = griddata::tableName(name);
        int replaced = 0;
        for (int i = 1; i <= cf.OpenFileCount && replaced == 0; ++i) {  // 5.
            std::string nm;
            int16_t nent = 0;
            if (!griddata::readFileTableName(i, nm, nent) || nm != want) continue;
            // A file written anew since it was read (a converter replaced it)
            // is not the file in the table: it is read again, as the file in
            // use, in place of being refused.
            if (!griddata::gridFileReplaced(i)) return errorExit("FILE ALREADY OPENED", name);
            replaced = i;
        }
        if (replaced != 0) {
            griddata::forgetCachedInventory(replaced);
            cf.CurrentFileNumber = int16_t(replaced);
            newFile = false;
            replacedText = griddata::replacedFileText(name);
        }
    }
    if (!newFile && replacedText.empty() && griddata::gridFileReplaced(cf.CurrentFileNumber)) {
        // Made current again after it was written anew: its inventory is
        // read from the file, not from the cache.
        griddata::forgetCachedInventory(cf.CurrentFileNumber);
        std::string nm;
        int16_t nent = 0;
        if (griddata::readFileTableName(cf.CurrentFileNumber, nm, nent))
            replacedText = griddata::replacedFileText(core::trim(nm));
    }
    if (!newFile) {
        std::string nm;
        int16_t nent = 0;
        if (!griddata::readFileTableName(cf.CurrentFileNumber, nm, nent))
            return errorExit("ERROR OPENING FORECAST FILE", "");
        name = core::trim(nm);
        prompt = " Change forecast data file:";
        if (name.empty()) return errorExit("ERROR OPENING FORECAST FILE", "");
    }

    // 6-7.
    WTQAVMSG(prompt, name, 2, 0);
    const std::string path = griddata::gridFilePath(name);
    if (name.find('/') != std::string::npos) G.typedGridPaths.insert(core::trim(path));
    core::logLine(path);
    // The folder of a path the user gave is one the program reads from, as
    // a folder chosen in the Open dialog is.
    if (hasFolder(name)) core::addChosenFolder(std::filesystem::path(path).parent_path());
    fl.EnsembleProbabilityFlag = false;

    // 8. Probe: the version from bytes 40-43 of record 1. Grid files are only
    // ever read; a missing file is never created.
    DirectAccessFile probeFile;
    if (!probeFile.open(griddata::gridFileLocation(path), kProbeLength))
        return errorExit("ERROR OPENING FORECAST FILE", name + ": " + probeFile.openProblem());
    std::vector<uint8_t> probe;
    if (!probeFile.readRecord(1, probe)) return errorExit("ERROR READING FORECAST FILE", name);
    probeFile.close();
    ByteReader r(probe);
    Word tag;
    r.word(40, tag);
    const int version = (tag == Word("MSG0") || tag == Word("ALAT")) ? 1 : 2;
    core::logLine(version == 1 ? "FILE IS VERSION 1" : "FILE IS VERSION 2");
    fl.GridFileVersion = int16_t(version);

    // 9. Header.
    GridFileHeader h;
    if (!griddata::readHeader(r, 0, version, h)) return errorExit("ERROR READING FORECAST FILE", name);
    if (version == 2) {
        int16_t pf = 0;
        r.i16(436, pf);
        if (pf == 1) fl.EnsembleProbabilityFlag = true;
    }
    core::logLine(headerText(cf.modelId, cf.sizeWord, cf.IXWST, cf.IXEST, cf.IYSTH, cf.IYNTH));
    core::logLine(headerText(h.modelId, h.sizeWord, h.IXWST, h.IXEST, h.IYSTH, h.IYNTH) +
                  core::fmtI(h.NENT, 6) + core::fmtI(h.NREC, 6));

    // 10. Header check; besides the bounds and the size word, the header must
    // give at least one record per grid, a record length that holds a grid's
    // three leading reals, and directory records of at least one slot.
    const RecordLayout layout = griddata::recordLayout(version, h);
    if (!griddata::headerValid(h) || !layout.ok || h.NENT < 1)
        return errorExit("ERROR READING FORECAST FILE", name);

    // The file being opened is shown as the one in use (its name, model and
    // run) at once, not after the messages of a change of grid and the map's
    // pause. A version-2 header holds the run; a version-1 file gives it in
    // its directory, which a file opened before in the run has left in its
    // table record. The directory read below sets the same values again and
    // shows them; an open that fails shows the file in use before it.
    if (version == 2) {
        r.i16(24, cf.runYear);
        r.i16(26, cf.runMonth);
        r.i16(28, cf.runDay);
        r.i16(30, cf.runHour);
        cf.name = name;
        cf.modelId = h.modelId;
        fileInUseShown().fileInUseChanged();
        newFileShown = true;
    } else if (FileTableRecord rec; !newFile && replacedText.empty() &&
                                    griddata::readFileTableRecord(cf.CurrentFileNumber, rec) && rec.NENT != 0) {
        cf.runYear = rec.runYear;
        cf.runMonth = rec.runMonth;
        cf.runDay = rec.runDay;
        cf.runHour = rec.runHour;
        cf.name = name;
        cf.modelId = rec.modelId;
        fileInUseShown().fileInUseChanged();
        newFileShown = true;
    }

    // 11. Compatibility with the grid in use.
    bool mismatch = false;
    if (fl.FileOpenFlag != 0) {
        int match = 10;
        GRIDMATCH(newFile, name, path, match);
        if (match == 999) {
            // The file's grid cannot be used: nothing changes.
            core::logLine(" GRID OF " + name + " CANNOT BE USED - FILE NOT OPENED");
            status = 999;
            rollBack();
            return finish(status);
        }
        if (match == 100) {
            mismatch = true;
            const auto& modes = mapsState().sectionAndDisplayState;
            if (modes.CrossSectionMode == 1 && modes.TimeSectionMode == 1) {
                WTQAVMSG(">>>>- Forecast data file                    different SIZE/TYPE -<<<<", "", 2, 1);
                mapsState().MapBackgroundRefreshFlag = -1;
            } else {
                status = 100;
                return errorExit(prompt, newFile ? "SELECT FILE" : "CHANGE FILE");
            }
        }
    }
    fl.GridFileConnectedFlag = false;

    // 12.
    auto& gg = mapsState().gridGeometry;
    gg.NX = int16_t(int32_t(h.IXEST) - h.IXWST + 1);
    gg.NY = int16_t(int32_t(h.IYNTH) - h.IYSTH + 1);

    // 13. A new file enters the open-file table.
    if (newFile) {
        ++G.openCounter;
        cf.OpenFileCount = int16_t(G.openCounter);
        cf.CurrentFileNumber = int16_t(G.openCounter);
        cf.newestFileNumber = int16_t(G.openCounter);
        cf.name = name;
        cf.lastFieldSlot = 2;
        tableEntered = G.openCounter;
    }

    // 14. Directory and inventory; the reader reports its own failures.
    const int dirStatus = GRDDIR(name, gg.NX, gg.NY, version);
    if (dirStatus > 0) {
        status = dirStatus;
        rollBack();
        return finish(status);
    }
    fileInUseShown().fileInUseChanged();
    newFileShown = true;

    // 15. Every map needs the latitude field (map-constant fields are stored
    // at " SFC", hour 0).
    if (CHEKIT(Word("ALAT"), Word(" SFC"), 0) != 0) {
        status = -99;
        return errorExit("ATTEMPTED TO OPEN A DATA FILE WITHOUT  INTERNAL LAT/LON VALUES", name);
    }

    // 16. Plan area.
    // A new plan area takes its area from the initial map-area file.
    int areaStatus = 0;
    if (mismatch) {
        SETQCN(999.0f, 999.0f, 999.0f, areaStatus);
        status = -1;
    } else if (snap.flags.FileOpenFlag == 0) {
        SETQCN(999.0f, 999.0f, 999.0f, areaStatus);
        status = 0;
    } else {
        SUBSET();
        MPFLTN1(areaStatus);
        status = 0;
    }
    // The row interval of the retrieved grid, now that its thinning step is
    // known.
    maps::refreshRowInterval();

    // 17.
    cf.lastFieldSlot = 2;
    fl.FileOpenFlag = -1;
    std::string active;
    int16_t nent = 0;
    if (griddata::readFileTableName(cf.CurrentFileNumber, active, nent)) cf.name = core::trimRight(active);
    G.readFileIdentities[size_t(cf.CurrentFileNumber)] = platform::fileIdentity(griddata::gridFileLocation(path));
    // A new file starts at an hour it holds; so does one read again, which
    // says so under the rows the opening wrote.
    if (newFile || !replacedText.empty()) griddata::startAtAnHourOfTheFile();
    if (!replacedText.empty()) {
        core::logLine(replacedText);
        WTQAVLN(4, replacedText);
    }
    // The level and hour lists are those of the file now in use, whoever
    // opened it: a list left by another file is never read.
    char written = '0';
    SAVLVTM(written);
    return finish(status);
}

void griddata::bindFileInUseShown(FileInUseShown& shown) { g_fileInUseShown = &shown; }

bool griddata::gridFileReplaced(int k) {
    if (k < 1 || k >= int(griddataState().readFileIdentities.size())) return false;
    const auto& known = griddataState().readFileIdentities[size_t(k)];
    if (!known) return false;
    std::string nm;
    int16_t nent = 0;
    if (!griddata::readFileTableName(k, nm, nent)) return false;
    // Another file renamed over it, or the file rewritten in place (a copy
    // over it keeps its inode and, from one run of a model to the next, often
    // its size): its modification or change time tells.
    const auto now = platform::fileIdentity(griddata::gridFileLocation(griddata::gridFilePath(core::trim(nm))));
    return now && *now != *known;
}

std::string griddata::replacedFileText(const std::string& name) {
    return " GRID FILE " + core::trim(name) + " WAS WRITTEN ANEW: READ AGAIN";
}

void griddata::startAtAnHourOfTheFile() {
    auto& hour = griddataState().fieldSelection.ForecastHour;
    std::vector<int16_t> hours;
    if (GDFHRS(hours, 9999) == 9999 || hours.empty()) return;
    for (int16_t h : hours)
        if (h == hour) return;
    const std::string text = " FORECAST HOUR " + core::trim(core::fmtI(hour, 4)) +
                             " IS NOT IN THIS FILE: HOUR SET TO ITS FIRST HOUR, " +
                             core::trim(core::fmtI(hours.front(), 4));
    hour = hours.front();
    core::logLine(text);
    WTQAVMSG(text, "", 3, 0);
}

void LSTFIL() {
    auto& cf = griddataState().currentGridFile;
    messages::clearMessageArea();
    const std::string heading = "      -->> LISTING OF OPENED GRID DATA FILES <<--";
    WTQAVLN(1, heading);
    core::logLine(heading);
    for (int i = 1; i <= cf.OpenFileCount; ++i) {
        std::string nm;
        int16_t nent = 0;
        if (!griddata::readFileTableName(i, nm, nent)) nm.clear();
        const char c = i <= 9 ? char('0' + i) : char(55 + i);
        std::string line = std::string(i == cf.CurrentFileNumber ? " ACTIVE =>" : "          ") + " FILE # " +
                           core::fmtI(i, 2) + " (FIL" + c + ") IS ---> " + nm.substr(0, 40);
        WTQAVLN(i + 1, line);
        core::logLine(line);
    }
    // Drawing row 2 clears the band of rows 1 and 2: the heading is drawn
    // again so that it stays above the list.
    if (cf.OpenFileCount >= 1) WTQAVLN(1, heading);
}

}  // namespace kest
