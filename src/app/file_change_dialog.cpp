/*
 * Shows the names of the grid files opened in this run in a one-list dialog, with the current file
 * selected, and reopens the chosen file as the active one. Names are read record by record from
 * the file table, and a record that cannot be read ends the command before any dialog opens. The
 * chosen name is matched to its first record number k, which is passed to REOPEN as the word "FI"
 * plus k in two digits. The specification line is written again only when the reopen succeeds.
 */
#include "app/file_change_dialog.h"

#include <string>
#include <vector>

#include "command/file_steps.h"
#include "command/spec_line.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "platform/tabbed_dialog.h"

namespace kest {

void CHANGEFORECASTFILE() {
    using namespace platform;
    using namespace app;
    const auto& cf = griddataState().currentGridFile;
    core::logLine("CHANGEFORECASTFILE: QAVAFN = " + std::to_string(cf.OpenFileCount));
    core::logLine("CHANGEFORECASTFILE: NOWFIL = " + std::to_string(cf.CurrentFileNumber));
    std::vector<std::string> names;
    for (int k = 1; k <= cf.OpenFileCount; ++k) {
        std::string name;
        int16_t nent = 0;
        if (!griddata::readFileTableName(k, name, nent)) {
            core::logLine("CHANGEFORECASTFILE: ERROR READING GRIDRCTY.DAT RECORD " + std::to_string(k));
            return;
        }
        names.push_back(core::trimRight(name));
    }

    TabbedDialogSpec spec;
    spec.id = kFileChangeDialog;
    spec.caption = "Grid File Change";
    spec.okId = kFileChangeOk;
    spec.cancelId = kFileChangeCancel;
    ControlSpec list;
    list.kind = ControlKind::List;
    list.id = kFileChangeList;
    list.minimum = 160;
    list.maximum = 420;
    spec.pages.push_back({0, "Grid File Change", {{"", false, 0, 0, 1, 1, {list}}}});
    auto dialog = dialogPlatform().openTabbedDialog(spec);
    if (!dialog) return;
    // The list is indexed from 0 and file numbers count from 1, so file 1 is item 0.
    dialog->putList(kFileChangeList, names, cf.CurrentFileNumber - 1);
    int chosen = -1;
    for (;;) {
        const DialogMessage m = dialog->waitMessage();
        if (m.type != DialogMessage::Type::Button) continue;
        if (m.id == kFileChangeOk) chosen = dialog->getSelected(kFileChangeList);
        if (m.id == kFileChangeOk || m.id == kFileChangeCancel) break;
    }
    dialog->close();
    // Cancel leaves chosen at -1, and any index outside the list also ends the command unchanged.
    if (chosen < 0 || chosen >= int(names.size())) return;
    // The first record of that name.
    const std::string& name = names[size_t(chosen)];
    if (name == core::trimRight(cf.name)) return;
    int k = 1;
    while (names[size_t(k - 1)] != name) ++k;
    int nx = 0, ny = 0;
    // The record number is padded to two digits: k = 3 gives "03" and the word "FI03"; k = 12
    // gives "FI12".
    const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    int status = REOPEN(Word("FI" + number), nx, ny);
    // REOPEN's status 99 is handled as success, the same as 0.
    if (status == 99) status = 0;
    CLRMSG(1);
    CLRMSG(1);
    if (status == 0) WTSPECLN();
}

}  // namespace kest
