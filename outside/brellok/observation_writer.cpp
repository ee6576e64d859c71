/*
 * Writes observation contents as fixed-column text and reads such a file back into the same
 * structs. observationText writes the surface lines, the "****" end line, then the upper-air
 * blocks, padding numbers to 9 columns and right-justifying names. readObservationFile fills the
 * structs through the program's observation reader, so its surface stations, positions and TTAA
 * levels come back, while TTBB and PPBB do not.
 */
#include "observation_writer.h"

#include <cstdio>
#include <algorithm>

#include "core/textio.h"
#include "observations/observation_file.h"

namespace kest::brellok {
namespace {

// Nine columns with two decimals: 1012.3 gives "  1012.30".
std::string f9(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%9.2f", double(v));
    return b;
}

// Right-justifies in n columns; a longer string keeps its last n characters, so "ABCDE" in 4 gives
// "BCDE".
std::string right(const std::string& s, size_t n) {
    return s.size() >= n ? s.substr(s.size() - n) : std::string(n - s.size(), ' ') + s;
}

void section(std::string& out, const char* name, const std::vector<Level>& levels) {
    char b[64];
    out += std::string(" ") + name + "\n";
    std::snprintf(b, sizeof b, " %11d\n", int(levels.size()));
    out += b;
    for (const auto& l : levels) {
        // One blank, the flag in 3 columns and three blanks make 7 columns, so pressure lands in
        // columns 8-16.
        std::snprintf(b, sizeof b, " %3d   ", l.flag);
        out += b + f9(l.pressure) + f9(l.height) + f9(l.temperature) + f9(l.dewPoint) + f9(l.direction) +
               f9(l.speed) + "\n";
    }
}

}  // namespace

std::string observationText(const ObservationContents& c) {
    std::string out;
    for (const auto& s : c.surface) {
        out += " " + right(s.identifier, 4) + " " + right(s.wmo, 5);
        for (size_t k = 0; k < 7; ++k) out += f9(s.values[k]);
        out += "\n  ";
        for (size_t k = 7; k < 15; ++k) out += f9(s.values[k]);
        out += "\n";
    }
    // The end line the reader stops at: "****" in columns 2-5, then zeros for all 15 values.
    out += " **** 99999";
    for (int k = 0; k < 7; ++k) out += f9(0.0f);
    out += "\n  ";
    for (int k = 0; k < 8; ++k) out += f9(0.0f);
    out += "\n";
    for (const auto& u : c.upperAir) {
        char b[64];
        out += " FOUND\n MESSAGE\n";
        out += " " + right(u.identifier, 4) + " " + right(u.wmo, 5) + "\n";
        std::snprintf(b, sizeof b, "  %10.2f%10.2f%10.2f\n", double(u.latitude), double(u.longitude),
                      double(u.elevation));
        out += b;
        section(out, "TTAA", u.ttaa);
        section(out, "TTBB", u.ttbb);
        section(out, "PPBB", u.ppbb);
    }
    return out;
}

bool readObservationFile(const std::filesystem::path& file, ObservationContents& c, std::string& why) {
    // Cleared first so stations from an earlier call never mix in; on failure the stations read so
    // far stay.
    c = ObservationContents{};
    observations::ObservationFile f;
    if (!f.openFile(file)) {
        why = "THE FILE CANNOT BE READ";
        return false;
    }
    // The surface section up to its end line; a station that cannot be
    // read is named, never passed over without a word.
    for (;;) {
        // The position before each attempt sorts out a failure: the end line sits at it, an
        // unmoved position means the lines ran out, and a moved one means lines were consumed but
        // not read.
        const size_t at = f.position();
        observations::SurfaceStation st;
        if (f.nextSurfaceStation(st)) {
            SurfaceLine s;
            s.identifier = st.identifier;
            s.wmo = st.wmo;
            s.values = st.values;
            c.surface.push_back(s);
            continue;
        }
        if (at < f.lineCount() && core::columns(f.line(at), 2, 5) == "****") break;
        if (f.position() == at) {
            why = "THE SURFACE SECTION HAS NO END LINE";
            return false;
        }
        const size_t bad = f.position() - 1;
        // The last consumed line, numbered from 1.
        why = "LINE " + std::to_string(bad + 1) + " CANNOT BE READ: " + f.line(bad);
        return false;
    }
    observations::UpperAirStation u;
    // Stops at the first block it cannot read and still returns true.
    while (f.nextUpperAirStation(u, true)) {
        UpperAirBlock b;
        b.identifier = u.identifier;
        b.wmo = u.wmo;
        b.latitude = u.latitude;
        b.longitude = u.longitude;
        b.elevation = u.elevation;
        // Only TTAA levels are copied; ttbb and ppbb stay empty.
        for (const auto& l : u.ttaa)
            b.ttaa.push_back({l.flag, l.pressure, l.height, l.temperature, l.dewPoint, l.direction, l.speed});
        c.upperAir.push_back(b);
    }
    return true;
}

}  // namespace kest::brellok
