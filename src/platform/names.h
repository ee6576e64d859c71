// Checks on names that come from typed words or from files before they are
// put into a path below a folder of the installation (macro names, map
// names, page names): such a name must stay inside its folder.
#pragma once
#include <string_view>

namespace kest::platform {

// True for a non-blank name without folder separators ("/", "\"), a drive
// colon, or a "." or ".." of its own: joined to a folder it names an entry
// of that folder.
bool isPlainName(std::string_view name);

}  // namespace kest::platform
