/*
 * Builds the tabbed Properties dialog from fixed tables of colour rows, radio groups, directory
 * fields, integer spins and streamline reals, then edits the shared properties working copy
 * through it. PROPERTIESCONFIG reads the settings file into a scratch copy, and only on success
 * replaces the working copy and opens the dialog. It then fills the pages, takes the live fields
 * back and paints every swatch before the message loop starts. Field changes flow into the working
 * copy at once through readLiveFields. OK works on a copy of the working copy, validates
 * directories and streamline values, and writes the settings file and, when its values changed,
 * the streamline file.
 */
#include "settings/properties_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "settings/colour_table.h"
#include "settings/settings_file.h"

namespace kest {
namespace settings {
namespace {

namespace fs = std::filesystem;
using platform::BoxSpec;
using platform::controlAt;
using platform::ControlKind;
using platform::ControlSpec;
using platform::DialogMessage;
using platform::PageSpec;
using platform::TabbedDialog;

// Colour spins of every page hold 0-255; the streamline reals keep to what
// ten columns with four decimals can show.
constexpr int kColourMaximum = 255;
// These limits become every streamline field's minimum and maximum, used both by the dialog's real
// fields and by realWithin when values are read back.
constexpr double kRealMinimum = -9999.9999;
constexpr double kRealMaximum = 99999.9999;

// Called only with line numbers taken from colourRows(), so the bound field is always a colour
// line.
RgbColour& colourOf(SettingsFileValues& v, int line) {
    SettingsLineField f = settingsLineField(v, line);
    // Every colour line binds three integers of one RgbColour, red first.
    return *reinterpret_cast<RgbColour*>(f.value[0]);
}

int32_t& integerOf(SettingsFileValues& v, int line) { return *settingsLineField(v, line).value[0]; }
float& realOf(SettingsFileValues& v, int line) { return *settingsLineField(v, line).real; }
std::string& textOf(SettingsFileValues& v, int line) { return *settingsLineField(v, line).text; }

// Clamps in long long before narrowing, so an out-of-range value never wraps; for example 300
// becomes 255 and -5 becomes 0 for a colour.
int clampInt(long long v, long long lo, long long hi) { return int(std::clamp(v, lo, hi)); }

// A real of the dialog as the 32-bit real of its line, still within the
// field's limits (99999.9999 itself would round up to 100000 and no longer
// fit its ten columns).
float realWithin(double v, double lo, double hi) {
    // Converting to float can round past a limit. For example, 99999.9999 becomes 100000.0f, and
    // the first loop steps it down once to 99999.9921875. Likewise -9999.9999 becomes -10000.0f,
    // and the second loop steps it up to -9999.9990234375.
    float f = float(std::clamp(v, lo, hi));
    while (double(f) > hi) f = std::nextafter(f, -HUGE_VALF);
    while (double(f) < lo) f = std::nextafter(f, HUGE_VALF);
    return f;
}

// Labels carry id 0, since nothing reads or writes them after the page is built.
ControlSpec label(std::string text, int row, int column, int span = 1) {
    return controlAt(ControlKind::Label, 0, std::move(text), row, column, span);
}

// The minimum and maximum become the spin's allowed range; callers pass the same limits that
// fillPages and readBack clamp to.
ControlSpec spin(int id, int row, int column, int minimum, int maximum) {
    ControlSpec c = controlAt(ControlKind::IntegerSpin, id, "", row, column);
    c.minimum = minimum;
    c.maximum = maximum;
    return c;
}

// Row, column and span place the box in the page's grid. A framed box draws its title around its
// controls.
BoxSpec box(std::string title, bool framed, int row, int column, int columnSpan = 1) {
    BoxSpec b;
    b.title = std::move(title);
    b.framed = framed;
    b.row = row;
    b.column = column;
    b.columnSpan = columnSpan;
    return b;
}

// Puts the heading in an unframed box at row 0, which is why every other box on a page starts at
// row 1 or below.
BoxSpec heading(const char* text, int columnSpan = 1) {
    BoxSpec b = box("", false, 0, 0, columnSpan);
    b.controls.push_back(controlAt(ControlKind::Heading, 0, text, 0, 0));
    return b;
}

// The colour rows of a page between two lines, one grid row each, under an
// optional "Red", "Green", "Blue" header.
void addColourRows(BoxSpec& b, int firstLine, int lastLine, bool header) {
    // Continues below the box's last control, so a header fills row 0 and the first colour row is
    // row 1 of a fresh box.
    int row = int(b.controls.empty() ? 0 : b.controls.back().row + 1);
    if (header) {
        b.controls.push_back(label("Red", row, 1));
        b.controls.push_back(label("Green", row, 2));
        b.controls.push_back(label("Blue", row, 3));
        ++row;
    }
    for (const ColourRowSpec& r : colourRows()) {
        if (r.line < firstLine || r.line > lastLine) continue;
        if (r.checkBox)
            b.controls.push_back(controlAt(ControlKind::CheckBox, r.checkBox, r.label, row, 0));
        else
            b.controls.push_back(label(r.label, row, 0));
        b.controls.push_back(spin(r.red, row, 1, 0, kColourMaximum));
        b.controls.push_back(spin(r.green, row, 2, 0, kColourMaximum));
        b.controls.push_back(spin(r.blue, row, 3, 0, kColourMaximum));
        b.controls.push_back(controlAt(ControlKind::Button, r.button, "Color", row, 4));
        b.controls.push_back(controlAt(ControlKind::Swatch, r.swatch, "", row, 5));
        ++row;
    }
}

// Buttons stack one per row in a framed box, each tagged with the group's settings line as its
// group.
BoxSpec radioBox(const RadioGroupSpec& g, int row, int column) {
    BoxSpec b = box(g.title, true, row, column);
    int r = 0;
    for (const RadioButtonSpec& button : g.buttons) {
        ControlSpec c = controlAt(ControlKind::Radio, button.id, button.text, r++, 0);
        c.group = g.line;
        b.controls.push_back(c);
    }
    return b;
}

const RadioGroupSpec& radioGroupOf(int line) {
    for (const RadioGroupSpec& g : radioGroups())
        if (g.line == line) return g;
    return radioGroups().front();
}

const NumberFieldSpec& integerSpinOf(int line) {
    for (const NumberFieldSpec& s : integerSpins())
        if (s.line == line) return s;
    return integerSpins().front();
}

ControlSpec integerSpinControl(int line, int row, int column) {
    const NumberFieldSpec& s = integerSpinOf(line);
    return spin(s.field, row, column, int(s.minimum), int(s.maximum));
}

// Each block adds one page; the block order here sets the page order in the dialog. Every page
// reference is used only inside its own block, because the next page() call pushes into out and
// may move the earlier pages.
std::vector<PageSpec> pages() {
    std::vector<PageSpec> out;
    // Appends a page for each propertiesPages entry with this id and returns the last page. Every
    // id used below appears once in that table.
    auto page = [&](int id) -> PageSpec& {
        for (const PropertiesPage& p : propertiesPages())
            if (p.id == id) out.push_back(PageSpec{id, p.title, {}});
        return out.back();
    };
    {
        PageSpec& p = page(103);
        p.boxes.push_back(heading("Adjust individual Red-Green-Blue values to select color"));
        BoxSpec rows = box("", false, 1, 0);
        addColourRows(rows, 23, 38, true);
        p.boxes.push_back(rows);
    }
    {
        PageSpec& p = page(131);
        p.boxes.push_back(heading("Surface/Upper Air Station Colors"));
        BoxSpec rows = box("", false, 1, 0);
        addColourRows(rows, 46, 53, false);
        p.boxes.push_back(rows);
        BoxSpec sketch = box("Station Parameter Location", true, 2, 0);
        const char* lines[] = {"         8", "   2          4", "   3    1    5", "   6          7"};
        for (int i = 0; i < 4; ++i)
            sketch.controls.push_back(controlAt(ControlKind::FixedText, 0, lines[i], i, 0));
        p.boxes.push_back(sketch);
    }
    {
        PageSpec& p = page(132);
        p.boxes.push_back(heading("KESTOVARN Steamline Settings"));
        BoxSpec rows = box("", false, 1, 0);
        int r = 0;
        // One label and one real field per streamline line, 88 to 93, each limited to
        // kRealMinimum..kRealMaximum.
        for (const NumberFieldSpec& s : streamlineFields()) {
            rows.controls.push_back(label(s.label, r, 0));
            ControlSpec c = controlAt(ControlKind::RealField, s.field, "", r, 1);
            c.realMinimum = s.minimum;
            c.realMaximum = s.maximum;
            rows.controls.push_back(c);
            ++r;
        }
        p.boxes.push_back(rows);
    }
    {
        PageSpec& p = page(130);
        p.boxes.push_back(heading("KESTOVARN Miscellaneous Settings", 3));
        // Each entry is {settings line, grid row, grid column}. For example, {95, 4, 0} puts
        // Longitude Polarity at row 4 left of the Obs Grid ID box at row 4, column 1. The colour
        // box at row 5 spans the heading's three columns.
        const int place[][3] = {{8, 1, 0},  {10, 1, 1}, {11, 1, 2}, {9, 2, 0},  {13, 2, 1},
                                {12, 2, 2}, {14, 3, 0}, {15, 3, 1}, {16, 3, 2}, {95, 4, 0}};
        for (const auto& at : place) p.boxes.push_back(radioBox(radioGroupOf(at[0]), at[1], at[2]));
        BoxSpec obs = box("Obs Grid ID", true, 4, 1);
        obs.controls.push_back(integerSpinControl(18, 0, 0));
        p.boxes.push_back(obs);
        BoxSpec colours = box("", true, 5, 0, 3);
        addColourRows(colours, 19, 22, true);
        p.boxes.push_back(colours);
    }
    {
        PageSpec& p = page(126);
        p.boxes.push_back(heading("KESTOVARN Map Colors/Styles"));
        BoxSpec colours = box("Map/Cross/Time Graphics Colors", true, 1, 0);
        addColourRows(colours, 39, 42, false);
        p.boxes.push_back(colours);
        BoxSpec patterns = box("Map/Cross/Time Graphics Patterns", true, 2, 0);
        // The legend sits in column 2, beside the three pattern spins whose range 0-4 matches its
        // five entries.
        const char* legend[] = {"WHERE: 0 = SOLID LINE", " 1 = DASH LINE", " 2 = DOTS",
                                " 3 = DOUBLE-DASH LINE", " 4 = DASH-DOT LINE"};
        for (int i = 0; i < 5; ++i) patterns.controls.push_back(label(legend[i], i, 2));
        int r = 0;
        for (int line : {43, 44, 45}) {
            patterns.controls.push_back(label(integerSpinOf(line).label, r, 0));
            patterns.controls.push_back(integerSpinControl(line, r, 1));
            ++r;
        }
        p.boxes.push_back(patterns);
        BoxSpec text = box("Text Color", true, 3, 0);
        addColourRows(text, 94, 94, false);
        p.boxes.push_back(text);
    }
    {
        PageSpec& p = page(127);
        p.boxes.push_back(heading("KESTOVARN Data Directory Selections"));
        // Titles run parallel to directoryFields by index, so the two tables must stay in the same
        // order. Equal neighbouring titles share a box: the three GRIB lines go in one box, and
        // each other line gets its own box.
        const char* groups[] = {"GRIB Data Source",           "GRIB Data Source",
                                "GRIB Data Source",           "Observation Data Source",
                                "Processed Data Destination", "Screen Print Destination",
                                "BUFKIT Data Destination"};
        // Reset to the newly pushed box right after each push_back, so it never points at a box
        // the vector has moved.
        BoxSpec* current = nullptr;
        int boxRow = 1;
        for (size_t i = 0; i < directoryFields().size(); ++i) {
            const DirectoryFieldSpec& d = directoryFields()[i];
            if (!current || current->title != groups[i]) {
                p.boxes.push_back(box(groups[i], true, boxRow++, 0));
                current = &p.boxes.back();
            }
            const int r = current->controls.empty() ? 0 : current->controls.back().row + 1;
            int column = 0;
            // A labelled field takes columns 0-2 as label, field and button. An unlabelled field
            // starts at column 0 and spans two columns, and the extra increment puts its button in
            // column 2 as well.
            if (*d.label) current->controls.push_back(label(d.label, r, column++));
            ControlSpec field = controlAt(ControlKind::TextField, d.field, "", r, column++, *d.label ? 1 : 2);
            if (!*d.label) ++column;
            field.maxLength = d.width;
            current->controls.push_back(field);
            current->controls.push_back(controlAt(ControlKind::Button, d.button, "Select", r, column));
        }
    }
    {
        PageSpec& p = page(128);
        p.boxes.push_back(heading("Sounding Display Color Settings"));
        BoxSpec rows = box("", false, 1, 0);
        addColourRows(rows, 54, 67, false);
        p.boxes.push_back(rows);
    }
    {
        PageSpec& p = page(129);
        p.boxes.push_back(heading("Hodograph Display Color Settings"));
        BoxSpec rows = box("", false, 1, 0);
        addColourRows(rows, 68, 72, false);
        p.boxes.push_back(rows);
        BoxSpec winds = box("Skew-T/Hodograph Wind Colors", true, 2, 0);
        addColourRows(winds, 73, 77, false);
        p.boxes.push_back(winds);
        BoxSpec rings = box("Hodograph Wind Ring Scaling Settings", true, 3, 0);
        int r = 0;
        // The ring scaling radios span two columns and keep group 96, so readBack and fillPages
        // treat them like any other radio group. The maximum ring spin follows on the next row.
        for (const RadioButtonSpec& b : radioGroupOf(96).buttons) {
            ControlSpec c = controlAt(ControlKind::Radio, b.id, b.text, r++, 0, 2);
            c.group = 96;
            rings.controls.push_back(c);
        }
        rings.controls.push_back(label(integerSpinOf(97).label, r, 0));
        rings.controls.push_back(integerSpinControl(97, r, 1));
        p.boxes.push_back(rings);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Filling the pages, reading them back.

std::string radioWord(const RadioGroupSpec& g, int index, int width) {
    // Formats the button's stored value with fmtA to the line's width, so the text compared in
    // fillPages and written in readBack is the same.
    return core::fmtA(g.buttons[size_t(index)].value, width);
}

// The settings layout decides whether a radio group's choice is stored as an integer or as text.
bool integerGroup(int line) { return settingsLineLayout(line).kind == SettingsLineKind::Integer; }

// Every value is clamped to its control's range for display only. The working copy keeps the
// file's value until OK reads the controls back.
void fillPages(TabbedDialog& d, PropertiesWorkingCopy& copy) {
    SettingsFileValues& v = copy.values;
    for (const ColourRowSpec& r : colourRows()) {
        RgbColour& c = colourOf(v, r.line);
        d.putInteger(r.red, clampInt(c.red, 0, kColourMaximum));
        d.putInteger(r.green, clampInt(c.green, 0, kColourMaximum));
        d.putInteger(r.blue, clampInt(c.blue, 0, kColourMaximum));
    }
    for (const NumberFieldSpec& s : integerSpins())
        d.putInteger(s.field, clampInt(integerOf(v, s.line), (long long)s.minimum, (long long)s.maximum));
    for (const NumberFieldSpec& s : streamlineFields())
        d.putReal(s.field, std::clamp(double(realOf(v, s.line)), s.minimum, s.maximum));
    for (size_t k = 0; k < soundingSwitches().size(); ++k)
        d.putChecked(soundingSwitches()[k], integerOf(v, 78 + int(k)) == 1);
    for (const RadioGroupSpec& g : radioGroups()) {
        // The group's fallback index is checked when the line matches none of the buttons' values.
        // The fallback indices in radioGroups() are all valid, so exactly one button per group
        // ends up checked.
        int chosen = g.otherwise;
        for (size_t i = 0; i < g.buttons.size(); ++i) {
            const bool same =
                integerGroup(g.line)
                    ? integerOf(v, g.line) == settingsInteger(g.buttons[i].value)
                    : textOf(v, g.line) == radioWord(g, int(i), settingsLineLayout(g.line).width);
            if (same) {
                chosen = int(i);
                break;
            }
        }
        for (size_t i = 0; i < g.buttons.size(); ++i) d.putChecked(g.buttons[i].id, int(i) == chosen);
    }
    // Trailing padding of the fixed-width line is dropped so the field shows only the name.
    for (const DirectoryFieldSpec& f : directoryFields())
        d.putText(f.field, core::trimRight(textOf(v, f.line)));
}

// What the field-changed message reads: the colour spins, the maximum ring
// and the streamline reals; then every swatch follows its spins.
void readLiveFields(TabbedDialog& d, PropertiesWorkingCopy& copy) {
    // Writes straight into the given copy, not a scratch one, so colour, ring and streamline edits
    // reach the working copy even if OK is later refused or Cancel is pressed.
    SettingsFileValues& v = copy.values;
    for (const ColourRowSpec& r : colourRows()) {
        RgbColour& c = colourOf(v, r.line);
        c.red = clampInt(d.getInteger(r.red), 0, kColourMaximum);
        c.green = clampInt(d.getInteger(r.green), 0, kColourMaximum);
        c.blue = clampInt(d.getInteger(r.blue), 0, kColourMaximum);
    }
    const NumberFieldSpec& ring = integerSpinOf(97);
    integerOf(v, 97) = clampInt(d.getInteger(ring.field), (long long)ring.minimum, (long long)ring.maximum);
    for (const NumberFieldSpec& s : streamlineFields())
        realOf(v, s.line) = realWithin(d.getReal(s.field), s.minimum, s.maximum);
    // Swatches are computed after the colour loop, so they show the clamped values. swatchColours
    // is indexed in parallel with colourRows().
    for (size_t i = 0; i < colourRows().size(); ++i)
        copy.swatchColours[i] = swatchColour(colourOf(v, colourRows()[i].line));
}

void paintSwatches(TabbedDialog& d, const PropertiesWorkingCopy& copy, int page) {
    // Page 0 repaints every swatch. Any other value repaints only the rows whose page id matches,
    // as sent with a tab change.
    for (size_t i = 0; i < colourRows().size(); ++i)
        if (page == 0 || colourRows()[i].page == page)
            d.paintSwatch(colourRows()[i].swatch, Colour(uint32_t(copy.swatchColours[i])));
}

void errorBox(const std::string& text) {
    // Each error is both logged with the dialog's prefix and shown in a modal box.
    core::logLine("PROPERTIESCONFIG: " + text);
    platform::messageBox(platform::MessageKind::Error, "Error", text);
}

std::string fileNamed(const char* name) { return core::mapPath(name).string(); }

// Whether a typed data folder lies in the installation folder: a name
// relative to it ("GRIB\", "Grib/My Data/", ".\") that never climbs out of
// it, or a whole path inside it.
bool typedDirectoryInside(const std::string& typed) {
    // Examples with the installation folder as root: "GRIB\" and ".\" resolve inside it and pass.
    // "..\X" resolves to a relative path starting with ".." and is refused. If either path cannot
    // be made canonical, the name is refused.
    std::string name = typed;
    std::replace(name.begin(), name.end(), '\\', '/');
    // A drive letter stands for the installation folder's drive.
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        name.erase(0, 2);
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(core::installRoot(), ec);
    if (ec) return false;
    const fs::path given(name);
    const fs::path folder = fs::weakly_canonical(given.is_absolute() ? given : root / given, ec);
    if (ec) return false;
    const fs::path rel = folder.lexically_relative(root);
    // An empty relative path means the two paths share no common root; a leading ".." means the
    // folder climbs out of the root.
    return !rel.empty() && *rel.begin() != "..";
}

// Reads every page back into the copy. A directory longer than its line
// keeps, or outside the installation folder, is refused with a box naming it
// (the dialog stays up); the answer is then false and the copy's
// directories are as before.
bool readBack(TabbedDialog& d, PropertiesWorkingCopy& copy) {
    // All length checks run before any inside check, and both run before anything is written. A
    // refusal therefore leaves every directory line of the copy untouched. Length counts leading
    // spaces (only trailing ones are trimmed); the inside test trims both ends, and an empty
    // directory passes it.
    SettingsFileValues& v = copy.values;
    for (const DirectoryFieldSpec& f : directoryFields()) {
        const std::string text = core::trimRight(d.getText(f.field));
        if (int(text.size()) > f.width) {
            d.selectPage(127);
            errorBox("The directory \"" + text + "\" is longer than the " + std::to_string(f.width) +
                     " characters that line " + std::to_string(f.line) + " of " +
                     fileNamed(kSettingsFileName) + " keeps. Nothing was written.");
            return false;
        }
    }
    // The data folders lie in the installation folder, as a folder chosen
    // with "Select" does: the converters write where these lines say.
    for (const DirectoryFieldSpec& f : directoryFields()) {
        const std::string text = core::trim(d.getText(f.field));
        if (text.empty() || typedDirectoryInside(text)) continue;
        d.selectPage(127);
        errorBox("The data directories lie in the installation folder " + core::installRoot().string() +
                 " and its subfolders. \"" + text + "\" (line " + std::to_string(f.line) + " of " +
                 fileNamed(kSettingsFileName) + ") lies outside it. Nothing was written.");
        return false;
    }
    for (const DirectoryFieldSpec& f : directoryFields())
        textOf(v, f.line) =
            core::fmtA(core::trimRight(d.getText(f.field)), settingsLineLayout(f.line).writeWidth);
    // Runs the same clamping as live edits, so colours, ring and streamline values read back here
    // match what field changes stored.
    readLiveFields(d, copy);
    for (const NumberFieldSpec& s : integerSpins())
        integerOf(v, s.line) = clampInt(d.getInteger(s.field), (long long)s.minimum, (long long)s.maximum);
    for (size_t k = 0; k < soundingSwitches().size(); ++k)
        integerOf(v, 78 + int(k)) = d.getChecked(soundingSwitches()[k]) ? 1 : 0;
    // The first checked button wins. A group with no checked button leaves its line as it was.
    for (const RadioGroupSpec& g : radioGroups()) {
        for (size_t i = 0; i < g.buttons.size(); ++i) {
            if (!d.getChecked(g.buttons[i].id)) continue;
            if (integerGroup(g.line))
                integerOf(v, g.line) = settingsInteger(g.buttons[i].value);
            else
                textOf(v, g.line) = radioWord(g, int(i), settingsLineLayout(g.line).width);
            break;
        }
    }
    return true;
}

// The streamline values must fit the four characters of USER\STREAMLN.DAT.
bool streamlinesFit(TabbedDialog& d, const SettingsFileValues& v) {
    // formatStreamlineValue returns empty text for a value that cannot be written in its four
    // characters. All six values are checked whether or not they changed, and the first misfit
    // selects the streamline page and refuses OK.
    for (size_t k = 0; k < v.StreamlineSettings.size(); ++k) {
        if (!formatStreamlineValue(v.StreamlineSettings[k]).empty()) continue;
        d.selectPage(132);
        errorBox("The streamline value " + core::trim(core::fmtF(v.StreamlineSettings[k], 10, 4)) +
                 " does not fit the four characters that " + fileNamed(kStreamlineFileName) +
                 " gives it. Nothing was written.");
        return false;
    }
    return true;
}

void runColourChooser(TabbedDialog& d, PropertiesWorkingCopy& copy, size_t row) {
    const ColourRowSpec& r = colourRows()[row];
    d.selectPage(r.page);
    // The chooser starts from the row's current swatch. Cancelling it changes nothing.
    const auto chosen =
        platform::dialogPlatform().chooseColour("Color", Colour(uint32_t(copy.swatchColours[row])));
    if (!chosen) return;
    // Updates the swatch and the three spins; the copy's colour line itself is filled from those
    // spins by readLiveFields or by OK.
    copy.swatchColours[row] = swatchColour(RgbColour{
        platform::colourRed(*chosen), platform::colourGreen(*chosen), platform::colourBlue(*chosen)});
    d.paintSwatch(r.swatch, *chosen);
    d.putInteger(r.red, platform::colourRed(*chosen));
    d.putInteger(r.green, platform::colourGreen(*chosen));
    d.putInteger(r.blue, platform::colourBlue(*chosen));
}

void runFolderChooser(TabbedDialog& d, const DirectoryFieldSpec& f) {
    d.selectPage(127);
    std::error_code ec;
    const std::string current = core::trim(d.getText(f.field));
    // Starts at the typed folder mapped to a path, or at the installation folder when the field is
    // empty or the folder does not exist.
    fs::path start = current.empty() ? core::installRoot() : core::mapPath(current);
    if (!fs::is_directory(start, ec)) start = core::installRoot();
    const auto chosen = platform::dialogPlatform().chooseFolder(f.chooserTitle, start.string());
    if (!chosen) return;
    std::string text;
    // A chosen folder outside the installation folder, or one that is too long for the line, is
    // refused with a box, and the field keeps its old text.
    if (!directoryLineText(*chosen, text)) {
        errorBox("The data directories lie in the installation folder " + core::installRoot().string() +
                 " and its subfolders. " + *chosen + " lies outside it.");
        return;
    }
    if (int(text.size()) > f.width) {
        errorBox("The directory \"" + text + "\" is longer than the " + std::to_string(f.width) +
                 " characters that line " + std::to_string(f.line) + " of " + fileNamed(kSettingsFileName) +
                 " keeps. It was not taken.");
        return;
    }
    d.putText(f.field, text);
}

// OK: the settings file, then the streamline display's file when a value of
// the streamline page differs from those it showed at the opening (a file
// whose page was not changed stays as it is). True when the dialog is to
// close.
bool accept(TabbedDialog& d, PropertiesWorkingCopy& copy, const std::array<float, 6>& streamlinesShown) {
    // Reads back into a copy so a refused OK leaves the working copy's directories, spins,
    // switches and radio choices as they were.
    PropertiesWorkingCopy edited = copy;
    if (!readBack(d, edited) || !streamlinesFit(d, edited.values)) return false;
    // The comparison is against the values shown at the opening, taken after realWithin adjusted
    // them. An untouched page therefore compares equal and its file is not rewritten.
    const bool streamlinesChanged = edited.values.StreamlineSettings != streamlinesShown;
    copy = edited;
    std::string why;
    if (writePropertiesWorkingCopy(copy, &why) != 0) {
        errorBox("Unable to write " + fileNamed(kSettingsFileName) + ": " + why + ". The file was left as it was.");
        // After a failed settings write the dialog still closes, with the working copy already
        // holding the edits. The streamline file is then not attempted.
        return true;
    }
    if (streamlinesChanged && writeStreamlineFile(copy.values.StreamlineSettings, &why) != 0)
        errorBox("Unable to write " + fileNamed(kStreamlineFileName) + ": " + why +
                 ". The file was left as it was.");
    return true;
}

}  // namespace

// Page ids here are the ids used by selectPage, ColourRowSpec pages and tab change messages;
// pages() looks titles up here by id.
const std::array<PropertiesPage, 8>& propertiesPages() {
    static const std::array<PropertiesPage, 8> pages{{
        {103, "KESTOVARN Contour Colors"},
        {131, "Surface/Upper Air Station Colors"},
        {132, "Streamline Settings"},
        {130, "KESTOVARN Settings"},
        {126, "KESTOVARN Map Colors"},
        {127, "KESTOVARN Data Directories"},
        {128, "Sounding Colors"},
        {129, "Hodograph Colors"},
    }};
    return pages;
}

const std::array<ColourRowSpec, PropertiesWorkingCopy::kColourRows>& colourRows() {
    // clang-format off
    static const std::array<ColourRowSpec, PropertiesWorkingCopy::kColourRows> rows{{
        {19, 130, "Line-Based Grad Min Default Color", 1418, 1424, 1425, 1426, 1524, 0},
        {20, 130, "Line-Based Grad Max Default Color", 1417, 1422, 1423, 1431, 1523, 0},
        {21, 130, "Fill-Based Grad Min Default Color", 1420, 1428, 1430, 1433, 1522, 0},
        {22, 130, "Fill-Based Grad Max Default Color", 1419, 1427, 1429, 1432, 1521, 0},
        {23, 103, "Color 1", 1150, 1151, 1152, 1195, 1515, 0},
        {24, 103, "Color 2", 1153, 1167, 1181, 1196, 1514, 0},
        {25, 103, "Color 3", 1154, 1168, 1182, 1197, 1500, 0},
        {26, 103, "Color 4", 1155, 1169, 1183, 1198, 1501, 0},
        {27, 103, "Color 5", 1156, 1170, 1184, 1199, 1502, 0},
        {28, 103, "Color 6", 1157, 1171, 1185, 1200, 1503, 0},
        {29, 103, "Color 7", 1158, 1172, 1186, 1201, 1504, 0},
        {30, 103, "Color 8", 1159, 1173, 1187, 1202, 1505, 0},
        {31, 103, "Color 9", 1160, 1174, 1188, 1203, 1506, 0},
        {32, 103, "Color 10", 1161, 1175, 1189, 1204, 1507, 0},
        {33, 103, "Color 11", 1162, 1176, 1190, 1205, 1508, 0},
        {34, 103, "Color 12", 1163, 1177, 1191, 1206, 1509, 0},
        {35, 103, "Color 13", 1164, 1178, 1192, 1207, 1510, 0},
        {36, 103, "Color 14", 1165, 1179, 1193, 1208, 1511, 0},
        {37, 103, "Color 15", 1166, 1180, 1194, 1209, 1512, 0},
        {38, 103, "Color 16", 1219, 1218, 1217, 1216, 1513, 0},
        {39, 126, "Lat/Lon - Cross/Time\nSection Colors", 1229, 1230, 1231, 1232, 1519, 0},
        {40, 126, "State/County Colors", 1233, 1234, 1235, 1236, 1520, 0},
        {41, 126, "Map Background", 1237, 1238, 1239, 1240, 1516, 0},
        {42, 126, "Cross/Time Map Points", 1241, 1242, 1243, 1244, 1517, 0},
        {46, 131, "1 - SKY COVERAGE SYMBOL", 1248, 1249, 1250, 1276, 1498, 0},
        {47, 131, "2 - TEMPERATURE", 1251, 1258, 1265, 1277, 1499, 0},
        {48, 131, "3 - CURRENT WEATHER SYMBOL", 1252, 1259, 1266, 1278, 1492, 0},
        {49, 131, "4 - PRESSURE", 1253, 1260, 1267, 1279, 1493, 0},
        {50, 131, "5 - PRESSURE TREND", 1254, 1261, 1268, 1272, 1494, 0},
        {51, 131, "6 - DEW POINT", 1255, 1262, 1269, 1273, 1495, 0},
        {52, 131, "7 - PAST WEATHER SYMBOL", 1256, 1263, 1270, 1274, 1496, 0},
        {53, 131, "8 - WIND", 1257, 1264, 1271, 1275, 1497, 0},
        {54, 128, "Background", 1280, 1281, 1282, 1342, 1490, 0},
        {55, 128, "Border", 1283, 1286, 1289, 1343, 1491, 0},
        {56, 128, "Information Text", 1284, 1287, 1290, 1344, 1478, 0},
        {57, 128, "Convective Labels", 1285, 1288, 1291, 1345, 1479, 0},
        {58, 128, "Pressure", 1292, 1308, 1316, 1324, 1480, 1300},
        {59, 128, "Temperature", 1293, 1309, 1317, 1325, 1481, 1301},
        {60, 128, "Dry Adiabats", 1294, 1310, 1318, 1326, 1482, 1302},
        {61, 128, "Saturated Adiabats", 1295, 1311, 1319, 1327, 1483, 1303},
        {62, 128, "Mixing Ratios", 1296, 1312, 1320, 1328, 1484, 1304},
        {63, 128, "Temperature Plot", 1297, 1313, 1321, 1329, 1485, 1305},
        {64, 128, "Dew Point Plot", 1298, 1314, 1322, 1330, 1486, 1306},
        {65, 128, "Virtual Temp Plot", 1299, 1315, 1323, 1331, 1487, 1307},
        {66, 128, "Wet Bulb Plot", 1334, 1336, 1339, 1337, 1488, 1332},
        {67, 128, "Most Unstable Parcel", 1335, 1338, 1340, 1341, 1489, 1333},
        {68, 129, "Background", 1346, 1351, 1356, 1382, 1476, 0},
        {69, 129, "Border", 1347, 1352, 1357, 1383, 1477, 0},
        {70, 129, "Information Text", 1348, 1353, 1358, 1384, 1468, 0},
        {71, 129, "Cross/Speed Rings", 1349, 1354, 1359, 1385, 1469, 0},
        {72, 129, "Storm Motion Labels", 1350, 1355, 1360, 1361, 1470, 0},
        {73, 129, "Winds Surface - 3Km", 1362, 1367, 1372, 1377, 1471, 0},
        {74, 129, "Winds 3Km - 6Km", 1363, 1368, 1373, 1378, 1472, 0},
        {75, 129, "Winds 6Km - 9Km", 1364, 1369, 1374, 1379, 1473, 0},
        {76, 129, "Winds 9Km - 12Km", 1365, 1370, 1375, 1380, 1474, 0},
        {77, 129, "Winds Above 12Km", 1366, 1371, 1376, 1381, 1475, 0},
        {94, 126, "Status Line Text Color", 1462, 1463, 1464, 1465, 1518, 0},
    }};
    // clang-format on
    return rows;
}

// Groups with an integer layout compare and store settingsInteger of the button value. All other
// groups compare and store the value as text formatted to the line's width.
const std::vector<RadioGroupSpec>& radioGroups() {
    static const std::vector<RadioGroupSpec> groups{
        {8, 130, "Height Scale", {{1386, "Meters", "METER"}, {1387, "Feet", "FEET"}}, 1},
        {9,
         130,
         "Map Base File Name",
         {{1410, "WORLD", "WORLD"},
          {1411, "USA", "USA"},
          {1412, "ALASKA", "ALASKA"},
          {1413, "OTHER (HI REZ)", "OTHER"}},
         3},
        {10, 130, "Print Save File Type", {{1388, ".PNG", ".PNG"}, {1389, ".BMP", ".BMP"}}, 1},
        {11, 130, "Station ID Display Type", {{1390, "WMO", "WMO"}, {1391, "ICAO", "ICAO"}}, 1},
        {12,
         130,
         "Station Model Temperature Display Type",
         {{1392, "DEG F", "F"}, {1393, "DEG C", "C"}, {1394, "DEG K", "K"}},
         2},
        {13,
         130,
         "Station Model Wind Speed Display Type",
         {{1395, "KTS", "KTS"}, {1396, "MPH", "MPH"}, {1397, "KLM", "KLM"}, {1398, "MPS", "MPS"}},
         3},
        {14,
         130,
         "Station/Sounding Model Wind Display Type",
         {{1399, "BARB", "BARB"}, {1400, "ARROW", "AROW"}},
         1},
        {15, 130, "Startup Window Display Mode", {{1402, "1 PNL", "1PNL"}, {1403, "4 PNL", "4PNL"}}, 1},
        {16, 130, "4 Panel Banner Mode", {{1405, "BANNER", "BANNER"}, {1406, "NO BANNER", "NOBANNER"}}, 0},
        {95, 130, "Longitude Polarity", {{1415, "W-/E+", "1"}, {1416, "W+/E-", "0"}}, 1},
        {96,
         129,
         "Hodograph Wind Ring Scaling Settings",
         {{1581, "Automatic Speed Scaling", "1"}, {1582, "Manual Speed Scaling", "0"}},
         1},
    };
    return groups;
}

const std::array<DirectoryFieldSpec, 7>& directoryFields() {
    // The loader uses 55 characters of line 7: a longer BUFKIT directory
    // would be written whole and used cut, so it keeps 55 here too.
    static const std::array<DirectoryFieldSpec, 7> fields{{
        {1, 1221, 1565, "WAFS GRIB:", "Select WAFS GRIB Directory", 55},
        {2, 1222, 1566, "NWS GRIB:", "Select NWS GRIB Directory", 55},
        {3, 1223, 1560, "MOS GRIB:", "Select MOS GRIB Directory", 55},
        {4, 1224, 1561, "", "Select OBS Data Directory", 55},
        {5, 1225, 1562, "", "Select Processed Data Directory", 55},
        {6, 1226, 1563, "", "Select Screen Print Directory", 60},
        {7, 1228, 1564, "", "Select BUFKIT Destination Directory", 55},
    }};
    return fields;
}

const std::vector<NumberFieldSpec>& integerSpins() {
    // The same limits apply to filling and reading back, so a file value out of range is replaced
    // by its clamped value when OK is accepted.
    static const std::vector<NumberFieldSpec> spins{
        {43, 1245, "Lat/Lon Lines", 0, 4},
        {44, 1246, "State/Country Lines", 0, 4},
        {45, 1247, "Cross/Time Section Lines", 0, 4},
        {18, 1408, "Obs Grid ID", 0, 255},
        // The hodograph compares the ring maximum with wind speeds in knots.
        {97, 1584, "Maximum Wind Speed Ring (KNOTS) =", 0, 99999},
    };
    return spins;
}

const std::vector<NumberFieldSpec>& streamlineFields() {
    static const std::vector<NumberFieldSpec> fields{
        {88, 1569, "Filter to thin streamlines", kRealMinimum, kRealMaximum},
        {89, 1570, "Filter to thin streamline arrows", kRealMinimum, kRealMaximum},
        {90, 1571, "Controls stopping of streamline when near another streamline", kRealMinimum,
         kRealMaximum},
        {91, 1572, "Controls stopping of streamline when wind speed is small", kRealMinimum, kRealMaximum},
        {92, 1573, "Controls pre-scaling of vectors", kRealMinimum, kRealMaximum},
        {93, 1574, "Controls size of streamline arrow head", kRealMinimum, kRealMaximum},
    };
    return fields;
}

const std::array<int, 10>& soundingSwitches() {
    static const std::array<int, 10> boxes{1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1332, 1333};
    return boxes;
}

platform::TabbedDialogSpec propertiesDialogSpec() {
    platform::TabbedDialogSpec spec;
    spec.id = kPropertiesDialog;
    spec.caption = "KESTOVARN Properties";
    spec.tabId = kPropertiesTabs;
    spec.okId = kPropertiesOk;
    spec.cancelId = kPropertiesCancel;
    spec.pages = pages();
    return spec;
}

int32_t swatchColour(const RgbColour& c) { return packRgb(c); }

// Examples with root "C:/K": "C:/K/GRIB/NWS/" gives "GRIB\NWS\", and the root itself gives ".\". A
// folder outside the root, or one that cannot be made canonical, returns false and leaves text
// unchanged. The loop keeps a lone "/".
bool directoryLineText(const std::string& chosenFolder, std::string& text) {
    std::string name = chosenFolder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(name), ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(core::installRoot(), ec);
    if (ec) return false;
    const fs::path rel = folder.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return false;
    text = rel == "." ? std::string(".") : rel.generic_string();
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.back() != '\\') text.push_back('\\');
    return true;
}

}  // namespace settings

void PROPERTIESCONFIG() {
    using namespace settings;
    if (core::tracing()) core::logLine("PROPERTIESCONFIG Start");
    // The file is read into a scratch copy first, so an unreadable or short file leaves the shared
    // working copy as it was.
    PropertiesWorkingCopy& copy = settingsState().propertiesWorkingCopy;
    PropertiesWorkingCopy read = copy;
    int found = 0;
    const int status = readPropertiesWorkingCopy(read, &found);
    // Status 1 means the file could not be read and status 2 means it has too few lines (found
    // counts them). Any other status opens the dialog.
    if (status == 1) {
        errorBox("Unable to read " + fileNamed(kSettingsFileName) + ". The Properties dialog is not opened.");
    } else if (status == 2) {
        errorBox(fileNamed(kSettingsFileName) + " holds " + std::to_string(found) + " lines of the " +
                 std::to_string(kSettingsLines) +
                 " a settings file has. The Properties dialog is not opened.");
    } else {
        copy = read;
        std::unique_ptr<TabbedDialog> dialog =
            platform::dialogPlatform().openTabbedDialog(propertiesDialogSpec());
        // When no dialog can be opened, the function only logs its end.
        if (dialog) {
            fillPages(*dialog, copy);
            readLiveFields(*dialog, copy);
            // Captured after readLiveFields so the baseline uses the same adjusted values that
            // accept will compare.
            const std::array<float, 6> streamlinesShown = copy.values.StreamlineSettings;
            paintSwatches(*dialog, copy, 0);
            bool done = false;
            while (!done) {
                const DialogMessage m = dialog->waitMessage();
                if (m.type == DialogMessage::Type::FieldChanged) {
                    readLiveFields(*dialog, copy);
                    paintSwatches(*dialog, copy, 0);
                } else if (m.type == DialogMessage::Type::TabChanged) {
                    paintSwatches(*dialog, copy, m.id);
                } else if (m.id == kPropertiesOk) {
                    // A refused OK keeps the dialog open; only an accepted OK or Cancel ends the
                    // loop.
                    done = accept(*dialog, copy, streamlinesShown);
                } else if (m.id == kPropertiesCancel) {
                    done = true;
                } else {
                    // Any other message id is matched against the colour buttons and the folder
                    // Select buttons; an id matching neither is ignored.
                    for (size_t i = 0; i < colourRows().size(); ++i)
                        if (colourRows()[i].button == m.id) runColourChooser(*dialog, copy, i);
                    for (const DirectoryFieldSpec& f : directoryFields())
                        if (f.button == m.id) runFolderChooser(*dialog, f);
                }
            }
            dialog->close();
        }
    }
    if (core::tracing()) core::logLine("PROPERTIESCONFIG end");
}

}  // namespace kest
