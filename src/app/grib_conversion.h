// The File menu's GRIB conversions: the converter of the kind asked for is
// started from BIN\ without waiting; the grid file it writes is opened later
// like any other.
//   kind 1 (WAFS): the "WAFS Area Selection Menu" (dialog 107) gives the
//     area; VOSTRANE32 is started with "OCTETS." + the area code;
//   kind 2 (regular NWS GRIB): NELMARIK32;
//   kind 3 (MOS GRIB): NUSKETTAVI32.
// Cancel, or "Ingest" with no area chosen, starts nothing; a heading or a
// blank line shows the list again. A converter that cannot be started is
// logged and shown.
#pragma once

namespace kest {

void INGESTGRIB(int kind);

}  // namespace kest
