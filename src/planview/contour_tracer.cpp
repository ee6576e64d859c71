// Contour tracer: cell walking, smoothing and in-line labels.
#include "planview/contour_tracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/segment_clip.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "planview/external_words.h"
#include "planview/grid_to_plot.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "planview/stroke_digits.h"
#include "settings/state.h"

namespace kest {

namespace {

constexpr float kMissing = 9.8E29f;  // values at or above are missing
constexpr int kMaxLinePoints = 500;  // points of one traced line
constexpr int kRingSize = 101;       // sub-step points of the moving average

// Edge flags of a grid point (i, j): bit 1 the level crosses the horizontal
// edge H(i, j) from (i, j) to (i + 1, j); bit 2 the vertical edge V(i, j)
// from (i, j) to (i, j - 1); bit 4 the point is a saddle corner: both its
// edges are crossed and its value and the centre value of the cell to its
// lower right lie on opposite sides of the level.
constexpr uint8_t kHorizontal = 1, kVertical = 2, kSaddle = 4;

enum class Heading { Down, Up, Left, Right };

struct Edge {
    bool horizontal = true;
    int i = 0, j = 0;
    friend bool operator==(const Edge&, const Edge&) = default;
};

struct Start {
    Edge edge;
    Heading heading = Heading::Down;
    LineOrigin origin = LineOrigin::Border;
};

// Traces the levels of one grid; the flags are rebuilt for every level.
class LevelTracer {
  public:
    LevelTracer(const float* grid, int nx, int ny)
        : g_(grid), nx_(nx), ny_(ny), flags_(size_t(nx) * size_t(ny), 0) {
        // The range of every row, so that rows the level cannot cross are
        // marked without looking at their points.
        rowMin_.assign(size_t(std::max(ny, 0)), std::numeric_limits<float>::infinity());
        rowMax_.assign(rowMin_.size(), -std::numeric_limits<float>::infinity());
        rowMissing_.assign(rowMin_.size(), false);
        rowCrossings_.assign(rowMin_.size(), 0);
        for (int j = 0; j < ny; ++j) {
            const float* row = grid + size_t(j) * size_t(nx);
            for (int i = 0; i < nx; ++i) {
                if (row[i] < kMissing) {
                    rowMin_[size_t(j)] = std::min(rowMin_[size_t(j)], row[i]);
                    rowMax_[size_t(j)] = std::max(rowMax_[size_t(j)], row[i]);
                } else {
                    rowMissing_[size_t(j)] = true;
                }
            }
        }
    }

    void trace(double level, double tolerance, int missingCount, const TracedLineSink& sink) {
        L_ = level;
        E_ = tolerance;
        if (nx_ < 2 || ny_ < 2) return;
        remaining_ = mark();
        if (remaining_ < 3) return;
        borderDone_ = false;
        side_ = 0;
        holeBudget_ = missingCount;
        holeI_ = 1;
        holeJ_ = ny_;
        innerI_ = 1;
        innerJ_ = ny_;
        TracedLine line;
        Start s;
        while (remaining_ >= 3 && findStart(s)) {
            walk(s, line);
            sink(line);
        }
    }

  private:
    float v(int i, int j) const { return g_[size_t(j - 1) * size_t(nx_) + size_t(i - 1)]; }
    uint8_t& flag(int i, int j) { return flags_[size_t(j - 1) * size_t(nx_) + size_t(i - 1)]; }
    uint8_t flag(int i, int j) const { return flags_[size_t(j - 1) * size_t(nx_) + size_t(i - 1)]; }

    // A grid value equal to the level counts as above it, so that every
    // edge has its ends on one side or on both, and every cell has 0, 2 or
    // 4 crossed edges. (Taking both ends of an edge as crossing when one of
    // them equals the level marks up to four edges meeting at that point and
    // breaks the line there into pieces and small loops.)
    bool splits(double a, double b) const { return (a < L_) != (b < L_); }

