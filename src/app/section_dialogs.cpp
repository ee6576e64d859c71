/*
 * Runs the Cross Section and Time Section setup dialogs, each ending in a macro written to
 * MACROS\0000.CMD. At opening, a dialog takes its points and choices from the maps and sections
 * state, overridden by the saved definition that sections::readCrossDefinition or
 * readTimeDefinition returns. The Lookup, Station ID and Map Select buttons close the dialog, run
 * another picker and reopen it with the points that picker returned. OK reads the level and time
 * letters, falls back to the kinds held at opening, checks user list names and turns each
 * magnitude and letter into a signed value. It then stores the choices in sectionsState, writes
 * the macro and replaces the command line with "0000.".
 */
#include "app/section_dialogs.h"

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "app/internal.h"
#include "app/lookup_dialog.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/grid_to_plot.h"
#include "maps/map_select.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "observations/station_lookup.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"
#include "sections/section_files.h"
#include "sections/state.h"

namespace kest {
namespace app {
namespace {

using namespace platform;

// One point of a dialog: magnitudes and hemisphere letters.
struct PointFields {
    // Each magnitude is kept without sign; the letter carries the hemisphere.
    double latitude = 0.0, longitude = 0.0;
    char latitudeLetter = 'N', longitudeLetter = 'W';
};

// A real field with an upper bound: 90 for latitudes and 180 for longitudes.
ControlSpec real(int id, int row, int column, double high) {
    ControlSpec c = controlAt(ControlKind::RealField, id, "", row, column);
    c.realMaximum = high;
    return c;
}
// A text field limited to length characters: 1 for the letter fields and 4 for the list names.
ControlSpec text(int id, int row, int column, int length) {
    ControlSpec c = controlAt(ControlKind::TextField, id, "", row, column);
    c.maxLength = length;
    return c;
}
// A span of 2 lets the long hint lines stretch across two columns.
ControlSpec label(const char* t, int row, int column = 0, int span = 1) {
    return controlAt(ControlKind::Label, 0, t, row, column, span);
}
ControlSpec button(int id, const char* t, int column) {
    return controlAt(ControlKind::Button, id, t, 0, column);
}

// One page with three boxes: the two end points, the level kind with its list name, and the three
// buttons that fetch points.
TabbedDialogSpec crossSpec() {
    TabbedDialogSpec spec;
    spec.id = kCrossDialog;
    spec.caption = "Cross Section Setup";
    spec.okId = kCrossOk;
    spec.cancelId = kCrossCancel;
    BoxSpec ends{"End Points", true, 0, 0, 1, 1, {}};
    ends.controls = {label("Left:    Latitude", 0),
                     real(kCrossLeftLatitude, 0, 1, 90.0),
                     text(kCrossLeftLatitudeLetter, 0, 2, 1),
                     label("Longitude", 0, 3),
                     real(kCrossLeftLongitude, 0, 4, 180.0),
                     text(kCrossLeftLongitudeLetter, 0, 5, 1),
                     label("Right:  Latitude", 1),
                     real(kCrossRightLatitude, 1, 1, 90.0),
                     text(kCrossRightLatitudeLetter, 1, 2, 1),
                     label("Longitude", 1, 3),
                     real(kCrossRightLongitude, 1, 4, 180.0),
                     text(kCrossRightLongitudeLetter, 1, 5, 1)};
    BoxSpec levels{"Levels", true, 1, 0, 1, 1, {}};
    levels.controls = {label("Enter [U] Preset Pressure Levels", 0, 0, 2),
                       label("Enter [A] All Model Pressure Levels", 1, 0, 2),
                       label("Enter [ I ] Isentropic Levels", 2, 0, 2),
                       label("Enter [H] Height Levels", 3, 0, 2),
                       label("Enter [X] User Defined Levels (CMD: XLVL)", 4, 0, 2),
                       text(kCrossLevelLetter, 5, 1, 1),
                       label("Enter 4 Letter File Name for User Defined Levels ( * * * * . LVL)", 6),
                       text(kCrossLevelName, 6, 1, 4)};
    BoxSpec buttons{"", false, 2, 0, 1, 1, {}};
    buttons.controls = {button(kCrossLookup, "Lookup", 0), button(kCrossStation, "Station ID", 1),
                        button(kCrossMapSelect, "Map Select", 2)};
    spec.pages.push_back({0, "Cross Section Setup", {ends, levels, buttons}});
    return spec;
}

// Builds the same layout as crossSpec with a single point, plus a Times box whose letter and name
// fields take the forecast time choice.
TabbedDialogSpec timeSpec() {
    TabbedDialogSpec spec;
    spec.id = kTimeDialog;
    spec.caption = "Time Section Setup";
    spec.okId = kTimeOk;
    spec.cancelId = kTimeCancel;
    BoxSpec point{"Point", true, 0, 0, 1, 1, {}};
    point.controls = {
        label("Latitude", 0),     real(kTimeLatitude, 0, 1, 90.0),   text(kTimeLatitudeLetter, 0, 2, 1),
        label("Longitude", 0, 3), real(kTimeLongitude, 0, 4, 180.0), text(kTimeLongitudeLetter, 0, 5, 1)};
    BoxSpec levels{"Levels", true, 1, 0, 1, 1, {}};
    levels.controls = {label("Enter [U] Preset Pressure Levels", 0, 0, 2),
                       label("Enter [A] All Model Pressure Levels", 1, 0, 2),
                       label("Enter [ I ] Isentropic Levels", 2, 0, 2),
                       label("Enter [H] Height Levels", 3, 0, 2),
                       label("Enter [X] User Defined Levels (CMD: XLVL)", 4, 0, 2),
                       text(kTimeLevelLetter, 5, 1, 1),
                       label("Enter 4 Letter File Name for User Defined Levels ( * * * * . LVL)", 6),
                       text(kTimeLevelName, 6, 1, 4)};
    BoxSpec times{"Times", true, 2, 0, 1, 1, {}};
    times.controls = {label("Enter [U] Preset Forecast Times", 0, 0, 2),
                      label("Enter [A] All Model Forecast Times", 1, 0, 2),
                      label("Enter [X] User Defined Times (CMD: THRS)", 2, 0, 2),
                      text(kTimeTimeLetter, 3, 1, 1),
                      label("Enter 4 Letter File Name for User Defined Times ( * * * * . HRS)", 4),
                      text(kTimeHourName, 4, 1, 4)};
    BoxSpec buttons{"", false, 3, 0, 1, 1, {}};
    buttons.controls = {button(kTimeLookup, "Lookup", 0), button(kTimeStation, "Station ID", 1),
                        button(kTimeMapSelect, "Map Select", 2)};
    spec.pages.push_back({0, "Time Section Setup", {point, levels, times, buttons}});
    return spec;
}

// Magnitudes and letters of a signed point (longitude wrapped into -180..180).
PointFields fieldsOf(float lat, float lon) {
    // RL2DEG is used only for the hemisphere letters; its text output t is thrown away, and the
    // magnitudes come from fabs.
    PointFields f;
    std::string t;
    RL2DEG(lat, 5, 1, t, f.latitudeLetter);
    f.latitude = std::fabs(lat);
    float wrapped = lon;
    // The longitude is wrapped before its letter is taken, so the letter and the magnitude both
    // describe the wrapped value.
    LONGLIM(lon, wrapped);
    RL2DEG(wrapped, 6, 1, t, f.longitudeLetter);
    f.longitude = std::fabs(wrapped);
    return f;
}

// The signed value of a magnitude with its letter; 0 for a letter that is
// not one of the coordinate's two.
float sectionSigned(double magnitude, char letter, int width) {
    float v = 0.0f;
    char err = '0';
    // The magnitude is written with two decimals in width characters: 5 fits latitudes up to
    // "90.00" and 6 fits longitudes up to "180.00". DEG2RL then reads that text back together with
    // the letter.
    DEG2RL(int16_t(width), core::fmtF(magnitude, width, 2), letter, 1, v, err);
    return err == '1' ? 0.0f : v;
}

// The inverse of levelKindOf. An unknown kind returns keep, so a call with keep ' ' yields a
// letter that levelKindOf refuses; the OK checks use this.
char levelLetterOf(int kind, char keep) {
    switch (kind) {
        case kLevelsPreset:
            return 'U';
        case kLevelsAll:
            return 'A';
        case kLevelsIsentropic:
            return 'I';
        case kLevelsHeight:
            return 'H';
        case kLevelsUser:
            return 'X';
        default:
            return keep;
    }
}
char timeLetterOf(int kind, char keep) {
    switch (kind) {
        case kHoursPreset:
            return 'U';
        case kHoursAll:
            return 'A';
        case kHoursUser:
            return 'X';
        default:
            return keep;
    }
}

// Values alternate between width 6 and width 7, each with two decimals and a leading blank,
// starting with latitude width unless latitudeFirst is false.
std::string sectionLine(const char* word, std::initializer_list<float> values, bool latitudeFirst = true) {
    std::string line = word;
    bool lat = latitudeFirst;
    for (float v : values) {
        line += " " + core::fmtF(v, lat ? 6 : 7, 2);
        lat = !lat;
    }
    return line + "\n";
}

// Writes the macro; false (with a box) when it cannot be written.
bool writeSectionMacro(const std::string& body, const char* caption) {
    // Every call writes the same file, replacing the previous macro.
    const auto path = core::mapPath("MACROS\\0000.CMD");
    std::error_code ec;
    // A failure here is ignored; writeWhole reports it if the file then cannot be written.
    std::filesystem::create_directories(path.parent_path(), ec);
    const core::WriteOutcome o = core::writeWhole(path, body);
    if (o.ok) return true;
    core::logLine(std::string(caption) + ": MACROS\\0000.CMD CANNOT BE WRITTEN: " + o.reason);
    messageBox(MessageKind::Error, caption, "The macro MACROS\\0000.CMD cannot be written: " + o.reason + ".");
    return false;
}

// A list name the macro will use: refused (with a box naming it) unless it
// is one to four letters or digits.
bool usableName(const std::string& name, const char* what, const char* caption) {
    const std::string t = core::upper(name);
    // fmtA cuts to four characters, so "ABCDE" would pass as "ABCD"; the size check refuses it.
    if (sections::isListWord(Word(core::fmtA(t, 4))) && t.size() <= 4) return true;
    messageBox(MessageKind::Warning, caption,
               std::string(what) + " \"" + name + "\" is no list name: use 1 to 4 letters or digits.");
    return false;
}

void putPoint(TabbedDialog& d, int lat, int latLetter, int lon, int lonLetter, const PointFields& p) {
    d.putReal(lat, p.latitude);
    d.putText(latLetter, std::string(1, p.latitudeLetter));
    d.putReal(lon, p.longitude);
    d.putText(lonLetter, std::string(1, p.longitudeLetter));
}

// Example: a 40-character command line becomes "0000." padded to 90 characters; a 120-character
// line stays 120 characters long.
void lineEnd(std::string& commandLine) {
    commandLine = core::fmtA("0000.", int(std::max<size_t>(commandLine.size(), 90)));
}

}  // namespace

// Accepts only upper-case letters, so callers first pass the typed text through firstUpper.
std::optional<int> levelKindOf(char letter) {
    switch (letter) {
        case 'U':
            return kLevelsPreset;
        case 'A':
            return kLevelsAll;
        case 'I':
            return kLevelsIsentropic;
        case 'H':
            return kLevelsHeight;
        case 'X':
            return kLevelsUser;
        default:
            return std::nullopt;
    }
}

std::optional<int> timeKindOf(char letter) {
    switch (letter) {
        case 'U':
            return kHoursPreset;
        case 'A':
            return kHoursAll;
        case 'X':
            return kHoursUser;
        default:
            return std::nullopt;
    }
}

// Preset and user levels both use XSCT; only user levels add an "XLVL name" line, and only all
// levels add "ALVL". Example: preset levels give "LOOP", the XSCT point line, "EMAP" and "ENDL".
std::string crossSectionMacro(int levelKind, const std::string& levelName, float lat1, float lon1, float lat2,
                              float lon2) {
    std::string m = "LOOP\n";
    if (levelKind == kLevelsAll) m += "ALVL\n";
    if (levelKind == kLevelsUser) m += "XLVL " + levelName + "\n";
    const char* word = levelKind == kLevelsIsentropic ? "XSCI" : levelKind == kLevelsHeight ? "XSCH" : "XSCT";
    m += sectionLine(word, {lat1, lon1, lat2, lon2});
    return m + "EMAP\nENDL\n";
}

// The time kind decides the order of the list lines. For all times, XLVL comes before ATIM and
// ALVL after it. For user times, THRS comes first, then the level line. Preset times get only the
// level line.
std::string timeSectionMacro(int levelKind, const std::string& levelName, int timeKind,
                             const std::string& hourName, float lat, float lon) {
    const std::string levelLine = "XLVL " + levelName + "\n";
    const std::string hourLine = "THRS " + hourName + "\n";
    std::string m = "LOOP\n";
    if (timeKind == kHoursAll) {
        if (levelKind == kLevelsUser) m += levelLine;
        m += "ATIM\n";
        if (levelKind == kLevelsAll) m += "ALVL\n";
    } else if (timeKind == kHoursUser) {
        m += hourLine;
        if (levelKind == kLevelsAll) m += "ALVL\n";
        if (levelKind == kLevelsUser) m += levelLine;
    } else {
        if (levelKind == kLevelsAll) m += "ALVL\n";
        if (levelKind == kLevelsUser) m += levelLine;
    }
    const char* word = levelKind == kLevelsIsentropic ? "TSCI" : levelKind == kLevelsHeight ? "TSCH" : "TSCT";
    m += sectionLine(word, {lat, lon});
    return m + "EMAP\nENDL\n";
}

}  // namespace app

int MENUDISPLAYCROSSENTRY(std::string& commandLine) {
    using namespace platform;
    using namespace app;
    constexpr const char* kCaption = "Cross Section Setup";
    int status = 999;
    const StatusTrace trace("MenuDisplayCrossEntry (MDCE)", status);
    auto& S = sectionsState();
    // The end points already held in the maps state; the saved definition can replace them.
    const auto& stored = mapsState().sectionAndDisplayState.CrossSectionEndPoints;

    // The values at the opening.
    std::array<float, 4> ends = stored;
    int levelKind = kLevelsPreset;
    sections::CrossDefinition saved;
    saved.ends = stored;
    saved.levelListWord = Word(core::fmtA(S.crossDialogLevelName, 4));
    // The count of definition lines read decides what is taken: one line gives the end points, two
    // also give the level kind and list name. The current name is passed in through
    // saved.levelListWord.
    const int linesRead = sections::readCrossDefinition(saved);
    if (linesRead >= 1) ends = saved.ends;
    if (linesRead >= 2) {
        levelKind = saved.levelChoice;
        S.crossDialogLevelName = saved.levelListWord.str();
    }
    // With no saved kind, the preset kind gives 'U'.
    S.crossDialogLevelLetter = levelLetterOf(levelKind, S.crossDialogLevelLetter);
    // Rebuilds the fields from the opening end points; a picker that chooses nothing restores them
    // this way.
    auto prepared = [&] {
        return std::array<PointFields, 2>{fieldsOf(ends[0], ends[1]), fieldsOf(ends[2], ends[3])};
    };
    std::array<PointFields, 2> kept = prepared();

    const TabbedDialogSpec spec = crossSpec();
    std::unique_ptr<TabbedDialog> dialog;
    // The dialog is reopened after each picker. show(false) fills only the points and leaves the
    // level fields as the new dialog has them.
    auto show = [&](bool withKinds) {
        dialog = dialogPlatform().openTabbedDialog(spec);
        if (!dialog) return false;
        putPoint(*dialog, kCrossLeftLatitude, kCrossLeftLatitudeLetter, kCrossLeftLongitude,
                 kCrossLeftLongitudeLetter, kept[0]);
        putPoint(*dialog, kCrossRightLatitude, kCrossRightLatitudeLetter, kCrossRightLongitude,
                 kCrossRightLongitudeLetter, kept[1]);
        if (withKinds) {
            dialog->putText(kCrossLevelLetter, std::string(1, S.crossDialogLevelLetter));
            dialog->putText(kCrossLevelName, S.crossDialogLevelName);
        }
        return true;
    };
    auto hide = [&] {
        if (dialog) dialog->close();
        dialog.reset();
    };
    // Entries 0 to 3 hold the left point and entries 4 to 7 the right one, each in the order
    // latitude, its letter, longitude, its letter.
    auto fromEntries = [&](const std::vector<std::string>& e) {
        kept[0] = {app::leadingReal(e[0], 10), app::leadingReal(e[2], 10), app::firstUpper(e[1]),
                   app::firstUpper(e[3])};
        kept[1] = {app::leadingReal(e[4], 10), app::leadingReal(e[6], 10), app::firstUpper(e[5]),
                   app::firstUpper(e[7])};
    };
    if (!show(true)) return status;
    for (;;) {
        const DialogMessage m = dialog->waitMessage();
        // Only button presses are handled; every other message is skipped.
        if (m.type != DialogMessage::Type::Button) continue;
        switch (m.id) {
            case kCrossLookup: {
                // kept is never read back from the dialog, so the reopened dialog shows kept or
                // the picker's result, not what was typed before the button.
                hide();
                std::vector<std::string> entries(8, std::string(72, ' '));
                if (MENUDISPLAYLOOKTABLE(2, entries) != -999)
                    fromEntries(entries);
                else
                    kept = prepared();
                if (!show(true)) return status;
                break;
            }
            case kCrossStation: {
                hide();
                std::array<std::string, 8> entries;
                entries.fill(std::string(72, ' '));
                // Starts at 1, so a lookup that leaves st unchanged counts as choosing nothing.
                int32_t st = 1;
                STNIDLKUP(2, entries, st);
                if (st == 0)
                    fromEntries(std::vector<std::string>(entries.begin(), entries.end()));
                else
                    kept = prepared();
                if (!show(true)) return status;
                break;
            }
            case kCrossMapSelect: {
                hide();
                MapSelectResult r;
                const int st = MAPSELECTCROS(r);
                // The map points go straight into the reopened dialog; kept is not updated.
                if (!show(false)) return status;
                if (st == 0) {
                    putPoint(*dialog, kCrossLeftLatitude, kCrossLeftLatitudeLetter, kCrossLeftLongitude,
                             kCrossLeftLongitudeLetter,
                             {r.latitude, r.longitude, r.latitudeLetter, r.longitudeLetter});
                    putPoint(*dialog, kCrossRightLatitude, kCrossRightLatitudeLetter, kCrossRightLongitude,
                             kCrossRightLongitudeLetter,
                             {r.latitude2, r.longitude2, r.latitudeLetter2, r.longitudeLetter2});
                }
                break;
            }
            case kCrossCancel:
                hide();
                return status;
            case kCrossOk: {
                const char letter = app::firstUpper(dialog->getText(kCrossLevelLetter));
                const std::string name = core::trimRight(dialog->getText(kCrossLevelName));
                const auto chosen = levelKindOf(letter);
                // An unknown typed letter falls back to the kind held at opening. The check below
                // therefore warns only when that fallback kind has no letter, and a typed 'Q' over
                // a preset kind passes as preset.
                const int kind = chosen ? *chosen : levelKind;
                if (!levelKindOf(levelLetterOf(kind, ' '))) {
                    messageBox(
                        MessageKind::Warning, kCaption,
                        "Level kind \"" + std::string(1, letter) + "\" is not one of U, A, I, H or X.");
                    break;
                }
                // The list name is checked only for user-defined levels.
                if (kind == kLevelsUser && !usableName(name, "Level list name", kCaption)) break;
                auto value = [&](int field, int letterField, int width) {
                    return sectionSigned(dialog->getReal(field),
                                         app::firstUpper(dialog->getText(letterField)), width);
                };
                // All four values are read before hide() destroys the dialog.
                const float lat1 = value(kCrossLeftLatitude, kCrossLeftLatitudeLetter, 5);
                const float lon1 = value(kCrossLeftLongitude, kCrossLeftLongitudeLetter, 6);
                const float lat2 = value(kCrossRightLatitude, kCrossRightLatitudeLetter, 5);
                const float lon2 = value(kCrossRightLongitude, kCrossRightLongitudeLetter, 6);
                hide();
                // The choices are stored before the macro is written, so they stay even when the
                // write fails.
                S.SectionLevelChoice = int16_t(kind);
                S.crossDialogLevelLetter = levelLetterOf(kind, letter);
                // Stored padded to four upper-case characters, while the macro gets the unpadded
                // upper-case name.
                S.crossDialogLevelName = core::fmtA(core::upper(name), 4);
                if (!writeSectionMacro(crossSectionMacro(kind, core::upper(name), lat1, lon1, lat2, lon2), kCaption))
                    return status;
                lineEnd(commandLine);
                status = 0;
                return status;
            }
            default:
                break;
        }
    }
}

int MENUDISPLAYTIMEENTRY(std::string& commandLine) {
    using namespace platform;
    using namespace app;
    constexpr const char* kCaption = "Time Section Setup";
    int status = 999;
    const StatusTrace trace("MenuDisplayTimeEntry (MDTE)", status);
    auto& S = sectionsState();

    // The opening.
    S.SectionLevelChoice = kLevelsPreset;
    S.SectionHourChoice = kHoursPreset;
    int levelKind = kLevelsPreset;
    sections::TimeDefinition saved;
    saved.levelListWord = Word(core::fmtA(S.timeDialogLevelName, 4));
    saved.hourListWord = Word(core::fmtA(S.timeDialogHourName, 4));
    PointFields shown;
    if (sections::readTimeDefinition(saved) >= 2) {
        levelKind = saved.levelChoice;
        S.SectionHourChoice = saved.hourChoice;
        S.timeDialogPoint = saved.point;
        S.timeDialogLevelName = saved.levelListWord.str();
        S.timeDialogHourName = saved.hourListWord.str();
        shown = fieldsOf(saved.point[0], saved.point[1]);
    } else {
        shown.latitude = std::fabs(S.timeDialogPoint[0]);
        shown.longitude = std::fabs(S.timeDialogPoint[1]);
        shown.latitudeLetter = shown.longitudeLetter = ' ';
    }
    S.timeDialogLevelLetter = levelLetterOf(levelKind, S.timeDialogLevelLetter);
    S.timeDialogTimeLetter = timeLetterOf(S.SectionHourChoice, S.timeDialogTimeLetter);
    PointFields kept = shown;
    // Kept so that an unknown typed time letter falls back to the kind held at opening.
    const int timeKindAtOpening = S.SectionHourChoice;

    const TabbedDialogSpec spec = timeSpec();
    std::unique_ptr<TabbedDialog> dialog;
    auto show = [&](bool withKinds) {
        core::logLine("MDTE: STARTING LOOP");
        dialog = dialogPlatform().openTabbedDialog(spec);
        if (!dialog) return false;
        putPoint(*dialog, kTimeLatitude, kTimeLatitudeLetter, kTimeLongitude, kTimeLongitudeLetter, kept);
        if (withKinds) {
            dialog->putText(kTimeLevelLetter, std::string(1, S.timeDialogLevelLetter));
            dialog->putText(kTimeLevelName, S.timeDialogLevelName);
            dialog->putText(kTimeTimeLetter, std::string(1, S.timeDialogTimeLetter));
            dialog->putText(kTimeHourName, S.timeDialogHourName);
        }
        return true;
    };
    auto hide = [&] {
        if (dialog) dialog->close();
        dialog.reset();
    };
    // Same order as the cross dialog's entries, read with widths 5 and 6.
    auto fromEntries = [&](const std::string& lat, const std::string& latLetter, const std::string& lon,
                           const std::string& lonLetter) {
        kept = {app::leadingReal(lat, 5), app::leadingReal(lon, 6), app::firstUpper(latLetter),
                app::firstUpper(lonLetter)};
    };
    if (!show(true)) return status;
    for (;;) {
        const DialogMessage m = dialog->waitMessage();
        if (m.type != DialogMessage::Type::Button) continue;
        switch (m.id) {
            case kTimeLookup: {
                hide();
                std::vector<std::string> entries(4, std::string(72, ' '));
                if (MENUDISPLAYLOOKTABLE(3, entries) != -999)
                    fromEntries(entries[0], entries[1], entries[2], entries[3]);
                else
                    kept = shown;
                if (!show(true)) return status;
                break;
            }
            case kTimeStation: {
                hide();
                std::array<std::string, 8> entries;
                entries.fill(std::string(72, ' '));
                int32_t st = 1;
                // The station lookup fills eight entries; only the first four, one point, are used
                // here.
                STNIDLKUP(1, entries, st);
                if (st == 0)
                    fromEntries(entries[0], entries[1], entries[2], entries[3]);
                else
                    kept = shown;
                if (!show(true)) return status;
                break;
            }
            case kTimeMapSelect: {
                hide();
                MapSelectResult r;
                const int st = MAPSELECTTSHBT(r);
                if (!show(false)) return status;
                if (st == 0)
                    putPoint(*dialog, kTimeLatitude, kTimeLatitudeLetter, kTimeLongitude,
                             kTimeLongitudeLetter,
                             {r.latitude, r.longitude, r.latitudeLetter, r.longitudeLetter});
                break;
            }
            case kTimeCancel:
                hide();
                return status;
            case kTimeOk: {
                const char levelLetter = app::firstUpper(dialog->getText(kTimeLevelLetter));
                const char timeLetter = app::firstUpper(dialog->getText(kTimeTimeLetter));
                // Here the names are upper-cased before validation and before the macro is built.
                const std::string levelName = core::upper(core::trimRight(dialog->getText(kTimeLevelName)));
                const std::string hourName = core::upper(core::trimRight(dialog->getText(kTimeHourName)));
                const auto lk = levelKindOf(levelLetter);
                const auto tk = timeKindOf(timeLetter);
                const int level = lk ? *lk : levelKind;
                const int time = tk ? *tk : timeKindAtOpening;
                if (!levelKindOf(levelLetterOf(level, ' '))) {
                    messageBox(
                        MessageKind::Warning, kCaption,
                        "Level kind \"" + std::string(1, levelLetter) + "\" is not one of U, A, I, H or X.");
                    break;
                }
                // As with levels, this warns only when the fallback kind held at opening has no
                // letter.
                if (!timeKindOf(timeLetterOf(time, ' '))) {
                    messageBox(MessageKind::Warning, kCaption,
                               "Time kind \"" + std::string(1, timeLetter) + "\" is not one of U, A or X.");
                    break;
                }
                if (level == kLevelsUser && !usableName(levelName, "Level list name", kCaption)) break;
                if (time == kHoursUser && !usableName(hourName, "Hour list name", kCaption)) break;
                const float lat = sectionSigned(dialog->getReal(kTimeLatitude),
                                                app::firstUpper(dialog->getText(kTimeLatitudeLetter)), 5);
                const float lon = sectionSigned(dialog->getReal(kTimeLongitude),
                                                app::firstUpper(dialog->getText(kTimeLongitudeLetter)), 6);
                hide();
                S.SectionLevelChoice = int16_t(level);
                S.SectionHourChoice = int16_t(time);
                S.timeDialogLevelLetter = levelLetterOf(level, levelLetter);
                S.timeDialogTimeLetter = timeLetterOf(time, timeLetter);
                S.timeDialogLevelName = core::fmtA(levelName, 4);
                S.timeDialogHourName = core::fmtA(hourName, 4);
                if (!writeSectionMacro(timeSectionMacro(level, levelName, time, hourName, lat, lon), kCaption))
                    return status;
                // Set only after the macro is written, unlike the choices stored above.
                S.TimeSectionChosenFlag = true;
                lineEnd(commandLine);
                status = 0;
                return status;
            }
            default:
                break;
        }
    }
}

}  // namespace kest
