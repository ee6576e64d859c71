// The observation file of an observation grid file: "OBS\" in the grid data
// directory, named as the grid file up to its first '.', with ".DAT". Its
// surface section holds two lines per station (identifier, WMO number and
// fifteen values) and ends with the line "****" / "99999"; the upper-air
// section after it holds one block per station ("FOUND", "MESSAGE", station
// and position lines, then the "TTAA", "TTBB" and "PPBB" sections).
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kest::observations {

inline constexpr float kObsMissing = -9999.0f;
// A value differing from -9999 by less than 0.1 is missing.
inline bool obsMissing(float v) { return v > -9999.1f && v < -9998.9f; }

// The file's name the system's way, for the open grid file.
std::string observationFileName();

// One station of the surface section: values 1-15 at [0..14] (latitude,
// longitude east positive, elevation, temperature, dew point, -, -, upper
// right value, wind direction, speed, -, tendency, sky cover, past and
// present weather).
struct SurfaceStation {
    std::string identifier;  // columns 2-5
    std::string wmo;         // columns 7-11
    std::array<float, 15> values{};
};

// A level line of an upper-air section.
struct LevelLine {
    int flag = 0;
    float pressure = kObsMissing, height = kObsMissing, temperature = kObsMissing, dewPoint = kObsMissing,
          direction = kObsMissing, speed = kObsMissing;
};

struct UpperAirStation {
    std::string identifier, wmo;
    float latitude = 0.0f, longitude = 0.0f, elevation = 0.0f;  // longitude east positive
    bool hasTtaa = false;
    std::vector<LevelLine> ttaa;
};

// The file's lines (at most 1,000,000) and a reading position.
class ObservationFile {
  public:
    // False when the file is missing or cannot be read.
    bool open(const std::string& systemName);
    // The same for a file named by its path (the observation converter's).
    bool openFile(const std::filesystem::path& file);
    void rewind() { next_ = 0; }
    // The next surface station; false at the end line, the end of the file or
    // a line that cannot be read.
    bool nextSurfaceStation(SurfaceStation& s);
    // Passes over the lines up to and including the first "****" line; false
    // when there is none.
    bool skipSurfaceSection();
    // The next upper-air block; searchMessage: look for the "MESSAGE" line
    // (the station-model reader), else pass over the one line after "FOUND".
    // False when no further block can be read.
    bool nextUpperAirStation(UpperAirStation& s, bool searchMessage);
    size_t lineCount() const { return lines_.size(); }
    // The number of lines read so far, and a line by its index from 0.
    size_t position() const { return next_; }
    const std::string& line(size_t index) const { return lines_[index]; }

  private:
    bool readLine(std::string& line);
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// The first line of a surface station; false for the end line or a line
// that cannot be read.
bool readSurfaceFirstLine(std::string_view line, SurfaceStation& s);
bool readSurfaceSecondLine(std::string_view line, SurfaceStation& s);
bool readLevelLine(std::string_view line, LevelLine& l);

}  // namespace kest::observations
