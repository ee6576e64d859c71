// What every fuzz target shares: a private installation folder holding the
// shipped files, in which each input is written over one file the program
// reads, the reader run, and the shipped file put back afterwards.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/all_state.h"
#include "app/bindings.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/dialogs.h"

namespace kest::fuzz {
namespace fs = std::filesystem;

// The installation folder: made once per process, holding a copy of the
// shipped files of data/ and the folders of an installation, removed at exit.
inline const fs::path& installation() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-fuzz";
        std::error_code ec;
        fs::copy(KEST_DATA_DIR, d, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        for (const char* sub : {"DATA", "USER", "MACROS", "GRIB/USER", "OBS", "MAPFIL", "PRTFIL", "HELP", "DOC"})
            fs::create_directories(d / sub, ec);
        static fs::path removeAtExit;
        removeAtExit = d;
        std::atexit([] {
            std::error_code e;
            fs::remove_all(removeAtExit, e);
        });
        return d;
    }();
    return dir;
}

// The path below the installation folder of a name written the Windows way.
inline fs::path below(std::string_view windowsName) {
    std::string n(windowsName);
    for (char& c : n)
        if (c == '\\') c = '/';
    return installation() / n;
}

// One input written over one file for the length of a scope: fresh state,
// the log open, no person to answer; at the end the shipped file (or none) is
// put back, so that every input starts from the same installation.
class InputFile {
  public:
    InputFile(std::string_view windowsName, const uint8_t* data, size_t size) : path_(below(windowsName)) {
        setInstallRoot(installation());
        resetGlobals();
        bindInterfaces();
        platform::setInteractive(false);
        openLog();
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ~InputFile() {
        closeLog();
        std::error_code ec;
        const fs::path shipped = fs::path(KEST_DATA_DIR) / fs::relative(path_, installation(), ec);
        if (fs::exists(shipped, ec))
            fs::copy_file(shipped, path_, fs::copy_options::overwrite_existing, ec);
        else
            fs::remove(path_, ec);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

  private:
    fs::path path_;
};

}  // namespace kest::fuzz
