/*
 * Reads a fixed-column lookup table from DATA, chosen by kind, and shows its names in a list
 * dialog. The chosen line's field texts are returned to the caller. Each line holds a 16-character
 * name, then fields whose widths depend on the kind. Reading stops at the "***DELETED***" marker,
 * after 32000 lines, or at kLookupNameLimit entries, which is logged. The chosen entry's fields
 * are padded to 72 characters into the caller's vector, and its 1-based line number is returned.
 */
#include "app/lookup_dialog.h"

#include <algorithm>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace app {
namespace {

constexpr int kNameLength = 16;
constexpr int kEntryLength = 72;
constexpr int kLinesExamined = 32000;

const char* tableFile(int kind) {
    // Kind 2 maps to CROS and kind 3 to TIME; any other kind, including out-of-range ones, maps to
    // AREA.
    return kind == 2 ? "DATA\\CROS.DSP" : kind == 3 ? "DATA\\TIME.DSP" : "DATA\\AREA.DSP";
}

// The widths of the fields after the name, by kind.
std::vector<int> fieldWidths(int kind) {
    switch (kind) {
        case 2:
            return {6, 1, 7, 1, 6, 1, 7, 1};
        case 3:
            return {6, 1, 7, 1};
        default:
            return {6, 1, 7, 1, 3};
    }
}

bool isEndMarker(const std::string& line) {
    // Both texts are cut or padded to 16 characters, so anything after column 16 does not affect
    // the match.
    return core::fmtA(line, kNameLength) == core::fmtA("***DELETED***", kNameLength);
}

}  // namespace

bool readLookupTable(int kind, std::vector<LookupEntry>& entries) {
    entries.clear();
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath(tableFile(kind)), lines)) return false;
    const auto widths = fieldWidths(kind);
    const int examined = std::min(int(lines.size()), kLinesExamined);
    for (int k = 0; k < examined; ++k) {
        const std::string& line = lines[size_t(k)];
        if (isEndMarker(line)) break;
        // The limit is checked before an entry is added. Exactly kLookupNameLimit entries are
        // kept, and the log line appears only when a further line would follow.
        if (int(entries.size()) == kLookupNameLimit) {
            core::logLine(std::string("MENUDISPLAYLOOKTABLE: ") + tableFile(kind) + " HOLDS MORE THAN " +
                          std::to_string(kLookupNameLimit) + " ENTRIES; THE FIRST " +
                          std::to_string(kLookupNameLimit) + " ARE LISTED");
            break;
        }
        LookupEntry e;
        e.name = core::columns(line, 1, kNameLength);
        int first = kNameLength + 1;
        for (int w : widths) {
            // Columns are 1-based and inclusive. first starts at 17, so kind 3 reads 17-22, 23,
            // 24-30 and 31; a short line gives shorter texts.
            e.fields.push_back(core::columns(line, first, first + w - 1));
            first += w;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace app

int MENUDISPLAYLOOKTABLE(int kind, std::vector<std::string>& entries) {
    const core::TraceScope trace("MenuDisplayLookTable (MDLT)");
    std::vector<app::LookupEntry> table;
    if (!app::readLookupTable(kind, table)) {
        const std::string name = app::tableFile(kind);
        core::logLine("MENUDISPLAYLOOKTABLE: " + name + " DSPLOOK: THE TABLE CANNOT BE READ");
        platform::messageBox(platform::MessageKind::Error, "Lookup Table",
                             "The lookup table " + name + " cannot be read.");
        return -999;
    }
    // The names cut to the longest one.
    size_t width = 0;
    // The width is the longest trimmed name. Every name is padded to it, so the list column is no
    // wider than needed.
    for (const auto& e : table) width = std::max(width, core::trimRight(e.name).size());
    std::vector<std::string> items;
    for (const auto& e : table) items.push_back(core::fmtA(e.name, int(width)));

    using namespace platform;
    TabbedDialogSpec spec;
    spec.id = app::kLookupDialog;
    spec.caption = "Lookup Table";
    spec.okId = app::kLookupOk;
    spec.cancelId = app::kLookupCancel;
    ControlSpec list;
    list.kind = ControlKind::List;
    list.id = app::kLookupList;
    list.minimum = 260;
    list.maximum = 220;
    spec.pages.push_back({0, "Lookup Table", {{"", false, 0, 0, 1, 1, {list}}}});
    auto dialog = dialogPlatform().openTabbedDialog(spec);
    if (!dialog) return -999;
    dialog->putList(app::kLookupList, items, -1);
    int chosen = -1;
    for (;;) {
        const DialogMessage m = dialog->waitMessage();
        if (m.type != DialogMessage::Type::Button) continue;
        if (m.id == app::kLookupOk) chosen = dialog->getSelected(app::kLookupList);
        if (m.id == app::kLookupOk || m.id == app::kLookupCancel) break;
    }
    dialog->close();
    // A negative selection after OK, or Cancel, both return -999, and entries is left untouched.
    if (chosen < 0 || chosen >= int(table.size())) return -999;
    const auto& fields = table[size_t(chosen)].fields;
    // The vector only grows: caller entries beyond the chosen line's fields keep their old values.
    entries.resize(std::max(entries.size(), fields.size()));
    for (size_t k = 0; k < fields.size(); ++k) entries[k] = core::fmtA(fields[k], app::kEntryLength);
    // Returned 1-based: the first table line gives 1.
    return chosen + 1;
}

}  // namespace kest
