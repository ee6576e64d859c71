// qavwrite: builds a QAV grid file from raw little-endian 32-bit real grids.
//
// Usage:
//   qavwrite --out FILE --nx NX --ny NY --manifest LIST [options]
//
// Options:
//   --version 1|2          file version (default 2)
//   --model XXX            three characters of the model name (default AVN)
//   --grid-number N        GRIB grid number, stored in the fourth byte of the model id (0-255)
//   --bounds W,E,S,N       grid index bounds (default 1,NX,1,NY); must agree with --nx/--ny
//   --gds w1,w2,...        grid description words 1.. (version 2; missing words are 0)
//   --run YYYYMMDDHH       run date and hour (default 1987010200)
//   --nent N               slots per directory record, header included (default: as many as fit)
//   --records-per-grid O   records per grid (default: one when it fits, else the fewest that do)
//   --packing 100|181|181a packing of every grid (default 181; 181a writes the 'A'/'a' marker)
//   --probability          version 2 ensemble-probability file (manifest lines carry EVENT T1 T2)
//
// Manifest: one field a line, blank lines and lines starting with '#' ignored:
//   PARM LEVL FHR RAWFILE BYTEOFFSET [EVENT THRESHOLD1 THRESHOLD2]
// PARM and LEVL are four-character codes; '_' stands for a blank. A shorter
// parameter is padded with blanks on the right ("PS" -> "PS  "), a shorter
// level on the left ("500" -> " 500", "SFC" -> " SFC", "2M" -> "  2M").
// RAWFILE holds NX*NY little-endian 32-bit reals (first index fastest, row 1
// first) starting at BYTEOFFSET. Relative RAWFILE names are taken relative to
// the manifest's folder. Version-1 files need an "ALAT" or "MSG0" field: the
// first one is moved to the second slot, where the reader looks for it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qavwrite.h"

