/*
 * Keeps the dialog's list as a compile-time table of string views and answers octant queries by
 * scanning it from the top. Only lines whose first three characters equal the code are considered,
 * and the first such line that holds a complete "(Octants=...)" group gives the answer. The codes
 * listed twice (PL2, MI4, OK4) give the same letters either way, since their first lines carry the
 * same group as their later ones. Nothing is cached: every query walks the whole table again.
 */
#include "maps/wafs_areas.h"

namespace kest::maps {
namespace {

// clang-format off
constexpr std::array<std::string_view, kWafsAreaLineCount> kLines = {
    "                           --- Global Coverage ---",
    "WFG - GLOBE Centered on Greenwich                      (Octants=OPMNKLIJ) ",
    "WFD - GLOBE Centered on the Date Line                  (Octants=MNOPIJKL) ",
    "WFW - GLOBE Centered on the Western Hemisphere         (Octants=NOPMJKLI) ",
    "WFE - GLOBE Centered on the Eastern Hemisphere         (Octants=PMNOLIJK) ",
    "                         --- Hemisphere Coverage ---",
    "WNG - NORTHERN HEMISPHERE Centered on Greenwich          (Octants=KLIJ) ",
    "WND - NORTHERN HEMISPHERE Centered on the Date Line      (Octants=IJKL) ",
    "WNW - NORTHERN HEMISPHERE Centered on Western Hemisphere (Octants=JKLI) ",
    "WNE - NORTHERN HEMISPHERE Centered on Eastern Hemisphere (Octants=LIJK) ",
    "WSG - SOUTHERN HEMISPHERE Centered on Greenwich          (Octants=OPMN) ",
    "WSD - SOUTHERN HEMISPHERE Centered on the Date Line      (Octants=MNOP) ",
    "WSW - SOUTHERN HEMISPHERE Centered on Western Hemisphere (Octants=NOPM) ",
    "WSE - SOUTHERN HEMISPHERE Centered on Eastern Hemisphere (Octants=PMNO) ",
    "                            --- Selected Areas ---",
    "PL2 - The Caribbean and the Americas                     (Octants=PL) ",
    "OK4 - The Pacific and the Americas                       (Octants=OPKL) ",
    "MI4 - Europe,Africa and Western Asia                     (Octants=MNIJ) ",
    "                  --***-- Northern Hemispheric Areas --***--",
    "WI1 - AREA between  30W to  60E and  0N to 90N           (Octants=I) ",
    "WI2 - AREA between  30W to 150E and  0N to 90N           (Octants=IJ) ",
    "WI3 - AREA between  30W to 120W and  0N to 90N           (Octants=IJK) ",
    "WI4 - AREA between  30W to  30W and  0N to 90N           (Octants=IJKL) ",
    "WJ1 - AREA between  60E to 150E and  0N to 90N           (Octants=J) ",
    "WJ2 - AREA between  60E to 120W and  0N to 90N           (Octants=JK) ",
    "WJ3 - AREA between  60E to  30W and  0N to 90N           (Octants=JKL) ",
    "WJ4 - AREA between  60E to  60E and  0N to 90N           (Octants=JKLI) ",
    "WK1 - AREA between 150E to 120W and  0N to 90N           (Octants=K) ",
    "WK2 - AREA between 150E to  30W and  0N to 90N           (Octants=KL) ",
    "WK3 - AREA between 150E to  60E and  0N to 90N           (Octants=KLI) ",
    "WK4 - AREA between 150E to 150E and  0N to 90N           (Octants=KLIJ) ",
    "WL1 - AREA between 120W to  30W and  0N to 90N           (Octants=L) ",
    "WL2 - AREA between 120W to  60E and  0N to 90N           (Octants=LI) ",
    "WL3 - AREA between 120W to 150E and  0N to 90N           (Octants=LIJ) ",
    "WL4 - AREA between 120W to 120W and  0N to 90N           (Octants=LIJK) ",
    "",
    "                  --***-- Southern Hemispheric Areas --***--",
    "WM1 - AREA between  30W to  60E and 90S to  0N           (Octants=M) ",
    "WM2 - AREA between  30W to 150E and 90S to  0N           (Octants=MN) ",
    "WM3 - AREA between  30W to 120W and 90S to  0N           (Octants=MNO) ",
    "WM4 - AREA between  30W to  30W and 90S to  0N           (Octants=MNOP) ",
    "WN1 - AREA between  60E to 150E and 90S to  0N           (Octants=N) ",
    "WN2 - AREA between  60E to 120W and 90S to  0N           (Octants=NO) ",
    "WN3 - AREA between  60E to  30W and 90S to  0N           (Octants=NOP) ",
    "WN4 - AREA between  60E to  60E and 90S to  0N           (Octants=NOPM) ",
    "WO1 - AREA between 150E to 120W and 90S to  0N           (Octants=O) ",
    "WO2 - AREA between 150E to  30W and 90S to  0N           (Octants=OP) ",
    "WO3 - AREA between 150E to  60E and 90S to  0N           (Octants=OPM) ",
    "WO4 - AREA between 150E to 150E and 90S to  0N           (Octants=OPMN) ",
    "WP1 - AREA between 120W to  30W and 90S to  0N           (Octants=P) ",
    "WP2 - AREA between 120W to  60E and 90S to  0N           (Octants=PM) ",
    "WP3 - AREA between 120W to 150E and 90S to  0N           (Octants=PMN) ",
    "WP4 - AREA between 120W to 120W and 90S to  0N           (Octants=PMNO) ",
    "",
    "                --***-- Rectangular Pole-to-Pole Areas --***--",
    "MI2 - AREA between  30W to  60E and 90S to 90N         (Octants=MI) ",
    "MI4 - AREA between  30W to 150E and 90S to 90N         (Octants=MNIJ) ",
    "MI6 - AREA between  30W to 120W and 90S to 90N         (Octants=MNOIJK) ",
    "MI8 - AREA between  30W to  30W and 90S to 90N         (Octants=MNOPIJKL) ",
    "NJ2 - AREA between  60E to 150E and 90S to 90N         (Octants=NJ) ",
    "NJ4 - AREA between  60E to 120W and 90S to 90N         (Octants=NOJK) ",
    "NJ6 - AREA between  60E to  30W and 90S to 90N         (Octants=NOPJKL) ",
    "NJ8 - AREA between  60E to  60E and 90S to 90N         (Octants=NOPMJKLI) ",
    "OK2 - AREA between 150E to 120W and 90S to 90N         (Octants=OK) ",
    "OK4 - AREA between 150E to  30W and 90S to 90N         (Octants=OPKL) ",
    "OK6 - AREA between 150E to  60E and 90S to 90N         (Octants=OPMKLI) ",
    "OK8 - AREA between 150E to 150E and 90S to 90N         (Octants=OPMNKLIJ) ",
    "PL2 - AREA between 120W to  30W and 90S to 90N         (Octants=PL) ",
    "PL4 - AREA between 120W to  60E and 90S to 90N         (Octants=PMLI) ",
    "PL6 - AREA between 120W to 150E and 90S to 90N         (Octants=PMNLIJ) ",
    "PL8 - AREA between 120W to 120W and 90S to 90N         (Octants=PMNOLIJK) ",
    "",
};
// clang-format on

}  // namespace

// The views point at string literals with static storage, so the returned table and its lines stay
// valid for the whole run.
const std::array<std::string_view, kWafsAreaLineCount>& wafsAreaList() { return kLines; }

// Matching compares the first three characters exactly and case-sensitively, so "wfg" finds
// nothing.
std::string wafsAreaOctants(std::string_view code) {
    // Only three-character codes are looked up. A blank code is refused at once because every
    // heading starts with three blanks, and it would otherwise be compared against heading lines.
    if (code.size() != 3 || code.substr(0, 3) == "   ") return {};
    constexpr std::string_view open = "(Octants=";
    for (std::string_view line : kLines) {
        // The empty lines are shorter than three characters and are skipped before the comparison.
        if (line.size() < 3 || line.substr(0, 3) != code) continue;
        const size_t start = line.find(open);
        // A matching line without the marker is passed over, and the scan goes on to later lines
        // instead of failing.
        if (start == std::string_view::npos) continue;
        const size_t first = start + open.size();
        const size_t close = line.find(')', first);
        // Likewise, a marker with no closing parenthesis after it does not count as a match.
        if (close == std::string_view::npos) continue;
        // The letters run from just after the marker up to the parenthesis: for "NJ6" the group
        // "(Octants=NOPJKL) " yields "NOPJKL", without the trailing blank.
        return std::string(line.substr(first, close - first));
    }
    // An unknown code and a malformed one both give the empty string, so callers cannot tell them
    // apart.
    return {};
}

}  // namespace kest::maps
