// BRELLOK's work: the raw reports of one day and hour decoded into the
// observation file and analysed onto the observation grid file.
//
//   BRELLOK Ddd [Shh] [Uhh] (Nnnn | Wletters) [R]
//
// Raw reports lie in the raw observation folder (settings line 4 of
// USER\KESTCFG.DAT): surface reports in Surface\METAR_<yyyymmddhh>.TXT and
// upper-air reports in Upper\TEMP_<yyyymmddhh>.TXT; the file of the day and
// hour asked for names the month and year (the latest when there are
// several). The grid file "<MMM><DD><YY>S<HH>.QAV" goes to the processed
// data folder (settings line 5), the observation file to its OBS\ folder
// under the same name with ".DAT". With R, the observation file of that
// name, as the user edited it, is analysed instead of the raw reports and
// is left as it is, and the grid file of that name is replaced (the last
// line says so). Otherwise a file of either name that exists already is
// never replaced: nothing is written.
#pragma once
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kest::brellok {

using Log = std::function<void(const std::string&)>;

// The exit status: 0 when the files are written; 1 when nothing decodes,
// the grid cannot be made, a file cannot be written (neither is then
// written, and the log names the file and the system's reason) or, without
// R, a file to be written exists already (nothing is then written); 2 for
// a command line that cannot be read (an argument given twice among them).
int convertObservations(const std::filesystem::path& home, const std::vector<std::string>& args, const Log& log);

// The converter's log file, kept as text of a bounded size: every byte
// outside printable ASCII (a control byte, a byte of a character that is
// not ASCII) is written as a blank; a line longer than 1000 characters is
// cut short. When a line would take the file past `limit` bytes, the file
// becomes "<name>.OLD" (the one before it goes) and a new one is begun.
class LogFile {
  public:
    explicit LogFile(std::filesystem::path file, std::uintmax_t limit = std::uintmax_t(1) << 20);
    void write(const std::string& line);
    static std::string printable(const std::string& line);

  private:
    std::filesystem::path file_;
    std::uintmax_t limit_, size_ = 0;
    std::ofstream out_;
};

}  // namespace kest::brellok
