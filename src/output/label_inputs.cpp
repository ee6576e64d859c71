// Connection points of the label routines to other folders' storage areas
// and services. The bodies below serve globals().output.labelInputs until the
// areas they name are connected.
#include "output/label_inputs.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"

namespace kest {

namespace {
LabelInputs& in() { return globals().output.labelInputs; }
}  // namespace

RunTime labelRunTime() { return {in().runYear, in().runMonth, in().runDay, in().runHour}; }
int labelCurrentFileNumber() { return in().currentFileNumber; }
Word labelModelId() { return in().modelId; }

std::string labelGridFileName(int fileNumber) {
    const auto& names = in().gridFileNames;
    std::string name;
    if (fileNumber >= 0 && size_t(fileNumber) < names.size()) name = names[size_t(fileNumber)];
    return fmtA(name, 45);
}

LabelFieldSelection labelFieldSelection() {
    LabelFieldSelection s;
    s.forecastHour = in().forecastHour;
    s.hourPair[0] = in().hourPair[0];
    s.hourPair[1] = in().hourPair[1];
    s.currentLevel = in().currentLevel;
    s.layerLevels[0] = in().layerLevels[0];
    s.layerLevels[1] = in().layerLevels[1];
    return s;
}

LabelSectionState labelSectionState() {
    return {in().crossSectionMode, in().timeSectionMode, in().sectionStations[0], in().sectionStations[1]};
}

LabelGridStatistics labelGridStatistics() {
    return {in().gridMinimum, in().gridMaximum, in().gridMean, in().gridStdDev};
}

bool labelEnsembleProbabilityFlag() { return in().ensembleProbabilityFlag; }
int labelStatusTagOn() { return in().statusTagOn; }
std::string labelStatusTag() { return fmtA(in().statusTag, 13); }
int labelPageRecordingSwitch() { return in().pageRecordingSwitch; }
int labelTextRows() { return in().textRows; }

int labelSetFirstWord() { return in().setFirstWord; }
int labelSetLastWord() { return in().setLastWord; }
void setLabelSetLastWord(int index) { in().setLastWord = index; }
bool labelRequestLogged() { return in().requestLogged; }
void setLabelRequestLogged(bool on) { in().requestLogged = on; }
bool labelLastGridUsed() { return in().lastGridUsed; }
void setLabelLastGridUsed(bool on) { in().lastGridUsed = on; }
void setLabelCurrentRequest(const FieldRequest& r) { in().currentRequest = r; }

void labelPageBlock(int lineCount, int row) { in().pageBlocks.emplace_back(lineCount, row); }

bool labelPageWriteLine(int length, std::string_view text132) {
    in().pageLinesWritten.push_back({length, fmtA(text132, 132)});
    return true;
}

bool labelPageReadLine(int& length, std::string& text132) {
    auto& p = in();
    if (p.pageReadPosition >= p.pageLinesToRead.size()) return false;
    const auto& l = p.pageLinesToRead[p.pageReadPosition++];
    length = l.length;
    text132 = fmtA(l.text, 132);
    return true;
}

std::string labelMessage(int n) {
    if (n == 999) return std::string(77, ' ');
    std::vector<std::string> lines;
    if (!readLines(mapPath("DATA\\MESSAGES.FTN"), lines))
        return fmtA("Error in opening file /DATA/MESSAGES.FTN     ", 77);
    if (n < 1 || size_t(n) > lines.size()) {
        logLine("Message file /DATA/MESSAGES.FTN is in error. Message #=" + std::to_string(n));
        return fmtA("Message file /DATA/MESSAGES.FTN is in error", 77);
    }
    return fmtA(lines[size_t(n - 1)], 77);
}

char labelSplitFields(std::string_view text, int count, int width, std::string* fields) {
    for (int i = 0; i < count; ++i) fields[i].clear();
    // The scan covers the text from its first to its last non-blank character.
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    std::string_view t = (b == std::string_view::npos) ? std::string_view() : text.substr(b, e - b + 1);
    bool cut = false, tooMany = false;
    int n = 0;
    size_t pos = 0;
    while (true) {
        size_t comma = t.find(',', pos);
        std::string_view f = t.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        size_t s = f.find_first_not_of(' ');
        f = (s == std::string_view::npos) ? std::string_view() : f.substr(s);
        if (n < count) {
            if (int(f.size()) > width) {
                cut = true;
                f = f.substr(0, size_t(width));
            }
            fields[n] = std::string(f);
            ++n;
        }
        if (comma == std::string_view::npos) break;
        if (n == count) {
            tooMany = true;
            break;
        }
        pos = comma + 1;
    }
    char flag = '0';
    if (tooMany) flag = cut ? '5' : '3';
    else if (n < count) flag = cut ? '4' : '2';
    else if (cut) flag = '1';
    if (flag != '0') logLine("PARSE1 failure " + std::string(1, flag) + ": " + trimRight(text));
    return flag;
}

void labelReadError(std::string_view routine, std::string_view file, int status) {
    std::string f = trim(file).substr(0, 20);
    std::string report = f + " " + fmtA(routine, 8);
    if (status != -1) {
        std::string s = std::to_string(std::abs(status));
        if (s.size() < 4) s = std::string(4 - s.size(), '0') + s;
        report += " " + (status < 0 ? "-" + s : s);
    }
    logLine(report);
}

std::string labelDegreeText(float value, int len, int kind, char& hemisphere) {
    const auto& ls = globals().output.labelState;
    double v = value;
    if (len < 0) {
        hemisphere = ' ';
    } else {
        int k = (kind == 2) ? 1 : 0;
        int pair = (len == 5) ? 0 : 1;  // latitude pair, longitude pair
        int idx = ls.degreeTextIndices[size_t(4 * k + 2 * pair + (v >= 0 ? 0 : 1))];
        hemisphere = ls.hemisphereLetters[size_t(std::clamp(idx, 1, 4) - 1)];
        v = std::fabs(v);
        if (len == 5 && v > 90.0) v = 90.0;
        if (len == 6 && v > 180.0) v = 180.0;
    }
    int width = (len == 5) ? 5 : 6;
    double n = std::round(v);
    if (std::fabs(v - n) < 0.01) return fmtI((long long)n, width);
    return fmtF(v, width, 2);
}

float labelLongitudeLimit(float longitude) {
    if (longitude >= 988.0f) return longitude;
    for (int pass = 0; pass < 2; ++pass) {
        if (longitude > 180.0f) longitude -= 360.0f;
        else if (longitude < -180.0f) longitude += 360.0f;
    }
    return longitude;
}

}  // namespace kest
