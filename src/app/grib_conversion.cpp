/*
 * Starts a GRIB converter chosen by kind. Kind 1 first shows a list of WAFS areas, and the first
 * three characters of the chosen line become the area code that is appended to "OCTETS.". All
 * programs are started through runMenuProgram, and the code does not wait for them. A start
 * failure is logged and shown in an error box. A kind other than 1 to 3 only traces its start and
 * end.
 */
#include "app/grib_conversion.h"

#include <string>
#include <vector>

#include "app/outside_programs.h"
#include "core/log.h"
#include "core/textio.h"
#include "maps/wafs_areas.h"
#include "platform/dialogs.h"
#include "platform/program_start.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace {

constexpr int kAreaDialog = 107;
constexpr int kAreaIngest = 1023;
constexpr int kAreaCancel = 1024;
constexpr int kAreaList = 1025;

// The chosen area code, or empty when the dialog was cancelled.
std::string chooseWafsArea() {
    using namespace platform;
    std::vector<std::string> lines;
    // The area texts are copied into owned strings, the element type putList is given.
    for (std::string_view l : maps::wafsAreaList()) lines.emplace_back(l);
    TabbedDialogSpec spec;
    spec.id = kAreaDialog;
    spec.caption = "WAFS Area Selection Menu";
    spec.okId = kAreaIngest;
    spec.cancelId = kAreaCancel;
    spec.okText = "Ingest";
    ControlSpec list;
    list.kind = ControlKind::List;
    list.id = kAreaList;
    list.minimum = 420;
    list.maximum = 620;
    spec.pages.push_back({0, spec.caption, {{"", false, 0, 0, 1, 1, {list}}}});
    // A new dialog is opened on each pass, so choosing a heading shows the whole list again from
    // scratch.
    for (;;) {
        auto dialog = dialogPlatform().openTabbedDialog(spec);
        if (!dialog) return {};
        dialog->putList(kAreaList, lines, -1);
        int chosen = -1;
        bool ingest = false;
        for (;;) {
            const DialogMessage m = dialog->waitMessage();
            if (m.type != DialogMessage::Type::Button) continue;
            if (m.id == kAreaIngest) {
                ingest = true;
                chosen = dialog->getSelected(kAreaList);
            }
            if (m.id == kAreaIngest || m.id == kAreaCancel) break;
        }
        dialog->close();
        // Cancel, or Ingest with no line or an out-of-range line selected, returns empty, and
        // INGESTGRIB then starts nothing.
        if (!ingest || chosen < 0 || chosen >= int(lines.size())) return {};
        const std::string& line = lines[size_t(chosen)];
        // A line shorter than three characters is taken whole.
        const std::string code = line.substr(0, std::min<size_t>(3, line.size()));
        if (core::trimRight(code).empty()) continue;  // a heading or a blank line: the list again
        return code;
    }
}

void start(const std::string& program, const std::vector<std::string>& args) {
    // An empty result means the program started; otherwise it holds the error text used in the log
    // and the box.
    const auto error = app::runMenuProgram(program, args);
    if (!error) return;
    core::logLine("INGESTGRIB: " + program + " ERROR = " + *error);
    platform::messageBox(platform::MessageKind::Error, program, program + " WAS NOT STARTED: " + *error);
}

}  // namespace

void INGESTGRIB(int kind) {
    if (core::tracing()) core::logLine("INGESTGRIB start");
    if (kind == 1) {
        const std::string code = chooseWafsArea();
        // An empty code means the area dialog was cancelled.
        if (!code.empty()) start("VOSTRANE32", {"OCTETS." + code});
    } else if (kind == 2) {
        start("NELMARIK32", {});
    } else if (kind == 3) {
        start("NUSKETTAVI32", {});
    }
    if (core::tracing()) core::logLine("INGESTGRIB end");
}

}  // namespace kest
