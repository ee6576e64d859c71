/*
 * Turns SVG text of a limited subset into a list of styled painter paths and draws them scaled
 * into any rectangle, then wraps such a picture in a Qt icon engine. SvgPicture::load hands the
 * text to SvgReader, which walks the XML with QXmlStreamReader and keeps one inherited Style per
 * open element. Each drawing element becomes a QPainterPath through shapePath or pathData, with
 * NumberScanner reading the numbers. addShape then bakes the transform, fill and stroke into a
 * Shape, which it appends to SvgPicture's private list as a friend. render maps the viewBox into
 * the target, image draws into a transparent image, and the icon engine asks image for each
 * requested device-pixel size.
 */
#include "platform/svg_icon.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <optional>

#include "core/log.h"

namespace kest::platform {

// ---------------------------------------------------------------------------
// Reading.

namespace {

// Presentation attributes as they are inherited down the element tree.
struct Style {
    // Fill starts black and stroke starts absent, as in SVG; nullopt also stands for an explicit
    // "none".
    std::optional<QColor> fill = QColor(Qt::black);  // nullopt: none
    std::optional<QColor> stroke;                    // nullopt: none
    qreal strokeWidth = 1.0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QList<qreal> dashes;
    Qt::FillRule fillRule = Qt::WindingFill;
    // opacity multiplies down the tree (two nested 0.5 give 0.25), while fill-opacity and
    // stroke-opacity replace the inherited value.
    qreal opacity = 1.0, fillOpacity = 1.0, strokeOpacity = 1.0;
    // Maps the element's own coordinates to viewBox coordinates; applyTransform puts each
    // element's transform in front of the one inherited from its parent.
    QTransform transform;
};

// Numbers of a path or point list: separated by blanks or commas, or by the
// sign or point that starts the next one.
class NumberScanner {
  public:
    explicit NumberScanner(QStringView text) : t_(text) {}
    // Runs of separators are allowed, so "1,,2" still reads as two numbers.
    void skipSeparators() {
        while (i_ < t_.size() && (t_[i_].isSpace() || t_[i_] == u',')) ++i_;
    }
    bool atEnd() {
        skipSeparators();
        return i_ >= t_.size();
    }
    // pathData uses this to tell a command letter from numbers that repeat the previous command.
    bool atNumber() {
        skipSeparators();
        if (i_ >= t_.size()) return false;
        const QChar c = t_[i_];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }
    QChar peek() {
        skipSeparators();
        return i_ < t_.size() ? t_[i_] : QChar();
    }
    // Precondition: the caller has seen atEnd() false, so a character is there.
    QChar take() { return t_[i_++]; }
    // Reads an optional sign, digits with at most one point, then an exponent. "10-5" gives 10 and
    // then -5, and "1.5.5" gives 1.5 and then .5.
    std::optional<qreal> number() {
        skipSeparators();
        const qsizetype start = i_;
        if (i_ < t_.size() && (t_[i_] == u'-' || t_[i_] == u'+')) ++i_;
        bool digits = false, point = false;
        while (i_ < t_.size()) {
            const QChar c = t_[i_];
            if (c.isDigit())
                digits = true;
            else if (c == u'.' && !point)
                point = true;
            else
                break;
            ++i_;
        }
        // The exponent is taken only when a digit follows the e, with an optional sign between.
        // "-.5e-2" reads as -0.005, while "3e" reads as 3 and leaves the e unread.
        if (digits && i_ < t_.size() && (t_[i_] == u'e' || t_[i_] == u'E')) {
            qsizetype j = i_ + 1;
            if (j < t_.size() && (t_[j] == u'-' || t_[j] == u'+')) ++j;
            if (j < t_.size() && t_[j].isDigit()) {
                i_ = j;
                while (i_ < t_.size() && t_[i_].isDigit()) ++i_;
            }
        }
        // Rewinds so that a lone sign, a point or a letter stays for the caller to see.
        if (!digits) {
            i_ = start;
            return std::nullopt;
        }
        bool ok = false;
        const qreal v = t_.sliced(start, i_ - start).toDouble(&ok);
        if (!ok) return std::nullopt;
        return v;
    }

