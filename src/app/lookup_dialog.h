// Dialog 108 "Lookup Table": a named area, section path or point chosen from
// a table shipped in DATA ("DATA\AREA.DSP", "DATA\CROS.DSP",
// "DATA\TIME.DSP").
#pragma once
#include <string>
#include <vector>

namespace kest {

namespace app {
inline constexpr int kLookupDialog = 108;
inline constexpr int kLookupList = 1014;
inline constexpr int kLookupOk = 1;
inline constexpr int kLookupCancel = 2;
inline constexpr int kLookupNameLimit = 1000;

// One line of a table: its name and the texts of its fields in the columns
// of the table's kind (1 areas, 2 section paths, 3 points).
struct LookupEntry {
    std::string name;
    std::vector<std::string> fields;
};
// The entries of the table of kind `kind` before its end marker, at most
// kLookupNameLimit; false when the table cannot be read.
bool readLookupTable(int kind, std::vector<LookupEntry>& entries);
}  // namespace app

// Shows the names of table `kind` (1 to 3) and returns the number of the
// chosen line (1 the first), its fields in `entries` (72 characters each: 5
// for an area, 8 for a section path, 4 for a point); -999 when nothing was
// chosen, the dialog was cancelled, or the table is missing (reported in a
// message box; nothing is created in DATA).
int MENUDISPLAYLOOKTABLE(int kind, std::vector<std::string>& entries);

}  // namespace kest
