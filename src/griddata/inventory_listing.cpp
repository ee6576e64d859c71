// The inventory listing of the open grid file.
#include "griddata/inventory_listing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/inventory.h"
#include "griddata/inventory_cache.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/message_file.h"
#include "messages/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/state.h"

namespace kest {
namespace griddata {
namespace {

// Width to which each listing line is padded in TEMP.DAT and in the dialog text.
constexpr int kLineLength = 72;
constexpr int kPairsPerLine = 8;
// Cap on the pairs collected for one hour; any pairs past it are not listed.
constexpr int kPairLimit = 1500;
// The dialog text stops before the line that would take it past this many characters.
constexpr size_t kDialogTextLimit = 65534;
// The program's version tag at the head of the listing.
constexpr const char* kVersionTag = "V:KSN-V30";

struct Pair {
    Word parameter, level;
};

// The (parameter, level) pairs stored at ForecastHour, levels outer and
// parameters inner, as the slot-number matrix of the hour holds them.
std::vector<Pair> pairsOfTheHour() {
    std::vector<Pair> pairs;
    std::vector<int16_t> hours;
    // A nonzero status from SETFHRFL ends the listing with no pairs.
    if (SETFHRFL(hours, griddataState().fieldSelection.ForecastHour, kDisplayListLimit) != 0) return pairs;
    std::vector<Word> levels, parameters;
    GDLVLS(levels, kDisplayListLimit);
    GDPRMS(parameters, kDisplayListLimit);
    const auto& inv = griddataState().fieldInventory;
    // ih picks the slot matrix of the current hour; the loops run over the listed parameters and
    // levels.
    const int32_t np = int32_t(parameters.size()), ih = inv.hourIndex;
    std::array<uint8_t, kPageLength> page{};
    // -1 forces a read for the first cell; after that, a page is read again only when the cell
    // moves to another 64-slot page.
    int32_t pageRead = -1;
    for (int32_t il = 1; il <= int32_t(levels.size()); ++il) {
        for (int32_t ip = 1; ip <= np; ++ip) {
            // The 1-based cell number is c = (il - 1) * parameterCount + ip, its page is g = (c -
            // 1) / 64, and its entry is e. For example, 30 parameters, level 3 and parameter 5
            // give c = 65, g = 1 and e = 0.
            const int64_t c = int64_t(il - 1) * inv.parameterCount + ip;
            const int32_t g = int32_t((c - 1) / 64);
            if (g != pageRead) {
                if (!readPage(slotMatrixRecord(ih, g), page)) {
                    core::logLine("MGRDLST: ERROR READING GRIDRCTY.DAT RECORD " +
                                  std::to_string(slotMatrixRecord(ih, g)));
                    // On a read failure the pairs found so far are returned.
                    return pairs;
                }
                pageRead = g;
            }
            const size_t e = size_t(c - 64 * int64_t(g) - 1);
            // A 16-bit little-endian slot number of 0 means no field is stored for that pair.
            if ((page[2 * e] | (page[2 * e + 1] << 8)) == 0) continue;
            if (int(pairs.size()) >= kPairLimit) return pairs;
            pairs.push_back({parameters[size_t(ip - 1)], levels[size_t(il - 1)]});
        }
    }
    return pairs;
}

// The model id without the grid number byte.
std::string modelText(Word id) { return core::printableText(id.str()); }

std::vector<std::string> heading() {
    const auto& g = griddataState();
    const auto& cf = g.currentGridFile;
    const auto& sd = mapsState().sectionAndDisplayState;
    const auto& fs = g.fieldSelection;
    const int n = cf.CurrentFileNumber;
    // Two digits with leading zeros: 7 becomes "07".
    auto two = [](int v) {
        std::string t = core::fmtI(v, 2);
        for (char& ch : t)
            if (ch == ' ') ch = '0';
        return t;
    };
    // Three heading lines: the file number, its letter and the name cut to 40 characters; the
    // model and run time; and the current level, layer and hour pair.
    return {
        " " + core::fmtA(kVersionTag, 13) + "--GRID FILE" + core::fmtI(n, 2) + " (FIL" +
            std::string(1, fileLetter(n)) + ") --> " + core::trimRight(cf.name.substr(0, 40)),
        " MODEL=" + modelText(cf.modelId) + " FROM " + core::fmtI(cf.runYear, 4) + "/" + two(cf.runMonth) +
            "/" + two(cf.runDay) + "/" + two(cf.runHour) +
            "    LISTING FOR FHR=" + core::fmtI(sd.PlanHourCopy, 3),
        " PARAMETERS SET TO:   LEVEL=" + sd.PlanLevelCopy.str() + "   LAYER=" + fs.LayerLevels[0].str() +
            "/" + fs.LayerLevels[1].str() + "   FHRS=" + core::fmtI(fs.HourPair[0], 3) + "/" +
            core::fmtI(fs.HourPair[1], 3),
    };
}

// The records of ForecastHour in "ENSPROB.DSP"; nullopt when it cannot be read.
std::optional<std::vector<std::string>> probabilityRecords() {
    std::vector<std::string> lines;
    // nullopt means only that the file could not be read; an hour that is not found gives an empty
    // list.
    if (!core::readLines(core::mapPath("ENSPROB.DSP"), lines)) return std::nullopt;
    const std::string hour = core::fmtI(griddataState().fieldSelection.ForecastHour, 4);
    std::vector<std::string> records;
    bool found = false;
    for (const auto& l : lines) {
        // Lines are kept from the first one whose columns 1-4 hold the hour, right-justified to 4
        // (12 gives "  12"), through to the end of the file.
        if (!found && core::columns(l, 1, 4) != hour) continue;
        found = true;
        records.push_back(l);
    }
    return records;
}

// One line for a pair of a probability file, from its record.
std::string probabilityLine(const Pair& p, const std::string* record) {
    // With no record, the pair's parameter and level are shown twice.
    if (!record) return " " + p.parameter.str() + p.level.str() + " " + p.parameter.str() + p.level.str();
    std::string level = core::columns(*record, 11, 14);
    if (level == "0000") level = " SFC";
    const std::string head = " " + core::columns(*record, 6, 9) + level;
    const double first = core::readF(*record, 18, 27).value_or(0.0);
    const double second = core::readF(*record, 28, 37).value_or(0.0);
    // Column 16 picks the kind: 1 shows the value in columns 28-37, 2 the value in 18-27, and 3
    // both (28-37 first). Any other value repeats the pair with the record's code.
    switch (core::readI(*record, 16, 16).value_or(0)) {
        case 1:
            return head + " - Prob event below lower limit " + core::fmtF(second, 10, 3);
        case 2:
            return head + " - Prob event above upper limit " + core::fmtF(first, 10, 3);
        case 3:
            return head + " - Prob event between lower/upper limits " + core::fmtF(second, 10, 3) +
                   core::fmtF(first, 10, 3);
        default:
            return " " + p.parameter.str() + p.level.str() + " " + core::columns(*record, 6, 9) + level;
    }
}

}  // namespace

// 3 gives '3' and 12 gives 'C'.
char fileLetter(int n) { return n < 10 ? char('0' + n) : char('A' + (n - 10)); }

std::vector<std::string> inventoryListingLines(int linesPerPage) {
    // At least one line per page, so a heading is never repeated with no lines between.
    linesPerPage = std::max(linesPerPage, 1);
    const auto head = heading();
    const auto pairs = pairsOfTheHour();
    std::vector<std::string> out(head);
    if (griddataState().flags.EnsembleProbabilityFlag) {
        // The probability form is used only when the flag is set and ENSPROB.DSP can be read;
        // otherwise the plain listing follows.
        if (const auto records = probabilityRecords()) {
            int onPage = 0;
            for (size_t k = 0; k < pairs.size(); ++k) {
                // Each pair takes its own line here, so a page holds linesPerPage * 8 lines. Pair
                // k takes record k by position.
                if (onPage == linesPerPage * kPairsPerLine) {
                    out.insert(out.end(), head.begin(), head.end());
                    onPage = 0;
                }
                out.push_back(probabilityLine(pairs[k], k < records->size() ? &(*records)[k] : nullptr));
                ++onPage;
            }
            return out;
        }
    }
    std::string line;
    int linesOnPage = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        // The heading is repeated only between lines. With linesPerPage 2 and 20 pairs: two lines
        // of 8, then the heading, then a line of 4.
        if (line.empty() && linesOnPage == linesPerPage) {
            out.insert(out.end(), head.begin(), head.end());
            linesOnPage = 0;
        }
        line += " " + pairs[k].parameter.str() + pairs[k].level.str();
        // A line is closed after every eighth pair and after the last one.
        if ((k + 1) % kPairsPerLine == 0 || k + 1 == pairs.size()) {
            out.push_back(line);
            line.clear();
            ++linesOnPage;
        }
    }
    return out;
}

}  // namespace griddata

