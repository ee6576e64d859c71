// Reading the keys of a message that ecCodes decodes, with a stand-in
// where a key is not there.
#pragma once
#include <eccodes.h>

#include <memory>
#include <string>
#include <vector>

namespace kest::grib2qav {

// Lets Handle own a codes_handle and delete it through ecCodes when the owner goes.
struct HandleDeleter {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Handle = std::unique_ptr<codes_handle, HandleDeleter>;

// Any nonzero status from ecCodes, a missing key among them, gives the fallback in place of v;
// getDouble works the same way.
inline long getLong(codes_handle* h, const char* key, long fallback = -1) {
    long v = 0;
    return codes_get_long(h, key, &v) == 0 ? v : fallback;
}
inline double getDouble(codes_handle* h, const char* key, double fallback = 0.0) {
    double v = 0;
    return codes_get_double(h, key, &v) == 0 ? v : fallback;
}
// Any failure of the call gives an empty string.
inline std::string getString(codes_handle* h, const char* key) {
    char buf[256];
    size_t len = sizeof buf;
    if (codes_get_string(h, key, buf, &len) != 0) return {};
    return std::string(buf);
}
// Sizes the key first, so a key that cannot be sized, or has no values, gives an empty vector; the
// vector is then cut to the count the read reports.
inline std::vector<double> getArray(codes_handle* h, const char* key) {
    size_t n = 0;
    if (codes_get_size(h, key, &n) != 0 || n == 0) return {};
    std::vector<double> v(n);
    if (codes_get_double_array(h, key, v.data(), &n) != 0) return {};
    v.resize(n);
    return v;
}

}  // namespace kest::grib2qav
