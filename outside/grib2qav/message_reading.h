// Every field of every message of a GRIB file handed to ecCodes one whole
// message at a time: the messages are framed here (message_framing.h), a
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
// message holds several fields.
using EachField = std::function<void(codes_handle*, const SectionCodes&, const std::string&)>;
void forEachMessage(const std::filesystem::path& file, const Log& log, const EachField& each,
                    std::vector<std::string>* damaged);

}  // namespace kest::grib2qav
