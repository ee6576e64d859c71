// How far two pictures of one panel show the same drawing, colour for
// colour: of the pixels that hold anything but the panel's ground in either
// picture, the share that holds the same colour in both (1 for the same
// drawing; a frame missing, or lines drawn in another colour or pattern,
// bring it down).
#pragma once
#include <QColor>
#include <QImage>

namespace kest::test {

inline double sameColouredInk(const QImage& a, const QImage& b, QRgb ground) {
    if (a.size() != b.size() || a.isNull()) return 0.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    ground |= 0xFF000000u;
    long same = 0, inked = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb u = p[col] | 0xFF000000u, v = q[col] | 0xFF000000u;
            if (u == ground && v == ground) continue;
            ++inked;
            same += u == v;
        }
    }
    return inked == 0 ? 1.0 : double(same) / double(inked);
}

}  // namespace kest::test
