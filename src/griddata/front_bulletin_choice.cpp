// The opener's choice of the frontal-position bulletin of an observation
// grid file (named MMMDDYYSHH: month, day, year, "S" for surface data, hour).
#include "griddata/front_bulletin_choice.h"

#include <array>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/directory.h"
#include "griddata/line_file.h"
#include "griddata/state.h"
#include "platform/files.h"

namespace kest {

std::string griddata::observationDirectory(int16_t& status) {
    LineFile cfg;
    status = int16_t(cfg.open("USER\\KESTCFG.DAT"));
    if (status != kIoOk) return "";
    POSFIL("KESTCFG.DAT", cfg, 4, status);
    if (status != 0) return "";
    std::string line;
    if (cfg.read(line) != kIoOk) {
        status = kIoFailed;
        return "";
    }
    return core::trimRight(core::columns(line, 1, 50));
}

std::string griddata::frontBulletinFolder(const std::string& directory) {
    std::string d = core::trimRight(directory);
    // An empty directory falls back to the relative "OBS\". Example: "D:\WX" gives
    // "D:\WX\Surface\Front\", and "D:\WX\" gives the same, with no doubled separator.
    if (d.empty()) d = "OBS\\";
    if (d.back() != '\\' && d.back() != '/') d += '\\';
    return d + "Surface\\Front\\";
}

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Reads the two characters at 0-based index at; core::readI takes 1-based inclusive columns, hence
// the +1 and +2. Example: for "MAR0524S12", number(name, 3) reads "05" and gives 5. Unreadable
// digits give -1.
int number(const std::string& s, size_t at) {
    const std::optional<long long> v = core::readI(s, int(at) + 1, int(at) + 2);
    return v ? int(*v) : -1;
}

// Month, day and hour of the first line of the bulletin that begins with
// "VALID" (columns 7-8, 9-10, 11-12); false when there is none.
bool firstValidTime(const std::string& folder, const std::string& name, int& month, int& day, int& hour) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath(folder + name), lines)) return false;
    for (const std::string& l : lines) {
        // Only lines starting with "VALID" count, and the first such line decides, even when its
        // digits are unreadable (they come back as -1).
        if (l.compare(0, 5, "VALID") != 0) continue;
        month = number(l, 6);
        day = number(l, 8);
        hour = number(l, 10);
        return true;
    }
    return false;
}

}  // namespace

void griddata::findFrontBulletin(const std::string& fileName) {
    auto& G = griddataState();
    // The flag and the choice are cleared first, so a return before a match leaves no earlier
    // bulletin chosen.
    G.flags.FrontBulletinFlag = 0;
    G.frontBulletinChoice = FrontBulletinChoice{};
    std::string name = fileName;
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // Directory and drive are stripped first, then the name is formatted to ten characters, so the
    // fixed positions 0 to 9 read below can be taken.
    name = core::fmtA(name, 10);

    int month = G.currentGridFile.runMonth;
    // An unknown month abbreviation keeps the current run month, and the result is written back to
    // runMonth.
    for (size_t k = 0; k < kMonthNames.size(); ++k)
        if (core::upper(name.substr(0, 3)) == kMonthNames[k]) month = int(k) + 1;
    G.currentGridFile.runMonth = int16_t(month);
    const int day = number(name, 3);
    // A two-digit year: "24" gives 2024.
    const int year = number(name, 5) + 2000;
    if (name[7] != 'S') {
        core::logLine("grddrx2: OBS FILE HAS NO SURFACE DATA...");
        return;
    }
    int hour = number(name, 8);

    int16_t status = 0;
    // The status is not checked; a failed read gives an empty directory and so the default folder
    // under "OBS\".
    const std::string directory = observationDirectory(status);
    core::logLine("grddrx2: KESTCFG.DAT INDIR = " + directory);
    const std::string folder = frontBulletinFolder(directory);
    std::vector<std::string> bulletins;
    if (platform::directoryExists(core::mapPath(folder)))
        bulletins = platform::listDirectory(core::mapPath(folder), "*.*");
    // Only the first 100 entries of the folder are searched.
    if (bulletins.size() > 100) bulletins.resize(100);

    // The hour asked for, then up to three hours earlier on the same day.
    for (int tries = 0; tries < 4; ++tries, --hour) {
        // The choice records the time tried even when nothing matches. Example: for hour 12, the
        // hours tried are 12, 11, 10 and 9, and if all fail the choice keeps hour 9 with an empty
        // name and flag 0.
        G.frontBulletinChoice = {"", year, month, day, hour};
        for (const std::string& b : bulletins) {
            int m = 0, d = 0, h = 0;
            if (!firstValidTime(folder, b, m, d, h)) continue;
            // The year is not compared; only month, day and hour must agree.
            if (m == month && d == day && h == hour) {
                G.flags.FrontBulletinFlag = -1;
                G.frontBulletinChoice.name = b;
                core::logLine("grddrx2: FRONTAL BULLETIN " + b);
                return;
            }
        }
    }
}

}  // namespace kest
