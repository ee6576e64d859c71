// The page file on disk: the open page with its gathered records, and the
// reading of a page's framed records (see page_recording.h for the layout).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/state.h"

namespace kest {

namespace output {
// Writes the gathered records out; false when the page is not open or the
// write failed.
bool writePending(OpenPageFile& p);
// Writes the rest and closes the page (nothing when it is not open).
void closePageFile(OpenPageFile& p);
// Adds one record of n bytes with its frame.
void appendRecord(OpenPageFile& p, const unsigned char* payload, uint32_t n);
// Cuts the page at the byte position and goes on writing there.
bool truncatePageFile(OpenPageFile& p, long position);

// The whole content of a page file; false when it cannot be read.
bool readPageBytes(const std::string& path, std::vector<unsigned char>& bytes);
// The record at position (its payload), moving position past it; false at
// the end of the page or at a record that is cut short or wrongly framed
// (position is then left where it was).
bool nextPageRecord(const std::vector<unsigned char>& bytes, size_t& position,
                    std::span<const unsigned char>& payload);
}  // namespace output

}  // namespace kest
