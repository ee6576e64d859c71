// "Convert Observation Data" (dialog 121): the day and hours of the
// observations to convert, proposed from the clock shifted by the hour
// offset of "FTPCMD.DAT"; the grid (an NWS grid number or WAFS octant
// letters); an editor over the observation file of the open grid file; and
// the converter BIN\BRELLOK, started without waiting with one argument per
// part: "D" + day, "S" + surface hour, "U" + upper-air hour (two digits
// each), "N" + grid number (three digits) or "W" + octant letters, "R" to
// reanalyse edited observations.
#pragma once
#include <string>
#include <vector>

#include "platform/waits.h"

namespace kest {

void INGESTOBS();

namespace app {

// The proposed day and hours: the clock's hour plus the offset, carried
// into the next day (day 1 after the month's last) or back into the
// previous one (across the month and the year); upper-air hour 12 from
// noon, else 0.
struct ObservationProposal {
    int day = 1, surfaceHour = 0, upperAirHour = 0;
};
ObservationProposal proposeObservationTime(const platform::ClockTime& now, int hourOffset);

// Days of a month of a year, leap years counted.
int daysInMonth(int year, int month);

// The hour offset of "FTPCMD.DAT" (its second number; 0 when missing or not
// a number). A missing file is made empty.
int readHourOffset();

// What the dialog was given on "OK".
struct ObservationRequest {
    int day = 1;
    bool surface = false;
    int surfaceHour = 0;
    bool upperAir = false;
    int upperAirHour = 0;
    bool nwsGrid = false, wafsGrid = false;
    int gridNumber = 0;
    std::string octants;  // as typed
    bool reanalyse = false;
};
// BRELLOK's arguments, or the message that refuses the request ("CHOOSE AN
// NWS GRID OR WAFS OCTANTS"; octant letters other than I to P, each once).
struct ObservationArguments {
    std::vector<std::string> args;
    std::string refusal;  // empty when args hold
};
ObservationArguments observationArguments(const ObservationRequest& request);

}  // namespace app
}  // namespace kest
