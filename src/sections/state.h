// Storage areas filled by the sections folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().sections.<area>.
#pragma once

#include <vector>

#include "core/word.h"

namespace kest {

// The level codes of the current cross or time section, in section order
// (at most 1000).
struct SectionLevelList {
    std::vector<Word> levels;
};

struct SectionsState {
    SectionLevelList sectionLevelList;
};

}  // namespace kest