    // Marking pass: sets the flags of every point for the level and returns
    // the number of crossed edges. Each row's points are first classed as
    // below the level, not below it, or missing; an edge is crossed when its
    // two ends are valid and in different classes. A row without missing
    // points that lies wholly on one side of the level is one class.
    long long mark() {
        // v < L exactly when v < Lf, for the smallest float Lf not below L.
        float lf = float(L_);
        if (double(lf) < L_) lf = std::nextafter(lf, std::numeric_limits<float>::infinity());
        const size_t nx = size_t(nx_);
        rowClass_.assign(nx, 2);
        prevClass_.assign(nx, 2);
        int prevUniform = 2;  // class of the whole previous row, or -1 when mixed (2: none)
        bool prevFilled = true;
        long long count = 0;
        for (int j = 1; j <= ny_; ++j) {
            const size_t jr = size_t(j - 1);
            const float* row = g_ + jr * nx;
            uint8_t* f = flags_.data() + jr * nx;
            int uniform = -1;
            if (!rowMissing_[jr]) {
                if (rowMax_[jr] < lf)
                    uniform = 1;
                else if (rowMin_[jr] >= lf)
                    uniform = 0;
            }
            if (uniform >= 0 && (uniform == prevUniform || j == 1)) {
                // Neither the row's edges nor the edges down to the row below cross.
                std::memset(f, 0, nx);
                rowCrossings_[jr] = 0;
                prevUniform = uniform;
                prevFilled = false;
                continue;
            }
            if (!prevFilled) {
                std::memset(prevClass_.data(), prevUniform, nx);
                prevFilled = true;
            }
            uint8_t* cur = rowClass_.data();
            if (uniform >= 0) {
                std::memset(cur, uniform, nx);
            } else {
                for (size_t i = 0; i < nx; ++i) {
                    const float a = row[i];
                    cur[i] = a < kMissing ? uint8_t(a < lf ? 1 : 0) : uint8_t(2);
                }
            }
            const uint8_t* prev = prevClass_.data();
            const float* below = j > 1 ? row - nx : nullptr;
            long long rowCount = 0;
            for (size_t i = 0; i < nx; ++i) {
                const uint8_t c = cur[i];
                const uint8_t r = i + 1 < nx ? cur[i + 1] : uint8_t(2);
                const uint8_t b = prev[i];
                const uint8_t h = uint8_t((c | r) < 2 && c != r);
                const uint8_t v = uint8_t((c | b) < 2 && c != b);
                uint8_t fl = uint8_t(h | (v << 1));
                if (fl == (kHorizontal | kVertical)) {
                    // A saddle corner: the point and the centre of the cell to
                    // its lower right lie on opposite sides of the level.
                    const double sum = double(row[i]) + row[i + 1] + below[i] + below[i + 1];
                    if (sum < double(kMissing) && splits(row[i], 0.25 * sum)) fl |= kSaddle;
                }
                f[i] = fl;
                rowCount += h + v;
            }
            rowCrossings_[jr] = rowCount;
            count += rowCount;
            std::swap(rowClass_, prevClass_);
            prevUniform = uniform;
        }
        return count;
    }

    // Edges that do not exist are never crossed.
    bool crossed(const Edge& e) const {
        if (e.horizontal) {
            if (e.i < 1 || e.i >= nx_ || e.j < 1 || e.j > ny_) return false;
            return flag(e.i, e.j) & kHorizontal;
        }
        if (e.i < 1 || e.i > nx_ || e.j < 2 || e.j > ny_) return false;
        return flag(e.i, e.j) & kVertical;
    }
    void clear(const Edge& e) { flag(e.i, e.j) &= uint8_t(~(e.horizontal ? kHorizontal : kVertical)); }
    bool onBorder(const Edge& e) const {
        return e.horizontal ? (e.j == ny_ || e.j == 1) : (e.i == 1 || e.i == nx_);
    }

    bool findStart(Start& s) {
        if (!borderDone_) {
            if (borderStart(s)) return true;
            borderDone_ = true;
        }
        if (holeBudget_ > 0) {
            if (holeStart(s)) return true;
            holeBudget_ = 0;
            innerJ_ = ny_ - 1;
            innerI_ = 2;
        }
        return interiorStart(s);
    }

