// Every field of every message of a GRIB file handed to ecCodes one whole
// message at a time, the file read a message at a time (its size costs no
// memory): the messages are framed here (message_framing.h), a
// copy of each field's message is decoded alone, and a damaged message is
// named in the log with its number and byte offset, what is wrong with it,
// and added to the damaged list; the messages after it are read on.
#pragma once
#include <eccodes.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grib2qav.h"
#include "message_framing.h"

namespace kest::grib2qav {

// `each` is given the decoded field, the codes of its own sections and the
// words that name it in the log: "<file> MESSAGE m", and " FIELD f" where a
// message holds several fields. It returns what ecCodes could not decode
// of the field, empty when it decoded: such a field's message is damaged.
// False when the file could not be read (opened, or read to its end): the
// log and `unreadable` give "<file>: <the system's reason>".
using EachField = std::function<std::string(codes_handle*, const SectionCodes&, const std::string&)>;
bool forEachMessage(const std::filesystem::path& file, const Log& log, const EachField& each,
                    std::vector<std::string>* damaged, std::vector<std::string>* unreadable = nullptr);

}  // namespace kest::grib2qav
