#include "platform/draw_surface.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QBuffer>
#include <QByteArray>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QString>
#include <numbers>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <system_error>
#include <utility>

#include "platform/draw_surface_qt.h"
#include "platform/png_writer.h"
#include "platform/program_fonts.h"

namespace kest {

namespace {

QColor toQColor(Colour c) {
    return QColor(platform::colourRed(c), platform::colourGreen(c), platform::colourBlue(c));
}

Colour fromQRgb(QRgb v) { return platform::rgbColour(qRed(v), qGreen(v), qBlue(v)); }

Qt::PenStyle toPenStyle(LineStyle s) {
    switch (s) {
        case LineStyle::Dotted:
            return Qt::DotLine;
        case LineStyle::Dashed:
            return Qt::DashLine;
        case LineStyle::DashDot:
            return Qt::DashDotLine;
        case LineStyle::LongDash:
            return Qt::CustomDashLine;
        case LineStyle::Solid:
            break;
    }
    return Qt::SolidLine;
}

// The picture format named by the extension of a file name.
const char* formatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (auto& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".bmp") return "BMP";
    if (ext == ".png") return "PNG";
    return nullptr;
}

DrawSurface* g_current = nullptr;

// A text face at one pixel height: the program's own sans-serif or
// monospaced face, read from the copy built into the program.
struct TextFace {
    QRawFont font;
    TextFace(int height, bool fixed) : font(platform::rawFace(fixed ? platform::Face::Mono : platform::Face::Sans, height)) {}

    // The glyphs of a line of text and where each starts, from the line's
    // start on the baseline; the advance of the whole line.
    QGlyphRun layOut(const QString& s, double* width) const {
        QList<quint32> glyphs = font.glyphIndexesForString(s);
        const QList<QPointF> advances =
            font.advancesForGlyphIndexes(glyphs, QRawFont::LayoutFlags(QRawFont::SeparateAdvances | QRawFont::KernedAdvances));
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double x = 0.0;
        for (const QPointF& a : advances) {
            positions.append(QPointF(x, 0.0));
            x += a.x();
        }
        if (width) *width = x;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        return run;
    }
    double width(const QString& s) const {
        double w = 0.0;
        layOut(s, &w);
        return w;
    }
    double lineHeight() const { return font.ascent() + font.descent(); }
};

// The pixels of a new picture. A panel's picture is a few megabytes that
// are all written at once (filled, then drawn on); in small pages that is
// one page fault per 4 KiB, which on a virtual machine costs more than the
// drawing. Pictures of 2 MiB and more therefore start on a 2 MiB boundary
// and ask the kernel for large pages: each whole 2 MiB stretch then takes
// one fault. The memory is exactly the picture's (the stretch past the
// last whole 2 MiB stays in small pages), and where large pages are not
// to be had it behaves as ordinary memory.
constexpr size_t kLargePage = size_t(2) << 20;

// Pixels given back are kept for the next picture of the same size (a panel
// drawn again takes fresh pixels while its old ones are kept as a work
// picture): two at most, the rest go back to the system.
struct PixelSpan {
    PixelSpan(void* s, size_t n) : start(s), length(n) {}
    void* start;
    size_t length;
};
std::mutex g_spareMutex;
std::vector<PixelSpan> g_spare;
// Pixels being made on a thread of their own (preparePixels), and their
// length; they join the spare ones when made. Declared after the spare
// ones, so that at the program's end it is waited for before they go.
std::future<void> g_preparing;
size_t g_preparingLength = 0;

// Keeps pixels given back, or made ahead, for the next picture of their
// length; two at most.
void keepSpare(void* start, size_t length) {
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        if (g_spare.size() < 2) {
            g_spare.emplace_back(start, length);
            return;
        }
    }
    ::munmap(start, length);
}

void releasePixels(void* info) {
    auto* span = static_cast<PixelSpan*>(info);
    void* const start = span->start;
    const size_t length = span->length;
    delete span;
    keepSpare(start, length);
}

// New pixels of that length, mapped from a large-page boundary.
void* mapPixels(size_t length) {
    // Mapped with a large page to spare, then cut to the aligned part.
    void* whole = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (whole == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(whole);
    const uintptr_t aligned = (start + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
    if (aligned > start) ::munmap(whole, aligned - start);
    const uintptr_t end = aligned + length, wholeEnd = start + length + kLargePage;
    if (wholeEnd > end) ::munmap(reinterpret_cast<void*>(end), wholeEnd - end);
    void* pixels = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(pixels, length, MADV_HUGEPAGE);
#endif
    // The picture is filled at once: its pages are made in one call rather
    // than one fault each (about half the time here). A kernel without this
    // (before Linux 5.14) leaves them to the faults.
#ifdef MADV_POPULATE_WRITE
    ::madvise(pixels, length, MADV_POPULATE_WRITE);
#endif
    return pixels;
}

void* spareOrNewPixels(size_t length) {
    // Pixels of this length being made are waited for: they are most likely
    // this picture's.
    std::future<void> preparing;
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        if (g_preparing.valid() && g_preparingLength == length) preparing = std::move(g_preparing);
    }
    if (preparing.valid()) preparing.wait();
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        for (auto it = g_spare.begin(); it != g_spare.end(); ++it)
            if (it->length == length) {
                void* start = it->start;
                g_spare.erase(it);
                return start;
            }
    }
    return mapPixels(length);
}

// The length of the pixels of a picture of that size when they are mapped
// on their own (0 for a picture too small for that).
size_t spanLength(QSize size) {
    const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
    if (bytes < kLargePage) return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const size_t page = pageSize > 0 ? size_t(pageSize) : 4096;
    return (bytes + page - 1) / page * page;
}

