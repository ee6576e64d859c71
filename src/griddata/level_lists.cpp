// The display-state files "CURRLEV.DSP" and "CURRTIM.DSP", level and hour
// stepping, and the user level and hour lists.
#include "griddata/level_lists.h"

#include <algorithm>
#include <string>

#include "core/binio.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/inventory.h"
#include "griddata/inventory_cache.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "messages/message_file.h"

namespace kest {
namespace {

constexpr size_t kRecord = 4;

// The 4-byte records of a display-state file (a partial last record is not
// one); false when the file cannot be read.
bool readRecords(const char* name, std::vector<std::string>& records) {
    std::vector<uint8_t> bytes;
    records.clear();
    if (!core::readWholeFile(core::mapPath(name), bytes)) return false;
    // Trailing bytes short of a record are ignored, and at most 1000 records are taken: 10 bytes
    // give 2 records.
    const size_t n = std::min(bytes.size() / kRecord, size_t(kDisplayListLimit));
    for (size_t k = 0; k < n; ++k)
        records.emplace_back(reinterpret_cast<const char*>(bytes.data()) + k * kRecord, kRecord);
    return true;
}

// Only digits 1-9 count, so a code of blanks or "0000" has none and becomes " SFC" in RDPLTM.
bool isLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '1' && c <= '9'); }

}  // namespace

const std::array<Word, 40>& griddata::presetPressureLevels() {
    // Built once on the first call: 1050 - 25k for k = 0..39, right-justified in 4 characters,
    // from "1050" down to "  75".
    static const std::array<Word, 40> levels = [] {
        std::array<Word, 40> a;
        for (int k = 0; k < 40; ++k) a[size_t(k)] = Word(core::fmtI(1050 - 25 * k, 4));
        return a;
    }();
    return levels;
}

void GETLVTM(std::vector<int16_t>& hours, std::vector<Word>& levels, int limit, bool& done) {
    // Both outputs are cleared and done set before any early return, so a failure leaves the
    // levels empty.
    hours.clear();
    levels.clear();
    done = true;
    GDFHRS(hours, limit);
    std::vector<int16_t> work;
    // When SETFHRFL reports a nonzero status, the hours are kept and no levels are returned.
    if (SETFHRFL(work, griddataState().fieldSelection.ForecastHour, limit) != 0) return;

    const auto& inv = griddataState().fieldInventory;
    std::vector<Word> list;
    GDLVLS(list, limit);
    const int32_t np = inv.parameterCount, ih = inv.hourIndex;
    std::array<uint8_t, kPageLength> page{};
    int32_t pageRead = -1;
    // This uses the same cell numbering as the listing, 64 slots per page. The first nonzero slot
    // at a level adds that level once and moves on to the next level, and the scan stops once
    // limit levels are found.
    for (size_t il = 1; il <= list.size() && int(levels.size()) < limit; ++il) {
        for (int32_t ip = 1; ip <= np; ++ip) {
            const int64_t c = int64_t(il - 1) * np + ip;
            const int32_t g = int32_t((c - 1) / 64);
            if (g != pageRead) {
                if (!griddata::readPage(griddata::slotMatrixRecord(ih, g), page)) {
                    core::logLine("GETLVTM: ERROR READING GRIDRCTY.DAT RECORD " +
                                  std::to_string(griddata::slotMatrixRecord(ih, g)));
                    // A failed page read logs the record and returns the levels found so far.
                    return;
                }
                pageRead = g;
            }
            const size_t e = size_t(c - 64 * int64_t(g) - 1);
            if ((page[2 * e] | (page[2 * e + 1] << 8)) != 0) {
                levels.push_back(list[il - 1]);
                break;
            }
        }
    }
}