    // Border sides in the order top row, right column, bottom row, left
    // column; each search scans the current side from its beginning.
    bool borderStart(Start& s) {
        for (; side_ < 4; ++side_) {
            if (side_ == 0 || side_ == 2) {
                const int j = side_ == 0 ? ny_ : 1;
                for (int i = 1; i < nx_; ++i) {
                    const Edge e{true, i, j};
                    if (crossed(e)) {
                        s = {e, side_ == 0 ? Heading::Down : Heading::Up, LineOrigin::Border};
                        clear(e);
                        return true;
                    }
                }
            } else {
                const int i = side_ == 1 ? nx_ : 1;
                for (int j = ny_; j >= 2; --j) {
                    const Edge e{false, i, j};
                    if (crossed(e)) {
                        s = {e, side_ == 1 ? Heading::Left : Heading::Right, LineOrigin::Border};
                        clear(e);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // A start on one of the two edges of a cell beside a missing point that
    // do not touch it, when exactly one of them is crossed.
    bool holeCell(const Edge& a, Heading ha, const Edge& b, Heading hb, Start& s) {
        const bool ca = crossed(a), cb = crossed(b);
        if (ca == cb) return false;
        s = ca ? Start{a, ha, LineOrigin::Hole} : Start{b, hb, LineOrigin::Hole};
        return true;
    }

    bool holeStart(Start& s) {
        for (int j = holeJ_; j >= 1; --j) {
            for (int i = (j == holeJ_ ? holeI_ : 1); i <= nx_; ++i) {
                if (v(i, j) < kMissing) continue;
                bool found = false;
                if (!found && i > 1 && j < ny_)
                    found =
                        holeCell({true, i - 1, j + 1}, Heading::Up, {false, i - 1, j + 1}, Heading::Left, s);
                if (!found && i > 1 && j > 1)
                    found =
                        holeCell({true, i - 1, j - 1}, Heading::Down, {false, i - 1, j}, Heading::Left, s);
                if (!found && i < nx_ && j < ny_)
                    found = holeCell({true, i, j + 1}, Heading::Up, {false, i + 1, j + 1}, Heading::Right, s);
                if (!found && i < nx_ && j > 1)
                    found = holeCell({true, i, j - 1}, Heading::Down, {false, i + 1, j}, Heading::Right, s);
                if (found) {
                    clear(s.edge);
                    holeBudget_ -= 2;
                    holeJ_ = j;
                    holeI_ = i;
                    innerJ_ = j;
                    innerI_ = i;
                    return true;
                }
            }
        }
        return false;
    }

    bool interiorStart(Start& s) {
        ++remaining_;
        for (int j = innerJ_; j >= 2; --j) {
            if (rowCrossings_[size_t(j - 1)] == 0) continue;
            const uint8_t* f = flags_.data() + size_t(j - 1) * size_t(nx_);  // f[i - 1] is point i
            int i = j == innerJ_ ? innerI_ : 2;
            while (i <= nx_ - 1) {
                // Eight points at a time past points without a crossed edge.
                if (i + 8 <= nx_) {
                    uint64_t word;
                    std::memcpy(&word, f + (i - 1), 8);
                    if ((word & 0x0303030303030303ULL) == 0) {
                        i += 8;
                        continue;
                    }
                }
                const uint8_t fl = f[i - 1];
                if (fl & kVertical) {
                    s = {{false, i, j}, Heading::Right, LineOrigin::Interior};
                } else if (fl & kHorizontal) {
                    s = {{true, i, j}, Heading::Down, LineOrigin::Interior};
                } else {
                    ++i;
                    continue;
                }
                innerJ_ = j;
                innerI_ = i;
                return true;
            }
        }
        return false;
    }

    // The next crossed edge of the cell entered through e with heading h;
    // false when the cell does not exist or none of its other edges is
    // crossed.
    bool next(Edge& e, Heading& h) const {
        int ci = 0, cj = 0;  // the cell entered, by its top-left corner
        switch (h) {
            case Heading::Down:
                ci = e.i;
                cj = e.j;
                break;
            case Heading::Up:
                ci = e.i;
                cj = e.j + 1;
                break;
            case Heading::Left:
                ci = e.i - 1;
                cj = e.j;
                break;
            case Heading::Right:
                ci = e.i;
                cj = e.j;
                break;
        }
        if (ci < 1 || ci > nx_ - 1 || cj < 2 || cj > ny_) return false;
        const Edge top{true, ci, cj}, bottom{true, ci, cj - 1}, left{false, ci, cj}, right{false, ci + 1, cj};
        const bool saddle = flag(ci, cj) & kSaddle;
        struct Option {
            Edge e;
            Heading h;
        };
        Option o[3];
        switch (h) {
            case Heading::Down:
                o[0] = {right, Heading::Right};
                o[1] = {bottom, Heading::Down};
                o[2] = {left, Heading::Left};
                break;
            case Heading::Up:
                o[0] = {left, Heading::Left};
                o[1] = {top, Heading::Up};
                o[2] = {right, Heading::Right};
                break;
            case Heading::Left:
                o[0] = {top, Heading::Up};
                o[1] = {left, Heading::Left};
                o[2] = {bottom, Heading::Down};
                break;
            case Heading::Right:
                o[0] = {bottom, Heading::Down};
                o[1] = {right, Heading::Right};
                o[2] = {top, Heading::Up};
                break;
        }
        // A saddle corner pairs the edges the other way round.
        if (saddle) std::swap(o[0], o[2]);
        for (const Option& opt : o) {
            if (crossed(opt.e)) {
                e = opt.e;
                h = opt.h;
                return true;
            }
        }
        return false;
    }

    void crossingPoint(const Edge& e, float& x, float& y) const {
        const double a = v(e.i, e.j);
        if (e.horizontal) {
            const double d = double(v(e.i + 1, e.j)) - a;
            const double f = std::fabs(d) <= E_ ? 1.0 : (L_ - a) / d;
            x = float(e.i + f);
            y = float(e.j);
        } else {
            const double d = double(v(e.i, e.j - 1)) - a;
            const double f = std::fabs(d) <= E_ ? 1.0 : (L_ - a) / d;
            x = float(e.i);
            y = float(e.j - f);
        }
    }

    void walk(const Start& s, TracedLine& line) {
        line.origin = s.origin;
        line.x.clear();
        line.y.clear();
        Edge e = s.edge;
        Heading h = s.heading;
        const bool keepStart = s.origin != LineOrigin::Border;
        for (bool first = true;; first = false) {
            float x = 0.0f, y = 0.0f;
            crossingPoint(e, x, y);
            line.x.push_back(x);
            line.y.push_back(y);
            // A long line ends at its 500th point, which stays marked: the
            // rest of the contour is found later as a line of its own.
            if (line.x.size() == size_t(kMaxLinePoints)) break;
            --remaining_;
            if (!(first && keepStart)) clear(e);
            if (!first) {
                // A closed line ends where it began.
                if (keepStart && e == s.edge) break;
                if (onBorder(e)) break;
            }
            if (!next(e, h)) break;
        }
        if (keepStart) clear(s.edge);
    }

    const float* g_;
    int nx_, ny_;
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> rowClass_, prevClass_;
    std::vector<float> rowMin_, rowMax_;
    std::vector<bool> rowMissing_;
    std::vector<long long> rowCrossings_;  // crossed edges of each row when marked
    double L_ = 0.0, E_ = 0.0;
    long long remaining_ = 0;
    bool borderDone_ = false;
    int side_ = 0;
    int holeBudget_ = 0;
    int holeI_ = 1, holeJ_ = 1;
    int innerI_ = 1, innerJ_ = 1;
};

// Draws one traced line, already in plot units: smoothed by a moving average
// over evenly spaced sub-steps, with its level label set into a gap.
class LineDrawer {
  public:
    LineDrawer(const TracerPlan& plan, const TracerLevel& level, long long gridPoints,
               std::vector<LabelBox>& placed)
        : S_(plan.labelSize),
          K_(plan.smoothing),
          V_(level.label),
          W_(level.extraWidth),
          gridPoints_(gridPoints),
          placed_(placed) {}

    void draw(const std::vector<float>& x, const std::vector<float>& y, bool closed) {
        const int n = int(x.size());
        if (n < 3) return;
        if (planview::mapPlotMode() > 3) {
            drawFrameLine(x, y, n, closed);
            return;
        }
        placeLabels(x, y, n);
        subSteps(x, y, n);
        if (closed)
            drawClosed();
        else
            drawOpen();
        // A line that ends beside its label's place still shows the label.
        if (inBox_) drawLabel();
    }

    // The left and right edges of the section's frame (plot units).
    void setFrameEdges(double left, double right) {
        frameLeft_ = std::min(left, right);
        frameRight_ = std::max(left, right);
    }

  private:
    // A line of a section's frame (the lines of latitude, longitude or hour
    // that divide the section into its columns): its label stands under the
    // line's lower end, just below the frame's edge, where no contour label
    // of a field drawn later in the frame can come. A label that would reach
    // past the frame's left or right edge (the lines that are those edges,
    // whose values the labels under the columns give) or come within a
    // character of one placed before it is left out.
    void drawFrameLine(const std::vector<float>& x, const std::vector<float>& y, int n, bool closed) {
        inBox_ = false;
        pen_ = 3;
        hasSecond_ = false;
        cx_ = cy_ = 1.0E20;
        subSteps(x, y, n);
        if (closed)
            drawClosed();
        else
            drawOpen();
        if (S_ <= 0.0) return;
        const int signMode = settingsState().colourTable.PlusSignOption;
        size_t low = 0;
        for (size_t k = 1; k < size_t(n); ++k)
            if (y[k] < y[low]) low = k;
        double width = 0.0, height = 0.0;
        planview::digitTextExtent(float(V_), float(S_), signMode, width, height);
        const double px = double(x[low]) - 0.5 * width + W_;
        const double py = double(y[low]) - height;
        const LabelBox b = planview::contourLabelBox(px, py, V_, S_, W_, signMode);
        if (frameLeft_ < frameRight_ && (b.x0 < frameLeft_ || b.x1 > frameRight_)) return;
        // A character's room at least between two labels of a row, so that
        // neighbours ("-108" "-104") do not read as one number.
        const double m = S_;
        for (const LabelBox& o : placed_)
            if (b.x0 < o.x1 + m && o.x0 < b.x1 + m && b.y0 < o.y1 + m && o.y0 < b.y1 + m) return;
        placed_.push_back(b);
        PLTDIG(float(px - W_), float(py - 0.5 * S_), float(V_), float(S_));
    }

    double frameLeft_ = 0.0, frameRight_ = 0.0;

    // The label places: one third and two thirds along the line first. A
    // place whose label would overlap a label already placed, or stand
    // partly outside the plot area, is given up; the line then takes the
    // next place along it where a label fits, and is cut only where a
    // label is drawn.
    void placeLabels(const std::vector<float>& x, const std::vector<float>& y, int n) {
        inBox_ = false;
        pen_ = 3;
        hasSecond_ = false;
        cx_ = cy_ = 1.0E20;
        if (S_ <= 0.0) return;
        const LabelPlaces p = planview::labelPlaces(n, gridPoints_);
        const int signMode = settingsState().colourTable.PlusSignOption;
        signMode_ = signMode;
        auto centre = [&](int k, double& px, double& py) {
            px = 0.5 * (double(x[size_t(k - 2)]) + x[size_t(k - 1)]);
            py = 0.5 * (double(y[size_t(k - 2)]) + y[size_t(k - 1)]);
        };
        // Tries the places from k on; the first that fits is taken, its box
        // reserved and its place returned (0: none fits).
        auto firstFitFrom = [&](int k, double& px, double& py, double awayX, double awayY) {
            for (k = std::max(k, 2); k <= n; ++k) {
                centre(k, px, py);
                if (std::fabs(px - awayX) <= 15.0 * S_ && std::fabs(py - awayY) <= 15.0 * S_) continue;
                const LabelBox b = planview::contourLabelBox(px, py, V_, S_, W_, signMode);
                if (fits(b)) {
                    placed_.push_back(b);
                    return k;
                }
            }
            return 0;
        };
        const double far = 1.0E20;
        const int first = firstFitFrom(p.first, cx_, cy_, far, far);
        if (first == 0) {
            cx_ = cy_ = 1.0E20;
            return;
        }
        if (p.second > 0) hasSecond_ = firstFitFrom(std::max(p.second, first + 1), sx_, sy_, cx_, cy_) > 0;
    }

    // A label box fits inside the plot area and clear of every label placed.
    bool fits(const LabelBox& b) const {
        if (b.x0 < 0.0 || b.y0 < 0.0 || b.x1 > 1.0 || b.y1 > 1.0) return false;
        const double m = 0.25 * S_;  // room between two labels
        for (const LabelBox& o : placed_)
            if (b.x0 < o.x1 + m && o.x0 < b.x1 + m && b.y0 < o.y1 + m && o.y0 < b.y1 + m) return false;
        return true;
    }

    // The sub-step points: the first point, then every segment divided into
    // about one step per 0.1 of the window (at least `smallest` steps).
    void subSteps(const std::vector<float>& x, const std::vector<float>& y, int n) {
        const int smallest = n >= 6 ? 2 : K_;
        qx_.assign(1, x[0]);
        qy_.assign(1, y[0]);
        for (int k = 0; k + 1 < n; ++k) {
            const double dx = double(x[size_t(k + 1)]) - x[size_t(k)];
            const double dy = double(y[size_t(k + 1)]) - y[size_t(k)];
            const int steps = std::max(smallest, int(10.0 * (std::fabs(dx) + std::fabs(dy)) + 0.5));
            for (int t = 1; t <= steps; ++t) {
                const double f = double(t) / steps;
                qx_.push_back(x[size_t(k)] + f * dx);
                qy_.push_back(y[size_t(k)] + f * dy);
            }
        }
    }

    // The moving-average ring with running sums.
    void ringReset() {
        hasPrevious_ = false;
        head_ = 0;
        count_ = 0;
        sumX_ = sumY_ = 0.0;
    }
    void ringAdd(double x, double y) {
        const int at = (head_ + count_) % kRingSize;
        rx_[at] = x;
        ry_[at] = y;
        ++count_;
        sumX_ += x;
        sumY_ += y;
    }
    void ringDrop() {
        sumX_ -= rx_[head_];
        sumY_ -= ry_[head_];
        head_ = (head_ + 1) % kRingSize;
        --count_;
    }
    void outputMean() { emit(sumX_ / count_, sumY_ / count_); }

    void drawOpen() {
        const int window = 2 * K_ + 1;
        ringReset();
        pen_ = 3;
        emit(qx_[0], qy_[0]);
        for (size_t t = 0; t < qx_.size(); ++t) {
            if (count_ < window) {
                ringAdd(qx_[t], qy_[t]);
                if (count_ < window) outputMean();
            } else {
                ringAdd(qx_[t], qy_[t]);
                ringDrop();
                outputMean();
            }
        }
        while (count_ > 0) {
            ringDrop();
            if (count_ > 0) outputMean();
        }
    }

    void drawClosed() {
        const int window = 2 * K_ + 1;
        const long long total = (long long)qx_.size() - 1;  // sub-steps of one round
        if (total < 2LL * K_) return;
        ringReset();
        pen_ = 3;
        long long extra = 0;
        for (long long t = 0;; ++t) {
            // The sub-steps repeat with the period of one round.
            const size_t at = t <= total ? size_t(t) : size_t(1 + (t - 1) % total);
            if (count_ < window) {
                ringAdd(qx_[at], qy_[at]);
                continue;
            }
            ringAdd(qx_[at], qy_[at]);
            ringDrop();
            outputMean();
            if (t > total && ++extra == window) break;
        }
    }

    // One output point of the smoothed line. A label is drawn when the line
    // first comes near its place; the line is then cut only where it
    // crosses the label's own box and a small margin around it, so that a
    // long step of a coarse grid loses no more than the label covers.
    void emit(double px, double py) {
        const bool havePrevious = hasPrevious_;
        const double qx = prevX_, qy = prevY_;
        hasPrevious_ = true;
        prevX_ = px;
        prevY_ = py;
        if (S_ > 0.0 && cx_ < 1.0E19) {
            const double hx = 2.0 * (S_ + W_), hy = 1.5 * S_;
            const double ax = havePrevious ? qx : px, ay = havePrevious ? qy : py;
            double t0 = 0.0, t1 = 1.0;
            const bool near = core::clipSegmentToBox(ax, ay, px, py, cx_ - hx, cy_ - hy, cx_ + hx, cy_ + hy, t0, t1);
            if (near && !inBox_) {
                inBox_ = true;
                labelDrawn_ = false;
            }
            if (inBox_) {
                cutAroundLabel(ax, ay, px, py);
                const bool left = std::fabs(cx_ - px) > hx || std::fabs(cy_ - py) > hy;
                if (left) {
                    drawLabel();
                    nextLabel();
                }
                return;
            }
        }
        put(px, py);
    }

    // Draws the part of the step (ax, ay)-(px, py) that lies outside the
    // label's box; the pen is up where the step leaves the box.
    void cutAroundLabel(double ax, double ay, double px, double py) {
        const LabelBox b = planview::contourLabelBox(cx_, cy_, V_, S_, W_, signMode_);
        const double m = 0.25 * S_;
        double t0 = 0.0, t1 = 1.0;
        if (!core::clipSegmentToBox(ax, ay, px, py, b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m, t0, t1)) {
            put(px, py);
            return;
        }
        if (t0 > 0.0) put(ax + t0 * (px - ax), ay + t0 * (py - ay));
        drawLabel();
        pen_ = 3;
        if (t1 < 1.0) {
            put(ax + t1 * (px - ax), ay + t1 * (py - ay));
            put(px, py);
        }
    }

    // The label, once, where the line comes to it. The digits move the pen:
    // a line drawn on goes back to where it stands.
    void drawLabel() {
        if (labelDrawn_) return;
        labelDrawn_ = true;
        PLTDIG(float(cx_ - W_), float(cy_ - 0.5 * S_), float(V_), float(S_));
        if (pen_ == 2) {
            pen_ = 3;
            put(penX_, penY_);
        }
    }

    // After a label's place: the second label of the line, if it has one.
    void nextLabel() {
        inBox_ = false;
        if (hasSecond_) {
            cx_ = sx_;
            cy_ = sy_;
        } else {
            cx_ = cy_ = 1.0E20;
        }
        hasSecond_ = false;
    }

    void put(double px, double py) {
        if (planview::mapPlotMode() > 3) planview::planMap().recordSegment(float(px), float(py), pen_);
        PLOT(float(px), float(py), pen_);
        pen_ = 2;
        penX_ = px;
        penY_ = py;
    }

    double S_;
    int K_;
    double V_, W_;
    long long gridPoints_;
    std::vector<LabelBox>& placed_;
    double cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0;
    bool hasSecond_ = false, inBox_ = false;
    bool hasPrevious_ = false;
    bool labelDrawn_ = false;
    double prevX_ = 0, prevY_ = 0;
    double penX_ = 0, penY_ = 0;  // where the line's pen stands
    int signMode_ = 0;
    int16_t pen_ = 3;
    std::vector<double> qx_, qy_;
    double rx_[kRingSize] = {}, ry_[kRingSize] = {};
    int head_ = 0, count_ = 0;
    double sumX_ = 0, sumY_ = 0;
};

}  // namespace

LabelBox planview::contourLabelBox(double cx, double cy, double value, double S, double W, int signMode) {
    double width = 0.0, height = 0.0;
    digitTextExtent(float(value), float(S), signMode, width, height);
    // The strokes are drawn with a pen of some width: a fifth of S all round.
    const double pen = 0.2 * S;
    LabelBox b;
    b.x0 = cx - W - pen;
    b.x1 = cx - W + width + pen;
    b.y0 = cy - 0.5 * S - pen;
    b.y1 = cy - 0.5 * S + height + pen;
    return b;
}

LabelPlaces planview::labelPlaces(int n, long long gridPoints) {
    int s = 0;
    if (n < 5)
        s = n - 1;
    else if (n < 20)
        s = (n + 1) / 2;
    else
        s = n / 3;
    LabelPlaces p;
    p.first = gridPoints > 100 ? s : s + 1;
    p.second = 2 * s < n ? 2 * s : 0;
    return p;
}

void planview::traceContourLevel(const float* grid, int nx, int ny, double level, double tolerance,
                                 int missingCount, const TracedLineSink& sink) {
    LevelTracer tracer(grid, nx, ny);
    tracer.trace(level, tolerance, missingCount, sink);
}

void CTOUR(const float* grid, int nx, int ny, float& ci) {
    auto& pv = planviewState();
    const bool trace = (core::traceFlag() & 1) != 0;
    if (trace) core::traceStart("CTOUR");
    // 1.
    const auto& limits = graphicsState().plotScaleState;
    core::logLine(" CTOUR-NC,NR,CI,SZ,VMN,VMX=>" + core::fmtI(nx, 4) + core::fmtI(ny, 4) +
                  core::fmtE(ci, 10, 3) + core::fmtE(0.0, 10, 3) +
                  core::fmtE(limits.ContourLowerLimit, 10, 3) + core::fmtE(limits.ContourUpperLimit, 10, 3));
    ++pv.TracerCallCount;

    if (nx >= 1 && ny >= 1) {
        const TracerPlan plan = planview::planTracerLevels(grid, nx, ny, ci);
        if (plan.draw && !plan.levels.empty()) {
            LevelTracer tracer(grid, nx, ny);
            const long long gridPoints = (long long)nx * ny;
            pv.contourLabels.clear();
            // The columns that hold values: a section's frame lies between
            // the first and the last (its path is centred in its columns).
            std::pair<int, int> frameColumns{nx - 1, 0};
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    if (grid[size_t(j) * size_t(nx) + size_t(i)] <= 1.0E25f) {
                        frameColumns.first = std::min(frameColumns.first, i);
                        frameColumns.second = std::max(frameColumns.second, i);
                    }
            for (const TracerLevel& level : plan.levels) {
                LineDrawer drawer(plan, level, gridPoints, pv.contourLabels);
                float ex[2] = {float(frameColumns.first), float(frameColumns.second)}, ey[2] = {0.0f, 0.0f};
                planview::gridToPlot(ex, ey, 2, nx, ny);
                drawer.setFrameEdges(ex[0], ex[1]);
                tracer.trace(level.level, plan.tolerance, plan.missingCount, [&](TracedLine& line) {
                    const bool startedInside = line.origin != LineOrigin::Border;
                    const int n = int(line.x.size());
                    if (n < 3) return;
                    for (int k = 0; k < n; ++k) {
                        line.x[size_t(k)] -= 1.0f;
                        line.y[size_t(k)] -= 1.0f;
                    }
                    planview::gridToPlot(line.x.data(), line.y.data(), n, nx, ny);
                    const bool closed = startedInside && std::fabs(line.x.front() - line.x.back()) < 0.01f &&
                                        std::fabs(line.y.front() - line.y.back()) < 0.01f;
                    drawer.draw(line.x, line.y, closed);
                });
            }
        }
    }
    // Every way out.
    pv.contourOverride.Flag = 0;
    pv.contourControlBlock.LabelDigitsCode = 0;
    if (trace) core::traceEnd("CTOUR");
}

}  // namespace kest