QImage newPixels(QSize size, Colour fill) {
    const size_t bytesPerLine = size_t(size.width()) * 4;
    QImage image;
    if (const size_t length = spanLength(size)) {
        if (void* pixels = spareOrNewPixels(length)) {
            auto* span = new PixelSpan{pixels, length};
            image = QImage(static_cast<uchar*>(pixels), size.width(), size.height(), qsizetype(bytesPerLine),
                           QImage::Format_RGB32, releasePixels, span);
            if (image.isNull()) releasePixels(span);
        }
    }
    if (image.isNull()) image = QImage(size, QImage::Format_RGB32);
    image.fill(toQColor(fill));
    return image;
}

// One step of a kept drawing, in device pixels (y up) of the surface it
// was kept on. Clip rectangles, the picture and image rectangles and the
// filled rectangles are given by their pixel edges: left, bottom, right,
// top.
struct DrawingStep;
using DrawingSteps = std::vector<DrawingStep>;

struct DrawingStep {
    enum Kind { Line, Polygon, Rect, Mark, Text, Picture, Image, Group } kind = Line;
    Colour colour = 0;
    int width = 1;
    LineStyle style = LineStyle::Solid;
    bool antialias = true;
    std::optional<std::array<double, 4>> clip;
    std::vector<QPointF> points;  // Line, Polygon; the centre of Mark and the anchor of Text
    std::array<double, 4> edges{};  // Rect, Picture, Image
    MarkerKind marker = MarkerKind::Dot;
    int size = 1;  // a marker's size, a text's height
    double advance = 0.0;  // a text's width in pixels
    bool fixedPitch = false;
    double angle = 0.0;
    TextAlign align = TextAlign::Left;
    std::string text;
    // Picture: the first `count` steps of another surface's drawing over its
    // one-colour ground, its top-left corner on the surface's. Group: the
    // steps of a symbol, whose anchor is points[0], or of a laid-out part,
    // drawn afresh by layOut at another size.
    std::shared_ptr<const DrawingSteps> steps;
    size_t count = 0;
    Colour ground = 0;
    QImage image;  // Image
    std::shared_ptr<const std::function<void()>> layOut;  // Group
};

// Device coordinates of one surface carried onto another: x' = ax x + bx,
// y' = ay y + by; texts and markers are sized by `size`.
struct Placement {
    double ax = 1, bx = 0, ay = 1, by = 0, size = 1;
    double x(double v) const { return ax * v + bx; }
    double y(double v) const { return ay * v + by; }
};

std::optional<std::array<double, 4>> meet(const std::optional<std::array<double, 4>>& a,
                                          const std::optional<std::array<double, 4>>& b) {
    if (!a) return b;
    if (!b) return a;
    return std::array<double, 4>{std::max((*a)[0], (*b)[0]), std::max((*a)[1], (*b)[1]),
                                 std::min((*a)[2], (*b)[2]), std::min((*a)[3], (*b)[3])};
}

}  // namespace

struct DrawSurface::Impl {
    QImage image;
    // The colour of every pixel while the surface is one colour (made or
    // cleared, nothing drawn since).
    std::optional<Colour> plain;
    // A new surface, and a copy of a one-colour one, holds no pixels until
    // it is drawn on or read: a kept blank panel costs nothing. Its size is
    // lazySize.
    bool lazy = false;
    QSize lazySize;
    std::optional<QPainter> painter;
    // Plot area in device pixels and the user units spread over it.
    double areaF[4] = {0, 0, 1, 1};
    double unitsR[4] = {0, 0, 1, 1};
    Colour colour = 0;
    LineStyle style = LineStyle::Solid;
    int width = 1;
    bool antialias = true;
    bool clipToArea = false;
    int textHeight = 12;
    bool textFixed = false;
    // Pending polyline (device pixels) and the pen position.
    std::vector<QPointF> pending;
    bool recording = false;
    std::vector<DrawnPrimitive> recorded;
    // The kept drawing: the first stepCount steps of `steps` (shared with
    // copies, each of which sees its own first steps) over the one-colour
    // ground the surface was last made. While a drawing is carried onto
    // this surface, extraClip keeps it inside the rectangle it came from.
    bool keep = false;
    std::shared_ptr<DrawingSteps> steps;
    size_t stepCount = 0;
    Colour ground = 0;
    std::optional<std::array<double, 4>> extraClip;
    // Counts the times the kept steps were let go or replaced as a whole: a
    // mark taken before holds while it is unchanged. The symbols begun and
    // not yet ended: the mark and the anchor of each.
    uint64_t stepsReplaced = 0;
    std::vector<std::pair<PartMark, QPointF>> openSymbols;