void SAVLVTM(char& result) {
    result = '0';
    std::vector<int16_t> work;
    // The status is not checked here; GETLVTM calls SETFHRFL again and acts on it.
    SETFHRFL(work, griddataState().fieldSelection.ForecastHour, kDisplayListLimit);
    std::vector<int16_t> hours;
    std::vector<Word> levels;
    bool done = false;
    GETLVTM(hours, levels, kDisplayListLimit, done);

    // Two blanks read as a 16-bit hour are no hour.
    if (!hours.empty() && hours.back() == 8224) hours.pop_back();
    std::string times, codes;
    for (int16_t h : hours) times += core::fmtI(h, 3) + " ";
    for (Word l : levels) codes += l.str();
    if (times.empty()) times = "????";
    if (codes.empty()) codes = "????";
    // The file that could not be written is named with the system's reason.
    std::string failed;
    // CURRTIM.DSP is written first, and the loop stops at the first failure, so CURRLEV.DSP is not
    // written after a CURRTIM.DSP failure.
    for (const auto& [name, content] : {std::pair<const char*, const std::string&>{"CURRTIM.DSP", times},
                                        std::pair<const char*, const std::string&>{"CURRLEV.DSP", codes}}) {
        const core::WriteOutcome o =
            core::writeWhole(core::mapPathExact(name), content, core::Existing::Replace, core::Durability::Work);
        if (!o.ok) {
            // The leading ": " lets the text be added straight after the message's fixed prefix.
            failed = std::string(": ") + name + ": " + o.reason;
            break;
        }
    }
    if (!failed.empty()) {
        result = '1';
        const std::string text = "SAVLVTM READ/OPEN ERROR" + failed;
        core::logLine(text);
        WRTMSG(3, 0, 12, 1, 1, text, int(text.size()));
    }
}

bool griddata::readDisplayLevels(std::vector<Word>& levels) {
    std::vector<std::string> records;
    levels.clear();
    if (!readRecords("CURRLEV.DSP", records)) return false;
    // Each 4-byte record becomes one level code.
    for (const auto& r : records) levels.emplace_back(r);
    return true;
}

void SETLVL(char direction, int step, Word& level, int index, int sectionMode, int& status) {
    std::vector<Word>& list = griddataState().sectionLevelList.levels;
    const auto& choice = griddataState().sectionLevelChoice;
    auto firstOf = [](const std::vector<Word>& v) {
        // Keeps at most the first 1000 entries of a section list.
        return std::vector<Word>(v.begin(), v.begin() + long(std::min(v.size(), size_t(kDisplayListLimit))));
    };
    // The cross-section list wins over the time-section list, and both win over CURRLEV.DSP. The
    // list chosen replaces the shared sectionLevelList.
    if (choice.crossListInUse) {
        list = firstOf(choice.crossLevels);
    } else if (choice.timeListInUse) {
        list = firstOf(choice.timeLevels);
    } else {
        std::vector<std::string> records;
        if (!readRecords("CURRLEV.DSP", records)) {
            core::logLine(" ****ERROR OPENING CURRLEV.DSP");
            // Status 1 leaves the level unchanged.
            status = 1;
            return;
        }
        std::vector<LevelCode> codes(kLevelListSize), ordered(kLevelListSize);
        for (size_t k = 0; k < records.size(); ++k) codes[k] = Word(records[k]);
        int count = 0;
        ORDERLEVELSFC(codes, int(records.size()), ordered, count);
        // ORDERLEVELSFC reports how many codes it placed, and that count is clamped to the list
        // size.
        list.assign(ordered.begin(), ordered.begin() + std::clamp(count, 0, kLevelListSize));
    }

    // In a file with hybrid levels the levels step through the preset
    // pressure levels.
    const bool hybrid = griddataState().fieldInventory.HybridLevelFlag;
    const auto& preset = griddata::presetPressureLevels();
    // Positions are 1-based.
    auto entry = [&](int k) { return hybrid ? preset[size_t(k - 1)] : list[size_t(k - 1)]; };
    const int count = hybrid ? int(preset.size()) : int(list.size());
    // An empty list gives status 2 and leaves the level unchanged.
    if (count == 0) {
        status = 2;
        return;
    }
    int ii = index;
    // The last matching position wins. When the level is not found, ii is 0: '+' with step 1 lands
    // on entry 1, and '-' or no direction is clamped to 1 with status 2.
    if (sectionMode < 2) {
        ii = 0;
        for (int k = 1; k <= count; ++k)
            if (entry(k) == level) ii = k;
    }
    status = 0;
    if (direction == '+') ii += step;
    if (direction == '-') ii -= step;
    // With 5 entries, position 4 and step 3 give 7, which is clamped to 5 with status 2.
    if (ii < 1 || ii > count) {
        status = 2;
        ii = std::clamp(ii, 1, count);
    }

    const char first = level.at(0);
    if (first == 'H' || first == 'I' || first == 'S' || first == 'Y') {
        // Height, isentropic, sigma and hybrid levels move by 5 in their
        // number, whatever the step; the number stays within 0 to 999.
        const std::string code = level.str();
        // Columns 2-4 hold the number. "H050" with '+' becomes "H055"; "S998" with '+' gives 1003,
        // which is clamped to "S999" with status 2. If the number cannot be read, the level stays
        // as it was.
        auto number = core::readI(code, 2, 4);
        if (number) {
            long long v = *number + (direction == '+' ? 5 : direction == '-' ? -5 : 0);
            if (v < 0 || v > 999) {
                v = std::clamp<long long>(v, 0, 999);
                status = 2;
            }
            // The number is right-justified in 3 characters, and its blanks are turned into zeros:
            // 55 becomes "055".
            std::string digits = core::fmtI(v, 3);
            if (digits[0] == ' ') digits[0] = '0';
            if (digits[1] == ' ') digits[1] = '0';
            level = Word(std::string(1, first) + digits);
        }
    } else {
        level = entry(ii);
    }
    core::logLine("setlvl: II 2 = " + std::to_string(ii));
    core::logLine("setlvl: CGLXXX = " + level.str());
}

