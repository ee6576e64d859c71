// How the grid builders of the thermo folder get their input fields: quiet
// requests of one field at one level and hour, which leave the field
// selection (level, layer, modes, hour) as they found it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/word.h"
#include "griddata/state.h"

namespace kest::thermo {

// Puts the field selection back when it goes out of scope.
class SelectionGuard {
  public:
    SelectionGuard() : saved_(griddataState().fieldSelection) {}
    ~SelectionGuard() { griddataState().fieldSelection = saved_; }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;
    const FieldSelection& saved() const { return saved_; }

  private:
    FieldSelection saved_;
};

// The field of code at level and hour through the field request, single
// level and single hour, without messages: "TEMP" and "DWPT" in deg C,
// "TMPK" in K, derived fields included. out holds NX*NY values. 0 found.
int fetchField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny);

// The field as the file stores it (GETLVL: "TEMP" in K), no derivation
// but the pressure fall-backs. 0 found.
int storedField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny);

// A stored field at the level, or at "  2M" and then " 10M" when the level is
// the surface and it is missing there.
int storedWithSurfaceFallback(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx,
                              int32_t ny);

// NX*NY values.
inline std::vector<float> grid(int32_t nx, int32_t ny) { return std::vector<float>(size_t(nx) * size_t(ny)); }

// NX*NY values left as they come: for the work grids of a builder that
// fills every value before it reads it (a large grid is not cleared first).
class WorkGrid {
  public:
    WorkGrid() = default;
    WorkGrid(int32_t nx, int32_t ny)
        : n_(size_t(nx) * size_t(ny)), v_(std::make_unique_for_overwrite<float[]>(n_)) {}
    bool empty() const { return n_ == 0; }
    float& operator[](size_t k) { return v_[k]; }
    float operator[](size_t k) const { return v_[k]; }
    float* data() { return v_.get(); }
    std::span<float> span() { return {v_.get(), n_}; }

  private:
    size_t n_ = 0;
    std::unique_ptr<float[]> v_;
};

}  // namespace kest::thermo
