// The request log "KESTLBL.GRD": after its "--START" line, one line per
// field request of the logged pass of a command set, which the label lines
// read back. The field request writes it; the label commands restart it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

// One field request as the request log "KESTLBL.GRD" holds it: the hours and
// levels of the fetch (-999 / "-999" when a second one is absent) and the
// number of the grid file in the open-file table.
struct FieldRequest {
    int hour1 = -999;
    int hour2 = -999;
    Word level1{"-999"};
    Word level2{"-999"};
    int fileNumber = 0;
    friend bool operator==(const FieldRequest&, const FieldRequest&) = default;
};

namespace griddata {
// One log line: hours (I4), levels (A4) and file number (I4), blank-separated.
std::string fieldRequestLineText(const FieldRequest& r);
// Reads a log line back; false when its columns hold no request.
bool parseFieldRequestLine(std::string_view line, FieldRequest& r);
// Starts the log anew with its "--START" line; false when it cannot be written.
bool restartRequestLog();
// Appends one request; false when it cannot be written.
bool appendFieldRequestLine(const FieldRequest& r);
// The log's lines, the "--START" line first; false when it cannot be read.
bool readRequestLogLines(std::vector<std::string>& lines);
}  // namespace griddata

}  // namespace kest
