// No-op stand-ins for routines of other parts of the program (see
// plan_area_hooks.h), and the reader of typed plan-area answers.
#include "maps/plan_area_hooks.h"

#include <sstream>
#include <vector>

#include "core/textio.h"
#include "maps/degree_text.h"
#include "maps/state.h"

namespace kest {

// Upper-cases the text and splits it at white space; a hemisphere letter anywhere makes every
// token a degree text, otherwise exactly n plain numbers of at most 7 characters each are read.
// values can be partly written when false is returned.
bool planAreaReadNumbers(const std::string& textIn, int n, float* values) {
    if (n < 1) return false;
    const auto& letters = mapsState().hemisphereLetters;
    std::string text = upper(textIn);
    std::vector<std::string> tokens;
    {
        std::istringstream in(text);
        std::string t;
        while (in >> t) tokens.push_back(t);
    }
    // No tokens, or more than n, fail at once; fewer than n pass on to the counts checked per
    // mode.
    if (tokens.empty() || int(tokens.size()) > n) return false;
    const bool degreeMode =
        text.find_first_of(std::string(letters.begin(), letters.end())) != std::string::npos;
    if (!degreeMode) {
        if (int(tokens.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (tokens[size_t(i)].size() > 7) return false;
            auto v = readF(tokens[size_t(i)], 1, int(tokens[size_t(i)].size()));
            if (!v) return false;
            values[i] = float(*v);
        }
        return true;
    }
    int lats = 0, lons = 0, plains = 0;
    for (const std::string& t : tokens) {
        char last = t.back();
        // letters[0] and letters[1] end a latitude, letters[2] and letters[3] a longitude.
        bool isLat = last == letters[0] || last == letters[1];
        bool isLon = last == letters[2] || last == letters[3];
        if (isLat || isLon) {
            std::string num = t.substr(0, t.size() - 1);
            const size_t width = isLat ? 5 : 6;
            if (num.empty() || num.size() > width) return false;
            int& count = isLat ? lats : lons;
            // Only n = 4 takes a second latitude and longitude, so values fill as latitude,
            // longitude, latitude, longitude.
            if (count >= (n == 4 ? 2 : 1)) return false;
            float v = 0.0f;
            char err = 'x';
            // The number is right-aligned in a field of 5 (latitude) or 6 (longitude) characters,
            // so "45" becomes "   45".
            DEG2RL(int16_t(width), std::string(width - num.size(), ' ') + num, last, 1, v, err);
            if (err != '0') return false;
            values[(isLat ? 0 : 1) + 2 * count] = v;
            ++count;
        } else if ((last >= '0' && last <= '9') || last == '.') {
            // A token ending in a digit or point is taken only for n = 3, only once, as the
            // distance in values[2].
            if (n != 3 || plains >= 1 || t.size() > 6) return false;
            float v = 0.0f;
            char err = 'x';
            DEG2RL(-6, std::string(size_t(6 - t.size()), ' ') + t, ' ', 1, v, err);
            if (err != '0') return false;
            values[2] = v;
            ++plains;
        } else {
            return false;
        }
    }
    // The counts must match the form exactly, so a missing or doubled kind fails even when the
    // token count fits.
    if (n == 2) return lats == 1 && lons == 1 && plains == 0;
    if (n == 3) return lats == 1 && lons == 1 && plains == 1;
    if (n == 4) return lats == 2 && lons == 2 && plains == 0;
    return false;
}

}  // namespace kest
