// What the tests of the whole program on the bundled sample share: the
// shipped files its runs read, and a checksum of a picture's pixels.
#pragma once
#include <QImage>
#include <cstdint>

#include "common/test_support.h"

namespace kest::test {

// The shipped files a run on the sample reads, with the S500 macro.
inline void installSample() {
    for (const char* f :
         {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "GRIB/GRID.DAT",
          "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "USER/INITGRID.SPC",
          "USER/KESTLBL.USR", "MACROS/S500.CMD", "SAMPLE.QAV"})
        installShipped(f);
}

// FNV-1a over the size and the red, green and blue of every pixel, rows top
// to bottom: the same for every encoding of the same picture.
inline uint64_t pixelChecksum(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int v : {img.width(), img.height()})
        for (int k = 0; k < 4; ++k) add(uint8_t(v >> (8 * k)));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            add(uint8_t(qRed(p)));
            add(uint8_t(qGreen(p)));
            add(uint8_t(qBlue(p)));
        }
    return h;
}

}  // namespace kest::test