void SETFHR(char direction, int step, int16_t& hour, int /*passIndex*/, int /*sectionMode*/, int& status) {
    std::vector<std::string> records;
    // Status stays 1 unless the list is read and the hour is found in it.
    status = 1;
    if (!readRecords("CURRTIM.DSP", records)) return;
    std::vector<int16_t> hours;
    for (const std::string& r : records) {
        auto v = core::readI(r, 1, 4);
        if (!v || *v < -32768 || *v > 32767) {
            core::logLine(" ****ERROR READING PARMETERS FROM LVTM");
            return;
        }
        hours.push_back(int16_t(*v));
    }
    // The parsed list is stored even when the hour is then not found.
    griddataState().forecastHourList.hours = hours;

    int pos = 0;
    // The last matching position wins; 0 means the hour is not in the list.
    for (size_t k = 0; k < hours.size(); ++k)
        if (hours[k] == hour) pos = int(k + 1);
    if (pos == 0) return;
    status = 0;
    if (direction == '+') pos += step;
    if (direction == '-') pos -= step;
    const int count = int(hours.size());
    if (pos < 1 || pos > count) {
        status = 2;
        pos = std::clamp(pos, 1, count);
    }
    hour = hours[size_t(pos - 1)];
}

void RDPLTM(int mode, LineFile& file, int& levelCount, std::vector<Word>& levels, int& hourCount,
            std::vector<int16_t>& hours, int& increment, int& status) {
    std::string line;
    if (mode != 2) {
        // The list is blanked to 1000 codes of four blanks before the line is read, even if the
        // read then fails.
        levels.assign(kDisplayListLimit, Word("    "));
        status = file.read(line);
        if (status != kIoOk) return;
        auto n = core::readI(line, 1, 2);
        if (!n || *n < 0 || *n > 19) {
            status = kIoFailed;
            return;
        }
        levelCount = int(*n);
        std::string text = "NPLVL,PLVL= " + std::to_string(levelCount);
        for (int k = 0; k < levelCount; ++k) {
            // Code k takes columns 3 + 4k to 6 + 4k: columns 3-6 for the first code and 75-78 for
            // the nineteenth.
            std::string code = core::columns(line, 3 + 4 * k, 6 + 4 * k);
            if (std::none_of(code.begin(), code.end(), isLetterOrDigit)) code = " SFC";
            levels[size_t(k)] = Word(code);
            text += " " + code;
        }
        core::logLine(text);
    }
    if (mode != 1) {
        status = file.read(line);
        if (status != kIoOk) return;
        auto n = core::readI(line, 1, 2);
        auto inc = core::readI(line, 79, 80);
        // The hour line must give a count from 0 to 19 and a readable increment.
        if (!n || *n < 0 || *n > 19 || !inc) {
            status = kIoFailed;
            return;
        }
        std::vector<int16_t> fields;
        // All 19 hour fields must read as 16-bit numbers, even when the count is smaller.
        for (int k = 0; k < 19; ++k) {
            auto h = core::readI(line, 3 + 4 * k, 6 + 4 * k);
            if (!h || *h < -32768 || *h > 32767) {
                status = kIoFailed;
                return;
            }
            fields.push_back(int16_t(*h));
        }
        hourCount = int(*n);
        hours.assign(fields.begin(), fields.begin() + hourCount);
        // An increment of 1 or less, 0 or negative included, becomes 1.
        increment = *inc > 1 ? int(*inc) : 1;
        std::string text = "NTIM,TINC,TIM=" + std::to_string(hourCount) + " " + std::to_string(increment);
        for (int16_t h : hours) text += " " + std::to_string(h);
        core::logLine(text);
    }
    status = kIoOk;
}

}  // namespace kest
