/*
 * Turns a grid and the current field selection into dump text and appends it to GRIDS.OUT, and
 * prints parts of a grid to the log. gridDumpLines builds the lines, and FILDMP either writes them
 * at once or, between beginDumpSet and endDumpSet, keeps them in the shared griddata dump state.
 * endDumpSet writes the held text only for a successful set. Each write reads the file back, adds
 * the new text and writes the whole file again.
 */
#include "griddata/grid_dump.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "messages/message_rows.h"

namespace kest {
namespace {

// File number as one character: "0".."9", then "A" for 10, "B" for 11, ...
char fileCharacter(int n) {
    // Example: 12 gives 'C'; negative numbers and numbers above 35 give '*'.
    if (n >= 0 && n <= 9) return char('0' + n);
    if (n >= 10 && n < 10 + 26) return char('A' + (n - 10));
    return '*';
}

}  // namespace

std::vector<std::string> griddata::gridDumpLines(const float* stack, int32_t nx, int32_t ny,
                                                 std::span<const Word> words, std::string_view delims,
                                                 int32_t nwords, int32_t position, std::string_view component) {
    const auto& gd = griddataState();
    const auto& cf = gd.currentGridFile;
    const auto& fs = gd.fieldSelection;
    std::vector<std::string> out;

    std::string l1 = " " + core::printableText(cf.modelId.str()) + ":LVL=" + fs.CurrentLevelCode.str() +
                     ":LYR=" + fs.LayerLevels[0].str() + "/" + fs.LayerLevels[1].str() +
                     ":FHR=" + core::fmtI(fs.ForecastHour, 3) + " :FHRS=" + core::fmtI(fs.HourPair[0], 3) +
                     "/" + core::fmtI(fs.HourPair[1], 3) + "::FIL" +
                     std::string(1, fileCharacter(cf.CurrentFileNumber)) + "=" +
                     core::fmtA(griddata::shownFileName(cf.name), 22);
    out.push_back(l1);

    std::string l2 = " " + core::fmtI(cf.runYear, 4) + "/" + core::fmtI(cf.runMonth, 2) + "/" +
                     core::fmtI(cf.runDay, 2) + "/" + core::fmtI(cf.runHour, 2) + "--";
    // The words shown are capped at 13 and at the words given, and a negative count shows none. A
    // word with no delimiter is followed by a blank.
    const int shown = std::clamp<int32_t>(nwords, 0, std::min<int32_t>(13, int32_t(words.size())));
    for (int k = 0; k < shown; ++k)
        l2 += words[size_t(k)].str() + std::string(1, size_t(k) < delims.size() ? delims[size_t(k)] : ' ');
    out.push_back(l2);

    // A position outside the words gives a blank parameter.
    const Word param = (position >= 0 && position < nwords && size_t(position) < words.size())
                           ? words[size_t(position)]
                           : Word();
    // Level mode 0 shows the current level, mode 2 the second layer level, and any other mode the
    // first. The second level is shown only for modes above 2. The hour modes follow the same
    // rule.
    Word lv1 = fs.CurrentLevelCode;
    if (fs.LevelMode == 2)
        lv1 = fs.LayerLevels[1];
    else if (fs.LevelMode != 0)
        lv1 = fs.LayerLevels[0];
    const Word lv2 = fs.LevelMode > 2 ? fs.LayerLevels[1] : Word();
    int hr1 = fs.ForecastHour;
    if (fs.HourMode == 2)
        hr1 = fs.HourPair[1];
    else if (fs.HourMode != 0)
        hr1 = fs.HourPair[0];
    std::string l3 = " NX,NY,PARAM,LV1,LV2,HR1,HR2=" + core::fmtI(nx, 5) + core::fmtI(ny, 5) + " " + " " +
                     param.str() + " " + lv1.str() + " " + lv2.str() + core::fmtI(hr1, 5);
    if (fs.HourMode > 2) l3 += core::fmtI(fs.HourPair[1], 5);
    if (!component.empty()) l3 += " " + std::string(component) + " COMPONENT";
    out.push_back(l3);

    // A negative NX or NY gives no values. A short last line is still written: for NX = NY = 3,
    // the nine values give lines of 7 and 2.
    const size_t n = size_t(std::max(nx, 0)) * size_t(std::max(ny, 0));
    std::string line;
    for (size_t k = 0; k < n; ++k) {
        line += core::fmtE(double(stack[k]), 11, 5);
        if ((k + 1) % 7 == 0 || k + 1 == n) {
            out.push_back(line);
            line.clear();
        }
    }
    out.push_back(" ----END GRID----");
    return out;
}

namespace {

// Appends the text to GRIDS.OUT (a run's first dump starts it afresh); the
// file with the new text goes in place whole, so that a dump that cannot be
// written leaves the file as it was. False (said) when it is not written.
bool appendToDumpFile(const std::string& added) {
    auto& gd = griddataState();
    const auto path = core::mapPath("GRIDS.OUT");
    std::string text;
    // The old file is read back only once this run has written a dump. The first dump starts from
    // empty text, replacing any file left by an earlier run.
    if (gd.gridDump.begun) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    text += added;
    const core::WriteOutcome o = core::writeWhole(path, text);
    if (!o.ok) {
        core::logLine("FILDMP: cannot write " + path.string() + ": " + o.reason);
        messages::sayError(2, " CANNOT WRITE GRIDS.OUT: " + o.reason);
        return false;
    }
    // begun is set only after a successful write, so when a first write fails the next one still
    // starts afresh.
    gd.gridDump.begun = true;
    return true;
}

}  // namespace

void FILDMP(const float* stack, int32_t nx, int32_t ny, std::span<const Word> words, std::string_view delims,
            int32_t nwords, int32_t position, std::string_view component) {
    auto& gd = griddataState();
    // The name of the open file as its table record holds it.
    std::string name;
    int16_t nent = 0;
    // When the table record cannot be read, the name shown is the one held before.
    if (griddata::readFileTableName(gd.currentGridFile.CurrentFileNumber, name, nent))
        gd.currentGridFile.name = core::trimRight(name);

    const auto lines = griddata::gridDumpLines(stack, nx, ny, words, delims, nwords, position, component);
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    // Dumps are counted outside sets too; only beginDumpSet and endDumpSet reset the count.
    ++gd.gridDump.dumpsInSet;
    if (gd.gridDump.setRunning) {
        gd.gridDump.held += text;
        return;
    }
    // The result is not used, because appendToDumpFile already logs and shows a failure.
    appendToDumpFile(text);
}

void griddata::beginDumpSet() {
    auto& d = griddataState().gridDump;
    d.setRunning = true;
    d.held.clear();
    d.dumpsInSet = 0;
}

int griddata::endDumpSet(bool succeeded) {
    auto& d = griddataState().gridDump;
    d.setRunning = false;
    const int made = d.dumpsInSet;
    // The count returned includes the dumps of a failed set that were never written.
    if (!d.held.empty()) {
        if (succeeded)
            appendToDumpFile(d.held);
        else
            core::logLine("GRIDS.OUT NOT WRITTEN: ITS SET FAILED, THE FILE IS AS IT WAS");
    }
    d.held.clear();
    d.dumpsInSet = 0;
    return made;
}

void PRTGRD(const float* grid, int32_t nx, int32_t i1, int32_t i2, int32_t j1, int32_t j2, Word first,
            Word second) {
    core::logLine("  PRTGRD >> " + first.str() + " " + second.str());
    // Nothing beyond the heading is printed unless i1 to i2 lies within 1 to nx and j1 is at least
    // 1 and not above j2. Rows go from j2 down to j1, and value (i, j) is at (j-1)*nx + (i-1).
    if (nx <= 0 || i1 < 1 || i2 > nx || i1 > i2 || j1 < 1 || j1 > j2) return;
    for (int32_t j = j2; j >= j1; --j) {
        std::string line;
        int inLine = 0;
        for (int32_t i = i1; i <= i2; ++i) {
            line += " " + core::fmtF(double(grid[size_t(j - 1) * size_t(nx) + size_t(i - 1)]), 7, 2);
            if (++inLine == 9) {
                core::logLine(line);
                line.clear();
                inLine = 0;
            }
        }
        // A row's leftover values are flushed here, so each row starts on a new log line.
        if (!line.empty()) core::logLine(line);
    }
}

}  // namespace kest