  private:
    QStringView t_;
    qsizetype i_ = 0;
};

// ok separates the two meanings of nullopt: "none" returns nullopt with ok true, and unreadable
// text returns nullopt with ok false. Names must match exactly after trimming.
std::optional<QColor> parseColour(const QString& text, bool& ok) {
    ok = true;
    const QString t = text.trimmed();
    if (t == "none") return std::nullopt;
    static const std::map<QString, QColor> named = {
        {"black", QColor(0, 0, 0)},     {"white", QColor(255, 255, 255)}, {"red", QColor(255, 0, 0)},
        {"green", QColor(0, 128, 0)},   {"blue", QColor(0, 0, 255)},      {"grey", QColor(128, 128, 128)},
        {"gray", QColor(128, 128, 128)}};
    if (auto it = named.find(t); it != named.end()) return it->second;
    if (t.startsWith('#') && (t.size() == 4 || t.size() == 7)) {
        bool good = false;
        const uint v = t.mid(1).toUInt(&good, 16);
        if (good) {
            // Six digits give one byte per channel, so "#336699" becomes (51, 102, 153).
            if (t.size() == 7) return QColor(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
            // Three digits are each widened by 17, so "#f80" becomes (255, 136, 0).
            return QColor(int(((v >> 8) & 15) * 17), int(((v >> 4) & 15) * 17), int((v & 15) * 17));
        }
    }
    ok = false;
    return std::nullopt;
}

}  // namespace

// Fills an SvgPicture in place. problem_ holds the message of the helper that failed last, and
// read passes it on through fail.
class SvgReader {
  public:
    explicit SvgReader(SvgPicture& out) : out_(out) {}

    // Every start element pushes exactly one style and every end element pops one, so the stack
    // depth follows the element depth. Shapes are added as soon as their start tag is read.
    bool read(const QByteArray& text, QString* error) {
        QXmlStreamReader xml(text);
        std::vector<Style> styles;
        bool sawSvg = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString name = xml.name().toString();
                // A child starts from a copy of its parent's style, or from the defaults at the
                // root.
                Style s = styles.empty() ? Style() : styles.back();
                if (!applyAttributes(xml.attributes(), s)) return fail(error, problem_);
                // The style is pushed before the element kind is checked, so svg, g, title and
                // desc still balance the pop at their end tags.
                styles.push_back(s);
                if (name == "svg") {
                    // An svg element anywhere in the tree, nested ones included, reads the viewBox
                    // again and replaces the stored one.
                    if (!readViewBox(xml.attributes()))
                        return fail(error, "svg: viewBox missing or unreadable");
                    sawSvg = true;
                    continue;
                }
                if (!sawSvg) return fail(error, "not an SVG picture");
                // These elements draw nothing; their attributes still pass down to their children,
                // and their text content is never read.
                if (name == "g" || name == "title" || name == "desc") continue;
                QPainterPath path;
                if (!shapePath(name, xml.attributes(), path)) return fail(error, problem_);
                addShape(path, s);
            } else if (xml.isEndElement()) {
                if (!styles.empty()) styles.pop_back();
            }
        }
        // An XML error ends the loop; shapes added before it are discarded by load.
        if (xml.hasError()) return fail(error, "SVG text: " + xml.errorString());
        if (!sawSvg) return fail(error, "not an SVG picture");
        return true;
    }

  private:
    static bool fail(QString* error, const QString& why) {
        if (error) *error = why;
        return false;
    }

    // Needs four numbers and ignores any that follow. Width and height must be positive, so "0 0
    // 24 24" gives QRectF(0, 0, 24, 24). A missing attribute reads as empty text and fails.
    bool readViewBox(const QXmlStreamAttributes& a) {
        NumberScanner s(a.value("viewBox"));
        qreal v[4];
        for (qreal& x : v) {
            auto n = s.number();
            if (!n) return false;
            x = *n;
        }
        if (v[2] <= 0 || v[3] <= 0) return false;
        out_.viewBox_ = QRectF(v[0], v[1], v[2], v[3]);
        return true;
    }

