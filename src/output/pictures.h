// Pictures of the drawing: the graphics area (the current panel, or all four
// while four are shown) saved as a BMP or PNG file in the picture directory
// of the settings.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kest {

// Saves the drawing under name (without directory and type) in the picture
// directory with the picture file type of the settings. Returns 0 when the
// picture was written, 1 when the name is unusable, 2 when nothing could be
// written (no drawing, or the file could not be made), 3 when the screen was
// last drawn (or cleared) by a command set that failed, or a set failed
// before anything was drawn: a picture of what was not asked for is not
// saved. The file meant (written or not) is left in
// `file`; for an unusable name it is the name as given. When it was not
// written, `reason` says why (the system's reason for a write that failed).
// Whatever fails, a picture of that name already there stays as it was.
int SAVEBMP(std::string_view name, std::filesystem::path* file = nullptr, std::string* reason = nullptr);

}  // namespace kest
