#include "griddata/request_log.h"

#include <fstream>

#include "core/paths.h"
#include "core/textio.h"

namespace kest {

std::string griddata::fieldRequestLineText(const FieldRequest& r) {
    return core::fmtI(r.hour1, 4) + " " + core::fmtI(r.hour2, 4) + " " + r.level1.str() + " " +
           r.level2.str() + " " + core::fmtI(r.fileNumber, 4);
}

bool griddata::parseFieldRequestLine(std::string_view line, FieldRequest& r) {
    auto h1 = core::readI(line, 1, 4);
    auto h2 = core::readI(line, 6, 9);
    auto fn = core::readI(line, 21, 24);
    if (!h1 || !h2 || !fn || core::trimRight(line).size() < 19) return false;
    r.hour1 = int(*h1);
    r.hour2 = int(*h2);
    r.level1 = Word(core::columns(line, 11, 14));
    r.level2 = Word(core::columns(line, 16, 19));
    r.fileNumber = int(*fn);
    return true;
}

bool griddata::restartRequestLog() {
    std::ofstream out(core::mapPath("KESTLBL.GRD"), std::ios::binary | std::ios::trunc);
    out << "--START\n";
    out.flush();
    return bool(out);
}

bool griddata::appendFieldRequestLine(const FieldRequest& r) {
    std::ofstream out(core::mapPath("KESTLBL.GRD"), std::ios::binary | std::ios::app);
    out << fieldRequestLineText(r) << "\n";
    out.flush();
    return bool(out);
}

}  // namespace kest
