#include "settings/settings_loader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/settings_file.h"
#include "settings/state.h"

namespace kest {
namespace {

constexpr int kMapFileNameWidth = 80;
constexpr int kDirectoryWidth = 55;

bool tracing() { return (core::traceFlag() & 1) != 0; }

// Reads the key colour count from line 1 and the colours from the lines
// after it. Entries the file does not reach keep their values. The table has
// room for 50 entries: a larger count reads 50 and is stored as 50, so that
// the fill display never steps past the table.
bool readContourFillDefaults(ContourColourSettings& c) {
    constexpr int kEntries = ContourColourSettings::kKeyColours;
    std::vector<std::string> lines;
    if (!settings::readSettingsTextLines(core::mapPath(kContourFillDefaultsFileName), 1 + kEntries, lines))
        return false;
    if (lines.empty()) return true;  // an empty file changes nothing
    const int32_t count = settings::settingsInteger(settings::settingsFirstWord(lines[0]));
    c.KeyColourCount = std::min<int32_t>(count, kEntries);
    for (int i = 1; i <= c.KeyColourCount && i < int(lines.size()); ++i) {
        const std::vector<std::string> words = settings::settingsNumberWords(lines[size_t(i)]);
        auto word = [&](size_t k) {
            return k < words.size() ? std::string_view(words[k]) : std::string_view();
        };
        RgbColour& e = c.KeyColourTable[size_t(i - 1)];
        e.red = settings::settingsInteger(word(0));
        e.green = settings::settingsInteger(word(1));
        e.blue = settings::settingsInteger(word(2));
    }
    return true;
}

void failure(const char* text) {
    platform::messageBox(platform::MessageKind::Error, "Error", text);
    core::logLine(text);
}

// The values derived from the loaded lines, in this order: feet switch, map
// file and its flags, processed-data directory fix-up, grid data directory,
// longitude sign.
void deriveSettingsValues(SettingsStore& s) {
    s.FeetUnitsFlag = s.HeightScale == "FEET    ";

    // The map file keeps its own folder (its first five characters, "DATA\"
    // unless changed) and takes the base name of line 9.
    auto& sel = s.mapFileSelection;
    const std::string folder = core::fmtA(sel.MapFileName, 5);
    sel.MapFileName =
        core::fmtA(core::upper(folder + core::trimRight(s.MapBaseName) + ".MAP"), kMapFileNameWidth);
    sel.MapName = s.MapBaseName;
    if (core::trimRight(sel.MapFileName) == "DATA\\OTHER.MAP")
        s.mapSourceFlags.HighResolutionMapFlag = true;
    else
        s.mapSourceFlags.WorldMapFlag = true;

    // The processed-data directory always ends in "\" so that file names can
    // be appended to it. A directory that fills all 55 characters gets its
    // "\" as a 56th character rather than losing its last one.
    std::string dir = core::trimRight(s.ProcessedDataDirectory);
    if (dir.size() < 2) dir = "C:";
    if (dir.back() != '\\') dir.push_back('\\');
    s.ProcessedDataDirectory = dir.size() > size_t(kDirectoryWidth) ? dir : core::fmtA(dir, kDirectoryWidth);
    s.GridDataDirectory = s.ProcessedDataDirectory;

    if (s.LongitudePolarity == 1)
        s.LongitudeSignFlag = true;
    else if (s.LongitudePolarity == 0)
        s.LongitudeSignFlag = false;
}

}  // namespace

int PROPERTIESLOAD() {
    if (tracing()) core::logLine("PROPERTIESLOAD Start");
    int status = kSettingsLoaded;
    SettingsStore& store = settingsState().settingsStore;
    store.mapSourceFlags.WorldMapFlag = false;
    store.mapSourceFlags.HighResolutionMapFlag = false;

    std::vector<std::string> lines;
    if (!settings::readSettingsTextLines(core::mapPath(kSettingsFileName), kSettingsLines, lines)) {
        failure("Unable to open KESTCFG.DAT file");
        status = kSettingsFileMissing;
    } else {
        // A file shorter than 97 lines: the lines it lacks keep their values.
        for (int n = 1; n <= int(lines.size()); ++n) {
            if (!settings::readSettingsLine(store, n, lines[size_t(n - 1)], SettingsReader::Loader)) {
                const std::string text = " LINE " + std::to_string(n) +
                                         " OF KESTCFG.DAT REFUSED: A CONTROL CHARACTER IN ITS SETTING";
                core::logLine(text);
                WTQAVLN(0, text);
            }
        }
        if (!readContourFillDefaults(settingsState().contourColourSettings)) {
            failure("Unable to open KESTCONTFILLDEF.DAT file");
            status = kContourFillFileMissing;
        } else {
            deriveSettingsValues(store);
        }
    }
    if (tracing()) core::logLine("PROPERTIESLOAD End");
    return status;
}

void CONTFILLDEFCOLOR() { readContourFillDefaults(settingsState().contourColourSettings); }

}  // namespace kest