    // Attributes not named here, such as id or xmlns, pass without any check. Only the values of
    // the named ones can fail.
    bool applyAttributes(const QXmlStreamAttributes& attrs, Style& s) {
        for (const auto& a : attrs) {
            const QString n = a.name().toString();
            const QString v = a.value().toString();
            bool ok = true;
            if (n == "fill") {
                s.fill = parseColour(v, ok);
            } else if (n == "stroke") {
                s.stroke = parseColour(v, ok);
            } else if (n == "stroke-width") {
                s.strokeWidth = v.toDouble(&ok);
            } else if (n == "stroke-linecap") {
                // Unknown cap or join names fall back to flat or miter without an error.
                s.cap = v == "round" ? Qt::RoundCap : v == "square" ? Qt::SquareCap : Qt::FlatCap;
            } else if (n == "stroke-linejoin") {
                s.join = v == "round" ? Qt::RoundJoin : v == "bevel" ? Qt::BevelJoin : Qt::MiterJoin;
            } else if (n == "stroke-dasharray") {
                // Reads numbers until the first one that fails, so "none" leaves an empty list and
                // the stroke is solid.
                s.dashes.clear();
                NumberScanner sc(v);
                while (auto d = sc.number()) s.dashes.push_back(*d);
            } else if (n == "fill-rule") {
                s.fillRule = v == "evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
            } else if (n == "opacity") {
                s.opacity *= v.toDouble(&ok);
            } else if (n == "fill-opacity") {
                s.fillOpacity = v.toDouble(&ok);
            } else if (n == "stroke-opacity") {
                s.strokeOpacity = v.toDouble(&ok);
            } else if (n == "transform") {
                ok = applyTransform(v, s.transform);
            }
            if (!ok) {
                problem_ = "attribute " + n + "=\"" + v + "\" not understood";
                return false;
            }
        }
        return true;
    }

