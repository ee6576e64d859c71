/*
 * Bodies for the routines the evaluator reaches through its link entries; most only log that their
 * feature is not available, and XLFTCL and XBTMRW do nothing.
 */
#include "command/evaluator_hooks.h"

#include <algorithm>

#include "core/grid.h"
#include "core/log.h"

namespace kest {

void HDIST(const float*, const float*, float, float, float* out, int32_t nx, int32_t ny) {
    // Negative sizes count as zero, so nx = -2 writes nothing; otherwise all nx*ny values become
    // kMissing.
    std::fill(out, out + size_t(std::max(nx, 0)) * size_t(std::max(ny, 0)), kMissing);
    logLine("HDIST: the distance field is not available yet");
}

void STATIONID(int32_t, int32_t, int32_t) { logLine("STATIONID: station plots are not available yet"); }

void STATIONWX(int32_t, int32_t) { logLine("STATIONWX: station models are not available yet"); }

void PLOTFRONT(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) {
    status = 0;
    logLine("PLOTFRONT: front plots are not available yet");
}

void XSCOUT(const float*, int32_t, int32_t, int32_t, int32_t, float*) {
    logLine("XSCOUT: section interpolation is not available yet");
}

void XLFTCL(float*, int32_t, int32_t) {}

void XBTMRW(float*, int32_t, int32_t) {}

}  // namespace kest
