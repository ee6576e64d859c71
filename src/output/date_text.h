// Date and time texts of the open run: the valid time (run time plus a
// forecast hour) or the run time, with the unit, day and month words of the
// message file.
#pragma once
#include <string>

namespace kest {

// The date text of mode 0 (valid time), 2 (run time) or any other mode (the
// date alone), `width` characters long, blank when no run time is known.
std::string FMTDAT(int mode, int hour, int width = 90);
// Run time plus hour (hour below 0 adds nothing), carried across days,
// months and years.
void GTPLTTIM(int hour, int& year, int& month, int& day, int& hh);
int IDAYMON(int year, int month);
// Day of the week, 1 Sunday .. 7 Saturday; 0 before 1901.
int DAYNAMID(int year, int month, int day);

}  // namespace kest
