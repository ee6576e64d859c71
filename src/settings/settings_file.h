// The settings file USER\KESTCFG.DAT: 97 lines addressed by number, one
// setting (or one red-green-blue triple) on each. This header gives the
// layout of every line, the rules by which a line's value is taken from its
// text, the form in which the file is written, and the reading and writing of
// the Properties dialog's working copy.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/state.h"

namespace kest {

inline constexpr int kSettingsLines = 97;
inline constexpr const char* kSettingsFileName = "USER\\KESTCFG.DAT";

enum class SettingsLineKind {
    Directory,  // the text from its first non-blank, cut to the width, trailing blanks dropped
    Word,       // the first word of the line, cut or padded to the width
    Columns,    // the first `width` characters as they stand
    Integer,    // one integer from the first 90 characters
    Rgb,        // three integers: red, green, blue
    Real,       // one real
};

struct SettingsLineLayout {
    SettingsLineKind kind;
    int width;       // text width of word and column lines (line 7: 55 as loaded)
    int writeWidth;  // columns the value takes when written (text or integer)
};

namespace settings {
// Layout of line n (1..97).
SettingsLineLayout settingsLineLayout(int n);
}  // namespace settings

// The field or fields behind line n: a text, one or three integers (red,
// green, blue), or a real.
struct SettingsLineField {
    std::string* text = nullptr;
    int32_t* value[3] = {nullptr, nullptr, nullptr};
    float* real = nullptr;
};
namespace settings {
SettingsLineField settingsLineField(SettingsFileValues& v, int n);

// The value taking rules, shared by every reader of the settings and list
// files.
//
// First word: leading blanks skipped; the word ends at a blank, comma or
// slash or at the end of the text; a value in apostrophes or quotation marks
// runs to the closing mark and may hold blanks, commas and slashes (a doubled
// mark inside stands for one). Empty when the text holds no word.
std::string settingsFirstWord(std::string_view text);
// The words of the first 90 characters, separated by one or more spaces.
std::vector<std::string> settingsNumberWords(std::string_view line);
// An optional sign and decimal digits within the 32-bit range; anything else
// (also a blank or empty text) gives 0.
int32_t settingsInteger(std::string_view word);
// A decimal number with an optional exponent (E or D); anything else gives 0.
float settingsReal(std::string_view word);

// A directory line's value: the text from its first non-blank character, cut
// to `width` characters, trailing blanks dropped; a directory may hold blanks.
// A value in apostrophes or quotation marks reads as a quoted first word.
std::string settingsDirectoryText(std::string_view line, int width);

// Reads at most maxLines lines of a text file (line ends "\n" or "\r\n").
// False when the file cannot be opened (missing, a directory, unreadable).
bool readSettingsTextLines(const std::filesystem::path& file, int maxLines, std::vector<std::string>& lines);
}  // namespace settings

// Which reader takes the line: the settings loader keeps 55 characters of
// line 7, the Properties dialog 90.
enum class SettingsReader { Loader, Dialog };

namespace settings {
// Takes the value of line n from its text into its field. Settings words hold
// printable text only: a word or column text that would take a control byte
// (NUL, tab, ...) is refused, the field takes what a blank line gives, and
// the answer is false.
bool readSettingsLine(SettingsFileValues& v, int n, std::string_view line, SettingsReader reader);
// The 90-character record of line n in the form the Properties dialog writes.
std::string formatSettingsLine(const SettingsFileValues& v, int n);

// Fills the working copy from the settings file, line by line; a line that
// is not reached keeps its value. Status: 0 read; 1 the file cannot be
// opened; 2 the file ends before line 97 (the lines before it are read).
// linesFound, when given, takes the number of lines read.
int readPropertiesWorkingCopy(PropertiesWorkingCopy& copy, int* linesFound = nullptr);
// Rewrites the whole settings file (97 records of 90 characters) from the
// working copy, through the one routine that writes files. Status 0
// written, 1 the file could not be written (the old file is left whole;
// `reason`, when given, takes the system's reason).
int writePropertiesWorkingCopy(const PropertiesWorkingCopy& copy, std::string* reason = nullptr);
}  // namespace settings

// USER\STREAMLN.DAT, the streamline display's own copy of lines 88-93: six
// lines, each value in its first four characters.
inline constexpr const char* kStreamlineFileName = "USER\\STREAMLN.DAT";
inline constexpr int kStreamlineFileWidth = 4;
namespace settings {
// A value in at most four characters, as the shipped file writes them: with
// the fewest decimals, at least one, that give the value back (1 as "1.0",
// 0.67 as "0.67", 0.125 as ".125"), else rounded to as many as fit (12.34
// as "12.3"); a whole number too wide for a decimal without one (250 as
// "250"). Empty when even the whole number does not fit (10000 and more,
// -1000 and less).
std::string formatStreamlineValue(float value);
// Rewrites USER\STREAMLN.DAT through the one routine that writes files.
// Status 0 written; 1 a value does not fit or the file could not be written
// (the old file is left whole; `reason`, when given, says why).
int writeStreamlineFile(const std::array<float, 6>& values, std::string* reason = nullptr);

// The observation directory as the grid-file opener and the front plotter
// read it: the first 50 characters of line 4, blank-padded. Status 0 read,
// 1 the file cannot be opened, 2 it has no line 4.
int readObservationDirectoryLine(std::string& directory50);
}  // namespace settings

}  // namespace kest
