// Reader of the map background files: fixed-length records of (latitude,
// longitude) pairs, longitudes west-positive, read from record 1 upward.
//
// Two forms:
//   World  1000-byte records, 250 pairs of 16-bit integers, tenths of a degree;
//          end mark 6666, pen-up threshold 3000, pen-up offset 5000.
//   List   2000-byte records, 250 pairs of 32-bit integers, hundredths of a
//          degree; end mark 666666, threshold 30000, offset 50000.
// A pair whose latitude is the end mark ends its record's points, and the
// file when it is the first pair of a record. A point whose |latitude| is at
// or above the threshold ends a line (the segment from it to the next point
// is not drawn); its true latitude is the stored value less the offset (plus
// it when negative). Lines run on across record boundaries.
//
// A record cut short by the end of the file, a file that ends without the
// end mark (cut at a record boundary, or empty), or a point that cannot lie
// on the earth (|latitude| above 90 degrees or |longitude| above 720 after
// the pen-up offset is taken off), ends the file with a message in the log:
// the points read before it are kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/binio.h"

namespace kest {

enum class MapFileForm { World, List };

// One point of a record: true latitude and longitude in degrees
// (west-positive), and whether it ends a line.
struct MapFilePoint {
    float lat = 0.0f;
    float lon = 0.0f;
    bool endsLine = false;
};

class MapFileReader {
  public:
    // Opens the file (a name the system's way, "DATA\WORLD.MAP"); false when
    // it cannot be opened.
    bool open(const std::string& name, MapFileForm form);
    // The points of the next record (at most 250). False when the file has
    // ended: no further record, a record that begins with the end mark, or a
    // record that is short or not a map record (see problem()).
    bool nextRecord(std::vector<MapFilePoint>& points);
    // The number of the record last read (1-based).
    int64_t recordNumber() const { return record_; }
    // Why the file ended early; empty when it ended normally.
    const std::string& problem() const { return problem_; }
    void close() { file_.close(); }

  private:
    DirectAccessFile file_;
    MapFileForm form_ = MapFileForm::World;
    std::string name_;
    int64_t record_ = 0;
    bool ended_ = false;
    bool endMarkSeen_ = false;  // the records read so far held the end mark
    std::string problem_;
    std::vector<uint8_t> buf_;
};

}  // namespace kest
