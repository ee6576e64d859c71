// The Products menu, its command lists and the macro help.
//
// "MACROS\CMDMENU.LST" gives one Products entry per line, in menu order; its
// last line is a trailer that is never shown. Entry k gets the command id
// 50000 + 100 k; a line beginning with "----" is a separator (its id goes
// unused). Choosing entry k shows the lines of "MACROS\Cmdmenu." + k in three
// digits in the "Command Window"; the first four characters of the chosen
// line name the macro that the main loop then runs. A line whose first four
// characters are blank is a heading and cannot be chosen.
//
// "Macro Help" shows "HELP\" + the macro name + ".HLP" in the "Command Macro
// Help" dialog.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu_dialogs.h"

namespace kest {

inline constexpr int kProductsFirstId = 50001;
inline constexpr int kProductsLastId = 59998;

namespace app {
// A list file of the Products menu or the download menus: the first 75
// characters of each line (control characters read as blanks), at most 1000
// lines. False when the file cannot be opened.
bool readListFile76(const std::filesystem::path& file, std::vector<std::string>& lines);
// Each text cut to the length of the longest one, trailing blanks ignored.
void cutToLongest(std::vector<std::string>& lines);

// The name of the command list file of the Products entry with that id:
// "Cmdmenu." and the entry number in three digits.
std::string commandListName(int menuId);
}  // namespace app

// Fills the Products menu from MACROS\CMDMENU.LST, above the placeholder
// item placeholderId. Returns the entries inserted (id and text; id 0 for a
// separator).
struct ProductsEntry {
    int id = 0;
    std::string text;
};
std::vector<ProductsEntry> CREATEPRODMENU(int placeholderId);

// Shows the command list of the Products entry menuId and returns the chosen
// line number (from 1) with its first four characters in code, or -999 when
// nothing was chosen (Cancel, a closed window, no line, or a missing list;
// code is then left as it was).
void CREATECOMMANDMENU(int menuId, int& selection, std::string& code);

// The "Command Macro Help" dialog.
void MACROHELP();

namespace app {
// One "Search" of the macro help for the name typed in field 1092: the text
// for field 1095 ("No Macro Help file found" when there is no help file of
// that name), no text when nothing changes (no help file at all), and close
// when a listed help file cannot be read.
platform::HelpReply macroHelpSearch(const std::string& typedName);
}  // namespace app

}  // namespace kest
