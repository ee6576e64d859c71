#include "output/pictures.h"

#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "output/graphics_area.h"
#include "output/state.h"
#include "settings/state.h"

namespace kest {

int SAVEBMP(std::string_view name, std::filesystem::path* meant) {
    const auto& s = settingsState().settingsStore;
    const std::string n = core::trim(name);
    // The name is a file name in the picture directory, never a path.
    if (n.empty() || n.find_first_of("\\/:") != std::string::npos || n.find("..") != std::string::npos) {
        core::logLine("SAVEBMP: UNUSABLE PICTURE NAME \"" + n + "\"");
        if (meant) *meant = n;
        return 1;
    }
    std::string type = core::trim(s.PictureFileType);
    if (type.empty()) type = ".PNG";
    const std::filesystem::path file = core::mapPathExact(core::trim(s.PictureDirectory) + n + type);
    if (meant) *meant = file;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    outputState().pages.PageContentFlag = 0;
    const int st = output::saveGraphicsAreaPicture(file);
    if (st != 0) {
        core::logLine("SAVEBMP: PICTURE NOT WRITTEN: " + file.string());
        return 2;
    }
    core::logLine("SAVEBMP: PICTURE WRITTEN: " + file.string());
    return 0;
}

}  // namespace kest
