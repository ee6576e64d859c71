// Connection points of the label routines to other folders' storage areas
// and services: each reads the value where its owner keeps it.
#include "output/label_inputs.h"
#include "maps/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "maps/grid_to_plot.h"
#include "messages/message_file.h"
#include "messages/state.h"
#include "messages/text_utils.h"
#include "output/state.h"
#include "settings/state.h"

namespace kest {

namespace {
// Every status-tag, command-set and last-grid value below is read from or written to this one
// block of the output state, so all callers share one copy.
LabelInputs& in() { return outputState().labelInputs; }
}  // namespace

// The four fields are copied from the current grid file as they are when called; nothing is cached
// between calls.
RunTime output::labelRunTime() {
    const auto& cf = griddataState().currentGridFile;
    return {cf.runYear, cf.runMonth, cf.runDay, cf.runHour};
}

int output::labelCurrentFileNumber() { return griddataState().currentGridFile.CurrentFileNumber; }
Word output::labelModelId() { return griddataState().currentGridFile.modelId; }

std::string output::labelGridFileName(int fileNumber) {
    std::string name;
    int16_t nent = 0;
    // The name is emptied when no file is open (FileOpenFlag 0) or the table read fails, so the
    // result is then 45 blanks rather than a stale name.
    if (griddataState().flags.FileOpenFlag == 0 || !griddata::readFileTableName(fileNumber, name, nent))
        name.clear();
    // A file opened by its path shows the name after its folder, which a
    // path cut to the name field would lose.
    return core::fmtA(griddata::shownFileName(name), 45);
}

LabelFieldSelection output::labelFieldSelection() {
    LabelFieldSelection s;
    const auto& fs = griddataState().fieldSelection;
    s.forecastHour = fs.ForecastHour;
    s.hourPair[0] = fs.HourPair[0];
    s.hourPair[1] = fs.HourPair[1];
    s.currentLevel = fs.CurrentLevelCode;
    s.layerLevels[0] = fs.LayerLevels[0];
    s.layerLevels[1] = fs.LayerLevels[1];
    return s;
}

// This is declared outside the output namespace. A time section (mode 2 or more) has one point,
// taken from slot 0. Otherwise slots 1 and 2 give the two end stations, so a plan display also
// reads slots 1 and 2.
LabelSectionState labelSectionState() {
    const auto& sec = mapsState().sectionAndDisplayState;
    LabelSectionState s{sec.CrossSectionMode, sec.TimeSectionMode, Word(), Word()};
    if (s.timeSectionMode >= 2) {
        s.station1 = sec.SectionStationIds[0];
    } else {
        s.station1 = sec.SectionStationIds[1];
        s.station2 = sec.SectionStationIds[2];
    }
    return s;
}

namespace {
// Stays null until bindDrawnGridStatistics runs; labelGridStatistics stops the program if it is
// still null, so binding must come before the first status line.
DrawnGridStatistics* g_drawnStatistics = nullptr;
// The version tag the status line ends in.
constexpr const char* kStatusTag = "V:KSN-V30    ";
}  // namespace

void output::bindDrawnGridStatistics(DrawnGridStatistics& statistics) { g_drawnStatistics = &statistics; }

LabelGridStatistics output::labelGridStatistics() {
    if (!g_drawnStatistics) {
        std::fputs("internal error: the drawn grid statistics are not bound\n", stderr);
        std::abort();
    }
    return g_drawnStatistics->lastDrawn();
}

bool output::labelEnsembleProbabilityFlag() { return griddataState().flags.EnsembleProbabilityFlag; }
int output::labelStatusTagOn() { return in().statusTagOn; }
std::string output::labelStatusTag() { return kStatusTag; }
int output::labelPageRecordingSwitch() { return outputState().pages.PageRecordingSwitch; }
int output::labelTextRows() { return settingsState().graphicsParameters.rows; }

int output::labelSetFirstWord() { return in().setFirstWord; }
int output::labelSetLastWord() { return in().setLastWord; }
void output::setLabelSetLastWord(int index) { in().setLastWord = index; }
bool output::labelRequestLogged() { return griddataState().requestedFieldRecord.requestLogged; }
void output::setLabelRequestLogged(bool on) { griddataState().requestedFieldRecord.requestLogged = on; }
bool output::labelLastGridUsed() { return in().lastGridUsed; }
void output::setLabelLastGridUsed(bool on) { in().lastGridUsed = on; }
void output::setLabelCurrentRequest(const FieldRequest& r) {
    griddataState().requestedFieldRecord.published = r;
}

std::string output::labelMessage(int n) { return GETMSG(n, 77); }

// fields must hold at least count strings. Each slot is trimmed on the right; slots beyond what
// PARSE1 returned are set empty, so the caller never sees an earlier call's text. The flag is
// passed through unchanged.
char output::labelSplitFields(std::string_view text, int count, int width, std::string* fields) {
    std::vector<std::string> out;
    char flag = PARSE1(text, int(text.size()), count, width, out);
    for (int i = 0; i < count; ++i)
        fields[i] = size_t(i) < out.size() ? core::trimRight(out[size_t(i)]) : std::string();
    return flag;
}

void output::labelReadError(std::string_view routine, std::string_view file, int status) {
    core::logLine(RDERR(routine, file, status));
}

// Example: latitude -30.0 with len 5 and kind 2 picks table slot 4*1+2*0+1 = 5. That slot's value,
// clamped to 1..4, selects the hemisphere letter, and the value becomes 30, giving "   30". With a
// negative len the sign stays, the letter is blank and the width is 6. A value within 0.01 of a
// whole number prints as an integer, otherwise with two decimals, e.g. 45.5 gives "45.50".
std::string output::labelDegreeText(float value, int len, int kind, char& hemisphere) {
    const auto& ls = outputState().labelState;
    double v = value;
    if (len < 0) {
        hemisphere = ' ';
    } else {
        int k = (kind == 2) ? 1 : 0;
        int pair = (len == 5) ? 0 : 1;  // latitude pair, longitude pair
        int idx = ls.degreeTextIndices[size_t(4 * k + 2 * pair + (v >= 0 ? 0 : 1))];
        hemisphere = messagesState().hemisphereLetters[size_t(std::clamp(idx, 1, 4) - 1)];
        v = std::fabs(v);
        if (len == 5 && v > 90.0) v = 90.0;
        if (len == 6 && v > 180.0) v = 180.0;
    }
    int width = (len == 5) ? 5 : 6;
    double n = std::round(v);
    if (std::fabs(v - n) < 0.01) return core::fmtI((long long)n, width);
    return core::fmtF(v, width, 2);
}

// out starts as the input, so whatever LONGLIM leaves in it is returned.
float output::labelLongitudeLimit(float longitude) {
    float out = longitude;
    LONGLIM(longitude, out);
    return out;
}

}  // namespace kest
