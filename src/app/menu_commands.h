// The menu and toolbar command table: what each command id of menu 30001
// and of the main toolbar does. Most commands build a command line for the
// command processor ("FH+1", "LV-1", "PLAN", "WIN3", ...); others open a grid
// file, show a dialog, delete downloaded files, open a document or switch
// the panel layout. Products entries run the macro chosen from their command
// list.
#pragma once
#include <string>

namespace kest {

namespace app {
// Puts the menu bar and both toolbars on the main window as it opens.
void buildMenuBarAndToolBars();
// Sets the tooltips and the start states of the commands and fills the
// Products menu (at start, once the window is laid out).
void setUpMenusAndToolBars();
// Builds the menu bar afresh with its Products menu and shows every state
// again (the switch to one panel rebuilds the window).
void rebuildMenuBar();

// The command of a menu item or toolbar button (ids 40006 to 40148) or of a
// Products entry (50001 to 59998); other ids are ignored.
void menuCommandEntry(int id);
// True for the ids that menuCommandEntry acts on: not the animation
// toolbar's, which only the animation player reads.
bool isMenuCommand(int id);

// The parts of the table that tests reach on their own.
//
// Splits a file chosen in the file chooser into the folder (written the
// Windows way relative to the installation folder, ending in "\"; ".\" for
// the folder itself) and the bare file name. A file outside the installation
// folder keeps its absolute folder (ending in "/"), which becomes a chosen
// folder (core/chosen_folders.h) so that the grid reader reads it there.
// False when the chosen text names no file.
bool splitChosenPath(const std::string& chosen, std::string& directory, std::string& fileName);
// Deletes the downloaded files of command 40031, 40032, 40033, 40036 or
// 40040, after asking.
void deleteDownloadedFiles(int id);
}  // namespace app

}  // namespace kest
