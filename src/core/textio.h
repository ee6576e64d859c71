// Fixed-column text in the style of the system's files: Iw, Fw.d and Ew.d
// number texts (asterisks when the number does not fit), fields taken from
// given columns, implied decimals, and whole text files read as lines or
// written safely (temporary file beside the target, then renamed).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_writer.h"

namespace kest {

namespace core {
// Iw: integer right-justified in w columns; w asterisks on overflow.
std::string fmtI(long long v, int w);
// Fw.d: fixed-point right-justified in w columns, d decimals.
std::string fmtF(double v, int w, int d);
// Ew.d: " 0.dddE+xx" style right-justified in w columns.
std::string fmtE(double v, int w, int d);
// Aw: text left-justified and blank-padded (or cut) to w columns.
std::string fmtA(std::string_view s, int w);

// Columns are 1-based and inclusive, as in the file descriptions. Columns
// beyond the end of the line read as blanks.
std::string columns(std::string_view line, int first, int last);
// Reads an integer from the columns; blanks are 0; nullopt for bad text.
std::optional<long long> readI(std::string_view line, int first, int last);
// Reads a real from the columns; without a decimal point the last
// impliedDecimals digits are decimals (Fw.d input rule).
std::optional<double> readF(std::string_view line, int first, int last, int impliedDecimals = 0);

std::string trim(std::string_view s);
std::string trimRight(std::string_view s);
std::string upper(std::string_view s);
// The text with every byte outside printable ASCII (a binary byte of a code,
// such as the grid number in a model name) shown as a blank; line ends stay.
std::string printableText(std::string_view s);

// Reads a text file into lines (no line ends; a trailing "\r" is removed).
bool readLines(const std::filesystem::path& p, std::vector<std::string>& lines);
// Writes text to a temporary file beside the target and renames it over the
// target, so that a failure never leaves half a file. A work file of the
// program's own (Durability::Work) is not synced to the disk.
bool writeFileAtomic(const std::filesystem::path& p, std::string_view content,
                     Durability durability = Durability::Kept);
bool writeLinesAtomic(const std::filesystem::path& p, const std::vector<std::string>& lines,
                      Durability durability = Durability::Kept);
}  // namespace core

}  // namespace kest
