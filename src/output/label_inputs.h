// What the label lines and date texts read from, and write to, the storage
// areas and services of other folders. Every access goes through one of these
// small functions, each reading the value where its owner keeps it: the grid
// file, the field selection, the sections' display state, the drawn grid,
// the window's text geometry.
#pragma once
#include <string>
#include <string_view>

#include "core/word.h"
#include "output/state.h"

namespace kest {

struct RunTime {
    int year = 0, month = 0, day = 0, hour = 0;
};

namespace output {
// Grid file: run time, current file number, model identifier, and the
// 45-character name of file number n of the open-file table: the name
// after its folder, for a file opened by its path.
RunTime labelRunTime();
int labelCurrentFileNumber();
Word labelModelId();
std::string labelGridFileName(int fileNumber);
}  // namespace output

// Field selection.
struct LabelFieldSelection {
    int forecastHour = 0;
    int hourPair[2] = {0, 0};
    Word currentLevel;
    Word layerLevels[2];
};
namespace output {
LabelFieldSelection labelFieldSelection();
}  // namespace output

// Section modes (1 when no such section is being built) and the station
// identifiers of the section's end points or point (blank when given by
// latitude and longitude).
struct LabelSectionState {
    int crossSectionMode = 1;
    int timeSectionMode = 1;
    Word station1, station2;
};
LabelSectionState labelSectionState();

// Statistics of the grid last contoured or plotted.
struct LabelGridStatistics {
    float minimum = 0, maximum = 0, mean = 0, stdDev = 0;
};
namespace output {
LabelGridStatistics labelGridStatistics();
}  // namespace output

// The statistics of the grid the plan display drew last. The plan display
// lies above this folder: it implements this, and app/bindings.cpp binds it.
class DrawnGridStatistics {
  public:
    virtual ~DrawnGridStatistics() = default;
    virtual LabelGridStatistics lastDrawn() = 0;
};
namespace output {
void bindDrawnGridStatistics(DrawnGridStatistics& statistics);

bool labelEnsembleProbabilityFlag();
// The status tag: on/off word and the 13-character version tag.
int labelStatusTagOn();
std::string labelStatusTag();
// 1 while a page is being recorded.
int labelPageRecordingSwitch();
// Number of text rows of the current window.
int labelTextRows();

// The field request record of the current command set.
int labelSetFirstWord();
int labelSetLastWord();
void setLabelSetLastWord(int index);
bool labelRequestLogged();
void setLabelRequestLogged(bool on);
bool labelLastGridUsed();
void setLabelLastGridUsed(bool on);
void setLabelCurrentRequest(const FieldRequest& r);

// Message N of "DATA\MESSAGES.FTN" (77 characters, blank-padded), read by
// the message file's reader; 999 closes the file.
std::string labelMessage(int n);

// Splits text at commas into count fields of at most width characters
// (blanks before a field skipped). Returns '0' when exactly count fields were
// read and none was cut, otherwise '1' (a field cut), '2'/'4' (too few),
// '3'/'5' (too many). The message folder's comma splitter does the work.
char labelSplitFields(std::string_view text, int count, int width, std::string* fields);

// Report of a failed file access: a log line naming the routine, the file and
// the I/O status, in the form of the message folder's read-error report.
void labelReadError(std::string_view routine, std::string_view file, int status);

// Degree text of a latitude (len 5) or longitude (len 6; negative len: signed
// text without letter) with its hemisphere letter, and the longitude brought
// into -180..180.
std::string labelDegreeText(float value, int len, int kind, char& hemisphere);
float labelLongitudeLimit(float longitude);
}  // namespace output

}  // namespace kest
