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
    const std::string n = trim(name);
    // The name is a file name in the picture directory, never a path.
    if (n.empty() || n.find_first_of("\\/:") != std::string::npos || n.find("..") != std::string::npos) {
        logLine("SAVEBMP: UNUSABLE PICTURE NAME \"" + n + "\"");
        if (meant) *meant = n;
        return 1;
    }
    std::string type = trim(s.PictureFileType);
    if (type.empty()) type = ".PNG";
    const std::filesystem::path file = mapPathExact(trim(s.PictureDirectory) + n + type);
    if (meant) *meant = file;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    outputState().pages.PageContentFlag = 0;
    const int st = saveGraphicsAreaPicture(file);
    if (st != 0) {
        logLine("SAVEBMP: PICTURE NOT WRITTEN: " + file.string());
        return 2;
    }
    logLine("SAVEBMP: PICTURE WRITTEN: " + file.string());
    return 0;
}

}  // namespace kest