    // A list of transform functions, applied from the right as SVG does.
    static bool applyTransform(const QString& text, QTransform& t) {
        // Example: "translate(10,0) scale(2)" gives local = S * T, so the point (1,1) scales to
        // (2,2) and then moves to (12,2).
        QTransform local;
        qsizetype i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i].isSpace() || text[i] == ',')) ++i;
            if (i >= text.size()) break;
            const qsizetype open = text.indexOf('(', i), close = text.indexOf(')', i);
            // Rejects a function with no parentheses, or a ")" that comes before its "(".
            if (open < 0 || close < open) return false;
            const QString fn = text.mid(i, open - i).trimmed();
            NumberScanner s(QStringView(text).sliced(open + 1, close - open - 1));
            std::vector<qreal> v;
            while (auto n = s.number()) v.push_back(*n);
            // Anything left inside the parentheses that is not a number, as in "translate(1 a)",
            // rejects the whole transform.
            if (!s.atEnd()) return false;
            QTransform f;
            if (fn == "translate" && (v.size() == 1 || v.size() == 2))
                f.translate(v[0], v.size() == 2 ? v[1] : 0.0);
            else if (fn == "scale" && (v.size() == 1 || v.size() == 2))
                f.scale(v[0], v.size() == 2 ? v[1] : v[0]);
            else if (fn == "rotate" && v.size() == 1)
                f.rotate(v[0]);
            else if (fn == "rotate" && v.size() == 3)
                f.translate(v[1], v[2]).rotate(v[0]).translate(-v[1], -v[2]);
            else if (fn == "matrix" && v.size() == 6)
                f = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
            else
                return false;
            local = f * local;  // later functions apply first
            i = close + 1;
        }
        // The element's own transform applies before the one it inherits.
        t = local * t;
        return true;
    }

    // A missing attribute gives 0 and leaves ok alone. A bad one clears ok and still returns a
    // value, so callers build the shape first and check ok afterwards.
    qreal attr(const QXmlStreamAttributes& a, const char* name, bool& ok) {
        if (!a.hasAttribute(name)) return 0.0;
        bool good = false;
        const qreal v = a.value(name).toDouble(&good);
        if (!good) {
            ok = false;
            problem_ = QString("attribute ") + name + " not a number";
        }
        return v;
    }

    // Reads x,y pairs; an odd count of numbers fails. At least two points are needed.
    bool points(const QXmlStreamAttributes& a, QPolygonF& poly) {
        NumberScanner s(a.value("points"));
        while (!s.atEnd()) {
            auto x = s.number();
            auto y = s.number();
            if (!x || !y) {
                problem_ = "points not understood";
                return false;
            }
            poly << QPointF(*x, *y);
        }
        return poly.size() >= 2;
    }

    bool shapePath(const QString& name, const QXmlStreamAttributes& a, QPainterPath& p) {
        bool ok = true;
        if (name == "path") return pathData(a.value("d").toString(), p);
        if (name == "rect") {
            const qreal x = attr(a, "x", ok), y = attr(a, "y", ok), w = attr(a, "width", ok),
                        h = attr(a, "height", ok);
            // Each radius stands in for the other when it is missing. rx="3" alone gives 3 and 3,
            // ry="2" alone gives 2 and 2, and neither gives a square-cornered rectangle.
            qreal rx = attr(a, "rx", ok), ry = a.hasAttribute("ry") ? attr(a, "ry", ok) : rx;
            if (!a.hasAttribute("rx")) rx = ry;
            if (rx > 0 || ry > 0)
                p.addRoundedRect(QRectF(x, y, w, h), rx, ry);
            else
                p.addRect(QRectF(x, y, w, h));
        } else if (name == "circle") {
            const qreal r = attr(a, "r", ok);
            p.addEllipse(QPointF(attr(a, "cx", ok), attr(a, "cy", ok)), r, r);
        } else if (name == "ellipse") {
            p.addEllipse(QPointF(attr(a, "cx", ok), attr(a, "cy", ok)), attr(a, "rx", ok), attr(a, "ry", ok));
        } else if (name == "line") {
            p.moveTo(attr(a, "x1", ok), attr(a, "y1", ok));
            p.lineTo(attr(a, "x2", ok), attr(a, "y2", ok));
        } else if (name == "polyline" || name == "polygon") {
            QPolygonF poly;
            if (!points(a, poly)) return false;
            p.addPolygon(poly);
            if (name == "polygon") p.closeSubpath();
        } else {
            problem_ = "element <" + name + "> not supported";
            return false;
        }
        return ok;
    }

    // Path data: M L H V C S Q T Z in both forms.
    bool pathData(const QString& d, QPainterPath& p) {
        NumberScanner s(d);
        QChar cmd;
        QPointF cur, start, lastControl;
        QChar lastCmd;
        auto bad = [&](const QString& why) {
            problem_ = "path: " + why;
            return false;
        };
        while (!s.atEnd()) {
            if (!s.atNumber()) {
                cmd = s.take();
            } else if (cmd.isNull()) {
                return bad("data must begin with a command");
            }
            const bool rel = cmd.isLower();
            const QChar c = cmd.toUpper();
            // All points of one command are offset by the current point as it was at the command's
            // start, so every point of a relative c shares the same base.
            const QPointF base = rel ? cur : QPointF();
            auto num = [&]() { return s.number(); };
            // Leaves out unset when either coordinate is missing; the caller reports the error.
            auto pt = [&](std::optional<QPointF>& out) {
                auto x = num();
                auto y = num();
                if (x && y) out = QPointF(*x, *y) + base;
            };
            if (c == 'Z') {
                p.closeSubpath();
                // A relative command after Z starts from the subpath's first point.
                cur = start;
                lastCmd = c;
                cmd = QChar();  // numbers after Z need a command of their own
                continue;
            }
            if (c == 'M' || c == 'L' || c == 'T') {
                std::optional<QPointF> q;
                pt(q);
                if (!q) return bad("coordinates missing");
                if (c == 'M') {
                    p.moveTo(*q);
                    start = *q;
                    cmd = rel ? QChar('l') : QChar('L');  // further pairs are lines
                } else if (c == 'L') {
                    p.lineTo(*q);
                } else {
                    // After Q or T the control is the previous control reflected through the
                    // current point; otherwise it is the current point itself, which gives a
                    // straight segment. With current (10,0) and last control (5,5), the new
                    // control is (15,-5).
                    const QPointF ctrl = (lastCmd == 'Q' || lastCmd == 'T') ? 2 * cur - lastControl : cur;
                    p.quadTo(ctrl, *q);
                    lastControl = ctrl;
                }
                cur = *q;
            } else if (c == 'H' || c == 'V') {
                auto v = num();
                if (!v) return bad("coordinate missing");
                // A relative H or V changes only its own coordinate of the current point.
                if (c == 'H')
                    cur.setX(rel ? cur.x() + *v : *v);
                else
                    cur.setY(rel ? cur.y() + *v : *v);
                p.lineTo(cur);
            } else if (c == 'C') {
                std::optional<QPointF> c1, c2, e;
                pt(c1);
                pt(c2);
                pt(e);
                if (!c1 || !c2 || !e) return bad("curve points missing");
                p.cubicTo(*c1, *c2, *e);
                // The second control point is kept for S to reflect.
                lastControl = *c2;
                cur = *e;
            } else if (c == 'S') {
                std::optional<QPointF> c2, e;
                pt(c2);
                pt(e);
                if (!c2 || !e) return bad("curve points missing");
                // The first control is the reflection of the previous second control, but only
                // after C or S.
                const QPointF c1 = (lastCmd == 'C' || lastCmd == 'S') ? 2 * cur - lastControl : cur;
                p.cubicTo(c1, *c2, *e);
                lastControl = *c2;
                cur = *e;
            } else if (c == 'Q') {
                std::optional<QPointF> c1, e;
                pt(c1);
                pt(e);
                if (!c1 || !e) return bad("curve points missing");
                p.quadTo(*c1, *e);
                lastControl = *c1;
                cur = *e;
            } else {
                // Any other letter, arcs included, and any stray character taken as a command
                // reject the path.
                return bad(QString("command ") + cmd + " not supported");
            }
            // Stored in upper case, so relative and absolute forms can follow each other, as in
            // "c" then "S".
            lastCmd = c;
        }
        return true;
    }

    void addShape(const QPainterPath& path, const Style& s) {
        SvgPicture::Shape sh;
        // The path is mapped into viewBox coordinates now, so render only has to place the
        // viewBox.
        sh.path = s.transform.map(path);
        sh.path.setFillRule(s.fillRule);
        sh.opacity = s.opacity;
        // An open path of a single line has nothing to fill.
        if (s.fill) {
            QColor c = *s.fill;
            // Colours from parseColour are opaque, so the alpha ends up equal to fill-opacity.
            c.setAlphaF(float(c.alphaF() * s.fillOpacity));
            sh.brush = QBrush(c);
            sh.filled = true;
        }
        if (s.stroke && s.strokeWidth > 0) {
            QColor c = *s.stroke;
            c.setAlphaF(float(c.alphaF() * s.strokeOpacity));
            // The stroke width follows the element's transform (its mean scale).
            const qreal scale = std::sqrt(std::abs(s.transform.determinant()));
            // With scale(2) the determinant is 4 and the factor is 2, so a width of 1 draws as 2.
            // A rotation keeps the factor at 1, and a zero determinant keeps the width as given.
            QPen pen(c, s.strokeWidth * (scale > 0 ? scale : 1.0), Qt::SolidLine, s.cap, s.join);
            if (!s.dashes.isEmpty() && s.strokeWidth > 0) {
                QList<qreal> d;
                // Qt measures dash patterns in pen widths, so each SVG length is divided by
                // stroke-width: with width 2, "4 2" becomes [2, 1]. An odd count is doubled, so
                // "3" becomes [3, 3].
                for (qreal x : s.dashes) d << x / s.strokeWidth;
                if (d.size() % 2) d += d;
                pen.setDashPattern(d);
            }
            sh.pen = pen;
            sh.stroked = true;
        }
        // A shape that neither fills nor strokes is not kept.
        if (sh.filled || sh.stroked) out_.shapes_.push_back(sh);
    }

    SvgPicture& out_;
    QString problem_;
};

