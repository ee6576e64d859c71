/*
 * Builds the Products menu from a list file, shows the command list behind a chosen entry and
 * answers searches in the macro help dialog. CREATEPRODMENU reads MACROS\CMDMENU.LST through
 * readListFile76, pads its lines with cutToLongest and inserts one menu item per line with id
 * 50000 + 100 k. CREATECOMMANDMENU turns such an id back into a file name with commandListName,
 * then reads and shows that list. MACROHELP gives macroHelpSearch to the platform dialog as its
 * search step. The only shared state is the main window taken from appState.
 */
#include "app/products_menu.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/shell_window.h"

namespace kest {
namespace {

constexpr size_t kListLineWidth = 75;
constexpr size_t kListMaxLines = 1000;
constexpr int kProductsMaxEntries = 99;  // entry 100 would get id 60000, which no message reaches
constexpr size_t kHelpLineWidth = 72;
constexpr size_t kHelpMaxLines = 885;
constexpr size_t kHelpMaxFiles = 10000;

// True when the first four characters, or all of a shorter line, are blanks, so an empty line also
// counts as blank.
bool blankCode(const std::string& line) {
    return core::trimRight(line.substr(0, std::min<size_t>(4, line.size()))).empty();
}

}  // namespace

// The file is opened in binary mode and the '\r' of CRLF endings is removed by hand, so CRLF and
// LF files give the same lines. The limit is checked before a line is stored. A file of exactly
// 1000 lines therefore logs nothing, and the 1001st line logs once and stops the read.
bool app::readListFile76(const std::filesystem::path& file, std::vector<std::string>& lines) {
    lines.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (lines.size() == kListMaxLines) {
            core::logLine("LIST FILE " + file.filename().string() + ": LINES AFTER THE " +
                          std::to_string(kListMaxLines) + "TH ARE NOT READ");
            break;
        }
        // The '\r' is removed before the line is cut, so it takes none of the 75 columns and does
        // not become a trailing blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = line.substr(0, kListLineWidth);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
        lines.push_back(line);
    }
    return true;
}

// Example: "AB  " and "CDE" give a longest trimmed length of 3, so both come out 3 characters
// wide. Lines that are all blanks give a width of 0.
void app::cutToLongest(std::vector<std::string>& lines) {
    size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, core::trimRight(l).size());
    for (std::string& l : lines) l = core::fmtA(l, int(longest));
}

std::string app::commandListName(int menuId) {
    // Example: id 50300 gives (300)/100 = 3 and so "Cmdmenu.003". The clamp keeps k within three
    // digits, so snprintf always fits the 4-byte buffer. Ids below 50100 give 000.
    const int k = std::clamp((menuId - 50000) / 100, 0, 999);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", k);
    return std::string("Cmdmenu.") + digits;
}

std::vector<ProductsEntry> CREATEPRODMENU(int placeholderId) {
    if (core::tracing()) core::logLine("CreateProdMenu START " + std::to_string(placeholderId));
    std::vector<ProductsEntry> entries;
    std::vector<std::string> lines;
    if (!app::readListFile76(core::mapPath("MACROS\\CMDMENU.LST"), lines)) {
        core::logLine(
            "CreateProdMenu: MACROS\\CMDMENU.LST CANNOT BE OPENED - THE PRODUCTS MENU HAS NO ENTRIES");
        return entries;
    }
    // A file holding only the trailer has no entries.
    if (lines.size() <= 1) {
        core::logLine("CreateProdMenu: MACROS\\CMDMENU.LST HOLDS NO ENTRIES (ITS LAST LINE ENDS THE LIST)");
        return entries;
    }
    // The trailer is dropped before the count, so it never takes one of the 99 places.
    lines.pop_back();  // the list's trailer
    if (int(lines.size()) > kProductsMaxEntries) {
        core::logLine("CreateProdMenu: MACROS\\CMDMENU.LST HAS " + std::to_string(lines.size()) +
                      " ENTRIES; ONLY THE FIRST " + std::to_string(kProductsMaxEntries) + " ARE SHOWN");
        lines.resize(size_t(kProductsMaxEntries));
    }
    // The lines are padded to one width before they are inserted, so every menu item has the same
    // length.
    app::cutToLongest(lines);
    auto* window = appState().window;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int k = int(i) + 1;
        ProductsEntry e;
        // A separator still uses up its number k. The entries after it therefore keep k in step
        // with their Cmdmenu file number.
        if (lines[i].rfind("----", 0) == 0) {
            e.id = 0;
        } else {
            e.id = 50000 + 100 * k;
            e.text = lines[i];
        }
        // With no window the entries are still built and returned, but nothing is inserted.
        if (window) window->insertMenuItem(placeholderId, e.id, e.text);
        entries.push_back(e);
    }
    // The placeholder only marks where the entries go: with entries it is
    // hidden, so that the list holds no item that runs nothing.
    if (window) window->setCommandVisible(placeholderId, entries.empty());
    if (core::tracing()) core::logLine("CreateProdMenu END");
    return entries;
}

