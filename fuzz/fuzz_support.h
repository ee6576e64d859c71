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
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/dialogs.h"

namespace kest::fuzz {
namespace fs = std::filesystem;

// The installation folder: made once per process, holding a copy of the
// shipped files of data/ and the folders of an installation, removed at exit.
// It lies in memory where the system offers a folder there: the program
// renames and rewrites its work files for every input, which on a disk costs
// more than the reading that is fuzzed.
inline const fs::path& installation() {
    static fs::path dir = [] {
        std::error_code shm;
        std::string tmpl = fs::is_directory("/dev/shm", shm) && ::access("/dev/shm", W_OK) == 0
                               ? "/dev/shm/kest-fuzz-XXXXXX"
                               : "/tmp/kest-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl.data());
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-fuzz";
        std::error_code ec;
        fs::copy(KEST_DATA_DIR, d, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        for (const char* sub :
             {"DATA", "USER", "MACROS", "GRIB/USER", "OBS", "MAPFIL", "PRTFIL", "HELP", "DOC"})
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

// Opening a grid file projects the whole world map onto its plan area, which
// costs more than most of what a target fuzzes: a target that opens files for
// every input keeps only the first records of the map in its installation,
// closed by an end record. The map background is still drawn, shorter.
inline void shortenWorldMap() {
    static const bool done = [] {
        const auto map = below("DATA\\WORLD.MAP");
        std::vector<char> head(20 * 1000);
        {
            std::ifstream in(map, std::ios::binary);
            in.read(head.data(), std::streamsize(head.size()));
            head.resize(size_t(in.gcount()) / 1000 * 1000);
        }
        std::vector<char> end(1000, 0);
        end[0] = char(6666 & 0xff);  // the end mark, a little-endian 16-bit latitude
        end[1] = char(6666 >> 8);
        std::ofstream out(map, std::ios::binary | std::ios::trunc);
        out.write(head.data(), std::streamsize(head.size()));
        out.write(end.data(), std::streamsize(end.size()));
        return true;
    }();
    (void)done;
}

// One input written over one file for the length of a scope: fresh state,
// the log open, no person to answer; at the end the shipped file (or none) is
// put back, so that every input starts from the same installation. A target
// whose set-up writes the file itself (the program's own start-up, a grid
// file opened first) asks for the input Later and calls write() after it.
class InputFile {
  public:
    enum class When { Now, Later };
    InputFile(std::string_view windowsName, const uint8_t* data, size_t size, When when = When::Now)
        : path_(below(windowsName)), data_(data), size_(size) {
        kest::core::setInstallRoot(installation());
        kest::app::resetGlobals();
        kest::app::bindInterfaces();
        platform::setInteractive(false);
        kest::core::openLog();
        if (when == When::Now) write();
    }
    // Writes the input over the file.
    void write() const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data_), std::streamsize(size_));
    }
    ~InputFile() {
        kest::core::closeLog();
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
    const uint8_t* data_;
    size_t size_;
};

}  // namespace kest::fuzz