int MGRDLST() {
    const auto temp = core::mapPathExact("TEMP.DAT");
    std::ofstream file(temp, std::ios::trunc);
    if (!file) {
        // The message text is "TEMP MGRDLST" followed by 999 right-justified in 4 columns.
        const std::string text = "TEMP MGRDLST " + core::fmtI(999, 4);
        WRTMSG(3, 2, 12, 1, 1, text, int(text.size()));
        platform::messageBox(platform::MessageKind::Error, "Grid File Contents",
                             "The listing work file TEMP.DAT cannot be written.");
        return 999;
    }
    // A page holds the rows of the window below the message rows, less the
    // heading and the prompt.
    const int rows = settingsState().graphicsParameters.rows - messagesState().messageArea.messageLineCounter;
    // With 40 window rows and 3 message lines, a page holds 25 lines of pairs; a result below 1 is
    // raised to 1.
    const auto lines = griddata::inventoryListingLines(rows - 12);
    for (const auto& l : lines) {
        // Lines shorter than 72 columns are padded; longer lines keep their full length.
        const std::string padded = core::fmtA(l, std::max(griddata::kLineLength, int(l.size())));
        file << padded << '\n';
        core::logLine(l);
    }
    file.close();

    // Read it back into the dialog's text.
    std::string& text = griddataState().GridFileContentsText;
    text.clear();
    std::vector<std::string> back;
    if (core::readLines(temp, back)) {
        for (const auto& l : back) {
            // Each line read back is formatted to 72 columns and ended with CR LF for the dialog.
            const std::string shown = core::fmtA(l, griddata::kLineLength) + "\r\n";
            if (text.size() + shown.size() > griddata::kDialogTextLimit) break;
            text += shown;
        }
    }
    // The work file is deleted whether or not it could be read back.
    platform::deleteFile(temp);

    char result = '0';
    // SAVLVTM rewrites CURRLEV.DSP and CURRTIM.DSP; its '1' becomes the return value 1.
    SAVLVTM(result);
    return result == '1' ? 1 : 0;
}

}  // namespace kest