    // The clip in effect, as pixel edges.
    std::optional<std::array<double, 4>> clipEdges() const {
        std::optional<std::array<double, 4>> c;
        if (clipToArea) {
            double ax1, ay1, ax2, ay2;
            areaPixels(ax1, ay1, ax2, ay2);
            c = std::array<double, 4>{std::min(ax1, ax2) - 0.5, std::min(ay1, ay2) - 0.5,
                                      std::max(ax1, ax2) + 0.5, std::max(ay1, ay2) + 0.5};
        }
        return meet(c, extraClip);
    }
    // Adds a step painted with the attributes in effect.
    void keepStep(DrawingStep step, bool ownColour = false) {
        if (!keep) return;
        if (!ownColour) step.colour = colour;
        step.width = width;
        step.style = style;
        step.antialias = antialias;
        step.clip = clipEdges();
        // An opaque step over the whole surface hides every step before it:
        // a surface shown again and again (the frames of an animation) keeps
        // only its last picture.
        auto whole = [&](const std::array<double, 4>& e) {
            return e[0] <= -0.5 && e[1] <= -0.5 && e[2] >= w() - 0.5 && e[3] >= h() - 0.5;
        };
        const bool opaque = step.kind == DrawingStep::Rect || step.kind == DrawingStep::Picture ||
                            (step.kind == DrawingStep::Image && !step.image.hasAlphaChannel());
        if (opaque && whole(step.edges) && (!step.clip || whole(*step.clip))) {
            steps.reset();
            stepCount = 0;
            ++stepsReplaced;
        }
        if (!steps)
            steps = std::make_shared<DrawingSteps>();
        else if (steps->size() != stepCount)
            // A copy drew on: it goes on from its own steps.
            steps = std::make_shared<DrawingSteps>(steps->begin(), steps->begin() + std::ptrdiff_t(stepCount));
        steps->push_back(std::move(step));
        stepCount = steps->size();
    }
    void forgetSteps(Colour c) {
        steps.reset();
        stepCount = 0;
        ground = c;
        ++stepsReplaced;
    }
    PartMark mark() {
        flush();
        return PartMark{stepsReplaced, stepCount};
    }
    // The steps kept since the mark become one step of the group given.
    void wrapSteps(PartMark from, DrawingStep group) {
        flush();
        if (!keep || !steps) return;
        const size_t first = from.since == stepsReplaced ? from.steps : 0;
        if (first >= stepCount) return;
        if (steps.use_count() > 1 || steps->size() != stepCount)
            steps = std::make_shared<DrawingSteps>(steps->begin(), steps->begin() + std::ptrdiff_t(stepCount));
        const auto begin = steps->begin() + std::ptrdiff_t(first);
        auto inner = std::make_shared<DrawingSteps>(std::make_move_iterator(begin), std::make_move_iterator(steps->end()));
        steps->erase(begin, steps->end());
        group.kind = DrawingStep::Group;
        group.count = inner->size();
        group.steps = std::move(inner);
        steps->push_back(std::move(group));
        stepCount = steps->size();
    }

    // The faces used so far, by pixel height and pitch: a face and its
    // metrics are built once per size.
    std::map<std::pair<int, bool>, TextFace> faces;