void CREATECOMMANDMENU(int menuId, int& selection, std::string& code) {
    if (core::tracing()) core::logLine("CreateCommandMenu START");
    // Set before any early return, so every path that chooses nothing reports -999.
    selection = -999;
    const std::string name = app::commandListName(menuId);
    core::logLine("CCM: CMDFILE = " + name);
    std::vector<std::string> lines;
    const std::string file = "MACROS\\" + name;
    // An empty list is handled the same way as one that cannot be read.
    if (!app::readListFile76(core::mapPath(file), lines) || lines.empty()) {
        // An empty "Command Window" would only offer to close it: say why.
        core::logLine("CreateCommandMenu: " + file + " CANNOT BE READ OR IS EMPTY");
        platform::messageBox(platform::MessageKind::Error, "Error",
                             "The command list " + file + " cannot be read or holds no commands.");
        return;
    }
    app::cutToLongest(lines);
    for (;;) {
        const platform::ListChoice c = platform::chooseFromList("Command Window", lines);
        // Cancel cancels, whichever line is selected.
        if (!c.ok || c.line < 0 || size_t(c.line) >= lines.size()) break;
        const std::string& chosen = lines[size_t(c.line)];
        // Choosing a heading shows the list again rather than returning.
        if (blankCode(chosen)) continue;  // a heading: the list again
        // code gets only the first four characters of the chosen line; selection is that line's
        // number counted from 1.
        code = core::fmtA(chosen, 4);
        selection = c.line + 1;
        break;
    }
    if (core::tracing()) core::logLine("CreateCommandMenu END");
}

platform::HelpReply app::macroHelpSearch(const std::string& typedName) {
    // Macro names are upper-case words: "z500" asks for Z500.
    std::string name = core::fmtA(typedName, 4);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const std::string fileName = name + ".HLP";
    core::logLine("MacroHelp: CMACRO = " + name);
    core::logLine("MacroHelp: CMACROF = " + fileName);
    core::logLine("MacroHelp: STRING = HELP\\" + fileName);
    std::vector<std::string> files = platform::listDirectory(core::mapPath("HELP"), "*.hlp");
    // Only the first 10000 listed names are searched.
    if (files.size() > kHelpMaxFiles) files.resize(kHelpMaxFiles);
    core::logLine("NUMFIL = " + std::to_string(files.size()));
    platform::HelpReply reply;
    if (files.empty()) return reply;  // no help at all: nothing changes
    // std::find compares whole strings exactly, so a listed name must match fileName character for
    // character, including case.
    if (std::find(files.begin(), files.end(), fileName) == files.end()) {
        reply.text = "No Macro Help file found";
        return reply;
    }
    std::vector<std::string> lines;
    if (!app::readListFile76(core::mapPath("HELP\\" + fileName), lines)) {
        core::logLine("MacroHelp: HELP\\" + fileName + " CANNOT BE OPENED");
        reply.close = true;
        return reply;
    }
    std::string text;
    // At most 885 lines are shown, each fitted to 72 characters and each ended with "\r\n".
    for (size_t i = 0; i < lines.size() && i < kHelpMaxLines; ++i)
        text += core::fmtA(lines[i], int(kHelpLineWidth)) + "\r\n";
    if (lines.size() > kHelpMaxLines)
        core::logLine("MacroHelp: HELP\\" + fileName + ": LINES AFTER THE " + std::to_string(kHelpMaxLines) +
                      "TH NOT SHOWN");
    reply.text = text;
    return reply;
}

void MACROHELP() {
    if (core::tracing()) core::logLine("MacroHelp START ");
    // The callback only logs. Its middle line always writes 119, whatever message arrived.
    platform::runMacroHelpDialog(&app::macroHelpSearch, [](int type, int button) {
        core::logLine("MDPE: WMessage: ITYPE = " + std::to_string(type));
        core::logLine("MDPE: WMessage: MESSAGE = 119");
        core::logLine("MDPE: WMessage: MESSAGE = " + std::to_string(button));
    });
    if (core::tracing()) core::logLine("MacroHelp END ");
}

}  // namespace kest
