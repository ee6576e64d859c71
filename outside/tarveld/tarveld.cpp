// TARVELD, the downloader of an installation's BIN\ folder. This machine
// has no network, so it fetches from the installation's ARCHIVE\ folder:
//   TARVELD <code>.DAT
// reads the request file GRIB\USER\<code>.DAT, whose lines are
//   <file in ARCHIVE\> <settings line of the target folder> [<sub-folder>]
// and copies each file into that folder (through a temporary file). The
// target is one of the data folders of the settings, lines 1 to 7; a line
// naming any other settings line, and a URL ("NO NETWORK"), are refused. A
// file of that name in the folder (in any case) is the user's, perhaps
// edited: it is kept and the line says so, unless it is the very same file,
// which is counted as there already, not as copied. The folders are those
// of the settings file as the program reads them. A copy is written through
// the program's one writer of kept files: put in place whole or not at all,
// a file that appears meanwhile never replaced, a failure said with the
// system's reason. Everything it does goes to TARVELD.LOG.
#include <algorithm>
#include <iterator>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/file_writer.h"
#include "settings_folder.h"

namespace fs = std::filesystem;

namespace {

// The settings lines that hold folders: the WAFS, NWS and MOS GRIB, raw
// observation, processed data, picture and BUFKIT folders.
constexpr int kLastFolderLine = 7;

std::ofstream g_log;

void log(const std::string& line) {
    g_log << line << '\n';
    std::cout << "TARVELD: " << line << '\n';
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// A file of the folder whose name matches in any case.
fs::path findAnyCase(const fs::path& folder, const std::string& name) {
    if (fs::exists(folder / name)) return folder / name;
    std::string want = name;
    std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return std::toupper(c); });
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string have = e.path().filename().string();
        std::transform(have.begin(), have.end(), have.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (have == want) return e.path();
    }
    return {};
}

bool sameContent(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    if (fs::file_size(a, ea) != fs::file_size(b, eb) || ea || eb) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// A file as the user names it: below the installation folder the Windows
// way ("OBS\DEC1505S12.DAT"), elsewhere in full.
std::string shownName(const fs::path& file, const fs::path& home) {
    const fs::path relative = file.lexically_relative(home);
    if (relative.empty() || *relative.begin() == "..") return file.string();
    std::string name = relative.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

static const char* const kUsage =
    "usage: TARVELD <code>.DAT\n"
    "       TARVELD --help\n"
    "Run in the installation folder: fetches the files the request file GRIB/USER/<code>.DAT names,\n"
    "one a line: <file> <settings line of the target folder, 1 to 7> [<sub-folder>]. There is no\n"
    "network: the files are copied from ARCHIVE/. A file of that name in the target folder is kept.\n"
    "Everything it does goes to TARVELD.LOG.\n";

int main(int argc, char** argv) {
    // Asked for its usage, TARVELD says it and fetches nothing.
    for (int k = 1; k < argc; ++k)
        if (std::string(argv[k]) == "--help") return (std::cout << kUsage).good() ? 0 : 1;
    const fs::path home = fs::current_path();
    g_log.open(home / "TARVELD.LOG", std::ios::app);
    std::string args;
    for (int k = 1; k < argc; ++k) args += std::string(k > 1 ? " " : "") + argv[k];
    log("REQUEST " + args);
    if (argc != 2 || !plainName(argv[1])) {
        log("GIVE ONE REQUEST FILE NAME");
        return 2;
    }
    const fs::path request = findAnyCase(home / "GRIB" / "USER", argv[1]);
    std::ifstream in(request);
    if (request.empty() || !in) {
        log("NO REQUEST FILE GRIB\\USER\\" + std::string(argv[1]));
        return 1;
    }
    int copied = 0, there = 0, failed = 0;
    std::string firstFailure;
    const auto fail = [&](const std::string& why) {
        log(why);
        if (failed++ == 0) firstFailure = why;
    };
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string file, sub;
        int settingsLine = 0;
        if (!(words >> file)) continue;
        if (file.find("://") != std::string::npos) {
            fail(file + ": NO NETWORK");
            continue;
        }
        if (!(words >> settingsLine) || settingsLine < 1 || !plainName(file)) {
            fail("UNREADABLE REQUEST LINE: " + line);
            continue;
        }
        if (settingsLine > kLastFolderLine) {
            fail(file + ": SETTINGS LINE " + std::to_string(settingsLine) + " IS NOT A FOLDER (LINES 1 TO " +
                 std::to_string(kLastFolderLine) + " ARE)");
            continue;
        }
        words >> sub;
        std::replace(sub.begin(), sub.end(), '\\', '/');
        const fs::path from = findAnyCase(home / "ARCHIVE", file);
        fs::path target = kest::outside::settingsFolder(home, settingsLine);
        if (sub.find("..") != std::string::npos) {
            fail("UNREADABLE REQUEST LINE: " + line);
            continue;
        }
        if (!sub.empty()) target /= sub;
        if (from.empty() || target.empty()) {
            fail(file + ": NOT IN ARCHIVE\\ OR NO SETTINGS LINE " + std::to_string(settingsLine));
            continue;
        }
        std::error_code ec;
        if (const fs::path kept = findAnyCase(target, from.filename().string()); !kept.empty()) {
            if (sameContent(from, kept)) {
                log(file + ": " + shownName(kept, home) +
                    " IS THERE ALREADY, THE SAME FILE: NOT COPIED AGAIN");
                ++there;
            } else {
                fail(shownName(kept, home) + " EXISTS ALREADY - DELETE OR RENAME IT: " + file +
                     " NOT COPIED");
            }
            continue;
        }
        if (fs::create_directories(target, ec); ec) {
            fail("CANNOT MAKE THE FOLDER " + shownName(target, home) + ": " +
                 kest::core::writeFailureReason(ec.value()) + ": " + file + " NOT COPIED");
            continue;
        }
        std::ifstream source(from, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        if (!source.good() && !source.eof()) {
            fail(file + ": CANNOT READ ARCHIVE\\" + from.filename().string());
            continue;
        }
        const kest::core::WriteOutcome outcome =
            kest::core::writeWhole(target / from.filename(), bytes, kest::core::Existing::Keep);
        if (!outcome.ok) {
            fail(outcome.message + ": " + file + " NOT COPIED");
            continue;
        }
        log("COPIED " + file + " TO " + target.string());
        ++copied;
    }
    log(std::to_string(copied) + " FILES COPIED, " + std::to_string(there) + " THERE ALREADY, " +
        std::to_string(failed) + " NOT");
    // The last line is what the menu shows: why the first one failed.
    if (failed > 0) log("NOT DONE: " + firstFailure);
    return failed == 0 && copied + there > 0 ? 0 : 1;
}