// Starts empty, and a failed read empties the shapes again, so isNull() is true afterwards.
bool SvgPicture::load(const QByteArray& svgText, QString* error) {
    shapes_.clear();
    viewBox_ = QRectF();
    SvgReader r(*this);
    if (!r.read(svgText, error)) {
        shapes_.clear();
        return false;
    }
    return true;
}

void SvgPicture::render(QPainter& painter, const QRectF& target) const {
    // Nothing is drawn without a positive viewBox.
    if (viewBox_.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Uniform scale, centred (preserveAspectRatio xMidYMid meet).
    const qreal k = std::min(target.width() / viewBox_.width(), target.height() / viewBox_.height());
    painter.translate(target.center());
    painter.scale(k, k);
    painter.translate(-viewBox_.center());
    for (const Shape& s : shapes_) {
        // Each shape's opacity is set in turn; save and restore hand the painter back as it was.
        painter.setOpacity(s.opacity);
        if (s.filled) painter.fillPath(s.path, s.brush);
        if (s.stroked) painter.strokePath(s.path, s.pen);
    }
    painter.restore();
}

QImage SvgPicture::image(int width, int height) const {
    // At least one pixel each way, cleared to transparent before drawing.
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    render(p, QRectF(0, 0, img.width(), img.height()));
    // Painting ends before the image is returned.
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// The icon.

namespace {

// Holds its own SvgPicture, and clone copies it, so every icon copy draws on its own.
class SvgIconEngine : public QIconEngine {
  public:
    explicit SvgIconEngine(SvgPicture picture) : picture_(std::move(picture)) {}
    QIconEngine* clone() const override { return new SvgIconEngine(picture_); }
    // Any requested size is reported as exact, because the picture is redrawn at that size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Draws at the rectangle's size times the device pixel ratio, so a 16×16 rectangle at
        // ratio 2 gets a 32×32 image.
        QPixmap pm = scaledPixmap(rect.size() * dpr, mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // size is in device pixels already; scale is the pixel ratio they are for.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const int w = std::max(1, size.width()), h = std::max(1, size.height());
        QImage img = picture_.image(w, h);
        if (mode == QIcon::Disabled) {
            // Pale grey: the shape stays recognisable, the button reads as off.
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    // Works on the unpremultiplied colour, then premultiplies the grey again.
                    const QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                    // Greys run from 150 to 235, and alpha drops to 55%, so opaque black becomes
                    // grey 150 at alpha 140.
                    const int g = 150 + qGray(c.rgb()) / 3;
                    line[x] = qPremultiply(qRgba(g, g, g, c.alpha() * 55 / 100));
                }
            }
        }
        QPixmap pm = QPixmap::fromImage(img);
        // With the ratio set, the pixmap's logical size is size divided by scale.
        pm.setDevicePixelRatio(scale);
        return pm;
    }

  private:
    SvgPicture picture_;
};

}  // namespace

QIcon svgIcon(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        core::logLine("ICON " + path.toStdString() + " NOT FOUND");
        return QIcon();
    }
    SvgPicture pic;
    QString why;
    if (!pic.load(f.readAll(), &why)) {
        core::logLine("ICON " + path.toStdString() + " NOT READ: " + why.toStdString());
        return QIcon();
    }
    // The QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(std::move(pic)));
}

}  // namespace kest::platform
