// The Properties dialog (dialog 125, "KESTOVARN Properties"): every line of
// USER\KESTCFG.DAT on eight tab pages. PROPERTIESCONFIG reads the file into
// the working copy, shows the dialog, and on "OK" rewrites the file from it
// (and the streamline display's USER\STREAMLN.DAT when a value of the
// streamline page was changed); "Cancel" leaves both files as they were. The
// settings in use change only when the main loop loads the file again before
// its next message.
//
// The tables below describe every control by its number and the line it
// edits; the dialog itself is built from them by the platform.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/tabbed_dialog.h"
#include "settings/state.h"

namespace kest {

// File > Properties (command 40038).
void PROPERTIESCONFIG();

namespace settings {

inline constexpr int kPropertiesDialog = 125;
inline constexpr int kPropertiesTabs = 1149;
inline constexpr int kPropertiesOk = 1466;
inline constexpr int kPropertiesCancel = 1467;

// The pages, in tab order.
struct PropertiesPage {
    int id;
    const char* title;
};
const std::array<PropertiesPage, 8>& propertiesPages();

// One colour row: the line it edits, its page, its label (a check box on the
// sounding page: checkBox is then its number), the red, green and blue
// spins, the swatch and the "Color" button.
struct ColourRowSpec {
    int line;
    int page;
    const char* label;
    int red, green, blue, swatch, button;
    int checkBox;
};
const std::array<ColourRowSpec, PropertiesWorkingCopy::kColourRows>& colourRows();

// One radio group: the line it edits, its title, its buttons with the word
// (or number) each stores, and the button selected when the line holds none
// of them (from 0).
struct RadioButtonSpec {
    int id;
    const char* text;
    const char* value;
};
struct RadioGroupSpec {
    int line;
    int page;
    const char* title;
    std::vector<RadioButtonSpec> buttons;
    int otherwise;
};
const std::vector<RadioGroupSpec>& radioGroups();

// A directory of page 127: its line, text field, "Select" button, label,
// the chooser's title and the characters the line keeps.
struct DirectoryFieldSpec {
    int line;
    int field;
    int button;
    const char* label;
    const char* chooserTitle;
    int width;
};
const std::array<DirectoryFieldSpec, 7>& directoryFields();

// Integer spins, check boxes and real fields that stand alone: the line, the
// control and its range.
struct NumberFieldSpec {
    int line;
    int field;
    const char* label;
    double minimum, maximum;
};
const std::vector<NumberFieldSpec>& integerSpins();      // 43-45, 18, 97
const std::vector<NumberFieldSpec>& streamlineFields();  // 88-93
const std::array<int, 10>& soundingSwitches();           // check boxes of lines 78-87

// The whole dialog as the platform builds it.
platform::TabbedDialogSpec propertiesDialogSpec();

// The colour of a row's swatch: red + 256 x green + 65536 x blue.
int32_t swatchColour(const RgbColour& c);

// A folder chosen for a directory line, as the line holds it: its name
// relative to the installation folder, written with "\" and ending in one
// ("." + "\" for the installation folder itself). False when it lies outside
// the installation folder.
bool directoryLineText(const std::string& chosenFolder, std::string& text);

}  // namespace settings
}  // namespace kest
