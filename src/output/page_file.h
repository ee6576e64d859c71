// The page file on disk: the open page with its records, and the reading of
// a page's framed records (see page_recording.h for the layout).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "output/state.h"

namespace kest {

namespace output {
// Forgets the open page (nothing is written: see page_recording.h for when
// a page is put in place).
void closePageFile(OpenPageFile& p);
// Adds one record of n bytes with its frame at the end of the page.
void appendRecord(OpenPageFile& p, const unsigned char* payload, uint32_t n);
// Cuts the page at the byte position; records go on there.
bool truncatePageFile(OpenPageFile& p, long position);
// Puts a page's content in place as its file, whole or not at all.
core::WriteOutcome putPageFile(const std::string& path, const std::vector<unsigned char>& content);

// The whole content of a page file; false when it cannot be read.
bool readPageBytes(const std::string& path, std::vector<unsigned char>& bytes);
// The same, with the system's error number when it cannot be read (0 when
// it was read).
int readPageFile(const std::string& path, std::vector<unsigned char>& bytes);
// The record at position (its payload), moving position past it; false at
// the end of the page or at a record that is cut short or wrongly framed
// (position is then left where it was).
bool nextPageRecord(const std::vector<unsigned char>& bytes, size_t& position,
                    std::span<const unsigned char>& payload);
}  // namespace output

}  // namespace kest
