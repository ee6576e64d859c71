// The toolbar icons: SVG pictures of the program's own icon set, drawn at
// whatever size and pixel ratio the toolbar asks for, so that they stay sharp
// on normal and high-density screens.
//
// The reader understands the part of SVG the icon set is written in: the
// elements svg (viewBox), g, path (commands M L H V C S Q T Z, absolute and
// relative; no arcs), rect (with rx), circle, ellipse, line, polyline and
// polygon; the presentation attributes fill, stroke, stroke-width,
// stroke-linecap, stroke-linejoin, stroke-dasharray, fill-rule, opacity,
// fill-opacity and stroke-opacity, inherited through g; and transform with
// translate, scale, rotate and matrix. Anything else is refused with a
// message, so that an icon outside the subset is noticed rather than drawn
// wrongly.
#pragma once
#include <QByteArray>
#include <QIcon>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QImage;

namespace kest::platform {

class SvgPicture {
  public:
    // Reads the picture; false (and the reason in error) when the text is no
    // SVG of the subset.
    bool load(const QByteArray& svgText, QString* error = nullptr);
    bool isNull() const { return shapes_.empty(); }
    QRectF viewBox() const { return viewBox_; }
    // Draws the picture scaled into the target rectangle.
    void render(QPainter& painter, const QRectF& target) const;
    // The picture drawn into a transparent image of that many pixels.
    QImage image(int width, int height) const;

  private:
    struct Shape {
        QPainterPath path;
        bool filled = false, stroked = false;
        QBrush brush;
        QPen pen;
        qreal opacity = 1.0;
    };
    QRectF viewBox_;
    std::vector<Shape> shapes_;
    friend class SvgReader;
};

// The icon of an SVG picture (a resource path such as ":/icons/open.svg" or a
// file). A disabled button shows the picture in pale grey. A picture that
// cannot be read gives a null icon and a line in the log.
QIcon svgIcon(const QString& path);

}  // namespace kest::platform
