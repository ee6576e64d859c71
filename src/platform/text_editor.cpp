/*
 * Opens a file in the window kit's editor when a person can answer, otherwise only logs the
 * request; saving goes through core::writeWhole.
 */
#include "platform/text_editor.h"

#include "core/log.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "platform/window_kit.h"

namespace kest::platform {

core::WriteOutcome saveEditedText(const std::filesystem::path& file, const std::string& text) {
    return core::writeWhole(file, text);
}

void editTextFile(std::string_view title, const std::filesystem::path& file) {
    // interactive() is checked first, so an unattended run never asks for the window kit.
    WindowKit* kit = interactive() ? windowKit() : nullptr;
    if (!kit) {
        core::logLine("EDITOR (" + std::string(title) + "): " + file.string() +
                      " not opened (no one to answer)");
        return;
    }
    kit->editTextFile(title, file);
}

}  // namespace kest::platform