    const TextFace& face() {
        const auto key = std::make_pair(textHeight, textFixed);
        auto it = faces.find(key);
        if (it == faces.end()) it = faces.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(textHeight, textFixed)).first;
        return it->second;
    }

    int w() const { return lazy ? lazySize.width() : image.width(); }
    int h() const { return lazy ? lazySize.height() : image.height(); }

    // The pixels, made now for a copy that has none yet.
    QImage& pixels() {
        if (lazy) {
            image = newPixels(lazySize, plain.value_or(0));
            lazy = false;
        }
        return image;
    }
    // The number of the picture since it was last made one colour: every
    // surface and every clear gets a number no surface had before.
    uint64_t blankPicture = 0;
    // Turns the surface into one of the given size and colour, without
    // pixels.
    void makeLazy(QSize size, Colour c) {
        static std::atomic<uint64_t> pictures{0};
        endPaint();
        image = QImage();
        lazy = true;
        lazySize = size;
        plain = c;
        blankPicture = ++pictures;
    }

    QPainter& paint() {
        if (!painter) {
            painter.emplace(&pixels());
            painter->setRenderHint(QPainter::Antialiasing, antialias);
            applyClip();
        }
        plain.reset();
        return *painter;
    }
    // Painting kept inside the plot area's whole pixels while clipping is on.
    void applyClip() {
        if (!painter) return;
        const auto c = clipEdges();
        if (!c) {
            painter->setClipping(false);
            return;
        }
        const double l = (*c)[0], b = (*c)[1], r = (*c)[2], t = (*c)[3];
        painter->setClipRect(QRectF(l + 0.5, double(h()) - 0.5 - t, std::max(r - l, 0.0), std::max(t - b, 0.0)));
    }
    void endPaint() { painter.reset(); }

    // Device pixel (y up) to a point of the image (y down). Antialiased
    // painting puts pixel centres at half-integer coordinates, aliased
    // painting at whole ones.
    QPointF toImage(double px, double py) const {
        const double o = antialias ? 0.5 : 0.0;
        return QPointF(px + o, double(h()) - 1.0 - py + o);
    }
    // Filled shapes sample pixel centres at half-integer coordinates in both
    // modes.
    QPointF toImageFill(double px, double py) const { return QPointF(px + 0.5, double(h()) - 0.5 - py); }

    // Plot area edges in device pixels.
    void areaPixels(double& ax1, double& ay1, double& ax2, double& ay2) const {
        ax1 = areaF[0] * w() - 0.5;
        ax2 = areaF[2] * w() - 0.5;
        ay1 = areaF[1] * h() - 0.5;
        ay2 = areaF[3] * h() - 0.5;
    }
    void toPixels(double ux, double uy, double& px, double& py) const {
        double ax1, ay1, ax2, ay2;
        areaPixels(ax1, ay1, ax2, ay2);
        const double du = unitsR[2] - unitsR[0], dv = unitsR[3] - unitsR[1];
        const double kx = du != 0.0 ? (ax2 - ax1) / du : 0.0, ky = dv != 0.0 ? (ay2 - ay1) / dv : 0.0;
        px = ax1 + (ux - unitsR[0]) * kx;
        py = ay1 + (uy - unitsR[1]) * ky;
    }
    void toUnits(double px, double py, double& ux, double& uy) const {
        double ax1, ay1, ax2, ay2;
        areaPixels(ax1, ay1, ax2, ay2);
        const double kx = ax2 != ax1 ? (unitsR[2] - unitsR[0]) / (ax2 - ax1) : 0.0;
        const double ky = ay2 != ay1 ? (unitsR[3] - unitsR[1]) / (ay2 - ay1) : 0.0;
        ux = unitsR[0] + (px - ax1) * kx;
        uy = unitsR[1] + (py - ay1) * ky;
    }

    QPen pen() const {
        QPen p(toQColor(colour));
        // One pixel wide lines use the cosmetic pen, which lights every pixel
        // from end to end.
        p.setWidth(width <= 1 ? 0 : width);
        p.setStyle(toPenStyle(style));
        if (style == LineStyle::LongDash) p.setDashPattern({8.0, 3.0});
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        return p;
    }

    void record(DrawnPrimitive::Kind kind, const std::vector<QPointF>& pts, const std::string& text = {}) {
        if (!recording) return;
        DrawnPrimitive d;
        d.kind = kind;
        d.colour = colour;
        d.width = width;
        d.style = style;
        d.text = text;
        for (const auto& p : pts) {
            d.x.push_back(p.x());
            d.y.push_back(p.y());
        }
        recorded.push_back(std::move(d));
    }

    // Paints a polyline given in device pixels; coinciding points make a dot.
    void paintPolyline(const std::vector<QPointF>& pts) {
        if (pts.size() < 2) return;
        record(DrawnPrimitive::Polyline, pts);
        if (keep) {
            DrawingStep step;
            step.points = pts;
            keepStep(std::move(step));
        }
        QPainter& p = paint();
        const bool dot =
            std::all_of(pts.begin(), pts.end(), [&](const QPointF& q) { return q == pts.front(); });
        if (dot) {
            const QPointF c = toImageFill(pts.front().x(), pts.front().y());
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(colour));
            if (width <= 1) {
                const int ix = int(std::lround(pts.front().x())),
                          iy = h() - 1 - int(std::lround(pts.front().y()));
                p.fillRect(QRect(ix, iy, 1, 1), toQColor(colour));
            } else {
                const double r = width * 0.5;
                p.drawEllipse(c, r, r);
            }
            return;
        }
        QPolygonF poly;
        poly.reserve(qsizetype(pts.size()));
        for (const auto& q : pts) {
            const QPointF ip = toImage(q.x(), q.y());
            if (poly.isEmpty() || poly.back() != ip) poly << ip;  // no zero-length pieces
        }
        p.setPen(pen());
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    }

    void flush() {
        if (pending.size() >= 2) paintPolyline(pending);
        if (!pending.empty()) pending.erase(pending.begin(), pending.end() - 1);
    }

    // Whole pixels from (left, bottom) to (right, top), both included.
    void paintRect(int left, int bottom, int right, int top, Colour c) {
        if (keep) {
            DrawingStep step;
            step.kind = DrawingStep::Rect;
            step.colour = c;
            step.edges = {left - 0.5, bottom - 0.5, right + 0.5, top + 0.5};
            keepStep(std::move(step), true);
        }
        paint().fillRect(QRect(QPoint(left, h() - 1 - top), QPoint(right, h() - 1 - bottom)), toQColor(c));
    }

    void paintPolygon(const std::vector<QPointF>& pts) {
        if (pts.size() < 3) return;
        record(DrawnPrimitive::Polygon, pts);
        if (keep) {
            DrawingStep step;
            step.kind = DrawingStep::Polygon;
            step.points = pts;
            keepStep(std::move(step));
        }
        QPolygonF poly;
        for (const auto& q : pts) poly << toImageFill(q.x(), q.y());
        QPainter& p = paint();
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(colour));
        p.drawPolygon(poly, Qt::OddEvenFill);
        // The outline in the fill colour makes the boundary pixels part of the fill.
        QPolygonF edge;
        for (const auto& q : pts) edge << toImage(q.x(), q.y());
        edge << edge.front();
        QPen pen(toQColor(colour));
        pen.setWidth(0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(edge);
    }

    void paintMarker(double px, double py, MarkerKind kind, int sizePixels) {
        const double r = std::max(sizePixels, 1) * 0.5;
        // Recorded as its centre and the corners of the square it is drawn in.
        record(DrawnPrimitive::Marker, {QPointF(px, py), QPointF(px - r, py - r), QPointF(px + r, py + r)});
        if (keep) {
            DrawingStep step;
            step.kind = DrawingStep::Mark;
            step.points = {QPointF(px, py)};
            step.marker = kind;
            step.size = sizePixels;
            keepStep(std::move(step));
        }
        const QPointF c = toImageFill(px, py);
        QPainter& p = paint();
        QPen pen(toQColor(colour));
        pen.setWidth(1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (kind) {
            case MarkerKind::Dot:
                p.setPen(Qt::NoPen);
                p.setBrush(toQColor(colour));
                p.drawEllipse(c, r, r);
                break;
            case MarkerKind::Plus:
                p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
                p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
                break;
            case MarkerKind::Cross:
                p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
                p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
                break;
            case MarkerKind::Circle:
                p.drawEllipse(c, r, r);
                break;
            case MarkerKind::Square:
                p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
                break;
            case MarkerKind::Triangle:
                p.drawPolygon(QPolygonF(
                    {QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y() + r), QPointF(c.x() - r, c.y() + r)}));
                break;
            case MarkerKind::Diamond:
                p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()),
                                         QPointF(c.x(), c.y() + r), QPointF(c.x() - r, c.y())}));
                break;
            case MarkerKind::Star: {
                QPolygonF star;
                for (int k = 0; k < 10; ++k) {
                    const double a = std::numbers::pi / 2 + k * std::numbers::pi / 5;
                    const double rr = (k % 2 == 0) ? r : r * 0.4;
                    star << QPointF(c.x() + rr * std::cos(a), c.y() - rr * std::sin(a));
                }
                p.drawPolygon(star);
                break;
            }
        }
    }

    void paintText(double px, double py, std::string_view s, double angleDegrees, TextAlign align) {
        const QString qs = QString::fromLatin1(s.data(), qsizetype(s.size()));
        const TextFace& f = face();
        double wpx = 0.0;
        const QGlyphRun run = f.layOut(qs, &wpx);
        double dx = 0.0;
        if (align == TextAlign::Centre) dx = -wpx / 2;
        if (align == TextAlign::Right) dx = -wpx;
        record(DrawnPrimitive::Text,
               {QPointF(px, py), QPointF(px + dx, py - f.font.descent()),
                QPointF(px + dx + wpx, py + f.font.ascent())},
               std::string(s));
        if (keep) {
            DrawingStep step;
            step.kind = DrawingStep::Text;
            step.points = {QPointF(px, py)};
            step.text = std::string(s);
            step.size = textHeight;
            step.advance = wpx;
            step.fixedPitch = textFixed;
            step.angle = angleDegrees;
            step.align = align;
            keepStep(std::move(step));
        }
        QPainter& p = paint();
        p.save();
        p.setPen(toQColor(colour));
        p.translate(toImage(px, py));
        p.rotate(-angleDegrees);
        p.drawGlyphRun(QPointF(dx, 0.0), run);
        p.restore();
    }

    // A picture drawn into the rectangle of those pixel edges, scaled to it.
    void paintImage(const QImage& picture, const std::array<double, 4>& e) {
        if (keep) {
            DrawingStep step;
            step.kind = DrawingStep::Image;
            step.edges = e;
            step.image = picture;
            keepStep(std::move(step));
        }
        QPainter& p = paint();
        const QRectF target(toImageFill(e[0], e[3]), toImageFill(e[2], e[1]));
        if (target.size() == QSizeF(picture.size())) {
            p.drawImage(target.topLeft(), picture);
            return;
        }
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(target, picture);
        p.restore();
    }

    // The first `count` steps of a drawing painted again through the
    // placement, inside the clip given (pixel edges of this surface).
    // A symbol's steps are moved with its anchor while their clips, which
    // belong to the drawing around them, follow clipAt. The owner is the
    // surface this is, for a laid-out part to be drawn on afresh; null
    // inside a picture that fills only a part of it.
    void carry(const DrawingSteps& from, size_t count, const Placement& at,
               const std::optional<std::array<double, 4>>& within, DrawSurface* owner = nullptr,
               const Placement* clipAt = nullptr) {
        auto edgesAt = [&](const std::array<double, 4>& e) {
            return std::array<double, 4>{at.x(e[0]), at.y(e[1]), at.x(e[2]), at.y(e[3])};
        };
        const Placement& ca = clipAt ? *clipAt : at;
        auto clipEdgesAt = [&](const std::array<double, 4>& e) {
            return std::array<double, 4>{ca.x(e[0]), ca.y(e[1]), ca.x(e[2]), ca.y(e[3])};
        };
        auto pointsAt = [&](const std::vector<QPointF>& pts) {
            std::vector<QPointF> out;
            out.reserve(pts.size());
            for (const QPointF& q : pts) out.emplace_back(at.x(q.x()), at.y(q.y()));
            return out;
        };
        auto sized = [&](int v) { return std::max(1, int(std::lround(v * at.size))); };
        for (size_t k = 0; k < count && k < from.size(); ++k) {
            const DrawingStep& step = from[k];
            colour = step.colour;
            width = step.width;
            style = step.style;
            if (antialias != step.antialias) {
                antialias = step.antialias;
                if (painter) painter->setRenderHint(QPainter::Antialiasing, antialias);
            }
            extraClip = step.clip ? meet(clipEdgesAt(*step.clip), within) : within;
            applyClip();
            switch (step.kind) {
                case DrawingStep::Line:
                    paintPolyline(pointsAt(step.points));
                    break;
                case DrawingStep::Polygon:
                    paintPolygon(pointsAt(step.points));
                    break;
                case DrawingStep::Rect: {
                    const auto e = edgesAt(step.edges);
                    const int l = int(std::lround(e[0] + 0.5)), r = int(std::lround(e[2] - 0.5));
                    const int b = int(std::lround(e[1] + 0.5)), t = int(std::lround(e[3] - 0.5));
                    if (r >= l && t >= b) paintRect(l, b, r, t, step.colour);
                    break;
                }
                case DrawingStep::Mark:
                    paintMarker(at.x(step.points[0].x()), at.y(step.points[0].y()), step.marker, sized(step.size));
                    break;
                case DrawingStep::Text: {
                    // A text keeps within the room it had: the face's sizes
                    // come in whole pixels, so the size is taken down where
                    // its width would reach beyond the width it had, spread.
                    textFixed = step.fixedPitch;
                    textHeight = sized(step.size);
                    const QString qs = QString::fromLatin1(step.text.data(), qsizetype(step.text.size()));
                    const double a = step.angle * std::numbers::pi / 180.0;
                    const double room = step.advance * std::hypot(at.ax * std::cos(a), at.ay * std::sin(a)) + 0.5;
                    while (textHeight > 1 && face().width(qs) > room) --textHeight;
                    paintText(at.x(step.points[0].x()), at.y(step.points[0].y()), step.text, step.angle, step.align);
                    break;
                }
                case DrawingStep::Image:
                    paintImage(step.image, edgesAt(step.edges));
                    break;
                case DrawingStep::Picture: {
                    // Its ground fills its rectangle; its steps stay inside.
                    const auto e = edgesAt(step.edges);
                    const int l = int(std::lround(e[0] + 0.5)), r = int(std::lround(e[2] - 0.5));
                    const int b = int(std::lround(e[1] + 0.5)), t = int(std::lround(e[3] - 0.5));
                    if (r >= l && t >= b) paintRect(l, b, r, t, step.ground);
                    // Its own pixels are placed with their bottom-left
                    // corner at the rectangle's.
                    Placement inner = at;
                    inner.by = at.by + at.ay * (step.edges[1] + 0.5);
                    inner.bx = at.bx + at.ax * (step.edges[0] + 0.5);
                    if (step.steps) carry(*step.steps, step.count, inner, meet(e, within));
                    break;
                }
                case DrawingStep::Group: {
                    const PartMark carried = mark();
                    DrawingStep group;
                    group.layOut = step.layOut;
                    if (step.layOut && owner && (at.ax != 1.0 || at.ay != 1.0)) {
                        // Drawn afresh on the surface, as at this size.
                        DrawSurface* was = platform::currentSurface();
                        platform::setCurrentSurface(owner);
                        (*step.layOut)();
                        platform::setCurrentSurface(was);
                        endPaint();
                    } else if (step.layOut) {
                        if (step.steps) carry(*step.steps, step.count, at, within, owner, clipAt);
                    } else {
                        // A symbol: its own size, moved by whole pixels.
                        const QPointF a = step.points[0];
                        Placement moved;
                        moved.bx = std::round(at.x(a.x()) - a.x());
                        moved.by = std::round(at.y(a.y()) - a.y());
                        group.points = {QPointF(a.x() + moved.bx, a.y() + moved.by)};
                        if (step.steps) carry(*step.steps, step.count, moved, within, nullptr, &ca);
                    }
                    wrapSteps(carried, std::move(group));
                    break;
                }
            }
        }
        extraClip = within;
        applyClip();
    }
};

