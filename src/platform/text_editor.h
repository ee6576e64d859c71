// A text editor window over one file: the file's text, a "Save" button that
// writes it back (through the one routine that writes files, so that a
// failed save never leaves half a file and says why) and a "Close" button; the caller waits until
// the window is closed. Nobody to answer: the file is left alone and the
// request goes to the log.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/file_writer.h"

namespace kest::platform {

void editTextFile(std::string_view title, const std::filesystem::path& file);

// The editor's save: the text replaces the file's (false when it could not
// be written; the file is then as it was, and the outcome says why).
core::WriteOutcome saveEditedText(const std::filesystem::path& file, const std::string& text);

}  // namespace kest::platform
