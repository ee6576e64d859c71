// Reader of the map background files (see world_map_file.h).
#include "maps/world_map_file.h"

#include <cstdlib>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"

namespace kest {
namespace {

// The layout constants of one file form. valuesOf gives the World values, and the List values for
// every other form.
struct FormValues {
    size_t recordLength;
    size_t valueBytes;
    int32_t endMark;
    int32_t penUpThreshold;
    int32_t penUpOffset;
    float scale;
    int32_t maxLatitude;   // 90 degrees in stored units
    int32_t maxLongitude;  // 720 degrees in stored units
};

// 250 pairs fill a record exactly: 250 x 2 x 2 bytes is 1000 for World, and 250 x 2 x 4 is 2000
// for List.
constexpr int kPairsPerRecord = 250;

FormValues valuesOf(MapFileForm f) {
    if (f == MapFileForm::World) return {1000, 2, 6666, 3000, 5000, 0.1f, 900, 7200};
    return {2000, 4, 666666, 30000, 50000, 0.01f, 9000, 72000};
}

}  // namespace

// Closing first and clearing the counters lets a reader be opened again and start afresh from
// record 1.
bool MapFileReader::open(const std::string& name, MapFileForm form) {
    close();
    form_ = form;
    name_ = core::trimRight(name);
    record_ = 0;
    ended_ = false;
    endMarkSeen_ = false;
    problem_.clear();
    return file_.open(core::mapPath(name_), valuesOf(form).recordLength);
}

bool MapFileReader::nextRecord(std::vector<MapFilePoint>& points) {
    points.clear();
    if (ended_ || !file_.isOpen()) return false;
    const FormValues v = valuesOf(form_);
    const int64_t rec = record_ + 1;
    // Marks the file ended, so every later call returns false at once. Only a non-empty reason is
    // logged.
    auto endWith = [&](std::string why) {
        ended_ = true;
        problem_ = std::move(why);
        if (!problem_.empty()) core::logLine("MAPFILE " + name_ + ": " + problem_);
        return false;
    };
    if (!file_.readRecord(rec, buf_)) {
        // The bytes taken by the whole records read so far. For World after 3 records this is
        // 3000, so a 3500-byte file reports 500 of 1000 bytes.
        const uint64_t whole = uint64_t(record_) * v.recordLength;
        if (file_.fileSize() > whole)
            return endWith("RECORD " + std::to_string(rec) + " IS CUT SHORT (" +
                           std::to_string(file_.fileSize() - whole) + " OF " +
                           std::to_string(v.recordLength) + " BYTES) - THE REST OF THE FILE IS NOT DRAWN");
        // A map ends with its end mark: one cut at a record boundary (or
        // empty) has lost its last records.
        if (record_ == 0) return endWith("THE FILE HOLDS NO RECORD");
        // A file whose end mark came inside an earlier record may stop at a record boundary
        // without complaint.
        if (!endMarkSeen_)
            return endWith("THE FILE ENDS AFTER RECORD " + std::to_string(record_) +
                           " WITHOUT ITS END MARK - IT IS CUT SHORT");
        return endWith("");
    }
    // record_ moves on only after a full record has been read, so recordNumber never counts a
    // failed read.
    record_ = rec;
    const ByteReader r(buf_);
    for (int k = 0; k < kPairsPerRecord; ++k) {
        int32_t lat = 0, lon = 0;
        const size_t off = size_t(k) * 2 * v.valueBytes;
        if (v.valueBytes == 2) {
            int16_t a = 0, b = 0;
            r.i16(off, a);
            r.i16(off + 2, b);
            lat = a;
            lon = b;
        } else {
            r.i32(off, lat);
            r.i32(off + 4, lon);
        }
        // An end mark after the first pair keeps the points before it and returns true; the next
        // call still tries the following record.
        if (lat == v.endMark) {
            endMarkSeen_ = true;
            if (k == 0) return endWith("");
            break;
        }
        MapFilePoint p;
        int32_t trueLat = lat;
        if (std::abs(lat) >= v.penUpThreshold) {
            p.endsLine = true;
            // World example: a stored 5450 ends a line at 450, and a stored -5450 at -450.
            trueLat = lat > 0 ? lat - v.penUpOffset : lat + v.penUpOffset;
        }
        if (std::abs(trueLat) > v.maxLatitude || std::abs(lon) > v.maxLongitude) {
            // Points read before the bad one are still drawn.
            endWith("RECORD " + std::to_string(rec) + " POINT " + std::to_string(k + 1) +
                    " IS NOT A MAP POINT (LATITUDE " + std::to_string(lat) + ", LONGITUDE " +
                    std::to_string(lon) + ") - THE REST OF THE FILE IS NOT DRAWN");
            // The result says whether any points came before the bad one; ended_ already stops
            // every call after this one.
            return !points.empty();
        }
        // World example: a stored 450 becomes 45.0 degrees.
        p.lat = float(trueLat) * v.scale;
        p.lon = float(lon) * v.scale;
        points.push_back(p);
    }
    return true;
}

}  // namespace kest