QImage& platform::surfaceImage(DrawSurface& s) {
    s.d_->flush();
    s.d_->endPaint();
    return s.d_->pixels();
}

DrawSurface::DrawSurface(int widthPixels, int heightPixels, Colour background)
    : d_(std::make_unique<Impl>()) {
    // No pixels until the surface is drawn on or read: a panel that is laid
    // out but never drawn (an unattended run that draws nothing, a panel of
    // four left empty) costs nothing.
    d_->makeLazy(QSize(std::max(widthPixels, 1), std::max(heightPixels, 1)), background);
    d_->unitsR[0] = -0.5;
    d_->unitsR[1] = -0.5;
    d_->unitsR[2] = d_->w() - 0.5;
    d_->unitsR[3] = d_->h() - 0.5;
}

DrawSurface::~DrawSurface() {
    if (g_current == this) g_current = nullptr;
}
DrawSurface::DrawSurface(DrawSurface&& o) noexcept : d_(std::move(o.d_)) {
    if (g_current == &o) g_current = this;
}
DrawSurface& DrawSurface::operator=(DrawSurface&& o) noexcept {
    if (this != &o) {
        d_ = std::move(o.d_);
        if (g_current == &o) g_current = this;
    }
    return *this;
}

int DrawSurface::width() const { return d_->w(); }
int DrawSurface::height() const { return d_->h(); }

