// Every field of every message of a GRIB file handed to ecCodes one whole
// message at a time, the file read a message at a time (its size costs no
// memory): the messages are framed here (message_framing.h), each field's
// message is decoded alone in the decoding process (decoding_process.h),
// and a damaged message is named in the log with its number and byte
// offset, what is wrong with it, and added to the damaged list; the
// messages after it are read on.
#pragma once
#include <eccodes.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grib2qav.h"
#include "decoding_process.h"
#include "message_framing.h"

namespace kest::grib2qav {

// `decoder` decodes each field apart, naming it in the log as "<file>
// MESSAGE m", and " FIELD f" where a message holds several fields; the
// lines it said are logged, and a field it took is handed to `take` with
// those words. A field ecCodes could not decode, or on which the decoding
// process ended, makes its message damaged. False when the file could not
// be read (opened, or read to its end): the log and `unreadable` give
// "<shown><file>: <the system's reason>", `shown` being its folder as the
// settings file writes it.
using TakeField = std::function<void(FieldOutcome&&, const std::string& where)>;
bool forEachMessage(const std::filesystem::path& file, const Log& log, DecodingProcess& decoder,
                    const TakeField& take, std::vector<std::string>* damaged,
                    std::vector<std::string>* unreadable = nullptr, const std::string& shown = "");

}  // namespace kest::grib2qav
