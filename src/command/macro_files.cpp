#include "command/macro_files.h"

#include "core/textio.h"

namespace kest {

std::string CMDFNAM(Word word) { return "MACROS\\" + core::trim(word.str()) + ".CMD"; }

}  // namespace kest
