// The boxes of the texts the drawing puts down in strokes (the kernel's text
// and text symbols, the stroke digits of contour labels and values), kept
// while recording is on, so that a picture can be checked for texts that hide
// one another. Off by default; recording costs nothing while off.
#pragma once
#include <string_view>
#include <vector>

#include "graphics/state.h"

namespace kest::graphics {

void setTextBoxRecording(bool on);
const std::vector<RecordedTextBox>& recordedTextBoxes();
void clearRecordedTextBoxes();

// The boxes put down while it lives, whether or not recording is on (a
// recording that is on keeps them too): for drawing that places its texts
// clear of what was drawn before.
class TextBoxCapture {
  public:
    TextBoxCapture();
    ~TextBoxCapture();
    TextBoxCapture(const TextBoxCapture&) = delete;
    TextBoxCapture& operator=(const TextBoxCapture&) = delete;
    std::vector<RecordedTextBox> boxes() const;

  private:
    bool wasRecording_;
    size_t from_;
};

// While set, what is drawn is cut at this rectangle (pixels): the boxes
// hold only what shows inside it. Set and cleared by the drawing that cuts.
void setTextBoxClip(double x0, double y0, double x1, double y1);
void clearTextBoxClip();

// For the drawers: a box opened for a text, widened by every point of its
// strokes (and of a frame drawn around it), closed when the text is down.
// Boxes that no point widened are dropped.
void openTextBox(std::string_view text);
void widenTextBox(double x, double y);
void closeTextBox();

}  // namespace kest::graphics
