/*
 * Saves the graphics area as a picture file in the picture directory of the settings. SAVEBMP
 * first checks the name, then builds the path from the directory, the trimmed name and the file
 * type, and refuses to write when the screen was last drawn by a failed set. Otherwise it makes
 * the directory, clears the page content flag and hands the write to saveGraphicsAreaPicture. Each
 * outcome is logged and reported through the return code and the optional meant and reason
 * outputs.
 */
#include "output/pictures.h"

#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "output/graphics_area.h"
#include "output/page_recording.h"
#include "output/state.h"
#include "settings/state.h"

namespace kest {

int SAVEBMP(std::string_view name, std::filesystem::path* meant, std::string* reason) {
    const auto& s = settingsState().settingsStore;
    const std::string n = core::trim(name);
    // The name is a file name in the picture directory, never a path.
    if (n.empty() || n.find_first_of("\\/:") != std::string::npos || n.find("..") != std::string::npos) {
        core::logLine("SAVEBMP: UNUSABLE PICTURE NAME \"" + n + "\"");
        if (meant) *meant = n;
        if (reason) *reason = "THE NAME IS UNUSABLE";
        return 1;
    }
    std::string type = core::trim(s.PictureFileType);
    if (type.empty()) type = ".PNG";
    // The directory text is joined straight to the name, so the directory setting must end with
    // its separator: "PICS\" + "WX1" + ".PNG" gives PICS\WX1.PNG, while "PICS" would give
    // PICSWX1.PNG.
    const std::filesystem::path file = core::mapPathExact(core::trim(s.PictureDirectory) + n + type);
    if (meant) *meant = file;
    if (output::screenDrawnByFailedSet()) {
        const std::string why = "NO CHART DRAWN SINCE A LINE FAILED";
        core::logLine("SAVEBMP: PICTURE NOT WRITTEN: " + file.string() + ": " + why);
        if (reason) *reason = why;
        return 3;
    }
    std::error_code ec;
    // The error_code form keeps a directory that cannot be made from throwing here; nothing is
    // reported at this point.
    std::filesystem::create_directories(file.parent_path(), ec);
    outputState().pages.PageContentFlag = 0;
    core::WriteOutcome outcome;
    const int st = output::saveGraphicsAreaPicture(file, &outcome);
    if (st != 0) {
        // The writer's own reason is preferred. Without it, status 1 means an unknown file type
        // and any other nonzero status means nothing is drawn. Every one of these returns 2.
        const std::string why = !outcome.reason.empty() ? outcome.reason
                                : st == 1                ? std::string("THE PICTURE FILE TYPE IS UNKNOWN")
                                                         : std::string("NOTHING IS DRAWN");
        core::logLine("SAVEBMP: PICTURE NOT WRITTEN: " + file.string() + ": " + why);
        if (reason) *reason = why;
        return 2;
    }
    core::logLine("SAVEBMP: PICTURE WRITTEN: " + file.string());
    // In place, but its folder could not be made lasting (the log has the
    // system's reason): the picture is there, and a power cut may take it.
    if (!outcome.warning.empty())
        messages::sayNotice(3, " PICTURE " + file.filename().string() +
                                   " WRITTEN, FOLDER NOT SYNCED: A POWER CUT MAY TAKE IT");
    return 0;
}

}  // namespace kest
