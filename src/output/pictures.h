// Pictures of the drawing: the graphics area (the current panel, or all four
// while four are shown) saved as a BMP or PNG file in the picture directory
// of the settings.
#pragma once
#include <filesystem>
#include <string_view>

namespace kest {

// Saves the drawing under name (without directory and type) in the picture
// directory with the picture file type of the settings. Returns 0 when the
// picture was written, 1 when the name is unusable, 2 when nothing could be
// written (no drawing, or the file could not be made). The file meant (written
// or not) is left in `file`; for an unusable name it is the name as given.
int SAVEBMP(std::string_view name, std::filesystem::path* file = nullptr);

}  // namespace kest