uint64_t DrawSurface::blankPicture() const { return d_->blankPicture; }

void DrawSurface::clear(Colour c) {
    d_->pending.clear();
    // The pixels are let go (to a copy that shares them, or for reuse) and
    // made again, filled, when next drawn on or read: a clear followed by a
    // picture that covers the surface fills nothing.
    d_->makeLazy(QSize(d_->w(), d_->h()), c);
    d_->forgetSteps(c);
}

void DrawSurface::fillRect(double x1, double y1, double x2, double y2, Colour c) {
    d_->flush();
    double px1, py1, px2, py2;
    d_->toPixels(x1, y1, px1, py1);
    d_->toPixels(x2, y2, px2, py2);
    // Whole pixels between the two corners, both included.
    const int left = int(std::lround(std::min(px1, px2))), right = int(std::lround(std::max(px1, px2)));
    const int bottom = int(std::lround(std::min(py1, py2))), top = int(std::lround(std::max(py1, py2)));
    d_->paintRect(left, bottom, right, top, c);
}

void DrawSurface::setArea(double fx1, double fy1, double fx2, double fy2) {
    d_->flush();
    d_->areaF[0] = fx1;
    d_->areaF[1] = fy1;
    d_->areaF[2] = fx2;
    d_->areaF[3] = fy2;
    d_->applyClip();
}

void DrawSurface::setClipToArea(bool on) {
    d_->flush();
    d_->clipToArea = on;
    d_->applyClip();
}

void DrawSurface::setUnits(double x1, double y1, double x2, double y2) {
    d_->flush();
    d_->unitsR[0] = x1;
    d_->unitsR[1] = y1;
    d_->unitsR[2] = x2;
    d_->unitsR[3] = y2;
}

void DrawSurface::area(double& fx1, double& fy1, double& fx2, double& fy2) const {
    fx1 = d_->areaF[0];
    fy1 = d_->areaF[1];
    fx2 = d_->areaF[2];
    fy2 = d_->areaF[3];
}

void DrawSurface::units(double& x1, double& y1, double& x2, double& y2) const {
    x1 = d_->unitsR[0];
    y1 = d_->unitsR[1];
    x2 = d_->unitsR[2];
    y2 = d_->unitsR[3];
}

void DrawSurface::unitsToPixels(double ux, double uy, double& px, double& py) const {
    d_->toPixels(ux, uy, px, py);
}
void DrawSurface::pixelsToUnits(double px, double py, double& ux, double& uy) const {
    d_->toUnits(px, py, ux, uy);
}

void DrawSurface::setColour(Colour c) {
    if (c == d_->colour) return;
    d_->flush();
    d_->colour = c;
}
Colour DrawSurface::colour() const { return d_->colour; }

void DrawSurface::setLineStyle(LineStyle s) {
    if (s == d_->style) return;
    d_->flush();
    d_->style = s;
}
LineStyle DrawSurface::lineStyle() const { return d_->style; }

void DrawSurface::setLineWidth(int pixels) {
    pixels = std::max(pixels, 1);
    if (pixels == d_->width) return;
    d_->flush();
    d_->width = pixels;
}
int DrawSurface::lineWidth() const { return d_->width; }

void DrawSurface::setAntialiasing(bool on) {
    d_->flush();
    d_->antialias = on;
    if (d_->painter) d_->painter->setRenderHint(QPainter::Antialiasing, on);
}

void DrawSurface::moveTo(double ux, double uy) {
    d_->flush();
    double px, py;
    d_->toPixels(ux, uy, px, py);
    d_->pending.assign(1, QPointF(px, py));
}

void DrawSurface::lineTo(double ux, double uy) {
    double px, py;
    d_->toPixels(ux, uy, px, py);
    d_->pending.emplace_back(px, py);
}