namespace {
using namespace kest;

const char* kUsage =
    "usage: qavwrite --out FILE --nx NX --ny NY --manifest LIST [options]\n"
    "  --version 1|2          file version (default 2)\n"
    "  --model XXX            three characters of the model name (default AVN)\n"
    "  --grid-number N        GRIB grid number in the fourth byte of the model id (default 255)\n"
    "  --bounds W,E,S,N       grid index bounds (default 1,NX,1,NY)\n"
    "  --gds w1,w2,...        version 2 grid description words 1.. (the rest 0)\n"
    "  --run YYYYMMDDHH       run date and hour (default 1987010200)\n"
    "  --nent N               slots per directory record, header included (default: as many as fit)\n"
    "  --records-per-grid O   records per grid (default: one when it fits, else the fewest that do)\n"
    "  --packing 100|181|181a packing of every grid (default 181; 181a adds the 'A'/'a' marker)\n"
    "  --probability          version 2 ensemble-probability file\n"
    "manifest lines: PARM LEVL FHR RAWFILE BYTEOFFSET [EVENT THRESHOLD1 THRESHOLD2]\n"
    "  ('#' starts a comment line; EVENT and the thresholds with --probability only)\n"
    "  '_' in a code stands for a blank; short parameters are padded on the right,\n"
    "  short levels on the left (500 -> \" 500\"); RAWFILE (relative to the manifest's\n"
    "  folder) holds NX*NY little-endian 32-bit reals at BYTEOFFSET, first index\n"
    "  fastest, row 1 first. Version 1 needs an ALAT or MSG0 field (moved to slot 2).\n";

[[noreturn]] void die(const std::string& why) {
    std::cerr << "qavwrite: " << why << "\n";
    std::exit(2);
}

long long toInt(const std::string& s, const char* what) {
    try {
        size_t pos = 0;
        long long v = std::stoll(s, &pos);
        if (pos != s.size()) throw std::invalid_argument(s);
        return v;
    } catch (...) {
        die(std::string("bad ") + what + ": " + s);
    }
}

std::vector<long long> toInts(const std::string& s, const char* what) {
    std::vector<long long> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(toInt(part, what));
    return out;
}

Word code(std::string t, bool rightJustify) {
    for (auto& c : t)
        if (c == '_') c = ' ';
    if (t.size() > 4) die("code longer than four characters: " + t);
    if (rightJustify) t = std::string(4 - t.size(), ' ') + t;
    return Word(t);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    bool probability = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--probability") {
            probability = true;
            continue;
        }
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::cerr << kUsage;
            die("unexpected argument " + a);
        }
        opt[a.substr(2)] = argv[++i];
    }
    for (const char* need : {"out", "nx", "ny", "manifest"})
        if (!opt.count(need)) {
            std::cerr << kUsage;
            die(std::string("missing --") + need);
        }
    for (const auto& [k, v] : opt) {
        static const char* known[] = {"out",         "nx",     "ny",  "manifest", "version",          "model",
                                      "grid-number", "bounds", "gds", "run",      "records-per-grid", "nent",
                                      "packing"};
        bool ok = false;
        for (const char* n : known) ok = ok || k == n;
        if (!ok) die("unknown option --" + k);
    }

    qav::QavFile f;
    f.version = int(opt.count("version") ? toInt(opt["version"], "version") : 2);
    const long long nx = toInt(opt["nx"], "nx"), ny = toInt(opt["ny"], "ny");
    if (nx < 2 || ny < 2 || nx > 32767 || ny > 32767) die("nx and ny must lie in 2..32767");
    long long grid = opt.count("grid-number") ? toInt(opt["grid-number"], "grid number") : 255;
    if (grid < 0 || grid > 255) die("grid number must lie in 0..255");
    std::string model = opt.count("model") ? opt["model"] : "AVN";
    if (model.empty() || model.size() > 3) die("model must have one to three characters");
    f.modelId = qav::modelWord(model, uint8_t(grid));
    f.ixwst = 1;
    f.ixest = int16_t(nx);
    f.iysth = 1;
    f.iynth = int16_t(ny);
    if (opt.count("bounds")) {
        auto b = toInts(opt["bounds"], "bounds");
        if (b.size() != 4) die("--bounds needs four numbers");
        if (b[1] - b[0] + 1 != nx || b[3] - b[2] + 1 != ny) die("--bounds disagree with --nx/--ny");
        f.ixwst = int16_t(b[0]);
        f.ixest = int16_t(b[1]);
        f.iysth = int16_t(b[2]);
        f.iynth = int16_t(b[3]);
    }
    if (opt.count("gds")) {
        auto w = toInts(opt["gds"], "gds");
        if (w.size() > 100) die("--gds takes at most 100 words");
        for (size_t k = 0; k < w.size(); ++k) f.gds[k] = int32_t(w[k]);
    }
    std::string run = opt.count("run") ? opt["run"] : "1987010200";
    if (run.size() != 10) die("--run needs YYYYMMDDHH");
    f.year = int16_t(toInt(run.substr(0, 4), "run year"));
    f.month = int16_t(toInt(run.substr(4, 2), "run month"));
    f.day = int16_t(toInt(run.substr(6, 2), "run day"));
    f.hour = int16_t(toInt(run.substr(8, 2), "run hour"));
    if (opt.count("nent")) f.nent = int32_t(toInt(opt["nent"], "nent"));
    if (opt.count("records-per-grid"))
        f.recordsPerGrid = int32_t(toInt(opt["records-per-grid"], "records per grid"));
    qav::Packing packing = qav::Packing::Base181;
    if (opt.count("packing")) {
        const std::string& p = opt["packing"];
        if (p == "100")
            packing = qav::Packing::Base100;
        else if (p == "181")
            packing = qav::Packing::Base181;
        else if (p == "181a")
            packing = qav::Packing::Base181Marked;
        else
            die("--packing must be 100, 181 or 181a");
    }
    f.probability = probability;

    const std::string manifest = opt["manifest"];
    std::ifstream in(manifest);
    if (!in) die("cannot read manifest " + manifest);
    const std::filesystem::path base = std::filesystem::path(manifest).parent_path();
    const size_t npts = size_t(nx) * size_t(ny);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::stringstream ss(line);
        std::vector<std::string> t;
        std::string tok;
        while (ss >> tok) t.push_back(tok);
        if (t.empty() || t[0][0] == '#') continue;
        const std::string where = manifest + ":" + std::to_string(lineNo);
        if (t.size() != 5 && !(probability && t.size() == 8))
            die(where + ": expected PARM LEVL FHR RAWFILE BYTEOFFSET" +
                std::string(probability ? " EVENT T1 T2" : ""));
        qav::Field fl;
        fl.param = code(t[0], false);
        fl.level = code(t[1], true);
        long long fhr = toInt(t[2], "forecast hour");
        if (fhr < -32768 || fhr > 32767) die(where + ": forecast hour out of range");
        fl.hour = int16_t(fhr);
        fl.packing = packing;
        std::filesystem::path raw = t[3];
        if (raw.is_relative()) raw = base / raw;
        long long off = toInt(t[4], "byte offset");
        if (off < 0) die(where + ": negative byte offset");
        std::ifstream rf(raw, std::ios::binary);
        if (!rf) die(where + ": cannot read " + raw.string());
        rf.seekg(off);
        std::vector<uint8_t> buf(npts * 4);
        rf.read(reinterpret_cast<char*>(buf.data()), std::streamsize(buf.size()));
        if (size_t(rf.gcount()) != buf.size())
            die(where + ": " + raw.string() + " is too short for the grid");
        fl.values.resize(npts);
        for (size_t k = 0; k < npts; ++k) {
            uint32_t u = uint32_t(buf[4 * k]) | uint32_t(buf[4 * k + 1]) << 8 |
                         uint32_t(buf[4 * k + 2]) << 16 | uint32_t(buf[4 * k + 3]) << 24;
            std::memcpy(&fl.values[k], &u, 4);
        }
        if (t.size() == 8) {
            fl.event = int16_t(toInt(t[5], "event"));
            try {
                fl.threshold1 = std::stof(t[6]);
                fl.threshold2 = std::stof(t[7]);
            } catch (...) {
                die(where + ": bad threshold");
            }
        }
        f.fields.push_back(std::move(fl));
    }

    std::string error;
    qav::Layout layout;
    if (!qav::writeQav(f, opt["out"], &error, &layout)) die(error);
    std::printf(
        "%s: version %d, %d x %d, %zu fields, NENT %d, %d record(s) per grid of %d bytes, %d records\n",
        opt["out"].c_str(), f.version, layout.nx, layout.ny, f.fields.size(), layout.nent,
        layout.recordsPerGrid, layout.gridRecordLength, layout.nrec);
    return 0;
}
