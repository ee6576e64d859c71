// Grids: NX*NY 32-bit reals, first index fastest, indexed from 1 in the
// routines that follow the system's documents. Missing grid points hold
// 9.9E31 (anything above 1.0E30 counts as missing); profiles and parcel
// results use -9999.0.
#pragma once
#include <cstddef>
#include <vector>

namespace kest {

inline constexpr float kMissing = 9.9e31f;
inline constexpr float kMissingThreshold = 1.0e30f;
inline constexpr float kProfileMissing = -9999.0f;

namespace core {
inline bool isMissing(float v) { return v > kMissingThreshold; }
inline bool isProfileMissing(float v) { return v > -9999.1f && v < -9998.9f; }
}  // namespace core

using Grid = std::vector<float>;

// 1-based view of a grid held elsewhere.
struct GridRef {
    float* data;
    int nx, ny;
    float& operator()(int i, int j) { return data[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
    float operator()(int i, int j) const { return data[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
    size_t size() const { return size_t(nx) * size_t(ny); }
};

struct GridCRef {
    const float* data;
    int nx, ny;
    float operator()(int i, int j) const { return data[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
    size_t size() const { return size_t(nx) * size_t(ny); }
};

namespace core {
inline GridRef gridRef(Grid& g, int nx, int ny) { return GridRef{g.data(), nx, ny}; }
inline GridCRef gridRef(const Grid& g, int nx, int ny) { return GridCRef{g.data(), nx, ny}; }

// 1-based element of a flat grid.
inline float& at(Grid& g, int nx, int i, int j) { return g[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
inline float at(const Grid& g, int nx, int i, int j) { return g[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
}  // namespace core

}  // namespace kest