void DrawSurface::flush() { d_->flush(); }

void DrawSurface::polyline(const double* x, const double* y, int n) {
    d_->flush();
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) {
        double px, py;
        d_->toPixels(x[i], y[i], px, py);
        pts.emplace_back(px, py);
    }
    d_->paintPolyline(pts);
}

void DrawSurface::fillPolygon(const double* x, const double* y, int n) {
    d_->flush();
    if (n < 3) return;
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) {
        double px, py;
        d_->toPixels(x[i], y[i], px, py);
        pts.emplace_back(px, py);
    }
    d_->paintPolygon(pts);
}

void DrawSurface::marker(double ux, double uy, MarkerKind kind, int sizePixels) {
    d_->flush();
    double px, py;
    d_->toPixels(ux, uy, px, py);
    d_->paintMarker(px, py, kind, sizePixels);
}

void DrawSurface::setTextStyle(int heightPixels, bool fixedPitch) {
    d_->textHeight = std::max(heightPixels, 1);
    d_->textFixed = fixedPitch;
}

void DrawSurface::text(double ux, double uy, std::string_view s, double angleDegrees, TextAlign align) {
    d_->flush();
    double px, py;
    d_->toPixels(ux, uy, px, py);
    d_->paintText(px, py, s, angleDegrees, align);
}

double DrawSurface::textWidthPixels(std::string_view s) const {
    const QString qs = QString::fromLatin1(s.data(), qsizetype(s.size()));
    return d_->face().width(qs);
}

double DrawSurface::textLineHeightPixels() const { return d_->face().lineHeight(); }

Colour DrawSurface::pixel(int px, int py) const {
    d_->flush();
    d_->endPaint();
    const int iy = d_->h() - 1 - py;
    if (px < 0 || px >= d_->w() || iy < 0 || iy >= d_->h()) return 0;
    if (d_->lazy) return *d_->plain;
    return fromQRgb(d_->image.pixel(px, iy));
}

int DrawSurface::save(const std::filesystem::path& file, core::WriteOutcome* outcome) {
    const char* fmt = formatOf(file);
    if (!fmt) return 1;
    d_->flush();
    d_->endPaint();
    if (fmt == std::string_view("PNG")) {
        const QImage& img = d_->pixels();
        return platform::writePng(file, reinterpret_cast<const uint32_t*>(img.constBits()), img.width(),
                                  img.height(), int(img.bytesPerLine() / 4), outcome)
                   ? 0
                   : 2;
    }
    return platform::writePicture(d_->pixels(), fmt, file, outcome);
}

int platform::writePicture(const QImage& image, const char* format, const std::filesystem::path& file,
                           core::WriteOutcome* outcome) {
    if (format == std::string_view("PNG"))
        return platform::writePng(file, reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                                  image.height(), int(image.bytesPerLine() / 4), outcome)
                   ? 0
                   : 2;
    // The encoder writes into memory; the bytes go to the file whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    core::PendingFile pending(file);
    if (!image.save(&buffer, format)) pending.fail(0);
    pending.write(std::string_view(bytes.constData(), size_t(bytes.size())));
    const core::WriteOutcome o = pending.commit();
    if (outcome) *outcome = o;
    return o.ok ? 0 : 2;
}

DrawSurface DrawSurface::copy() const {
    d_->flush();
    d_->endPaint();
    DrawSurface c(1, 1);
    if (d_->plain)
        c.d_->makeLazy(QSize(d_->w(), d_->h()), *d_->plain);
    else {
        c.d_->image = d_->image;  // shared until either is drawn on
        c.d_->lazy = false;
        c.d_->plain.reset();
    }
    c.d_->unitsR[2] = c.d_->w() - 0.5;
    c.d_->unitsR[3] = c.d_->h() - 0.5;
    c.d_->recording = d_->recording;
    c.d_->keep = d_->keep;
    c.d_->steps = d_->steps;
    c.d_->stepCount = d_->stepCount;
    c.d_->ground = d_->ground;
    return c;
}

void DrawSurface::drawPicture(const DrawSurface& picture, std::string_view name) {
    picture.d_->flush();
    picture.d_->endPaint();
    d_->flush();
    d_->record(DrawnPrimitive::Image, {}, std::string(name));
    const bool sameSize = picture.d_->w() == d_->w() && picture.d_->h() == d_->h();
    if (d_->keep) {
        if (picture.d_->keep && sameSize) {
            // It covers every pixel: its drawing is this surface's.
            ++d_->stepsReplaced;
            d_->steps = picture.d_->steps;
            d_->stepCount = picture.d_->stepCount;
            d_->ground = picture.d_->ground;
        } else {
            const std::array<double, 4> edges{-0.5, d_->h() - picture.d_->h() - 0.5, picture.d_->w() - 0.5,
                                              d_->h() - 0.5};
            if (picture.d_->keep) {
                DrawingStep step;
                step.kind = DrawingStep::Picture;
                step.edges = edges;
                step.steps = picture.d_->steps;
                step.count = picture.d_->stepCount;
                step.ground = picture.d_->ground;
                d_->keepStep(std::move(step));
            } else {
                DrawingStep step;
                step.kind = DrawingStep::Image;
                step.edges = edges;
                step.image = picture.d_->pixels();
                d_->keepStep(std::move(step));
            }
        }
    }
    if (picture.d_->plain && sameSize) {
        // One colour over every pixel.
        d_->makeLazy(QSize(d_->w(), d_->h()), *picture.d_->plain);
        return;
    }
    const QImage& other = picture.d_->pixels();
    if (other.size() == QSize(d_->w(), d_->h()) && other.format() == QImage::Format_RGB32 &&
        (d_->lazy || d_->image.format() == QImage::Format_RGB32)) {
        // An opaque picture of the surface's size covers every pixel: the
        // surface shares its pixels until the next drawing.
        d_->endPaint();
        d_->image = other;
        d_->lazy = false;
        d_->plain.reset();
        return;
    }
    d_->paint().drawImage(QPointF(0, 0), other);
}

