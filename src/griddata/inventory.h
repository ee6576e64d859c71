// Lookups in the field inventory of the open file: the lists of its forecast
// hours, levels and parameters, and the slot number of one field. They read
// the inventory pages that the directory reader wrote to "GRIDRCTY.DAT".
//
// Call SETFHRFL, then SETLVLFL, then SETPRMFL: the last one uses the hour and
// level indices the other two left in FieldInventory.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/word.h"

namespace kest {

// The first min(count, limit) entries of a list. Status 0: the whole list;
// limit: the list is longer and was cut; 9999: the list is empty.
int GDFHRS(std::vector<int16_t>& hours, int limit);
int GDLVLS(std::vector<Word>& levels, int limit);
int GDPRMS(std::vector<Word>& parameters, int limit);

// Finds the hour: status 0 and FieldInventory's hour index and current hour
// set; the hour count when it is not in the list; 9999 for an empty list.
int SETFHRFL(std::vector<int16_t>& hours, int16_t hour, int limit);
// Finds the level (and sets HybridLevelFlag): status 0, the level count, or 9999.
int SETLVLFL(std::vector<Word>& levels, Word level, int limit);
// Finds the parameter and reads the slot number of the field at the current
// hour and level into slot (the page of 64 slot numbers lands in page).
// Status 0: stored; minus the parameter count: not stored at this hour and
// level; the parameter count: no such parameter; 9999: empty list. slot is 0
// unless the status is 0.
int SETPRMFL(std::vector<Word>& parameters, Word parameter, std::array<uint16_t, 64>& page, int limit,
             int32_t& slot);

namespace griddata {
// The record of page `page` (0-based) of the slot-number matrix of hour
// index ih (cells (level - 1) * parameter count + parameter, 64 to a page).
int32_t slotMatrixRecord(int32_t ih, int32_t page);

// The forecast hours of every open grid file together, ascending, each
// once, and the number of open files; false when the hours of an open file
// cannot be read (its inventory was set aside to be read again).
bool openFilesHours(std::vector<int16_t>& hours, int& fileCount);

// Pages of each list: ceil(count / per page).
inline int32_t pagesOf(int32_t count, int32_t perPage) {
    return count > 0 ? (count + perPage - 1) / perPage : 0;
}
}  // namespace griddata

}  // namespace kest
