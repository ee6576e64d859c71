/*
 * Keeps one box per stroked text in the shared graphics memory. openTextBox starts a box with
 * inverted extents, widenTextBox stretches the newest box by each drawn point (cut to the
 * rectangle from setTextBoxClip), and closeTextBox ends it. A box is added only while recording is
 * on. TextBoxCapture turns recording on for its lifetime and hands back only the boxes added since
 * it began.
 */
#include "graphics/text_boxes.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace kest::graphics {

// Either way any open box is closed, so later points cannot widen a box opened before the switch.
void setTextBoxRecording(bool on) {
    auto& m = graphicsState().memory;
    m.recordTextBoxes = on;
    m.textBoxOpen = false;
}

const std::vector<RecordedTextBox>& recordedTextBoxes() { return graphicsState().memory.textBoxes; }

void clearRecordedTextBoxes() {
    auto& m = graphicsState().memory;
    m.textBoxes.clear();
    m.textBoxOpen = false;
}

TextBoxCapture::TextBoxCapture() {
    auto& m = graphicsState().memory;
    wasRecording_ = m.recordTextBoxes;
    m.recordTextBoxes = true;
    from_ = m.textBoxes.size();
}

TextBoxCapture::~TextBoxCapture() {
    auto& m = graphicsState().memory;
    // A capture inside another finds recording on and leaves its boxes to the outer one; otherwise
    // its boxes are removed and recording goes off again.
    if (wasRecording_) return;
    if (m.textBoxes.size() > from_) m.textBoxes.resize(from_);
    m.recordTextBoxes = false;
    m.textBoxOpen = false;
}

std::vector<RecordedTextBox> TextBoxCapture::boxes() const {
    const auto& all = graphicsState().memory.textBoxes;
    if (all.size() <= from_) return {};
    return std::vector<RecordedTextBox>(all.begin() + std::ptrdiff_t(from_), all.end());
}

void openTextBox(std::string_view text) {
    auto& m = graphicsState().memory;
    if (!m.recordTextBoxes) return;
    // Only blanks are trimmed; an all-blank text keeps an empty text.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    RecordedTextBox b;
    if (first != std::string_view::npos) b.text = std::string(text.substr(first, last - first + 1));
    // Inverted extents let the first point set every edge, and they mark a box that nothing
    // widened.
    b.x0 = b.y0 = std::numeric_limits<double>::max();
    b.x1 = b.y1 = std::numeric_limits<double>::lowest();
    m.textBoxes.push_back(std::move(b));
    m.textBoxOpen = true;
}

namespace {
// The rectangle of a cut in force (x0 > x1: none). A cut lasts only while
// the drawing that sets it runs.
struct Clip {
    double x0 = 1.0, y0 = 1.0, x1 = 0.0, y1 = 0.0;
};
Clip& clip() {
    static Clip c;
    return c;
}
}  // namespace

void setTextBoxClip(double x0, double y0, double x1, double y1) { clip() = {x0, y0, x1, y1}; }

void clearTextBoxClip() { clip() = Clip{}; }

void widenTextBox(double x, double y) {
    auto& m = graphicsState().memory;
    if (!m.textBoxOpen || m.textBoxes.empty()) return;
    // A point beyond a cut: what shows of the lines to it ends at the cut.
    if (const Clip& c = clip(); c.x0 <= c.x1) {
        x = std::clamp(x, c.x0, c.x1);
        y = std::clamp(y, c.y0, c.y1);
    }
    RecordedTextBox& b = m.textBoxes.back();
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
}

void closeTextBox() {
    auto& m = graphicsState().memory;
    if (!m.textBoxOpen) return;
    m.textBoxOpen = false;
    // x0 still above x1 means no point reached the box, so it is dropped.
    if (!m.textBoxes.empty() && m.textBoxes.back().x0 > m.textBoxes.back().x1) m.textBoxes.pop_back();
}

}  // namespace kest::graphics