int DrawSurface::load(const std::filesystem::path& file) {
    const char* fmt = formatOf(file);
    if (!fmt) return 1;
    QImage pic;
    if (!pic.load(QString::fromStdString(file.string()), fmt)) return 2;
    d_->flush();
    d_->record(DrawnPrimitive::Image, {}, file.string());
    // A picture with an alpha channel that covers every pixel is opaque.
    bool opaque = !pic.hasAlphaChannel();
    if (!opaque) {
        const QImage argb = pic.convertToFormat(QImage::Format_ARGB32);
        opaque = true;
        for (int y = 0; y < argb.height() && opaque; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(row[x]) != 255) {
                    opaque = false;
                    break;
                }
        }
        pic = argb;
    }
    if (pic.format() != QImage::Format_RGB32 && (opaque || pic.format() != QImage::Format_ARGB32))
        pic = pic.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    d_->paintImage(pic, {-0.5, d_->h() - pic.height() - 0.5, pic.width() - 0.5, d_->h() - 0.5});
    return 0;
}

void DrawSurface::setKeepDrawing(bool on) {
    d_->flush();
    if (on == d_->keep) return;
    d_->keep = on;
    d_->forgetSteps(d_->plain.value_or(0));
    // What is on it already is kept as its picture.
    if (on && !d_->plain) {
        DrawingStep step;
        step.kind = DrawingStep::Image;
        step.edges = {-0.5, -0.5, d_->w() - 0.5, d_->h() - 0.5};
        d_->endPaint();
        step.image = d_->pixels().copy();
        d_->keepStep(std::move(step));
    }
}

bool DrawSurface::keepsDrawing() const { return d_->keep; }

void DrawSurface::beginSymbol(double anchorX, double anchorY) {
    d_->openSymbols.emplace_back(d_->mark(), QPointF(anchorX, anchorY));
}

void DrawSurface::endSymbol() {
    if (d_->openSymbols.empty()) return;
    const auto [from, anchor] = d_->openSymbols.back();
    d_->openSymbols.pop_back();
    DrawingStep group;
    group.points = {anchor};
    d_->wrapSteps(from, std::move(group));
}

DrawSurface::PartMark DrawSurface::partMark() const { return d_->mark(); }

void DrawSurface::layOutAfresh(PartMark from, std::function<void()> layOut) {
    DrawingStep group;
    group.layOut = std::make_shared<const std::function<void()>>(std::move(layOut));
    d_->wrapSteps(from, std::move(group));
}

DrawSurface DrawSurface::redrawnAt(int widthPixels, int heightPixels) const {
    d_->flush();
    d_->endPaint();
    DrawSurface out(widthPixels, heightPixels, d_->keep ? d_->ground : d_->plain.value_or(0));
    Impl& o = *out.d_;
    o.keep = true;
    o.recording = d_->recording;
    o.ground = d_->keep ? d_->ground : d_->plain.value_or(0);
    Placement at;
    at.ax = double(o.w()) / d_->w();
    at.ay = double(o.h()) / d_->h();
    // Pixel edges go to pixel edges: -0.5 stays, w - 0.5 becomes w' - 0.5.
    at.bx = 0.5 * at.ax - 0.5;
    at.by = 0.5 * at.ay - 0.5;
    at.size = std::min(at.ax, at.ay);
    if (d_->keep) {
        if (d_->steps) o.carry(*d_->steps, d_->stepCount, at, std::nullopt, &out);
    } else if (!d_->plain) {
        o.paintImage(d_->pixels(), {-0.5, -0.5, o.w() - 0.5, o.h() - 0.5});
    }
    for (int k = 0; k < 4; ++k) {
        o.areaF[k] = d_->areaF[k];
        o.unitsR[k] = d_->unitsR[k];
    }
    o.colour = d_->colour;
    o.style = d_->style;
    o.width = d_->width;
    o.antialias = d_->antialias;
    if (o.painter) o.painter->setRenderHint(QPainter::Antialiasing, o.antialias);
    o.clipToArea = d_->clipToArea;
    o.extraClip.reset();
    o.applyClip();
    o.textHeight = d_->textHeight;
    o.textFixed = d_->textFixed;
    return out;
}

void DrawSurface::preparePixels(int widthPixels, int heightPixels) {
    const size_t length = spanLength(QSize(std::max(widthPixels, 1), std::max(heightPixels, 1)));
    if (!length) return;
    std::lock_guard<std::mutex> lock(g_spareMutex);
    if (g_preparing.valid()) {
        if (g_preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        g_preparing = {};  // made: its pixels are among the spare ones
    }
    for (const PixelSpan& s : g_spare)
        if (s.length == length) return;
    try {
        g_preparing = std::async(std::launch::async, [length] {
            if (void* pixels = mapPixels(length)) keepSpare(pixels, length);
        });
        g_preparingLength = length;
    } catch (const std::system_error&) {
        // No thread: the picture makes its pixels when first drawn, as ever.
    }
}

bool DrawSurface::pictureSize(const std::filesystem::path& file, int& width, int& height) {
    const char* fmt = formatOf(file);
    if (!fmt) return false;
    QImageReader reader(QString::fromStdString(file.string()), fmt);
    const QSize size = reader.size();
    if (!size.isValid()) return false;
    width = size.width();
    height = size.height();
    return true;
}

void DrawSurface::setRecording(bool on) {
    d_->flush();
    d_->recording = on;
}

const std::vector<DrawnPrimitive>& DrawSurface::recorded() {
    d_->flush();
    return d_->recorded;
}

void DrawSurface::clearRecorded() {
    d_->flush();
    d_->recorded.clear();
}

DrawSurface* platform::currentSurface() { return g_current; }
void platform::setCurrentSurface(DrawSurface* s) { g_current = s; }

}  // namespace kest
