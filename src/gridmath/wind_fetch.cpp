#include "gridmath/wind_fetch.h"

#include <cstddef>

#include "core/log.h"
#include "gridmath/field_source.h"

namespace kest {
namespace {

// Fetches "UGRD" into slot e+1 and "VGRD" into slot e+2 at the current
// level: 0 when both came, else the first failing status. Each request
// starts with the entry status given.
int32_t fetchWindPair(std::span<float> stack, size_t n, int32_t e, int32_t nx, int32_t ny, int32_t entry) {
    int32_t status = entry;
    gridmath::gridFieldSource().fetch(Word("UGRD"), stack.subspan(size_t(e) * n), nx, ny, status);
    if (status != 0) return status;
    status = entry;
    gridmath::gridFieldSource().fetch(Word("VGRD"), stack.subspan(size_t(e + 1) * n), nx, ny, status);
    return status;
}

}  // namespace

void WIND(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, std::span<Word> labels,
          int32_t& status) {
    const size_t n = nx > 0 && ny > 0 ? size_t(nx) * size_t(ny) : 0;
    const int32_t e = count;
    const int32_t entry = status;
    if (n == 0 || e < 0 || size_t(e + 2) * n > stack.size() || size_t(e + 2) > labels.size()) {
        core::logLine("WIND: no room on the stack for the wind");
        status = 11;
        return;
    }
    GridFieldSource& fields = gridmath::gridFieldSource();
    const Word level = fields.currentLevel();
    status = fetchWindPair(stack, n, e, nx, ny, entry);
    if (status != 0 && level == Word(" SFC")) {
        // The surface wind may be stored at one of the levels near the ground.
        struct Fallback {
            const char* failure;
            const char* next;
        };
        static constexpr Fallback kFallbacks[] = {
            {"WIND: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "  2M"},
            {"WIND: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!", " 10M"},
            {"WIND: 10M WIND ERROR!!!!!!!!!!!!!!!!!!", "B015"},
        };
        for (const Fallback& f : kFallbacks) {
            core::logLine(f.failure);
            fields.setCurrentLevel(Word(f.next));
            status = fetchWindPair(stack, n, e, nx, ny, entry);
            if (status == 0) break;
        }
        if (status != 0) {
            core::logLine("NO WINDS FOUND...");
            status = 1;
        }
    }
    fields.setCurrentLevel(level);
    if (status == 0) {
        labels[size_t(e)] = Word("UGRD");
        labels[size_t(e + 1)] = Word("VGRD");
        count = e + 2;
    }
}

}  // namespace kest
