// Connection points of the label routines to other folders' storage areas
// and services. The bodies below serve outputState().labelInputs until the
// areas they name are connected.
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

namespace kest {

namespace {
LabelInputs& in() { return outputState().labelInputs; }
}  // namespace

RunTime output::labelRunTime() {
    const auto& g = griddataState();
    if (g.flags.FileOpenFlag != 0) {
        const auto& cf = g.currentGridFile;
        return {cf.runYear, cf.runMonth, cf.runDay, cf.runHour};
    }
    return {in().runYear, in().runMonth, in().runDay, in().runHour};
}
// While a grid file is open the label routines read the real storage areas;
// before that (and in the label routines' own tests) the values of
// LabelInputs stand in.
bool gridFileOpen() { return griddataState().flags.FileOpenFlag != 0; }

int output::labelCurrentFileNumber() {
    return gridFileOpen() ? griddataState().currentGridFile.CurrentFileNumber : in().currentFileNumber;
}
Word output::labelModelId() {
    return gridFileOpen() ? griddataState().currentGridFile.modelId : in().modelId;
}

std::string output::labelGridFileName(int fileNumber) {
    if (gridFileOpen()) {
        std::string name;
        int16_t nent = 0;
        if (!griddata::readFileTableName(fileNumber, name, nent)) name.clear();
        return core::fmtA(name, 45);
    }
    const auto& names = in().gridFileNames;
    std::string name;
    if (fileNumber >= 0 && size_t(fileNumber) < names.size()) name = names[size_t(fileNumber)];
    return core::fmtA(name, 45);
}

LabelFieldSelection output::labelFieldSelection() {
    LabelFieldSelection s;
    if (gridFileOpen()) {
        const auto& fs = griddataState().fieldSelection;
        s.forecastHour = fs.ForecastHour;
        s.hourPair[0] = fs.HourPair[0];
        s.hourPair[1] = fs.HourPair[1];
        s.currentLevel = fs.CurrentLevelCode;
        s.layerLevels[0] = fs.LayerLevels[0];
        s.layerLevels[1] = fs.LayerLevels[1];
        return s;
    }
    s.forecastHour = in().forecastHour;
    s.hourPair[0] = in().hourPair[0];
    s.hourPair[1] = in().hourPair[1];
    s.currentLevel = in().currentLevel;
    s.layerLevels[0] = in().layerLevels[0];
    s.layerLevels[1] = in().layerLevels[1];
    return s;
}

LabelSectionState labelSectionState() {
    if (gridFileOpen()) {
        const auto& sec = mapsState().sectionAndDisplayState;
        return {sec.CrossSectionMode, sec.TimeSectionMode, in().sectionStations[0], in().sectionStations[1]};
    }
    return {in().crossSectionMode, in().timeSectionMode, in().sectionStations[0], in().sectionStations[1]};
}

namespace {
DrawnGridStatistics* g_drawnStatistics = nullptr;
}  // namespace

void output::bindDrawnGridStatistics(DrawnGridStatistics& statistics) { g_drawnStatistics = &statistics; }

LabelGridStatistics output::labelGridStatistics() {
    if (gridFileOpen()) {
        if (!g_drawnStatistics) {
            std::fputs("internal error: the drawn grid statistics are not bound\n", stderr);
            std::abort();
        }
        return g_drawnStatistics->lastDrawn();
    }
    return {in().gridMinimum, in().gridMaximum, in().gridMean, in().gridStdDev};
}

bool output::labelEnsembleProbabilityFlag() { return in().ensembleProbabilityFlag; }
int output::labelStatusTagOn() { return in().statusTagOn; }
std::string output::labelStatusTag() { return core::fmtA(in().statusTag, 13); }
int output::labelPageRecordingSwitch() { return outputState().pages.PageRecordingSwitch; }
int output::labelTextRows() { return in().textRows; }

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

float output::labelLongitudeLimit(float longitude) {
    float out = longitude;
    LONGLIM(longitude, out);
    return out;
}

}  // namespace kest
