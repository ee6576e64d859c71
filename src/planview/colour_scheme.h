// Contour colour schemes: the user's files USER\<name>.DAT that give the
// gradient line and fill modes their range and end colours, the pattern fill
// its style, and the colour fill its levels and key colours; and the key
// labels of the colour fill.
//
// Only the first 12 characters of a line count. A line beginning with "!"
// or a blank is a comment (in the level and colour lists of the colour-fill
// form a "!" line after at least one entry ends the list); "*" ends the file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/state.h"

namespace kest::planview {

// Sentinels of a scheme's range: the grid's own minimum and maximum.
constexpr double kGridMinimumSentinel = -9.8E29;
constexpr double kGridMaximumSentinel = 9.8E29;

// A value line: with an "E" or "e", the mantissa before it (at most 8
// characters) times ten to the integer after it (at most 5); otherwise the
// 12 characters as a real. exponent is set to the exponent read (0 without).
double schemeValue(std::string_view line, int& exponent, bool& hasExponent);
// An integer line: the first blank-delimited token, at most 3 characters of it.
int schemeInteger(std::string_view line);
// A colour line: three such integers.
RgbColour schemeColour(std::string_view line);

// Reads USER\<name>.DAT into lines; when it cannot be opened, the log line
// "ERROR - CONTOUR CONFIGURATION FILE " + name field + " NOT FOUND" and the
// message box "ERROR - CONTOUR CONFIGURATION FILE NOT FOUND" titled "Error".
bool readSchemeFile(const std::string& name, std::vector<std::string>& lines);

struct GradientScheme {
    double lower = kGridMinimumSentinel, upper = kGridMaximumSentinel;
    RgbColour start, end;
};
void readGradientScheme(const std::vector<std::string>& lines, GradientScheme& scheme);

// The pattern form: two values (not used) and the fill style.
void readPatternScheme(const std::vector<std::string>& lines, int& style);

// The colour-fill form. usable is false for a file that ends before its
// fill mode, a fill mode other than 1, 2 or 3, or fill mode 3 without key
// colours; fault then says why. Levels beyond 100 and key colours beyond 50
// are cut (with a log line).
struct ColourFillScheme {
    bool usable = false;
    std::string fault;
    int fillMode = 0;
    int keyCount = 0;
    std::vector<double> levels;
    std::vector<RgbColour> colours;
    int lastExponent = 0;  // magnitude of the exponent of the last level written with one
};
ColourFillScheme readColourFillScheme(const std::vector<std::string>& lines);

// A key label: F9.2, or with one digit before the point and two after in
// exponent form when the last exponent of the levels is above 1, or 1 with
// a value at or below -10000 or at or above 100000 (and when F9.2 cannot
// hold the value); blanks trimmed.
std::string keyLabel(double value, int lastExponent);

}  // namespace kest::planview
