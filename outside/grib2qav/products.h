// What a message holds, and whether the grid file can hold it: the
// parameter, level and model by the codes the converters know
// (grib_tables.h), the product (a forecast at one time, or the statistic
// that the parameter is; not an ensemble member, probability or other
// statistic), a run at a whole hour, a forecast step of whole hours that
// the grid file's hours reach, an accumulation under the word of its period,
// and values that the grid file can keep (every point present, every value
// finite).
#pragma once
#include <eccodes.h>

#include <string>

#include "decoded.h"
#include "message_framing.h"

namespace kest::grib2qav {

// How the log names a field: ecCodes' short name, type of level and level,
// or, where ecCodes cannot name it, the codes of its own sections.
std::string describe(codes_handle* h, const SectionCodes& codes);

// The most points of a field the converters decode (a 0.05 degree global
// grid has 26 million): the work and memory of one message stay bounded
// whatever its grid section claims.
constexpr long kMostPoints = 1L << 25;

// What becomes of a field: taken, passed over, or not decodable by ecCodes
// (its message is then damaged).
enum class Verdict { Taken, PassedOver, Undecodable };

// Fills the run, parameter, level, hour and values of `d` from a message;
// otherwise `why` says why the field is passed over, or what ecCodes could
// not decode of it.
Verdict identify(codes_handle* h, const SectionCodes& codes, Decoded& d, std::string& why);

// Whether values fit the grid file: finite, below its missing-value code;
// otherwise why not.
bool valuesKept(const std::vector<float>& values, std::string& why);

}  // namespace kest::grib2qav
