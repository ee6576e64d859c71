#include "settings/initgrid.h"

#include <optional>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "settings/settings_file.h"

namespace kest {
namespace {

// A value outside the int16_t range counts as unreadable, like columns that hold no integer, and
// is not truncated.
std::optional<int16_t> readI16(std::string_view line, int first, int last) {
    const std::optional<long long> v = core::readI(line, first, last);
    if (!v || *v < -32768 || *v > 32767) return std::nullopt;
    return int16_t(*v);
}

// A code with no capital letter and no digit from 1 to 9 becomes " SFC"; lower-case letters and
// zeros do not count.
LevelCode levelCodeOrSurface(const std::string& code) {
    for (char ch : code)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '1' && ch <= '9')) return LevelCode(code);
    return LevelCode(" SFC");
}

}  // namespace

int settings::parseLevelListLine(std::string_view line, int16_t& count, std::vector<LevelCode>& codes) {
    const std::optional<int16_t> n = readI16(line, 1, 2);
    // The count in columns 1-2 must lie between 0 and kListRecordEntries. Entry i then sits in
    // columns 3+4i to 6+4i, so entry 2 is columns 11-14.
    if (!n || *n < 0 || *n > kListRecordEntries) return kInitialSpecBadLine;
    // Unlike the hour list, count and codes are overwritten as soon as the count is valid. Only
    // count entries are read.
    count = *n;
    codes.clear();
    for (int i = 0; i < count; ++i)
        codes.push_back(levelCodeOrSurface(core::columns(line, 3 + 4 * i, 6 + 4 * i)));
    return kInitialSpecRead;
}

int settings::parseHourListLine(std::string_view line, int16_t& count,
                                std::array<int16_t, kListRecordEntries>& hours, int16_t& increment) {
    const std::optional<int16_t> n = readI16(line, 1, 2);
    if (!n || *n < 0 || *n > kListRecordEntries) return kInitialSpecBadLine;
    std::array<int16_t, kListRecordEntries> h{};
    // Every entry is read whatever the count is, so each field must hold an integer, even past the
    // count.
    for (int i = 0; i < kListRecordEntries; ++i) {
        const std::optional<int16_t> v = readI16(line, 3 + 4 * i, 6 + 4 * i);
        if (!v) return kInitialSpecBadLine;
        h[size_t(i)] = *v;
    }
    // The increment sits in columns 79-80; zero or a negative value becomes 1.
    const std::optional<int16_t> inc = readI16(line, 79, 80);
    if (!inc) return kInitialSpecBadLine;
    // The outputs are assigned only after every field has been read, so a bad line leaves count,
    // hours and increment unchanged.
    count = *n;
    hours = h;
    increment = *inc < 1 ? int16_t(1) : *inc;
    return kInitialSpecRead;
}

int settings::readInitialDisplaySpec(InitialDisplaySpec& spec, std::string& problem) {
    problem.clear();
    std::vector<std::string> lines;
    if (!readSettingsTextLines(core::mapPath(kInitialSpecFileName), 3, lines)) {
        problem = "INITGRID.SPC: the file cannot be opened";
        return kInitialSpecCannotOpen;
    }
    // An empty file and a file that stops early both return kInitialSpecEnded, while unreadable
    // columns return kInitialSpecBadLine.
    if (lines.empty()) {
        problem = "INITGRID.SPC: the file is empty";
        return kInitialSpecEnded;
    }

    const std::string& l1 = lines[0];
    std::optional<int16_t> v[5];
    // The five integers occupy four-column fields from column 13 (13-16 up to 29-32). All five are
    // read before any is checked, so the message names the first field that fails.
    for (int k = 0; k < 5; ++k) v[k] = readI16(l1, 13 + 4 * k, 16 + 4 * k);
    for (int k = 0; k < 5; ++k) {
        if (!v[k]) {
            problem = "INITGRID.SPC line 1: columns " + std::to_string(13 + 4 * k) + "-" +
                      std::to_string(16 + 4 * k) + " hold no integer";
            return kInitialSpecBadLine;
        }
    }
    spec.CurrentLevelCode = LevelCode(core::columns(l1, 1, 4));
    spec.LayerBottom = LevelCode(core::columns(l1, 5, 8));
    spec.LayerTop = LevelCode(core::columns(l1, 9, 12));
    spec.ForecastHour = *v[0];
    spec.FirstHour = *v[1];
    spec.SecondHour = *v[2];
    spec.LevelMode = *v[3];
    spec.HourMode = *v[4];
    std::string log = "LVL,BTM,TOP,IFHR,HR1,HR2,LYR?,TIM?=" + spec.CurrentLevelCode.str() + " " +
                      spec.LayerBottom.str() + " " + spec.LayerTop.str() + " ";
    for (int k = 0; k < 5; ++k) log += core::fmtI(*v[k], 3);
    core::logLine(log);

    if (lines.size() < 2) {
        problem = "INITGRID.SPC: the file ends before the level list (line 2)";
        return kInitialSpecEnded;
    }
    if (parseLevelListLine(lines[1], spec.LevelCount, spec.LevelCodes) != kInitialSpecRead) {
        problem = "INITGRID.SPC line 2: the level count is no number from 0 to 19";
        return kInitialSpecBadLine;
    }
    log = "NPLVL,PLVL= " + core::fmtI(spec.LevelCount, 3);
    for (const LevelCode& c : spec.LevelCodes) log += " " + c.str();
    core::logLine(log);

    if (lines.size() < 3) {
        problem = "INITGRID.SPC: the file ends before the hour list (line 3)";
        return kInitialSpecEnded;
    }
    if (parseHourListLine(lines[2], spec.HourCount, spec.Hours, spec.HourIncrement) != kInitialSpecRead) {
        problem = "INITGRID.SPC line 3: the hour count (0 to 19), an hour or the increment is no number";
        return kInitialSpecBadLine;
    }
    log = "NTIM,TINC,TIM=" + core::fmtI(spec.HourCount, 3) + core::fmtI(spec.HourIncrement, 3);
    // Only the first HourCount hours are logged, though every entry was parsed.
    for (int i = 0; i < spec.HourCount; ++i) log += core::fmtI(spec.Hours[size_t(i)], 4);
    core::logLine(log);
    return kInitialSpecRead;
}

}  // namespace kest
